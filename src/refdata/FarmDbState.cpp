#include "FarmDbState.h"

namespace Globals {

std::unique_ptr<db::Database> g_farmDb;

}  // namespace Globals
