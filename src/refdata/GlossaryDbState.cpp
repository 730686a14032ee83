/*
 * Defines the glossary database handle, which starts out as null.
 */
#include "GlossaryDbState.h"

namespace Globals {

std::unique_ptr<db::Database> g_glossaryDb;

}  // namespace Globals
