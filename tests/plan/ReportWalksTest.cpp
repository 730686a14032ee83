/*
 * Tests that the plan's report builders walk farm, tract, field and rotation data into the right
 * report records, and that the record collectors behind those reports keep their parent-child
 * rules. The ReportWalksTest fixture sets a two-year plan span in SetUp. Most tests then add
 * tracts, fields, crops, storages and applications through the farm of Globals::g_curPlan, call
 * one Build method on the plan and inspect the filled collector. The remaining tests fill
 * CAppSummaryReportData, CJobSheetData or CAppReportData directly and check the errors they raise
 * through MessageOf or EXPECT_THROW.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/AppReportData.h"
#include "plan/AppSummaryReportData.h"
#include "plan/CurrentPlan.h"
#include "plan/JobSheetData.h"
#include "plan/Plan.h"
#include "plan/SpreadReportData.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testsupport::MessageOf;

namespace {

constexpr const char* k24Hours = "Incorporated within 24 hours";

class ReportWalksTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Spring of the first year through Winter of the second gives every report exactly two
        // plan years, which several tests assert as a size of two.
        SetPlanSpan(2024, "Spring", 2025, "Winter");
    }

    // Both helpers read Globals::g_curPlan, so they depend on it being set before the test body
    // runs.
    CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }
    const CPlan& Plan() { return *Globals::g_curPlan; }

    // The FSA number is always "FSA " plus the tract name, which the job-sheet test checks as "FSA
    // T1".
    void AddTract(const std::string& name) { Farm().AddTract(name, "FSA " + name, "Tidemoor", "0", "owner", 0); }

    // Builds a field naming the given tract, sets total and usable acres to acres, hands ownership
    // to the farm and looks the field up again through the plan. The returned reference is
    // therefore the object the farm now owns. The tract need not exist, and two tests rely on
    // that.
    CField& AddField(const std::string& tract, const std::string& name, double acres = 10) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2006 Plan", name, tract, "Tidemoor",
                                {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
        // GetData returns a copy, so the acres are changed on it and written back with SetData;
        // without the write-back the field would keep its initial acres.
        FieldData data = field->GetData();
        data.acres = acres;
        data.usableAcres = acres;
        field->SetData(data);
        Farm().AddField(std::move(field));
        return *Plan().GetField(tract, name);
    }

    // Adds one crop to the rotation. The 150 in the record is what the job sheet later reports as
    // the crop's needed N, and every other value is the same for each test crop.
    static void Plant(CField& field, const std::string& crop, std::int32_t plantYear, const std::string& plantSeason,
                      std::int32_t harvestYear, const std::string& harvestSeason) {
        field.Rotation().AddSingleCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, crop, "Tilled", 100, 150, 0, 60, 0, false}, 0});
    }

    // Registers a storage under name with one manure test. Every manure application in these tests
    // names a storage added here, and the reports show their units as tons.
    void AddStorage(const std::string& name) {
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({name, "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
        storage->AddManureTest(2020, "Spring", 10, 4, 10, 8);
        Farm().AddAnimalManure(std::move(storage));
    }

    // Flattens a year record to its crop names in record order, so that ElementsAre can check the
    // ordering.
    static std::vector<std::string> CropNames(const AppReportYearRec& year) {
        std::vector<std::string> names;
        for (const auto& crop : year.crops) names.push_back(crop.cropName);
        return names;
    }
};

}  // namespace

// Wheat is added to F1 before Corn, yet Corn is expected first. Wheat, planted in the first year
// and harvested in the second, appears only under the first year, so a crop is listed under its
// planting year.
TEST_F(ReportWalksTest, YearSummaryListsCropsInOrderOfFirstAppearance) {
    AddTract("T1");
    AddTract("T2");
    CField& first = AddField("T1", "F1");
    CField& second = AddField("T2", "F2");
    Plant(first, "Wheat (grain)", 2024, "Fall", 2025, "Summer");
    Plant(first, "Corn (grain)", 2024, "Spring", 2024, "Fall");
    Plant(second, "Soybeans (FS)", 2024, "Spring", 2024, "Fall");
    Plant(second, "Corn (grain)", 2025, "Spring", 2025, "Fall");

    CAppReportData report;
    Plan().BuildAppSummaryReport(report);
    ASSERT_EQ(report.Years().size(), 2u);
    // Rotation order of the first field, then what the second field adds.
    EXPECT_THAT(CropNames(report.Years()[0]), ElementsAre("Corn (grain)", "Wheat (grain)", "Soybeans (FS)"));
    EXPECT_THAT(CropNames(report.Years()[1]), ElementsAre("Corn (grain)"));
    // Only F2 grows Corn in the second year, so that crop has a single tract record, T2.
    const auto& corn2025 = report.Years()[1].crops[0];
    ASSERT_EQ(corn2025.tracts.size(), 1u);
    EXPECT_EQ(corn2025.tracts[0].tractName, "T2");
}

// F2 has no crop and F1 grows only Soybeans, so the Corn record must list F3 alone with its 12
// acres. F3's Spring and Summer applications are kept, while the Fall manure application is left
// out.
TEST_F(ReportWalksTest, TractRecordHoldsOnlyTheFieldsWithTheCrop) {
    AddTract("T1");
    AddStorage("Pit 1");
    CField& f1 = AddField("T1", "F1");
    AddField("T1", "F2");
    CField& f3 = AddField("T1", "F3", 12);
    Plant(f1, "Soybeans (FS)", 2024, "Spring", 2024, "Fall");
    Plant(f3, "Corn (grain)", 2024, "Spring", 2024, "Fall");
    f3.AddManureApp(2024, "Summer", "Pit 1", k24Hours, 15);
    f3.AddCommercialApp(2024, "Spring", "Broadcast", 30, 0, 0);
    f3.AddLimeApplication(2024, "Spring", 1.5, false);
    f3.AddManureApp(2024, "Fall", "Pit 1", k24Hours, 5);  // harvest season: not the crop's

    CAppReportData report;
    Plan().BuildAppSummaryReport(report);
    // The index is 1 because Soybeans on F1 is met before Corn on F3 in the farm's field order.
    const auto& corn = report.Years()[0].crops[1];
    ASSERT_EQ(corn.cropName, "Corn (grain)");
    ASSERT_EQ(corn.tracts.size(), 1u);
    ASSERT_EQ(corn.tracts[0].fields.size(), 1u);
    const AppReportFieldRec& field = corn.tracts[0].fields[0];
    EXPECT_EQ(field.fieldName, "F3");
    EXPECT_EQ(field.acres, 12);
    ASSERT_EQ(field.manureApps.size(), 1u);
    EXPECT_EQ(field.manureApps[0].season, "Summer");
    EXPECT_EQ(field.manureApps[0].units, "tons");
    ASSERT_EQ(field.commApps.size(), 1u);
    EXPECT_EQ(field.commApps[0].Namt, 30);
    ASSERT_EQ(field.limeApps.size(), 1u);
    EXPECT_EQ(field.limeApps[0].amount, 1.5);
}

// T2 is added before T1, and F1 grows Corn twice in the same year. The expected list therefore
// shows the tracts in the farm's order and names F1 only once.
TEST_F(ReportWalksTest, CropIsListedByTractInFarmOrderWithEachFieldOnce) {
    AddTract("T2");
    AddTract("T1");
    CField& f1 = AddField("T1", "F1");
    CField& f2 = AddField("T2", "F2");
    CField& f3 = AddField("T2", "F3");
    Plant(f1, "Corn (grain)", 2024, "Spring", 2024, "Summer");
    Plant(f1, "Corn (grain)", 2024, "Fall", 2024, "Winter");
    Plant(f2, "Corn (grain)", 2024, "Spring", 2024, "Fall");
    Plant(f3, "Wheat (grain)", 2024, "Spring", 2024, "Fall");
    // Flattens a crop record to each tract name followed by that tract's field names.
    const auto tractsAndFields = [](const AppReportCropRec& crop) {
        std::vector<std::string> names;
        for (const auto& tract : crop.tracts) {
            names.push_back(tract.tractName);
            for (const auto& field : tract.fields) names.push_back(field.fieldName);
        }
        return names;
    };

    CAppReportData report;
    Plan().BuildAppSummaryReport(report);
    ASSERT_EQ(report.Years()[0].crops.at(0).cropName, "Corn (grain)");
    EXPECT_THAT(tractsAndFields(report.Years()[0].crops[0]), ElementsAre("T2", "F2", "T1", "F1"));

    // The tract step on its own gives the same records.
    CAppReportData tract;
    // BuildTractAppSummary gets a crop record the test made itself through AddYear and AddCrop,
    // plus the year, crop and tract to walk. F3 grows Wheat, so only F2 is added under T2.
    Farm().BuildTractAppSummary(tract.AddYear(2024).AddCrop("Corn (grain)"), 2024, "Corn (grain)", "T2");
    EXPECT_THAT(tractsAndFields(tract.Years()[0].crops.at(0)), ElementsAre("T2", "F2"));
}

// No tracts or fields exist, yet both plan years still get a record, each with an empty crop list.
TEST_F(ReportWalksTest, YearWithoutCropsGetsOnlyItsYearRecord) {
    CAppReportData report;
    Plan().BuildAppSummaryReport(report);
    ASSERT_EQ(report.Years().size(), 2u);
    EXPECT_THAT(report.Years()[0].crops, IsEmpty());
}

// The field's tract "Gone" is never added to the farm. The crop is still found through the field,
// but no tract record is made for it, and the job sheet's only tract T1 lists no fields.
TEST_F(ReportWalksTest, FieldOfUnknownTractMakesCropRecordWithoutTracts) {
    AddTract("T1");
    Plant(AddField("Gone", "F1"), "Corn (grain)", 2024, "Spring", 2024, "Fall");
    CAppReportData yearReport;
    Plan().BuildAppSummaryReport(yearReport);
    ASSERT_EQ(yearReport.Years()[0].crops.size(), 1u);
    EXPECT_THAT(yearReport.Years()[0].crops[0].tracts, IsEmpty());

    CJobSheetData sheet;
    Plan().BuildJobSheet(sheet);
    ASSERT_EQ(sheet.Tracts().size(), 1u);
    EXPECT_THAT(sheet.Tracts()[0].fields, IsEmpty());
}

// The crop grows from Summer to Winter of the first year and the plan runs on to the next Winter,
// yet the report holds exactly two dates. Seasons without a growing crop get no date record.
TEST_F(ReportWalksTest, DateSummaryAddsNothingForADateWithoutCrops) {
    AddTract("T1");
    CField& field = AddField("T1", "F1");
    Plant(field, "Corn (grain)", 2024, "Summer", 2024, "Winter");
    field.AddCommercialApp(2024, "Summer", "Sidedress", 40, 0, 0);

    CAppSummaryReportData report;
    Plan().BuildAppSummaryReport2(report);
    ASSERT_EQ(report.Dates().size(), 2u);  // Summer and Fall 2024
    EXPECT_EQ(report.Dates()[0].season, "Summer");
    EXPECT_EQ(report.Dates()[1].season, "Fall");
    // The Sidedress commercial application is filed under dressApps with its N amount of 40.
    const auto& summer = report.Dates()[0].crops.at(0).tracts.at(0).fields.at(0);
    EXPECT_EQ(summer.fieldName, "F1");
    ASSERT_EQ(summer.dressApps.size(), 1u);
    EXPECT_EQ(summer.dressApps[0].N, 40);
}

// An empty collector has no current date or crop, so adding a crop throws, and so does adding a
// tract after a date but before any crop. GetCurDate then overwrites the caller's values with year
// -1 and an empty season.
TEST_F(ReportWalksTest, DateCollectorRefusesRecordsWithoutParents) {
    CAppSummaryReportData report;
    EXPECT_THAT(MessageOf([&] { report.AddCropRec("Corn"); }),
                HasSubstr("Cannot add crop record without current date record"));
    EXPECT_EQ(report.GetCurCropName(), "");
    std::int32_t year = 0;
    std::string season = "x";
    report.GetCurDate(year, season);
    EXPECT_EQ(year, -1);
    EXPECT_EQ(season, "");
    report.AddDateRec(2024, "Spring");
    EXPECT_THAT(MessageOf([&] { report.AddTractRec("T1"); }),
                HasSubstr("Cannot add tract record without a current crop record."));
}

// Running totals add acres times rate in application order. F1 gives 12 × 10 = 120, then F2 adds
// 20 × 5 = 100 for a total of 220.
TEST_F(ReportWalksTest, SpreadingSummaryKeepsRunningTotals) {
    AddTract("T1");
    AddStorage("Pit 1");
    CField& f1 = AddField("T1", "F1", 12);
    CField& f2 = AddField("T1", "F2", 20);
    Plant(f1, "Corn (grain)", 2024, "Spring", 2024, "Fall");
    f1.AddManureApp(2024, "Spring", "Pit 1", k24Hours, 10);
    f2.AddManureApp(2024, "Spring", "Pit 1", k24Hours, 5);

    CSpreadReportData report;
    Plan().BuildSpreadingSummary(report);
    ASSERT_EQ(report.Years().size(), 2u);
    // Both applications share the first year, season and manure record because they use the same
    // storage in the same season.
    const auto& apps = report.Years()[0].seasons.at(0).manures.at(0).apps;
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].runningTotal, 120);
    EXPECT_EQ(apps[1].runningTotal, 220);
    EXPECT_EQ(apps[0].cropName, "Corn (grain)");
    EXPECT_EQ(apps[1].cropName, "");  // no crop on F2 then
}

// The field names tract T1, which is never added. The sheet therefore keeps only its header values
// and holds no tract record.
TEST_F(ReportWalksTest, JobSheetOfFarmWithoutTractsHoldsOnlyTheFarmName) {
    AddField("T1", "F1");
    CJobSheetData sheet;
    Plan().BuildJobSheet(sheet);
    EXPECT_EQ(sheet.FarmName(), Farm().GetFarmName());
    EXPECT_EQ(sheet.PlannerName(), "Planner");
    EXPECT_EQ(sheet.StartYear(), 2024);
    EXPECT_EQ(sheet.LastSeason(), "Winter");
    EXPECT_THAT(sheet.Tracts(), IsEmpty());
}

// One field grows one crop in the first year. The sheet gets the tract, the field in N mode, a
// year record for each plan year and the crop's applications. Notes on the Spring manure
// application are read back in the order they were added.
TEST_F(ReportWalksTest, JobSheetWalkCollectsFieldsYearsCropsAndApplications) {
    AddTract("T1");
    AddStorage("Pit 1");
    CField& field = AddField("T1", "F1", 20);
    Plant(field, "Corn (grain)", 2024, "Spring", 2024, "Fall");
    field.AddManureApp(2024, "Spring", "Pit 1", k24Hours, 15);
    field.AddCommercialApp(2024, "Summer", "Broadcast", 30, 0, 0);
    field.AddLimeApplication(2024, "Summer", 1, false);
    field.AddManureApp(2024, "Fall", "Pit 1", k24Hours, 5);  // harvest season
    // The Spring manure application is the first one in that season's plan. AddNote attaches notes
    // under the keys "a" and "b", and only their texts reach the sheet.
    auto& notes = field.GetSeasonPlan(2024, "Spring")->ManureApps()[0];
    notes->AddNote("a", "Spread before rain");
    notes->AddNote("b", "Check the pit");

    CJobSheetData sheet;
    Plan().BuildJobSheet(sheet);
    ASSERT_EQ(sheet.Tracts().size(), 1u);
    const JobSheetTractRec& tract = sheet.Tracts()[0];
    EXPECT_EQ(tract.fsaNumber, "FSA T1");
    ASSERT_EQ(tract.fields.size(), 1u);
    const JobSheetFieldRec& f = tract.fields[0];
    EXPECT_EQ(f.modeText, "N");
    EXPECT_EQ(f.usableAcres, 20);
    ASSERT_EQ(f.years.size(), 2u);  // 2025 has no crop but its record
    EXPECT_EQ(f.years[1].yearNum, 2025);
    EXPECT_EQ(f.years[1].numCrops, 0);
    ASSERT_EQ(f.years[0].numCrops, 1);
    const JobSheetCropRec& crop = f.years[0].crops[0];
    EXPECT_EQ(crop.neededN, 150);
    EXPECT_EQ(crop.P2O5RemovalSum, -1);  // N-based field
    ASSERT_EQ(crop.manureApps.size(), 1u);
    EXPECT_EQ(crop.manureApps[0].manureOrBiosolidName, "Pit 1");
    EXPECT_EQ(crop.manureApps[0].appSeason, "Spring");
    EXPECT_EQ(crop.manureApps[0].units, "tons");
    EXPECT_THAT(crop.manureApps[0].notes, ElementsAre("Spread before rain", "Check the pit"));
    ASSERT_EQ(crop.commApps.size(), 1u);
    EXPECT_EQ(crop.commApps[0].appMethod, "Broadcast");
    EXPECT_THAT(crop.commApps[0].notes, IsEmpty());
}

// Each Add*Record call takes the indices returned by the calls before it. A year holds at most
// four crops, and an out-of-range field or crop index throws instead of adding a record.
TEST_F(ReportWalksTest, JobSheetCollectorRefusesAFifthCropAndBadIndices) {
    CJobSheetData sheet;
    const std::int32_t t = sheet.AddTractRecord("T1", "1", "Tidemoor");
    const std::int32_t f = sheet.AddFieldRecord(t, "F1", "2", "N", 10, 10, 0, 0);
    const std::int32_t y = sheet.AddYearRecord(t, f, 2024);
    // AddCropRecord returns the crop's index within the year, 0 to 3. The crop flagged
    // needsLimeWarning gets " *" appended to its name.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(
            sheet.AddCropRecord(
                t, f, y, {.cropName = "Corn", .plantSeason = "Spring", .plantYear = 2024, .needsLimeWarning = i == 1}),
            i);
    }
    EXPECT_EQ(sheet.Tracts()[0].fields[0].years[0].crops[1].cropName, "Corn *");
    EXPECT_EQ(sheet.Tracts()[0].fields[0].years[0].crops[0].cropName, "Corn");
    EXPECT_THAT(MessageOf([&] {
                    sheet.AddCropRecord(t, f, y, {.cropName = "Oats", .plantSeason = "Fall", .plantYear = 2024});
                }),
                HasSubstr("There was a problem adding a crop record to the job sheet data"));
    EXPECT_THAT(MessageOf([&] { sheet.AddYearRecord(t, 3, 2025); }),
                HasSubstr("There was a problem adding a year record to the job sheet data"));
    EXPECT_THAT(
        MessageOf([&] { sheet.AddCommercialAppRecord(t, f, y, 7, {.appMethod = "Banded", .appYear = 2024}, {}); }),
        HasSubstr("There was a problem adding a commercial application record to the job sheet"));
}

// The row handles returned by AddTract, AddField, AddYear and AddCrop keep adding to their own
// parent even after siblings and other branches were added. Later AddCrop and AddManure calls
// therefore land under the right parent.
TEST_F(ReportWalksTest, JobSheetRowsTakeTheirChildrenWhateverWasAddedSince) {
    CJobSheetData sheet;
    const JobSheetTractRow north = sheet.AddTract("North", "1", "Tidemoor");
    const JobSheetFieldRow f1 = north.AddField("F1", "2", "N", 10, 10, 0, 0);
    const JobSheetTractRow south = sheet.AddTract("South", "3", "Tidemoor");
    const JobSheetFieldRow f2 = north.AddField("F2", "4", "1P", 5, 5, 0, 0);
    const JobSheetYearRow y2024 = f1.AddYear(2024);
    south.AddField("S1", "5", "N", 1, 1, 0, 0).AddYear(2024).AddCrop({.cropName = "Oats", .plantYear = 2024});
    const JobSheetCropRow corn = y2024.AddCrop({.cropName = "Corn", .plantSeason = "Spring", .plantYear = 2024});
    f2.AddYear(2025);
    const JobSheetCropRow soy = y2024.AddCrop({.cropName = "Soybeans", .plantSeason = "Summer", .plantYear = 2024});
    corn.AddCommercialApp({.appMethod = "Broadcast", .appYear = 2024}, {});
    soy.AddManure({.manureOrBiosolidName = "Dairy", .appSeason = "Summer", .appYear = 2024}, {});
    corn.AddManure({.manureOrBiosolidName = "Beef", .appSeason = "Spring", .appYear = 2024}, {});

    ASSERT_EQ(sheet.Tracts().size(), 2u);
    const JobSheetTractRec& n = sheet.Tracts()[0];
    ASSERT_EQ(n.fields.size(), 2u);
    EXPECT_EQ(n.fields[1].fieldName, "F2");
    ASSERT_EQ(n.fields[1].years.size(), 1u);
    EXPECT_EQ(n.fields[1].years[0].yearNum, 2025);
    const JobSheetYearRec& year = n.fields[0].years.at(0);
    ASSERT_EQ(year.numCrops, 2);
    EXPECT_EQ(year.crops[0].cropName, "Corn");
    EXPECT_EQ(year.crops[0].commApps.size(), 1u);
    ASSERT_EQ(year.crops[0].manureApps.size(), 1u);
    EXPECT_EQ(year.crops[0].manureApps[0].manureOrBiosolidName, "Beef");
    ASSERT_EQ(year.crops[1].manureApps.size(), 1u);
    EXPECT_EQ(year.crops[1].manureApps[0].manureOrBiosolidName, "Dairy");
    EXPECT_EQ(sheet.Tracts()[1].fields.at(0).years.at(0).crops[0].cropName, "Oats");
}

// AddNoteToList numbers distinct texts from 1 in order of first use and gives a repeated text its
// earlier number. Texts are compared case-sensitively, and a 51st distinct text is refused.
// Numbering starts again after InitializeNoteList.
TEST_F(ReportWalksTest, NoteListSharesNumbersAndHoldsFiftyTexts) {
    CJobSheetData sheet;
    sheet.InitializeNoteList();
    EXPECT_EQ(sheet.AddNoteToList("one"), 1);
    EXPECT_EQ(sheet.AddNoteToList("two"), 2);
    EXPECT_EQ(sheet.AddNoteToList("one"), 1);
    EXPECT_EQ(sheet.AddNoteToList("One"), 3);  // case counts
    for (int i = 4; i <= 50; ++i) EXPECT_EQ(sheet.AddNoteToList("note " + std::to_string(i)), i);
    EXPECT_THAT(MessageOf([&] { sheet.AddNoteToList("the 51st"); }),
                HasSubstr("There was an unexpected error while adding notes to the Job sheet"));
    sheet.InitializeNoteList();
    EXPECT_EQ(sheet.AddNoteToList("two"), 1);
}

TEST_F(ReportWalksTest, SmallRemovalDeficitsReachTheSheetAsZero) {
    AddTract("T1");
    const auto addField = [&](const std::string& name, double appliedP2O5) {
        CField& field = AddField("T1", name);
        field.Rotation().AddSingleCrop(
            {{2024, "Spring", 2024, "Fall", "Corn (grain)", "Tilled", 150, 150, 0, 0, 0, false}, 0});
        if (appliedP2O5 > 0) field.AddCommercialApp(2024, "Spring", "Broadcast", 0, appliedP2O5, 0);
        // P-based(1.0) is the mode that the sheet shows as "1P".
        field.SetP2O5RemovalMode("P-based(1.0)");
    };
    addField("F0", 0);
    CJobSheetData first;
    Plan().BuildJobSheet(first);
    const double credit = first.Tracts().at(0).fields.at(0).P2O5RemBalance;
    ASSERT_GT(credit, 12);

    addField("F1", credit + 0.5);
    addField("F2", credit + 0.6);
    addField("F3", credit + 12);
    addField("F4", credit - 3);
    CJobSheetData sheet;
    Plan().BuildJobSheet(sheet);
    const auto& fields = sheet.Tracts().at(0).fields;
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0].modeText, "1P");
    EXPECT_EQ(fields[1].P2O5RemBalance, 0);
    EXPECT_NEAR(fields[2].P2O5RemBalance, -0.6, 1e-9);
    EXPECT_NEAR(fields[3].P2O5RemBalance, -12, 1e-9);
    EXPECT_NEAR(fields[4].P2O5RemBalance, 3, 1e-9);
    // The applied amount changes only the balance, not the crop's removal sum, which stays equal
    // to F0's.
    EXPECT_EQ(fields[1].years.at(0).crops[0].P2O5RemovalSum, fields[0].years.at(0).crops[0].P2O5RemovalSum);
}

namespace {

// Makes a manure application record that carries only an amount, so the tests can tell
// applications apart.
AppReportManureAppRec App(double amount) {
    AppReportManureAppRec app;
    app.amount = amount;
    return app;
}

// A field's applications reach its own record even when records added in
// between moved the others.
TEST(AppReportDataTest, ApplicationsReachTheirFieldAcrossRecordsAddedInBetween) {
    // Each call looks records up by year, crop, tract and field name. Forty extra fields and a
    // second field named A in T2 sit between the applications for T1's A. A field name that is not
    // under the given tract throws.
    CAppReportData report;
    report.AddYearRecord(2024);
    report.AddCrop(2024, "Corn");
    report.AddTract(2024, "Corn", "T1");
    report.AddField(2024, "Corn", "T1", "A", 10);
    report.AddManureApp(2024, "Corn", "T1", "A", App(1));
    for (int i = 0; i < 40; ++i) report.AddField(2024, "Corn", "T1", "F" + std::to_string(i), 5);
    report.AddTract(2024, "Corn", "T2");
    report.AddField(2024, "Corn", "T2", "A", 7);
    report.AddManureApp(2024, "Corn", "T1", "A", App(2));
    report.AddManureApp(2024, "Corn", "T2", "A", App(3));
    report.AddManureApp(2024, "Corn", "T1", "A", App(4));
    const auto& tracts = report.Years().at(0).crops.at(0).tracts;
    ASSERT_EQ(tracts.size(), 2u);
    const auto& first = tracts[0].fields.at(0).manureApps;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].amount, 1);
    EXPECT_EQ(first[1].amount, 2);
    EXPECT_EQ(first[2].amount, 4);
    ASSERT_EQ(tracts[1].fields.at(0).manureApps.size(), 1u);
    EXPECT_EQ(tracts[1].fields[0].manureApps[0].amount, 3);
    EXPECT_THROW(report.AddManureApp(2024, "Corn", "T2", "B", App(5)), RunTimeError);
}

}  // namespace
