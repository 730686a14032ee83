/*
 * Tests how manure storages, biosolids and season-plan applications are written to the farm
 * database, read back from it and removed from it, and how a plan's rows are deleted. Each test
 * gets a fresh farm file built from the schema and opened read-write as the global farm database,
 * with the saved-query set, on top of the model fixture's copy of the data. Tests drive the
 * objects' own save and load calls, then read the tables back through Rows or seed them directly
 * with ExecSql on the same path. Farm and storage names hold apostrophes, so every value must be
 * quoted correctly to reach the database.
 */
#include "support/Failures.h"
#include "support/FarmFiles.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"
#include "support/SqlFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/FarmDbQueries.h"
#include "refdata/FarmDbRecords.h"
#include "refdata/FarmDbState.h"
#include "sources/Biosolid.h"
#include "sources/ManureStorage.h"
#include "sources/SeasonPlan.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <set>

using testing::ElementsAre;
using testsupport::MessageOf;

namespace {

// SQL written by hand in these tests doubles the apostrophe, as 'O''Neil Farm'.
constexpr const char* kFarm = "O'Neil Farm";
// Together with farm and plan, the field name picks out a plan's application rows.
constexpr const char* kField = "North+F1";

class SourcesFarmDbTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_path = m_dir.File("Farm.tvf");
        // The file must exist with its schema before Open. m_dir is usable here only because
        // ModelTest::SetUp has already run.
        testsupport::CreateFarmFile(m_path);
        // Installs the database as the global that the saved objects use; FarmDbQueries supplies
        // named queries such as BiosolidQry.
        Globals::g_farmDb = db::Database::Open(m_path, db::OpenMode::ReadWrite, &FarmDbQueries());
    }
    void TearDown() override {
        // Dropped before the base teardown, which clears the rest of the global model state.
        Globals::g_farmDb.reset();
        ModelTest::TearDown();
    }

    // Runs the SQL on the open farm database and joins each row's fields with '|', in FieldNames
    // order, with '-' where TextOr finds no text. For example, a row of Smith's Pit, Liquid
    // Slurry, 25 and 7 becomes "Smith's Pit|Liquid Slurry|25|7".
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        auto rs = Globals::g_farmDb->OpenSql(sql);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            std::string row;
            for (const auto& name : rs.FieldNames()) row += (row.empty() ? "" : "|") + rs.Field(name).TextOr("-");
            rows.push_back(row);
        }
        return rows;
    }

    // A storage whose name holds an apostrophe, with two animal groups and two
    // manure tests, the later one with Ca, Mg and moisture.
    static std::unique_ptr<CManureStorage> SampleStorage() {
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Smith's Pit", "Pit", "Liquid Slurry", 500, 1200, 2, 25, "Fall", true, 3000, 50, 12, 40, 30,
                          7, 100, 20, "Poultry", 0});
        for (const char* name : {"Cows", "Heifers"}) {
            auto group = std::make_unique<CAnimalGroup>();
            group->SetProperties({name, "Dairy Cow", 120, 90, 25, 25, 25, 25, 6, 1, 1400, 1.1, 321.5});
            storage->AddAnimalGroupObject(std::move(group));
        }
        storage->AddManureTest(2005, "Fall", 10, 4, 6, 8);
        auto test = std::make_unique<CManureTest>();
        test->SetProperties({2006, "Spring", 11, 5, 7, 9, 2.5, 1.25, 91});
        storage->AddManureTestObject(std::move(test));
        return storage;
    }

    std::string m_path;
};

TEST_F(SourcesFarmDbTest, AStorageSavedTwiceLeavesOneRowOfEachAndKeepsCaAndMg) {
    const auto storage = SampleStorage();
    // Saving twice under the same plan must replace rows, not append them. Saving under a second
    // plan adds only a link row in PlanManureTbl, while the storage, group and test rows stay
    // single.
    storage->SaveToFile(kFarm, "2006 Plan");
    storage->SaveToFile(kFarm, "2006 Plan");
    storage->SaveToFile(kFarm, "2007 Plan");
    EXPECT_THAT(Rows("SELECT manureStoreName, manureType, startingManurePct, NPE FROM ManureStoreTbl"),
                ElementsAre("Smith's Pit|Liquid Slurry|25|7"));
    EXPECT_THAT(Rows("SELECT planName FROM PlanManureTbl ORDER BY planName"), ElementsAre("2006 Plan", "2007 Plan"));
    EXPECT_THAT(Rows("SELECT animalGroupName, annualProduction FROM AnimalGroupTbl ORDER BY rowid"),
                ElementsAre("Cows|321.5", "Heifers|321.5"));
    // Rows come out in year order. The 2005 test shows 0 for Ca, Mg and moisture because the short
    // AddManureTest form never sets them.
    EXPECT_THAT(Rows("SELECT year, season, TKN, Ca, Mg, pctMoisture FROM ManureTestTbl ORDER BY year"),
                ElementsAre("2005|Fall|10|0|0|0", "2006|Spring|11|2.5|1.25|91"));

    // Groups and tests taken out of the storage leave no row.
    storage->RemoveAnimalGroup("Heifers");
    // Removing from the object alone changes nothing on disk; the rows go only when the storage is
    // saved again.
    storage->RemoveManureTest(2005, "Fall");
    storage->SaveToFile(kFarm, "2006 Plan");
    EXPECT_THAT(Rows("SELECT animalGroupName FROM AnimalGroupTbl"), ElementsAre("Cows"));
    EXPECT_THAT(Rows("SELECT year FROM ManureTestTbl"), ElementsAre("2006"));
}

TEST_F(SourcesFarmDbTest, AStorageLoadsBackAsItWasSaved) {
    const auto saved = SampleStorage();
    saved->SaveToFile(kFarm, "2006 Plan");
    // Tests stored out of date order load in date order.
    testsupport::ExecSql(m_path,
                         "INSERT INTO ManureTestTbl VALUES ('O''Neil Farm', 'Smith''s Pit', 2004, 'Winter', 1, 1, 1, "
                         "1, 0, 0, 0)");
    // The same test is added to the saved object so both sides hold it, and the comparison then
    // shows that loading sorts the 2004 test ahead of the later ones.
    saved->AddManureTest(2004, "Winter", 1, 1, 1, 1);

    CManureStorage loaded;
    loaded.LoadFromFile(kFarm, "2006 Plan", "Smith's Pit");
    // The objects are compared by their written text records, which covers every saved property at
    // once.
    EXPECT_EQ(testsupport::RecordLines(loaded, m_dir.File("loaded.txt")),
              testsupport::RecordLines(*saved, m_dir.File("saved.txt")));
}

TEST_F(SourcesFarmDbTest, StorageFailuresNameTheirCause) {
    const auto storage = SampleStorage();
    storage->SaveToFile(kFarm, "2006 Plan");
    CManureStorage other;
    // Asking for a plan the storage was never saved under reports the storage as missing, not as
    // empty.
    EXPECT_EQ(MessageOf([&] { other.LoadFromFile(kFarm, "2007 Plan", "Smith's Pit"); }),
              "There is no data in the farm file for a storage named Smith's Pit");
    // Duplicates the 2005 test row, so the load meets two tests at one date and refuses.
    testsupport::ExecSql(m_path, "INSERT INTO ManureTestTbl SELECT * FROM ManureTestTbl WHERE year = 2005");
    CManureStorage twice;
    EXPECT_EQ(MessageOf([&] { twice.LoadFromFile(kFarm, "2006 Plan", "Smith's Pit"); }),
              "There is already a manure test defined at that date.");

    // Counted before the failing save so that afterwards it can be shown nothing was written.
    const std::vector<std::string> before = Rows("SELECT count(*) FROM AnimalGroupTbl");
    // With no global farm database, save and load each refuse with their own message.
    Globals::g_farmDb.reset();
    EXPECT_EQ(MessageOf([&] { storage->SaveToFile(kFarm, "2006 Plan"); }),
              "Cannot save manure store data while no farm file is open.");
    EXPECT_EQ(MessageOf([&] { other.LoadFromFile(kFarm, "2006 Plan", "Smith's Pit"); }),
              "Cannot read manure storage data when no farm file is open.");
    // Reopened only to read the count from the same file.
    Globals::g_farmDb = db::Database::Open(m_path, db::OpenMode::ReadWrite, &FarmDbQueries());
    EXPECT_EQ(Rows("SELECT count(*) FROM AnimalGroupTbl"), before);
}

TEST_F(SourcesFarmDbTest, BiosolidRowsFollowTheFarmAndTheName) {
    CBiosolid cake;
    cake.SetData(
        {"Bob's \"Cake\"", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, true, 300, true});
    cake.SaveToFile(kFarm);
    // Rows are kept per farm. Saving under a second farm adds a row, while the later save under
    // the first farm updates that farm's row in place, as the rowid order shows.
    cake.SaveToFile("Other Farm");
    BiosolidData changed = cake.GetData();
    changed.pH = 8;
    cake.SetData(changed);
    cake.SaveToFile(kFarm);
    EXPECT_THAT(Rows("SELECT farmName, pH FROM BiosolidTbl ORDER BY rowid"),
                ElementsAre("O'Neil Farm|8", "Other Farm|7"));

    // The query is filtered by farm, so only the O'Neil Farm row can come back.
    auto rs = Globals::g_farmDb->OpenQuery("BiosolidQry", {{"prmFarmName", kFarm}});
    CBiosolid loaded;
    loaded.LoadFromCurrentRecord(rs);
    BiosolidData expected = cake.GetData();
    expected.bpr = false;  // not stored
    const BiosolidData data = loaded.GetData();
    EXPECT_EQ(data.name, expected.name);
    EXPECT_EQ(data.pH, 8);
    EXPECT_EQ(data.annualAvailAmount, 300);
    EXPECT_TRUE(data.limited);
    EXPECT_FALSE(data.bpr);
    EXPECT_EQ(loaded.GetPIFertilizerType(), 6);

    cake.RemoveFromFile(kFarm);
    cake.RemoveFromFile(kFarm);  // no row left: nothing happens
    EXPECT_THAT(Rows("SELECT farmName FROM BiosolidTbl"), ElementsAre("Other Farm"));
    // After that single row, MoveNext leaves no current record, which LoadFromCurrentRecord
    // refuses.
    rs.MoveNext();
    EXPECT_EQ(MessageOf([&] { loaded.LoadFromCurrentRecord(rs); }), "There is no record to load the biosolid from.");
}

TEST_F(SourcesFarmDbTest, ApplicationsTakeTheirRowIdsAndKeepTheirNotes) {
    CSeasonPlan plan;
    plan.SetData(2006, "Spring");
    plan.AddManureAppObject(std::make_unique<CManureApp>());
    CManureApp& manure = *plan.ManureApps()[0];
    manure.SetProperties({0, "Incorporated within 24 hours", 12.5, "Dairy", 50, 30, 40, 5, 3, 1, 0.5});
    manure.AddNote("Lane", "Inject");
    manure.AddNote("Weather", "Dry days only");
    auto bio = std::make_unique<CBiosolidApp>();
    bio->SetProperties({1, "Incorporated within 1-7 days", 2, "Cake", 20, 15, 5, 4, 2, 1.5, 0.4});
    bio->AddNote("B", "b");
    plan.AddBiosolidAppObject(std::move(bio));
    auto com = std::make_unique<CComFertilizerApp>();
    com->SetProperties(2, "Banded", 30, 10, 0);
    plan.AddCommercialAppObject(std::move(com));
    auto lime = std::make_unique<CLimeApp>();
    lime->SetProperties(3, 1.5, true);
    plan.AddLimeAppObject(std::move(lime));
    // Seeds a row with id 41, so the application saved next takes 42. This shows the id comes from
    // the table's counter and not from the value given in SetProperties.
    testsupport::ExecSql(m_path, "INSERT INTO ManureAppTbl (manureAppId) VALUES (41)");

    // The save writes the new id back into the object, and the notes are stored under that id.
    plan.SaveToFile("2006 Plan", kFarm, kField);
    EXPECT_EQ(manure.GetAppId(), 42) << "the row's counter";
    EXPECT_THAT(Rows("SELECT manureAppId, noteName FROM ManureAppNoteTbl ORDER BY rowid"),
                ElementsAre("42|Lane", "42|Weather"));
    // After the save, the plan's next id must lie past 42.
    EXPECT_GT(plan.GetNextAppIdValue(), 42);

    CSeasonPlan loaded;
    loaded.SetData(2006, "Spring");
    // Rows are selected by plan, farm, field and the plan's own year and season, so SetData must
    // come first.
    loaded.LoadFromFile("2006 Plan", kFarm, kField);
    ASSERT_EQ(loaded.ManureApps().size(), 1u);
    EXPECT_EQ(loaded.ManureApps()[0]->GetNotes().size(), 2u);
    double n = 0;
    double r1 = 0;
    double r2 = 0;
    double r3 = 0;
    double r4 = 0;
    // GetNValues fills five out-parameters; only the last is checked, against the 0.5 that was
    // saved.
    loaded.ManureApps()[0]->GetNValues(n, r1, r2, r3, r4);
    EXPECT_EQ(r4, 0.5);
    ASSERT_EQ(loaded.BiosolidApps().size(), 1u);
    loaded.BiosolidApps()[0]->GetResidualForYear(3, r3);
    EXPECT_EQ(r3, 0) << "the year-3 residual has no column";
    EXPECT_EQ(loaded.BiosolidApps()[0]->GetAppliedLime(), 0.4);
    ASSERT_EQ(loaded.CommercialApps().size(), 1u);
    EXPECT_EQ(loaded.CommercialApps()[0]->GetAppMethod(), "Banded");
    ASSERT_EQ(loaded.LimeApps().size(), 1u);
    std::int32_t id = 0;
    double amount = 0;
    bool fromBiosolid = false;
    loaded.LimeApps()[0]->GetData(id, amount, fromBiosolid);
    EXPECT_EQ(amount, 1.5);
    EXPECT_TRUE(fromBiosolid);

    // Another season, plan or field selects nothing; reading again appends.
    CSeasonPlan summer;
    summer.SetData(2006, "Summer");
    summer.LoadFromFile("2006 Plan", kFarm, kField);
    summer.SetData(2006, "Spring");
    // The plan name differs only in case, and it still matches nothing.
    summer.LoadFromFile("2006 plan", kFarm, kField);
    EXPECT_TRUE(summer.ManureApps().empty());
    loaded.LoadFromFile("2006 Plan", kFarm, kField);
    EXPECT_EQ(loaded.ManureApps().size(), 2u);
}

TEST_F(SourcesFarmDbTest, PlanRowsGoWithoutTouchingOtherPlansOrTheFarmsObjects) {
    testsupport::ExecSql(m_path, R"sql(
INSERT INTO PlanFieldTbl VALUES ('O''Neil Farm', 'North+F1', 'A', 0, ''), ('O''Neil Farm', 'North+F1', 'B', 0, '');
INSERT INTO CropTbl (farmName, fieldName, planName) VALUES ('O''Neil Farm', 'North+F1', 'A'),
  ('O''Neil Farm', 'North+F1', 'B');
INSERT INTO ManureAppTbl (manureAppId, farmName, fieldName, planName) VALUES (1, 'O''Neil Farm', 'North+F1', 'A'),
  (2, 'O''Neil Farm', 'North+F1', 'B');
INSERT INTO ManureAppNoteTbl VALUES (1, 'a', 'a'), (2, 'b', 'b');
INSERT INTO SoilTbl VALUES ('O''Neil Farm', 'North+F1', '4B', 100);
INSERT INTO ManureStoreTbl (farmName, manureStoreName) VALUES ('O''Neil Farm', 'Pit A'), ('O''Neil Farm', 'Pit B'),
  ('O''Neil Farm', 'Shared');
INSERT INTO PlanManureTbl VALUES ('Pit A', 'O''Neil Farm', 'A'), ('Pit B', 'O''Neil Farm', 'B'),
  ('Shared', 'O''Neil Farm', 'A'), ('Shared', 'O''Neil Farm', 'B');
INSERT INTO AnimalGroupTbl (farmName, manureStoreName, animalGroupName) VALUES ('O''Neil Farm', 'Pit A', 'Cows');
INSERT INTO ManureTestTbl (farmName, storageName, year) VALUES ('O''Neil Farm', 'Pit A', 2006);
)sql");
    // Deleting plan A removes A's field, crop, application and note rows and A's storage links.
    // Plan B's rows and the farm's soil rows stay.
    FarmDb::DeletePlanRows(*Globals::g_farmDb, kFarm, "A");
    EXPECT_THAT(Rows("SELECT planName FROM PlanFieldTbl"), ElementsAre("B"));
    EXPECT_THAT(Rows("SELECT planName FROM CropTbl"), ElementsAre("B"));
    EXPECT_THAT(Rows("SELECT noteName FROM ManureAppNoteTbl"), ElementsAre("b"));
    EXPECT_THAT(Rows("SELECT manureStoreName FROM PlanManureTbl ORDER BY rowid"), ElementsAre("Pit B", "Shared"));
    EXPECT_THAT(Rows("SELECT muSym FROM SoilTbl"), ElementsAre("4B"));

    // Of the two names given, only Pit A loses its store row, because Shared is still linked to
    // plan B; Pit A's animal groups and tests go with it.
    FarmDb::DeleteUnusedManureStores(*Globals::g_farmDb, kFarm, {"Pit A", "Shared"});
    EXPECT_THAT(Rows("SELECT manureStoreName FROM ManureStoreTbl ORDER BY rowid"), ElementsAre("Pit B", "Shared"));
    EXPECT_THAT(Rows("SELECT count(*) FROM AnimalGroupTbl"), ElementsAre("0"));
    EXPECT_THAT(Rows("SELECT count(*) FROM ManureTestTbl"), ElementsAre("0"));
}

TEST_F(SourcesFarmDbTest, EverySavedQueryRunsOnTheBlankFileUnderItsOwnName) {
    std::set<std::string> names;
    for (const db::SavedQuery& query : FarmDbQueries().All()) {
        std::string lower = query.name;
        // Names are compared lower-cased, so two queries that differ only in case count as a
        // clash.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(names.insert(lower).second) << "two queries named " << query.name;
        db::Params params;
        // Each parameter is bound to 1 just so that the query can be opened.
        for (const auto& parameter : query.parameters) params.emplace_back(parameter, 1);
        EXPECT_NO_THROW(Globals::g_farmDb->OpenQuery(query.name, params)) << query.name;
    }
}

}  // namespace
