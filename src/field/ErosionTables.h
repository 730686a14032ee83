#pragma once

// The erosion tables live with the reference data now; this name stays
// until every caller includes refdata/ErosionTables.h.
#include "refdata/ErosionTables.h"
