#include "platform/db/DbDetail.h"

#include "core/RunTimeError.h"

#include <cctype>
#include <limits>

namespace db::detail {

void Raise(std::uint32_t number, const std::string& source, const std::string& description) {
    throw RunTimeError(number, source, description);
}

void Raise(std::uint32_t number, const std::string& source) { Raise(number, source, RuntimeErrorText(number)); }

// The message is taken before the switch, from the connection when there is one, else from the
// bare result code. Every branch raises, so no case falls through.
void RaiseSqlite(sqlite3* db, int rc, const std::string& source, const std::string& path) {
    using namespace ErrorNumber;
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            Raise(kNotADatabase, source, path + " is not a database file of this program.");
        case SQLITE_CORRUPT:
            Raise(kNotADatabase, source, "The database file " + path + " is damaged.");
        case SQLITE_READONLY:
            Raise(kDatabaseReadOnly, source);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            Raise(kFileInUse, source, "Could not use " + path + "; the file is in use by another program.");
        case SQLITE_CONSTRAINT:
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) Raise(kDuplicateValues, source);
            Raise(kDatabaseEngineError, source, "The change breaks a rule of the database: " + message + ".");
        case SQLITE_AUTH:
            Raise(kPermissionDenied, source, "Attaching or detaching another database is not allowed.");
        case SQLITE_NOMEM:
            Raise(kOutOfMemory, source);
        case SQLITE_CANTOPEN:
            Raise(kCannotOpenDatabase, source, "Cannot open the database file " + path + ".");
        case SQLITE_FULL:
            Raise(kDatabaseEngineError, source, DiskFullText(path));
        case SQLITE_IOERR:
            Raise(kDatabaseEngineError, source, "The database file " + path + " could not be read or written.");
        default:
            Raise(kDatabaseEngineError, source, "The database engine reported an error: " + message + ".");
    }
}

// Only ASCII letters fold: "CropName" matches "cROPNAME", but a byte of 0x80 or more matches only
// the same byte. That way a multi-byte UTF-8 character never compares equal to a different one.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y))) return false;
    }
    return true;
}

std::string QuoteName(std::string_view name, const std::string& source) {
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        // The shown name stops at the first NUL, so an embedded NUL never reaches the error text.
        Raise(ErrorNumber::kInvalidName, source,
              "'" + std::string(name.substr(0, name.find('\0'))) + "' is not a valid name.");
    }
    // Each double quote is doubled inside the quotes: my"t becomes "my""t". Any name can then be
    // used as an identifier, never as SQL.
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

Statement::Statement(sqlite3* db, std::string_view sql, std::string source, std::string path)
    : m_db(db), m_source(std::move(source)), m_path(std::move(path)) {
    // sqlite3_prepare_v2 takes the length as int, so longer text is refused before the cast could
    // wrap.
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Raise(ErrorNumber::kDatabaseEngineError, m_source, "The statement is too long.");
    }
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) RaiseSqlite(m_db, rc, m_source, m_path);
    if (m_stmt == nullptr) Raise(ErrorNumber::kDatabaseEngineError, m_source, "The statement is empty.");
    // A second statement after the first is refused; blanks and comments are fine.
    const std::size_t used = static_cast<std::size_t>(tail - sql.data());
    if (used < sql.size()) {
        sqlite3_stmt* next = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(sql.size() - used), &next, nullptr);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next != nullptr) {
            // The constructor is about to throw, so the destructor will not run; the first
            // statement is finalized here or it would be lost.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            Raise(ErrorNumber::kDatabaseEngineError, m_source, "Only one SQL statement can be run at a time.");
        }
    }
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::Bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    const auto& raw = value.Raw();
    if (const auto* i = std::get_if<std::int64_t>(&raw)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (const auto* d = std::get_if<double>(&raw)) {
        rc = sqlite3_bind_double(m_stmt, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&raw)) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the Value need not outlive the
        // statement. The explicit length keeps embedded NULs.
        rc = sqlite3_bind_text64(m_stmt, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        rc = sqlite3_bind_null(m_stmt, index);
    }
    if (rc != SQLITE_OK) RaiseSqlite(m_db, rc, m_source, m_path);
}

void Statement::BindParams(const Params& params) {
    // SQLite gives a repeated :name a single index, so each name is bound once however often the
    // SQL uses it. The inner loop still checks every index against every given name.
    const int count = sqlite3_bind_parameter_count(m_stmt);
    std::vector<bool> bound(static_cast<std::size_t>(count) + 1, false);
    for (const auto& [name, value] : params) {
        bool found = false;
        for (int i = 1; i <= count; ++i) {
            const char* p = sqlite3_bind_parameter_name(m_stmt, i);
            // Positional "?" parameters have no ':' name and can never be bound here, so they
            // always count as missing below.
            if (p != nullptr && p[0] == ':' && SameName(p + 1, name)) {
                Bind(i, value);
                bound[static_cast<std::size_t>(i)] = true;
                found = true;
            }
        }
        // A name the SQL lacks fails at once rather than being ignored. If the same name is given
        // twice, the later value wins.
        if (!found) Raise(ErrorNumber::kItemNotFound, m_source, "The query has no parameter named " + name + ".");
    }
    int missing = 0;
    for (int i = 1; i <= count; ++i) {
        if (!bound[static_cast<std::size_t>(i)]) ++missing;
    }
    // Example: SQL with :a and :b and params {a} gives "Too few parameters. Expected 1."
    if (missing > 0) {
        Raise(ErrorNumber::kTooFewParameters, m_source,
              "Too few parameters. Expected " + std::to_string(missing) + ".");
    }
}

// Returns true for each row and false at the end; any other result raises, so the call never
// returns after an error.
bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    RaiseSqlite(m_db, rc, m_source, m_path);
}

int Statement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::string Statement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(m_stmt, column);
    // SQLite returns null here only when allocating the name failed.
    if (name == nullptr) Raise(ErrorNumber::kOutOfMemory, m_source);
    return name;
}

Value Statement::Column(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(m_stmt, column));
        case SQLITE_TEXT: {
            // The text is copied with its byte count, so values holding NUL bytes survive whole.
            const auto* text = sqlite3_column_text(m_stmt, column);
            if (text == nullptr) Raise(ErrorNumber::kOutOfMemory, m_source);
            const int bytes = sqlite3_column_bytes(m_stmt, column);
            return Value(std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)));
        }
        case SQLITE_BLOB: {
            const void* blob = sqlite3_column_blob(m_stmt, column);
            const int bytes = sqlite3_column_bytes(m_stmt, column);
            // A zero-length blob comes back as a null pointer; it reads as empty text, not as
            // Null.
            if (blob == nullptr) return Value(std::string());
            return Value(std::string(static_cast<const char*>(blob), static_cast<std::size_t>(bytes)));
        }
        default:
            // SQLITE_NULL gives a Value holding no value.
            return Value();
    }
}

void Statement::Reset(const std::string& source) {
    // Clearing the bindings makes a reused statement start with every parameter null, so nothing
    // from an earlier use leaks in. The source is replaced so that errors name the current caller.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (m_source != source) m_source = source;
}

// Unlike Reset, this keeps the bindings. It only ends the statement's run so that it leaves no
// step open on the connection.
void Statement::Rewind() { sqlite3_reset(m_stmt); }

StatementUse::StatementUse(Connection& conn, std::string_view sql, const std::string& source) {
    std::string key(sql);
    auto found = conn.statements.find(key);
    if (found != conn.statements.end()) {
        m_stmt = found->second.get();
        m_stmt->Reset(source);
        return;
    }
    auto stmt = std::make_unique<Statement>(conn.db, sql, source, conn.path);
    // When the cache is full, the new statement belongs to this use alone and is finalized at its
    // end instead of being kept.
    if (conn.statements.size() >= Connection::kKeptStatements) {
        m_owned = std::move(stmt);
        m_stmt = m_owned.get();
        return;
    }
    m_stmt = stmt.get();
    conn.statements.emplace(std::move(key), std::move(stmt));
}

StatementUse::~StatementUse() {
    // Only cached statements are rewound; an owned one is finalized with m_owned.
    if (!m_owned && m_stmt != nullptr) m_stmt->Rewind();
}

// Values bind by position, ?1 first. Rows the statement returns are stepped through and dropped.
// This form prepares afresh on each call; the Connection form uses the cache.
void Exec(sqlite3* db, std::string_view sql, const std::string& source, const std::string& path,
          const std::vector<Value>& values) {
    Statement stmt(db, sql, source, path);
    for (std::size_t i = 0; i < values.size(); ++i) stmt.Bind(static_cast<int>(i) + 1, values[i]);
    while (stmt.Step()) {
    }
}

void Exec(Connection& conn, std::string_view sql, const std::string& source, const std::vector<Value>& values) {
    StatementUse use(conn, sql, source);
    for (std::size_t i = 0; i < values.size(); ++i) use->Bind(static_cast<int>(i) + 1, values[i]);
    while (use->Step()) {
    }
}

std::optional<std::string> StoredTableName(sqlite3* db, std::string_view table, const std::string& source,
                                           const std::string& path) {
    // The match ignores case, but the name returned is spelled as the file stores it. Nullopt
    // means no such table.
    Statement stmt(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", source,
                   path);
    stmt.Bind(1, Value(table));
    if (!stmt.Step()) return std::nullopt;
    const Value name = stmt.Column(0);
    if (!name.IsText()) return std::nullopt;
    return std::get<std::string>(name.Raw());
}

std::vector<std::string> TableColumns(sqlite3* db, std::string_view table, const std::string& source,
                                      const std::string& path) {
    Statement stmt(db, "SELECT name FROM pragma_table_info(?1)", source, path);
    stmt.Bind(1, Value(table));
    std::vector<std::string> names;
    while (stmt.Step()) {
        const Value name = stmt.Column(0);
        if (name.IsText()) names.push_back(std::get<std::string>(name.Raw()));
    }
    return names;
}

std::vector<std::pair<std::string, Value>> TableDefaults(sqlite3* db, std::string_view table, const std::string& source,
                                                         const std::string& path) {
    std::vector<std::pair<std::string, Value>> defaults;
    // A file without the defaults table simply has no registered defaults.
    if (!StoredTableName(db, kDefaultsTable, source, path)) return defaults;
    Statement stmt(db,
                   "SELECT \"ColumnName\", \"DefaultValue\" FROM \"_ColumnDefaults\" "
                   "WHERE \"TableName\" = ?1 COLLATE NOCASE",
                   source, path);
    stmt.Bind(1, Value(table));
    while (stmt.Step()) {
        Value column = stmt.Column(0);
        Value value = stmt.Column(1);
        // A row whose default is null is skipped, so only real values appear.
        if (column.IsText() && !value.IsNull()) defaults.emplace_back(std::get<std::string>(column.Raw()), value);
    }
    return defaults;
}

namespace {

// The entry of a table, after forgetting everything when the file changed
// under the connection.
TableInfo& Known(Connection& conn, std::string_view table, const std::string& source) {
    std::int64_t version = 0;
    {
        StatementUse use(conn, "PRAGMA data_version", source);
        if (use->Step()) {
            const Value v = use->Column(0);
            if (const auto* i = std::get_if<std::int64_t>(&v.Raw())) version = *i;
        }
    }
    // Any change drops every table entry. This also ends every reference earlier returned by the
    // Known* functions.
    if (version != conn.tablesVersion) {
        conn.tables.clear();
        conn.tablesVersion = version;
    }
    std::string key(table);
    // The key is folded exactly as SameName folds, so any spelling that SameName accepts finds the
    // same entry. operator[] creates an empty entry on first use.
    for (char& c : key) {
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return conn.tables[key];
}

}  // namespace

const std::optional<std::string>& KnownTableName(Connection& conn, std::string_view table, const std::string& source) {
    TableInfo& info = Known(conn, table, source);
    // A missing table is cached as nullopt too, so it is not looked up again until the file
    // changes.
    if (!info.stored) info.stored = StoredTableName(conn.db, table, source, conn.path);
    return *info.stored;
}

const std::vector<std::string>& KnownColumns(Connection& conn, std::string_view table, const std::string& source) {
    TableInfo& info = Known(conn, table, source);
    if (!info.columns) info.columns = TableColumns(conn.db, table, source, conn.path);
    return *info.columns;
}

const std::vector<std::pair<std::string, Value>>& KnownDefaults(Connection& conn, std::string_view table,
                                                                const std::string& source) {
    TableInfo& info = Known(conn, table, source);
    if (!info.defaults) info.defaults = TableDefaults(conn.db, table, source, conn.path);
    return *info.defaults;
}

}  // namespace db::detail
