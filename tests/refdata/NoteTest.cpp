/*
 * Checks CNote in two stores. The first is its six-line CRLF plan-file record, written by
 * testsupport::SaveRecord and read by testsupport::LoadRecord. The second is database rows, in the
 * notebook's NoteTbl and in the farm file's three application note tables. NoteTest covers the
 * record layout, the flattening of text to one trimmed line, damaged records, Clone, and reading
 * rows through NoteQry. FarmNoteTest builds a farm file with the three tables plus one unrelated
 * manure note and opens it as g_farmDb. It then checks that each save appends a row keyed by the
 * application id, and how saves fail. Failures are checked through RunTimeError, the user message
 * and the log lines.
 */
#include "support/RecordFiles.h"
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "refdata/FarmDbQueries.h"
#include "refdata/FarmDbState.h"
#include "refdata/Note.h"
#include "refdata/NoteBook.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::ReadCrlfLines;
using testsupport::WriteFileBytes;

namespace {

// A line of 28 '#' characters, which the record writes above and below its "# Note Record" title.
const std::string kBanner(28, '#');

class NoteTest : public testsupport::LoggedTest {
protected:
    // Writes the note's plan-file record alone into a file and returns the path.
    std::string SaveRecord(const CNote& note) { return testsupport::SaveRecord(note, m_dir.File("note.txt")); }
    // Reads the record at path into a new note and returns it, so each check starts from a blank
    // note.
    CNote LoadRecord(const std::string& path) {
        CNote note;
        testsupport::LoadRecord(note, path);
        return note;
    }
};

// The text contains ": " itself and still reads back whole, so only the first delimiter on a line
// splits the label from the value.
TEST_F(NoteTest, PlanFileRecordHasItsSixLinesAndReadsBack) {
    CNote note;
    note.SetNameAndText("Smith's field", "Spread after the \"first\" cut: 20 ft buffer");
    const auto path = SaveRecord(note);
    EXPECT_THAT(ReadCrlfLines(path),
                ElementsAre(kBanner, "# Note Record", kBanner, "version: 1", "Note Name: Smith's field",
                            "Note Text: Spread after the \"first\" cut: 20 ft buffer"));
    const CNote back = LoadRecord(path);
    EXPECT_EQ(back.GetName(), "Smith's field");
    EXPECT_EQ(back.GetText(), "Spread after the \"first\" cut: 20 ft buffer");
}

// An empty text still writes "Note Text: ". Outer spaces are trimmed, and each line break (CRLF,
// LF or CR) becomes one space. Breaks are replaced one by one, not collapsed: "a\r\n\r\nb" keeps
// two spaces, giving "a  b".
TEST_F(NoteTest, TextsAreStoredAsOneTrimmedLine) {
    struct Case {
        std::string text;
        std::string line;  // the record's text line
        std::string readBack;
    };
    const Case cases[] = {
        {"", "Note Text: ", ""},
        {"  padded  ", "Note Text: padded", "padded"},
        {"first\r\nsecond", "Note Text: first second", "first second"},
        {"first\nsecond", "Note Text: first second", "first second"},
        {"first\rsecond", "Note Text: first second", "first second"},
        {"a\r\n\r\nb", "Note Text: a  b", "a  b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CNote note;
        note.SetNameAndText("Lime", c.text);
        const auto lines = ReadCrlfLines(SaveRecord(note));
        // Stops the case before lines[5] is read if the record came out shorter than six lines.
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[5], c.line);
        EXPECT_EQ(LoadRecord(m_dir.File("note.txt")).GetText(), c.readBack);
    }
    // The same flattening applies to the name in SetNameAndText and to the text in SetText, not
    // only when writing the record.
    CNote note;
    note.SetNameAndText("Two\nlines", "x");
    note.SetText("one\r\ntwo");
    EXPECT_EQ(note.GetName(), "Two lines");
    EXPECT_EQ(note.GetText(), "one two");
}

TEST_F(NoteTest, DamagedRecordFailsAndLeavesTheNote) {
    const auto path = m_dir.File("bad.txt");
    // The version line holds a word where a number belongs.
    WriteFileBytes(
        path, kBanner + "\r\n# Note Record\r\n" + kBanner + "\r\nversion: one\r\nNote Name: A\r\nNote Text: B\r\n");
    CNote note;
    note.SetNameAndText("Kept", "as it was");
    // The load fails with "Type mismatch", and the test expects the note's old name and text to
    // remain afterwards.
    EXPECT_THROW(testsupport::LoadRecord(note, path), RunTimeError);
    EXPECT_EQ(note.GetName(), "Kept");
    EXPECT_EQ(note.GetText(), "as it was");
    EXPECT_EQ(g_logFile.UserMessage(), "Failed loading a note from file: Type mismatch");
}

TEST_F(NoteTest, RecordEndingEarlyReportsTheMissingLine) {
    const auto path = m_dir.File("short.txt");
    // The record stops after the name line. The missing text line is reported as a data line with
    // no delimiter, and with nothing after the colon.
    WriteFileBytes(path, kBanner + "\r\n# Note Record\r\n" + kBanner + "\r\nversion: 1\r\nNote Name: A\r\n");
    EXPECT_THROW(LoadRecord(path), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Found no field delimeter in data line: ");
}

TEST_F(NoteTest, CloneIsIndependent) {
    CNote note;
    note.SetNameAndText("A", "original");
    // The copy is a separate object: changing its text must not reach the original.
    const auto copy = note.Clone();
    copy->SetText("changed");
    EXPECT_EQ(note.GetText(), "original");
    EXPECT_EQ(copy->GetName(), "A");
    EXPECT_EQ(copy->GetText(), "changed");
}

TEST_F(NoteTest, LoadFromNoteRecordReadsTheCurrentRowAndRefusesNone) {
    const auto path = m_dir.File("NoteBook.mdb");
    testsupport::CreateSqliteDb(path,
                                "CREATE TABLE NoteTbl (noteName TEXT, noteText TEXT);"
                                "INSERT INTO NoteTbl VALUES ('A', 'first'), ('B', NULL);");
    // Opened with NoteBookQueries so OpenQuery can find "NoteQry" by name.
    auto noteBookDb = db::Database::Open(path, db::OpenMode::ReadOnly, &NoteBookQueries());
    auto rs = noteBookDb->OpenQuery("NoteQry");
    CNote note;
    // Reads whichever row the recordset is on: A first, then B after MoveNext. B's NULL text reads
    // as an empty string.
    note.LoadFromNoteRecord(rs);
    EXPECT_EQ(note.GetName(), "A");
    EXPECT_EQ(note.GetText(), "first");
    rs.MoveNext();
    note.LoadFromNoteRecord(rs);
    EXPECT_EQ(note.GetName(), "B");
    EXPECT_EQ(note.GetText(), "");  // a row without a text
    rs.MoveNext();
    // Once the recordset is past its last row there is nothing to read, so the call throws, sets
    // the user message and logs the procedure name.
    EXPECT_THROW(note.LoadFromNoteRecord(rs), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "There is no current note record to read.");
    EXPECT_THAT(LogLines(),
                testing::Contains("CNote.LoadFromNoteRecord error = There is no current note record to read."));
}

TEST_F(NoteTest, SaveToNoteBookFileWithoutNotebookFails) {
    CNote note;
    note.SetNameAndText("A", "b");
    // A null notebook database is refused with its own message rather than being used.
    EXPECT_THROW(note.SaveToNoteBookFile(nullptr), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Cannot save note while no notebook file is open.");
}

// Fixture that opens a fresh farm file as g_farmDb, with the three application note tables.
class FarmNoteTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        m_path = m_dir.File("Farm.tvf");
        // The three tables differ only in the name of their id column. The one manure row for
        // application 3 shows that saves append rather than replace, and leave other applications'
        // notes alone.
        testsupport::CreateSqliteDb(
            m_path,
            "CREATE TABLE ManureAppNoteTbl (manureAppId INTEGER, noteName TEXT, noteText TEXT);"
            "CREATE TABLE ComAppNoteTbl (comAppId INTEGER, noteName TEXT, noteText TEXT);"
            "CREATE TABLE BiosolidAppNoteTbl (biosolidAppId INTEGER, noteName TEXT, noteText TEXT);"
            "INSERT INTO ManureAppNoteTbl VALUES (3, 'Other', 'of another application');");
        // Opened with FarmDbQueries so tests can open ManureNoteQry by name.
        Globals::g_farmDb = db::Database::Open(m_path, db::OpenMode::ReadWrite, &FarmDbQueries());
    }
    void TearDown() override {
        // Drops the global so later tests do not find this file open as the farm file.
        Globals::g_farmDb.reset();
        LoggedTest::TearDown();
    }
    // The rows of a table as "id|name|text".
    std::vector<std::string> Rows(const std::string& table, const std::string& idField) {
        // The id column is aliased to "id", so one reader serves all three tables despite their
        // different id names.
        auto rs = Globals::g_farmDb->OpenSql("SELECT " + idField + " AS id, noteName, noteText FROM " + table +
                                             " ORDER BY rowid");
        std::vector<std::string> rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            rows.push_back(rs.Field("id").AsText() + "|" + rs.Field("noteName").AsText() + "|" +
                           rs.Field("noteText").AsText());
        }
        return rows;
    }
    std::string m_path;
};

// Saves never check for an existing row: saving the same note twice for application 7 gives two
// identical rows after the older one for 3.
TEST_F(FarmNoteTest, EachSaveAddsARowForTheApplication) {
    CNote note;
    note.SetNameAndText("Smith's field", "Inject; no surface spreading");
    note.SaveToManureAppNotes(7);
    note.SaveToManureAppNotes(7);
    EXPECT_THAT(Rows("ManureAppNoteTbl", "manureAppId"),
                ElementsAre("3|Other|of another application", "7|Smith's field|Inject; no surface spreading",
                            "7|Smith's field|Inject; no surface spreading"));
    note.SaveToCommercialAppNotes(8);
    EXPECT_THAT(Rows("ComAppNoteTbl", "comAppId"), ElementsAre("8|Smith's field|Inject; no surface spreading"));
    note.SaveToBiosolidAppNotes(9);
    EXPECT_THAT(Rows("BiosolidAppNoteTbl", "biosolidAppId"),
                ElementsAre("9|Smith's field|Inject; no surface spreading"));
    // The queries select one application's notes.
    EXPECT_EQ(Globals::g_farmDb->OpenQuery("ManureNoteQry", {{"prmAppId", 7}}).RecordCount(), 2);
}

// With no farm file open, each of the three saves throws the same user message. The log line names
// whichever procedure failed.
TEST_F(FarmNoteTest, SavesFailClearlyWithoutAFarmFile) {
    Globals::g_farmDb.reset();
    CNote note;
    note.SetNameAndText("Lime", "2 tons");
    struct Case {
        std::function<void()> save;
        std::string procName;
    };
    const Case cases[] = {
        {[&] { note.SaveToManureAppNotes(1); }, "CNote.SaveToManureAppNotes"},
        {[&] { note.SaveToCommercialAppNotes(1); }, "CNote.SaveToCommercialAppNotes"},
        {[&] { note.SaveToBiosolidAppNotes(1); }, "CNote.SaveToBiosolidAppNotes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procName);
        // Cleared per case, so each comparison sees only that save's message.
        g_logFile.ResetUserMessage();
        EXPECT_THROW(c.save(), RunTimeError);
        EXPECT_EQ(g_logFile.UserMessage(), "Cannot save note while no farm file is open.");
        EXPECT_THAT(LogLines(),
                    testing::Contains(c.procName + " error = Cannot save note while no farm file is open."));
    }
}

TEST_F(FarmNoteTest, FailedSaveNamesTheNoteForTheUser) {
    // Without this table the insert fails inside the database rather than at the farm-file check.
    Globals::g_farmDb->Execute("DROP TABLE ComAppNoteTbl");
    CNote note;
    note.SetNameAndText("Starter", "10 gal/ac");
    EXPECT_THROW(note.SaveToCommercialAppNotes(4), RunTimeError);
    // The user message names the note as "name: text", followed by the database's own error text.
    EXPECT_THAT(g_logFile.UserMessage(),
                testing::StartsWith("There was a problem saving the commerical application note Starter: 10 gal/ac: "));
}

}  // namespace
