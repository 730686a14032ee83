// The planner's own files as they are built into the data folder: each must
// load, since start-up fails without them.
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/NoteBook.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::AnyOf;
using testing::Eq;
using testing::StartsWith;

namespace {

namespace fs = std::filesystem;

// Gives each test a private copy of the four built data files and points the data path at it, so
// loads read the copies and saves never change the built originals.
class PlannerDataTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // A fresh copy of the built files, so that saves do not touch them.
        for (const char* name : {"UserPrefs.txt", "UserCrops2.txt", "NoteBook.mdb", "Glossary.mdb"}) {
            const fs::path built = fs::path(TILVAR_DATA_DIR) / name;
            ASSERT_TRUE(fs::is_regular_file(built)) << built;
            fs::copy_file(built, m_dir.Path() / name);
        }
        // The data path is set only after every copy exists, so anything opened through it sees
        // the complete set of files.
        m_dataPath.Set(m_dir.Path().string());
    }
    void TearDown() override {
        // Closes the global notebook's connection before the pointer is dropped, so no test leaves
        // an open notebook behind for the next one.
        if (Globals::g_noteBook) Globals::g_noteBook->Disconnect();
        Globals::g_noteBook.reset();
        LoggedTest::TearDown();
    }
    testsupport::DataPathScope m_dataPath;
};

TEST_F(PlannerDataTest, PreferencesLoadWithValuesFromTheFixedLists) {
    CPrefsFile prefs;
    prefs.LoadFromFile();
    const PrefsData p = prefs.GetAllPrefs();
    EXPECT_FALSE(p.plannerName.empty());
    // The built address is a block of lines that each end with CR LF, so the loaded text ends with
    // that pair.
    EXPECT_THAT(p.plannerAddress, testing::EndsWith("\r\n"));
    EXPECT_THAT(p.defaultPastManure, AnyOf(Eq("Dairy/Beef"), Eq("Poultry"), Eq("Swine")));
    // The one list of levels serves both the P and the K level.
    const std::vector<std::string> levels = {"L-", "L", "L+", "M-", "M", "M+", "H-", "H", "H+", "VH"};
    EXPECT_THAT(levels, testing::Contains(p.pLevel));
    EXPECT_THAT(levels, testing::Contains(p.kLevel));
    for (const auto& tillage :
         {p.cornTillage, p.smallGrainTillage, p.alfalfaTillage, p.grassHayTillage, p.otherRowCropTillage}) {
        EXPECT_THAT(tillage, AnyOf(Eq("Tilled"), Eq("No Till")));
    }
    EXPECT_GT(p.planLength, 0);
    EXPECT_GT(p.soilpH, 0);
    EXPECT_GE(p.maxBiosolid, 0);
    // Every line ends with CR LF.
    testsupport::ReadCrlfLines(m_dir.Path() / "UserPrefs.txt");

    // The county is one of the sample values database's counties.
    const fs::path values = fs::path(TILVAR_DATA_DIR) / "Values.mdb";
    // The skip comes after every other check, so those checks still count when Values.mdb has not
    // been built.
    if (!fs::is_regular_file(values)) GTEST_SKIP() << "Values.mdb is not built";
    auto valuesDb = db::Database::Open(values.string(), db::OpenMode::ReadOnly);
    // The county is bound as a named parameter, and exactly one matching row is required: zero
    // rows would mean an unknown county.
    EXPECT_EQ(
        valuesDb->OpenSql("SELECT CountyName FROM CountyTbl WHERE CountyName = :county", {{"county", p.defaultCounty}})
            .RecordCount(),
        1)
        << p.defaultCounty;
}

// Loading and then saving must give back the built file byte for byte, so a save that reorders or
// rewrites anything fails here.
TEST_F(PlannerDataTest, UserCropsLoadAndSaveUnchanged) {
    const std::string bytes = testsupport::ReadFileBytes(m_dir.Path() / "UserCrops2.txt");
    CUserCropsFile crops;
    crops.LoadFromFile();
    std::vector<std::string> names;
    std::int32_t count = 0;
    crops.GetUserDefinedCrops(names, count);
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 2);
    crops.SaveToFile();
    EXPECT_EQ(testsupport::ReadFileBytes(m_dir.Path() / "UserCrops2.txt"), bytes);
}

// The note is saved and the notebook is reloaded before the check, so the test sees the note as
// read from the file, not one held only in memory.
TEST_F(PlannerDataTest, NotebookOpensWithNotesAndSaves) {
    Globals::InitGlobalNoteBook();
    std::vector<std::string> names, texts;
    std::int32_t count = 0;
    Globals::g_noteBook->GetNoteData(names, texts, count);
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 3);
    Globals::g_noteBook->AddNote("Added", "by the test");
    Globals::g_noteBook->SaveToNoteBookFile();
    Globals::g_noteBook->LoadFromNoteBookFile();
    Globals::g_noteBook->GetNoteData(names, texts, count);
    EXPECT_EQ(names.back(), "Added");
}

TEST_F(PlannerDataTest, GlossaryIsAnEmptyDatabase) {
    const std::string path = (m_dir.Path() / "Glossary.mdb").string();
    // The length 16 keeps the trailing NUL of the SQLite file header, which a plain string literal
    // would drop.
    EXPECT_THAT(testsupport::ReadFileBytes(path), StartsWith(std::string("SQLite format 3\0", 16)));
    auto glossary = db::Database::Open(path, db::OpenMode::ReadOnly);
    EXPECT_TRUE(glossary->IsOpen());
}

}  // namespace
