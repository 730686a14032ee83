/*
 * Checks schema changes made through db::Database, with each test starting from an empty file that
 * SetUp creates at m_path. Add writes one row through a fresh table recordset, and Column lists
 * the first field of each SQL row as text. Tests cover defaults surviving a reopen, numbered
 * columns, index names and uniqueness, cascading relations, renames, and whether cached schema and
 * defaults follow every change.
 */
#include "DbTestUtil.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using db::ColumnType;
using db::Database;
using db::OpenMode;
using db::Recordset;
using db::Value;
using dbtest::Failure;

namespace {

using Names = std::vector<std::string>;

class DbSchemaTest : public ::testing::Test {
protected:
    void SetUp() override { m_database = Database::Create(m_path); }

    // Only the named fields are set, so every other column takes its default or stays null.
    void Add(std::string_view table, const db::Params& values) {
        Recordset rs = m_database->OpenTable(table);
        rs.AddNew();
        for (const auto& [name, value] : values) rs.SetField(name, value);
        rs.Update();
    }

    Names Column(std::string_view sql) {
        Names values;
        for (Recordset rs = m_database->OpenSql(sql); !rs.IsEOF(); rs.MoveNext()) {
            // Reading the first name from FieldNames lets the SQL leave its single result column
            // unnamed.
            values.push_back(rs.Field(rs.FieldNames().front()).TextOr("(null)"));
        }
        return values;
    }

    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("Farm.tvf");
    std::unique_ptr<Database> m_database;
};

TEST_F(DbSchemaTest, AddedColumnsLeaveOldRowsUnsetAndGiveNewRowsTheirDefault) {
    m_database->CreateTable("TractTbl", {{"farmName", ColumnType::Text, {}}, {"tractName", ColumnType::Text, {}}});
    Add("TractTbl", {{"farmName", "Home"}, {"tractName", "North"}});

    // Table names match regardless of case (tracttbl); each added column gets a default except
    // acres, which is given std::nullopt.
    m_database->AddColumn("TractTbl", {"landOwner", ColumnType::Text, Value("none specified")});
    m_database->AddColumn("tracttbl", {"revisionValue", ColumnType::Long, Value(1)});
    m_database->AddColumn("TractTbl", {"showSoilLoss", ColumnType::Boolean, Value(false)});
    m_database->AddColumn("TractTbl", {"acres", ColumnType::Double, std::nullopt});
    EXPECT_TRUE(m_database->ColumnExists("TractTbl", "LANDOWNER"));

    // A new row shows its defaults as soon as it is begun, and keeps what is set.
    Recordset rs = m_database->OpenTable("TractTbl");
    rs.AddNew();
    EXPECT_EQ(rs.Field("landOwner").AsText(), "none specified");
    rs.SetField("tractName", "South");
    rs.SetField("revisionValue", 3);
    rs.Update();
    m_database->Close();

    // The defaults live in the file.
    m_database = Database::Open(m_path, OpenMode::ReadWrite);
    EXPECT_EQ(m_database->ColumnDefault("tracttbl", "LandOwner")->AsText(), "none specified");
    // acres was added with no default and farmName was created with none, so both report an empty
    // optional.
    EXPECT_FALSE(m_database->ColumnDefault("TractTbl", "acres").has_value());
    EXPECT_FALSE(m_database->ColumnDefault("TractTbl", "farmName").has_value());
    Add("TractTbl", {{"tractName", "East"}});
    // North predates the added columns and shows - in all four. South overrides revisionValue with
    // 3 but keeps the other defaults. East, added after the reopen, gets every default, with false
    // stored as 0.
    EXPECT_EQ(Column("SELECT tractName || ',' || ifnull(landOwner, '-') || ',' || ifnull(revisionValue, '-') || ',' || "
                     "ifnull(showSoilLoss, '-') || ',' || ifnull(acres, '-') FROM TractTbl ORDER BY _rowid_"),
              (Names{"North,-,-,-,-", "South,none specified,3,0,-", "East,none specified,1,0,-"}));
}

TEST_F(DbSchemaTest, CreatedTablesNumberRowsAndApplyDefaults) {
    // The fourth field is set only on tractEventId, which the expected rows show is filled in
    // automatically.
    m_database->CreateTable("TractEventTbl", {{"tractEventId", ColumnType::Long, {}, true},
                                              {"action", ColumnType::Text, Value("none")},
                                              {"month", ColumnType::Long, {}}});
    m_database->CreateIndex("primary", "TractEventTbl", {"tractEventId"}, true, true);
    for (int i = 0; i < 3; ++i) Add("TractEventTbl", {{"month", i + 4}});
    // Rows 1, 2 and 3 got months 4, 5 and 6, so deleting month 6 removes number 3; the next row
    // then gets 4, not 3.
    m_database->Execute("DELETE FROM TractEventTbl WHERE month = 6");
    Add("TractEventTbl", {{"action", "lime"}});
    // Numbers are never used twice, also after a delete.
    EXPECT_EQ(Column("SELECT tractEventId || ':' || action FROM TractEventTbl ORDER BY tractEventId"),
              (Names{"1:none", "2:none", "4:lime"}));
    EXPECT_EQ(m_database->ColumnDefault("TractEventTbl", "action")->AsText(), "none");

    // The same flag on a Text column fails; only a nonzero number is checked, and no half-made
    // table is left behind.
    const RunTimeError e = Failure([&] { m_database->CreateTable("BadTbl", {{"a", ColumnType::Text, {}, true}}); });
    EXPECT_NE(e.Number(), 0u);
    EXPECT_FALSE(m_database->TableExists("BadTbl"));
}

TEST_F(DbSchemaTest, IndexNamesBelongToTheirTable) {
    // Both tables get an index named primary without a clash, and IndexExists matches names
    // regardless of case.
    for (const char* table : {"BufferTbl", "TractEventTbl"}) {
        m_database->CreateTable(table, {{"id", ColumnType::Long, {}}, {"farmName", ColumnType::Text, {}}});
        m_database->CreateIndex("primary", table, {"id"}, true, true);
    }
    m_database->CreateIndex("farm", "BufferTbl", {"farmName"}, false);
    EXPECT_TRUE(m_database->IndexExists("primary"));
    EXPECT_TRUE(m_database->IndexExists("FARM"));
    EXPECT_FALSE(m_database->IndexExists("TableKey"));

    Add("BufferTbl", {{"id", 1}, {"farmName", "Home"}});
    Add("BufferTbl", {{"id", 2}, {"farmName", "Home"}});  // not unique: allowed
    // The index on id rejects a second id 1 with kDuplicateValues, while the farm index, made with
    // false, accepted two Home rows. The count shows the failed row was not written.
    const RunTimeError e = Failure([&] { Add("BufferTbl", {{"id", 1}}); });
    EXPECT_EQ(e.Number(), ErrorNumber::kDuplicateValues) << e.Description();
    EXPECT_EQ(m_database->OpenTable("BufferTbl").RecordCount(), 2);
}

TEST_F(DbSchemaTest, RelationsCascadeDeletesAndKeyChanges) {
    // Odd names prove that every name is quoted.
    const std::string tracts = "Tract \"Tbl\"";
    const std::string events = "Event's Tbl";
    m_database->CreateTable(
        tracts,
        {{"farmName", ColumnType::Text, {}}, {"tract Name", ColumnType::Text, {}}, {"acres", ColumnType::Double, {}}});
    m_database->CreateTable(
        events,
        {{"farmName", ColumnType::Text, {}}, {"tractName", ColumnType::Text, {}}, {"action", ColumnType::Text, {}}});
    m_database->CreateIndex("key", tracts, {"farmName", "tract Name"}, true, true);
    // The relation's own name holds a double quote too; each pair maps a tracts column to an
    // events column.
    m_database->CreateRelation("tract\"event", tracts, events, {{"farmName", "farmName"}, {"tract Name", "tractName"}});

    for (const char* t : {"North", "South"}) Add(tracts, {{"farmName", "Home"}, {"tract Name", t}});
    Add(tracts, {{"farmName", "Away"}, {"tract Name", "North"}});
    const struct {
        const char* farm;
        const char* tract;
        const char* action;
    } rows[] = {
        {"Home", "North", "lime"}, {"Home", "North", "plow"}, {"Home", "South", "seed"}, {"Away", "North", "cut"}};
    // Home/North has two events, so a key change there must reach both.
    for (const auto& r : rows) Add(events, {{"farmName", r.farm}, {"tractName", r.tract}, {"action", r.action}});
    // The table name is double-quoted as an SQL identifier; ordering by action gives cut, lime,
    // plow, seed.
    const std::string listing =
        "SELECT farmName || '/' || tractName || '/' || action FROM \"Event's Tbl\" ORDER BY action";

    // Renaming a key column keeps the relation working.
    m_database->RenameColumn(tracts, "tract Name", "tractName");

    Recordset rs = m_database->OpenTable(tracts);
    ASSERT_TRUE(rs.FindFirst({{"farmName", "Home"}, {"tractName", "North"}}));
    rs.Edit();
    // Changing the key of Home/North carries Northwest into both of its events. Away/North shares
    // the tract name but not the farm, so it stays.
    rs.SetField("tractName", "Northwest");
    rs.Update();
    rs.Edit();
    rs.SetField("acres", 12.5);  // no key change: the events stay as they are
    rs.Update();
    EXPECT_EQ(Column(listing),
              (Names{"Away/North/cut", "Home/Northwest/lime", "Home/Northwest/plow", "Home/South/seed"}));

    ASSERT_TRUE(rs.FindFirst({{"farmName", "Home"}, {"tractName", "South"}}));
    rs.Delete();
    EXPECT_EQ(Column(listing), (Names{"Away/North/cut", "Home/Northwest/lime", "Home/Northwest/plow"}));

    // An unknown table raises kTableNotFound, and an unknown column in a pair raises
    // kItemNotFound.
    EXPECT_EQ(Failure([&] {
                  m_database->CreateRelation("r", tracts, "NoTbl", {{"farmName", "farmName"}});
              }).Number(),
              ErrorNumber::kTableNotFound);
    EXPECT_EQ(Failure([&] {
                  m_database->CreateRelation("r", tracts, events, {{"farm", "farmName"}});
              }).Number(),
              ErrorNumber::kItemNotFound);
}

TEST_F(DbSchemaTest, RenamedColumnKeepsItsValuesAndDefault) {
    // numCycles starts as a Long with default 1; a Double copy is made, then the two swap names.
    m_database->CreateTable("AnimalGroupTbl",
                            {{"groupName", ColumnType::Text, {}}, {"numCycles", ColumnType::Long, Value(1)}});
    Add("AnimalGroupTbl", {{"groupName", "Sows"}, {"numCycles", 3}});
    m_database->AddColumn("AnimalGroupTbl", {"newNumCycles", ColumnType::Double, {}});
    m_database->Execute("UPDATE AnimalGroupTbl SET newNumCycles = numCycles");
    m_database->RenameColumn("AnimalGroupTbl", "numCycles", "obsolete");
    m_database->RenameColumn("animalgrouptbl", "NEWNUMCYCLES", "numCycles");

    EXPECT_TRUE(m_database->ColumnExists("AnimalGroupTbl", "obsolete"));
    EXPECT_FALSE(m_database->ColumnExists("AnimalGroupTbl", "newNumCycles"));
    // Each default follows its column: obsolete keeps 1, and the new numCycles has none.
    EXPECT_EQ(m_database->ColumnDefault("AnimalGroupTbl", "obsolete")->AsLong(), 1);
    EXPECT_FALSE(m_database->ColumnDefault("AnimalGroupTbl", "numCycles").has_value());
    Recordset rs = m_database->OpenTable("AnimalGroupTbl");
    // Values keep their storage type through the rename: a double under the new name, an int64
    // under obsolete.
    EXPECT_EQ(std::get<double>(rs.Field("numCycles").Raw()), 3.0);
    EXPECT_EQ(std::get<std::int64_t>(rs.Field("obsolete").Raw()), 3);

    // Renaming a missing column raises kItemNotFound; adding to a missing table raises
    // kTableNotFound.
    EXPECT_EQ(Failure([&] { m_database->RenameColumn("AnimalGroupTbl", "noSuch", "x"); }).Number(),
              ErrorNumber::kItemNotFound);
    EXPECT_EQ(Failure([&] {
                  m_database->AddColumn("NoTbl", {"x", ColumnType::Text, {}});
              }).Number(),
              ErrorNumber::kTableNotFound);
}

// Statements and what the layer learned of a table are kept between uses;
// every change of the schema or of the defaults must show at once.
TEST_F(DbSchemaTest, ChangesToATableShowAtOnceWhereverTheyAreMade) {
    m_database->CreateTable("BufferTbl", {{"fieldName", ColumnType::Text, {}}});
    // Each lambda opens a new recordset, so a stale cached column list or default would show.
    const auto fields = [&] { return m_database->OpenTable("BufferTbl").FieldNames(); };
    const auto newRowWidth = [&] {
        Recordset rs = m_database->OpenTable("BufferTbl");
        rs.AddNew();
        return rs.Field("width").TextOr("(null)");
    };
    EXPECT_EQ(fields(), (Names{"fieldName"}));  // the table is still empty

    m_database->AddColumn("BufferTbl", {"width", ColumnType::Double, Value(35.0)});
    EXPECT_EQ(fields(), (Names{"fieldName", "width"}));
    // TextOr renders the double default 35.0 as "35".
    EXPECT_EQ(newRowWidth(), "35");

    // A column added by plain SQL, bypassing AddColumn, must show too.
    m_database->Execute("ALTER TABLE BufferTbl ADD COLUMN grass TEXT");
    EXPECT_EQ(fields(), (Names{"fieldName", "width", "grass"}));

    // Another program changes the file.
    {
        // A second connection to the same file rewrites the width default directly in
        // _ColumnDefaults and adds a table; it is destroyed when the block ends.
        auto other = Database::Open(m_path, OpenMode::ReadWrite);
        other->Execute("UPDATE \"_ColumnDefaults\" SET DefaultValue = 50 WHERE ColumnName = 'width'");
        other->CreateTable("TractTbl", {{"tractName", ColumnType::Text, {}}});
    }
    // m_database sees both changes made by the other connection: width now defaults to 50.
    EXPECT_EQ(newRowWidth(), "50");
    EXPECT_TRUE(m_database->TableExists("TractTbl"));

    // A schema change undone is forgotten with it.
    m_database->BeginTrans();
    m_database->CreateTable("EventTbl", {{"action", ColumnType::Text, Value("lime")}});
    EXPECT_EQ(m_database->ColumnDefault("EventTbl", "action")->AsText(), "lime");
    m_database->Rollback();
    EXPECT_FALSE(m_database->TableExists("EventTbl"));
    m_database->CreateTable("EventTbl", {{"action", ColumnType::Text, Value("seed")}, {"month", ColumnType::Long, {}}});
    Recordset rs = m_database->OpenTable("EventTbl");
    rs.AddNew();
    // The recreated table shows its new default, seed, not the lime from the rolled-back one.
    EXPECT_EQ(rs.Field("action").AsText(), "seed");
    rs.SetField("month", 4);
    rs.Update();
    EXPECT_EQ(Column("SELECT action || month FROM EventTbl"), (Names{"seed4"}));
}

}  // namespace
