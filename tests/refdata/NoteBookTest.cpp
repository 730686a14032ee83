/*
 * Checks the global notebook against a small SQLite file holding NoteTbl. Each test writes the
 * file with its starting rows and builds g_noteBook through InitGlobalNoteBook. It then changes
 * notes in memory, saves, and compares what GetNoteData reports (MemoryNotes) or what the file
 * holds (FileRows). SetUp points the data path at the test's directory, so init opens NoteBook.mdb
 * there. TearDown disconnects and drops the global, so no test inherits an open notebook. Failures
 * are checked three ways: the RunTimeError thrown, the user message left in g_logFile, and the
 * lines written to the log.
 */
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/NoteBook.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using Globals::g_noteBook;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Fixture for tests that need a notebook file in a temporary directory and the global notebook
// built over it.
class NoteBookTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // InitGlobalNoteBook looks for the notebook under the data path. Pointing the data path at
        // the test directory lets each test supply its own file, or none at all.
        m_dataPath.Set(m_dir.Path().string());
        m_path = m_dir.File("NoteBook.mdb");
    }
    void TearDown() override {
        // The null check covers tests where init failed or was never called. Disconnecting before
        // the reset releases the file before the next test creates its own.
        if (g_noteBook) g_noteBook->Disconnect();
        g_noteBook.reset();
        LoggedTest::TearDown();
    }
    // A notebook file holding the given rows, opened as the global notebook.
    void OpenNoteBook(const std::string& rowsSql) {
        // Creates the table and inserts the rows in one script, so an empty rowsSql gives an empty
        // notebook.
        testsupport::CreateSqliteDb(m_path, "CREATE TABLE NoteTbl (noteName TEXT, noteText TEXT);" + rowsSql);
        Globals::InitGlobalNoteBook();
        ASSERT_TRUE(g_noteBook);
    }
    // The file's rows as "name=text", in row order.
    std::vector<std::string> FileRows() {
        // Opens a separate read-only connection, so the check sees only what a save wrote and not
        // the notebook's memory. Ordering by rowid shows insertion order, so a note written as a
        // new row appears last.
        auto file = db::Database::Open(m_path, db::OpenMode::ReadOnly);
        auto rs = file->OpenSql("SELECT noteName, noteText FROM NoteTbl ORDER BY rowid");
        std::vector<std::string> rows;
        for (; !rs.IsEOF(); rs.MoveNext())
            rows.push_back(rs.Field("noteName").AsText() + "=" + rs.Field("noteText").AsText());
        return rows;
    }
    std::vector<std::string> MemoryNotes() {
        std::vector<std::string> names;
        std::vector<std::string> texts;
        // Starts at -1 so the check below also catches a GetNoteData that never sets the count.
        std::int32_t count = -1;
        g_noteBook->GetNoteData(names, texts, count);
        // The reported count must match the names returned. This holds when the lists start empty,
        // as they do here.
        EXPECT_EQ(count, static_cast<std::int32_t>(names.size()));
        std::vector<std::string> notes;
        for (std::size_t i = 0; i < names.size(); ++i) notes.push_back(names[i] + "=" + texts[i]);
        return notes;
    }

    testsupport::DataPathScope m_dataPath;
    std::string m_path;
};

// Notes keep file order rather than being sorted, and a NULL text is read as an empty string
// ("A=").
TEST_F(NoteBookTest, InitReadsTheRowsInFileOrder) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('Setbacks', '35 ft'), ('Lime', 'Fall only'), ('A', NULL);");
    EXPECT_THAT(MemoryNotes(), ElementsAre("Setbacks=35 ft", "Lime=Fall only", "A="));
}

TEST_F(NoteBookTest, EmptyNotebookHasNoNotes) {
    OpenNoteBook("");
    // The second half shows that GetNoteData with no notes sets count to 0 but leaves the caller's
    // lists untouched. A caller must therefore trust count, not the size of the lists.
    EXPECT_THAT(MemoryNotes(), IsEmpty());
    // With no notes the caller's lists are left as they were.
    std::vector<std::string> names{"kept"};
    std::vector<std::string> texts{"kept"};
    std::int32_t count = -1;
    g_noteBook->GetNoteData(names, texts, count);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(names, ElementsAre("kept"));
}

// The apostrophe and quotes in the name and text must survive the save. Saving an updated note a
// second time replaces its row rather than adding another.
TEST_F(NoteBookTest, NoteSavedTwiceIsOneRow) {
    OpenNoteBook("");
    g_noteBook->AddNote("Smith's field", "first \"draft\"");
    g_noteBook->SaveToNoteBookFile();
    g_noteBook->UpdateNote("Smith's field", "Smith's field", "second");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("Smith's field=second"));
}

// After a rename the old row is gone and the new name is written as a fresh row, so it comes after
// C.
TEST_F(NoteBookTest, RenameLeavesOnlyTheNewName) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('A', 'text of A'), ('C', 'text of C');");
    g_noteBook->UpdateNote("A", "B", "text of B");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("C=text of C", "B=text of B"));
}

// A removal followed by an add of the same name in one session must leave exactly one row, holding
// the new text.
TEST_F(NoteBookTest, RemoveThenAddTheSameNameLeavesOneRowWithTheNewText) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('A', 'old'), ('B', 'kept');");
    g_noteBook->RemoveNote("A");
    g_noteBook->AddNote("A", "new");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("B=kept", "A=new"));
}

// The first rename frees the name A, so the second rename may take it. The file must show both
// notes under their new names, and neither removed note.
TEST_F(NoteBookTest, SwappedNamesAndSeveralRemovalsReachTheFile) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('A', 'a'), ('B', 'b'), ('C', 'c'), ('D', 'd');");
    g_noteBook->RemoveNote("C");
    g_noteBook->RemoveNote("D");
    g_noteBook->UpdateNote("A", "X", "a");
    g_noteBook->UpdateNote("B", "A", "b");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("X=a", "A=b"));
}

// Each rejected change must throw, set this exact user message, and leave memory unchanged. Names
// match by exact, case-sensitive text, so "lime" is not found for an update but can be added
// beside "Lime".
TEST_F(NoteBookTest, NameRulesAreExactAndCaseSensitive) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('Lime', 'L'), ('B', 'b');");
    struct Case {
        std::function<void()> change;
        std::string message;
    };
    const Case cases[] = {
        {[] { g_noteBook->AddNote("Lime", "again"); },
         "The name Lime is already used by another note in the notebook."},
        {[] { g_noteBook->UpdateNote("Lime", "B", "x"); },
         "The name B is already used by another note in the notebook."},
        {[] { g_noteBook->UpdateNote("lime", "C", "x"); }, "No note named lime was found in the global notebook."},
        {[] { g_noteBook->RemoveNote("Nothing"); },
         "Cannot remove Nothing from the notebook because no note by that name is defined."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared before each case, so the comparison sees only the message of the case at hand.
        g_logFile.ResetUserMessage();
        EXPECT_THROW(c.change(), RunTimeError);
        EXPECT_EQ(g_logFile.UserMessage(), c.message);
        EXPECT_THAT(MemoryNotes(), ElementsAre("Lime=L", "B=b"));
    }
    g_noteBook->AddNote("lime", "lower case is another name");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("Lime=L", "B=b", "lime=lower case is another name"));
}

TEST_F(NoteBookTest, FailureIsLoggedWithTheProcedureAndItsSentence) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('Lime', 'L');");
    EXPECT_THROW(g_noteBook->AddNote("Lime", "again"), RunTimeError);
    // The log gets a "Procedure error = sentence" line and a line for each argument, such as the
    // note name.
    const auto lines = LogLines();
    EXPECT_THAT(lines, testing::Contains(
                           "CNoteBook.AddNote error = The name Lime is already used by another note in the notebook."));
    EXPECT_THAT(lines, testing::Contains("noteName = Lime"));
}

// LoadFromNoteBookFile replaces memory with the file's rows, dropping the pending removal and
// addition. A save afterwards therefore leaves the file as it was.
TEST_F(NoteBookTest, ReloadForgetsUnsavedChanges) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('A', 'a'), ('B', 'b');");
    g_noteBook->RemoveNote("A");
    g_noteBook->AddNote("C", "c");
    g_noteBook->LoadFromNoteBookFile();
    EXPECT_THAT(MemoryNotes(), ElementsAre("A=a", "B=b"));
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("A=a", "B=b"));
}

// Each form of line break (CRLF, LF, CR) becomes one space before the text reaches the file.
TEST_F(NoteBookTest, TextsWithLineBreaksAreStoredAsOneLine) {
    OpenNoteBook("");
    g_noteBook->AddNote("Crlf", "one\r\ntwo");
    g_noteBook->AddNote("Lf", "one\ntwo");
    g_noteBook->AddNote("Cr", "one\rtwo");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("Crlf=one two", "Lf=one two", "Cr=one two"));
}

TEST_F(NoteBookTest, FailedSaveChangesNothingAndKeepsPendingRemovals) {
    // The trigger aborts any insert of a note named Bad, making the save fail partway through the
    // notes.
    OpenNoteBook(
        "INSERT INTO NoteTbl VALUES ('A', 'a'), ('B', 'b');"
        "CREATE TRIGGER RefuseBad BEFORE INSERT ON NoteTbl WHEN NEW.noteName = 'Bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    g_noteBook->RemoveNote("A");
    g_noteBook->UpdateNote("B", "B", "changed");
    g_noteBook->AddNote("Bad", "x");
    EXPECT_THROW(g_noteBook->SaveToNoteBookFile(), RunTimeError);
    // The file is unchanged after the failure, so the removal of A and the new text of B were not
    // applied either.
    EXPECT_THAT(FileRows(), ElementsAre("A=a", "B=b"));
    EXPECT_THAT(g_logFile.UserMessage(),
                testing::StartsWith("There was an unexpected error while saving the note titled Bad to the "
                                    "notebook file: "));

    // The pending removal of A and the update of B are still held, so once Bad is removed the next
    // save applies both.
    g_noteBook->RemoveNote("Bad");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("B=changed"));
}

TEST_F(NoteBookTest, SaveWithoutTheFileFails) {
    // A notebook built directly and never connected has no file, so saving is refused.
    CNoteBook noteBook;
    noteBook.AddNote("A", "a");
    EXPECT_THROW(noteBook.SaveToNoteBookFile(), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Cannot save the notes if the notebook file is not open.");
}

TEST_F(NoteBookTest, MissingNotebookFileFailsTheStart) {
    // SetUp created no notebook file here, so init fails and the global stays empty.
    EXPECT_THROW(Globals::InitGlobalNoteBook(), RunTimeError);
    EXPECT_FALSE(g_noteBook);
    EXPECT_THAT(g_logFile.UserMessage(),
                testing::StartsWith("There was a problem connecting to the global notebook file: "));
    EXPECT_THAT(LogLines(),
                testing::Contains(testing::StartsWith("Globals.InitGlobalNoteBook error = Could not find file ")));
}

TEST_F(NoteBookTest, DisconnectThenSaveFailsAndConnectReopens) {
    OpenNoteBook("INSERT INTO NoteTbl VALUES ('A', 'a');");
    // A second Disconnect is harmless, and saving while disconnected throws. After
    // ConnectToNoteBookFile the file's existing row remains beside the new one.
    g_noteBook->Disconnect();
    g_noteBook->Disconnect();
    EXPECT_THROW(g_noteBook->SaveToNoteBookFile(), RunTimeError);
    g_noteBook->ConnectToNoteBookFile();
    g_noteBook->AddNote("B", "b");
    g_noteBook->SaveToNoteBookFile();
    EXPECT_THAT(FileRows(), ElementsAre("A=a", "B=b"));
}

}  // namespace
