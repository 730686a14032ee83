#include "FarmDbRecords.h"

#include "FarmDbState.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <initializer_list>

namespace FarmDb {

db::Database* Current() { return Globals::g_farmDb && Globals::g_farmDb->IsOpen() ? Globals::g_farmDb.get() : nullptr; }

db::Database& CurrentOrFail(const char* source, const std::string& missingText) {
    db::Database* farmDb = Current();
    if (farmDb == nullptr) Globals::g_logFile.RaiseRunTimeError(source, missingText);
    return *farmDb;
}

std::string Text(const db::Recordset& rs, const char* column) { return rs.Field(column).TextOr(""); }

bool Flag(const db::Recordset& rs, const char* column) {
    const db::Value& value = rs.Field(column);
    return !value.IsNull() && value.AsBool();
}

void EditFirstOrAddNew(db::Recordset& rs) {
    if (rs.RecordCount() == 0) {
        rs.AddNew();
    } else {
        rs.MoveFirst();
        rs.Edit();
    }
}

void RethrowLogged(std::string_view procName, std::string_view userText, LogPairs pairs) {
    const std::string description = CurrentErrorDescription();
    Globals::g_logFile.LogRunTimeError(procName, description, pairs);
    Globals::g_logFile.SetUserMessage(std::string(userText) + ": " + description);
    Globals::g_logFile.RaiseRunTimeError(procName, description);
}

void RethrowLoggedSentence(std::string_view procName, std::string_view userText, LogPairs pairs) {
    const std::string description = CurrentErrorDescription();
    Globals::g_logFile.LogRunTimeError(procName, description, pairs);
    Globals::g_logFile.SetUserMessage(userText);
    Globals::g_logFile.RaiseRunTimeError(procName, description);
}

bool HasColumns(const db::Database& farmDb, const char* table, std::initializer_list<const char*> columns) {
    if (!farmDb.TableExists(table)) return false;
    for (const char* column : columns) {
        if (!farmDb.ColumnExists(table, column)) return false;
    }
    return true;
}

namespace {

// Deletes the rows of the tables that match the condition (on the tables'
// own farmName, fieldName and planName columns), application notes first:
// they find their application by its id.
void DeleteRows(db::Database& farmDb, std::initializer_list<const char*> tables, const std::string& where,
                const db::Params& params) {
    const struct {
        const char* appTable;
        const char* noteTable;
        const char* idColumn;
    } kinds[] = {{"ManureAppTbl", "ManureAppNoteTbl", "manureAppId"},
                 {"BiosolidAppTbl", "BiosolidAppNoteTbl", "biosolidAppId"},
                 {"ComAppTbl", "ComAppNoteTbl", "comAppId"}};
    for (const auto& kind : kinds) {
        if (!farmDb.TableExists(kind.noteTable) || !farmDb.TableExists(kind.appTable)) continue;
        farmDb.Execute(std::string("DELETE FROM ") + kind.noteTable + " WHERE " + kind.idColumn + " IN (SELECT " +
                           kind.idColumn + " FROM " + kind.appTable + " WHERE " + where + ")",
                       params);
    }
    for (const char* table : tables) {
        if (farmDb.TableExists(table)) farmDb.Execute(std::string("DELETE FROM ") + table + " WHERE " + where, params);
    }
}

}  // namespace

void DeletePlanRows(db::Database& farmDb, const std::string& farmName, const std::string& planName) {
    DeleteRows(
        farmDb,
        {"ManureAppTbl", "BiosolidAppTbl", "ComAppTbl", "LimeAppTbl", "CropTbl", "PlanFieldTbl", "PlanManureTbl"},
        "farmName = :farmName AND planName = :planName", {{"farmName", farmName}, {"planName", planName}});
}

void DeleteFieldPlanRows(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                         const std::string& planName) {
    DeleteRows(farmDb, {"ManureAppTbl", "BiosolidAppTbl", "ComAppTbl", "LimeAppTbl", "CropTbl"},
               "farmName = :farmName AND fieldName = :fieldName AND planName = :planName",
               {{"farmName", farmName}, {"fieldName", fieldName}, {"planName", planName}});
}

void DeleteFieldRows(db::Database& farmDb, const std::string& farmName, const std::string& fieldName) {
    DeleteRows(farmDb,
               {"ManureAppTbl", "BiosolidAppTbl", "ComAppTbl", "LimeAppTbl", "CropTbl", "PlanFieldTbl", "SoilTbl",
                "SoilTestTbl", "BufferTbl", "HistBioAppTbl", "FieldTbl"},
               "farmName = :farmName AND fieldName = :fieldName", {{"farmName", farmName}, {"fieldName", fieldName}});
}

void DeleteUnusedManureStores(db::Database& farmDb, const std::string& farmName) {
    const db::Params farm = {{"farmName", farmName}};
    const std::string unused =
        "SELECT manureStoreName FROM ManureStoreTbl WHERE farmName = :farmName AND manureStoreName NOT IN (SELECT "
        "manureStoreName FROM PlanManureTbl WHERE farmName = :farmName AND manureStoreName IS NOT NULL)";
    farmDb.Execute("DELETE FROM AnimalGroupTbl WHERE farmName = :farmName AND manureStoreName IN (" + unused + ")",
                   farm);
    farmDb.Execute("DELETE FROM ManureTestTbl WHERE farmName = :farmName AND storageName IN (" + unused + ")", farm);
    farmDb.Execute("DELETE FROM ManureStoreTbl WHERE farmName = :farmName AND manureStoreName IN (" + unused + ")",
                   farm);
}

}  // namespace FarmDb
