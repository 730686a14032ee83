/*
 * Checks the soil test summary, which ShowSoilTestReport writes as a heading followed by one
 * ten-column table with a row for each field that has one. The plan comes from the ReportPlanTest
 * helpers (AddTract, AddField, AddTest), and rows are read back through Row. The tests cover the
 * header, picking the latest test and the latest lime application, fields missing either of them,
 * and producing the same document when the report is shown again.
 */
#include "ReportPlanTest.h"
#include "support/Failures.h"

#include "plan/CurrentPlan.h"
#include "reports/SoilTestReport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class SoilTestReportTest : public ReportPlanTest {
protected:
    // Reads columns 0 to 9 of the given row in the first table; at() throws if that table is
    // missing.
    std::vector<std::string> Row(int row) {
        const auto tables = Tables();
        std::vector<std::string> cells;
        for (int c = 0; c < 10; ++c) cells.push_back(Cell(tables.at(0), row, c));
        return cells;
    }
};

}  // namespace

TEST_F(SoilTestReportTest, HeadingAndTenColumnHeadings) {
    Reports::ShowSoilTestReport(Plan(), window);
    // 19 characters: the heading, its line end and the empty paragraph before the table.
    EXPECT_EQ(Text().substr(0, 19), "Soil Test Summary\n\n");
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].rows.size(), 1u);  // a farm without tracts: the header row alone
    EXPECT_THAT(Row(0), ElementsAre("Tract", "Field", "Acre", "Date", "P2O5", "K2O", "Lab", "Soil pH", "Lime Date",
                                    "rec. lime|tons/Ac"));
    EXPECT_EQ(tables[0].columnWidths[0], 1200);
    EXPECT_EQ(tables[0].columnWidths[9], 800);
    const auto& header = tables[0].rows[0][0];
    EXPECT_TRUE(header.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(header.borders.top, 12);
    EXPECT_EQ(header.shading, 0xE6E6E6u);
}

TEST_F(SoilTestReportTest, RowShowsLatestTestAndLatestLime) {
    AddTract("North");
    CField& field = AddField("North", "F1", 12.5);
    AddTest(field, 2004, "Spring", "Jarquell", 5.5, 10, 20);
    AddTest(field, 2005, "Fall", "Jarquell", 6.25, 45, 150.5);
    field.AddLimeApplication(2005, "Spring", 2, false);
    field.AddLimeApplication(2006, "Winter", 1.125, false);
    Reports::ShowSoilTestReport(Plan(), window);

    ASSERT_EQ(Tables().at(0).rows.size(), 2u);  // one row for a field with several tests
    // Of two tests the later one (2005 Fall) is shown, and likewise the 2006 lime. The values show
    // 12.5 acres as "13", pH 6.25 as "6.3" and 1.125 tons as "1.13".
    EXPECT_THAT(Row(1), ElementsAre("North", "F1", "13", "2005-Fa", "M (45 P lbs/acre)", "H (150.5 K lbs/acre)",
                                    "Jarquell", "6.3", "2006Wi", "1.13"));
    EXPECT_FALSE(Tables().at(0).rows[1][0].paragraphs[0].runs[0].format.bold);
}

TEST_F(SoilTestReportTest, FieldWithoutTestOrLime) {
    AddTract("North");
    AddTract("Empty");
    AddTract("South");
    AddField("North", "NoTest", 0.4);
    CField& limeOnly = AddField("South", "LimeOnly", 3);
    limeOnly.AddLimeApplication(2007, "Spring", 2, false);
    CField& noLime = AddField("South", "NoLime", 6);
    AddTest(noLime, 2006, "Spring", "A&L MIII", 6, 30, 90);
    Reports::ShowSoilTestReport(Plan(), window);

    // Header plus three field rows; the tract without fields produces no row.
    ASSERT_EQ(Tables().at(0).rows.size(), 4u);  // the tract without fields has no row
    EXPECT_THAT(Row(1), ElementsAre("North", "NoTest", "0", "[No Test]", "", "", "", "", "", ""));
    // A field with lime but no test still shows its lime date and amount; whole values print with
    // a trailing point, such as "2.".
    EXPECT_THAT(Row(2), ElementsAre("South", "LimeOnly", "3", "[No Test]", "", "", "", "", "2007Sp", "2."));
    EXPECT_THAT(Row(3), ElementsAre("South", "NoLime", "6", "2006-Sp", "M (30 P ppm)", "H (90 K ppm)", "A&L MIII", "6.",
                                    "", ""));
    EXPECT_THAT(Text(), testing::Not(HasSubstr("Empty")));
}

TEST_F(SoilTestReportTest, ShowingTwiceGivesTheSameDocument) {
    AddTract("North");
    AddField("North", "F1");
    Reports::ShowSoilTestReport(Plan(), window);
    const auto first = window.Snapshot();
    Reports::ShowSoilTestReport(Plan(), window);
    // The second call replaces the first report instead of adding to it, leaving one table and an
    // identical snapshot.
    EXPECT_EQ(window.Snapshot(), first);
    EXPECT_EQ(window.TableCount(), 1);
}
