/*
 * Tests the db wrapper over a SQLite file. The tests cover opening and creating files and refusing
 * writes on read-only opens. They also cover refusing ATTACH, DETACH, multi-statement SQL and a
 * stored view that reads engine internals. Remaining tests cover behaviour after Close, saved
 * queries from a QueryRegistry with named parameters, value kinds and transactions. Failure runs a
 * call and returns the RunTimeError it throws, so each test checks Number() and Description().
 * MakeCropDb creates a CropTbl with three rows, Corn, Wheat and Soybeans, and several tests count
 * them to show nothing changed.
 */
#include "DbTestUtil.h"

#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using db::Database;
using db::OpenMode;
using db::Params;
using db::QueryRegistry;
using db::Recordset;
using db::Value;
using dbtest::Failure;
using dbtest::MakeCropDb;

namespace {

class DbOpenTest : public ::testing::Test {
protected:
    testsupport::TempDir m_dir;
};

// In both modes the error names the path, and the file must still not exist afterwards.
TEST_F(DbOpenTest, MissingFileFailsWithItsPath) {
    const std::string path = m_dir.File("Values.mdb");
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
        const RunTimeError e = Failure([&] { Database::Open(path, mode); });
        EXPECT_EQ(e.Number(), ErrorNumber::kCouldNotFindFile);
        EXPECT_EQ(e.Description(), "Could not find file " + path + ".");
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "opening must never create the file";
}

// Each case writes bytes that are not a usable database. Both modes fail with kNotADatabase and
// name the path, the bytes stay untouched, and a folder path fails the same way.
TEST_F(DbOpenTest, FileThatIsNotADatabaseFails) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string("PK\x03\x04 this is a zip, not a database\n", 36)},
        {"empty file", ""},
        {"database header then garbage", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
        {"text", "CREATE TABLE CropTbl (CropName TEXT);\n"},
    };
    for (const auto& c : cases) {
        const std::string path = m_dir.File("NoteBook.mdb");
        testsupport::WriteFileBytes(path, c.bytes);
        for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
            const RunTimeError e = Failure([&] { Database::Open(path, mode); });
            EXPECT_EQ(e.Number(), ErrorNumber::kNotADatabase) << c.what << ": " << e.Description();
            EXPECT_NE(e.Description().find(path), std::string::npos) << c.what << ": " << e.Description();
        }
        EXPECT_EQ(testsupport::ReadFileBytes(path), c.bytes) << c.what << ": the file must be left alone";
    }
    const RunTimeError folder = Failure([&] { Database::Open(m_dir.Path().string(), OpenMode::ReadOnly); });
    EXPECT_EQ(folder.Number(), ErrorNumber::kNotADatabase);
}

// Create makes a file that reopens read-only under the same path. A second Create on that path
// fails with kDatabaseExists.
TEST_F(DbOpenTest, CreateMakesAFileThatOpensAndRefusesAnExistingOne) {
    const std::string path = m_dir.File("Blank.tvf");
    Database::Create(path)->Close();
    auto reopened = Database::Open(path, OpenMode::ReadOnly);
    EXPECT_TRUE(reopened->IsOpen());
    EXPECT_EQ(reopened->Path(), path);
    const RunTimeError e = Failure([&] { Database::Create(path); });
    EXPECT_EQ(e.Number(), ErrorNumber::kDatabaseExists);
}

// Every kind of write, whether SQL, record set or schema change, fails with the same number and
// message. Afterwards the table still has its three rows and no new table exists.
TEST_F(DbOpenTest, ReadOnlyDatabaseRefusesEveryWrite) {
    const std::string path = m_dir.File("Values.mdb");
    MakeCropDb(path)->Close();
    auto database = Database::Open(path, OpenMode::ReadOnly);
    Recordset rs = database->OpenTable("CropTbl");
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"Execute", [&] { database->Execute("DELETE FROM CropTbl"); }},
        {"AddNew", [&] { rs.AddNew(); }},
        {"Edit", [&] { rs.Edit(); }},
        {"Delete", [&] { rs.Delete(); }},
        {"CreateTable",
         [&] {
             database->CreateTable("NewTbl", {{"a", db::ColumnType::Text, {}}});
         }},
        {"AddColumn",
         [&] {
             database->AddColumn("CropTbl", {"Units", db::ColumnType::Text, Value("bu")});
         }},
    };
    for (const auto& w : writes) {
        const RunTimeError e = Failure(w.write);
        EXPECT_EQ(e.Number(), ErrorNumber::kDatabaseReadOnly) << w.what << ": " << e.Description();
        EXPECT_EQ(e.Description(), "Cannot update. Database or object is read-only.") << w.what;
    }
    EXPECT_EQ(database->OpenTable("CropTbl").RecordCount(), 3);
    EXPECT_FALSE(database->TableExists("NewTbl"));
}

// Even SQL written into the program may not attach or detach. Each call fails with a message
// containing "not allowed", no other file is created and CropTbl keeps its three rows.
TEST_F(DbOpenTest, AttachIsRefusedEvenInProgramSql) {
    const std::string path = m_dir.File("Farm.tvf");
    const std::string other = m_dir.File("Other.db");
    auto database = MakeCropDb(path);
    const struct {
        const char* what;
        std::function<void()> call;
    } calls[] = {
        {"OpenSql attach",
         [&] {
             database->OpenSql("ATTACH DATABASE :file AS other", {{"file", other}});
         }},
        {"Execute attach",
         [&] {
             database->Execute("ATTACH DATABASE :file AS other", {{"file", other}});
         }},
        {"Execute detach", [&] { database->Execute("DETACH DATABASE main"); }},
    };
    for (const auto& c : calls) {
        const RunTimeError e = Failure(c.call);
        EXPECT_NE(e.Number(), 0u) << c.what;
        EXPECT_NE(e.Description().find("not allowed"), std::string::npos) << c.what << ": " << e.Description();
    }
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(database->OpenTable("CropTbl").RecordCount(), 3);
}

TEST_F(DbOpenTest, SchemaOfTheFileIsNotTrusted) {
    // A view written by another program may not reach the engine's internals.
    const std::string path = m_dir.File("Picked.tvf");
    // The view is written by CreateSqliteDb outside the Database class. Selecting from it through
    // Database then fails with an engine error, while the ordinary table still reads.
    testsupport::CreateSqliteDb(path,
                                "CREATE TABLE CropTbl (CropName TEXT); INSERT INTO CropTbl VALUES ('Corn');"
                                "CREATE VIEW Peek AS SELECT * FROM pragma_table_info('CropTbl');");
    auto database = Database::Open(path, OpenMode::ReadWrite);
    const RunTimeError e = Failure([&] { database->OpenSql("SELECT * FROM Peek"); });
    EXPECT_EQ(e.Number(), ErrorNumber::kDatabaseEngineError) << e.Description();
    EXPECT_EQ(database->OpenTable("CropTbl").Field("CropName").AsText(), "Corn");
}

// A second statement after a semicolon is refused by both OpenSql and Execute, while a trailing --
// comment is accepted.
TEST_F(DbOpenTest, OnlyOneStatementRunsAtATime) {
    auto database = MakeCropDb(m_dir.File("Farm.tvf"));
    EXPECT_NE(Failure([&] { database->OpenSql("SELECT * FROM CropTbl; DELETE FROM CropTbl"); }).Number(), 0u);
    EXPECT_NE(Failure([&] { database->Execute("UPDATE CropTbl SET Yield = 0; DELETE FROM CropTbl"); }).Number(), 0u);
    EXPECT_EQ(database->OpenSql("SELECT * FROM CropTbl WHERE Yield > 0 -- a comment").RecordCount(), 3);
}

// Close can be called twice. An open record set keeps its current row, but Edit and AddNew fail
// with kObjectInvalid, even after the Database object is destroyed, and so do further calls on the
// closed database.
TEST_F(DbOpenTest, ClosedDatabaseFailsCleanlyAndItsRecordSetsKeepTheirRows) {
    auto database = MakeCropDb(m_dir.File("Farm.tvf"));
    Recordset rs = database->OpenTable("CropTbl");
    database->Close();
    EXPECT_FALSE(database->IsOpen());
    database->Close();  // a second close does nothing
    EXPECT_EQ(rs.Field("CropName").AsText(), "Corn");
    EXPECT_EQ(Failure([&] { rs.Edit(); }).Number(), ErrorNumber::kObjectInvalid);
    EXPECT_EQ(Failure([&] { database->OpenTable("CropTbl"); }).Number(), ErrorNumber::kObjectInvalid);
    EXPECT_EQ(Failure([&] { database->TableExists("CropTbl"); }).Number(), ErrorNumber::kObjectInvalid);
    database.reset();
    EXPECT_EQ(Failure([&] { rs.AddNew(); }).Number(), ErrorNumber::kObjectInvalid);
}

// In each round the other writer raises every yield by 1, and the next OpenSql sees the change, so
// the read-only open keeps nothing open between record sets. A call missing its parameter fails
// without spoiling the next use of the same SQL.
TEST_F(DbOpenTest, AFileOnlyReadAsksItsStatementsAgainAndHoldsNothingOpenBetweenThem) {
    const std::string path = m_dir.File("Values.mdb");
    MakeCropDb(path).reset();
    auto reader = Database::Open(path, OpenMode::ReadOnly);
    const char* sql = "SELECT Yield FROM CropTbl WHERE CropName = :name";
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(reader->OpenSql(sql, {{"name", "Corn"}}).Field("Yield").AsDouble(), 150.0 + round);
        EXPECT_EQ(reader->OpenSql(sql, {{"name", "Wheat"}}).Field("Yield").AsDouble(), 60.0 + round);
        // Another program can write the file between two record sets.
        testsupport::ExecSql(path, "UPDATE CropTbl SET Yield = Yield + 1");
    }
    // A use that fails leaves the statement as good as new.
    EXPECT_EQ(Failure([&] { reader->OpenSql(sql); }).Number(), ErrorNumber::kTooFewParameters);
    EXPECT_EQ(reader->OpenSql(sql, {{"name", "Soybeans"}}).Field("Yield").AsDouble(), 48.5);
    reader->Close();
    EXPECT_EQ(Failure([&] { reader->OpenSql(sql, {{"name", "Corn"}}); }).Number(), ErrorNumber::kObjectInvalid);
}

// Saved queries of a small notebook-and-crops file.
class DbQueryTest : public ::testing::Test {
protected:
    // Registers three saved queries with their SQL and parameter names before MakeCropDb receives
    // the registry. It then adds NoteTbl with one row per name in kNames, passed as parameters so
    // quotes need no escaping.
    void SetUp() override {
        m_registry.Add(
            {"NoteQry", "SELECT _rowid_ AS _rowid_, noteName, noteText FROM NoteTbl ORDER BY noteName", "NoteTbl", {}});
        m_registry.Add({"NoteByNameQry", "SELECT noteText FROM NoteTbl WHERE noteName = :prmName", "", {"prmName"}});
        m_registry.Add({"YieldQry",
                        "SELECT CropName FROM CropTbl WHERE Yield >= :prmLow AND Yield <= :prmHigh ORDER BY CropName",
                        "",
                        {"prmLow", "prmHigh"}});
        m_database = MakeCropDb(m_dir.File("NoteBook.mdb"), &m_registry);
        m_database->CreateTable("NoteTbl",
                                {{"noteName", db::ColumnType::Text, {}}, {"noteText", db::ColumnType::Memo, {}}});
        for (const char* name : kNames) {
            m_database->Execute("INSERT INTO NoteTbl (noteName, noteText) VALUES (:n, :t)",
                                {{"n", name}, {"t", std::string("about ") + name}});
        }
    }

    // Names mix single and double quotes, plus one plain name, to show that quoting never changes
    // a lookup.
    static constexpr const char* kNames[] = {"O'Brien's field", "The \"big\" one", "a'b\"c", "Plain"};
    testsupport::TempDir m_dir;
    QueryRegistry m_registry;
    std::unique_ptr<Database> m_database;
};

// Each name is found exactly, both by parameter and by FindFirst on the full query. "O'Brien"
// alone matches nothing because the whole text is compared.
TEST_F(DbQueryTest, NamesWithQuotesAreFoundThroughParameters) {
    for (const char* name : kNames) {
        Recordset rs = m_database->OpenQuery("NoteByNameQry", {{"prmName", name}});
        ASSERT_EQ(rs.RecordCount(), 1) << name;
        EXPECT_EQ(rs.Field("noteText").AsText(), std::string("about ") + name);

        Recordset all = m_database->OpenQuery("NoteQry");
        EXPECT_TRUE(all.FindFirst({{"noteName", name}})) << name;
        EXPECT_EQ(all.Field("noteText").AsText(), std::string("about ") + name);
    }
    EXPECT_EQ(m_database->OpenQuery("NoteByNameQry", {{"prmName", "O'Brien"}}).RecordCount(), 0);
}

// Table, column, query and parameter names match in any case. A name that contains SQL text is
// treated as a name and is simply not found.
TEST_F(DbQueryTest, TableQueryFieldAndParameterNamesIgnoreCase) {
    EXPECT_TRUE(m_database->TableExists("croptbl"));
    EXPECT_TRUE(m_database->ColumnExists("CROPTBL", "cropname"));
    EXPECT_TRUE(m_database->QueryExists("noteqry"));
    EXPECT_FALSE(m_database->QueryExists("NoteQry2"));
    EXPECT_FALSE(m_database->TableExists("CropTbl'; DROP TABLE CropTbl; --"));

    Recordset table = m_database->OpenTable("CROPTBL");
    EXPECT_EQ(table.Field("cropNAME").AsText(), "Corn");
    // Yields of 150 and 60 fall inside 50 to 200 and 48.5 does not, so two rows come back, with
    // Corn first by the ORDER BY.
    Recordset query = m_database->OpenQuery("yieldqry", {{"PRMLOW", 50}, {"prmhigh", 200}});
    ASSERT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(query.Field("CropName").AsText(), "Corn");
}

// Too-few counts include only parameters still missing, so YieldQry given prmLow alone expects 1.
// A parameter the query lacks fails with kItemNotFound. Execute with an unbound parameter fails
// before deleting anything.
TEST_F(DbQueryTest, ParametersMustMatchTheQuery) {
    const struct {
        const char* what;
        const char* query;
        Params params;
        std::uint32_t error;
        const char* description;
    } cases[] = {
        {"none given", "NoteByNameQry", {}, ErrorNumber::kTooFewParameters, "Too few parameters. Expected 1."},
        {"one of two", "YieldQry", {{"prmLow", 1}}, ErrorNumber::kTooFewParameters, "Too few parameters. Expected 1."},
        {"neither", "YieldQry", {}, ErrorNumber::kTooFewParameters, "Too few parameters. Expected 2."},
        {"unknown one", "NoteByNameQry", {{"prmName", "x"}, {"prmOther", "y"}}, ErrorNumber::kItemNotFound, nullptr},
        {"unknown query", "NoSuchQry", {}, ErrorNumber::kItemNotFound, "Item not found in this collection."},
    };
    for (const auto& c : cases) {
        const RunTimeError e = Failure([&] { m_database->OpenQuery(c.query, c.params); });
        EXPECT_EQ(e.Number(), c.error) << c.what << ": " << e.Description();
        if (c.description != nullptr) {
            EXPECT_EQ(e.Description(), c.description) << c.what;
        }
    }
    EXPECT_EQ(Failure([&] { m_database->Execute("DELETE FROM CropTbl WHERE CropName = :name"); }).Number(),
              ErrorNumber::kTooFewParameters);
    EXPECT_EQ(m_database->OpenTable("CropTbl").RecordCount(), 3);
}

// Integers, doubles, text and blobs come back as the matching variant alternative, with blobs as
// std::string bytes that keep embedded zero bytes. NULL reports IsNull, and a bound 64-bit value
// keeps all its bits.
TEST_F(DbQueryTest, ColumnValuesKeepTheirKinds) {
    Recordset rs = m_database->OpenSql("SELECT 7 AS i, 2.5 AS d, 'x' AS t, x'410042' AS b, NULL AS n, :p AS p",
                                       {{"p", Value(std::int64_t{1} << 40)}});
    EXPECT_EQ(rs.FieldNames(), (std::vector<std::string>{"i", "d", "t", "b", "n", "p"}));
    EXPECT_EQ(std::get<std::int64_t>(rs.Field("i").Raw()), 7);
    EXPECT_EQ(std::get<double>(rs.Field("d").Raw()), 2.5);
    EXPECT_EQ(std::get<std::string>(rs.Field("t").Raw()), "x");
    EXPECT_EQ(std::get<std::string>(rs.Field("b").Raw()), std::string("A\0B", 3));
    EXPECT_TRUE(rs.Field("n").IsNull());
    EXPECT_EQ(std::get<std::int64_t>(rs.Field("p").Raw()), std::int64_t{1} << 40);
}

// Execute returns the number of changed rows. The limit 100 matches Wheat at 60 and Soybeans at
// 48.5, a statement that matches no row or is DDL gives 0, and an unknown table fails with its
// name in the description.
TEST_F(DbQueryTest, ExecuteCountsTheRowsItChanged) {
    EXPECT_EQ(m_database->Execute("UPDATE CropTbl SET Yield = Yield + 1 WHERE Yield < :limit", {{"limit", 100}}), 2);
    EXPECT_EQ(m_database->Execute("UPDATE CropTbl SET Yield = 0 WHERE CropName = 'Rye'"), 0);
    EXPECT_EQ(m_database->Execute("CREATE TABLE Extra (a)"), 0);
    const RunTimeError e = Failure([&] { m_database->Execute("SELECT * FROM NoSuchTbl"); });
    EXPECT_EQ(e.Number(), ErrorNumber::kDatabaseEngineError);
    EXPECT_NE(e.Description().find("NoSuchTbl"), std::string::npos) << e.Description();
}

class DbTransactionTest : public ::testing::Test {
protected:
    // Counts CropTbl rows through a fresh read-only open, so it sees only what has reached the
    // file.
    int Rows(const std::string& path) {
        return Database::Open(path, OpenMode::ReadOnly)->OpenTable("CropTbl").RecordCount();
    }
    testsupport::TempDir m_dir;
};

// Rollback restores all three rows, a commit keeps a record-set Delete, and destroying the
// database while a transaction is open drops that transaction's delete.
TEST_F(DbTransactionTest, CommitKeepsAndRollbackDropsTheChanges) {
    const std::string path = m_dir.File("Farm.tvf");
    auto database = MakeCropDb(path);

    database->BeginTrans();
    EXPECT_TRUE(database->InTransaction());
    database->Execute("DELETE FROM CropTbl WHERE CropName = 'Corn'");
    database->Rollback();
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(Rows(path), 3);

    database->BeginTrans();
    Recordset rs = database->OpenTable("CropTbl");
    rs.Delete();
    database->CommitTrans();
    EXPECT_EQ(Rows(path), 2);

    database->BeginTrans();
    database->Execute("DELETE FROM CropTbl");
    database.reset();  // closing with a transaction open rolls it back
    EXPECT_EQ(Rows(path), 2);
}

// Commit or rollback without a transaction fails with kNoTransaction. A nested BeginTrans fails
// with kTransactionInProgress and leaves the first transaction open.
TEST_F(DbTransactionTest, MisuseFailsClearly) {
    auto database = MakeCropDb(m_dir.File("Farm.tvf"));
    EXPECT_EQ(Failure([&] { database->CommitTrans(); }).Number(), ErrorNumber::kNoTransaction);
    EXPECT_EQ(Failure([&] { database->Rollback(); }).Number(), ErrorNumber::kNoTransaction);
    database->BeginTrans();
    EXPECT_EQ(Failure([&] { database->BeginTrans(); }).Number(), ErrorNumber::kTransactionInProgress);
    EXPECT_TRUE(database->InTransaction());
    database->CommitTrans();
}

}  // namespace
