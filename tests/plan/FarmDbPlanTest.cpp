#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/FarmDbPlan.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "platform/db/Database.h"
#include "refdata/FarmDbFile.h"
#include "refdata/FarmDbState.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::RefusalOf;

namespace {

class FarmDbPlanTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_path = m_dir.File("farm.tvf");
        Globals::MakeNewFarmFile(m_path);
    }
    void TearDown() override {
        Globals::g_farmDb.reset();
        Globals::g_narratives.clear();
        Globals::RegisterWaitScreenHook({});
        ModelTest::TearDown();
    }

    static CPlan& Plan() { return *Globals::g_curPlan; }
    static CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }

    // The first column of each row the statement gives, as text.
    static std::vector<std::string> Rows(const std::string& sql, const db::Params& params = {}) {
        std::vector<std::string> rows;
        db::Recordset rs = Globals::g_farmDb->OpenSql(sql, params);
        while (!rs.IsEOF()) {
            const db::Value& value = rs.Field(rs.FieldNames().front());
            rows.push_back(value.IsNull() ? "<null>" : value.AsText());
            rs.MoveNext();
        }
        return rows;
    }
    static std::string Count(const std::string& table) { return Rows("SELECT count(*) FROM " + table).front(); }

    // The sample plan with a farm narrative, tract T1 (narrative, two events,
    // affiliations of its own) with field F1, tract T2 and a field group.
    static void BuildPlan() {
        Farm().UpdateFarmAndPlanNames("Home Farm", "2006 Plan");
        // The history starts with the plan.
        Plan().AdjustPlanDates(2006, "Spring", 2008, "Fall");
        CField& field = testsupport::AddFieldF1OfTractT1("2006 Plan");
        field.SetNarrativeId(Plan().GetNextNarrativeId());
        Farm().SetNarrativeId(Plan().GetNextNarrativeId());
        CTract& t1 = *Farm().GetTract("T1");
        t1.SetNarrativeId(Plan().GetNextNarrativeId());
        t1.SetAffiliations("NRCS", "District");
        for (const auto& [month, year] : {std::pair{6, 2007}, std::pair{3, 2006}}) {
            auto event = std::make_unique<CTractEvent>();
            event->SetData("Site visit", static_cast<std::int16_t>(month), 1, static_cast<std::int16_t>(year));
            t1.AddTractEvent(std::move(event));
        }
        Plan().AddTract("T2", "22", "Tidemoor", "0501", "J. Smith", 3);
        auto group = std::make_unique<CFieldGroup>();
        group->SetProperties("Home Farm", "2006 Plan", "North fields", "F1");
        Farm().FieldGroups().push_back(std::move(group));
        Globals::SetNarrativeText(0, "{\\rtf1 field}");
    }

    std::string m_path;
};

}  // namespace

TEST_F(FarmDbPlanTest, SaveThenImportGivesThePlanBack) {
    BuildPlan();
    const PlanAndFarmData saved = Plan().GetPlanData();
    int waitShown = 0;
    std::vector<bool> modes;
    Globals::RegisterWaitScreenHook({[&](bool loading) { modes.push_back(loading); }, [&] { ++waitShown; }});
    Globals::SavePlan();

    CPlan* before = Globals::g_curPlan.get();
    Globals::LoadCurrentPlan("Home Farm", "2006 Plan");
    ASSERT_NE(Globals::g_curPlan.get(), before);
    EXPECT_THAT(modes, ElementsAre(false, true));
    EXPECT_EQ(waitShown, 2);

    const PlanAndFarmData loaded = Plan().GetPlanData();
    EXPECT_EQ(loaded.plan.farmName, saved.plan.farmName);
    EXPECT_EQ(loaded.plan.planName, saved.plan.planName);
    EXPECT_EQ(loaded.plan.startYear, saved.plan.startYear);
    EXPECT_EQ(loaded.plan.lastSeason, saved.plan.lastSeason);
    EXPECT_EQ(loaded.plan.clientZipCode, saved.plan.clientZipCode);
    EXPECT_EQ(loaded.plan.clientNameSuffix, saved.plan.clientNameSuffix);
    EXPECT_EQ(loaded.plan.planType, saved.plan.planType);
    EXPECT_EQ(loaded.farm.location, saved.farm.location);
    EXPECT_EQ(Farm().GetFarmName(), "Home Farm");
    EXPECT_EQ(Farm().GetPlanName(), "2006 Plan");

    std::vector<std::string> tracts;
    std::int32_t count = 0;
    Farm().GetTractNames(tracts, count);
    EXPECT_THAT(tracts, ElementsAre("T1", "T2"));
    const CTract& t1 = *Farm().GetTract("T1");
    ASSERT_EQ(t1.GetEvents().size(), 2u);
    EXPECT_EQ(t1.GetEvents()[0]->GetDate().year(), std::chrono::year(2006));
    EXPECT_EQ(t1.GetEvents()[1]->GetDate().year(), std::chrono::year(2007));
    std::string nutrient;
    std::string soilLoss;
    t1.GetAffiliations(nutrient, soilLoss);
    EXPECT_EQ(nutrient, "ZEQ");
    EXPECT_EQ(soilLoss, "ORMEK");
    std::string fsa, location, hup, owner;
    std::int16_t revision = 0;
    Farm().GetTractData("T2", fsa, location, hup, owner, revision);
    EXPECT_EQ(owner, "J. Smith");
    EXPECT_EQ(revision, 3);

    ASSERT_EQ(Farm().Fields().size(), 1u);
    EXPECT_EQ(Farm().Fields().front()->GetFieldName(), "F1");
    ASSERT_EQ(Farm().FieldGroups().size(), 1u);
    EXPECT_EQ(Farm().FieldGroups().front()->GetGroupName(), "North fields");

    // Every narrative id is back, with an empty text; new ids come after them.
    std::vector<std::int32_t> ids;
    for (const auto& narrative : Globals::g_narratives) {
        ids.push_back(narrative->GetId());
        EXPECT_EQ(narrative->GetNarrativeText(), "");
    }
    EXPECT_THAT(ids, testing::UnorderedElementsAre(0, 1, 2));
    EXPECT_EQ(Plan().GetNextNarrativeId(), 3);
}

// A plan file may give the plan a farm name of its own; the save keys every
// row by the farm's name, so the whole farm comes back.
TEST_F(FarmDbPlanTest, APlanWhoseOwnFarmNameDiffersLoadsBackWithItsFarm) {
    BuildPlan();
    Farm().UpdateFarmAndPlanNames("Ridgeway Dairy", "Old Plan");
    Globals::SavePlan();

    std::string farmName;
    std::string planName;
    bool found = false;
    Globals::GetLastEditedPlanInfo(farmName, planName, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(farmName, "Ridgeway Dairy");
    EXPECT_EQ(planName, "2006 Plan");
    Globals::LoadCurrentPlan(farmName, planName);
    std::vector<std::string> tracts;
    std::int32_t count = 0;
    Farm().GetTractNames(tracts, count);
    EXPECT_THAT(tracts, ElementsAre("T1", "T2"));
    ASSERT_EQ(Farm().Fields().size(), 1u);
    EXPECT_EQ(Farm().GetFarmName(), "Ridgeway Dairy");
    EXPECT_EQ(Plan().GetPlanData().plan.planName, "2006 Plan");
}

TEST_F(FarmDbPlanTest, SavingTwiceLeavesOneRowPerObjectAndNamesTheSavedPlan) {
    BuildPlan();
    Globals::SavePlan();
    Globals::SavePlan();

    for (const char* table : {"PlanTbl", "FarmTbl", "FieldTbl", "PlanFieldTbl", "FieldGroupTbl", "LastEditedTbl"}) {
        EXPECT_EQ(Count(table), "1") << table;
    }
    EXPECT_EQ(Count("TractTbl"), "2");
    EXPECT_EQ(Count("TractEventTbl"), "2");
    EXPECT_THAT(Rows("SELECT farmName || '/' || planName FROM LastEditedTbl"), ElementsAre("Home Farm/2006 Plan"));

    // Another plan of the farm moves the last-edited row and keeps the first
    // plan's rows.
    PlanData data = testsupport::SamplePlanData(2006, "Spring", 2008, "Fall");
    data.planName = "2007 Plan";
    Plan().SetUserEnteredPlanData(data);
    Farm().UpdateFarmAndPlanNames("Home Farm", "2007 Plan");
    Globals::SavePlan();
    EXPECT_EQ(Count("PlanTbl"), "2");
    EXPECT_THAT(Rows("SELECT farmName || '/' || planName FROM LastEditedTbl"), ElementsAre("Home Farm/2007 Plan"));
}

// The delete list is carried out in the order of removal, before the farm
// row is written, and is empty only after the save.
TEST_F(FarmDbPlanTest, RemovedTractsFieldsAndBiosolidsAreDeletedInThatOrder) {
    BuildPlan();
    Farm().AddBiosolid(
        {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, 0, false});
    Globals::SavePlan();
    Globals::g_farmDb->Execute("CREATE TABLE DeleteLog (what TEXT)");
    for (const char* table : {"TractTbl", "FieldTbl", "BiosolidTbl", "FarmTbl"}) {
        const std::string name = table;
        Globals::g_farmDb->Execute("CREATE TRIGGER \"log" + name + "\" AFTER DELETE ON " + name +
                                   " BEGIN INSERT INTO DeleteLog VALUES ('" + name + "'); END");
    }
    Globals::g_farmDb->Execute(
        "CREATE TRIGGER logFarmWrite AFTER UPDATE ON FarmTbl BEGIN INSERT INTO DeleteLog VALUES ('farm row'); END");

    Farm().RemoveTract("T2");
    Plan().RemoveField("T1", "F1");
    Farm().RemoveBiosolid("Cake");
    ASSERT_EQ(Farm().DeleteList().size(), 3u);
    Globals::SavePlan();

    EXPECT_THAT(Rows("SELECT what FROM DeleteLog ORDER BY rowid"),
                ElementsAre("TractTbl", "FieldTbl", "BiosolidTbl", "farm row"));
    EXPECT_THAT(Farm().DeleteList(), IsEmpty());
    EXPECT_EQ(Count("FieldTbl"), "0");
    EXPECT_EQ(Count("PlanFieldTbl"), "0");
    EXPECT_THAT(Rows("SELECT tractName FROM TractTbl"), ElementsAre("T1"));
}

// A save that fails part-way changes nothing in the file and keeps the
// delete list for the next save.
TEST_F(FarmDbPlanTest, AFailedSaveLeavesTheFileAndTheDeleteListAsTheyWere) {
    BuildPlan();
    Globals::SavePlan();
    Farm().RemoveTract("T2");
    Globals::g_farmDb->Execute(
        "CREATE TRIGGER refuseGroups BEFORE INSERT ON FieldGroupTbl BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    EXPECT_THAT(testsupport::FailureOf([] { Globals::SavePlan(); }), testing::HasSubstr("disk full"));
    EXPECT_EQ(Count("PlanTbl"), "1");
    EXPECT_EQ(Count("FieldGroupTbl"), "1");
    EXPECT_EQ(Count("TractTbl"), "2");
    EXPECT_EQ(Farm().DeleteList().size(), 1u);
    EXPECT_FALSE(Globals::g_farmDb->InTransaction());
}

TEST_F(FarmDbPlanTest, WithoutAFarmFileNothingIsSaved) {
    Globals::g_farmDb.reset();
    int waitShown = 0;
    Globals::RegisterWaitScreenHook({[&](bool) { ++waitShown; }, [] {}});
    EXPECT_EQ(RefusalOf([] { Globals::SavePlan(); }), "Cannot save a plan when no farm file is open.");
    EXPECT_EQ(waitShown, 0);
    // Closing with no file open does nothing, also without a plan.
    Globals::g_curPlan.reset();
    Globals::CloseFarmFile();
}

// Without a current plan (a database that named none was imported) there is
// nothing to save: the file just closes, as it was.
TEST_F(FarmDbPlanTest, ClosingSavesTheCurrentPlanFirstAndJustClosesWithoutOne) {
    BuildPlan();
    Globals::CloseFarmFile();
    EXPECT_FALSE(Globals::g_farmDb);
    Globals::OpenFarmFile(m_path);
    EXPECT_EQ(Count("PlanTbl"), "1");

    Globals::g_curPlan.reset();
    Globals::CloseFarmFile();
    EXPECT_FALSE(Globals::g_farmDb);
    Globals::OpenFarmFile(m_path);
    EXPECT_EQ(Count("PlanTbl"), "1");
}

// A failed import leaves the plan and narratives that were current.
TEST_F(FarmDbPlanTest, AFailedImportLeavesTheCurrentPlanAsItWas) {
    BuildPlan();
    Globals::SavePlan();
    Globals::g_farmDb->Execute("DELETE FROM FarmTbl");
    CPlan* before = Globals::g_curPlan.get();

    EXPECT_EQ(RefusalOf([] { Globals::LoadCurrentPlan("Home Farm", "2006 Plan"); }),
              "There is no matching data for Home Farm");
    EXPECT_EQ(Globals::g_curPlan.get(), before);
    EXPECT_EQ(Globals::GetNarrativeText(0), "{\\rtf1 field}");

    EXPECT_EQ(RefusalOf([] { Globals::LoadCurrentPlan("Home Farm", "No Plan"); }),
              "There is no data to load for Home Farm/No Plan in " + m_path);
}

// Names that differ in case are different keys; a name twice fails the load.
TEST_F(FarmDbPlanTest, KeysCompareExactlyAndADuplicateFailsTheLoad) {
    BuildPlan();
    Plan().AddTract("t2", "", "Tidemoor", "0", "", 1);
    Globals::SavePlan();
    Globals::LoadCurrentPlan("Home Farm", "2006 Plan");
    EXPECT_EQ(Farm().GetNumTracts(), 3);

    Globals::g_farmDb->Execute(
        "INSERT INTO PlanFieldTbl (farmName, fieldName, planName) SELECT farmName, fieldName, planName FROM "
        "PlanFieldTbl");
    EXPECT_EQ(RefusalOf([] { Globals::LoadCurrentPlan("Home Farm", "2006 Plan"); }),
              "The farm file lists two fields named T1+F1.");
}

// A save writes anew what the plan holds and removes what it removed, but
// leaves the rows that no import of the plan reads: a lime row of a year
// outside the plan's seasons stays through an import and a save.
TEST_F(FarmDbPlanTest, ASaveKeepsTheRowsThePlanNeverLoaded) {
    BuildPlan();
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData({"Pit", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
    Farm().AddAnimalManure(std::move(storage));
    Globals::SavePlan();
    Globals::g_farmDb->Execute(
        "INSERT INTO LimeAppTbl (farmName, fieldName, planName, year, season, amount, fromBiosolid) VALUES ('Home "
        "Farm', 'T1+F1', '2006 Plan', 2003, 'Fall', 2, 0)");
    // A storage of the farm that no plan lists.
    Globals::g_farmDb->Execute(
        "INSERT INTO ManureStoreTbl (farmName, manureStoreName) VALUES ('Home Farm', 'Old pit')");
    Globals::g_farmDb->Execute(
        "INSERT INTO AnimalGroupTbl (farmName, manureStoreName, animalGroupName) VALUES ('Home Farm', 'Old pit', "
        "'Heifers')");
    Globals::LoadCurrentPlan("Home Farm", "2006 Plan");
    CField& field = *Farm().Fields().front();
    field.AddLimeApplication(2006, "Fall", 1.5, false);
    // A storage the plan removed goes; one it never had stays.
    Farm().RemoveManureStore("Pit");
    Globals::SavePlan();
    EXPECT_THAT(Rows("SELECT year || ' ' || season FROM LimeAppTbl ORDER BY year"),
                ElementsAre("2003 Fall", "2006 Fall"));
    EXPECT_THAT(Rows("SELECT manureStoreName FROM ManureStoreTbl"), ElementsAre("Old pit"));
    EXPECT_THAT(Rows("SELECT animalGroupName FROM AnimalGroupTbl"), ElementsAre("Heifers"));

    // A field the plan no longer holds under its name (its tract was
    // renamed) leaves no plan rows under the old name.
    Plan().SetTractData("T1", "T3", "", "", "", "", 1);
    Globals::SavePlan();
    EXPECT_THAT(Rows("SELECT fieldName FROM PlanFieldTbl"), ElementsAre("T3+F1"));
    EXPECT_THAT(Rows("SELECT fieldName || ' ' || year FROM LimeAppTbl ORDER BY year"), ElementsAre("T3+F1 2006"));
    Globals::LoadCurrentPlan("Home Farm", "2006 Plan");
    ASSERT_EQ(Farm().Fields().size(), 1u);
    EXPECT_EQ(Farm().Fields().front()->GetTractName(), "T3");
}

TEST_F(FarmDbPlanTest, TractRowsWithoutOwnerOrRevisionKeepTheTractsOwnValues) {
    BuildPlan();
    Globals::SavePlan();
    Globals::g_farmDb->Execute("UPDATE TractTbl SET landOwner = NULL, revisionValue = NULL");
    Globals::g_farmDb->Execute("UPDATE PlanTbl SET clientNameSuffix = NULL");
    Globals::LoadCurrentPlan("Home Farm", "2006 Plan");
    std::string fsa, location, hup, owner;
    std::int16_t revision = 0;
    Farm().GetTractData("T2", fsa, location, hup, owner, revision);
    EXPECT_EQ(owner, "not specified");
    EXPECT_EQ(revision, 2);
    EXPECT_EQ(Plan().GetPlanData().plan.clientNameSuffix, "");
}

TEST_F(FarmDbPlanTest, ANewFarmFileIsACopyOfTheBlankTemplate) {
    EXPECT_EQ(Globals::ReadFileVersion(), 5);
    EXPECT_EQ(Count("PlanTbl"), "0");
    std::string farm, plan;
    bool found = true;
    Globals::GetLastEditedPlanInfo(farm, plan, found);
    EXPECT_FALSE(found);

    // A plan's row takes the rows below it.
    for (const char* sql : {"INSERT INTO PlanTbl (farmName, planName) VALUES ('F', 'P')",
                            "INSERT INTO PlanFieldTbl (farmName, fieldName, planName) VALUES ('F', 'T+F1', 'P')",
                            "INSERT INTO PlanManureTbl (farmName, manureStoreName, planName) VALUES ('F', 'Pit', 'P')",
                            "INSERT INTO FieldGroupTbl (farmName, planName, fieldGroupName) VALUES ('F', 'P', 'G')"}) {
        Globals::g_farmDb->Execute(sql);
    }
    Globals::g_farmDb->Execute("DELETE FROM PlanTbl");
    for (const char* table : {"PlanFieldTbl", "PlanManureTbl", "FieldGroupTbl"}) EXPECT_EQ(Count(table), "0") << table;
}

// A storage saved twice, and by two plans of the farm, keeps one storage row,
// one plan row per plan, one row per group and test, and its Ca and Mg.
TEST_F(FarmDbPlanTest, AStorageSavedTwiceKeepsOneRowOfEachAndItsCalciumAndMagnesium) {
    BuildPlan();
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData({"Pit", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
    storage->AddAnimalGroup({"Layers", "Layer", 1000, 100, 25, 25, 25, 25, 0, 1, 4, 20});
    auto test = std::make_unique<CManureTest>();
    test->SetProperties({2006, "Spring", 60, 10, 50, 30, 4.5, 1.25, 20});
    storage->AddManureTestObject(std::move(test));
    Farm().AddAnimalManure(std::move(storage));

    Globals::SavePlan();
    Globals::SavePlan();
    PlanData data = testsupport::SamplePlanData(2006, "Spring", 2008, "Fall");
    data.planName = "2007 Plan";
    Plan().SetUserEnteredPlanData(data);
    Farm().UpdateFarmAndPlanNames("Home Farm", "2007 Plan");
    Globals::SavePlan();

    EXPECT_EQ(Count("ManureStoreTbl"), "1");
    EXPECT_THAT(Rows("SELECT planName FROM PlanManureTbl ORDER BY planName"), ElementsAre("2006 Plan", "2007 Plan"));
    EXPECT_EQ(Count("AnimalGroupTbl"), "1");
    EXPECT_EQ(Count("ManureTestTbl"), "1");

    // Read back and written again, the test keeps its values.
    Globals::LoadCurrentPlan("Home Farm", "2006 Plan");
    ASSERT_NE(Farm().GetManureStorage("Pit"), nullptr);
    Globals::SavePlan();
    EXPECT_EQ(Count("ManureTestTbl"), "1");
    EXPECT_THAT(Rows("SELECT Ca || '/' || Mg || '/' || pctMoisture FROM ManureTestTbl"), ElementsAre("4.5/1.25/20.0"));
}
