/*
 * Tests opening farm files and their step-by-step conversion to file format 5. SetUp installs a
 * conversion-step hook that records the version each step starts from in m_steps and throws when
 * that version equals m_failAt. This lets a test both see which steps ran and make one fail. Files
 * are built as SQLite databases from SQL scripts by MakeFile and opened with
 * Globals::OpenFarmFile. They are then inspected through Texts, which queries the global g_farmDb.
 * TearDown removes the hook and resets g_farmDb, so no test inherits an open farm database or a
 * recording hook.
 */
#include "refdata/FarmDbFile.h"
#include "refdata/FarmDbState.h"

#include "core/SharedState.h"
#include "platform/db/Database.h"
#include "support/Failures.h"
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::FullFailureOf;
using testsupport::RefusalOf;

namespace {

// The tables a file of the first format has, with a farm, a plan's field F1 of
// tract North and an animal group of 3 cycles.
constexpr const char* kVersion0Sql = R"sql(
CREATE TABLE FarmTbl (farmName TEXT, location TEXT, narrativeId INTEGER, hupCode TEXT);
CREATE UNIQUE INDEX "FarmTbl.PrimaryKey" ON FarmTbl (farmName);
CREATE TABLE TractTbl (farmName TEXT, tractName TEXT, tractNumber TEXT, narrativeId INTEGER, location TEXT,
  hupCode TEXT);
CREATE UNIQUE INDEX "TractTbl.PrimaryKey" ON TractTbl (farmName, tractName);
CREATE TABLE FieldTbl (farmName TEXT, fieldName TEXT, tractName TEXT, acres REAL);
CREATE UNIQUE INDEX "FieldTbl.PrimaryKey" ON FieldTbl (farmName, fieldName);
CREATE TABLE PlanFieldTbl (farmName TEXT, fieldName TEXT, planName TEXT);
CREATE TABLE CropTbl (farmName TEXT, fieldName TEXT, planName TEXT, cropName TEXT);
CREATE TABLE AnimalGroupTbl (farmName TEXT, manureStoreName TEXT, numCycles INTEGER);
INSERT INTO FarmTbl VALUES ('Home Farm', 'Tidemoor', -1, '0');
INSERT INTO TractTbl VALUES ('Home Farm', 'North', '12', -1, 'Tidemoor', '0');
INSERT INTO FieldTbl VALUES ('Home Farm', 'F1', 'North', 40);
INSERT INTO FieldTbl VALUES ('Home Farm', 'F2', '', 10);
INSERT INTO PlanFieldTbl VALUES ('Home Farm', 'F1', '2006 Plan');
INSERT INTO CropTbl VALUES ('Home Farm', 'F1', '2006 Plan', 'Corn, grain');
INSERT INTO AnimalGroupTbl VALUES ('Home Farm', 'Pit', 3);
)sql";

// The same farm as a file of format 3: the version table and what steps 0 to
// 3 added.
constexpr const char* kVersion3Sql = R"sql(
CREATE TABLE FileVersionTbl (FileVersion INTEGER);
CREATE UNIQUE INDEX "FileVersionTbl.TableKey" ON FileVersionTbl (FileVersion);
INSERT INTO FileVersionTbl VALUES (3);
CREATE TABLE FarmTbl (farmName TEXT, location TEXT, narrativeId INTEGER, hupCode TEXT, showSoils INTEGER,
  showCrops INTEGER, showWarnings INTEGER, showNarratives INTEGER);
CREATE TABLE TractTbl (farmName TEXT, tractName TEXT, tractNumber TEXT, narrativeId INTEGER, location TEXT,
  hupCode TEXT);
CREATE UNIQUE INDEX "TractTbl.PrimaryKey" ON TractTbl (farmName, tractName);
CREATE TABLE FieldTbl (farmName TEXT, fieldName TEXT, tractName TEXT, acres REAL, pctSlope REAL, slopeLen REAL,
  Pfactor REAL, Cfactor REAL, Rfactor REAL, Kfactor REAL, Tfactor REAL, maxErosionFactor REAL, Cmax REAL,
  erosion REAL);
CREATE TABLE PlanFieldTbl (farmName TEXT, fieldName TEXT, planName TEXT);
CREATE TABLE CropTbl (farmName TEXT, fieldName TEXT, planName TEXT, cropName TEXT, tillageRequired INTEGER);
CREATE TABLE AnimalGroupTbl (farmName TEXT, manureStoreName TEXT, obsolete INTEGER, numCycles REAL);
INSERT INTO FarmTbl VALUES ('Home Farm', 'Tidemoor', -1, '0', 0, 0, 0, 0);
INSERT INTO TractTbl VALUES ('Home Farm', 'North', '12', -1, 'Tidemoor', '0');
INSERT INTO FieldTbl VALUES ('Home Farm', 'F1', 'North', 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO PlanFieldTbl VALUES ('Home Farm', 'F1', '2006 Plan');
)sql";

class FarmDbFileTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // The hook gets the version being converted from, so 0 stands for the step from 0 to 1.
        Globals::SetConversionStepHook([this](std::int32_t from) {
            m_steps.push_back(from);
            // Throwing from inside the hook makes the step fail after it has begun, which lets
            // tests check that its partial changes are undone.
            if (from == m_failAt) throw std::runtime_error("injected failure");
        });
    }
    void TearDown() override {
        // An empty function removes the hook, so conversions in later tests are neither recorded
        // nor failed.
        Globals::SetConversionStepHook({});
        // Without this reset the global database would stay open into the next test.
        Globals::g_farmDb.reset();
        LoggedTest::TearDown();
    }

    std::string MakeFile(const char* sql) {
        // Every test that calls MakeFile writes to the same file name in its own fixture
        // directory.
        const std::string path = m_dir.File("farm.tvf");
        testsupport::CreateSqliteDb(path, sql);
        return path;
    }

    // Returns the first column of each result row as text, with NULL shown as "<null>" so it stays
    // distinct from an empty string; it needs a farm file open in g_farmDb.
    static std::vector<std::string> Texts(const std::string& sql) {
        std::vector<std::string> texts;
        db::Recordset rs = Globals::g_farmDb->OpenSql(sql);
        while (!rs.IsEOF()) {
            const db::Value& value = rs.Field(rs.FieldNames().front());
            texts.push_back(value.IsNull() ? "<null>" : value.AsText());
            rs.MoveNext();
        }
        return texts;
    }

    std::vector<std::int32_t> m_steps;
    // No version is -100, so by default no step fails.
    std::int32_t m_failAt = -100;
};

TEST_F(FarmDbFileTest, AFileWithoutTheVersionTableRunsEveryStepAndEndsWithOneRowOfFive) {
    Globals::OpenFarmFile(MakeFile(kVersion0Sql));

    // A file without the version table counts as version 0 and goes through all five steps.
    EXPECT_THAT(m_steps, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(Globals::ReadFileVersion(), 5);
    EXPECT_THAT(Texts("SELECT FileVersion FROM FileVersionTbl"), ElementsAre("5"));
    // 1 to 2: the old count kept, the same count as a number.
    EXPECT_THAT(Texts("SELECT obsolete FROM AnimalGroupTbl"), ElementsAre("3"));
    // typeof shows the count is now stored as a real number, 3.0, not as the integer 3.
    EXPECT_THAT(Texts("SELECT typeof(numCycles) || ' ' || numCycles FROM AnimalGroupTbl"), ElementsAre("real 3.0"));
    // 2 to 3: erosion values and the tillage flag start at 0.
    EXPECT_THAT(Texts("SELECT erosion FROM FieldTbl ORDER BY rowid"), ElementsAre("0", "0"));
    EXPECT_THAT(Texts("SELECT tillageRequired FROM CropTbl"), ElementsAre("0"));
    // 3 to 4: the field carries its tract; the rows that name it follow.
    EXPECT_THAT(Texts("SELECT fieldName FROM FieldTbl ORDER BY rowid"), ElementsAre("North+F1", "+F2"));
    EXPECT_THAT(Texts("SELECT fieldName FROM PlanFieldTbl"), ElementsAre("North+F1"));
    EXPECT_THAT(Texts("SELECT fieldName FROM CropTbl"), ElementsAre("North+F1"));
    // 0 to 1 and 4 to 5: the report options of existing farms are False.
    EXPECT_THAT(Texts("SELECT showSoils || showCrops || showWarnings || showNarratives || showSoilLoss FROM FarmTbl"),
                ElementsAre("00000"));
}

TEST_F(FarmDbFileTest, StepFourToFiveGivesTractsOwnerAndRevisionOnlyForNewRowsAndCascadesEvents) {
    Globals::OpenFarmFile(MakeFile(kVersion0Sql));
    EXPECT_THAT(Texts("SELECT coalesce(landOwner, '<null>') || '/' || coalesce(revisionValue, '<null>') FROM TractTbl"),
                ElementsAre("<null>/<null>"));

    // A row added after conversion gets "none specified" as owner and 1 as revision, whereas the
    // converted North row kept nulls.
    db::Recordset tracts = Globals::g_farmDb->OpenTable("TractTbl");
    tracts.AddNew();
    tracts.SetField("farmName", "Home Farm");
    tracts.SetField("tractName", "South");
    tracts.Update();
    EXPECT_EQ(tracts.Field("landOwner").AsText(), "none specified");
    EXPECT_EQ(tracts.Field("revisionValue").AsLong(), 1);

    // Adds an event for tract North and a buffer for field North+F1; deleting that tract and that
    // field must also remove these rows.
    Globals::g_farmDb->Execute(
        "INSERT INTO TractEventTbl (farmName, tractName, action, month, day, year) VALUES "
        "('Home Farm', 'North', 'Site visit', 3, 1, 2006)");
    Globals::g_farmDb->Execute(
        "INSERT INTO BufferTbl (farmName, fieldName, length, width) VALUES ('Home Farm', 'North+F1', 100, 10)");
    Globals::g_farmDb->Execute("DELETE FROM TractTbl WHERE tractName = 'North'");
    Globals::g_farmDb->Execute("DELETE FROM FieldTbl WHERE fieldName = 'North+F1'");
    EXPECT_THAT(Texts("SELECT count(*) FROM TractEventTbl"), ElementsAre("0"));
    EXPECT_THAT(Texts("SELECT count(*) FROM BufferTbl"), ElementsAre("0"));
}

TEST_F(FarmDbFileTest, AVersionThreeFileRunsOnlyTheLastTwoSteps) {
    Globals::OpenFarmFile(MakeFile(kVersion3Sql));

    // The version table says 3, so only the steps from 3 and from 4 run.
    EXPECT_THAT(m_steps, ElementsAre(3, 4));
    EXPECT_THAT(Texts("SELECT FileVersion FROM FileVersionTbl"), ElementsAre("5"));
    EXPECT_THAT(Texts("SELECT fieldName FROM FieldTbl"), ElementsAre("North+F1"));
    EXPECT_THAT(Texts("SELECT fieldName FROM PlanFieldTbl"), ElementsAre("North+F1"));
}

// A failing step leaves the file open at the version the step before
// recorded, with none of the failing step's changes; the next opening goes on
// from there.
TEST_F(FarmDbFileTest, AFailedStepLeavesTheFileAtTheLastCompletedVersion) {
    const std::string path = MakeFile(kVersion0Sql);
    // Steps 0 and 1 complete and step 2 fails, so the file should stay at version 2.
    m_failAt = 2;
    const testsupport::Failure failure = FullFailureOf([&] { Globals::OpenFarmFile(path); });

    EXPECT_EQ(failure.description, "injected failure");
    // The innermost sentence is the one the user sees.
    EXPECT_THAT(failure.userMessage, HasSubstr("There was a problem converting the file to the latest file version"));
    // The failed conversion still leaves the file open.
    ASSERT_TRUE(Globals::g_farmDb);
    EXPECT_EQ(Globals::ReadFileVersion(), 2);
    // pctSlope and tillageRequired arrive with step 2 to 3 and must be absent, while obsolete
    // arrives with step 1 to 2 and must remain.
    EXPECT_FALSE(Globals::g_farmDb->ColumnExists("FieldTbl", "pctSlope"));
    EXPECT_FALSE(Globals::g_farmDb->ColumnExists("CropTbl", "tillageRequired"));
    EXPECT_TRUE(Globals::g_farmDb->ColumnExists("AnimalGroupTbl", "obsolete"));

    m_failAt = -100;
    m_steps.clear();
    // Opening again resumes at the recorded version 2 and finishes the last three steps.
    Globals::OpenFarmFile(path);
    EXPECT_THAT(m_steps, ElementsAre(2, 3, 4));
    EXPECT_EQ(Globals::ReadFileVersion(), 5);
}

TEST_F(FarmDbFileTest, AFieldWithoutTractNameFailsStepThreeToFourAndKeepsVersionThree) {
    const std::string path = MakeFile(kVersion3Sql);
    // The new row has no tractName, so that column is NULL for step 3 to 4 to read.
    testsupport::ExecSql(path, "INSERT INTO FieldTbl (farmName, fieldName) VALUES ('Home Farm', 'F9')");

    EXPECT_EQ(testsupport::FailureOf([&] { Globals::OpenFarmFile(path); }), "Invalid use of Null");
    EXPECT_EQ(Globals::ReadFileVersion(), 3);
    // Neither field was renamed, because the failed step's changes were undone.
    EXPECT_THAT(Texts("SELECT fieldName FROM FieldTbl ORDER BY rowid"), ElementsAre("F1", "F9"));
}

TEST_F(FarmDbFileTest, TheBlankTemplateAndNewerFilesOpenUnchanged) {
    const std::string blank = m_dir.File("blank.tvf");
    // A copy is opened so the shipped template itself is never converted.
    std::filesystem::copy_file(std::string(TILVAR_DATA_DIR) + "/BlankFarm.tvf", blank);
    Globals::OpenFarmFile(blank);
    EXPECT_EQ(Globals::ReadFileVersion(), 5);

    // Version 6 is newer than any step handles, and reopening must neither convert nor lower it;
    // the empty m_steps shows that neither opening ran a step.
    Globals::g_farmDb->Execute("UPDATE FileVersionTbl SET FileVersion = 6");
    Globals::OpenFarmFile(blank);
    EXPECT_EQ(Globals::ReadFileVersion(), 6);
    EXPECT_TRUE(m_steps.empty());
}

TEST_F(FarmDbFileTest, AVersionWithoutAStepIsRefused) {
    // Steps exist only for versions 0 to 4, so -1 and 5 are both refused.
    for (const std::int32_t version : {-1, 5}) {
        EXPECT_EQ(RefusalOf([&] { Globals::ConvertFileToNextVersion(version); }),
                  "There is no conversion routine for file format version " + std::to_string(version));
    }
}

TEST_F(FarmDbFileTest, AFileThatCannotBeOpenedLeavesNoFarmDatabaseOpen) {
    // A good file is opened first, so the test shows that a failed open clears an already open
    // database.
    Globals::OpenFarmFile(MakeFile(kVersion3Sql));
    const std::string missing = m_dir.File("missing.tvf");
    EXPECT_THAT(testsupport::MessageOf([&] { Globals::OpenFarmFile(missing); }),
                HasSubstr("There was an unexpected error while opening file " + missing + ": "));
    EXPECT_FALSE(Globals::g_farmDb);
}

TEST_F(FarmDbFileTest, TheLastEditedPlanIsTheFirstRowOrNone) {
    std::string farmName = "unchanged";
    std::string planName = "unchanged";
    bool found = true;
    // With no farm file open, the call is refused before anything is read.
    EXPECT_EQ(RefusalOf([&] { Globals::GetLastEditedPlanInfo(farmName, planName, found); }),
              "Cannot read last edited farm and plan names with no farm file open");

    Globals::OpenFarmFile(MakeFile(kVersion3Sql));
    // An empty table gives found false and leaves both names as they were.
    Globals::g_farmDb->Execute("CREATE TABLE LastEditedTbl (farmName TEXT, planName TEXT)");
    Globals::GetLastEditedPlanInfo(farmName, planName, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(farmName, "unchanged");

    // With two rows, the first one is returned.
    Globals::g_farmDb->Execute("INSERT INTO LastEditedTbl VALUES ('Home Farm', '2006 Plan'), ('Other', 'Plan')");
    Globals::GetLastEditedPlanInfo(farmName, planName, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(farmName, "Home Farm");
    EXPECT_EQ(planName, "2006 Plan");
}

}  // namespace
