#pragma once

#include "platform/db/Database.h"

#include <vector>

// The saved queries of the older farm database (".tvf"), defined by the
// program: the application-note queries, each selecting one application's
// notes by its id (:prmAppId). All three are updatable.
const db::QueryRegistry& FarmDbQueries();

// The queries of the file's version, the last plan saved, farms, plans,
// tracts with their events, field groups, and the names of a plan's fields,
// storages and groups; every value is a parameter.
std::vector<db::SavedQuery> FarmDbPlanQueries();
