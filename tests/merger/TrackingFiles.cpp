/*
 * Builds source tracking files for the merger tests and reads results back as text.
 * WriteTrackingFile copies the blank template and fills it in one SQL transaction built from
 * SrcPlan values. Plans are numbered from 1, and tracts are numbered from 1 across all plans. Rows
 * and Count open a file read-only and turn each record into a "|"-joined string, so tests compare
 * tables as plain string lists.
 */
#include "TrackingFiles.h"

#include "platform/db/Database.h"
#include "support/SqlFixture.h"

#include <filesystem>

namespace mergertest {

namespace {

// Makes an SQL string literal by doubling each single quote, so it's becomes 'it''s'. Every text
// value goes through this, which is what lets names with apostrophes be inserted.
std::string Q(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// std::to_string prints six decimals, so 10.01 goes into the SQL as 10.010000.
std::string N(double value) { return std::to_string(value); }

}  // namespace

std::string TemplatePath() { return std::string(TILVAR_DATA_DIR) + "/BlankTrack.tvk"; }

void WriteTrackingFile(const std::string& path, const std::vector<SrcPlan>& plans) {
    // copy_file is called without overwrite options, so it throws if the path already exists; each
    // call needs a new file name.
    std::filesystem::copy_file(TemplatePath(), path);
    std::string sql = "BEGIN;";
    // Tract ids run on across plans, so when the first plan has one tract the second plan's first
    // tract gets id 2.
    int tractId = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SrcPlan& p = plans[i];
        // Plan i gets id i+1, and the same number serves as its operator id and client id.
        const std::string id = std::to_string(i + 1);
        sql += "INSERT INTO FarmTbl VALUES (" + Q(p.farm) + ");";
        sql += "INSERT INTO PlannerTbl VALUES (" + Q(p.planner) + ", 1234);";
        sql += "INSERT INTO OperatorTbl (operatorId, firstName, lastName, zip) VALUES (" + id + ", " + Q(p.firstName) +
               ", " + Q(p.lastName) + ", '40502');";
        // Without this row the plan's clientId refers to no client, which is how tests build a
        // broken file.
        if (p.withClient) sql += "INSERT INTO ClientTbl VALUES (" + id + ", " + Q(p.farm) + ", " + id + ");";
        sql +=
            "INSERT INTO PlanTbl (planId, clientId, plannerName, planDate, expDate, planCat, operationType, "
            "integrator, cropAcres, hayAcres, pastureAcres, specialtyAcres) VALUES (" +
            id + ", " + id + ", " + Q(p.planner) + ", " + Q(p.planDate) + ", " + Q(p.expDate) + ", " + Q(p.planCat) +
            ", " + Q(p.operationType) + ", " + Q(p.integrator) + ", " + N(p.crop) + ", " + N(p.hay) + ", " +
            N(p.pasture) + ", " + N(p.specialty) + ");";
        for (const std::string& reason : p.reasons) {
            sql += "INSERT INTO PlanReasonTbl VALUES (" + id + ", " + Q(reason) + ");";
        }
        for (const SrcTract& t : p.tracts) {
            const std::string tid = std::to_string(++tractId);
            sql += "INSERT INTO TractTbl VALUES (" + tid + ", " + Q(t.name) + ", " + Q(t.fsaNo) + ", " + Q(t.county) +
                   ", " + Q(t.hupCode) + ");";
            sql +=
                "INSERT INTO PlannedTractTbl (planId, tractId, acresCropLand, acresHayLand, acresPasture, "
                "acresSpecialty) VALUES (" +
                id + ", " + tid + ", " + N(t.crop) + ", " + N(t.hay) + ", " + N(t.pasture) + ", " + N(t.specialty) +
                ");";
        }
        for (const auto& [animal, number] : p.animals) {
            sql +=
                "INSERT INTO ConfinedAnimalTbl VALUES (" + id + ", " + Q(animal) + ", " + std::to_string(number) + ");";
        }
    }
    sql += "COMMIT;";
    // All inserts run as one BEGIN…COMMIT batch against the copied file.
    testsupport::ExecSql(path, sql);
}

std::vector<std::string> Rows(const std::string& path, const std::string& sql) {
    auto database = db::Database::Open(path, db::OpenMode::ReadOnly);
    db::Recordset rs = database->OpenSql(sql);
    std::vector<std::string> rows;
    const auto names = rs.FieldNames();
    // Field names are taken before this check, and an empty result returns an empty vector without
    // moving through the recordset.
    if (rs.RecordCount() == 0) return rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        std::string row;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const db::Value& v = rs.Field(names[i]);
            // Null fields become the text NULL, so they can be told apart from empty strings.
            row += (i > 0 ? "|" : "") + (v.IsNull() ? std::string("NULL") : v.AsText());
        }
        rows.push_back(row);
    }
    return rows;
}

std::size_t Count(const std::string& path, const std::string& table) {
    // Counts by fetching every row as text, so a table is counted through the same path as Rows.
    return Rows(path, "SELECT * FROM " + table).size();
}

}  // namespace mergertest
