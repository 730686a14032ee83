/*
 * Provides the helpers that farm-database readers and writers share: finding the open database,
 * reading nullable columns, positioning a recordset to write, logging and re-raising errors,
 * probing for columns, and cascading deletes. All the deletes go through DeleteRows, which removes
 * an application's notes before the application rows their subquery depends on, then clears each
 * table named in the list. PlanManureStoreNames and DeleteUnusedManureStores are meant to be used
 * as a pair around a plan's deletion: the names are gathered first, and storages that no plan
 * still uses are removed afterwards.
 */
#include "FarmDbRecords.h"

#include "FarmDbState.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace FarmDb {

// A database that exists but is closed counts as none, the same as one that was never created.
db::Database* Current() { return Globals::g_farmDb && Globals::g_farmDb->IsOpen() ? Globals::g_farmDb.get() : nullptr; }

// Failing with a logged run-time error turns a missing database into an error the caller can
// report; the returned reference is used only when Current found an open database.
db::Database& CurrentOrFail(const char* source, const std::string& missingText) {
    db::Database* farmDb = Current();
    if (farmDb == nullptr) Globals::g_logFile.RaiseRunTimeError(source, missingText);
    return *farmDb;
}

// TextOr gives "" for a null column, so a caller cannot tell an empty text from a missing one.
std::string Text(const db::Recordset& rs, const char* column) { return rs.Field(column).TextOr(""); }

// The null check comes before AsBool, so a column with no value reads as false.
bool Flag(const db::Recordset& rs, const char* column) {
    const db::Value& value = rs.Field(column);
    return !value.IsNull() && value.AsBool();
}

// Only the first row of a non-empty set is edited; any further rows are left as they are.
void EditFirstOrAddNew(db::Recordset& rs) {
    if (rs.RecordCount() == 0) {
        rs.AddNew();
    } else {
        rs.MoveFirst();
        rs.Edit();
    }
}

// The current error's text is read once and used three times: for the log, for the user's message,
// and for the raise. For example, userText "Could not save the plan" with a failure text "disk
// full" gives the user "Could not save the plan: disk full".
void RethrowLogged(std::string_view procName, std::string_view userText, LogPairs pairs) {
    const std::string description = CurrentErrorDescription();
    Globals::g_logFile.LogRunTimeError(procName, description, pairs);
    Globals::g_logFile.SetUserMessage(std::string(userText) + ": " + description);
    Globals::g_logFile.RaiseRunTimeError(procName, description);
}

// Unlike RethrowLogged, the failure's text goes only to the log and the raised error, not to the
// user.
void RethrowLoggedSentence(std::string_view procName, std::string_view userText, LogPairs pairs) {
    const std::string description = CurrentErrorDescription();
    Globals::g_logFile.LogRunTimeError(procName, description, pairs);
    Globals::g_logFile.SetUserMessage(userText);
    Globals::g_logFile.RaiseRunTimeError(procName, description);
}

// The table is checked first, and the first missing column returns false. An empty column list
// returns true whenever the table exists.
bool HasColumns(const db::Database& farmDb, const char* table, std::initializer_list<const char*> columns) {
    if (!farmDb.TableExists(table)) return false;
    for (const char* column : columns) {
        if (!farmDb.ColumnExists(table, column)) return false;
    }
    return true;
}

namespace {

// The placeholders here are bound by the Params passed to Execute, not by the prm-named parameters
// of the saved queries.
const char* const kFieldInPlan = "farmName = :farmName AND fieldName = :fieldName AND planName = :planName";

// Deletes the rows of the tables that match the condition (on the tables'
// own columns), the notes of the applications among them first: they find
// their application by its id.
void DeleteRows(db::Database& farmDb, std::initializer_list<const char*> tables, const std::string& where,
                const db::Params& params) {
    // Each application table paired with its note table and the id column that links a note to its
    // application.
    const struct {
        const char* appTable;
        const char* noteTable;
        const char* idColumn;
    } kinds[] = {{"ManureAppTbl", "ManureAppNoteTbl", "manureAppId"},
                 {"BiosolidAppTbl", "BiosolidAppNoteTbl", "biosolidAppId"},
                 {"ComAppTbl", "ComAppNoteTbl", "comAppId"}};
    // Only application tables that appear in the caller's list have their notes removed.
    for (const auto& kind : kinds) {
        if (std::find_if(tables.begin(), tables.end(),
                         [&](const char* table) { return std::string_view(table) == kind.appTable; }) == tables.end()) {
            continue;
        }
        // Older files may lack a note table or an application table; a kind is skipped unless both
        // exist.
        if (!farmDb.TableExists(kind.noteTable) || !farmDb.TableExists(kind.appTable)) continue;
        // The notes go first because the subquery finds the application ids through the rows that
        // the condition still matches. Once the application rows are gone, the subquery would
        // select nothing and the notes would stay.
        farmDb.Execute(std::string("DELETE FROM ") + kind.noteTable + " WHERE " + kind.idColumn + " IN (SELECT " +
                           kind.idColumn + " FROM " + kind.appTable + " WHERE " + where + ")",
                       params);
    }
    // Tables are cleared in the order listed, and missing ones are skipped. The same condition
    // applies to every table, so every listed table needs its columns.
    for (const char* table : tables) {
        if (farmDb.TableExists(table)) farmDb.Execute(std::string("DELETE FROM ") + table + " WHERE " + where, params);
    }
}

}  // namespace

// FieldGroupTbl and PlanTbl are not in the list, so the plan's groups and its own row stay.
void DeletePlanRows(db::Database& farmDb, const std::string& farmName, const std::string& planName) {
    DeleteRows(
        farmDb,
        {"ManureAppTbl", "BiosolidAppTbl", "ComAppTbl", "LimeAppTbl", "CropTbl", "PlanFieldTbl", "PlanManureTbl"},
        "farmName = :farmName AND planName = :planName", {{"farmName", farmName}, {"planName", planName}});
}

// The field's rows in other plans, and its FieldTbl, soil and buffer rows, are not touched.
void DeleteFieldPlanRows(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                         const std::string& planName) {
    DeleteRows(farmDb, {"ManureAppTbl", "BiosolidAppTbl", "ComAppTbl", "LimeAppTbl", "CropTbl", "PlanFieldTbl"},
               kFieldInPlan, {{"farmName", farmName}, {"fieldName", fieldName}, {"planName", planName}});
}

void DeleteFieldPlanCrops(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                          const std::string& planName) {
    DeleteRows(farmDb, {"CropTbl"}, kFieldInPlan,
               {{"farmName", farmName}, {"fieldName", fieldName}, {"planName", planName}});
}

void DeleteFieldPlanApps(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                         const std::string& planName, std::int32_t firstSeason, std::int32_t lastSeason) {
    // The season's number as Globals::ConvertYearAndSeasonToNumSeasons counts it.
    const std::string seasonNumber =
        "(year * 4 + CASE season WHEN 'Spring' THEN 0 WHEN 'Summer' THEN 1 WHEN 'Fall' THEN 2 WHEN 'Winter' THEN 3 "
        "END)";
    // BETWEEN includes both ends. For example, 2020 Fall counts as 2020 × 4 + 2 = 8082, so
    // firstSeason = lastSeason = 8082 removes only that season. A season that is not a name gives
    // NULL from the CASE, and such a row is never matched.
    DeleteRows(farmDb, {"ManureAppTbl", "BiosolidAppTbl", "ComAppTbl", "LimeAppTbl"},
               std::string(kFieldInPlan) + " AND " + seasonNumber + " BETWEEN :firstSeason AND :lastSeason",
               {{"farmName", farmName},
                {"fieldName", fieldName},
                {"planName", planName},
                {"firstSeason", firstSeason},
                {"lastSeason", lastSeason}});
}

// There is no plan in the condition, so the field's rows in every plan of the farm go, and
// FieldTbl is cleared last.
void DeleteFieldRows(db::Database& farmDb, const std::string& farmName, const std::string& fieldName) {
    DeleteRows(farmDb,
               {"ManureAppTbl", "BiosolidAppTbl", "ComAppTbl", "LimeAppTbl", "CropTbl", "PlanFieldTbl", "SoilTbl",
                "SoilTestTbl", "BufferTbl", "HistBioAppTbl", "FieldTbl"},
               "farmName = :farmName AND fieldName = :fieldName", {{"farmName", farmName}, {"fieldName", fieldName}});
}

// DISTINCT removes duplicate names and null names are left out; without ORDER BY the names come in
// no set order.
std::vector<std::string> PlanManureStoreNames(db::Database& farmDb, const std::string& farmName,
                                              const std::string& planName) {
    std::vector<std::string> names;
    db::Recordset rs = farmDb.OpenSql(
        "SELECT DISTINCT manureStoreName FROM PlanManureTbl WHERE farmName = :farmName AND planName = :planName AND "
        "manureStoreName IS NOT NULL",
        {{"farmName", farmName}, {"planName", planName}});
    for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(Text(rs, "manureStoreName"));
    return names;
}

void DeleteUnusedManureStores(db::Database& farmDb, const std::string& farmName,
                              const std::vector<std::string>& storageNames) {
    // The names have to be gathered before the plan's PlanManureTbl rows are deleted, because
    // PlanManureStoreNames cannot find them afterwards.
    for (const std::string& name : storageNames) {
        const db::Params storage = {{"farmName", farmName}, {"storageName", name}};
        // A storage counts as unused only when no PlanManureTbl row of any plan of the farm names
        // it.
        const std::string unused =
            "farmName = :farmName AND NOT EXISTS (SELECT 1 FROM PlanManureTbl WHERE farmName = :farmName AND "
            "manureStoreName = :storageName)";
        // None of these three deletes touches PlanManureTbl, so their order does not change which
        // rows go.
        farmDb.Execute("DELETE FROM AnimalGroupTbl WHERE manureStoreName = :storageName AND " + unused, storage);
        farmDb.Execute("DELETE FROM ManureTestTbl WHERE storageName = :storageName AND " + unused, storage);
        farmDb.Execute("DELETE FROM ManureStoreTbl WHERE manureStoreName = :storageName AND " + unused, storage);
    }
}

}  // namespace FarmDb
