/*
 * Tests CJobSheet. It is filled through its Add...Record calls, where each call returns an index
 * that later calls pass back to attach years, crops and applications. DisplayJobSheet2 then writes
 * the sheet into the set report window as a heading, a table per tract, numbered notes and
 * legends. Screen mode keeps each tract in one table. Print mode puts page breaks between tracts
 * and moves a field that would push a table past thirty rows into a new table. The last fixture
 * drives the balance sheet from the current plan, so that a collection that fails writes nothing.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/ReportWindowTest.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "platform/richtext/ReportPrinter.h"
#include "reports/JobSheet.h"
#include "reports/RichTextRoutines.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::HasSubstr;
using testing::Not;
using testsupport::MessageOf;

namespace {

class JobSheetTest : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        // The header reads this global code, so it is set for every test and cleared in TearDown.
        Globals::g_certificationCode = "C";
        sheet.SetPlanData("Plan", "N", 2021, "Spring", 2025, "Winter");
        sheet.SetFarmName("Home Farm");
    }
    void TearDown() override {
        Globals::g_certificationCode.clear();
        ReportWindowTest::TearDown();
    }

    // A field of one year and one crop taking `rows` rows (one commercial
    // line a row).
    std::int32_t AddFieldOfRows(std::int32_t tract, const std::string& name, int rows) {
        // The arguments after the name give the field number, a label shown in parentheses in the
        // first column, total and usable acres, then the removal excess and the net P excess. The
        // two excess tests below pass nonzero values there.
        const std::int32_t f = sheet.AddFieldRecord(tract, name, "7", "N", 20, 18, 0, 0);
        const std::int32_t y = sheet.AddYearRecord(tract, f, 2021);
        sheet.AddCropRecord(tract, f, y,
                            {.cropName = "Corn",
                             .neededN = 150,
                             .neededK = 60,
                             .plantSeason = "Spring",
                             .plantYear = 2021,
                             .P2O5RemovalSum = -1});
        for (int i = 0; i < rows; ++i)
            sheet.AddCommercialAppRecord(tract, f, y, 0, {.appliedN = 30, .appMethod = "Broadcast", .appYear = 2021},
                                         {});
        return f;
    }

    void Write(bool printMode) {
        // The window must be set before DisplayJobSheet2, which writes into it.
        sheet.SetReportWindow(window);
        sheet.DisplayJobSheet2(printMode);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string text = Text();
        std::size_t start = 0;
        // Each line is cut at its '\n'. Any text after the last newline is not returned.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    int PageBreaks() const {
        int count = 0;
        for (const auto& p : Paragraphs()) count += p.pageBreakBefore ? 1 : 0;
        return count;
    }

    static std::string Cell(const RichText::Table& table, int row, int col) {
        // Columns are counted from 1, as the job sheet numbers them; rows are counted from 0, with
        // the header at row 0.
        return CellText(table.rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col - 1)));
    }

    CJobSheet sheet;
};

// Each note gets a distinct name, n0, n1 and so on; the sheet numbers notes by their text, not by
// these names.
NoteList Notes(const std::vector<std::string>& texts) {
    NoteList notes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto note = std::make_unique<CNote>();
        note->SetNameAndText("n" + std::to_string(i), texts[i]);
        notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace

TEST_F(JobSheetTest, HeaderShowsThePlannersCode) {
    Write(false);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    // The heading of a planner without a code is in the golden file of the
    // fixture plan.
    EXPECT_EQ(lines[3], "Planner: N (cert. No. C)");
}

TEST_F(JobSheetTest, RowsShowFieldCropManureAndCommercialLines) {
    // The arguments are the tract name, its number and its location. The location appears in the
    // tract line checked below.
    const std::int32_t t = sheet.AddTractRecord("North", "12", "Tidemoor");
    const std::int32_t f = sheet.AddFieldRecord(t, "F1", "7", "1P", 20, 18.4, 0, 0);
    const std::int32_t y = sheet.AddYearRecord(t, f, 2021);
    sheet.AddCropRecord(t, f, y,
                        {.cropName = "Corn",
                         .neededN = 150,
                         .neededK = 60.5,
                         .legumeCredit = 10,
                         .residualCredit = 20,
                         .netN = -32.5,
                         .netK = 25,
                         .plantSeason = "Spring",
                         .plantYear = 2021});
    sheet.AddManureRecord(t, f, y, 0,
                          {.manureOrBiosolidName = "Dairy Lagoon",
                           .appSeason = "Spring",
                           .method = "Incorporated after 7 days or no incorporation",
                           .amount = 15,
                           .units = "tons",
                           .appliedN = 40,
                           .appliedP = 20,
                           .appliedK = 30,
                           .appYear = 2021},
                          Notes({"Spread before rain"}));
    sheet.AddCommercialAppRecord(t, f, y, 0, {.appliedN = 30, .appMethod = "Broadcast", .appYear = 2021},
                                 Notes({"Side note"}));
    Write(false);

    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    const auto& table = tables[0];
    ASSERT_EQ(table.rows.size(), 2u);  // header and one data row
    EXPECT_EQ(Cell(table, 0, 4), "Crop");
    EXPECT_EQ(Cell(table, 1, 1), "7/F1(1P)");
    EXPECT_EQ(Cell(table, 1, 2), "20/18");
    EXPECT_EQ(Cell(table, 1, 3), "2021");
    EXPECT_EQ(Cell(table, 1, 4), "Corn");
    // Needed N-P-K: no P is given, so the middle figure is 0.
    EXPECT_EQ(Cell(table, 1, 5), "150-0-60");
    EXPECT_EQ(Cell(table, 1, 6), "10/20");
    // The cell holds the amount with its decimal point, the unit's first letter, the name cut to
    // "Dairy" and the season as "Sp".
    EXPECT_EQ(Cell(table, 1, 7), "15.t Dairy (Sp)");
    // The long incorporation method shortens to ">7".
    EXPECT_EQ(Cell(table, 1, 8), ">7");
    EXPECT_EQ(Cell(table, 1, 9), "40-20-30");
    // netN -32.5 shows as "(32)" and netK 25 as 25, with no P.
    EXPECT_EQ(Cell(table, 1, 10), "(32)-0-25");
    EXPECT_EQ(Cell(table, 1, 11), "0");
    EXPECT_EQ(Cell(table, 1, 12), "30-0-0(br)");
    // The row lists the manure's note as 1 and the commercial note as 2.
    EXPECT_EQ(Cell(table, 1, 13), "1,2");
    EXPECT_EQ(window.ColumnWidths(0)[0], 1200);
    EXPECT_THAT(Text(), HasSubstr("Tract: North\tLocation: Tidemoor"));
    // The numbered note texts follow the tract's table.
    EXPECT_THAT(Text(), HasSubstr("Notes:\n1 Spread before rain\n2 Side note\n"));
    // The legend explains the method abbreviations, such as "br" in column 12.
    EXPECT_THAT(Text(), HasSubstr("br - Broadcast ba - Banded sd - Sidedress"));
}

TEST_F(JobSheetTest, NumbersRoundAndShowDeficitsInParentheses) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{-32.5, "(32)"}, {-25, "(25)"}, {60.5, "60"}, {61.5, "62"}, {0, "0"}, {-0.4, "0"}};
    for (const auto& c : cases) EXPECT_EQ(CJobSheet::FormatJobSheetNumber(c.value), c.text) << c.value;
    EXPECT_EQ(CJobSheet::FormatNPKTriple(25, -10, 0), "25-(10)-0");
}

TEST_F(JobSheetTest, RemovalExcessAddsARedRow) {
    const std::int32_t t = sheet.AddTractRecord("North", "12", "Tidemoor");
    // A removal excess of -37.4, shown below as "(37)" on its own row under the field.
    const std::int32_t f = sheet.AddFieldRecord(t, "F1", "7", "1P", 20, 18, -37.4, 0);
    const std::int32_t y = sheet.AddYearRecord(t, f, 2021);
    sheet.AddCropRecord(t, f, y,
                        {.cropName = "Corn",
                         .neededN = 150,
                         .neededK = 60,
                         .plantSeason = "Spring",
                         .plantYear = 2021,
                         .P2O5RemovalSum = -1});
    // A net P excess of -12 on the second field becomes the "Net P:(12)" row.
    const std::int32_t f2 = sheet.AddFieldRecord(t, "F2", "8", "1P", 20, 18, 0, -12);
    sheet.AddCropRecord(t, f2, sheet.AddYearRecord(t, f2, 2021),
                        {.cropName = "Oats", .plantSeason = "Fall", .plantYear = 2021, .P2O5RemovalSum = 4});
    Write(false);

    const auto table = Tables().at(0);
    // The five rows are the header, the F1 crop row, F1's removal row, the F2 crop row and F2's
    // net P row.
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(Cell(table, 1, 11), "N/A");
    EXPECT_EQ(Cell(table, 2, 11), "(37)");
    // Column 11 is index 10 here, since rows[] counts columns from 0; the excess text is red,
    // 0xFF0000.
    const auto& run = table.rows[2][10].paragraphs.at(0).runs.at(0);
    EXPECT_EQ(run.format.color, 0xFF0000u);
    EXPECT_EQ(Cell(table, 4, 10), "Net P:(12)");
    EXPECT_EQ(table.rows[4][9].paragraphs.at(0).runs.at(0).format.color, 0xFF0000u);
    // The text after the excess lines is no longer red.
    EXPECT_NE(table.rows[3][3].paragraphs.at(0).runs.at(0).format.color, 0xFF0000u);
}

// Both excesses of one field get a row each, and the next field starts below them.
TEST_F(JobSheetTest, RemovalAndNetExcessOfOneFieldTakeTwoRows) {
    const std::int32_t t = sheet.AddTractRecord("North", "12", "Tidemoor");
    for (const char* name : {"F1", "F2"}) {
        const std::int32_t f = sheet.AddFieldRecord(t, name, "7", "1P", 20, 18, -37.4, -12);
        sheet.AddCropRecord(t, f, sheet.AddYearRecord(t, f, 2021),
                            {.cropName = "Corn", .plantSeason = "Spring", .plantYear = 2021, .P2O5RemovalSum = 4});
    }
    Write(false);

    const auto table = Tables().at(0);
    ASSERT_EQ(table.rows.size(), 7u);  // header, then three rows a field
    // Data rows start at 1 for F1 and at 4 for F2. Each crop row is followed first by its removal
    // row, then by its net P row.
    for (int first : {1, 4}) {
        EXPECT_EQ(Cell(table, first + 1, 11), "(37)") << first;
        EXPECT_EQ(Cell(table, first + 2, 10), "Net P:(12)") << first;
    }
    EXPECT_EQ(Cell(table, 4, 1), "7/F2(1P)");
}

TEST_F(JobSheetTest, SameNoteTextSharesANumberAndEachTractNumbersAfresh) {
    for (const std::string tractName : {"A", "B"}) {
        const std::int32_t t = sheet.AddTractRecord(tractName, "1", "Tidemoor");
        // A field with a year and a crop but no commercial rows. The manure records below attach
        // to its year index 0.
        const std::int32_t f = AddFieldOfRows(t, "F", 0);
        sheet.AddManureRecord(t, f, 0, 0,
                              {.manureOrBiosolidName = "Pit",
                               .appSeason = "Spring",
                               .method = "Injection",
                               .amount = 1,
                               .units = "kgals",
                               .appYear = 2021},
                              Notes({"First", "Shared"}));
        sheet.AddManureRecord(t, f, 0, 0,
                              {.manureOrBiosolidName = "Pit",
                               .appSeason = "Summer",
                               .method = "Injection",
                               .amount = 1,
                               .units = "kgals",
                               .appYear = 2021},
                              Notes({"Shared"}));
    }
    Write(false);
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 2u);
    for (const auto& table : tables) {
        // The second row shares "Shared", so it reuses number 2 instead of taking a third.
        EXPECT_EQ(Cell(table, 1, 13), "1,2");
        EXPECT_EQ(Cell(table, 2, 13), "2");
        // The second injection row reads "N/A" in the incorporation column.
        EXPECT_EQ(Cell(table, 2, 8), "N/A");
    }
    const std::string text = Text();
    const auto first = text.find("Notes:\n1 First\n2 Shared\n");
    ASSERT_NE(first, std::string::npos);
    // The second search starts after the first list, so it finds the second tract's list, numbered
    // again from 1.
    EXPECT_NE(text.find("Notes:\n1 First\n2 Shared\n", first + 1), std::string::npos);
}

TEST_F(JobSheetTest, LaterYearsOfACropHideNameAndFallNeeds) {
    const std::int32_t t = sheet.AddTractRecord("North", "12", "Tidemoor");
    const std::int32_t f = sheet.AddFieldRecord(t, "F1", "7", "N", 20, 18, 0, 0);
    // One fall-planted crop entered under two year records, as a crop spanning years.
    for (std::int32_t year : {2021, 2022}) {
        const std::int32_t y = sheet.AddYearRecord(t, f, year);
        sheet.AddCropRecord(t, f, y,
                            {.cropName = "Wheat",
                             .neededN = 90,
                             .netN = 5,
                             .plantSeason = "Fall",
                             .plantYear = 2021,
                             .P2O5RemovalSum = -1,
                             .needsLimeWarning = true});
    }
    Write(false);
    const auto table = Tables().at(0);
    // needsLimeWarning adds " *" after the name and the footnote checked below.
    EXPECT_EQ(Cell(table, 1, 4), "Wheat *");
    // In the later year the name becomes dots, the needs become dashes and the net column is
    // empty.
    EXPECT_EQ(Cell(table, 2, 4), "... ... ...");
    EXPECT_EQ(Cell(table, 2, 5), "-- -- --");
    EXPECT_EQ(Cell(table, 2, 10), "");
    EXPECT_THAT(Text(), HasSubstr("* For established hay, pastures, or no-till cropping systems"));
}

TEST_F(JobSheetTest, UnknownCommercialMethodFailsTheWriting) {
    const std::int32_t t = sheet.AddTractRecord("North", "12", "Tidemoor");
    const std::int32_t f = AddFieldOfRows(t, "F1", 0);
    sheet.AddCommercialAppRecord(
        t, f, 0, 0, {.appliedN = 1, .appliedP = 1, .appliedK = 1, .appMethod = "Injected", .appYear = 2021}, {});
    sheet.SetReportWindow(window);
    // The failure reaches the caller as an error message and is also written to the global log
    // file under the method's name.
    EXPECT_THAT(MessageOf([&] { sheet.DisplayJobSheet2(false); }),
                HasSubstr("Injected is not a valid commercial application method"));
    EXPECT_THAT(
        testsupport::ReadFileBytes(Globals::g_logFile.GetFileName()),
        HasSubstr("JobSheet.AbbreviateComMethod error = Injected is not a valid commercial application method"));
}

TEST_F(JobSheetTest, PrintModeMovesAFieldThatWouldPassThirtyRows) {
    const std::int32_t t = sheet.AddTractRecord("North", "12", "Tidemoor");
    AddFieldOfRows(t, "F1", 24);  // the next row is 25
    AddFieldOfRows(t, "F2", 6);
    Write(true);
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 2u);
    // 25 rows: the header plus F1's 24. F2's 6 more would make 31, which is past 30.
    EXPECT_EQ(tables[0].rows.size(), 25u);
    EXPECT_EQ(tables[1].rows.size(), 7u);
    // The moved field opens the second table, after one page break.
    EXPECT_EQ(Cell(tables[1], 1, 1), "7/F2(N)");
    EXPECT_EQ(PageBreaks(), 1);
    // The print-mode tract line has a space after the tab, unlike the screen line "Tract:
    // North\tLocation".
    EXPECT_THAT(Text(), HasSubstr("Tract: North\t Location: Tidemoor\n"));

    // The same rows are built on a second sheet, written to the cleared window in screen mode.
    window.Clear();
    CJobSheet screen;
    const std::int32_t t2 = screen.AddTractRecord("North", "12", "Tidemoor");
    for (const char* name : {"F1", "F2"}) {
        const std::int32_t f = screen.AddFieldRecord(t2, name, "7", "N", 20, 18, 0, 0);
        screen.AddYearRecord(t2, f, 2021);
        screen.AddCropRecord(t2, f, 0,
                             {.cropName = "Corn", .plantSeason = "Spring", .plantYear = 2021, .P2O5RemovalSum = -1});
        // name[1] selects 24 rows for F1 and 6 for F2.
        for (int i = 0; i < (name[1] == '1' ? 24 : 6); ++i) {
            screen.AddCommercialAppRecord(
                t2, f, 0, 0, {.appliedN = 1, .appliedP = 1, .appliedK = 1, .appMethod = "Banded", .appYear = 2021}, {});
        }
    }
    screen.SetReportWindow(window);
    screen.DisplayJobSheet2(false);
    EXPECT_EQ(Tables().size(), 1u);  // screen mode never splits
    EXPECT_EQ(PageBreaks(), 0);
}

TEST_F(JobSheetTest, PrintModeKeepsFieldsThatFitOrCannotFit) {
    const struct {
        std::vector<int> fields;
        std::size_t tables;
    } cases[] = {
        {{29}, 1},     // 1 + 29 = 30
        {{30}, 1},     // a table with no data row yet is never split
        {{1, 30}, 2},  // 30 rows move to a fresh table
        {{1, 31}, 1},  // more than a page: joins the current table
        {{5, 25}, 2},  // row 6 + 25 = 31 > 30
        {{5, 24}, 1},  // row 6 + 24 = 30
    };
    for (const auto& c : cases) {
        // The window is not cleared between cases, so each count holds only if every writing
        // replaces the window's earlier content.
        CJobSheet printed;
        const std::int32_t t = printed.AddTractRecord("North", "12", "Tidemoor");
        int n = 0;
        for (int rows : c.fields) {
            const std::int32_t f = printed.AddFieldRecord(t, "F" + std::to_string(++n), "7", "N", 20, 18, 0, 0);
            printed.AddYearRecord(t, f, 2021);
            printed.AddCropRecord(
                t, f, 0, {.cropName = "Corn", .plantSeason = "Spring", .plantYear = 2021, .P2O5RemovalSum = -1});
            for (int i = 0; i < rows; ++i)
                printed.AddCommercialAppRecord(
                    t, f, 0, 0, {.appliedN = 1, .appliedP = 1, .appliedK = 1, .appMethod = "Banded", .appYear = 2021},
                    {});
        }
        printed.SetReportWindow(window);
        printed.DisplayJobSheet2(true);
        EXPECT_EQ(Tables().size(), c.tables) << testing::PrintToString(c.fields);
    }
}

TEST_F(JobSheetTest, PrintModeBreaksPagesBetweenTracts) {
    // Three tracts with one row each, then a tract with no fields.
    for (const char* name : {"A", "B", "C"}) AddFieldOfRows(sheet.AddTractRecord(name, "1", "Tidemoor"), "F", 1);
    sheet.AddTractRecord("Empty", "2", "Tidemoor");
    Write(true);
    EXPECT_EQ(PageBreaks(), 3);  // the empty last tract still follows a break
    EXPECT_EQ(Tables().size(), 3u);
    // Writing again in screen mode leaves no breaks, so the earlier print-mode breaks are gone.
    Write(false);
    EXPECT_EQ(PageBreaks(), 0);
}

TEST_F(JobSheetTest, ThreeTractsGiveTwoPageBreaks) {
    for (const char* name : {"A", "B", "C"}) AddFieldOfRows(sheet.AddTractRecord(name, "1", "Tidemoor"), "F", 1);
    Write(true);
    // One break before each tract after the first.
    EXPECT_EQ(PageBreaks(), 2);
}

TEST_F(JobSheetTest, PrintsOnLandscapePaper) {
    testsupport::TempDir dir;
    // Printing is routed to a PDF in the temporary directory while this printer is installed. It
    // is removed again right after printing.
    RichText::QPrinterReportPrinter printer(dir.File("sheet.pdf"));
    RichText::ReportPrinting::Install(&printer);
    AddFieldOfRows(sheet.AddTractRecord("A", "1", "Tidemoor"), "F", 1);
    sheet.SetReportWindow(window);
    sheet.DisplayJobSheet2(true);
    // Printing landscape sets the window's page layout, checked below, and writes the PDF file.
    Globals::PrintTETextWindowLandScape(window);
    RichText::ReportPrinting::Install(nullptr);
    EXPECT_GT(std::filesystem::file_size(dir.File("sheet.pdf")), 0u);
    EXPECT_EQ(window.PageLayout().orientation(), QPageLayout::Landscape);
}

// The whole road from the current plan: collected, then written.
class BalanceSheetOfPlanTest : public testsupport::ModelTest {
protected:
    RichText::RichTextWindow window;
};

TEST_F(BalanceSheetOfPlanTest, FailedCollectionWritesNothing) {
    // A one-season span, so the plan has only the 2021 Spring season that the application is added
    // to below.
    SetPlanSpan(2021, "Spring", 2021, "Winter");
    CFarm& farm = Globals::g_curPlan->GetFarm();
    farm.AddTract("North", "12", "Tidemoor", "0", "owner", 0);
    auto field = std::make_unique<CField>();
    field->SetOwner(testsupport::CurrentFarm());
    field->InitNewFieldData("Home Farm", "Plan", "F1", "North", "Tidemoor",
                            {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
    farm.AddField(std::move(field));
    CField& f1 = *farm.GetField("North", "F1");
    f1.Rotation().AddSingleCrop(
        {{2021, "Spring", 2021, "Fall", "Corn (grain)", "Tilled", 100, 150, 0, 60, 0, false}, 0});
    // The first writing succeeds and shows the corn crop.
    Reports::ShowBalanceSheet(*Globals::g_curPlan, window, false);
    EXPECT_THAT(RichText::PlainText(window.Snapshot()), HasSubstr("Corn"));

    // An application naming a storage the farm lacks stops the collection.
    auto app = std::make_unique<CManureApp>();
    // "Gone" names a storage the farm does not have.
    app->SetData("Gone", "Injection", 3);
    f1.GetSeasonPlan(2021, "Spring")->AddManureAppObject(std::move(app));
    // Clearing first means the check below sees only what the failing run wrote.
    window.Clear();
    EXPECT_THAT(MessageOf([&] { Reports::ShowBalanceSheet(*Globals::g_curPlan, window, false); }),
                Not(testing::IsEmpty()));
    // Nothing is written, because the collection fails before any writing begins.
    EXPECT_EQ(RichText::PlainText(window.Snapshot()), "");
}
