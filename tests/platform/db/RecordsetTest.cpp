/*
 * Checks db::Recordset on a file that is built fresh for each test. SetUp registers two saved
 * queries, makes CropTbl through MakeCropDb and adds a three-row NoteTbl. Tests open recordsets on
 * tables, SQL or saved queries, then move, find, edit, add and delete rows and compare error
 * numbers through Failure. Column reads results back through a separate SQL recordset.
 */
#include "DbTestUtil.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using db::Database;
using db::Params;
using db::QueryRegistry;
using db::Recordset;
using db::Value;
using dbtest::Failure;

namespace {

class DbRecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // NoteQry names NoteTbl as its table and aliases _rowid_, which later tests show makes it
        // updatable; CropNameQry names no table and stays read-only.
        m_registry.Add(
            {"NoteQry", "SELECT _rowid_ AS _rowid_, noteName, noteText FROM NoteTbl ORDER BY noteName", "NoteTbl", {}});
        m_registry.Add({"CropNameQry", "SELECT CropName FROM CropTbl", "", {}});
        // The registry is passed by pointer; a query added to it later in a test
        // (RowidNotNamedQry) is still found by OpenQuery.
        m_database = dbtest::MakeCropDb(m_dir.File("Farm.tvf"), &m_registry);
        m_database->CreateTable("NoteTbl",
                                {{"noteName", db::ColumnType::Text, {}}, {"noteText", db::ColumnType::Memo, {}}});
        for (const char* name : {"Lime", "Buffer", "O'Brien"}) {
            // Named parameters carry each value, so O'Brien's apostrophe needs no quoting;
            // noteText becomes, for example, "on Lime".
            m_database->Execute("INSERT INTO NoteTbl VALUES (:n, :t)", {{"n", name}, {"t", std::string("on ") + name}});
        }
    }

    std::vector<std::string> Column(std::string_view sql, std::string_view field) {
        std::vector<std::string> values;
        // Walks the whole result to EOF; a NULL field shows as "(null)".
        for (Recordset rs = m_database->OpenSql(sql); !rs.IsEOF(); rs.MoveNext()) {
            values.push_back(rs.Field(field).TextOr("(null)"));
        }
        return values;
    }

    // Members are destroyed in reverse order, so m_database goes before the registry it was handed
    // and before the directory that holds its file.
    testsupport::TempDir m_dir;
    QueryRegistry m_registry;
    std::unique_ptr<Database> m_database;
};

using Names = std::vector<std::string>;

TEST_F(DbRecordsetTest, EmptySetIsAtBothEndsAndHasNoCurrentRecord) {
    m_database->Execute("DELETE FROM NoteTbl");
    Recordset rs = m_database->OpenTable("NoteTbl");
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    // With no current record, reading a field, moving, Edit and Delete all raise kNoCurrentRecord,
    // but an unknown name is still reported as kItemNotFound, so the name is checked first.
    const RunTimeError field = Failure([&] { rs.Field("noteName"); });
    EXPECT_EQ(field.Number(), ErrorNumber::kNoCurrentRecord);
    EXPECT_EQ(field.Description(), "No current record.");
    for (const auto& move :
         std::vector<std::function<void()>>{[&] { rs.MoveNext(); }, [&] { rs.MoveFirst(); }, [&] { rs.MoveLast(); },
                                            [&] { rs.Edit(); }, [&] { rs.Delete(); }}) {
        EXPECT_EQ(Failure(move).Number(), ErrorNumber::kNoCurrentRecord);
    }
    EXPECT_EQ(Failure([&] { rs.Field("noSuchField"); }).Number(), ErrorNumber::kItemNotFound);
}

TEST_F(DbRecordsetTest, MovesThroughTheRowsInOrder) {
    Recordset rs = m_database->OpenTable("CropTbl");
    EXPECT_EQ(rs.FieldNames(), (Names{"CropName", "Yield", "Veggie"}));
    EXPECT_FALSE(rs.IsBOF());
    Names seen;
    while (!rs.IsEOF()) {
        seen.push_back(rs.Field("CropName").AsText());
        rs.MoveNext();
    }
    EXPECT_EQ(seen, (Names{"Corn", "Soybeans", "Wheat"}));
    // Walking past the last row sets only EOF; BOF stays false, and MoveLast or MoveFirst bring
    // back a current record.
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(Failure([&] { rs.MoveNext(); }).Number(), ErrorNumber::kNoCurrentRecord);
    EXPECT_EQ(Failure([&] { rs.Field("CropName"); }).Number(), ErrorNumber::kNoCurrentRecord);
    rs.MoveLast();
    EXPECT_EQ(rs.Field("CropName").AsText(), "Wheat");
    rs.MoveFirst();
    EXPECT_EQ(rs.Field("CropName").AsText(), "Corn");
    const RunTimeError unknown = Failure([&] { rs.Field("CropNam"); });
    EXPECT_EQ(unknown.Number(), ErrorNumber::kItemNotFound);
    EXPECT_EQ(unknown.Description(), "Item not found in this collection.");
}

TEST_F(DbRecordsetTest, FindFirstComparesAsSqlDoes) {
    // Rye's True was written as 1 by another program.
    m_database->Execute("INSERT INTO CropTbl VALUES ('Rye', 30, 1)");
    Recordset rs = m_database->OpenTable("CropTbl");
    // Text matches case-sensitively and the text "45.5" matches the double 45.5. True finds Wheat
    // first yet also matches Rye's 1, while the integer 1 finds only Rye. A null criterion matches
    // nothing, and every criterion in a set must hold.
    const struct {
        Params criteria;
        const char* found;  // nullptr: no match
    } cases[] = {
        {{{"CropName", "Wheat"}}, "Wheat"}, {{{"CropName", "wheat"}}, nullptr},
        {{{"Yield", 150}}, "Corn"},         {{{"Yield", "45.5"}}, "Soybeans"},
        {{{"Veggie", true}}, "Wheat"},      {{{"Veggie", true}, {"Yield", 30}}, "Rye"},
        {{{"Veggie", 1}}, "Rye"},           {{{"Veggie", false}}, "Corn"},
        {{{"CropName", Value()}}, nullptr}, {{{"CropName", "Corn"}, {"Yield", 1}}, nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts on Rye, the last row, so a failed search is seen to leave the position
        // unchanged: the check expects Rye whenever found is nullptr.
        rs.MoveLast();
        const std::string where = Database::DescribeQuery("FindFirst", c.criteria);
        EXPECT_EQ(rs.FindFirst(c.criteria), c.found != nullptr) << where;
        EXPECT_EQ(rs.NoMatch(), c.found == nullptr) << where;
        EXPECT_EQ(rs.Field("CropName").AsText(), c.found != nullptr ? c.found : "Rye") << where;
    }
    EXPECT_EQ(Failure([&] { rs.FindFirst({{"Colour", "red"}}); }).Number(), ErrorNumber::kItemNotFound);
}

TEST_F(DbRecordsetTest, EditsOfATableReachTheFile) {
    Recordset rs = m_database->OpenTable("CropTbl");
    ASSERT_TRUE(rs.FindFirst({{"CropName", "Soybeans"}}));
    rs.Edit();
    rs.SetField("Yield", "50");  // the column's type decides what is stored
    EXPECT_EQ(rs.Field("Yield").AsText(), "50");
    rs.Update();
    // After Update the stored value is a double, so the text "50" was converted by the column's
    // type.
    EXPECT_EQ(std::get<double>(rs.Field("Yield").Raw()), 50.0);

    rs.Edit();
    rs.SetField("Yield", 1);
    rs.CancelUpdate();
    EXPECT_EQ(rs.Field("Yield").AsDouble(), 50.0);

    rs.AddNew();
    // Field names match regardless of case, and a column never set stays null on the new row.
    rs.SetField("cropname", "Rye");
    EXPECT_TRUE(rs.Field("Yield").IsNull());
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Field("CropName").AsText(), "Rye");  // the new row is current
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());

    rs.MoveFirst();
    // Delete leaves no current record without moving; MoveNext then lands on the row after the
    // deleted Corn.
    rs.Delete();
    EXPECT_EQ(Failure([&] { rs.Field("CropName"); }).Number(), ErrorNumber::kNoCurrentRecord);
    EXPECT_FALSE(rs.IsEOF());
    rs.MoveNext();
    EXPECT_EQ(rs.Field("CropName").AsText(), "Soybeans");
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveLast();
    rs.Delete();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());

    // Yield is stored as a floating value, so SQL's concatenation prints 50 as 50.0.
    EXPECT_EQ(Column("SELECT CropName || ':' || Yield AS c FROM CropTbl ORDER BY _rowid_", "c"),
              (Names{"Soybeans:50.0", "Wheat:60.0"}));

    // Here rs is at EOF with nothing pending, so Update, CancelUpdate and SetField fail as misuse.
    // The last entry calls AddNew first, so its error comes from the unknown name alone.
    const struct {
        const char* what;
        std::function<void()> call;
        std::uint32_t error;
    } misuse[] = {
        {"Update without edit", [&] { rs.Update(); }, ErrorNumber::kUpdateWithoutAddNewOrEdit},
        {"CancelUpdate without edit", [&] { rs.CancelUpdate(); }, ErrorNumber::kUpdateWithoutAddNewOrEdit},
        {"SetField without edit", [&] { rs.SetField("Yield", 1); }, ErrorNumber::kUpdateWithoutAddNewOrEdit},
        {"unknown field",
         [&] {
             rs.AddNew();
             rs.SetField("Colour", "red");
         },
         ErrorNumber::kItemNotFound},
    };
    for (const auto& m : misuse) EXPECT_EQ(Failure(m.call).Number(), m.error) << m.what;
}

TEST_F(DbRecordsetTest, UpdatableSavedQueryEditsItsTable) {
    // FieldNames omits the _rowid_ the query selects; edits, deletes and additions made through
    // the query land in NoteTbl.
    Recordset rs = m_database->OpenQuery("NoteQry");
    EXPECT_EQ(rs.FieldNames(), (Names{"noteName", "noteText"}));
    ASSERT_TRUE(rs.FindFirst({{"noteName", "O'Brien"}}));
    rs.Edit();
    rs.SetField("noteText", "on the \"north\" side");
    rs.Update();
    ASSERT_TRUE(rs.FindFirst({{"noteName", "Buffer"}}));
    rs.Delete();
    rs.AddNew();
    rs.SetField("noteName", "Manure");
    rs.SetField("noteText", "spread in spring");
    rs.Update();
    EXPECT_EQ(rs.Field("noteName").AsText(), "Manure");

    // Buffer is gone, Manure is added and O'Brien's text keeps its double quotes.
    EXPECT_EQ(Column("SELECT noteName || '=' || noteText AS n FROM NoteTbl ORDER BY noteName", "n"),
              (Names{"Lime=on Lime", "Manure=spread in spring", "O'Brien=on the \"north\" side"}));
}

TEST_F(DbRecordsetTest, QueryOpenedForAddingReadsNoRowsAndAddsToItsTable) {
    // Opened for adding, the set reads no rows. RecordCount then counts only the rows added
    // through it, while reopening NoteQry shows 3 + 1 = 4.
    Recordset rs = m_database->OpenQueryForAdding("NoteQry");
    EXPECT_EQ(rs.FieldNames(), (Names{"noteName", "noteText"}));
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.IsEOF());
    rs.AddNew();
    rs.SetField("noteName", "Manure");
    rs.SetField("noteText", "spread in spring");
    rs.Update();
    EXPECT_EQ(rs.Field("noteName").AsText(), "Manure");
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(m_database->OpenQuery("NoteQry").RecordCount(), 4);
    EXPECT_EQ(Failure([&] { m_database->OpenQueryForAdding("NoSuchQry"); }).Number(), ErrorNumber::kItemNotFound);
}

TEST_F(DbRecordsetTest, SetsThatAreNotUpdatableRefuseChanges) {
    // This query is added after the database was created; its bare _rowid_ is what makes opening
    // it fail below.
    m_registry.Add({"RowidNotNamedQry", "SELECT _rowid_, noteName FROM NoteTbl", "NoteTbl", {}});
    Recordset fromSql = m_database->OpenSql("SELECT _rowid_ AS _rowid_, CropName FROM CropTbl");
    Recordset fromQuery = m_database->OpenQuery("CropNameQry");
    // Both sets have a current row, so each change fails as read-only rather than as no current
    // record. An SQL recordset stays read-only even with _rowid_ aliased.
    for (Recordset* rs : {&fromSql, &fromQuery}) {
        for (const auto& change :
             std::vector<std::function<void()>>{[&] { rs->AddNew(); }, [&] { rs->Edit(); }, [&] { rs->Delete(); }}) {
            const RunTimeError e = Failure(change);
            EXPECT_EQ(e.Number(), ErrorNumber::kDatabaseReadOnly);
            EXPECT_EQ(e.Description(), "Cannot update. Database or object is read-only.");
        }
    }
    // SQLite names a bare rowid "rowid": the query must alias it.
    const RunTimeError e = Failure([&] { m_database->OpenQuery("RowidNotNamedQry"); });
    EXPECT_EQ(e.Number(), ErrorNumber::kProgramError);
    EXPECT_NE(e.Description().find("_rowid_"), std::string::npos);
}

TEST_F(DbRecordsetTest, RowDeletedElsewhereFailsClearly) {
    Recordset first = m_database->OpenTable("CropTbl");
    Recordset second = m_database->OpenTable("CropTbl");
    // Both sets start on Corn. After first deletes it, second's Edit and SetField still succeed,
    // and only Update and Delete find the row gone.
    first.Delete();  // Corn
    second.Edit();
    second.SetField("Yield", 1);
    EXPECT_EQ(Failure([&] { second.Update(); }).Number(), ErrorNumber::kRecordIsDeleted);
    EXPECT_EQ(Failure([&] { second.Delete(); }).Number(), ErrorNumber::kRecordIsDeleted);
    EXPECT_EQ(m_database->OpenTable("CropTbl").RecordCount(), 2);
}

}  // namespace
