/*
 * Checks saving and opening whole plan files. A plan built in memory or read from a fixture is
 * saved, opened again and compared value by value or byte by byte. Older record versions are read
 * and then written in the current version. Damaged, truncated or unwritable files are refused. The
 * fixture's helpers turn plan data, tract names, events and narratives into strings, and
 * FailedOpen and FailedSave wrap each failing call to check that the current plan, narratives,
 * current path, target file and folder are left as they were. Tests share global state: g_curPlan,
 * g_narratives, g_curPathAndFileName, g_userCrops and the log.
 */
#include "PlanStateTest.h"

#include "core/RunTimeError.h"
#include "core/TextFiles.h"
#include "plan/CurrentPlan.h"
#include "plan/PlanFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"
#include "support/FullDisk.h"
#include "support/ModelFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <set>

using Globals::g_curPathAndFileName;
using Globals::g_curPlan;
using Globals::g_logFile;
using Globals::g_narratives;
using testing::ElementsAre;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;
using namespace std::chrono;

namespace {

class PlanFileTest : public PlanStateTest {
protected:
    // Every value GetPlanData gives, as text.
    static std::vector<std::string> PlanData(const CPlan& plan) {
        // Plan values come from data.plan and the farm's display options from data.farm, while the
        // history start year and season sit on data itself.
        const PlanAndFarmData data = plan.GetPlanData();
        const auto& d = data.plan;
        const FarmData& farm = data.farm;
        using TextFormat::BoolToText;
        using TextFormat::NumberToText;
        // This order fixes the order of the expected list in FullFileReadsEveryRecord. Numbers,
        // flags and dates go through TextFormat, so the expectations are written as text like
        // "2.5" or "False".
        return {d.farmName,
                d.planName,
                d.plannerName,
                NumberToText(d.maxBiosolid),
                std::to_string(d.startYear),
                d.startSeason,
                std::to_string(d.lastYear),
                d.lastSeason,
                std::to_string(data.historyStartYear),
                data.historyStartSeason,
                NumberToText(d.soilpH),
                d.pLevel,
                d.kLevel,
                d.clientFirstName,
                d.clientLastName,
                d.clientNameSuffix,
                d.clientStreetAddress,
                d.clientCity,
                d.clientState,
                std::to_string(d.clientZipCode),
                d.clientPhone,
                d.plannerAddress,
                d.planType,
                BoolToText(d.newPlan),
                d.operationType,
                TextFormat::DateToText(d.planDate),
                TextFormat::DateToText(d.expirationDate),
                d.integrator,
                farm.location,
                farm.hupCode,
                BoolToText(farm.showSoils),
                BoolToText(farm.showCrops),
                BoolToText(farm.showWarnings),
                BoolToText(farm.showNarratives),
                BoolToText(farm.showSoilLoss)};
    }
    static std::vector<std::string> TractNames(const CPlan& plan) {
        std::vector<std::string> names;
        std::int32_t count = 0;
        plan.GetTractNames(names, count);
        // The names are kept only when the reported count is positive, so a plan with no tracts
        // compares equal to an empty list.
        return count > 0 ? names : std::vector<std::string>{};
    }
    static std::vector<std::string> EventTexts(const CTract& tract) {
        std::vector<std::string> texts;
        for (const auto& event : tract.GetEvents()) {
            std::string action;
            std::int16_t month = 0, day = 0, year = 0;
            event->GetData(action, month, day, year);
            // Each event becomes "action@month/day/year" with no zero padding, for example "Lime
            // spread@10/5/2026".
            texts.push_back(action + "@" + std::to_string(month) + "/" + std::to_string(day) + "/" +
                            std::to_string(year));
        }
        return texts;
    }
    static std::vector<std::string> NarrativeTexts() {
        std::vector<std::string> texts;
        for (const auto& narrative : g_narratives) {
            // Entries are "id:text" in list order, so comparing two results also checks that the
            // order of g_narratives survived a save and open.
            texts.push_back(std::to_string(narrative->GetId()) + ":" + narrative->GetNarrativeText());
        }
        return texts;
    }
    // Files in the test folder other than the log.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            if (entry.path().filename() != "Tilvar.log") names.push_back(entry.path().filename().string());
        }
        // Sorted because directory_iterator gives no fixed order; two listings of an unchanged
        // folder must compare equal.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Opening fails and leaves the plan, narratives and path that were
    // current; returns the message the user sees.
    std::string FailedOpen(const std::string& path) {
        // The pointer is kept, not a copy of the plan, so the check after the failed open proves
        // the same plan object is still current.
        const CPlan* plan = g_curPlan.get();
        const std::vector<std::string> narratives = NarrativeTexts();
        const std::string curPath = g_curPathAndFileName;
        // Cleared first so the returned message can only come from this open.
        g_logFile.ResetUserMessage();
        EXPECT_THROW(Globals::LoadPlanFromText(path), RunTimeError);
        EXPECT_EQ(g_curPlan.get(), plan);
        EXPECT_EQ(NarrativeTexts(), narratives);
        EXPECT_EQ(g_curPathAndFileName, curPath);
        return g_logFile.UserMessage();
    }
    // Saving fails and leaves the file and the path as they were.
    std::string FailedSave(const std::string& path) {
        // Whether the file existed, and its bytes, are taken before the save, so a failed save
        // that overwrote or deleted the file is caught.
        const bool existed = Globals::FileExists(path);
        const std::string before = existed ? ReadFileBytes(path) : "";
        // The folder listing before the save; comparing it afterwards catches a temporary file
        // left behind by the failed save.
        const std::vector<std::string> files = FolderFiles();
        const std::string curPath = g_curPathAndFileName;
        g_logFile.ResetUserMessage();
        EXPECT_THROW(Globals::SaveCurrentPlanToText(path), RunTimeError);
        EXPECT_EQ(Globals::FileExists(path), existed);
        if (existed) {
            EXPECT_EQ(ReadFileBytes(path), before);
        }
        EXPECT_EQ(FolderFiles(), files) << "no temporary file is left behind";
        EXPECT_EQ(g_curPathAndFileName, curPath);
        return g_logFile.UserMessage();
    }
    // Fills the current plan (Spring 2006 to Fall 2008) with every kind of
    // object the file holds; names and notes carry line breaks.
    static void BuildEveryKindOfObject() {
        CPlan& plan = *g_curPlan;
        CFarm& farm = plan.GetFarm();
        // The lime tables are loaded before any field below gets a lime application.
        Globals::g_valuesDb->LoadLimeTables();
        // The farm name carries a CR LF; APlanWithEveryKindOfObjectSavesAndOpensEqual expects it
        // back with a blank in its place.
        farm.UpdateFarmAndPlanNames("Ridgeway\r\nDairy", "2006 Plan");
        plan.AddTract("Tract 2", "T-8", "Tidemoor", "0208", "not specified", 2);
        plan.AddTract("Tract 10", "T-9", "Tidemoor", "0207", "Ostrander", 3);

        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Dairy", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
        farm.AddAnimalManure(std::move(storage));
        CManureStorage& dairy = *farm.GetManureStorage("Dairy");
        // This group name holds a bare line feed and the storage below holds a bare carriage
        // return, so all three kinds of line break pass through the file.
        dairy.AddAnimalGroup({"Milking\ncows", "Dairy Cow", 120, 90, 25, 25, 25, 25, 0, 1, 1400, 80});
        dairy.SetAnimalGroupSolidManureProdData("Milking cows", 1400, 80, 2044);
        dairy.AddManureTest(2006, "Spring", 10, 4, 6, 8);
        dairy.AddManureTest(2007, "Fall", 11, 5, 6.5, 8.25);
        auto spare = std::make_unique<CManureStorage>();
        spare->SetData({"Spare\rpit", "Lagoon", "Liquid Slurry", 500, 1200, 2, 50, "Fall", true, 0, 0, 0, 0, 0, 0, 0, 0,
                        "Swine", 0.4});
        farm.AddAnimalManure(std::move(spare));
        farm.AddBiosolid(
            {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, true, 300, true});
        farm.AddBiosolid(
            {"Liquid", "Aerobic Digestion", false, 30000, 9000, 800, 15000, 4000, 4, 7.5, 10, false, 0, false});

        // Both fields share one name but sit in different tracts, so after reading they are told
        // apart as "Tract 2:North 40" and "Tract 10:North 40".
        for (const char* tractName : {"Tract 2", "Tract 10"}) {
            auto field = std::make_unique<CField>();
            field->SetOwner(testsupport::CurrentFarm());
            field->SetData({.fieldName = "North\n40",
                            .fieldNumber = "12",
                            .farmName = "Ridgeway Dairy",
                            .planName = "2006 Plan",
                            .tractName = tractName,
                            .location = "Tidemoor",
                            .acres = 40.5,
                            .usableAcres = 38.25,
                            .artificiallyDrained = true,
                            .floodPlain = false,
                            .adjacentToWaterways = true,
                            .irrigated = false,
                            .sinkHoles = false,
                            .prevManure = {.type = "Dairy/Beef",
                                           .rate = 10,
                                           .freq = "rare (0-1x)",
                                           .tkn = 9,
                                           .nh4 = 4,
                                           .p2o5 = 5,
                                           .k2o = 10},
                            .prevCropName = "Corn (grain)",
                            .prevCropLegumePct = 0,
                            .prevCropTillage = "No Till"});
            // Season plans are set up before any of the applications below is added by year and
            // season.
            field->Applications().InitSeasonPlans();
            field->AddSoil("4B", 60);
            field->AddSoil("7A", 40);
            auto test = std::make_unique<CSoilTest>();
            test->SetTestData({2005, "Fall", 5.8, 40, 100, "Jarquell", "M", "M", false, 6.3});
            field->AddSoilTest(std::move(test));
            test = std::make_unique<CSoilTest>();
            test->SetTestData({2007, "Summer", 6.1, 35, 120, "Waters", "M-", "M+", true, 0});
            field->AddSoilTest(std::move(test));
            field->Rotation().AddSingleCrop(
                {{2006, "Spring", 2006, "Fall", "Corn (grain)", "No Till", 150, 140, 60, 40, 0, true}, 1.5});
            field->Rotation().AddSingleCrop(
                {{2006, "Fall", 2007, "Summer", "Wheat (grain)", "Tilled", 70, 90, 40, 40, 0, false}, 0.75});
            field->AddManureApp(2006, "Spring", "Dairy", "Incorporated within 24 hours", 10);
            field->AddManureApp(2006, "Spring", "Dairy", "Incorporated after 7 days or no incorporation", 5);
            // The last argument is an application id within the season. The two Spring 2006 manure
            // applications took ids 0 and 1, and the commercial application added below is then
            // found as 2.
            field->GetManureApp(2006, "Spring", 1)->AddNote("Timing\r\nnote", "Spread\rbefore\nthe rain");
            field->AddBiosolidApp(2006, "Summer", "Cake", 4, "Incorporated within 24 hours");
            field->GetBiosolidApp(2006, "Summer", 0)->AddNote("Source", "City plant");
            field->AddCommercialApp(2006, "Spring", "Broadcast", 40, 20, 30);
            field->GetCommercialApp(2006, "Spring", 2)->AddNote("Product", "Urea");
            field->AddLimeApplication(2007, "Fall", 1.5, false);
            field->AddBuffer([] {
                auto buffer = std::make_unique<CBuffer>();
                buffer->SetData(660, 35, 7, 2012, true);
                return buffer;
            }());
            auto hist = std::make_unique<CHistBioApp>();
            hist->SetData(2004, "Fall", 2, 40000, 10000, 1000, "Aerobic Digestion");
            // Historical biosolid applications are appended straight to the field's list, not
            // through an Add method.
            field->GetHistBioApps().push_back(std::move(hist));
            // Both fields point at narrative 3, whose text is set once after the loop.
            field->SetNarrativeId(3);
            plan.AddField(std::move(field));
        }
        Globals::SetNarrativeText(3, "{\\rtf1 North 40.}");
    }

    // The current plan and narratives of the previous-plan checks.
    static void MakeSomethingCurrent() {
        // The previous-plan checks expect this narrative and path either to survive a failed open
        // or to be replaced by a successful one.
        Globals::SetNarrativeText(5, "{\\rtf1 previous}");
        g_curPathAndFileName = "/plans/previous.tv2";
    }
};

}  // namespace

TEST_F(PlanFileTest, GoldenFilesReadAndWriteBack) {
    // Each input is opened, saved under a new name and compared byte for byte with the expected
    // fixture. The first three must write back exactly as they were read.
    const std::pair<const char*, const char*> cases[] = {
        {"full_v3.tv2", "full_v3.tv2"},
        {"minimal_v3.tv2", "minimal_v3.tv2"},
        {"every_object_v3.tv2", "every_object_v3.tv2"},
        // Older records are written in the current versions.
        {"v1_plan.tv2", "v1_plan_as_v3.tv2"},
    };
    for (const auto& [input, expected] : cases) {
        Globals::LoadPlanFromText(Fixture(input));
        // Opening makes the opened file the current path, and saving then moves the current path
        // to the saved file.
        EXPECT_EQ(g_curPathAndFileName, Fixture(input));
        const std::string saved = m_dir.File(std::string("saved-") + input);
        Globals::SaveCurrentPlanToText(saved);
        EXPECT_EQ(g_curPathAndFileName, saved);
        EXPECT_EQ(ReadFileBytes(saved), ReadFileBytes(Fixture(expected))) << input;
    }
    // A saved file starts with the plan record header: a row of 22 '#', the title, the same row
    // again and the current version 3.
    const auto lines = testsupport::ReadCrlfLines(m_dir.File("saved-full_v3.tv2"));
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                ElementsAre(std::string(22, '#'), "# Plan Record", std::string(22, '#'), "version: 3"));
}

// A plan date or expiration date with a year below 1000 is written with four
// digits, so the file just saved opens again.
TEST_F(PlanFileTest, EarlyYearsInPlanDatesSaveAndOpenAgain) {
    std::string text = ReadFileBytes(Fixture("minimal_v3.tv2"));
    // The years become 227 and 30. Each replaced string must be found, so the test stops if the
    // fixture changes.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"PlanDate: 3/1/2027", "PlanDate: 3/1/0227"},
                                   {"ExpriationDate: 2/28/2030", "ExpriationDate: 2/28/0030"}}) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const std::string early = m_dir.File("early.tv2");
    WriteFileBytes(early, text);
    Globals::LoadPlanFromText(early);
    const std::string saved = m_dir.File("early-saved.tv2");
    Globals::SaveCurrentPlanToText(saved);
    const std::string written = ReadFileBytes(saved);
    // Both years come back padded with leading zeros to four digits, each on its own line ending
    // in CR LF.
    EXPECT_NE(written.find("PlanDate: 3/1/0227\r\n"), std::string::npos);
    EXPECT_NE(written.find("ExpriationDate: 2/28/0030\r\n"), std::string::npos);
    Globals::LoadPlanFromText(saved);
    // Reading the padded text gives the same early years, year 227 and year 30.
    EXPECT_EQ(g_curPlan->GetPlanDate(), year(227) / March / 1);
    EXPECT_EQ(g_curPlan->GetExpirationDate(), year(30) / February / 28);
}

TEST_F(PlanFileTest, FullFileReadsEveryRecord) {
    // Something is made current first, so the load can be shown to replace it completely.
    MakeSomethingCurrent();
    Globals::LoadPlanFromText(Fixture("full_v3.tv2"));
    const CPlan& plan = *g_curPlan;
    // The expected values follow PlanData's order. The planner address is a single value spanning
    // three lines joined by CR LF.
    EXPECT_THAT(PlanData(plan),
                ElementsAre("Ridgeway Dairy", "2027 Nutrient Plan", "Dana Whitcombe", "2.5", "2027", "Spring", "2030",
                            "Summer", "2025", "Fall", "6.5", "M", "H", "Ruth", "Ostrander", "Jr.", "4410 Ridgeway Pike",
                            "Harlow Springs", "KE", "40502", "555-0142",
                            "Brennock County Soil and Water District\r\n118 Mill Race Road\r\nHarlow Springs, ST 24571",
                            "Voluntary-QRM", "False", "current", "3/1/2027", "2/28/2030", "None", "Brennock",
                            "020700081004", "True", "True", "False", "True", "False"));
    EXPECT_TRUE(plan.IsForQRM());
    EXPECT_THAT(plan.GetRecentCommApps(),
                ElementsAre("Urea 46-0-0|Broadcast|120 lb/ac", "DAP 18-46-0|Banded|100 lb/ac"));
    EXPECT_THAT(TractNames(plan), ElementsAre("Tract 2", "Tract 10"));
    const CTract& tract = *plan.GetFarm().GetTract("Tract 2");
    EXPECT_THAT(EventTexts(tract), ElementsAre("Soil sampled@4/12/2026", "Fence line moved@9/3/2026"));
    EXPECT_EQ(tract.GetNarrativeId(), 2);
    double northing = 0, easting = 0;
    std::int32_t zone = 0;
    plan.GetFarm().GetUTM(northing, easting, zone);
    // Compared exactly, so the coordinates must come through reading with no rounding.
    EXPECT_EQ(northing, 4312345.5);
    EXPECT_EQ(easting, 612345.25);
    EXPECT_EQ(zone, 17);
    EXPECT_EQ(plan.GetFarm().GetNarrativeId(), "1");
    ASSERT_EQ(g_narratives.size(), 3u);
    // The text comes back verbatim: its blank line and its line beginning with '#' are kept as
    // text, not skipped.
    EXPECT_EQ(Globals::GetNarrativeText(1),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\r\n"
              "\\pard\\plain\\f0\\fs24 Ridgeway Dairy milks 240 cows on 610 acres.\\par\r\n"
              "\r\n"
              "# Fields north of the pike drain to Mill Creek: buffers stay at 35 feet.\\par\r\n"
              "\\b Manure:\\b0  stored 180 days in the lagoon.\\par\r\n"
              "}");
    EXPECT_EQ(Globals::GetNarrativeText(5), "") << "the previous narratives are gone";
}

TEST_F(PlanFileTest, APlanBuiltInMemoryIsEqualAfterSaveAndOpen) {
    CPlan& plan = *g_curPlan;
    // Every plan property is set. The client last name has an apostrophe, the street address a
    // colon, and the planner address three lines, so the round trip covers these characters.
    plan.SetProperties({.data = {.farmName = "Ridgeway Dairy",
                                 .planName = "2027 Plan",
                                 .plannerName = "Dana Whitcombe",
                                 .maxBiosolid = 3.75,
                                 .startYear = 2027,
                                 .startSeason = "Spring",
                                 .lastYear = 2030,
                                 .lastSeason = "Summer",
                                 .soilpH = 6.2,
                                 .pLevel = "M",
                                 .kLevel = "VH",
                                 .clientFirstName = "Ruth",
                                 .clientLastName = "O'Neil",
                                 .clientNameSuffix = "",
                                 .clientStreetAddress = "4410 Ridgeway Pike: rear",
                                 .clientCity = "Harlow",
                                 .clientState = "KE",
                                 .clientZipCode = 99998,
                                 .clientPhone = "555-0142",
                                 .plannerAddress = "District Office\r\n118 Mill Race Road\r\nHarlow, ST 24571",
                                 .planType = "EQIP-QRM",
                                 .newPlan = true,
                                 .operationType = "current",
                                 .planDate = 2027y / March / 1,
                                 .expirationDate = 2030y / February / 28,
                                 .integrator = "Cooperative"},
                        .narrativeId = 0,
                        .historyStartYear = 2026,
                        .historyStartSeason = "Fall",
                        .nextNarrativeId = 4});
    plan.GetFarm().SetUserEnteredData(
        {"Ridgeway Dairy", "2027 Plan", "Ashvale", "0207", true, false, true, false, true, 4312345.5, 612345.25, 18});
    plan.GetFarm().SetNarrativeId(1);
    plan.AddTract("North 3", "T-8", "Kestridge", "0208", "not specified", 2);
    plan.AddTract("North 12", "T-9", "Ashvale", "0207", "Ostrander", 3);
    auto event = std::make_unique<CTractEvent>();
    event->SetData("Lime spread", 10, 5, 2026);
    plan.GetFarm().GetTract("North 3")->AddTractEvent(std::move(event));
    plan.GetFarm().GetTract("North 3")->SetNarrativeId(2);
    plan.AddRecentCommApp("Urea 46-0-0|Broadcast|120 lb/ac");
    plan.AddRecentCommApp("Potash 0-0-60|Topdress|90 lb/ac");
    auto storage = std::make_unique<CManureStorage>();
    // The new storage's default name is read before the move, because the unique_ptr is null
    // afterwards.
    const std::string storageName = storage->GetName();
    plan.AddAnimalManure(std::move(storage));
    // Narratives are set in the id order 0, 2, 1. NarrativeTexts compares list order, so the file
    // must keep that order rather than sorting by id.
    Globals::SetNarrativeText(0, "{\\rtf1\\ansi Plan narrative.\\par\r\n\\par\r\n# second paragraph\\par\r\n}");
    Globals::SetNarrativeText(2, "{\\rtf1 North 3 is leased.}");
    Globals::SetNarrativeText(1, "{\\rtf1 Farm.}");
    const std::vector<std::string> before = PlanData(plan);
    const std::vector<std::string> narrativesBefore = NarrativeTexts();
    const std::vector<std::string> recentBefore = plan.GetRecentCommApps();

    const std::string first = m_dir.File("first.tv2");
    Globals::SaveCurrentPlanToText(first);
    // Opening replaces g_curPlan, so the checks below read the plan built from the file and
    // compare it with values taken before the save.
    Globals::LoadPlanFromText(first);
    // The plan read from the file has replaced the one written.
    EXPECT_EQ(PlanData(*g_curPlan), before);
    EXPECT_EQ(NarrativeTexts(), narrativesBefore);
    EXPECT_THAT(TractNames(*g_curPlan), ElementsAre("North 3", "North 12"));
    EXPECT_THAT(EventTexts(*g_curPlan->GetFarm().GetTract("North 3")), ElementsAre("Lime spread@10/5/2026"));
    EXPECT_EQ(g_curPlan->GetFarm().GetTract("North 3")->GetNarrativeId(), 2);
    std::vector<std::string> storages;
    std::int32_t numStorages = 0;
    g_curPlan->GetManureNames(storages, numStorages);
    EXPECT_THAT(storages, ElementsAre(storageName));
    EXPECT_EQ(g_curPlan->GetRecentCommApps(), recentBefore);

    // Written again, the plan gives the same file.
    const std::string second = m_dir.File("second.tv2");
    Globals::SaveCurrentPlanToText(second);
    // A second save of the reopened plan must be byte-identical to the first, and the next
    // narrative id of 4 set in the properties must still hold.
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
    EXPECT_EQ(g_curPlan->GetNextNarrativeId(), 4);
    const auto lines = testsupport::ReadCrlfLines(first);
    // The multi-line address is written as an empty value, with the trailing blank after the
    // colon, followed by its three lines between the start and stop markers.
    const auto address = std::find(lines.begin(), lines.end(), "PlannerAddress: ");
    ASSERT_NE(address, lines.end());
    EXPECT_THAT(std::vector<std::string>(address, address + 6),
                ElementsAre("PlannerAddress: ", "<<< BLOCK START >>>", "District Office", "118 Mill Race Road",
                            "Harlow, ST 24571", "<<< BLOCK STOP >>>"));
    // Single values and counts are written as "name: value" lines; these three are checked by
    // their exact text.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ClientZipCode: 99998"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "numSpecialtyCrops: 0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "numManureStores: 1"), lines.end());
}

TEST_F(PlanFileTest, APlanWithEveryKindOfObjectSavesAndOpensEqual) {
    BuildEveryKindOfObject();
    // For each field, in field order, the six crop balance values at Spring 2006 and at Fall 2006:
    // two fields times two seasons times six gives 24 numbers, compared exactly.
    const auto balances = [](const CPlan& plan) {
        std::vector<double> values;
        for (const auto& field : plan.GetFarm().Fields()) {
            for (const char* season : {"Spring", "Fall"}) {
                double b[6] = {};
                field->GetCropBalanceAtDate(2006, season, b[0], b[1], b[2], b[3], b[4], b[5]);
                values.insert(values.end(), b, b + 6);
            }
        }
        return values;
    };
    const std::vector<double> balancesBefore = balances(*g_curPlan);
    const std::string first = m_dir.File("first.tv2");
    Globals::SaveCurrentPlanToText(first);
    // Reading needs no current plan.
    g_curPlan.reset();
    Globals::LoadPlanFromText(first);
    const std::string second = m_dir.File("second.tv2");
    Globals::SaveCurrentPlanToText(second);
    // The plan read from the file must write exactly the same bytes as the plan built in memory.
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
    EXPECT_EQ(balances(*g_curPlan), balancesBefore) << "nothing is recalculated on opening";

    // Line breaks in one-line values read back as blanks.
    const CPlan& plan = *g_curPlan;
    EXPECT_EQ(plan.GetFarm().GetFarmName(), "Ridgeway Dairy");
    std::vector<std::string> names;
    std::int32_t count = 0;
    plan.GetAllFieldNames(names, count);
    // Field names come as "tract:field", and the line feed in the field name has become a blank.
    EXPECT_THAT(names, ElementsAre("Tract 2:North 40", "Tract 10:North 40"));
    ASSERT_NE(plan.GetFarm().GetManureStorage("Spare pit"), nullptr);
    // names and count are reused; the call refills them with the Dairy storage's groups, so only
    // that one group is expected.
    plan.GetFarm().GetManureStorage("Dairy")->GetAnimalGroupNames(names, count);
    EXPECT_THAT(names, ElementsAre("Milking cows"));
    CField& field = *plan.GetField("Tract 10", "North 40");
    std::vector<std::string> noteNames, noteTexts;
    std::int32_t numNotes = 0;
    field.GetManureApp(2006, "Spring", 1)->GetNoteData(noteNames, noteTexts, numNotes);
    EXPECT_THAT(noteNames, ElementsAre("Timing note"));
    EXPECT_THAT(noteTexts, ElementsAre("Spread before the rain"));

    // Everything came back, and new application ids continue each season plan.
    EXPECT_EQ(field.SoilTests().size(), 2u);
    EXPECT_EQ(field.GetBuffers().size(), 1u);
    EXPECT_EQ(field.GetHistBioApps().size(), 1u);
    EXPECT_EQ(field.GetCropAtDate(2006, "Spring")->GetLimeRec(), 1.5);
    const CSeasonPlan& summer = *field.GetSeasonPlan(2006, "Summer");
    // The Summer season plan holds one lime application, which came with the biosolid application
    // added there.
    ASSERT_EQ(summer.LimeApps().size(), 1u) << "the biosolid's lime";
    field.AddLimeApplication(2006, "Spring", 1, false);
    // Spring 2006 already holds ids 0 and 1 from manure and 2 from the commercial application, so
    // after reopening the new lime application still takes id 3.
    EXPECT_EQ(field.GetSeasonPlan(2006, "Spring")->LimeApps().back()->GetAppId(), 3);
    const auto lines = testsupport::ReadCrlfLines(first);
    // Each of the two field records has its own season plan count line and its own record header,
    // so both lines are counted twice in the first file.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "numSeasonPlans: 11"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "# Field Record"), 2);
}

TEST_F(PlanFileTest, OneLineValuesStayOnOneLine) {
    CPlan& plan = *g_curPlan;
    plan.GetFarm().UpdateFarmAndPlanNames("Ridgeway\r\nDairy", "2006 Plan");
    // A recent application containing a line feed is written on one line with a blank for the
    // break, and reads back the same way.
    plan.AddRecentCommApp("Urea\nBroadcast");
    const std::string path = m_dir.File("plan.tv2");
    Globals::SaveCurrentPlanToText(path);
    const auto lines = testsupport::ReadCrlfLines(path);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "recentCommApp: Urea Broadcast"), lines.end());
    Globals::LoadPlanFromText(path);
    EXPECT_EQ(g_curPlan->GetFarm().GetFarmName(), "Ridgeway Dairy");
    EXPECT_THAT(g_curPlan->GetRecentCommApps(), ElementsAre("Urea Broadcast"));
}

TEST_F(PlanFileTest, OlderPlanRecordsReadWithTheirVersion) {
    // A user crop is known before opening, so the count check at the end shows the older files add
    // none.
    Globals::g_userCrops->AddCropToList("Sweet Sorghum", "tons", 0.3);

    Globals::LoadPlanFromText(Fixture("v1_plan.tv2"));
    const CPlan& v1 = *g_curPlan;
    EXPECT_TRUE(v1.GetRecentCommApps().empty());
    EXPECT_EQ(v1.GetPlanType(), "EQIP-Voluntary");
    EXPECT_FALSE(v1.IsForQRM());
    // Northing and easting start at 1, so the zeros expected below show that reading the v1 file
    // set them.
    double northing = 1, easting = 1;
    std::int32_t zone = 0;
    v1.GetFarm().GetUTM(northing, easting, zone);
    EXPECT_EQ(northing, 0);
    EXPECT_EQ(easting, 0);
    EXPECT_EQ(zone, 17);
    EXPECT_THAT(TractNames(v1), ElementsAre("Tract 2", "Tract 10"));
    EXPECT_EQ(v1.GetFarm().GetTract("Tract 2")->GetLocation(), "Quarrystone");
    // The v1 file's single narrative is read with id 0.
    EXPECT_THAT(NarrativeTexts(), ElementsAre("0:{\\rtf1 Old farm narrative.\\par}"));

    Globals::LoadPlanFromText(Fixture("v2_plan.tv2"));
    EXPECT_THAT(g_curPlan->GetRecentCommApps(), ElementsAre("Potash 0-0-60|Broadcast|150 lb/ac"));
    EXPECT_EQ(g_curPlan->GetPlanType(), "EQIP-QRM");
    EXPECT_TRUE(g_curPlan->IsForQRM());
    // Opening the v2 file replaces the v1 narratives, and this file brings none.
    EXPECT_TRUE(g_narratives.empty());

    std::vector<std::string> crops;
    std::int32_t count = 0;
    Globals::g_userCrops->GetUserDefinedCrops(crops, count);
    EXPECT_EQ(count, 1) << "no specialty crops before version 3";
}

TEST_F(PlanFileTest, SpecialtyCropsJoinTheUserCrops) {
    Globals::g_userCrops->AddCropToList("Sweet Sorghum", "tons", 0.3);
    Globals::LoadPlanFromText(Fixture("user_crops_v3.tv2"));
    std::vector<std::string> crops;
    std::int32_t count = 0;
    Globals::g_userCrops->GetUserDefinedCrops(crops, count);
    // The file's specialty crop is appended after the crop already known, and the known crop keeps
    // its units and multiplier.
    EXPECT_THAT(crops, ElementsAre("Sweet Sorghum", "Hops (cones)"));
    EXPECT_EQ(Globals::g_userCrops->GetUnits("Sweet Sorghum"), "tons");
    EXPECT_EQ(Globals::g_userCrops->GetPRemMult("Sweet Sorghum"), 0.3);
    EXPECT_EQ(Globals::g_userCrops->GetUnits("Hops (cones)"), "lb");
    EXPECT_EQ(Globals::g_userCrops->GetPRemMult("Hops (cones)"), 0.45);
}

TEST_F(PlanFileTest, AFileCutShortAnywhereFailsAndThePreviousPlanStays) {
    MakeSomethingCurrent();
    const std::string bytes = ReadFileBytes(Fixture("full_v3.tv2"));
    const std::string path = m_dir.File("cut.tv2");
    // end moves from each CR LF to the next, and each prefix keeps its line break, so every cut
    // ends on a whole line.
    std::size_t end = bytes.find("\r\n");
    std::size_t cuts = 0;
    // Every whole-line prefix but the file itself.
    while (end + 2 < bytes.size()) {
        WriteFileBytes(path, bytes.substr(0, end + 2));
        // The last whole line of the prefix, used only in the failure message.
        const std::string lastLine = bytes.substr(0, end).substr(bytes.substr(0, end).rfind("\r\n") + 2);
        // Where the cut falls decides the message: an empty line where a value should be, a
        // missing block start, or a file ending inside a narrative's text.
        EXPECT_THAT(
            FailedOpen(path),
            testing::AnyOf("Found no field delimeter in data line: ", "Failed to find the start of a multi-line block",
                           testing::StartsWith("The file ends inside the text of narrative ")))
            << "cut after " << lastLine;
        end = bytes.find("\r\n", end + 2);
        ++cuts;
    }
    // More than 100 cuts show that the loop ran over the whole fixture.
    EXPECT_GT(cuts, 100u);
    // Cut inside a line of the last narrative.
    WriteFileBytes(path, bytes.substr(0, bytes.size() - 30));
    EXPECT_EQ(FailedOpen(path), "The file ends inside the text of narrative 0.");
}

TEST_F(PlanFileTest, DamagedFilesFailWithAClearMessage) {
    MakeSomethingCurrent();
    const std::string bytes = ReadFileBytes(Fixture("full_v3.tv2"));
    const std::string path = m_dir.File("damaged.tv2");
    // Each case gives the text to replace, its replacement, and the exact message the failed open
    // must give.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"StartYear: 2027", "StartYear: soon", "Failed loading the plan from file: Type mismatch"},
        {"PlanDate: 3/1/2027", "PlanDate: 2/30/2027", "Failed loading the plan from file: Type mismatch"},
        {"DefaultSoilpH: 6.5", "DefaultSoilpH: nan", "Failed loading the plan from file: Type mismatch"},
        {"numTracts: 2", "numTracts 2", "Found no field delimeter in data line: numTracts 2"},
        // A field record where the first tract record stands.
        {"numFields: 0", "numFields: 1", "Failed reading a field record: Type mismatch"},
        {"numBiosolids: 0", "numBiosolids: 1", "Failed loading a biosolid from file: Type mismatch"},
        {"NumNarratives: 3", "NumNarratives: 4", "Found no field delimeter in data line: "},
    };
    // Bad values report a type mismatch, and a line without its ": " delimiter is quoted in the
    // message. Raising a count makes the reader meet the wrong record or run out, and that failure
    // is reported.
    for (const auto& c : cases) {
        std::string damaged = bytes;
        // Only the first occurrence is replaced; ASSERT stops the test if the fixture no longer
        // holds the text.
        const auto at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        damaged.replace(at, std::string(c.from).size(), c.to);
        WriteFileBytes(path, damaged);
        EXPECT_EQ(FailedOpen(path), c.message) << c.to;
    }
    // A file that does not exist fails in the same way, keeping the previous plan, and its path
    // appears in the message.
    EXPECT_EQ(FailedOpen(m_dir.File("missing.tv2")),
              "Failed opening file " + m_dir.File("missing.tv2") + ": File not found");
}

TEST_F(PlanFileTest, DamagedFieldRecordsFailAndThePreviousPlanStays) {
    MakeSomethingCurrent();
    const std::string bytes = ReadFileBytes(Fixture("every_object_v3.tv2"));
    const std::string path = m_dir.File("damaged.tv2");
    // Same pattern as DamagedFilesFailWithAClearMessage, but on the fixture that holds every kind
    // of object, so the damage reaches field records and what they contain.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"Acres: 40.5", "Acres: 40,5", "Failed reading a field record: Type mismatch"},
        {"AdjacentToWaterways: True", "AdjacentToWaterways: yes", "Failed reading a field record: Type mismatch"},
        {"Year: 2005", "Year: 2005a", "Failed loading soil test from file: Type mismatch"},
        {"LimeRec: 1.5", "LimeRec: 1.5 t", "Failed loading a crop from file: Type mismatch"},
        // Counts larger than the records that follow.
        {"numSeasonPlans: 11", "numSeasonPlans: 12", "Failed reading a season plan record: Type mismatch"},
        {"numBuffers: 1", "numBuffers: 2", "Failed loading buffer from text record: Type mismatch"},
        {"numManureApps: 2", "numManureApps: 3", "Failed reading a manure application record: Type mismatch"},
        {"numNotes: 1", "numNotes: 2", "Failed reading a commercial application record: Type mismatch"},
        {"numFields: 2", "numFields: 3", "Failed reading a field record: Type mismatch"},
        // A season plan outside the calendar.
        {"year: 2006", "year: 2040", "2040, Spring converts to  an invalid index = 200"},
    };
    // Each case damages a fresh copy of the fixture, so only one change is tested at a time.
    for (const auto& c : cases) {
        std::string damaged = bytes;
        const auto at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        damaged.replace(at, std::string(c.from).size(), c.to);
        WriteFileBytes(path, damaged);
        EXPECT_EQ(FailedOpen(path), c.message) << c.to;
    }
}

TEST_F(PlanFileTest, AFileCutInsideAFieldRecordNamesTheField) {
    MakeSomethingCurrent();
    const std::string bytes = ReadFileBytes(Fixture("every_object_v3.tv2"));
    const std::string path = m_dir.File("cut.tv2");
    // In this fixture the field records come before the tract records, so prefixes ending between
    // these two offsets are cut inside field records.
    const std::size_t firstField = bytes.find("# Field Record");
    const std::size_t firstTract = bytes.find("# Tract Record");
    // A set keeps each distinct message once, in sorted order, so ElementsAre below lists them
    // alphabetically, not in the order the cuts produced them.
    std::set<std::string> messages;
    // Every whole-line prefix ending inside the field records.
    for (std::size_t end = bytes.find("\r\n", firstField); end < firstTract; end = bytes.find("\r\n", end + 2)) {
        WriteFileBytes(path, bytes.substr(0, end + 2));
        messages.insert(FailedOpen(path));
    }
    // Most cuts inside a field's record name that field as tract:field. The others report an empty
    // line, or only that the file ends inside a field record.
    EXPECT_THAT(messages, ElementsAre("Found no field delimeter in data line: ", "The file ends inside a field record.",
                                      "The file ends inside the record of field Tract 10:North 40.",
                                      "The file ends inside the record of field Tract 2:North 40."));
}

TEST_F(PlanFileTest, AFailedOpenTakesBackItsSpecialtyCrops) {
    Globals::g_userCrops->AddCropToList("Sweet Sorghum", "tons", 0.3);
    std::string bytes = ReadFileBytes(Fixture("user_crops_v3.tv2"));
    // 16 is the length of "NumNarratives: 0". A non-numeric count makes the open fail at the
    // narratives, and the crops this file added must then be taken back.
    bytes.replace(bytes.find("NumNarratives: 0"), 16, "NumNarratives: none");
    const std::string path = m_dir.File("damaged.tv2");
    WriteFileBytes(path, bytes);
    // Made current only after the damaged file is written; FailedOpen records the state at the
    // moment it is called.
    MakeSomethingCurrent();
    EXPECT_EQ(FailedOpen(path), "Failed loading narratives from the file: Type mismatch");
    std::vector<std::string> crops;
    std::int32_t count = 0;
    Globals::g_userCrops->GetUserDefinedCrops(crops, count);
    EXPECT_THAT(crops, ElementsAre("Sweet Sorghum")) << "the crop known before keeps its place";
    EXPECT_EQ(Globals::g_userCrops->GetUnits("Sweet Sorghum"), "tons");
}

TEST_F(PlanFileTest, AFailedSaveLeavesThePreviousFile) {
    const std::string path = m_dir.File("plan.tv2");
    // A first good save gives FailedSave an existing file whose bytes must survive each failure
    // below.
    Globals::SaveCurrentPlanToText(path);
    g_curPathAndFileName = "/plans/previous.tv2";
    // The plan now differs from the file, so a save that wrote anything would change its bytes.
    g_curPlan->AddRecentCommApp("changed since the last save");

    // A value that has no text form.
    g_curPlan->SetDefaultSoilpH(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(FailedSave(path), "Failed saving the plan to file: Overflow");
    // The pH is put back so the next case fails only for its own reason.
    g_curPlan->SetDefaultSoilpH(6.5);

    // A text the file could not read back.
    Globals::SetNarrativeText(0, "{\\rtf1\r\n<<< BLOCK STOP >>>\r\n}");
    EXPECT_EQ(FailedSave(path), "The text cannot be saved: one of its lines reads <<< BLOCK STOP >>>.");
    // Cleared so the field case below is not refused because of the narrative.
    g_narratives.clear();

    // A field whose record cannot be written.
    auto field = std::make_unique<CField>();
    field->SetOwner(testsupport::CurrentFarm());
    field->SetData({.fieldName = "F1",
                    .fieldNumber = "1",
                    .farmName = "Home Farm",
                    .planName = "2006 Plan",
                    .tractName = "T1",
                    .location = "Brennock",
                    .acres = std::numeric_limits<double>::infinity(),
                    .usableAcres = 0,
                    .artificiallyDrained = false,
                    .floodPlain = false,
                    .adjacentToWaterways = false,
                    .irrigated = false,
                    .sinkHoles = false,
                    .prevManure = {},
                    .prevCropName = "None",
                    .prevCropLegumePct = 0,
                    .prevCropTillage = "Tilled"});
    field->Applications().InitSeasonPlans();
    g_curPlan->AddField(std::move(field));
    EXPECT_EQ(FailedSave(path), "Failed saving a field to file: Overflow");
    // Removed so the folder cases below fail only when opening the output file.
    g_curPlan->RemoveField("T1", "F1");

    // A folder that cannot be written.
    EXPECT_THAT(FailedSave("/proc/plan.tv2"), testing::StartsWith("failed opening file for output: "));
    // A missing parent folder fails in the same way as a folder that cannot be written.
    EXPECT_THAT(FailedSave(m_dir.File("no folder/plan.tv2")), testing::StartsWith("failed opening file for output: "));

    // No plan.
    g_curPlan.reset();
    EXPECT_EQ(FailedSave(path), "No plan is open.");
}

// A full disk says so, naming the plan file, and keeps the previous file.
TEST_F(PlanFileTest, AFullDiskFailsTheSaveAndSaysSo) {
    // An earlier good save gives the file that must survive the failed one.
    const std::string path = m_dir.File("plan.tv2");
    Globals::SaveCurrentPlanToText(path);
    g_curPathAndFileName = "/plans/previous.tv2";
    g_curPlan->AddRecentCommApp("changed since the last save");
    // Kept to the end of the test, so the save below runs while full exists.
    const testsupport::FullDisk full;
    // The message names the target path, not the current path that was set just above.
    EXPECT_EQ(FailedSave(path), "The disk is full; " + path + " could not be written.");
}

// A save killed half-way left its temporary file beside the plan: the next
// save of that plan removes it, and nothing of another plan.
TEST_F(PlanFileTest, ASaveRemovesWhatAnUnfinishedSaveOfThePlanLeft) {
    const std::string path = m_dir.File("plan.tv2");
    Globals::SaveCurrentPlanToText(path);
    const std::vector<std::string> files = FolderFiles();
    // Two leftovers shaped like temporary files: one named after plan.tv2, the other after another
    // plan's file.
    WriteFileBytes(m_dir.File(".plan.tv2.partial-x7Kq2Z"), "half of a plan");
    WriteFileBytes(m_dir.File(".other.tv2.partial-x7Kq2Z"), "half of another plan");
    // Saving plan.tv2 again must delete the leftover of plan.tv2 and keep the other one.
    Globals::SaveCurrentPlanToText(path);
    std::vector<std::string> expected = files;
    // Only the other plan's leftover is added to the listing taken before.
    expected.push_back(".other.tv2.partial-x7Kq2Z");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderFiles(), expected);
}
