/*
 * Checks how a field is loaded from and saved to a farm file, a SQL database opened as the global
 * g_farmDb. SetUp writes kFixture into a new file and opens it read-write. Load builds a field
 * owned by the current farm and reads it for a plan, farm and compound field name, appending to a
 * shared narrative list. Rows and FarmRows read the file back as text rows, so a test can compare
 * the file before and after a save, and check what cascades when rows are renamed or deleted.
 * Errors are checked by message through MessageOf.
 */
#include "support/Failures.h"
#include "support/FarmFiles.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "support/SqlFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "platform/db/Transaction.h"
#include "refdata/FarmDbQueries.h"
#include "refdata/FarmDbState.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::MessageOf;

namespace {

// A farm whose name holds an apostrophe, one field North+F1 in the plan
// "2006 Plan" (history from Fall 2005 to Summer 2006) with everything a field
// keeps in the farm database, and rows of other plans and fields around it.
const char* const kFixture = R"sql(
INSERT INTO PlanTbl (farmName, planName, startYear, startSeason, lastYear, lastSeason, historyStartYear,
  historyStartSeason) VALUES ('O''Neil Farm', '2006 Plan', 2006, 'Spring', 2006, 'Summer', 2005, 'Fall');
INSERT INTO FieldTbl VALUES ('O''Neil Farm', 'North+F1', 40.5, '7', 38.25, 'Tidemoor', -1, 0, -1, 0, -1, -1, 'C',
  'North', 3, -1, 0, 'Dairy/Beef', 10, 4, 6, 8, 12.5, 'rare (0-1x)', 'Corn (grain)', 0, 3.5, 150, 0.9, 0.2, 250,
  0.24, 5, 1.5, 0.3, 2.75);
INSERT INTO PlanFieldTbl VALUES ('O''Neil Farm', 'North+F1', '2006 Plan', -1, 'Group A');
INSERT INTO PlanFieldTbl VALUES ('O''Neil Farm', 'North+F1', '2007 Plan', 0, '');
INSERT INTO SoilTbl VALUES ('O''Neil Farm', 'North+F1', '4B', 60), ('O''Neil Farm', 'North+F1', '24b', 40);
INSERT INTO SoilTestTbl VALUES ('O''Neil Farm', 'North+F1', 2005, 'Fall', 0, 5.8, 40, 100, 'Jarquell', 'M', 'H', 6.3);
INSERT INTO HistBioAppTbl VALUES ('O''Neil Farm', 'North+F1', 2004, 'Fall', 2, 'Aerobic Digestion', 40000, 10000,
  1000);
INSERT INTO BufferTbl (farmName, fieldName, length, width, month, year, new)
  VALUES ('O''Neil Farm', 'North+F1', 660, 35, 7, 2012, -1);
INSERT INTO CropTbl VALUES ('O''Neil Farm', 'North+F1', '2006 Plan', 2006, 'Spring', 'Corn (grain)', 'No Till', 2006,
  'Fall', 150, 140, 60, 40, 0, -5, 10, 0, 0, -5, 10, 0, 0, 12.5, NULL);
INSERT INTO CropTbl VALUES ('O''Neil Farm', 'North+F1', '2007 Plan', 2007, 'Spring', 'Soybeans (FS)', 'No Till', 2007,
  'Fall', 40, 0, 30, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ManureAppTbl VALUES (7, 'O''Neil Farm', 'North+F1', '2006 Plan', 2006, 'Spring',
  'Incorporated within 24 hours', 'Dairy', 12.5, 50, 30, 40, 5, 3, 1, 0);
INSERT INTO ManureAppNoteTbl VALUES (7, 'Smith''s lane', 'Inject; no surface spreading');
INSERT INTO ComAppTbl VALUES (3, 'O''Neil Farm', 'North+F1', '2006 Plan', 2006, 'Spring', 'Broadcast', 30, 0, 60);
INSERT INTO ComAppNoteTbl VALUES (3, 'First', 'one'), (3, 'Second', 'two');
INSERT INTO BiosolidAppTbl VALUES (2, 'O''Neil Farm', 'North+F1', '2006 Plan', 2006, 'Summer',
  'Incorporated after 7 days or no incorporation', 2, 'Cake', 20, 15, 5, 4, 2, 0.4);
INSERT INTO LimeAppTbl VALUES (5, 'O''Neil Farm', 'North+F1', '2006 Plan', 2005, 'Fall', 1.5, -1);
INSERT INTO LimeAppTbl VALUES (6, 'O''Neil Farm', 'North+F1', '2007 Plan', 2007, 'Fall', 9, 0);
INSERT INTO FieldTbl (farmName, fieldName, tractName) VALUES ('O''Neil Farm', 'South+F2', 'South');
INSERT INTO SoilTbl VALUES ('O''Neil Farm', 'South+F2', '4B', 100);
)sql";

// Matches the fixture's farm name, whose apostrophe the SQL writes doubled.
constexpr const char* kFarm = "O'Neil Farm";
constexpr const char* kPlan = "2006 Plan";
// The compound name as stored: tract "North", then "+", then field "F1".
constexpr const char* kField = "North+F1";

class FieldFarmDbTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // A loaded crop gets its lime recommendation.
        Globals::g_valuesDb->LoadLimeTables();
        // Each test gets its own file, built fresh from the fixture.
        m_path = m_dir.File("Farm.tvf");
        testsupport::CreateFarmFile(m_path, kFixture);
        // Every load and save in these tests goes through this global handle, and the tests that
        // close it check each call's refusal.
        Globals::g_farmDb = db::Database::Open(m_path, db::OpenMode::ReadWrite, &FarmDbQueries());
    }
    void TearDown() override {
        // The handle is released before the base teardown, so the file is not left open after the
        // test.
        Globals::g_farmDb.reset();
        ModelTest::TearDown();
    }

    // Fresh narratives are not made here: every load appends to m_narratives.
    std::unique_ptr<CField> Load(const std::string& plan = kPlan, const std::string& field = kField) {
        auto loaded = std::make_unique<CField>();
        loaded->SetOwner(testsupport::CurrentFarm());
        loaded->LoadFromFile(plan, kFarm, field, m_narratives);
        return loaded;
    }

    // The rows of the query, each as its values joined by "|".
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        auto rs = Globals::g_farmDb->OpenSql(sql);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            std::string row;
            // Columns are joined in the recordset's column order, with "-" where TextOr finds no
            // text to give.
            for (const auto& name : rs.FieldNames()) row += (row.empty() ? "" : "|") + rs.Field(name).TextOr("-");
            rows.push_back(row);
        }
        return rows;
    }
    // Every row the farm file holds for the farm, without the counters that
    // number application rows; notes with their application's date.
    std::vector<std::string> FarmRows() {
        std::vector<std::string> all;
        // Application rows are listed without their id columns, because a save writes them under
        // new ids, and comparing the ids would fail even when nothing else changed.
        const char* queries[] = {
            "SELECT * FROM FieldTbl ORDER BY fieldName",
            "SELECT * FROM PlanFieldTbl ORDER BY planName, fieldName",
            "SELECT * FROM SoilTbl ORDER BY fieldName, muSym",
            "SELECT * FROM SoilTestTbl ORDER BY fieldName, year, season",
            "SELECT farmName, fieldName, length, width, month, year, new FROM BufferTbl ORDER BY fieldName",
            "SELECT * FROM HistBioAppTbl ORDER BY fieldName, year",
            "SELECT * FROM CropTbl ORDER BY planName, fieldName, plantYear",
            "SELECT farmName, fieldName, planName, year, season, appMethod, storageName, amount, appliedN, appliedP, "
            "appliedK, y1ResidualN, y2ResidualN, y3ResidualN, y4ResidualN FROM ManureAppTbl",
            "SELECT farmName, fieldName, planName, year, season, appMethod, amount, biosolidName, appliedN, appliedP, "
            "appliedK, y1ResidualN, y2ResidualN, appliedLime FROM BiosolidAppTbl",
            "SELECT farmName, fieldName, planName, year, season, appMethod, amtN, amtP, amtK FROM ComAppTbl",
            "SELECT farmName, fieldName, planName, year, season, amount, fromBiosolid FROM LimeAppTbl ORDER BY "
            "planName",
            "SELECT a.season, n.noteName, n.noteText FROM ManureAppNoteTbl n JOIN ManureAppTbl a ON "
            "a.manureAppId = n.manureAppId ORDER BY n.rowid",
            "SELECT a.season, n.noteName, n.noteText FROM ComAppNoteTbl n JOIN ComAppTbl a ON a.comAppId = n.comAppId "
            "ORDER BY n.rowid",
            "SELECT count(*) FROM ManureAppNoteTbl",
            "SELECT count(*) FROM ComAppNoteTbl",
        };
        for (const char* query : queries) {
            // The start of each query is prefixed to its rows, so equal rows from different tables
            // stay apart in the comparison.
            for (auto& row : Rows(query)) all.push_back(std::string(query).substr(0, 40) + ": " + row);
        }
        return all;
    }

    std::string m_path;
    // Shared by every Load of a test, so narratives accumulate across loads.
    NarrativeList m_narratives;
};

TEST_F(FieldFarmDbTest, LoadReadsTheFieldAndEverythingBelowIt) {
    auto other = std::make_unique<CNarrative>();
    other->SetData(1, "farm");
    m_narratives.push_back(std::move(other));
    // The narrative added above checks that the load appends after what the list already holds.
    const auto field = Load();

    const FieldData data = field->GetData();
    EXPECT_EQ(data.fieldName, "F1") << "the field part of the compound name";
    EXPECT_EQ(data.tractName, "North");
    EXPECT_EQ(data.farmName, kFarm);
    EXPECT_EQ(data.planName, kPlan);
    EXPECT_EQ(data.fieldNumber, "7");
    EXPECT_EQ(data.acres, 40.5);
    EXPECT_TRUE(data.adjacentToWaterways);
    EXPECT_EQ(data.prevManure.freq, "rare (0-1x)");
    EXPECT_EQ(field->GetErosionFactors().erosion, 2.75);
    EXPECT_EQ(field->GetP2O5RemovalMode(), "N-based");

    EXPECT_EQ(field->Soils().size(), 2u);
    ASSERT_EQ(field->GetSoilTests().size(), 1u);
    EXPECT_EQ(field->GetSoilTests()[0].kLevel, "H");
    EXPECT_EQ(field->GetSoilTests()[0].bufferpH, 6.3);
    ASSERT_EQ(field->GetBuffers().size(), 1u);
    // 660 x 35 / 43560, about 0.53.
    EXPECT_EQ(field->GetBuffers()[0]->GetAcres(), 660.0 * 35 / 43560);
    ASSERT_EQ(field->GetHistBioApps().size(), 1u);
    std::int32_t year = 0;
    std::string season;
    double dryTons = 0;
    double tkn = 0;
    double nh4mN = 0;
    double no3 = 0;
    std::string digestion;
    field->GetHistBioApps()[0]->GetData(year, season, dryTons, tkn, nh4mN, no3, digestion);
    EXPECT_EQ(season, "Fall");
    EXPECT_EQ(digestion, "Aerobic Digestion");
    // The third of the row's three amounts: 40000, 10000, 1000.
    EXPECT_EQ(no3, 1000);

    const CCrop* crop = field->GetCropAtDate(2006, "Summer");
    ASSERT_NE(crop, nullptr);
    // The 2007 crop belongs to "2007 Plan" and is not read.
    EXPECT_EQ(crop->GetCropName(), "Corn (grain)") << "the plan's crops only, the name as stored";
    EXPECT_EQ(crop->GetTillage(), "No Till");
    // The file keeps no lime recommendation; the load works it out from the soil tests.
    EXPECT_GT(crop->GetLimeRec(), 0);
    EXPECT_EQ(field->GetCropAtDate(2007, "Summer"), nullptr);

    // A season plan for every season from the history start to the last.
    EXPECT_EQ(field->GetSeasonPlan(2005, "Summer"), nullptr);
    EXPECT_EQ(field->GetSeasonPlan(2006, "Fall"), nullptr);
    for (const auto& [year, season] : std::vector<std::pair<int, std::string>>{
             {2005, "Fall"}, {2005, "Winter"}, {2006, "Spring"}, {2006, "Summer"}}) {
        EXPECT_NE(field->GetSeasonPlan(year, season), nullptr) << season << " " << year;
    }
    const CSeasonPlan& spring = *field->GetSeasonPlan(2006, "Spring");
    ASSERT_EQ(spring.ManureApps().size(), 1u);
    EXPECT_EQ(spring.ManureApps()[0]->GetAppId(), 7);
    ASSERT_EQ(spring.ManureApps()[0]->GetNotes().size(), 1u);
    EXPECT_EQ(spring.ManureApps()[0]->GetNotes()[0]->GetName(), "Smith's lane");
    ASSERT_EQ(spring.CommercialApps().size(), 1u);
    EXPECT_EQ(spring.CommercialApps()[0]->GetNotes().size(), 2u);
    // The counter is read from the loaded ids, so an application added later cannot reuse id 7.
    EXPECT_GT(spring.GetNextAppIdValue(), 7) << "new applications take ids above the loaded ones";
    // A history-season lime application loads like a plan-season one.
    EXPECT_EQ(field->GetSeasonPlan(2005, "Fall")->LimeApps().size(), 1u);
    ASSERT_EQ(field->GetSeasonPlan(2006, "Summer")->BiosolidApps().size(), 1u);

    // One narrative was there before the load; the load appends one more, with id 3 and empty
    // text.
    ASSERT_EQ(m_narratives.size(), 2u);
    EXPECT_EQ(m_narratives[1]->GetId(), 3);
    EXPECT_EQ(m_narratives[1]->GetNarrativeText(), "");
}

TEST_F(FieldFarmDbTest, SavingTwiceLeavesOneRowPerObject) {
    // A crop row without the tillage flag is written back with False.
    testsupport::ExecSql(m_path, "UPDATE CropTbl SET tillageRequired = 0");
    const std::vector<std::string> before = FarmRows();
    auto field = Load();
    field->SaveToFile();
    // A second save must replace what the first wrote rather than add to it, so the file still
    // equals the snapshot.
    field->SaveToFile();
    EXPECT_EQ(FarmRows(), before);

    // The applications carry their new rows' ids, and the counter is above them.
    const CSeasonPlan& spring = *field->GetSeasonPlan(2006, "Spring");
    const std::int32_t id = spring.ManureApps()[0]->GetAppId();
    EXPECT_THAT(Rows("SELECT manureAppId FROM ManureAppTbl"), ElementsAre(std::to_string(id)));
    // The counter is moved above the id the save gave the row.
    EXPECT_GT(spring.GetNextAppIdValue(), id);

    // What was saved loads back.
    const auto again = Load();
    // The note written with the new id is found again by the reload.
    EXPECT_EQ(again->GetSeasonPlan(2006, "Spring")->ManureApps()[0]->GetNotes().size(), 1u);
    EXPECT_EQ(again->Soils().size(), 2u);
}

TEST_F(FieldFarmDbTest, ANewFieldIsWrittenUnderItsCompoundName) {
    SetPlanSpan(2006, "Spring", 2006, "Summer");
    // A field that was never loaded, so the save must insert its rows rather than replace any.
    auto field = testsupport::SampleField({.farmName = kFarm, .fieldName = "F 3", .tractName = "West"});
    field->AddSoil("4B", 100);
    // A buffer with default data still gets a row of its own.
    field->GetBuffers().push_back(std::make_unique<CBuffer>());
    field->AddLimeApplication(2006, "Spring", 2, false);
    field->SaveToFile();
    EXPECT_THAT(Rows("SELECT fieldName, tractName FROM FieldTbl WHERE fieldName = 'West+F 3'"),
                ElementsAre("West+F 3|West"));
    EXPECT_THAT(Rows("SELECT planName, inFieldGroup FROM PlanFieldTbl WHERE fieldName = 'West+F 3'"),
                ElementsAre("2006 Plan|0"));
    EXPECT_THAT(Rows("SELECT muSym FROM SoilTbl WHERE fieldName = 'West+F 3'"), ElementsAre("4B"));
    EXPECT_THAT(Rows("SELECT count(*) FROM BufferTbl WHERE fieldName = 'West+F 3'"), ElementsAre("1"));
    EXPECT_THAT(Rows("SELECT year, season, amount FROM LimeAppTbl WHERE fieldName = 'West+F 3'"),
                ElementsAre("2006|Spring|2"));
}

// The compound name is the row's tract name, one "+" and the field's name,
// which may hold "+" itself; the tract's name may be empty (the conversion
// of older files writes "+F5" for a field without a tract).
TEST_F(FieldFarmDbTest, CompoundNamesLoadAsTheFieldNameAfterTheTract) {
    // Only the first "+" after the tract separates it from the field name: "North++F1" gives
    // "+F1". A name without any "+" loads whole as the field name.
    const struct {
        const char* compound;
        const char* tract;
        const char* field;
    } cases[] = {{"North+Field 1", "North", "Field 1"},
                 {"+F5", "", "F5"},
                 {"North+F+1", "North", "F+1"},
                 {"North++F1", "North", "+F1"},
                 {"Field1", "North", "Field1"}};
    for (const auto& c : cases) {
        // A copy of North+F1's row under the name and tract.
        testsupport::ExecSql(m_path, std::string("CREATE TEMP TABLE Copy AS SELECT * FROM FieldTbl WHERE fieldName = "
                                                 "'North+F1'; UPDATE Copy SET fieldName = '") +
                                         c.compound + "', tractName = '" + c.tract +
                                         "'; INSERT INTO FieldTbl SELECT * FROM Copy; INSERT INTO PlanFieldTbl VALUES "
                                         "('O''Neil Farm', '" +
                                         c.compound + "', '2006 Plan', 0, '')");
        // Each case inserts its own row and plan link, so the loads do not interfere.
        const auto field = Load(kPlan, c.compound);
        EXPECT_EQ(field->GetFieldName(), c.field) << c.compound;
        EXPECT_EQ(field->GetTractName(), c.tract) << c.compound;
        // Saved again under the same name (a name without "+" is older than
        // the tract's part).
        if (std::string(c.compound).find('+') != std::string::npos) {
            EXPECT_EQ(field->MakeCompoundFieldName(), c.compound) << c.compound;
        }
    }
    // A name that does not begin with its row's tract.
    EXPECT_EQ(MessageOf([&] { CField::FieldNameFromCompoundName("South+F1", "North"); }),
              "There was a problem extracting the field name from db field: South+F1");
}

// Every season of the plan gets its season plan, also when the plan's
// history starts after its first season.
TEST_F(FieldFarmDbTest, AHistoryStartAfterThePlansFirstSeasonStillLoadsEverySeason) {
    // Moving the history start past the plan's end leaves the plan's own seasons as the only span
    // to load.
    testsupport::ExecSql(m_path, "UPDATE PlanTbl SET historyStartYear = 2027, historyStartSeason = 'Spring'");
    const auto field = Load();
    for (const char* season : {"Spring", "Summer"}) EXPECT_NE(field->GetSeasonPlan(2006, season), nullptr) << season;
    // With this history start, no history season before the plan is loaded.
    EXPECT_EQ(field->GetSeasonPlan(2005, "Fall"), nullptr);
    EXPECT_EQ(field->GetSeasonPlan(2006, "Fall"), nullptr);
    // The Spring manure application still loads into its season plan.
    EXPECT_EQ(field->GetSeasonPlan(2006, "Spring")->ManureApps().size(), 1u);
}

// Crop names and tillage that older versions wrote read in today's words,
// as the plan file's reader has them.
TEST_F(FieldFarmDbTest, LegacyCropNamesAndTillageReadInTodaysWords) {
    const struct {
        const char* stored;
        const char* crop;
        const char* prevCrop;
    } cases[] = {{"Alfalfa (hay)", "Alfalfa (hay), estab.", "Alfalfa (hay), estab."},
                 {"Orchard grass (hay)", "Orchard grass (hay), estab.", "Orchard grass (hay), estab."},
                 {"Alfalfa (hay), estab.", "Alfalfa (hay), estab.", "Alfalfa (hay), estab."},
                 {"Fallow", "Fallow", "None"},
                 {"Corn (grain)", "Corn (grain)", "Corn (grain)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The name is bound as a parameter, so names with parentheses and commas need no quoting.
        auto exec = [&](const std::string& sql) { Globals::g_farmDb->Execute(sql, {{"name", c.stored}}); };
        exec("UPDATE CropTbl SET cropName = :name, tillage = 'Conventional' WHERE planName = '2006 Plan'");
        exec("UPDATE FieldTbl SET prevCropName = :name WHERE fieldName = 'North+F1'");
        const auto field = Load();
        const CCrop* crop = field->GetCropAtDate(2006, "Summer");
        ASSERT_NE(crop, nullptr);
        EXPECT_EQ(crop->GetCropName(), c.crop);
        // The older tillage word "Conventional" reads as "Tilled" in every case.
        EXPECT_EQ(crop->GetTillage(), "Tilled");
        // For the previous crop, "Fallow" reads as "None", unlike the crop itself, which keeps
        // "Fallow".
        EXPECT_EQ(field->GetData().prevCropName, c.prevCrop);
    }
}

// A save writes anew only what the field holds: applications of seasons it
// holds no season plan for, which no load of the plan reads, stay.
TEST_F(FieldFarmDbTest, ASaveKeepsTheApplicationsOfSeasonsTheFieldDoesNotHold) {
    // Lime in Fall 2003 lies before the history start and the commercial application in Spring
    // 2009 after the plan's end, so the field holds no season plan for either.
    testsupport::ExecSql(m_path, R"sql(
INSERT INTO LimeAppTbl VALUES (8, 'O''Neil Farm', 'North+F1', '2006 Plan', 2003, 'Fall', 2, 0);
INSERT INTO ComAppTbl VALUES (9, 'O''Neil Farm', 'North+F1', '2006 Plan', 2009, 'Spring', 'Broadcast', 5, 0, 0);
INSERT INTO ComAppNoteTbl VALUES (9, 'Later', 'kept');
)sql");
    auto field = Load();
    // The field also gets a new application, so the save has something to write for the seasons it
    // holds.
    field->GetSeasonPlan(2006, "Summer")->AddCommercialApp("Topdress", 20, 0, 0);
    field->SaveToFile();
    EXPECT_THAT(Rows("SELECT year || ' ' || season || ' ' || amount FROM LimeAppTbl WHERE planName = '2006 Plan' "
                     "ORDER BY year"),
                ElementsAre("2003 Fall 2.0", "2005 Fall 1.5"));
    EXPECT_THAT(Rows("SELECT year || ' ' || season || ' ' || appMethod FROM ComAppTbl ORDER BY year, season"),
                ElementsAre("2006 Spring Broadcast", "2006 Summer Topdress", "2009 Spring Broadcast"));
    // "Later" now comes first by rowid, which shows that the save rewrote the notes of the held
    // application while leaving the unheld one's note in place.
    EXPECT_THAT(Rows("SELECT noteName FROM ComAppNoteTbl ORDER BY rowid"), ElementsAre("Later", "First", "Second"));
}

TEST_F(FieldFarmDbTest, KeysCompareExactly) {
    // Plan and field names are matched with their case: "2006 plan" finds no field, and the
    // message names the requested field.
    EXPECT_EQ(MessageOf([&] { Load("2006 plan"); }), "There is no field data for field North+F1 in O'Neil Farm");
    EXPECT_EQ(MessageOf([&] { Load(kPlan, "north+F1"); }), "There is no field data for field north+F1 in O'Neil Farm");
    // A soil whose symbol differs in case only is another soil.
    testsupport::ExecSql(m_path, "INSERT INTO SoilTbl VALUES ('O''Neil Farm', 'North+F1', '24B', 5)");
    EXPECT_EQ(Load()->Soils().size(), 3u);
}

TEST_F(FieldFarmDbTest, OverlappingCropRowsStopTheLoad) {
    // A copy of the 2006 crop running from Summer 2006 to Spring 2007 overlaps the corn of Spring
    // to Fall 2006.
    testsupport::ExecSql(
        m_path,
        "INSERT INTO CropTbl SELECT farmName, fieldName, planName, 2006, 'Summer', 'Soybeans (FS)', tillage, "
        "2007, 'Spring', yieldPerAcre, Nreq, Preq, Kreq, pctLegume, Nbal, Pbal, Kbal, legumeValue, "
        "NbalAfterCom, PbalAfterCom, KbalAfterCom, legumeCredit, residualNCredit, tillageRequired "
        "FROM CropTbl WHERE planName = '2006 Plan'");
    EXPECT_EQ(MessageOf([&] { Load(); }), "Failed loading F1 because of a time conflict in its rotation.");
}

// A crop the reference data does not know is refused at the import, as the
// plan file refuses it, so a plan the import accepts always opens again.
TEST_F(FieldFarmDbTest, ACropUnknownToTheReferenceDataStopsTheLoad) {
    testsupport::ExecSql(m_path, "UPDATE CropTbl SET cropName = 'No Such Crop' WHERE planName = '2006 Plan'");
    // The load checks each crop name against the reference values and stops at the first it cannot
    // find.
    EXPECT_EQ(MessageOf([&] { Load(); }), "There is no record for crop No Such Crop in VALUES.");
}

TEST_F(FieldFarmDbTest, AMissingPlanRowFailsAfterTheCropsWereRead) {
    // The field is in "2007 Plan", which has no plan row.
    EXPECT_EQ(MessageOf([&] { Load("2007 Plan"); }), "There is no data for plan 2007 Plan in " + m_path);
}

TEST_F(FieldFarmDbTest, AnOlderFileWithoutSoilTestsOrHistoricalApplicationsLoadsAndSavesTheRest) {
    // The old soil-test table is recreated with key columns only, and the historical-application
    // table is gone with its triggers.
    testsupport::ExecSql(m_path,
                         "DROP TRIGGER \"fldHistBioApp.CascadeDelete\"; DROP TRIGGER \"fldHistBioApp.CascadeUpdate\"; "
                         "DROP TABLE HistBioAppTbl; DROP TABLE SoilTestTbl; CREATE TABLE SoilTestTbl (farmName TEXT, "
                         "fieldName TEXT, year INTEGER, season TEXT)");
    auto field = Load();
    EXPECT_TRUE(field->GetSoilTests().empty());
    EXPECT_TRUE(field->GetHistBioApps().empty());
    EXPECT_EQ(field->Soils().size(), 2u);
    field->AddSoilTest(std::make_unique<CSoilTest>());
    field->SaveToFile();
    // The soil test added in memory is not written to the reduced table, and the save still
    // completes.
    EXPECT_THAT(Rows("SELECT count(*) FROM SoilTestTbl"), ElementsAre("0"));
}

TEST_F(FieldFarmDbTest, NoFarmFileIsRefused) {
    auto field = Load();
    // The crop pointer is taken while the file is open; the field keeps owning the crop.
    CCrop* crop = field->GetCropAtDate(2006, "Spring");
    // From here every load and save must refuse, each with its own message.
    Globals::g_farmDb.reset();
    const struct {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] { crop->SaveToFile(kFarm, kField, kPlan); }, "Cannot load data while no farm file is open."},
        {[&] { field->GetSeasonPlan(2006, "Spring")->LoadFromFile(kPlan, kFarm, kField); },
         "Cannot load application data when no farm file is open."},
        {[&] { field->SaveToFile(); }, "Cannot save field information while no farm file is open."},
        {[&] { Load(); }, "Cannot load field data for North+F1 when no farm file is open."},
        {[&] { field->Soils()[0]->SaveToFile(kFarm, kField); }, "Cannot save soil data when no farm file is open."},
        {[&] { crop->LoadFromFile(nullptr); }, "Tried to load data from an undefined recordset."},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message);
}

TEST_F(FieldFarmDbTest, RemovedSoilsAndSoilTestsLeaveTheirRowsAtTheNextSave) {
    auto field = Load();
    // The removals are queued in the field's delete list and carried out at the next save.
    field->RemoveSoil("4B");
    field->RemoveSoilTest(2005, "Fall");
    field->SaveToFile();
    EXPECT_THAT(Rows("SELECT muSym FROM SoilTbl WHERE fieldName = 'North+F1'"), ElementsAre("24b"));
    EXPECT_THAT(Rows("SELECT count(*) FROM SoilTestTbl"), ElementsAre("0"));
    // The delete is scoped to the field, so the other field's soil of the same symbol stays.
    EXPECT_THAT(Rows("SELECT muSym FROM SoilTbl WHERE fieldName = 'South+F2'"), ElementsAre("4B"));

    // Added again after the removal, the soil is written as a new row.
    field->AddSoil("4B", 10);
    field->SaveToFile();
    // After a successful save the delete list is cleared, so nothing is deleted twice.
    field->DeleteListSaved();
    EXPECT_THAT(field->DeleteList(), IsEmpty());
    EXPECT_THAT(Rows("SELECT muSym, percent FROM SoilTbl WHERE fieldName = 'North+F1' ORDER BY muSym"),
                ElementsAre("24b|40", "4B|10"));
}

TEST_F(FieldFarmDbTest, ASaveRolledBackKeepsTheDeleteListForTheNextOne) {
    testsupport::ExecSql(m_path, "UPDATE CropTbl SET tillageRequired = 0");
    const std::vector<std::string> before = FarmRows();
    auto field = Load();
    field->RemoveSoil("4B");
    field->GetSeasonPlan(2006, "Summer")->AddCommercialApp("Topdress", 20, 0, 0);
    {
        // Leaving this scope without a commit undoes the save's writes together with the drop, as
        // the snapshot equality after it shows.
        db::Transaction transaction(*Globals::g_farmDb);
        // The buffers are written last: everything before them is undone.
        Globals::g_farmDb->Execute("DROP TABLE BufferTbl");
        // Without the buffer table the save throws at its end, after everything else has been
        // written inside the transaction.
        EXPECT_THROW(field->SaveToFile(), RunTimeError);
    }
    EXPECT_EQ(FarmRows(), before);
    // The failed save keeps the queued soil removal, so the next save can still carry it out.
    EXPECT_EQ(field->DeleteList().size(), 1u);

    // With the table back after the rollback, this save writes both the removal and the new
    // application.
    field->SaveToFile();
    EXPECT_THAT(Rows("SELECT muSym FROM SoilTbl WHERE fieldName = 'North+F1'"), ElementsAre("24b"));
    EXPECT_THAT(Rows("SELECT appMethod FROM ComAppTbl ORDER BY year, season"), ElementsAre("Broadcast", "Topdress"));
}

TEST_F(FieldFarmDbTest, RemovingAFieldDeletesItsRowsInEveryPlan) {
    auto field = Load();
    // The removal is not limited to the loaded plan: the 2007 Plan rows go too.
    field->RemoveFromFile(kFarm);
    const char* tables[] = {"FieldTbl", "PlanFieldTbl", "SoilTbl",   "SoilTestTbl",    "BufferTbl",
                            "CropTbl",  "ManureAppTbl", "ComAppTbl", "BiosolidAppTbl", "LimeAppTbl"};
    for (const char* table : tables) {
        EXPECT_THAT(Rows(std::string("SELECT count(*) FROM ") + table + " WHERE fieldName = 'North+F1'"),
                    ElementsAre("0"))
            << table;
    }
    EXPECT_THAT(Rows("SELECT count(*) FROM ManureAppNoteTbl"), ElementsAre("0"));
    EXPECT_THAT(Rows("SELECT count(*) FROM ComAppNoteTbl"), ElementsAre("0"));
    // Only the other field remains in the file.
    EXPECT_THAT(Rows("SELECT fieldName FROM FieldTbl"), ElementsAre("South+F2"));
}

TEST_F(FieldFarmDbTest, TheFileRelationsCascadeBelowAField) {
    // Deleting the row by itself takes everything below it; renaming it
    // carries the rows below to the new name.
    Globals::g_farmDb->Execute("UPDATE FieldTbl SET fieldName = 'East+F1' WHERE fieldName = 'North+F1'");
    EXPECT_THAT(Rows("SELECT DISTINCT fieldName FROM CropTbl"), ElementsAre("East+F1"));
    EXPECT_THAT(Rows("SELECT DISTINCT fieldName FROM LimeAppTbl"), ElementsAre("East+F1"));
    Globals::g_farmDb->Execute("DELETE FROM FieldTbl WHERE fieldName = 'East+F1'");
    // Application notes have no field name, so their count is checked on its own below.
    for (const char* table : {"PlanFieldTbl", "SoilTbl", "BufferTbl", "CropTbl", "ManureAppTbl"}) {
        EXPECT_THAT(Rows(std::string("SELECT count(*) FROM ") + table + " WHERE fieldName = 'East+F1'"),
                    ElementsAre("0"))
            << table;
    }
    EXPECT_THAT(Rows("SELECT count(*) FROM ManureAppNoteTbl"), ElementsAre("0"));
}

TEST_F(FieldFarmDbTest, TheFileRelationsCascadeBelowAPlan) {
    // The manure rows link a storage to each plan, so the cascade can be seen keeping the other
    // plan's row.
    testsupport::ExecSql(m_path,
                         "INSERT INTO PlanManureTbl VALUES ('Pit', 'O''Neil Farm', '2006 Plan'), ('Pit', 'O''Neil "
                         "Farm', '2007 Plan')");
    Globals::g_farmDb->Execute("DELETE FROM PlanTbl WHERE planName = '2006 Plan'");
    EXPECT_THAT(Rows("SELECT planName FROM PlanFieldTbl"), ElementsAre("2007 Plan"));
    EXPECT_THAT(Rows("SELECT planName FROM PlanManureTbl"), ElementsAre("2007 Plan"));
    EXPECT_THAT(Rows("SELECT DISTINCT planName FROM CropTbl"), ElementsAre("2007 Plan"));
    EXPECT_THAT(Rows("SELECT DISTINCT planName FROM LimeAppTbl"), ElementsAre("2007 Plan"));
    // Every application row of the fixture belongs to "2006 Plan" except one lime row, so these
    // tables end up empty.
    for (const char* table : {"ManureAppTbl", "ComAppTbl", "BiosolidAppTbl", "ManureAppNoteTbl", "ComAppNoteTbl"}) {
        EXPECT_THAT(Rows(std::string("SELECT count(*) FROM ") + table), ElementsAre("0")) << table;
    }
    // The field and what it keeps in every plan stay.
    EXPECT_THAT(Rows("SELECT count(*) FROM SoilTbl"), ElementsAre("3"));
}

}  // namespace
