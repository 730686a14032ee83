/*
 * Collects the saved queries through which single farm objects read and write their rows: a field,
 * its soils, tests, buffers and crops, a season's applications, a manure storage with its groups
 * and tests, and a biosolid. Most entries come from Rows, which selects every column of one table
 * plus its _rowid_ and names that table as the query's third member; the joined queries
 * (FieldDataQry, PlanStorageQry) and PlanSpanQry give an empty table there instead. FarmDbQueries
 * adds the whole list to its registry, where callers find each query by name and bind the listed
 * parameters.
 */
#include "FarmDbObjectQueries.h"

#include <string>

namespace {

// The rows of one table that match the criteria, editable.
db::SavedQuery Rows(const char* name, const char* table, const std::string& where,
                    std::vector<std::string> parameters) {
    // The condition is pasted into the text as given, so it may use only named placeholders, not
    // values; ordering by _rowid_ returns rows in the order they were added. For example,
    // Rows("FieldRowQry", "FieldTbl", kFarmField, ...) yields "SELECT _rowid_ AS _rowid_, * FROM
    // FieldTbl WHERE farmName = :prmFarmName AND fieldName = :prmFieldName ORDER BY _rowid_".
    return {name, std::string("SELECT _rowid_ AS _rowid_, * FROM ") + table + " WHERE " + where + " ORDER BY _rowid_",
            table, std::move(parameters)};
}

// Conditions that narrow step by step: the farm, then one field of it, then that field in one
// plan.
const char* const kFarm = "farmName = :prmFarmName";
const char* const kFarmField = "farmName = :prmFarmName AND fieldName = :prmFieldName";
const char* const kFarmFieldPlan = "farmName = :prmFarmName AND fieldName = :prmFieldName AND planName = :prmPlanName";
// One field in one plan in one season, matched on the year and the season's text exactly.
const char* const kSeason =
    "farmName = :prmFarmName AND fieldName = :prmFieldName AND planName = :prmPlanName AND year = :prmYear AND "
    "season = :prmSeason";

}  // namespace

// Each parameter list names the placeholders of its query's condition, so changing a condition
// means changing its list too.
std::vector<db::SavedQuery> FarmDbObjectQueries() {
    // Parameter lists shared by the queries that use kFarmField, kFarmFieldPlan and kSeason.
    const std::vector<std::string> farmField = {"prmFarmName", "prmFieldName"};
    const std::vector<std::string> farmFieldPlan = {"prmFarmName", "prmFieldName", "prmPlanName"};
    const std::vector<std::string> season = {"prmFarmName", "prmFieldName", "prmPlanName", "prmYear", "prmSeason"};
    // Manure tests name their storage in a column called storageName, while the other storage
    // tables use manureStoreName; both are bound from :prmStorageName.
    return {
        // One biosolid of a farm (biosolidQry lists them all).
        Rows("BiosolidRowQry", "BiosolidTbl", std::string(kFarm) + " AND biosolidName = :prmBiosolidName",
             {"prmFarmName", "prmBiosolidName"}),
        // A field: its own row, its row in a plan, and both joined.
        Rows("FieldRowQry", "FieldTbl", kFarmField, farmField),
        Rows("PlanFieldRowQry", "PlanFieldTbl", kFarmFieldPlan, farmFieldPlan),
        {"FieldDataQry",
         "SELECT FieldTbl.*, PlanFieldTbl.planName AS planName, PlanFieldTbl.inFieldGroup AS inFieldGroup, "
         "PlanFieldTbl.fieldGroupName AS fieldGroupName FROM PlanFieldTbl INNER JOIN FieldTbl ON "
         "PlanFieldTbl.farmName = FieldTbl.farmName AND PlanFieldTbl.fieldName = FieldTbl.fieldName WHERE "
         "PlanFieldTbl.farmName = :prmFarmName AND PlanFieldTbl.fieldName = :prmFieldName AND "
         "PlanFieldTbl.planName = :prmPlanName ORDER BY PlanFieldTbl._rowid_",
         "", farmFieldPlan},
        // What a field owns.
        Rows("FieldSoilsQry", "SoilTbl", kFarmField, farmField),
        Rows("FieldSoilTestsQry", "SoilTestTbl", kFarmField, farmField),
        Rows("FieldBuffersQry", "BufferTbl", kFarmField, farmField),
        Rows("FieldHistBioAppsQry", "HistBioAppTbl", kFarmField, farmField),
        Rows("FieldCropsQry", "CropTbl", kFarmFieldPlan, farmFieldPlan),
        // The time span of a plan.
        {"PlanSpanQry",
         "SELECT startYear, startSeason, historyStartYear, historyStartSeason, lastYear, lastSeason FROM PlanTbl "
         "WHERE farmName = :prmFarmName AND planName = :prmPlanName ORDER BY _rowid_",
         "",
         {"prmFarmName", "prmPlanName"}},
        // The applications of one season of a field in a plan.
        Rows("ManureAppsQry", "ManureAppTbl", kSeason, season),
        Rows("BiosolidAppsQry", "BiosolidAppTbl", kSeason, season),
        Rows("ComAppsQry", "ComAppTbl", kSeason, season),
        Rows("LimeAppsQry", "LimeAppTbl", kSeason, season),
        // A manure storage, its use by a plan, its animal groups and tests.
        Rows("ManureStoreRowQry", "ManureStoreTbl", std::string(kFarm) + " AND manureStoreName = :prmStorageName",
             {"prmFarmName", "prmStorageName"}),
        Rows("PlanManureRowQry", "PlanManureTbl",
             std::string(kFarm) + " AND planName = :prmPlanName AND manureStoreName = :prmStorageName",
             {"prmFarmName", "prmPlanName", "prmStorageName"}),
        {"PlanStorageQry",
         "SELECT PlanManureTbl.planName AS planName, ManureStoreTbl.* FROM PlanManureTbl INNER JOIN ManureStoreTbl "
         "ON ManureStoreTbl.manureStoreName = PlanManureTbl.manureStoreName AND ManureStoreTbl.farmName = "
         "PlanManureTbl.farmName WHERE PlanManureTbl.planName = :prmPlanName AND PlanManureTbl.farmName = "
         ":prmFarmName AND PlanManureTbl.manureStoreName = :prmStorageName ORDER BY PlanManureTbl._rowid_",
         "",
         {"prmFarmName", "prmPlanName", "prmStorageName"}},
        Rows("StorageAnimalGroupsQry", "AnimalGroupTbl", std::string(kFarm) + " AND manureStoreName = :prmStorageName",
             {"prmFarmName", "prmStorageName"}),
        Rows("AnimalGroupRowQry", "AnimalGroupTbl",
             std::string(kFarm) + " AND manureStoreName = :prmStorageName AND animalGroupName = :prmGroupName",
             {"prmFarmName", "prmStorageName", "prmGroupName"}),
        Rows("StorageManureTestsQry", "ManureTestTbl", std::string(kFarm) + " AND storageName = :prmStorageName",
             {"prmFarmName", "prmStorageName"}),
        Rows("ManureTestRowQry", "ManureTestTbl",
             std::string(kFarm) + " AND storageName = :prmStorageName AND year = :prmYear AND season = :prmSeason",
             {"prmFarmName", "prmStorageName", "prmYear", "prmSeason"}),
    };
}
