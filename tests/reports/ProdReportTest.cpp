/*
 * Checks the productivity report's two tables, one of field rows and one yield-range key, along
 * with its heading, its single footnote and the field-risk texts, on plans built through
 * ReportPlanTest. Row turns one table row into cell texts through Cell, which joins a cell's
 * paragraphs with "|". A two-line header therefore reads as "Corn Grain|Bu/Acre".
 */
#include "ReportPlanTest.h"
#include "support/Failures.h"

#include "reports/ProdReport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kFootnote = "* Do not apply manure or biosolids more than 30 days prior to planting.";

class ProdReportTest : public ReportPlanTest {
protected:
    // at() makes an out-of-range row throw instead of reading past the table.
    std::vector<std::string> Row(const RichText::Table& table, int row) {
        std::vector<std::string> cells;
        for (std::size_t c = 0; c < table.rows.at(static_cast<std::size_t>(row)).size(); ++c) {
            cells.push_back(Cell(table, row, static_cast<int>(c)));
        }
        return cells;
    }
};

}  // namespace

TEST_F(ProdReportTest, TractsWithoutFieldsGiveHeadingRowNoFootnoteAndTheKey) {
    AddTract("North");
    Reports::ShowProductivityReport(Plan(), window);
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 2u);
    // The one row is the header: a tract with no fields adds no row.
    ASSERT_EQ(tables[0].rows.size(), 1u);
    EXPECT_THAT(Row(tables[0], 0),
                ElementsAre("Tract Name", "Tract/|Field", "Field Name", "Acres", "Predominant Soil Series", "Corn",
                            "Small Grain", "Alfalfa", "Grass Hay", "Environmental Warnings"));
    EXPECT_EQ(tables[0].columnWidths[9], 2300);
    EXPECT_THAT(Text(), Not(HasSubstr(kFootnote)));
    // The title is 36 characters, plus the two newlines, which gives 38.
    EXPECT_EQ(Text().substr(0, 38), "Field Productivities for Major Crops\n\n");
    EXPECT_THAT(Text(), HasSubstr("\nYield Range\n\n"));
    ASSERT_EQ(tables[1].rows.size(), 6u);
    EXPECT_THAT(Row(tables[1], 0),
                ElementsAre("Field|Productivity|Group", "Corn Grain|Bu/Acre", "Barley/Intensive|Wheat Bu/Acre",
                            "Std. Wheat|Bu/Acre", "Alfalfa|Tons/Acre", "Grass/Hay|Tons/Acre"));
    EXPECT_THAT(Row(tables[1], 3), ElementsAre("III", "130-150", "60-70", "48-56", "<4", "3.0-3.5"));
    EXPECT_THAT(Row(tables[1], 5), ElementsAre("V", "<100", "<50", "<40", "NA", "NA"));
    EXPECT_EQ(tables[1].columnWidths[0], 1500);
    EXPECT_EQ(window.CursorPosition(), 0);
}

TEST_F(ProdReportTest, FieldRowsWithRisksGroupsAndTheFootnoteOnce) {
    AddTract("North", "T12");
    AddTract("Empty");
    AddTract("A long tract name", "T3");
    // 10.6 usable acres is shown rounded as "11". The tract's FSA "T12" and the field number "7"
    // are shown as "T12/7".
    CField& risky = AddField("North", "F1", 10.6, "7");
    risky.AddSoil("4B", 100);
    AddField("North", "F2", 4, "8").AddSoil("4B", 100);
    AddField("A long tract name", "Twelve chars", 2, "9").AddSoil("4B", 100);
    // Risk codes 0 and 1 become "High Slope, Poor Drainage", and any risk marks the field name
    // with "*". The series shows only its first 14 characters, "Tullamer and a".
    site["F1"].risks = {0, 1};
    site["F1"].predominantSeries = "Tullamer and a long name";
    site["Twelve chars"].risks = {6};
    Reports::ShowProductivityReport(Plan(), window);

    const auto tables = Tables();
    // The rows are the header plus the three fields.
    ASSERT_EQ(tables.at(0).rows.size(), 4u);  // no row for the tract without fields
    const auto first = Row(tables[0], 1);
    EXPECT_THAT(std::vector<std::string>(first.begin(), first.begin() + 5),
                ElementsAre("North", "T12/7", "F1*", "11", "Tullamer and a"));
    EXPECT_EQ(first[9], "High Slope, Poor Drainage");
    EXPECT_FALSE(first[5].empty());  // corn group from the values database
    // The tract name appears only on a tract's first row. "A long tract name" is cut to 12
    // characters.
    EXPECT_EQ(Row(tables[0], 2)[0], "");
    EXPECT_EQ(Row(tables[0], 2)[2], "F2");
    EXPECT_EQ(Row(tables[0], 3)[0], "A long tract");
    EXPECT_EQ(Row(tables[0], 3)[2], "Twelve chars");  // the "*" lost to the 12-character cut
    // The rule lies above each tract's first row.
    EXPECT_EQ(tables[0].rows[1][3].borders.top, 12);
    EXPECT_EQ(tables[0].rows[2][3].borders.top, 0);
    EXPECT_EQ(tables[0].rows[3][3].borders.top, 12);
    const std::string text = Text();
    const auto at = text.find(kFootnote);
    ASSERT_NE(at, std::string::npos);
    // Searching again past the first match finds nothing, so the footnote is written once even
    // though two fields carry risks.
    EXPECT_EQ(text.find(kFootnote, at + 1), std::string::npos);
    EXPECT_THAT(text, HasSubstr("split spring applicaions.\n"));
}

TEST_F(ProdReportTest, RiskTexts) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "High Slope"},  {1, "Poor Drainage"}, {2, "High Leaching"}, {3, "Sink holes"},
        {4, "Flood plain"}, {5, "Tile Drains"},   {6, "Shallow soil"}};
    // Codes 0 to 6 each have a text.
    for (const auto& [code, text] : cases) EXPECT_EQ(ProdReport::RiskToText(code), text);
    EXPECT_EQ(ProdReport::BuildFieldRiskText({}, 0), "");
    // 7 is one past the last defined code, so RiskToText fails with a user message, which
    // FullFailureOf catches.
    const auto failure = testsupport::FullFailureOf([] { ProdReport::RiskToText(7); });
    EXPECT_EQ(failure.userMessage, "There is no risk text defined for field risk = 7");
}
