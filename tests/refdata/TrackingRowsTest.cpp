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
        std::filesystem::copy_file(std::filesystem::path(TILVAR_DATA_DIR) / Tracking::kTemplateFileName, path);
        m_db = db::Database::Open(path, db::OpenMode::ReadWrite, &TrackingQueries());
    }

    std::int32_t Count(const char* table) { return m_db->OpenTable(table).RecordCount(); }

    std::string HupCodeOf(std::int32_t tractId) {
        db::Recordset rs = m_db->OpenQuery("TractByIdQry", {{"prmTractId", tractId}});
        rs.MoveFirst();
        return rs.Field("hupCode").AsText();
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<db::Database> m_db;
};

bool SameIgnoringAsciiCase(const db::Value& column, const std::string& text) {
    if (column.IsNull()) return false;
    const std::string value = column.AsText();
    if (value.size() != text.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(value[i])) != std::tolower(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

TEST_F(TrackingRowsTest, EachProgramFindsNamesByItsOwnComparison) {
    Tracking::CTrackingRows exact(*m_db);
    exact.FindOrAddFarm("Ridgeway");
    exact.FindOrAddFarm("Ridgeway");
    exact.FindOrAddFarm("RIDGEWAY");
    EXPECT_EQ(Count("FarmTbl"), 2);
    Tracking::CTrackingRows ignoringCase(*m_db, SameIgnoringAsciiCase);
    ignoringCase.FindOrAddFarm("ridgeway");
    EXPECT_EQ(Count("FarmTbl"), 2);
    const std::int32_t first = exact.FindOrAddOperator("Ann", "Lee");
    EXPECT_EQ(ignoringCase.FindOrAddOperator("ANN", "lee"), first);
    EXPECT_NE(exact.FindOrAddOperator("ANN", "lee"), first);
}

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
    EXPECT_EQ(rows.FindOrAddTract({"T1", "12", "Tidemoor", "0202"}), tract);
    EXPECT_EQ(HupCodeOf(tract), "0101");
    EXPECT_EQ(rows.SetTract({"T1", "12", "Tidemoor", "0303"}), tract);
    EXPECT_EQ(HupCodeOf(tract), "0303");
    EXPECT_NE(rows.FindOrAddTract({"T1", "12", "Brennock", "0303"}), tract);
    EXPECT_EQ(Count("TractTbl"), 2);

    rows.SetPlannedTract(1, tract, {10, 0, 0, 0});
    rows.SetPlannedTract(1, tract, {12, 0, 0, 0});
    rows.AddPlannedTract(1, tract, {12, 0, 0, 0});
    EXPECT_EQ(Count("PlannedTractTbl"), 2);
}

}  // namespace
