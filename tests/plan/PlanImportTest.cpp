/*
 * Tests the import of a version 1 farm export file into a new current plan that is saved as a plan
 * file beside the export. Each test copies a fixture export into the directory from PlanStateTest
 * and then calls Globals::ImportFarmFile. It checks the globals the import touches: g_curPlan,
 * g_narratives and g_curPathAndFileName. It also checks the plan file written and any question put
 * to the user through m_dialogs. For failures, FailedImport takes a snapshot of those globals and
 * requires them unchanged after a RunTimeError. Further tests cover how the plan file name is
 * derived, how version 1 years convert, and how CPlan::Import reads a farm record with no tracts.
 */
#include "PlanStateTest.h"

#include "core/RunTimeError.h"
#include "core/TextFiles.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/PlanFile.h"
#include "plan/Version1Import.h"
#include "support/Failures.h"
#include "support/RecordFiles.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <limits>

using Globals::g_curPathAndFileName;
using Globals::g_curPlan;
using Globals::g_logFile;
using Globals::g_narratives;
using testing::ElementsAre;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// The fixture itself is never written. Tests copy it or rebuild m_export from its bytes, so each
// test and each damaged case starts from the same content.
std::string ExportFixture() { return (std::filesystem::path(TILVAR_FIXTURES_DIR) / "version1" / "smith.tvx").string(); }

// The date of a plan as "Season year".
std::string Date(std::int32_t year, const std::string& season) { return season + " " + std::to_string(year); }

// Gives each test an export at m_export and the plan file path the import should derive from it.
// That path is the same name with the extension replaced, in the same directory.
class PlanImportTest : public PlanStateTest {
protected:
    void SetUp() override {
        PlanStateTest::SetUp();
        // m_export and m_planFile are siblings, so ImportedPlanFilePath(m_export) must equal
        // m_planFile.
        m_export = m_dir.File("smith.tvx");
        m_planFile = m_dir.File("smith.tv2");
        // No plan file exists at this point; FailedImport and the first test rely on that.
        std::filesystem::copy_file(ExportFixture(), m_export);
    }

    // A plan, narratives and a path that were current before the import.
    static void MakeSomethingCurrent() {
        // A narrative is stored so that g_narratives is non-empty. A successful import must clear
        // it, while a failed one must keep its count.
        Globals::SetNarrativeText(5, "{\\rtf1 previous}");
        g_curPathAndFileName = "/plans/previous.tv2";
    }

    // The export file with one text replaced.
    void Damage(const std::string& from, const std::string& to) {
        // Reads the pristine fixture rather than m_export, so successive calls never accumulate
        // damage. Only the first occurrence of from is replaced. If from is absent, the assertion
        // ends this helper only and m_export keeps its previous bytes.
        std::string bytes = ReadFileBytes(ExportFixture());
        const auto at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        WriteFileBytes(m_export, bytes);
    }

    // The import fails, leaves the plan, narratives and path that were
    // current and writes no plan file; returns the message the user sees.
    std::string FailedImport(const std::string& path) {
        // The plan is compared by pointer identity, so a failed import must not even swap in an
        // equal plan.
        const CPlan* plan = g_curPlan.get();
        const std::size_t narratives = g_narratives.size();
        const std::string curPath = g_curPathAndFileName;
        // Cleared first so that UserMessage returns only what this import reported.
        g_logFile.ResetUserMessage();
        EXPECT_THROW(Globals::ImportFarmFile(path), RunTimeError);
        EXPECT_EQ(g_curPlan.get(), plan);
        EXPECT_EQ(g_narratives.size(), narratives);
        EXPECT_EQ(g_curPathAndFileName, curPath);
        EXPECT_FALSE(std::filesystem::exists(m_planFile));
        // A failed read never reaches the question about replacing an existing plan file.
        EXPECT_TRUE(m_dialogs.asked.empty());
        return g_logFile.UserMessage();
    }

    std::string m_export;
    std::string m_planFile;
};

TEST_F(PlanImportTest, TheExportFileBecomesTheCurrentPlanSavedBesideIt) {
    MakeSomethingCurrent();
    const CPlan* previous = g_curPlan.get();
    int reportsRebuilt = 0, menusEnabled = 0;
    // The first callback counts only calls that enable the menus. The second checks that
    // narratives are already cleared when the reports are rebuilt, so the clearing must happen
    // before the rebuild.
    Globals::RegisterMainWindowHook({[&](bool enabled) { menusEnabled += enabled ? 1 : 0; },
                                     [&] {
                                         ++reportsRebuilt;
                                         EXPECT_TRUE(g_narratives.empty()) << "the report sees no old narrative";
                                     }});

    EXPECT_TRUE(Globals::ImportFarmFile(m_export));
    ASSERT_NE(g_curPlan, nullptr);
    ASSERT_NE(g_curPlan.get(), previous);
    EXPECT_EQ(reportsRebuilt, 1);
    EXPECT_EQ(menusEnabled, 1);
    EXPECT_TRUE(g_narratives.empty());
    EXPECT_EQ(g_curPathAndFileName, m_planFile);
    EXPECT_TRUE(Globals::FileExists(m_planFile));
    EXPECT_TRUE(m_dialogs.asked.empty());

    const CPlan& plan = *g_curPlan;
    const PlanAndFarmData data = plan.GetPlanData();
    // The farm name keeps two spaces between its parts. As the last test shows, a record's "Smith,
    // John" reads as "Smith  John", with the comma becoming a space.
    EXPECT_EQ(data.plan.farmName, "Smith  John");
    EXPECT_EQ(data.plan.planName, "New Plan");
    EXPECT_EQ(data.plan.plannerName, "Pat ONeil");
    EXPECT_EQ(Date(data.plan.startYear, data.plan.startSeason), "Spring 2003");
    EXPECT_EQ(Date(data.plan.lastYear, data.plan.lastSeason), "Winter 2005");
    EXPECT_EQ(Date(data.historyStartYear, data.historyStartSeason), "Spring 2003");
    EXPECT_EQ(data.plan.soilpH, 6.2);
    EXPECT_EQ(data.plan.pLevel + " " + data.plan.kLevel, "M H");
    EXPECT_EQ(data.plan.maxBiosolid, 2.5);
    EXPECT_EQ(data.plan.clientFirstName, "First Name") << "the rest keeps a new plan's values";

    const FarmData& farm = data.farm;
    EXPECT_EQ(farm.farmName, "Smith  John");
    EXPECT_EQ(farm.planName, "New Plan");
    EXPECT_EQ(farm.location, "Tidemoor");
    EXPECT_EQ(farm.hupCode, "");
    EXPECT_TRUE(farm.showWarnings);
    EXPECT_FALSE(farm.showCrops);
    EXPECT_TRUE(farm.showSoils);
    EXPECT_FALSE(farm.showNarratives);
    EXPECT_FALSE(farm.showSoilLoss);
    EXPECT_EQ(farm.utmNorthing, 0);
    EXPECT_EQ(farm.utmEasting, 0);
    EXPECT_EQ(farm.utmZone, 17);

    // Tracts in file order, with a new tract's values besides the record.
    std::vector<std::string> tracts;
    for (const CTract* tract : plan.GetFarm().GetTracts()) {
        std::string name, fsaNumber, location, hupCode, landOwner, nutrient, soilLoss;
        std::int16_t revision = 0;
        tract->GetData(name, fsaNumber, location, hupCode, landOwner, revision);
        tract->GetAffiliations(nutrient, soilLoss);
        tracts.push_back(name + "|" + fsaNumber + "|" + location + "|" + hupCode + "|" + landOwner + "|" +
                         std::to_string(revision) + "|" + std::to_string(tract->GetNarrativeId()) + "|" + nutrient +
                         "|" + soilLoss + "|" + std::to_string(tract->GetEvents().size()));
        EXPECT_EQ(tract->GetOwner(), &plan.GetFarm());
    }
    // Empty HUP code, "not specified", revision 2, narrative id -1 and the two affiliations are
    // not in the export. They are the values a new tract gets; no tract has events.
    EXPECT_THAT(tracts, ElementsAre("North|1234|Tidemoor||not specified|2|-1|ZEQ|ORMEK|0",
                                    "South|88|Quarrystone||not specified|2|-1|ZEQ|ORMEK|0"));

    // Fields in file order, linked to the farm, named after it and the plan,
    // with the season plans of the plan's span.
    std::vector<std::string> fields;
    for (const auto& field : plan.GetFarm().Fields()) {
        const FieldData f = field->GetData();
        fields.push_back(f.tractName + ":" + f.fieldName + "|" + f.farmName + "|" + f.planName + "|" +
                         TextFormat::NumberToText(f.acres) + "|" + f.prevManure.type + "|" + f.prevManure.freq);
        EXPECT_EQ(field->GetPlan(), &plan);
        // Season plans cover exactly Spring 2003 to Winter 2005: the season before the start and
        // the one after the end have none.
        EXPECT_EQ(field->GetSeasonPlan(2002, "Winter"), nullptr);
        EXPECT_NE(field->GetSeasonPlan(2003, "Spring"), nullptr);
        EXPECT_NE(field->GetSeasonPlan(2005, "Winter"), nullptr);
        EXPECT_EQ(field->GetSeasonPlan(2006, "Spring"), nullptr);
    }
    EXPECT_THAT(fields, ElementsAre("North:Home|Smith  John|New Plan|10.12|Poultry|continuous (4-5x)",
                                    "North:Creek|Smith  John|New Plan|5|Dairy/Beef|frequent (2-3x)",
                                    "South:Hill|Smith  John|New Plan|20.5|Swine|rare (0-1x)"));

    // Soil tests keep the file's order and carry the reference laboratory's
    // values of their levels.
    std::vector<std::string> tests;
    // Only the first field, North:Home, is checked; its tests must keep the export's
    // Fall-then-Spring order.
    for (const auto& test : plan.GetFarm().Fields()[0]->SoilTests()) {
        const SoilTestData t = test->GetTestData();
        tests.push_back(Date(t.year, t.season) + "|" + t.labName + "|" + t.pLevel + "=" +
                        TextFormat::NumberToText(t.pVal) + "|" + t.kLevel + "=" + TextFormat::NumberToText(t.kVal));
    }
    EXPECT_THAT(tests, ElementsAre("Fall 2003|Jarquell|L=13|VH=400", "Spring 2004|Jarquell|M=58|H=295"));

    // The plan file opens as the same plan.
    Globals::LoadPlanFromText(m_planFile);
    EXPECT_EQ(g_curPlan->GetPlanData().plan.farmName, "Smith  John");
    std::vector<std::string> names;
    std::int32_t count = 0;
    g_curPlan->GetAllFieldNames(names, count);
    // The import gave Home before Creek, so this order comes from the saved file rather than from
    // the import's field list.
    EXPECT_THAT(names, ElementsAre("North:Creek", "North:Home", "South:Hill")) << "in the plan file's order";
}

TEST_F(PlanImportTest, AnExistingPlanFileIsReplacedOnlyWhenTheUserAgrees) {
    MakeSomethingCurrent();
    // A pre-existing plan file makes the import ask before overwriting it.
    WriteFileBytes(m_planFile, "an earlier plan file\r\n");

    m_dialogs.Answer(MsgAnswer::No);
    // Answering No makes ImportFarmFile return false, but the imported plan still replaces the
    // current one. Only the saving is skipped.
    EXPECT_FALSE(Globals::ImportFarmFile(m_export));
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].text, "The plan file " + m_planFile +
                                           " already exists. Do you want to replace it with the imported plan?\n\n"
                                           "If you answer No, the imported plan is not saved: save it with Save As.");
    EXPECT_EQ(m_dialogs.asked[0].title, "Import .tvx file");
    EXPECT_EQ(m_dialogs.asked[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_dialogs.asked[0].icon, MsgIcon::Question);
    EXPECT_EQ(ReadFileBytes(m_planFile), "an earlier plan file\r\n");
    ASSERT_NE(g_curPlan, nullptr);
    EXPECT_EQ(g_curPlan->GetPlanData().plan.farmName, "Smith  John") << "the plan is imported all the same";
    EXPECT_EQ(g_curPathAndFileName, "") << "no Save writes over the previous plan's file";
    EXPECT_TRUE(g_narratives.empty());

    // The same export imported again asks a second time. Yes overwrites the file and sets the
    // current path to it.
    m_dialogs.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(Globals::ImportFarmFile(m_export));
    EXPECT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(g_curPathAndFileName, m_planFile);
    EXPECT_THAT(ReadFileBytes(m_planFile), testing::HasSubstr("FarmName: Smith  John"));
}

TEST_F(PlanImportTest, AFailedReadKeepsThePreviousPlan) {
    MakeSomethingCurrent();
    // Some from texts span two items joined by "|" so that the first match lands on the intended
    // record. Examples are the plan's last date, rather than a tract's or field's, and the field's
    // manure item. Each case damages a fresh copy of the fixture, so every case tests exactly one
    // fault.
    const struct {
        const char* from;
        const char* to;
        std::string message;
    } cases[] = {
        {"First season: 0", "First season: 4", "Invalid version 1 season code: 4"},
        {"Last season: 3", "Last season: -1", "Invalid version 1 season code: -1"},
        {"Last year: 105", "Last year: soon", "There was a problem reading the farm import file: Type mismatch"},
        {"Soil P: 4", "Soil P: 10", "Invalid version 1 soil test level code: 10"},
        {"Show crops: False", "Show crops: no", "There was a problem reading the farm import file: Type mismatch"},
        // Plan dates out of order, or outside the calendar of season plans.
        {"First year: 103", "First year: 2003", "The plan must stop later than it starts."},
        {"Last season: 3|Last year: 105", "Last season: 0|Last year: 103", "The plan must stop later than it starts."},
        {"Last year: 105", "Last year: 2005", "2040, Spring converts to  an invalid index = 200"},
        {"Fields: 2", "Fields: two", "There was a problem reading a tract record from the import file: Type mismatch"},
        {"Manure: 1|", "Manure: 3|", "Invalid version 1 past manure type code: 3"},
        {"P: 1|K: 9", "P: 1|K: 10", "Invalid version 1 soil test level code: 10"},
        {"Season: 2|Estimated: True", "Season: 7|Estimated: True", "Invalid version 1 season code: 7"},
        // Counts above the records that follow: the file ends early.
        {"Tracts: 2", "Tracts: 3", "There was a problem reading a tract record from the import file: Type mismatch"},
        {"Fields: 1", "Fields: 2",
         "There was a problem reading a field record from the import file: Subscript out of range"},
    };
    // Faults in the farm, tract, field and soil test records all leave the previous plan,
    // narratives and path in place. The reading must therefore finish before anything global
    // changes.
    for (const auto& c : cases) {
        Damage(c.from, c.to);
        EXPECT_EQ(FailedImport(m_export), c.message) << c.to;
    }
    // A file that ends inside the farm record.
    WriteFileBytes(m_export, "Farm: Smith|County: Tidemoor|Planner: Pat\r\nTrue|False\r\n");
    EXPECT_EQ(FailedImport(m_export), "There was a problem reading the farm import file: Type mismatch");

    const std::string missing = m_dir.File("missing.tvx");
    // Only a substring is checked, because the rest of the text for a missing file comes from the
    // file-opening layer.
    EXPECT_THAT(FailedImport(missing), testing::HasSubstr("File not found"));
}

// A save that fails leaves the imported plan current without a path, so
// that a later Save asks where to write it.
TEST_F(PlanImportTest, AFailedSaveLeavesTheImportedPlanWithoutAPath) {
    MakeSomethingCurrent();
    // A directory at the plan file path makes the save fail after the plan has already become
    // current.
    std::filesystem::create_directory(m_planFile);
    g_logFile.ResetUserMessage();
    // The save failure still surfaces as a RunTimeError, even though the new plan stays current.
    EXPECT_THROW(Globals::ImportFarmFile(m_export), RunTimeError);
    ASSERT_NE(g_curPlan, nullptr);
    EXPECT_EQ(g_curPlan->GetPlanData().plan.farmName, "Smith  John");
    EXPECT_EQ(g_curPathAndFileName, "");
    EXPECT_TRUE(g_narratives.empty());
    EXPECT_TRUE(std::filesystem::is_directory(m_planFile));
    // The existing directory at that path does not trigger the replace question.
    EXPECT_TRUE(m_dialogs.asked.empty());
}

// The cases pin the rule. Only the file name's last extension is replaced, matched regardless of
// case, and any extension counts. A name without one gets ".tv2" appended. Dots in directory names
// are ignored.
TEST_F(PlanImportTest, ThePlanFileTakesTheExportsNameWithItsExtensionReplaced) {
    const struct {
        const char* exportPath;
        const char* planPath;
    } cases[] = {
        {"smith.tvx", "smith.tv2"},
        {"/farms/smith.tvx", "/farms/smith.tv2"},
        {"/farms/smith.TVX", "/farms/smith.tv2"},
        {"/farms/smith", "/farms/smith.tv2"},
        {"/farms/smith.export", "/farms/smith.tv2"},
        {"/farms.v1/smith", "/farms.v1/smith.tv2"},
        {"/farms/smith.jones.tvx", "/farms/smith.jones.tv2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Globals::ImportedPlanFilePath(c.exportPath), c.planPath) << c.exportPath;

    // The import itself writes there.
    const std::string other = m_dir.File("smith.export");
    // The export no longer ends in .tvx, but the plan file is still smith.tv2, which is
    // m_planFile.
    std::filesystem::rename(m_export, other);
    EXPECT_TRUE(Globals::ImportFarmFile(other));
    EXPECT_EQ(g_curPathAndFileName, m_planFile);
    EXPECT_TRUE(Globals::FileExists(m_planFile));
}

TEST_F(PlanImportTest, VersionOneYearsCountFrom1900) {
    // Years are offsets from 1900, so 98 gives 1998 and 103 gives 2003. The largest int32 offset
    // fails with "Overflow" instead of wrapping.
    EXPECT_EQ(Globals::ConvertVersion1Year(98), 1998);
    EXPECT_EQ(Globals::ConvertVersion1Year(103), 2003);
    EXPECT_EQ(Globals::ConvertVersion1Year(0), 1900);
    EXPECT_EQ(testsupport::FailureOf([] { Globals::ConvertVersion1Year(std::numeric_limits<std::int32_t>::max()); }),
              "Overflow");
}

// The plan import reads into its own plan, not the current one; a farm
// record of no tracts ends the reading. A text item the line lacks reads as
// "none" and is logged; the reading goes on.
TEST_F(PlanImportTest, AFarmRecordOfNoTractsGivesAnEmptyFarm) {
    const CPlan* current = g_curPlan.get();
    const struct {
        const char* farmLine;
        const char* tracts;
        const char* planner;
    } cases[] = {
        {"Farm: Smith, John|County: X|Planner: Y", "Tracts: 0", "Y"},
        {"Farm: Smith, John|County: X|Planner: Y", "Tracts: -1", "Y"},
        {"Farm: Smith, John|County: X", "Tracts: 0", "none"},
    };
    for (const auto& c : cases) {
        // The farm line, flags, plan dates, soil levels and maximum are followed by the tract
        // count. The trailing line checks how far Import read. In the dates, 98 and 100 become
        // 1998 and 2000, and season codes 2 and 1 read as Fall and Summer, as the expectations
        // show.
        testsupport::WriteCrlfLines(m_export, {c.farmLine, "a:True||b:False|c:True|d:True",
                                               "First season: 2|First year: 98|Last season: 1|Last year: 100",
                                               "pH: 6|P: 0|K: 9", "Max: 0", c.tracts, "Tract: never read"});
        // A plan of its own, so the checks at the end can confirm that g_curPlan is untouched.
        CPlan plan;
        testsupport::ReadTextFile(m_export, [&](Globals::FileNumber fileNo) {
            plan.Import(fileNo);
            // A count of 0, and also -1, stops Import right after the count line, so the next line
            // is still unread.
            EXPECT_EQ(Globals::GetNextDataLine(fileNo), "Tract: never read");
        });
        const PlanAndFarmData data = plan.GetPlanData();
        EXPECT_EQ(data.plan.farmName, "Smith  John");
        EXPECT_EQ(data.farm.location, "X");
        // The third farm line lacks its planner item, which reads as "none" and adds the log line
        // checked below.
        EXPECT_EQ(data.plan.plannerName, c.planner);
        EXPECT_EQ(Date(data.plan.startYear, data.plan.startSeason), "Fall 1998");
        EXPECT_EQ(Date(data.plan.lastYear, data.plan.lastSeason), "Summer 2000");
        EXPECT_EQ(data.plan.pLevel + " " + data.plan.kLevel, "L- VH");
        EXPECT_TRUE(data.farm.showWarnings && !data.farm.showCrops && data.farm.showSoils && data.farm.showNarratives);
        EXPECT_EQ(plan.GetFarm().GetNumTracts(), 0);
        EXPECT_FALSE(plan.GetFarm().AreFieldsDefined());
        EXPECT_EQ(g_curPlan.get(), current);
    }
    // The log line gives the expected and extracted item counts for the short farm line: 3 and 2.
    EXPECT_THAT(LogLines(), testing::Contains(testing::HasSubstr(
                                "Globals.ExtractFieldsFromLine: expected 3 but extracted only 2 data fields")));
}

}  // namespace
