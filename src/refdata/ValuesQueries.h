#pragma once

#include "platform/db/Database.h"

// The saved queries of the values database ("Values.mdb"), each with its
// parameters; none is updatable.
const db::QueryRegistry& ValuesQueries();
