#pragma once

#include "platform/db/Database.h"

#include <memory>

namespace Globals {

// The older farm database a plan was imported from; none while no farm file
// is open.
extern std::unique_ptr<db::Database> g_farmDb;

}  // namespace Globals
