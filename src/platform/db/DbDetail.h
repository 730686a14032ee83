#pragma once

// Internal helpers of the database layer: statements, bindings, errors,
// quoting of names and the table of registered column defaults.

#include "platform/db/Database.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db::detail {

// The table that keeps the defaults of new rows.
inline constexpr const char* kDefaultsTable = "_ColumnDefaults";

[[noreturn]] void Raise(std::uint32_t number, const std::string& source, const std::string& description);
// Raises with the number's usual description.
[[noreturn]] void Raise(std::uint32_t number, const std::string& source);
// Turns an SQLite result code into a clear failure.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, const std::string& source, const std::string& path);

// Names compare without regard to (ASCII) case, as SQLite compares them.
bool SameName(std::string_view a, std::string_view b);
// A name as a quoted SQL identifier; an empty name or one holding a NUL fails.
std::string QuoteName(std::string_view name, const std::string& source);

// One prepared statement; exactly one statement of SQL text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql, std::string source, std::string path);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const Value& value);
    // Binds each given parameter to the statement's ":name" (any case); a
    // name the statement lacks, or a parameter left without a value, fails.
    void BindParams(const Params& params);
    // True while there is a row.
    bool Step();
    int ColumnCount() const;
    std::string ColumnName(int column) const;
    Value Column(int column) const;
    // Back to the start with no values bound; the source names later failures.
    void Reset(const std::string& source);
    // Back to the start, values kept (ends a read).
    void Rewind();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_source;
    std::string m_path;
};

// What a record set needs to know of a table: its stored name (none when
// there is no such table), its columns and the defaults of new rows. Each
// is read when first asked.
struct TableInfo {
    std::optional<std::optional<std::string>> stored;
    std::optional<std::vector<std::string>> columns;
    std::optional<std::vector<std::pair<std::string, Value>>> defaults;
};

// The open handle, shared by a database and its record sets; db becomes
// nullptr when the database closes. It keeps its prepared statements by SQL
// text (up to kKeptStatements of them) and resets them for each use, and
// what it learned of its tables until the file changes under it
// (data_version) or the program changes the schema or the defaults (Forget).
struct Connection {
    static constexpr std::size_t kKeptStatements = 256;

    sqlite3* db = nullptr;
    std::string path;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements{};
    std::unordered_map<std::string, TableInfo> tables{};  // by lower-case name
    std::int64_t tablesVersion = -1;                      // data_version they were read at

    void Forget() {
        tables.clear();
        tablesVersion = -1;
    }
};

// A statement of the connection ready for binding: a kept one, reset and
// without bindings, or a new one (kept when the connection keeps them).
// Ending the use resets it, so that no read stays open between record sets.
class StatementUse {
public:
    StatementUse(Connection& conn, std::string_view sql, const std::string& source);
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement& operator*() const { return *m_stmt; }
    Statement* operator->() const { return m_stmt; }

private:
    std::unique_ptr<Statement> m_owned;
    Statement* m_stmt = nullptr;
};

// Runs a statement without rows.
void Exec(sqlite3* db, std::string_view sql, const std::string& source, const std::string& path,
          const std::vector<Value>& values = {});
// The same with a statement the connection keeps.
void Exec(Connection& conn, std::string_view sql, const std::string& source, const std::vector<Value>& values = {});

// Stored name of a table (any case given), or none.
std::optional<std::string> StoredTableName(sqlite3* db, std::string_view table, const std::string& source,
                                           const std::string& path);
std::vector<std::string> TableColumns(sqlite3* db, std::string_view table, const std::string& source,
                                      const std::string& path);
// Registered defaults of a table's columns (none when the file keeps none).
std::vector<std::pair<std::string, Value>> TableDefaults(sqlite3* db, std::string_view table, const std::string& source,
                                                         const std::string& path);
// The same three as the connection last read them. A reference holds until
// the next call on the connection that may Forget.
const std::optional<std::string>& KnownTableName(Connection& conn, std::string_view table, const std::string& source);
const std::vector<std::string>& KnownColumns(Connection& conn, std::string_view table, const std::string& source);
const std::vector<std::pair<std::string, Value>>& KnownDefaults(Connection& conn, std::string_view table,
                                                                const std::string& source);

}  // namespace db::detail
