/*
 * Helpers shared by the database tests. Failure turns a thrown RunTimeError into a return value,
 * so tests can compare its number and text. MakeCropDb builds a fresh file whose CropTbl rows
 * later tests rely on by name and by order.
 */
#pragma once

#include "core/RunTimeError.h"
#include "platform/db/Database.h"

#include <memory>
#include <string>

namespace dbtest {

// The failure a call raised; number 0 when it raised none.
template <class F>
RunTimeError Failure(F&& call) {
    // Only RunTimeError is caught; any other exception leaves the helper and fails the test.
    try {
        call();
    } catch (const RunTimeError& e) {
        return e;
    }
    return RunTimeError(0, "", "");
}

// A new file with CropTbl holding Corn, Soybeans and Wheat.
inline std::unique_ptr<db::Database> MakeCropDb(const std::string& path, const db::QueryRegistry* registry = nullptr) {
    using db::ColumnType;
    auto database = db::Database::Create(path, registry);
    database->CreateTable(
        "CropTbl",
        {{"CropName", ColumnType::Text, {}}, {"Yield", ColumnType::Double, {}}, {"Veggie", ColumnType::Boolean, {}}});
    db::Recordset rs = database->OpenTable("CropTbl");
    const struct {
        const char* name;
        double yield;
        bool veggie;
    } rows[] = {{"Corn", 150.0, false}, {"Soybeans", 45.5, false}, {"Wheat", 60.0, true}};
    // Rows go in array order, one AddNew, SetField, Update cycle each.
    for (const auto& r : rows) {
        rs.AddNew();
        rs.SetField("CropName", r.name);
        rs.SetField("Yield", r.yield);
        rs.SetField("Veggie", r.veggie);
        rs.Update();
    }
    return database;
}

}  // namespace dbtest
