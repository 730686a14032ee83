#pragma once

#include "Database.h"

namespace db {

// Changes to several rows that happen together or not at all. The
// transaction begins when the object is made; Commit keeps the changes, and
// an object that goes without a successful commit (a failure on the way)
// rolls them back. The database must outlive the object.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& m_database;
    bool m_committed = false;
};

}  // namespace db
