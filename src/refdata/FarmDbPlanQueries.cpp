/*
 * Lists the saved queries at the level of the file and the plan: the format version, the
 * last-edited plan, a farm, a plan, tracts and their events, field groups, a farm's biosolids, and
 * lists of the names of a plan's tracts, groups, fields and storages. Queries that return whole
 * rows select _rowid_ and name their table for editing. The name-list queries return a single
 * column and give an empty table. FarmDbQueries adds this list after the object queries.
 */
#include "FarmDbQueries.h"

// FileVersionQry sorts by FileVersion descending, so its first row carries the highest version
// recorded. LastEditedQry and FileVersionQry take no parameters because each reads its table
// whole. biosolidQry returns all of a farm's biosolids, while BiosolidRowQry selects one by name.
std::vector<db::SavedQuery> FarmDbPlanQueries() {
    return {
        {"FileVersionQry",
         "SELECT _rowid_ AS _rowid_, FileVersion FROM FileVersionTbl ORDER BY FileVersion DESC",
         "FileVersionTbl",
         {}},
        {"LastEditedQry",
         "SELECT _rowid_ AS _rowid_, farmName, planName FROM LastEditedTbl ORDER BY _rowid_",
         "LastEditedTbl",
         {}},
        {"FarmQry",
         "SELECT _rowid_ AS _rowid_, * FROM FarmTbl WHERE farmName = :prmFarmName ORDER BY _rowid_",
         "FarmTbl",
         {"prmFarmName"}},
        {"PlanQry",
         "SELECT _rowid_ AS _rowid_, * FROM PlanTbl WHERE farmName = :prmFarmName AND planName = :prmPlanName "
         "ORDER BY _rowid_",
         "PlanTbl",
         {"prmFarmName", "prmPlanName"}},
        {"TractQry",
         "SELECT _rowid_ AS _rowid_, * FROM TractTbl WHERE farmName = :prmFarmName AND tractName = :prmTractName "
         "ORDER BY _rowid_",
         "TractTbl",
         {"prmFarmName", "prmTractName"}},
        {"TractNamesQry",
         "SELECT tractName FROM TractTbl WHERE farmName = :prmFarmName ORDER BY _rowid_",
         "",
         {"prmFarmName"}},
        {"TractEventQry",
         "SELECT _rowid_ AS _rowid_, * FROM TractEventTbl WHERE farmName = :prmFarmName AND tractName = "
         ":prmTractName ORDER BY _rowid_",
         "TractEventTbl",
         {"prmFarmName", "prmTractName"}},
        {"FieldGroupQry",
         "SELECT _rowid_ AS _rowid_, * FROM FieldGroupTbl WHERE farmName = :prmFarmName AND planName = "
         ":prmPlanName AND fieldGroupName = :prmFieldGroupName ORDER BY _rowid_",
         "FieldGroupTbl",
         {"prmFarmName", "prmPlanName", "prmFieldGroupName"}},
        {"FieldGroupNamesQry",
         "SELECT fieldGroupName FROM FieldGroupTbl WHERE farmName = :prmFarmName AND planName = :prmPlanName "
         "ORDER BY _rowid_",
         "",
         {"prmFarmName", "prmPlanName"}},
        {"PlanFieldNamesQry",
         "SELECT fieldName FROM PlanFieldTbl WHERE farmName = :prmFarmName AND planName = :prmPlanName "
         "ORDER BY _rowid_",
         "",
         {"prmFarmName", "prmPlanName"}},
        {"PlanManureNamesQry",
         "SELECT manureStoreName FROM PlanManureTbl WHERE farmName = :prmFarmName AND planName = :prmPlanName "
         "ORDER BY _rowid_",
         "",
         {"prmFarmName", "prmPlanName"}},
        {"biosolidQry",
         "SELECT _rowid_ AS _rowid_, * FROM BiosolidTbl WHERE farmName = :prmFarmName ORDER BY _rowid_",
         "BiosolidTbl",
         {"prmFarmName"}},
    };
}
