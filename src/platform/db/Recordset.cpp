/*
 * Reads every row of a query into memory when the set is opened, then moves a cursor over those
 * rows and finds rows by equality criteria. A set opened with a base table can also write changes
 * back as INSERT, UPDATE or DELETE by rowid. Read keeps the rowid column apart from the visible
 * fields, and rowids stays parallel to rows. AddNew or Edit fills a buffer, SetField marks fields
 * dirty, and Update turns the dirty fields into SQL and reads the stored row back. Delete erases
 * the row in memory and sets currentDeleted, so the next MoveNext lands on the row that took its
 * place.
 */
#include "platform/db/RecordsetImpl.h"

#include "core/RunTimeError.h"
#include "core/TextFormat.h"

namespace db {

using detail::QuoteName;
using detail::Raise;
using detail::SameName;
using detail::Statement;

namespace {

// The name a query must give its rowid column under; it is compared with SameName, so any case is
// accepted.
constexpr const char* kRowidField = "_rowid_";

// Every public method goes through this check, so a moved-from Recordset, whose m_impl is null,
// fails with kObjectInvalid instead of being dereferenced.
template <class ImplPtr>
auto& Get(const ImplPtr& impl, const char* op) {
    if (!impl) Raise(ErrorNumber::kObjectInvalid, op);
    return *impl;
}

// Integers and reals always give a number, and text gives one only when
// TextFormat::TryTextToDouble accepts it. Null and any other content give false.
bool AsNumber(const Value& v, double& number) {
    if (const auto* i = std::get_if<std::int64_t>(&v.Raw())) {
        number = static_cast<double>(*i);
        return true;
    }
    if (const auto* d = std::get_if<double>(&v.Raw())) {
        number = *d;
        return true;
    }
    if (const auto* s = std::get_if<std::string>(&v.Raw())) return TextFormat::TryTextToDouble(*s, number);
    return false;
}

// Equality as SQL compares: null equals nothing, texts match exactly,
// numbers (and text that reads as one, against a number) by value; a True
// criterion (-1) also matches a stored 1.
bool Matches(const Value& stored, const Value& wanted) {
    if (stored.IsNull() || wanted.IsNull()) return false;
    if (stored.IsText() && wanted.IsText()) return stored.Raw() == wanted.Raw();
    const auto* si = std::get_if<std::int64_t>(&stored.Raw());
    const auto* wi = std::get_if<std::int64_t>(&wanted.Raw());
    // The True rule works in one direction only: a criterion of -1 matches a stored 1, but a
    // criterion of 1 does not match a stored -1.
    if (si != nullptr && wi != nullptr) return *si == *wi || (*wi == -1 && *si == 1);
    double s = 0;
    double w = 0;
    if (!AsNumber(stored, s) || !AsNumber(wanted, w)) return false;
    // Two texts were already settled above, so only mixed kinds reach here. A text of "3" matches
    // an integer 3 by value, a real 1.0 matches an integer criterion of -1, and a null on either
    // side has already failed.
    return s == w || (wi != nullptr && *wi == -1 && s == 1.0);
}

}  // namespace

std::unique_ptr<Recordset::Impl> Recordset::Impl::Read(std::shared_ptr<detail::Connection> conn, std::string_view sql,
                                                       const Params& params, std::string baseTable,
                                                       std::string source) {
    if (conn->db == nullptr) Raise(ErrorNumber::kObjectInvalid, source, "The database is not open.");
    // The use resets the statement when Read returns, so all rows are stepped through here and no
    // read stays open.
    detail::StatementUse use(*conn, sql, source);
    Statement& stmt = *use;
    stmt.BindParams(params);

    auto impl = std::make_unique<Impl>();
    impl->source = std::move(source);
    impl->baseTable = std::move(baseTable);
    // The columns are read after the first step: a kept statement is prepared
    // again there when the schema changed since it was last used.
    bool more = stmt.Step();
    const int columns = stmt.ColumnCount();
    int rowidColumn = -1;
    for (int i = 0; i < columns; ++i) {
        std::string name = stmt.ColumnName(i);
        // Only the first column named _rowid_ is set apart, and only when there is a base table.
        // Without one, such a column stays an ordinary field. For example, SELECT _rowid_, Name
        // FROM T gives fields {Name} and rowidColumn 0.
        if (!impl->baseTable.empty() && rowidColumn < 0 && SameName(name, kRowidField)) {
            rowidColumn = i;
        } else {
            impl->fields.push_back(std::move(name));
        }
    }
    if (!impl->baseTable.empty() && rowidColumn < 0) {
        Raise(ErrorNumber::kProgramError, impl->source,
              "The query does not give the rowid of " + impl->baseTable + " as the column _rowid_.");
    }
    for (; more; more = stmt.Step()) {
        std::vector<Value> row;
        row.reserve(impl->fields.size());
        for (int i = 0; i < columns; ++i) {
            if (i != rowidColumn) {
                row.push_back(stmt.Column(i));
                continue;
            }
            const Value id = stmt.Column(i);
            const auto* rowid = std::get_if<std::int64_t>(&id.Raw());
            // A NULL or non-integer rowid in any row fails the whole read, because such a row
            // could not be written back.
            if (rowid == nullptr) {
                Raise(ErrorNumber::kProgramError, impl->source,
                      "A row of the query is not a row of its table " + impl->baseTable + ".");
            }
            impl->rowids.push_back(*rowid);
        }
        impl->rows.push_back(std::move(row));
    }
    // The record set holds a share of the connection, so the handle object outlives the database
    // object. Its db becomes nullptr on close, and Writable checks for that.
    impl->conn = std::move(conn);
    return impl;
}

// A linear, case-blind search. When two fields share a name, the first one wins.
std::size_t Recordset::Impl::FieldIndex(std::string_view name, const char* op) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (SameName(fields[i], name)) return i;
    }
    Raise(ErrorNumber::kItemNotFound, op);
}

// The checks run in this order: no base table, then a closed database, then a read-only main file.
// sqlite3_db_readonly returns 1 only for read-only, so every other result passes.
sqlite3* Recordset::Impl::Writable(const char* op) {
    if (baseTable.empty()) Raise(ErrorNumber::kDatabaseReadOnly, op);
    sqlite3* h = conn ? conn->db : nullptr;
    if (h == nullptr) Raise(ErrorNumber::kObjectInvalid, op, "The database of the record set is closed.");
    if (sqlite3_db_readonly(h, "main") == 1) Raise(ErrorNumber::kDatabaseReadOnly, op);
    return h;
}

// Runs once per set. The copy is kept because the reference from KnownColumns holds only until the
// connection next Forgets. Each field gets the table's spelling of its column; fields from
// expressions or other tables get an empty string.
void Recordset::Impl::LearnColumns() {
    if (tableColumns) return;
    auto columns = detail::KnownColumns(*conn, baseTable, source);
    fieldColumns.assign(fields.size(), std::string());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (const auto& c : columns) {
            if (SameName(c, fields[i])) {
                fieldColumns[i] = c;
                break;
            }
        }
    }
    tableColumns = std::move(columns);
}

// Selects only the matched columns of the row with that rowid and writes them at their field
// positions. For fields {Name, Total} with only Name a column, this runs SELECT "Name" ... WHERE
// _rowid_ = ?1, and result column 0 goes to row[0]. If the row is gone, row is left as it was.
void Recordset::Impl::ReadBack(std::int64_t rowid, std::vector<Value>& row) const {
    std::string list;
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fieldColumns[i].empty()) continue;
        if (!list.empty()) list += ", ";
        list += QuoteName(fieldColumns[i], source);
        indexes.push_back(i);
    }
    if (indexes.empty()) return;
    detail::StatementUse stmt(*conn, "SELECT " + list + " FROM " + QuoteName(baseTable, source) + " WHERE _rowid_ = ?1",
                              source);
    stmt->Bind(1, Value(rowid));
    if (!stmt->Step()) return;
    for (std::size_t k = 0; k < indexes.size(); ++k) row[indexes[k]] = stmt->Column(static_cast<int>(k));
}

namespace {

[[noreturn]] void RaiseNotAColumn(const std::string& field, const std::string& table, const char* op) {
    Raise(ErrorNumber::kDatabaseReadOnly, op,
          "Cannot update the field " + field + "; it is not a field of the table " + table + ".");
}

}  // namespace

// The dirty fields come first, then each registered default for a column the table has and no
// dirty field sets. With nothing to set, the statement is DEFAULT VALUES. Parameters are numbered
// in order, for example ("Name", "Qty") VALUES (?1, ?2).
void Recordset::Impl::InsertRow(sqlite3* h) {
    // Forgets before KnownDefaults is read below, so an insert into the defaults table itself sees
    // the defaults fresh.
    ForgetWhenDefaults();
    const char* op = "Recordset.Update";
    std::vector<std::string> names;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!dirty[i]) continue;
        if (fieldColumns[i].empty()) RaiseNotAColumn(fields[i], baseTable, op);
        names.push_back(fieldColumns[i]);
        values.push_back(buffer[i]);
    }
    const auto isSet = [&](const std::string& column) {
        for (const auto& n : names) {
            if (SameName(n, column)) return true;
        }
        return false;
    };
    for (const auto& [column, value] : detail::KnownDefaults(*conn, baseTable, source)) {
        bool exists = false;
        for (const auto& c : *tableColumns) exists = exists || SameName(c, column);
        if (exists && !isSet(column)) {
            names.push_back(column);
            values.push_back(value);
        }
    }
    std::string sql = "INSERT INTO " + QuoteName(baseTable, source);
    if (names.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        std::string list;
        std::string marks;
        for (std::size_t i = 0; i < names.size(); ++i) {
            list += (i > 0 ? ", " : "") + QuoteName(names[i], source);
            marks += (i > 0 ? ", ?" : "?") + std::to_string(i + 1);
        }
        sql += " (" + list + ") VALUES (" + marks + ")";
    }
    detail::Exec(*conn, sql, op, values);
    // This is the rowid of the INSERT just run on this handle.
    const std::int64_t rowid = sqlite3_last_insert_rowid(h);
    // Starting from the buffer keeps the shown values of fields that are not columns. ReadBack
    // then replaces the columns with what the table stored.
    std::vector<Value> row = buffer;
    ReadBack(rowid, row);
    rows.push_back(std::move(row));
    rowids.push_back(rowid);
    // The new row is appended and made current, whatever its place in the query's order would be.
    pos = rows.size() - 1;
    currentDeleted = false;
}

// With two dirty fields this builds SET "A" = ?1, "B" = ?2 WHERE _rowid_ = ?3. With none dirty, no
// statement runs and the row in memory is not touched.
void Recordset::Impl::UpdateRow(sqlite3* h) {
    const char* op = "Recordset.Update";
    ForgetWhenDefaults();
    std::string sets;
    std::vector<Value> values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!dirty[i]) continue;
        if (fieldColumns[i].empty()) RaiseNotAColumn(fields[i], baseTable, op);
        values.push_back(buffer[i]);
        sets +=
            (sets.empty() ? "" : ", ") + QuoteName(fieldColumns[i], source) + " = ?" + std::to_string(values.size());
    }
    if (values.empty()) return;
    values.emplace_back(rowids[pos]);
    detail::Exec(*conn,
                 "UPDATE " + QuoteName(baseTable, source) + " SET " + sets + " WHERE _rowid_ = ?" +
                     std::to_string(values.size()),
                 op, values);
    // No changed row means the row left the table after it was read. The failure leaves mode
    // unchanged, so the edit stays pending.
    if (sqlite3_changes(h) == 0) Raise(ErrorNumber::kRecordIsDeleted, op);
    std::vector<Value> row = buffer;
    ReadBack(rowids[pos], row);
    rows[pos] = std::move(row);
}

Recordset::Recordset(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

// Right after a Delete, the set is neither at EOF nor at BOF until the cursor moves, even when the
// last row was deleted. BOF is true only for an empty set.
bool Recordset::IsEOF() const {
    const auto& r = Get(m_impl, "Recordset.EOF");
    return !r.currentDeleted && r.pos >= r.rows.size();
}

bool Recordset::IsBOF() const {
    const auto& r = Get(m_impl, "Recordset.BOF");
    return !r.currentDeleted && r.rows.empty();
}

// Each move cancels a pending edit, even when the move then fails.
void Recordset::MoveFirst() {
    auto& r = Get(m_impl, "Recordset.MoveFirst");
    r.mode = Impl::Mode::None;
    if (r.rows.empty()) Raise(ErrorNumber::kNoCurrentRecord, "Recordset.MoveFirst");
    r.pos = 0;
    r.currentDeleted = false;
}

void Recordset::MoveNext() {
    auto& r = Get(m_impl, "Recordset.MoveNext");
    r.mode = Impl::Mode::None;
    // The erase in Delete shifted the following row into pos, so that row becomes current without
    // moving.
    if (r.currentDeleted) {
        // The row after the deleted one already sits at its place.
        r.currentDeleted = false;
        return;
    }
    if (r.pos >= r.rows.size()) Raise(ErrorNumber::kNoCurrentRecord, "Recordset.MoveNext");
    ++r.pos;
}

void Recordset::MoveLast() {
    auto& r = Get(m_impl, "Recordset.MoveLast");
    r.mode = Impl::Mode::None;
    if (r.rows.empty()) Raise(ErrorNumber::kNoCurrentRecord, "Recordset.MoveLast");
    r.pos = r.rows.size() - 1;
    r.currentDeleted = false;
}

// Counts the rows in memory, so added rows count and deleted rows do not.
std::int32_t Recordset::RecordCount() const {
    return static_cast<std::int32_t>(Get(m_impl, "Recordset.RecordCount").rows.size());
}

const Value& Recordset::Field(std::string_view name) const {
    const char* op = "Recordset.Field";
    const auto& r = Get(m_impl, op);
    const std::size_t i = r.FieldIndex(name, op);
    // During AddNew or Edit, the field shows the buffer, including the defaults of a new row.
    if (r.mode != Impl::Mode::None) return r.buffer[i];
    if (!r.HasCurrent()) Raise(ErrorNumber::kNoCurrentRecord, op);
    return r.rows[r.pos][i];
}

std::vector<std::string> Recordset::FieldNames() const { return Get(m_impl, "Recordset.FieldNames").fields; }

bool Recordset::FindFirst(const Params& criteria) {
    const char* op = "Recordset.FindFirst";
    auto& r = Get(m_impl, op);
    std::vector<std::size_t> indexes;
    // Names are resolved before the edit is cancelled, so an unknown field fails and leaves the
    // edit pending.
    for (const auto& c : criteria) indexes.push_back(r.FieldIndex(c.first, op));
    r.mode = Impl::Mode::None;
    // The search always starts at the first row. Empty criteria match the first row, and on no
    // match the position is kept.
    for (std::size_t row = 0; row < r.rows.size(); ++row) {
        bool all = true;
        for (std::size_t k = 0; k < criteria.size() && all; ++k) {
            all = Matches(r.rows[row][indexes[k]], criteria[k].second);
        }
        if (all) {
            r.pos = row;
            r.currentDeleted = false;
            r.noMatch = false;
            return true;
        }
    }
    r.noMatch = true;
    return false;
}

bool Recordset::NoMatch() const { return Get(m_impl, "Recordset.NoMatch").noMatch; }

void Recordset::AddNew() {
    const char* op = "Recordset.AddNew";
    auto& r = Get(m_impl, op);
    r.Writable(op);
    r.LearnColumns();
    // The defaults are put in the buffer but not marked dirty. InsertRow adds them again from
    // KnownDefaults, and a default replaced through SetField goes in as a dirty field.
    r.buffer.assign(r.fields.size(), Value());
    r.dirty.assign(r.fields.size(), false);
    // New rows show their defaults before they are stored.
    for (const auto& [column, value] : detail::KnownDefaults(*r.conn, r.baseTable, r.source)) {
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            if (!r.fieldColumns[i].empty() && SameName(r.fieldColumns[i], column)) r.buffer[i] = value;
        }
    }
    r.mode = Impl::Mode::Add;
}

void Recordset::Edit() {
    const char* op = "Recordset.Edit";
    auto& r = Get(m_impl, op);
    r.Writable(op);
    if (!r.HasCurrent()) Raise(ErrorNumber::kNoCurrentRecord, op);
    r.LearnColumns();
    r.buffer = r.rows[r.pos];
    r.dirty.assign(r.fields.size(), false);
    r.mode = Impl::Mode::Edit;
}

void Recordset::SetField(std::string_view name, Value value) {
    const char* op = "Recordset.SetField";
    auto& r = Get(m_impl, op);
    const std::size_t i = r.FieldIndex(name, op);
    // Any field may be set, even one that is not a table column; Update is where that fails.
    if (r.mode == Impl::Mode::None) Raise(ErrorNumber::kUpdateWithoutAddNewOrEdit, op);
    r.buffer[i] = std::move(value);
    r.dirty[i] = true;
}

void Recordset::Update() {
    const char* op = "Recordset.Update";
    auto& r = Get(m_impl, op);
    if (r.mode == Impl::Mode::None) Raise(ErrorNumber::kUpdateWithoutAddNewOrEdit, op);
    sqlite3* h = r.Writable(op);
    if (r.mode == Impl::Mode::Add) {
        r.InsertRow(h);
    } else {
        r.UpdateRow(h);
    }
    // This is reached only on success, so a failed Update keeps the buffer and mode for another
    // try or for CancelUpdate.
    r.mode = Impl::Mode::None;
}

void Recordset::CancelUpdate() {
    auto& r = Get(m_impl, "Recordset.CancelUpdate");
    if (r.mode == Impl::Mode::None) Raise(ErrorNumber::kUpdateWithoutAddNewOrEdit, "Recordset.CancelUpdate");
    r.mode = Impl::Mode::None;
}

void Recordset::Delete() {
    const char* op = "Recordset.Delete";
    auto& r = Get(m_impl, op);
    // Writable is checked before the edit is cancelled, so deleting from a read-only set leaves a
    // pending edit alone.
    sqlite3* h = r.Writable(op);
    r.mode = Impl::Mode::None;
    if (!r.HasCurrent()) Raise(ErrorNumber::kNoCurrentRecord, op);
    r.ForgetWhenDefaults();
    detail::Exec(*r.conn, "DELETE FROM " + QuoteName(r.baseTable, op) + " WHERE _rowid_ = ?1", op,
                 {Value(r.rowids[r.pos])});
    if (sqlite3_changes(h) == 0) Raise(ErrorNumber::kRecordIsDeleted, op);
    r.rows.erase(r.rows.begin() + static_cast<std::ptrdiff_t>(r.pos));
    r.rowids.erase(r.rowids.begin() + static_cast<std::ptrdiff_t>(r.pos));
    r.currentDeleted = true;
}

}  // namespace db
