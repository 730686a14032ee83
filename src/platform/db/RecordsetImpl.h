#pragma once

#include "platform/db/Database.h"
#include "platform/db/DbDetail.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db {

// The rows of a record set, read at open, and its pending edit.
struct Recordset::Impl {
    enum class Mode { None, Edit, Add };

    // Runs the statement and reads every row. With a base table the
    // statement must give the rowid as "_rowid_" and the set can be edited.
    static std::unique_ptr<Impl> Read(std::shared_ptr<detail::Connection> conn, std::string_view sql,
                                      const Params& params, std::string baseTable, std::string source);

    std::shared_ptr<detail::Connection> conn;
    std::string source;
    std::string baseTable;  // empty: read-only
    std::vector<std::string> fields;
    std::vector<std::vector<Value>> rows;
    std::vector<std::int64_t> rowids;
    std::size_t pos = 0;          // rows.size() is past the end
    bool currentDeleted = false;  // the current row was deleted
    bool noMatch = false;

    Mode mode = Mode::None;
    std::vector<Value> buffer;
    std::vector<bool> dirty;
    // Columns of the base table and the column of each field (empty when
    // the field is not one), learned at the first change.
    std::optional<std::vector<std::string>> tableColumns;
    std::vector<std::string> fieldColumns;

    // Index of a field (any case); an unknown name fails.
    std::size_t FieldIndex(std::string_view name, const char* op) const;
    bool HasCurrent() const { return !currentDeleted && pos < rows.size(); }
    // The open handle of a set whose rows can change; fails otherwise.
    sqlite3* Writable(const char* op);
    void LearnColumns();
    // Reads the base-table columns of a row back after a change.
    void ReadBack(std::int64_t rowid, std::vector<Value>& row) const;
    // A change to the table of defaults makes the connection read them again.
    void ForgetWhenDefaults() const {
        if (detail::SameName(baseTable, detail::kDefaultsTable)) conn->Forget();
    }
    void InsertRow(sqlite3* h);
    void UpdateRow(sqlite3* h);
};

}  // namespace db
