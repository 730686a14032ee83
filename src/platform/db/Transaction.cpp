#include "Transaction.h"

namespace db {

Transaction::Transaction(Database& database) : m_database(database) { m_database.BeginTrans(); }

Transaction::~Transaction() {
    if (m_committed || !m_database.InTransaction()) return;
    try {
        m_database.Rollback();
    } catch (...) {
        // The failure that brought us here is the one to report.
    }
}

void Transaction::Commit() {
    m_database.CommitTrans();
    m_committed = true;
}

}  // namespace db
