/*
 * Exercises CTrackingRows against a private copy of the blank tracking template. It covers
 * find-or-add against always-add for farms, operators, clients, reasons, animals and tracts, and
 * name matching through an optional key function. It also checks that tract keys remembered
 * between look-ups stay true to the table when another writer adds rows or a transaction is rolled
 * back. Each test starts from the template's row counts because the fixture copies a fresh file
 * per test.
 */
#include "support/TestSupport.h"

#include "platform/db/Database.h"
#include "refdata/TrackingQueries.h"
#include "refdata/TrackingRows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A blank tracking database of its own, copied from the data folder.
class TrackingRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = m_dir.File("track.tvk");
        // Writes go to the copy, so the template in the data folder is never changed.
        std::filesystem::copy_file(std::filesystem::path(TILVAR_DATA_DIR) / Tracking::kTemplateFileName, path);
        // The tracking query registry is handed to the database here, and HupCodeOf opens
        // TractByIdQry by name through it.
        m_db = db::Database::Open(path, db::OpenMode::ReadWrite, &TrackingQueries());
    }

    std::int32_t Count(const char* table) { return m_db->OpenTable(table).RecordCount(); }

    std::string HupCodeOf(std::int32_t tractId) {
        db::Recordset rs = m_db->OpenQuery("TractByIdQry", {{"prmTractId", tractId}});
        // Moves to the first row before reading; the tract id is expected to exist.
        rs.MoveFirst();
        return rs.Field("hupCode").AsText();
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<db::Database> m_db;
};

std::string LowerAscii(const std::string& text) {
    std::string lower = text;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, which would be
    // negative as plain char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Without a key function names match exactly: "Ridgeway" twice adds one row and "RIDGEWAY" adds a
// second. With LowerAscii, "ridgeway" matches an existing row, so the count stays 2.
TEST_F(TrackingRowsTest, EachProgramFindsNamesByItsOwnComparison) {
    Tracking::CTrackingRows exact(*m_db);
    exact.FindOrAddFarm("Ridgeway");
    exact.FindOrAddFarm("Ridgeway");
    exact.FindOrAddFarm("RIDGEWAY");
    EXPECT_EQ(Count("FarmTbl"), 2);
    Tracking::CTrackingRows ignoringCase(*m_db, LowerAscii);
    ignoringCase.FindOrAddFarm("ridgeway");
    EXPECT_EQ(Count("FarmTbl"), 2);
    const std::int32_t first = exact.FindOrAddOperator("Ann", "Lee");
    EXPECT_EQ(ignoringCase.FindOrAddOperator("ANN", "lee"), first);
    EXPECT_NE(exact.FindOrAddOperator("ANN", "lee"), first);
}

// Add* inserts on every call, while FindOrAdd* reuses a row only when all its keys match. A
// different operator id gives a third client. For reasons, the two adds plus the new "Permit" make
// 3. SetAnimal updates Beef in place and adds Swine, leaving 2 animal rows.
TEST_F(TrackingRowsTest, AddingAlwaysAddsAndFindingAddsOnce) {
    Tracking::CTrackingRows rows(*m_db);
    const std::int32_t op = rows.FindOrAddOperator("Ann", "Lee");
    const std::int32_t client = rows.AddClient("Ridgeway", op);
    EXPECT_NE(rows.AddClient("Ridgeway", op), client);
    EXPECT_EQ(Count("ClientTbl"), 2);
    EXPECT_EQ(rows.FindOrAddClient("Ridgeway", op), client);
    EXPECT_NE(rows.FindOrAddClient("Ridgeway", op + 1), client);
    EXPECT_EQ(Count("ClientTbl"), 3);

    Tracking::PlanRow plan;
    plan.clientId = client;
    const std::int32_t planId = rows.AddPlan(plan);
    rows.AddReason(planId, "Voluntary");
    rows.AddReason(planId, "Voluntary");
    rows.FindOrAddReason(planId, "Voluntary");
    rows.FindOrAddReason(planId, "Permit");
    EXPECT_EQ(Count("PlanReasonTbl"), 3);
    rows.AddAnimal(planId, "Beef", 10);
    rows.SetAnimal(planId, "Beef", 12);
    rows.SetAnimal(planId, "Swine", 5);
    EXPECT_EQ(Count("ConfinedAnimalTbl"), 2);
}

TEST_F(TrackingRowsTest, ATractFoundTakesTheHupCodeOnlyWhenSet) {
    Tracking::CTrackingRows rows(*m_db);
    const std::int32_t tract = rows.SetTract({"T1", "12", "Tidemoor", "0101"});
    // The existing tract is returned and its hupCode is left at 0101; only SetTract replaces it,
    // with 0303.
    EXPECT_EQ(rows.FindOrAddTract({"T1", "12", "Tidemoor", "0202"}), tract);
    EXPECT_EQ(HupCodeOf(tract), "0101");
    EXPECT_EQ(rows.SetTract({"T1", "12", "Tidemoor", "0303"}), tract);
    EXPECT_EQ(HupCodeOf(tract), "0303");
    // A different county makes a different tract, so the table now holds 2 rows.
    EXPECT_NE(rows.FindOrAddTract({"T1", "12", "Brennock", "0303"}), tract);
    EXPECT_EQ(Count("TractTbl"), 2);

    rows.SetPlannedTract(1, tract, {10, 0, 0, 0});
    rows.SetPlannedTract(1, tract, {12, 0, 0, 0});
    rows.AddPlannedTract(1, tract, {12, 0, 0, 0});
    // Setting the same planned tract twice keeps one row, and AddPlannedTract adds a second.
    EXPECT_EQ(Count("PlannedTractTbl"), 2);
}

// The tract keys are kept between look-ups; rows added by another writer,
// or undone, must never leave a stale id behind.
TEST_F(TrackingRowsTest, TractKeysFollowTheTable) {
    Tracking::CTrackingRows rows(*m_db, LowerAscii);
    Tracking::CTrackingRows other(*m_db);
    const std::int32_t north = rows.FindOrAddTract({"North", "12", "Tidemoor", "0101"});
    EXPECT_EQ(rows.FindOrAddTract({"NORTH", "12", "tidemoor", "0101"}), north);

    // Another writer's tract is found.
    const std::int32_t south = other.FindOrAddTract({"South", "12", "Tidemoor", "0101"});
    // This tract was added through the other instance after rows had already looked up North, yet
    // rows still finds it. Its 0202 hupCode is not applied.
    EXPECT_EQ(rows.FindOrAddTract({"south", "12", "Tidemoor", "0202"}), south);

    // A tract added and rolled back is forgotten with it.
    m_db->BeginTrans();
    const std::int32_t undone = rows.FindOrAddTract({"East", "7", "Brennock", "0303"});
    m_db->Rollback();
    // The rolled-back id must not be returned from memory, so East is added again; the table holds
    // North, South and East.
    const std::int32_t east = rows.FindOrAddTract({"East", "7", "Brennock", "0303"});
    EXPECT_EQ(HupCodeOf(east), "0303");
    EXPECT_EQ(Count("TractTbl"), 3);
    EXPECT_EQ(rows.FindOrAddTract({"east", "7", "BRENNOCK", ""}), east);
    (void)undone;

    // A row without a key value matches nothing; of two rows of one key the
    // first is found.
    m_db->Execute("INSERT INTO TractTbl (tractName, fsaNo, countyName) VALUES ('West', NULL, 'Tidemoor')");
    m_db->Execute("INSERT INTO TractTbl (tractName, fsaNo, countyName) VALUES ('Twice', '3', 'Tidemoor')");
    m_db->Execute("INSERT INTO TractTbl (tractName, fsaNo, countyName) VALUES ('TWICE', '3', 'Tidemoor')");
    // The NULL fsaNo row matches nothing, so West is added: 3 rows plus 3 inserted plus this one
    // makes 7.
    const std::int32_t west = rows.FindOrAddTract({"West", "", "Tidemoor", ""});
    EXPECT_GT(west, east);
    EXPECT_EQ(Count("TractTbl"), 7);
    const std::int32_t twice = rows.FindOrAddTract({"twice", "3", "tidemoor", ""});
    // LowerAscii matches both "Twice" rows; getting the same id as the exact-match instance shows
    // rows picked the first one, named "Twice".
    EXPECT_EQ(other.FindOrAddTract({"Twice", "3", "Tidemoor", ""}), twice);
    EXPECT_EQ(m_db->OpenSql("SELECT tractName FROM TractTbl WHERE tractId = " + std::to_string(twice))
                  .Field("tractName")
                  .AsText(),
              "Twice");
}

}  // namespace
