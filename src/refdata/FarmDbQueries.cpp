/*
 * Builds, once, the single registry of every saved query on the farm database: the three note
 * queries defined here, then the object queries, then the plan queries.
 */
#include "FarmDbQueries.h"

#include "FarmDbObjectQueries.h"

const db::QueryRegistry& FarmDbQueries() {
    // A function-local static is initialised on the first call only, and C++ makes that
    // initialisation thread-safe; every later call returns the same registry.
    static const db::QueryRegistry registry = [] {
        db::QueryRegistry queries({
            {"ManureNoteQry",
             "SELECT _rowid_ AS _rowid_, manureAppId, noteName, noteText FROM ManureAppNoteTbl "
             "WHERE manureAppId = :prmAppId ORDER BY _rowid_",
             "ManureAppNoteTbl",
             {"prmAppId"}},
            {"ComNoteQry",
             "SELECT _rowid_ AS _rowid_, comAppId, noteName, noteText FROM ComAppNoteTbl "
             "WHERE comAppId = :prmAppId ORDER BY _rowid_",
             "ComAppNoteTbl",
             {"prmAppId"}},
            {"BiosolidNoteQry",
             "SELECT _rowid_ AS _rowid_, biosolidAppId, noteName, noteText FROM BiosolidAppNoteTbl "
             "WHERE biosolidAppId = :prmAppId ORDER BY _rowid_",
             "BiosolidAppNoteTbl",
             {"prmAppId"}},
        });
        // The lists are moved into the registry, so each query's strings are taken over rather
        // than copied.
        for (auto& query : FarmDbObjectQueries()) queries.Add(std::move(query));
        for (auto& query : FarmDbPlanQueries()) queries.Add(std::move(query));
        return queries;
    }();
    return registry;
}
