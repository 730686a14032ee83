/*
 * Defines NoteQry, which reads every notebook row's name and text in row-id order.
 */
#include "NoteBookQueries.h"

const db::QueryRegistry& NoteBookQueries() {
    static const db::QueryRegistry registry({
        {"NoteQry", "SELECT _rowid_ AS _rowid_, noteName, noteText FROM NoteTbl ORDER BY _rowid_", "NoteTbl", {}},
    });
    return registry;
}
