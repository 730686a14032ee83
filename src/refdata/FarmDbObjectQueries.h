#pragma once

#include "platform/db/Database.h"

#include <vector>

// The saved queries through which fields, crops, soils, soil tests, buffers,
// applications, manure storages, animal groups, manure tests and biosolids
// read and write their rows of the farm database. Each selects by the names,
// years and seasons given as parameters (prmFarmName, prmFieldName,
// prmPlanName, prmYear, prmSeason, prmStorageName, prmGroupName,
// prmBiosolidName); the rows of one table come in the order they were added,
// and those queries are updatable. A farm's biosolids are biosolidQry's, with
// the plan's queries.
std::vector<db::SavedQuery> FarmDbObjectQueries();
