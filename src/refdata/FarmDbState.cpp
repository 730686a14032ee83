/*
 * Owns the open farm database as the global g_farmDb and adds helpers that work on it.
 * DeleteSoilTest removes a single soil test. RenameFieldForVersion4 gives a field its
 * tract-qualified name in FieldTbl and in every table keyed by field name. RemovePlanRows clears a
 * plan's storage and group rows and the rows of fields that have left the plan. OpenOrFail and
 * AsInteger give checked access to the database and to 16-bit values.
 */
#include "FarmDbState.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/FarmDbRecords.h"

#include <algorithm>
#include <limits>

namespace Globals {

// Null until a farm file is opened; Current and OpenOrFail treat null and closed the same way.
std::unique_ptr<db::Database> g_farmDb;

}  // namespace Globals

namespace FarmDb {

// Only the matching row with the lowest rowid is deleted, so if a field has two tests for the same
// season, the later one stays.
void DeleteSoilTest(db::Database& farmDb, const std::string& farmName, const std::string& fieldName, std::int32_t year,
                    const std::string& season) {
    farmDb.Execute(
        "DELETE FROM SoilTestTbl WHERE rowid = (SELECT rowid FROM SoilTestTbl WHERE farmName = :farmName "
        "AND fieldName = :fieldName AND year = :year AND season = :season ORDER BY rowid LIMIT 1)",
        {{"farmName", farmName}, {"fieldName", fieldName}, {"year", year}, {"season", season}});
}

}  // namespace FarmDb

namespace {

// The tables of the file that hold rows of a field under its farm and field
// names.
constexpr const char* kFieldRowTables[] = {"PlanFieldTbl", "CropTbl",      "SoilTbl",        "SoilTestTbl",
                                           "BufferTbl",    "ManureAppTbl", "BiosolidAppTbl", "ComAppTbl",
                                           "LimeAppTbl",   "HistBioAppTbl"};

}  // namespace

namespace FarmDb {

void RenameFieldForVersion4(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                            const std::string& tractName) {
    // For example, tract "North" and field "Creek" give "North+Creek".
    const std::string newName = tractName + "+" + fieldName;
    // Only the first FieldTbl row of that farm, field and tract is renamed, and Execute returns
    // how many rows it changed.
    const std::int32_t renamed = farmDb.Execute(
        "UPDATE FieldTbl SET fieldName = :newName WHERE rowid = (SELECT rowid FROM FieldTbl WHERE farmName = "
        ":farmName AND fieldName = :fieldName AND tractName = :tractName ORDER BY rowid LIMIT 1)",
        {{"newName", newName}, {"farmName", farmName}, {"fieldName", fieldName}, {"tractName", tractName}});
    // When no field row matched, the other tables keep the old name too.
    if (renamed == 0) return;
    // These tables have no tract column, so every row of the farm with the old field name is
    // renamed, whatever its tract.
    for (const char* table : kFieldRowTables) {
        // Tables or columns missing from older files are skipped.
        if (!HasColumns(farmDb, table, {"farmName", "fieldName"})) continue;
        farmDb.Execute(std::string("UPDATE \"") + table +
                           "\" SET fieldName = :newName WHERE farmName = :farmName AND fieldName = :fieldName",
                       {{"newName", newName}, {"farmName", farmName}, {"fieldName", fieldName}});
    }
}

// Fields named in fieldNames keep their plan rows, and every other field of the plan loses them.
// The plan's storage and group rows are all removed.
void RemovePlanRows(db::Database& farmDb, const std::string& farmName, const std::string& planName,
                    const std::vector<std::string>& fieldNames) {
    const db::Params plan = {{"farmName", farmName}, {"planName", planName}};
    farmDb.Execute("DELETE FROM PlanManureTbl WHERE farmName = :farmName AND planName = :planName", plan);
    farmDb.Execute("DELETE FROM FieldGroupTbl WHERE farmName = :farmName AND planName = :planName", plan);
    std::vector<std::string> gone;
    {
        // The block closes the recordset before any deletion runs, so the full list of names is
        // read first.
        db::Recordset rs = farmDb.OpenSql(
            "SELECT DISTINCT fieldName FROM PlanFieldTbl WHERE farmName = :farmName AND planName = :planName", plan);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            std::string name = Text(rs, "fieldName");
            if (std::find(fieldNames.begin(), fieldNames.end(), name) == fieldNames.end()) {
                gone.push_back(std::move(name));
            }
        }
    }
    for (const std::string& fieldName : gone) DeleteFieldPlanRows(farmDb, farmName, fieldName, planName);
}

}  // namespace FarmDb

namespace FarmDb {

// Like CurrentOrFail, but it checks g_farmDb directly.
db::Database& OpenOrFail(const char* source, const std::string& message) {
    if (!Globals::g_farmDb || !Globals::g_farmDb->IsOpen()) Globals::g_logFile.RaiseRunTimeError(source, message);
    return *Globals::g_farmDb;
}

// Values outside −32768..32767 fail as an overflow; 40000, for example, is rejected rather than
// wrapped.
std::int16_t AsInteger(const db::Value& value) {
    const std::int32_t number = value.AsLong();
    if (number < std::numeric_limits<std::int16_t>::min() || number > std::numeric_limits<std::int16_t>::max()) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, "FarmDb.AsInteger");
    }
    return static_cast<std::int16_t>(number);
}

}  // namespace FarmDb
