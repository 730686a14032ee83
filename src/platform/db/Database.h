#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

// A small record-set layer over SQLite in the manner of the program's
// original database engine: databases opened by path, record sets from a
// table, from program-defined SQL or from a saved query with named
// parameters, moved through row by row and edited in place.
//
// Rules the layer keeps:
// - No SQL text is ever read from a database file. Saved queries are defined
//   by the program in a QueryRegistry, one per kind of database.
// - Every value reaches SQLite as a bound parameter.
// - Table and query names match without regard to case.
// - Files are opened with extension loading off, trusted_schema=OFF and
//   ATTACH refused. A file that is not a database fails to open.
// - Failures are raised as RunTimeError (core/RunTimeError.h) with a clear
//   description; a field that holds no value read as text or number fails with
//   "Invalid use of Null".
namespace db {

// One field value: null, whole number, number or text. Booleans are stored
// as whole numbers (True = -1 as the original engine wrote it; any non-zero
// value reads as True).
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_v(static_cast<std::int64_t>(v ? -1 : 0)) {}
    Value(int v) : m_v(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const char* v) : m_v(std::string(v)) {}
    Value(std::string v) : m_v(std::move(v)) {}
    Value(std::string_view v) : m_v(std::string(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool IsText() const { return std::holds_alternative<std::string>(m_v); }
    // Text form: numbers in the program's fixed number form. Null fails.
    std::string AsText() const;
    // Number; text that reads as a number converts. Null fails.
    double AsDouble() const;
    // Whole number, rounded half to even; fails with "Overflow" outside
    // 32 bits. Null fails.
    std::int32_t AsLong() const;
    // Non-zero number, or "True"/"False" text. Null fails.
    bool AsBool() const;
    // Text, or the replacement when null.
    std::string TextOr(std::string_view replacement) const;

    const std::variant<std::monostate, std::int64_t, double, std::string>& Raw() const { return m_v; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string> m_v;
};

// Named parameters of a statement or saved query, written without the
// leading ':' ({"prmCropName", "Corn, grain"}).
using Params = std::vector<std::pair<std::string, Value>>;

// A saved query as the program defines it.
struct SavedQuery {
    std::string name;
    // SQL with :name parameters.
    std::string sql;
    // For a query whose rows can be edited, added and deleted: the one table
    // they live in. The SQL must then select from that table only and include
    // its rowid as the column "_rowid_" (not shown among the fields); write
    // it "_rowid_ AS _rowid_", as SQLite does not call a bare rowid that.
    // The other fields are the table's columns by name.
    std::string baseTable;
    // The names of the :name parameters of the SQL, in the order of the
    // query's definition.
    std::vector<std::string> parameters{};
};

// The saved queries of one kind of database.
class QueryRegistry {
public:
    QueryRegistry() = default;
    explicit QueryRegistry(std::vector<SavedQuery> queries);
    void Add(SavedQuery query);
    // Case-insensitive; nullptr when there is none.
    const SavedQuery* Find(std::string_view name) const;
    const std::vector<SavedQuery>& All() const { return m_queries; }

private:
    std::vector<SavedQuery> m_queries;
};

enum class OpenMode { ReadOnly, ReadWrite };

// Column types for the tables the program creates.
enum class ColumnType { Text, Long, Double, Boolean, Memo, Date };

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Text;
    // Value given to new rows when none is set.
    std::optional<Value> defaultValue;
    // Long only, at most one per table: a new row without a value gets the
    // next number, never one used before.
    bool autoIncrement = false;
};

class Database;
namespace detail {
struct Connection;
}

// The rows of one table, statement or saved query, read when it is opened.
// A record set from a table or an updatable saved query can add, edit and
// delete rows; changes go to the database at Update/Delete.
class Recordset {
public:
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    // Number of rows (all rows are read at open).
    std::int32_t RecordCount() const;

    // The current row's field (case-insensitive name). No current row fails
    // with "No current record."; an unknown field with "Item not found in
    // this collection.".
    const Value& Field(std::string_view name) const;
    std::vector<std::string> FieldNames() const;

    // Moves to the first row whose fields equal all the given values;
    // NoMatch() tells when there is none (the position is then unchanged).
    bool FindFirst(const Params& criteria);
    bool NoMatch() const;

    // Editing: AddNew or Edit, SetField..., then Update (or CancelUpdate).
    // A new row shows its defaults from AddNew on; after Update it is the
    // last row of the set and the current one. A move cancels an edit.
    void AddNew();
    void Edit();
    void SetField(std::string_view name, Value value);
    void Update();
    void CancelUpdate();
    // Deletes the current row; there is no current row until a move, and
    // MoveNext goes to the row that followed it.
    void Delete();

private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

class Database {
public:
    // Opens a database file. A missing file, a file that is not a database,
    // or one that cannot be opened fails. The registry (not owned) must
    // outlive the database; nullptr means no saved queries.
    static std::unique_ptr<Database> Open(const std::string& path, OpenMode mode,
                                          const QueryRegistry* registry = nullptr);
    // Creates a new, empty database file (fails when the file exists).
    static std::unique_ptr<Database> Create(const std::string& path, const QueryRegistry* registry = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Close();
    bool IsOpen() const;
    const std::string& Path() const { return m_path; }

    Recordset OpenTable(std::string_view table);
    // Program-defined SQL only; values through params.
    Recordset OpenSql(std::string_view sql, const Params& params = {});
    // A saved query of the registry by name (case-insensitive); a name the
    // registry lacks fails with "Item not found in this collection.".
    Recordset OpenQuery(std::string_view name, const Params& params = {});
    // The same query's fields without its rows, for adding rows to a large
    // table (the original engine's append-only record set).
    Recordset OpenQueryForAdding(std::string_view name, const Params& params = {});
    // Runs a program-defined statement; returns the number of rows changed.
    std::int32_t Execute(std::string_view sql, const Params& params = {});
    // The text of a query with its parameter values, for log lines.
    static std::string DescribeQuery(std::string_view sqlOrName, const Params& params);

    // Schema questions.
    bool TableExists(std::string_view table) const;
    bool ColumnExists(std::string_view table, std::string_view column) const;
    bool IndexExists(std::string_view index) const;
    // True when the registry defines the query (schema checks stand in for
    // "does this saved query exist").
    bool QueryExists(std::string_view name) const;

    // Transactions: changes that must not half-happen.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

    // Schema changes for the program's own database files.
    void CreateTable(std::string_view table, const std::vector<ColumnDef>& columns);
    // Index names belong to their table: two tables may each have "primary".
    // A primary index is a unique one.
    void CreateIndex(std::string_view index, std::string_view table, const std::vector<std::string>& columns,
                     bool unique, bool primary = false);
    // A relation: rows of the foreign table refer to the primary table by
    // the given field pairs; deletes and key updates cascade.
    void CreateRelation(std::string_view name, std::string_view primaryTable, std::string_view foreignTable,
                        const std::vector<std::pair<std::string, std::string>>& fields);
    // Existing rows keep no value in the new column; new rows get the default.
    void AddColumn(std::string_view table, const ColumnDef& column);
    void RenameColumn(std::string_view table, std::string_view from, std::string_view to);

    // Defaults registered for new rows of a table's columns.
    std::optional<Value> ColumnDefault(std::string_view table, std::string_view column) const;

    sqlite3* Handle() const { return m_db; }
    const QueryRegistry* Registry() const { return m_registry; }

private:
    Database(sqlite3* handle, std::string path, const QueryRegistry* registry);

    sqlite3* m_db = nullptr;
    std::string m_path;
    const QueryRegistry* m_registry = nullptr;
    bool m_inTransaction = false;
    // Shared with the record sets, which learn from it that the database closed.
    std::shared_ptr<detail::Connection> m_conn;
};

}  // namespace db
