#pragma once

// The phosphorus-index tables live with the reference data now; this name
// stays until every caller includes refdata/PIndexTables.h.
#include "refdata/PIndexTables.h"
