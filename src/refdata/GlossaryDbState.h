#pragma once

#include "platform/db/Database.h"

#include <memory>

namespace Globals {
// "Glossary.mdb" of the data folder, held open from start-up to shutdown;
// nothing reads it.
extern std::unique_ptr<db::Database> g_glossaryDb;
}  // namespace Globals
