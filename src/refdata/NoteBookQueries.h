#pragma once

#include "platform/db/Database.h"

// The saved query of the global notebook database: every note in the order
// entered. Updatable; no parameters.
const db::QueryRegistry& NoteBookQueries();
