/*
 * Runs SQL scripts against SQLite files for test fixtures. Both public functions go through Run
 * and differ only in the open flags: CreateSqliteDb may create the file, ExecSql needs it to
 * exist. Failures are recorded as non-fatal test failures and the test goes on.
 */
#include "SqlFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

namespace {

void Run(const std::string& path, const std::string& sql, int flags) {
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here too.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return;
    }
    char* error = nullptr;
    // sqlite3_exec runs every statement in the script, stopping at the first error; its message is
    // allocated by SQLite and freed with sqlite3_free.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "fixture SQL failed: " << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

}  // namespace

void CreateSqliteDb(const std::string& path, const std::string& sql) {
    Run(path, sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void ExecSql(const std::string& path, const std::string& sql) { Run(path, sql, SQLITE_OPEN_READWRITE); }

}  // namespace testsupport
