#pragma once

#include "platform/db/Database.h"

// The saved queries of the older farm database (".tvf"), defined by the
// program: the application-note queries, each selecting one application's
// notes by its id (:prmAppId). All three are updatable.
const db::QueryRegistry& FarmDbQueries();
