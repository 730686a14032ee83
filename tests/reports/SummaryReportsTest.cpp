/*
 * Checks the application summary reports: CAppReport grouped by year, crop, tract and field; the
 * spreading summary built from the current plan; CAppSummaryReport grouped by date, together with
 * its text dump; and the dump written for the whole plan. The fixture gives a window 10000 wide
 * and reads plain text and tables from its snapshot. Errors are caught with MessageOf and checked
 * by substring.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "reports/AppReport.h"
#include "reports/AppSummaryReport.h"
#include "reports/SpreadReport.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::IsEmpty;
using testsupport::MessageOf;

namespace {

class SummaryReportsTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The column widths checked in the date summary test follow from this width.
        window.SetWidth(10000);
    }

    std::string Text() const { return RichText::PlainText(window.Snapshot()); }

    std::vector<RichText::Table> Tables() const {
        std::vector<RichText::Table> out;
        for (const auto& block : window.Snapshot().blocks) {
            if (const auto* t = std::get_if<RichText::Table>(&block)) out.push_back(*t);
        }
        return out;
    }

    // Joins a cell's paragraphs with single spaces and concatenates their runs; at() throws for an
    // absent row or column.
    static std::string Cell(const RichText::Table& table, std::size_t row, std::size_t col) {
        std::string text;
        const auto& paragraphs = table.rows.at(row).at(col).paragraphs;
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            if (p > 0) text += ' ';
            for (const auto& run : paragraphs[p].runs) text += run.text;
        }
        return text;
    }

    RichText::RichTextWindow window;
};

}  // namespace

TEST_F(SummaryReportsTest, YearSummaryWritesCellsOfEveryKind) {
    CAppReport report;
    report.AddYearRecord(2006);
    report.AddCrop(2006, "Soybeans");
    report.AddCrop(2006, "Bare");  // no applications: no heading, no table
    report.AddTract(2006, "Soybeans", "North");
    report.AddField(2006, "Soybeans", "North", "F1", 12.5);
    report.AddManureApp(
        2006, "Soybeans", "North", "F1",
        {.amount = 12.34, .units = "tons", .manureName = "Dairy Pit", .season = "Spring", .method = "Injection"});
    report.AddManureApp(
        2006, "Soybeans", "North", "F1",
        {.amount = 4, .units = "kgals", .manureName = "Swine Lagoon", .season = "Fall", .method = "Injection"});
    report.AddManureApp(
        2006, "Soybeans", "North", "F1",
        {.amount = 0.46, .units = "tons", .manureName = "Beef", .season = "Summer", .method = "Injection"});
    report.AddCommercialApp(2006, "Soybeans", "North", "F1",
                            {.Namt = 40, .Pamt = 0, .Kamt = 60, .season = "Fall", .method = "Broadcast"});
    report.AddCommercialApp(2006, "Soybeans", "North", "F1",
                            {.Namt = 10, .Pamt = 0, .Kamt = 0, .season = "Summer", .method = "Sidedress"});
    report.AddCommercialApp(2006, "Soybeans", "North", "F1",
                            {.Namt = 20, .Pamt = 0, .Kamt = 0, .season = "Summer", .method = "Topdress"});
    report.AddLimeApp(2006, "Soybeans", "North", "F1", "Winter", 2);
    report.ShowReport(window);

    EXPECT_THAT(Text(), HasSubstr("Application Summary Report\n\n2006: Soybeans\n"));
    EXPECT_THAT(Text(), testing::Not(HasSubstr("Bare")));
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    const auto& t = tables[0];
    // Each of the three manure applications gets its own row, and commercial and lime entries fill
    // those rows from the top down.
    ASSERT_EQ(t.rows.size(), 4u);  // header and three rows
    EXPECT_EQ(Cell(t, 0, 6), "Topdress Commercial");
    EXPECT_EQ(Cell(t, 1, 0), "North");
    EXPECT_EQ(Cell(t, 1, 2), "12.5");
    // Manure cells show the amount to one decimal, the first letter of the units, the first word
    // of the name and two letters of the season; 0.46 becomes ".5t" with no leading zero.
    EXPECT_EQ(Cell(t, 1, 3), "12.3t Dairy(Sp)");
    EXPECT_EQ(Cell(t, 2, 3), "4.0k Swine(Fa)");
    EXPECT_EQ(Cell(t, 3, 3), ".5t Beef(Su)");
    EXPECT_EQ(Cell(t, 1, 4), "40-0-60(Fa)");
    // Sidedress and Topdress amounts share column 6, while Broadcast uses column 4.
    EXPECT_EQ(Cell(t, 1, 6), "10-0-0(Su)");
    EXPECT_EQ(Cell(t, 2, 6), "20-0-0(Su)");
    EXPECT_EQ(Cell(t, 1, 7), "2.0 (Wi)");
}

TEST_F(SummaryReportsTest, YearSummaryRefusesAnUnknownCommercialMethod) {
    CAppReport report;
    report.AddYearRecord(2006);
    report.AddCrop(2006, "Corn");
    report.AddTract(2006, "Corn", "T");
    report.AddField(2006, "Corn", "T", "F", 1);
    report.AddCommercialApp(2006, "Corn", "T", "F",
                            {.Namt = 1, .Pamt = 1, .Kamt = 1, .season = "Spring", .method = "Injected"});
    // The unknown method is accepted when added and refused only when the report is shown.
    EXPECT_THAT(MessageOf([&] { report.ShowReport(window); }),
                HasSubstr("Invalid commercial application method: Injected"));
    EXPECT_THAT(MessageOf([&] { report.AddYearRecord(2006); }),
                HasSubstr("Cannot add more than one year record for 2006 to the application summary report."));
}

TEST_F(SummaryReportsTest, SpreadingSummaryShowsTotalsAndRunningTotals) {
    SetPlanSpan(2021, "Spring", 2021, "Winter");
    CFarm& farm = Globals::g_curPlan->GetFarm();
    farm.AddTract("T1", "1", "Tidemoor", "0", "owner", 0);
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData(
        {"Lagoon", "Lagoon", "Liquid Slurry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
    storage->AddManureTest(2020, "Spring", 10, 4, 10, 8);
    farm.AddAnimalManure(std::move(storage));
    // North receives 12 acres x 10 = 120 kgals and South 20 x 5 = 100.
    for (const auto& [name, acres, rate] : {std::tuple{"North", 12.0, 10.0}, std::tuple{"South", 20.0, 5.0}}) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "Plan", name, "T1", "Tidemoor",
                                {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
        FieldData data = field->GetData();
        data.acres = data.usableAcres = acres;
        field->SetData(data);
        farm.AddField(std::move(field));
        farm.GetField("T1", name)->AddManureApp(2021, "Spring", "Lagoon", "Injection", rate);
    }
    Reports::ShowSpreadingSummary(*Globals::g_curPlan, window);
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    const auto& t = tables[0];
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(Cell(t, 1, 0), "2021Sp");
    EXPECT_EQ(Cell(t, 1, 1), "Lagoon");
    EXPECT_EQ(Cell(t, 1, 2), "10.0 kgals");
    EXPECT_EQ(Cell(t, 1, 7), "120 kgals");
    EXPECT_EQ(Cell(t, 1, 8), "120 kgals");
    EXPECT_EQ(Cell(t, 2, 7), "100 kgals");
    // The running total column adds the rows: 120, then 120 + 100 = 220.
    EXPECT_EQ(Cell(t, 2, 8), "220 kgals");
    // In this case the second row leaves the storage name blank.
    EXPECT_EQ(Cell(t, 2, 1), "");
}

TEST_F(SummaryReportsTest, DateSummaryTableAndDump) {
    CAppSummaryReport report;
    report.AddDateRec(2006, "Spring");
    report.AddCropRec("Corn");
    report.AddTractRec("T1");
    report.AddFieldRec("North", 12.5);
    report.AddManureAppRecord("Dairy Pit", 12.34, "tons", "Injection");
    report.AddCommercialAppRecord(40, 0, 60, "Broadcast");
    report.AddCommercialAppRecord(10, 0, 0, "Sidedress");
    report.AddCommercialAppRecord(20, 0, 0, "Topdress");
    report.AddLimeAppRecord(2);
    report.AddDateRec(2007, "Fall");
    // Starting a new date clears the current tract, so a field cannot be added until AddTractRec
    // runs again.
    EXPECT_THAT(MessageOf([&] { report.AddFieldRec("Late", 1); }),
                HasSubstr("Cannot add field record without a current tract record"));
    report.AddCropRec("Wheat");
    report.AddTractRec("T1");
    report.AddFieldRec("South", 3);
    // Invalid methods are refused as soon as they are added here, unlike CAppReport.
    EXPECT_THAT(MessageOf([&] { report.AddCommercialAppRecord(1, 1, 1, "Injected"); }),
                HasSubstr("Invalid commercial application method: Injected"));

    report.WriteReport(window, 10000);
    EXPECT_THAT(Text(), HasSubstr("Spring 2006\n"));
    EXPECT_THAT(Text(), HasSubstr("Fall 2007\n"));
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 2u);
    // Of the 10000 width the columns take 9800, with the first column at 1960.
    EXPECT_EQ(window.ColumnWidths(0)[0], 1960);
    std::int32_t total = 0;
    for (const auto w : window.ColumnWidths(0)) total += w;
    EXPECT_EQ(total, 9800);
    const auto& t = tables[0];
    // Header plus one row per commercial application: Broadcast and Sidedress share row 1, and
    // Topdress goes to row 2.
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(Cell(t, 1, 4), "Dairy Pit 12.34t");
    EXPECT_EQ(Cell(t, 1, 5), "40-0-60");
    EXPECT_EQ(Cell(t, 1, 7), "10-0-0");
    EXPECT_EQ(Cell(t, 2, 7), "20-0-0");
    EXPECT_EQ(Cell(t, 1, 8), "2t");
    // Two tables, one for each date.
    EXPECT_EQ(Tables()[1].rows.size(), 2u);  // a field without applications takes one row

    testsupport::TempDir dir;
    report.DumpToFile(dir.File("dump.txt"));
    const auto lines = testsupport::ReadCrlfLines(dir.Path() / "dump.txt");
    // Each level of the dump is indented by one more tab, with lines ending in CRLF.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "DATE: 2006-Spring", "\tCROP: Corn", "\t\tTRACT: T1", "\t\t\tFIELD: North,12.5",
                         "\t\t\t\tMANURE APP: Dairy Pit amt =12.34 tons", "\t\t\t\tCOM APP: 40-0-60 Broadcast",
                         "\t\t\t\tCOM APP: 10-0-0 Sidedress", "\t\t\t\tCOM APP: 20-0-0 Topdress", "\t\t\t\tLIME APP: 2",
                         "DATE: 2007-Fall", "\tCROP: Wheat", "\t\tTRACT: T1", "\t\t\tFIELD: South,3"}));
}

TEST_F(SummaryReportsTest, DumpOfThePlanGoesToTheGivenFolder) {
    SetPlanSpan(2007, "Fall", 2007, "Fall");
    CFarm& farm = Globals::g_curPlan->GetFarm();
    farm.AddTract("T1", "1", "Tidemoor", "0", "owner", 0);
    auto field = std::make_unique<CField>();
    field->SetOwner(testsupport::CurrentFarm());
    field->InitNewFieldData("Home Farm", "Plan", "North", "T1", "Tidemoor",
                            {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
    FieldData data = field->GetData();
    data.acres = data.usableAcres = 12.5;
    field->SetData(data);
    farm.AddField(std::move(field));
    farm.GetField("T1", "North")
        ->Rotation()
        .AddSingleCrop({{2007, "Fall", 2008, "Summer", "Wheat (grain)", "Tilled", 60, 90, 0, 0, 0, false}, 0});
    testsupport::TempDir dir;
    // The dump is written into the given folder under a fixed name, and the returned path points
    // to that file.
    const auto path = Reports::DumpAppSummaryByDate(*Globals::g_curPlan, dir.Path());
    EXPECT_EQ(path.filename(), "app_report_dump.txt");
    const auto lines = testsupport::ReadCrlfLines(path);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "DATE: 2007-Fall");
    // A field with a crop but no applications is still listed at field level.
    EXPECT_EQ(lines[3], "\t\t\tFIELD: North,12.5");
    EXPECT_FALSE(Reports::WritableDumpFolder().empty());
}
