#include "ValuesQueries.h"

// The saved queries of "Values.mdb". The database file holds tables and rows
// only; what each query selects is compiled in from data/values/queries.tsv,
// the one list that the data checks run too.
const db::QueryRegistry& ValuesQueries() {
    static const db::QueryRegistry registry({
#include "ValuesQueries.inc"
    });
    return registry;
}
