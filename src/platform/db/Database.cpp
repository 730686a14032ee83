/*
 * Wraps one SQLite connection as a Database that opens and creates files, hands out recordsets,
 * runs statements, keeps at most one transaction and changes the schema. Open and Create check the
 * file and harden the handle in OpenHandle. A shared detail::Connection holds the handle, its
 * cached statements and what has been learned of tables, columns and defaults. Forget drops that
 * knowledge whenever the schema may have changed. Named queries come from the QueryRegistry given
 * at open time. Multi-statement schema changes run inside a Savepoint, and column defaults are
 * kept in a _ColumnDefaults table rather than in the column definitions.
 */
#include "platform/db/Database.h"

#include "platform/db/DbDetail.h"
#include "platform/db/RecordsetImpl.h"

#include "core/RunTimeError.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace db {

using detail::Exec;
using detail::QuoteName;
using detail::Raise;
using detail::RaiseSqlite;
using detail::Statement;

namespace {

// The bytes every SQLite database file begins with, terminating zero included; CheckDatabaseFile
// compares the start of the file against them.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// Installed as the authorizer: ATTACH and DETACH are denied, so no statement can bring another
// database file into the connection, and every other action is allowed.
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

// Checks the file before SQLite sees it: a missing file, a folder, an empty
// file or one without the database header fails.
void CheckDatabaseFile(const std::string& path, const std::string& source) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing; such a failure yields an unknown
    // status, which reads as a missing file.
    const auto status = fs::status(path, ec);
    if (!fs::exists(status)) Raise(ErrorNumber::kCouldNotFindFile, source, "Could not find file " + path + ".");
    if (!fs::is_regular_file(status)) {
        Raise(ErrorNumber::kNotADatabase, source, path + " is not a database file of this program.");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) Raise(ErrorNumber::kCannotOpenDatabase, source, "Cannot open the database file " + path + ".");
    char header[sizeof kSqliteHeader] = {};
    in.read(header, sizeof header);
    // A file shorter than the header gives a smaller gcount, so a short file fails the same way as
    // a wrong header.
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, kSqliteHeader, sizeof header) != 0) {
        Raise(ErrorNumber::kNotADatabase, source, path + " is not a database file of this program.");
    }
}

// Opens and hardens a handle; closes it again when anything fails.
sqlite3* OpenHandle(const std::string& path, int flags, const std::string& source) {
    // An absolute path never reads as a "file:" URI.
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    // If absolute fails, the path is used as given.
    const std::string name = ec ? path : full.string();
    sqlite3* h = nullptr;
    // NOMUTEX puts the connection in multi-thread mode, so only one thread at a time may use it.
    // The handle can be set even when the open fails, which is why the catch closes it; closing a
    // null handle does nothing.
    int rc = sqlite3_open_v2(name.c_str(), &h, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (rc != SQLITE_OK) RaiseSqlite(h, rc, source, path);
        // Extended result codes let RaiseSqlite report the finer error numbers.
        sqlite3_extended_result_codes(h, 1);
        // Turns extension loading off, stops trusting functions used in the schema, turns
        // defensive mode on, and makes double-quoted text in DML statements read only as a name,
        // never as a string.
        const int settings[][2] = {
            {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
            {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
            {SQLITE_DBCONFIG_DEFENSIVE, 1},
            {SQLITE_DBCONFIG_DQS_DML, 0},
        };
        for (const auto& s : settings) {
            rc = sqlite3_db_config(h, s[0], s[1], nullptr);
            if (rc != SQLITE_OK) RaiseSqlite(h, rc, source, path);
        }
        // Allowing no attached databases backs up the authorizer's denial of ATTACH.
        sqlite3_limit(h, SQLITE_LIMIT_ATTACHED, 0);
        rc = sqlite3_set_authorizer(h, Authorize, nullptr);
        if (rc != SQLITE_OK) RaiseSqlite(h, rc, source, path);
        // Foreign key enforcement in SQLite is set per connection, so each handle opened here
        // turns it on.
        Exec(h, "PRAGMA foreign_keys = ON", source, path);
        // Reading the schema proves the file is a database SQLite can use.
        Statement check(h, "SELECT count(*) FROM sqlite_master", source, path);
        // Opening alone does not read the file; this step makes a damaged file fail here rather
        // than at its first use.
        check.Step();
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    return h;
}

// Boolean is kept as INTEGER, and Memo and Date as TEXT; the final return covers any type value
// outside the listed ones.
const char* TypeName(const ColumnDef& c) {
    switch (c.type) {
        case ColumnType::Long:
        case ColumnType::Boolean:
            return "INTEGER";
        case ColumnType::Double:
            return "REAL";
        case ColumnType::Text:
        case ColumnType::Memo:
        case ColumnType::Date:
            return "TEXT";
    }
    return "TEXT";
}

void StoreDefault(sqlite3* h, std::string_view table, const ColumnDef& column, const std::string& source,
                  const std::string& path) {
    // A column without a default, or with a null default, stores nothing. The table is created
    // here when it is missing, so files made without it get it. INSERT OR REPLACE lets a new
    // default for the same table and column overwrite the old one, with names compared without
    // regard to case.
    if (!column.defaultValue || column.defaultValue->IsNull()) return;
    Exec(h,
         "CREATE TABLE IF NOT EXISTS \"_ColumnDefaults\" (\"TableName\" TEXT NOT NULL COLLATE NOCASE, "
         "\"ColumnName\" TEXT NOT NULL COLLATE NOCASE, \"DefaultValue\", PRIMARY KEY (\"TableName\", \"ColumnName\"))",
         source, path);
    Exec(h, "INSERT OR REPLACE INTO \"_ColumnDefaults\" VALUES (?1, ?2, ?3)", source, path,
         {Value(table), Value(column.name), *column.defaultValue});
}

// Schema changes that take more than one statement happen whole or not at all.
// What the connection learned of its tables is forgotten either way.
class Savepoint {
public:
    // The savepoint opens at once, so any change made after construction is undone unless Release
    // runs.
    Savepoint(detail::Connection& conn, std::string source, std::string path)
        : m_conn(conn), m_h(conn.db), m_source(std::move(source)), m_path(std::move(path)) {
        Exec(m_h, "SAVEPOINT \"schema_change\"", m_source, m_path);
    }
    // Forget runs in every case because the schema may have changed either way. Without Release it
    // rolls back to the savepoint and then releases it, since ROLLBACK TO alone leaves the
    // savepoint open. Results are ignored so the destructor never throws.
    ~Savepoint() {
        m_conn.Forget();
        if (m_released) return;
        sqlite3_exec(m_h, "ROLLBACK TO \"schema_change\"", nullptr, nullptr, nullptr);
        sqlite3_exec(m_h, "RELEASE \"schema_change\"", nullptr, nullptr, nullptr);
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    // A failed RELEASE throws before m_released is set, so the destructor still rolls the change
    // back.
    void Release() {
        Exec(m_h, "RELEASE \"schema_change\"", m_source, m_path);
        m_released = true;
    }

private:
    detail::Connection& m_conn;
    sqlite3* m_h;
    std::string m_source;
    std::string m_path;
    bool m_released = false;
};

}  // namespace

// m_conn holds the same handle and path, and is passed to every recordset this database opens.
Database::Database(sqlite3* handle, std::string path, const QueryRegistry* registry)
    : m_db(handle),
      m_path(std::move(path)),
      m_registry(registry),
      m_conn(std::make_shared<detail::Connection>(detail::Connection{handle, m_path})) {}

// Close returns at once when the handle is already gone, so a database closed earlier is not
// closed twice.
Database::~Database() { Close(); }

std::unique_ptr<Database> Database::Open(const std::string& path, OpenMode mode, const QueryRegistry* registry) {
    const std::string source = "Database.Open";
    CheckDatabaseFile(path, source);
    // Without the create flag no file can be made here; CheckDatabaseFile has already required an
    // existing file.
    sqlite3* h = OpenHandle(path, mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, source);
    return std::unique_ptr<Database>(new Database(h, path, registry));
}

std::unique_ptr<Database> Database::Create(const std::string& path, const QueryRegistry* registry) {
    const std::string source = "Database.Create";
    std::error_code ec;
    // Refuses to create when the path exists or its existence cannot be checked, so no file is
    // ever overwritten.
    if (std::filesystem::exists(path, ec) || ec) {
        Raise(ErrorNumber::kDatabaseExists, source, "The database file " + path + " already exists.");
    }
    sqlite3* h = nullptr;
    try {
        h = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, source);
    } catch (...) {
        // A failed open may have left a file behind, so the file is removed before rethrowing.
        std::filesystem::remove(path, ec);
        throw;
    }
    auto db = std::unique_ptr<Database>(new Database(h, path, registry));
    try {
        // The defaults table gives the new file its schema and header at once.
        Exec(h,
             "CREATE TABLE \"_ColumnDefaults\" (\"TableName\" TEXT NOT NULL COLLATE NOCASE, \"ColumnName\" TEXT "
             "NOT NULL COLLATE NOCASE, \"DefaultValue\", PRIMARY KEY (\"TableName\", \"ColumnName\"))",
             source, path);
    } catch (...) {
        // The handle is closed before the file is removed.
        db.reset();
        std::filesystem::remove(path, ec);
        throw;
    }
    return db;
}

// Rolls back an open transaction and drops the cached statements before closing the handle. It
// then clears the shared connection's handle, so later users of that connection find none.
void Database::Close() {
    if (m_db == nullptr) return;
    if (m_inTransaction) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (m_conn) {
        m_conn->statements.clear();
        m_conn->Forget();
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_inTransaction = false;
    if (m_conn) m_conn->db = nullptr;
}

bool Database::IsOpen() const { return m_db != nullptr; }

namespace {

// Raises kObjectInvalid for a closed database and otherwise returns the handle, so callers can use
// the check inline.
sqlite3* Live(sqlite3* h, const std::string& source) {
    if (h == nullptr) Raise(ErrorNumber::kObjectInvalid, source, "The database is not open.");
    return h;
}

}  // namespace

Recordset Database::OpenTable(std::string_view table) {
    const std::string source = "Database.OpenTable";
    Live(m_db, source);
    // The given name is matched against the known tables, and the stored spelling is used from
    // then on.
    const std::optional<std::string> stored = detail::KnownTableName(*m_conn, table, source);
    if (!stored) {
        Raise(ErrorNumber::kTableNotFound, source, "Cannot find the input table or query " + std::string(table) + ".");
    }
    // Puts _rowid_ first under its own name, ahead of every column, and gives the stored name as
    // the base table.
    const std::string sql = "SELECT _rowid_ AS \"_rowid_\", * FROM " + QuoteName(*stored, source);
    return Recordset(Recordset::Impl::Read(m_conn, sql, {}, *stored, source));
}

Recordset Database::OpenSql(std::string_view sql, const Params& params) {
    const std::string source = "Database.OpenSql";
    Live(m_db, source);
    return Recordset(Recordset::Impl::Read(m_conn, sql, params, {}, source));
}

Recordset Database::OpenQuery(std::string_view name, const Params& params) {
    const std::string source = "Database.OpenQuery";
    Live(m_db, source);
    // A missing registry or an unknown name raises kItemNotFound; the query's name is added to the
    // source used in error messages.
    const SavedQuery* query = m_registry != nullptr ? m_registry->Find(name) : nullptr;
    if (query == nullptr) Raise(ErrorNumber::kItemNotFound, source);
    return Recordset(Recordset::Impl::Read(m_conn, query->sql, params, query->baseTable, source + " " + query->name));
}

Recordset Database::OpenQueryForAdding(std::string_view name, const Params& params) {
    const std::string source = "Database.OpenQueryForAdding";
    Live(m_db, source);
    const SavedQuery* query = m_registry != nullptr ? m_registry->Find(name) : nullptr;
    if (query == nullptr) Raise(ErrorNumber::kItemNotFound, source);
    // LIMIT 0 over the saved query gives its columns and base table with no rows, for a recordset
    // meant only for adding rows.
    return Recordset(Recordset::Impl::Read(m_conn, "SELECT * FROM (" + query->sql + ") LIMIT 0", params,
                                           query->baseTable, source + " " + query->name));
}

std::int32_t Database::Execute(std::string_view sql, const Params& params) {
    const std::string source = "Database.Execute";
    sqlite3* h = Live(m_db, source);
    // The statement may change the schema or the defaults of new rows.
    m_conn->Forget();
    detail::StatementUse stmt(*m_conn, sql, source);
    stmt->BindParams(params);
    // Comparing total changes shows whether this statement changed any rows. sqlite3_changes64
    // alone would still report the last INSERT, UPDATE or DELETE, for example after a CREATE
    // TABLE. Deleting 3 rows returns 3, and counts above the int32 maximum are capped at that
    // maximum.
    const auto before = sqlite3_total_changes64(h);
    while (stmt->Step()) {
    }
    if (sqlite3_total_changes64(h) == before) return 0;
    const auto changed = sqlite3_changes64(h);
    return changed > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                              : static_cast<std::int32_t>(changed);
}

bool Database::TableExists(std::string_view table) const {
    const std::string source = "Database.TableExists";
    Live(m_db, source);
    return detail::KnownTableName(*m_conn, table, source).has_value();
}

bool Database::ColumnExists(std::string_view table, std::string_view column) const {
    const std::string source = "Database.ColumnExists";
    Live(m_db, source);
    // Columns come from the connection's cached knowledge and are compared with SameName.
    for (const auto& name : detail::KnownColumns(*m_conn, table, source)) {
        if (detail::SameName(name, column)) return true;
    }
    return false;
}

bool Database::IndexExists(std::string_view index) const {
    const std::string source = "Database.IndexExists";
    // Reads sqlite_master each time instead of the cache. CreateIndex stores names as table.index,
    // so a name also matches with its table name and a dot in front: on table Tract, "ByName"
    // finds "Tract.ByName". Rows whose name is not text are skipped.
    Statement stmt(Live(m_db, source), "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'", source, m_path);
    while (stmt.Step()) {
        const Value name = stmt.Column(0);
        const Value table = stmt.Column(1);
        if (!name.IsText()) continue;
        const std::string& n = std::get<std::string>(name.Raw());
        if (detail::SameName(n, index)) return true;
        if (table.IsText() && detail::SameName(n, std::get<std::string>(table.Raw()) + "." + std::string(index))) {
            return true;
        }
    }
    return false;
}

bool Database::QueryExists(std::string_view name) const {
    return m_registry != nullptr && m_registry->Find(name) != nullptr;
}

void Database::BeginTrans() {
    const std::string source = "Database.BeginTrans";
    Live(m_db, source);
    // Only one transaction is allowed at a time; beginning a second one raises.
    if (m_inTransaction) Raise(ErrorNumber::kTransactionInProgress, source);
    Exec(*m_conn, "BEGIN", source);
    m_inTransaction = true;
}

void Database::CommitTrans() {
    const std::string source = "Database.CommitTrans";
    sqlite3* h = Live(m_db, source);
    if (!m_inTransaction) Raise(ErrorNumber::kNoTransaction, source);
    // A nonzero autocommit means the engine has no open transaction, so SQLite already rolled back
    // after an error. The flag is cleared and cached knowledge dropped before the caller is told.
    if (sqlite3_get_autocommit(h) != 0) {
        // The engine already ended it after a failure.
        m_inTransaction = false;
        m_conn->Forget();
        Raise(ErrorNumber::kDatabaseEngineError, source,
              "The transaction was ended by an earlier failure; its changes were not saved.");
    }
    Exec(*m_conn, "COMMIT", source);
    m_inTransaction = false;
}

void Database::Rollback() {
    const std::string source = "Database.Rollback";
    sqlite3* h = Live(m_db, source);
    if (!m_inTransaction) Raise(ErrorNumber::kNoTransaction, source);
    // The flag is cleared before anything can fail, so even a failed ROLLBACK leaves the object
    // outside its transaction. ROLLBACK is sent only while the engine still has a transaction
    // open.
    m_inTransaction = false;
    // What was learned of the tables may have been undone.
    m_conn->Forget();
    if (sqlite3_get_autocommit(h) == 0) Exec(*m_conn, "ROLLBACK", source);
}

void Database::CreateTable(std::string_view table, const std::vector<ColumnDef>& columns) {
    const std::string source = "Database.CreateTable";
    sqlite3* h = Live(m_db, source);
    if (columns.empty()) {
        Raise(ErrorNumber::kDatabaseEngineError, source,
              "The table " + std::string(table) + " needs at least one field.");
    }
    std::string sql = "CREATE TABLE " + QuoteName(table, source) + " (";
    bool counter = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        if (i > 0) sql += ", ";
        sql += QuoteName(c.name, source) + " ";
        // Only a Long column may number its rows, and only one per table. For example, columns id
        // (Long, numbering) and name (Text) give id INTEGER PRIMARY KEY AUTOINCREMENT and name
        // TEXT, each name quoted.
        if (c.autoIncrement) {
            if (c.type != ColumnType::Long || counter) {
                Raise(ErrorNumber::kDatabaseEngineError, source,
                      "Only one Long field of a table can number its rows (" + c.name + ").");
            }
            counter = true;
            sql += "INTEGER PRIMARY KEY AUTOINCREMENT";
        } else {
            sql += TypeName(c);
        }
    }
    sql += ")";
    // The table and its stored defaults are made in one savepoint, so a failing default leaves no
    // table behind.
    Savepoint sp(*m_conn, source, m_path);
    Exec(h, sql, source, m_path);
    for (const auto& c : columns) StoreDefault(h, table, c, source, m_path);
    sp.Release();
}

void Database::CreateIndex(std::string_view index, std::string_view table, const std::vector<std::string>& columns,
                           bool unique, bool primary) {
    const std::string source = "Database.CreateIndex";
    sqlite3* h = Live(m_db, source);
    const auto stored = detail::StoredTableName(h, table, source, m_path);
    if (!stored) Raise(ErrorNumber::kTableNotFound, source, "Cannot find the table " + std::string(table) + ".");
    if (columns.empty()) {
        Raise(ErrorNumber::kDatabaseEngineError, source,
              "The index " + std::string(index) + " needs at least one field.");
    }
    // Called only for its checks on the bare name; the result is not used.
    QuoteName(index, source);
    // Index names belong to their table, as in the original engine.
    std::string sql = std::string(unique || primary ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                      QuoteName(*stored + "." + std::string(index), source) + " ON " + QuoteName(*stored, source) +
                      " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += QuoteName(columns[i], source);
    }
    sql += ")";
    Exec(h, sql, source, m_path);
}

void Database::CreateRelation(std::string_view name, std::string_view primaryTable, std::string_view foreignTable,
                              const std::vector<std::pair<std::string, std::string>>& fields) {
    const std::string source = "Database.CreateRelation";
    sqlite3* h = Live(m_db, source);
    const auto primary = detail::StoredTableName(h, primaryTable, source, m_path);
    const auto foreign = detail::StoredTableName(h, foreignTable, source, m_path);
    // When the primary table was found, the missing one must be the foreign table, and the message
    // names that table.
    if (!primary || !foreign) {
        Raise(ErrorNumber::kTableNotFound, source,
              "Cannot find the table " + std::string(primary ? foreignTable : primaryTable) + ".");
    }
    if (fields.empty()) {
        Raise(ErrorNumber::kDatabaseEngineError, source,
              "The relation " + std::string(name) + " needs at least one field.");
    }
    // Every pair must name an existing column on its own side, or kItemNotFound is raised.
    for (const auto& [p, f] : fields) {
        if (!ColumnExists(*primary, p) || !ColumnExists(*foreign, f)) Raise(ErrorNumber::kItemNotFound, source);
    }
    QuoteName(name, source);
    const std::string pt = QuoteName(*primary, source);
    const std::string ft = QuoteName(*foreign, source);
    std::string match;    // foreign key = OLD primary key
    std::string changed;  // a key field changed
    std::string assign;   // foreign key = NEW primary key
    std::string keys;
    // For fields {ID, TractID}, match becomes TractID = OLD.ID, changed becomes OLD.ID IS NOT
    // NEW.ID, assign becomes TractID = NEW.ID and keys becomes ID, each name quoted. IS NOT treats
    // two nulls as equal, so a null key that stays null counts as unchanged.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string p = QuoteName(fields[i].first, source);
        const std::string f = QuoteName(fields[i].second, source);
        const char* sep = i > 0 ? ", " : "";
        match += std::string(i > 0 ? " AND " : "") + f + " = OLD." + p;
        changed += std::string(i > 0 ? " OR " : "") + "OLD." + p + " IS NOT NEW." + p;
        assign += sep + f + " = NEW." + p;
        keys += sep + p;
    }
    const std::string relation(name);
    Savepoint sp(*m_conn, source, m_path);
    // The delete trigger removes the foreign rows that matched the deleted primary row. The update
    // trigger fires only when a key field really changed, and moves the matching foreign rows to
    // the new key. Both triggers are made in one savepoint, so either both exist or neither does.
    Exec(h,
         "CREATE TRIGGER " + QuoteName(relation + ".CascadeDelete", source) + " AFTER DELETE ON " + pt +
             " FOR EACH ROW BEGIN DELETE FROM " + ft + " WHERE " + match + "; END",
         source, m_path);
    Exec(h,
         "CREATE TRIGGER " + QuoteName(relation + ".CascadeUpdate", source) + " AFTER UPDATE OF " + keys + " ON " + pt +
             " FOR EACH ROW WHEN " + changed + " BEGIN UPDATE " + ft + " SET " + assign + " WHERE " + match + "; END",
         source, m_path);
    sp.Release();
}

void Database::AddColumn(std::string_view table, const ColumnDef& column) {
    const std::string source = "Database.AddColumn";
    sqlite3* h = Live(m_db, source);
    // A numbering column needs PRIMARY KEY, which ALTER TABLE ADD COLUMN cannot add.
    if (column.autoIncrement) {
        Raise(ErrorNumber::kDatabaseEngineError, source,
              "A field that numbers the rows cannot be added to an existing table (" + column.name + ").");
    }
    const auto stored = detail::StoredTableName(h, table, source, m_path);
    if (!stored) Raise(ErrorNumber::kTableNotFound, source, "Cannot find the table " + std::string(table) + ".");
    Savepoint sp(*m_conn, source, m_path);
    // The column gets only its type; its default goes into _ColumnDefaults within the same
    // savepoint.
    Exec(h,
         "ALTER TABLE " + QuoteName(*stored, source) + " ADD COLUMN " + QuoteName(column.name, source) + " " +
             TypeName(column),
         source, m_path);
    StoreDefault(h, *stored, column, source, m_path);
    sp.Release();
}

void Database::RenameColumn(std::string_view table, std::string_view from, std::string_view to) {
    const std::string source = "Database.RenameColumn";
    sqlite3* h = Live(m_db, source);
    const auto stored = detail::StoredTableName(h, table, source, m_path);
    if (!stored) Raise(ErrorNumber::kTableNotFound, source, "Cannot find the table " + std::string(table) + ".");
    if (!ColumnExists(*stored, from)) Raise(ErrorNumber::kItemNotFound, source);
    Savepoint sp(*m_conn, source, m_path);
    Exec(h,
         "ALTER TABLE " + QuoteName(*stored, source) + " RENAME COLUMN " + QuoteName(from, source) + " TO " +
             QuoteName(to, source),
         source, m_path);
    // Files without the defaults table skip this step. Otherwise the column's default row follows
    // the new name (?1 table, ?2 old name, ?3 new name), and OR REPLACE overwrites any row already
    // held under the new name.
    if (detail::StoredTableName(h, detail::kDefaultsTable, source, m_path)) {
        Exec(h,
             "UPDATE OR REPLACE \"_ColumnDefaults\" SET \"ColumnName\" = ?3 WHERE \"TableName\" = ?1 AND "
             "\"ColumnName\" = ?2",
             source, m_path, {Value(*stored), Value(from), Value(to)});
    }
    sp.Release();
}

std::optional<Value> Database::ColumnDefault(std::string_view table, std::string_view column) const {
    const std::string source = "Database.ColumnDefault";
    Live(m_db, source);
    // Returns the first cached default whose column name matches by SameName, and nullopt when the
    // column has no stored default.
    for (const auto& [name, value] : detail::KnownDefaults(*m_conn, table, source)) {
        if (detail::SameName(name, column)) return value;
    }
    return std::nullopt;
}

}  // namespace db
