/*
 * Tests the global notebook editor over the sample notebook of three notes. Open builds a window
 * on g_noteBook and runs Form_Load. Notes flattens a notebook into "name=text" rows. FileNotes
 * loads a separate notebook from the notebook file, so tests can compare the notebook in memory
 * with the saved one. Edits change g_noteBook at once and reach the file on OK. Cancel answered
 * Yes puts both back as they were.
 */
#include "EditorDialogTest.h"

#include "ui/editors/frmNoteBookEdit.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The sample notebook's text for the "Setbacks" note, shown when that row is selected.
constexpr const char* kSetbacks = "Keep applications at least 35 feet from streams, wells and sinkholes.";

// The notebook editor over the sample notebook ("Incorporation", "Setbacks",
// "Winter spreading").
class NoteBookEditTest : public EditorDialogTest<frmNoteBookEdit> {
protected:
    frmNoteBookEdit& Open() {
        m_window = std::make_unique<frmNoteBookEdit>(*Globals::g_noteBook);
        m_window->Form_Load();
        return *m_window;
    }
    // GetNoteData fills parallel name and text vectors plus a count, and the rows pair them up to
    // that count.
    static std::vector<std::string> Notes(const CNoteBook& noteBook) {
        std::vector<std::string> names;
        std::vector<std::string> texts;
        std::int32_t count = 0;
        noteBook.GetNoteData(names, texts, count);
        std::vector<std::string> rows;
        for (std::int32_t i = 0; i < count; ++i) rows.push_back(names[i] + "=" + texts[i]);
        return rows;
    }
    // The notes the notebook file holds.
    static std::vector<std::string> FileNotes() {
        // A notebook of its own, connected, loaded and disconnected here, so reading the file
        // leaves g_noteBook alone.
        CNoteBook file;
        file.ConnectToNoteBookFile();
        file.LoadFromNoteBookFile();
        std::vector<std::string> rows = Notes(file);
        file.Disconnect();
        return rows;
    }
    static std::vector<std::string> Names(const std::vector<std::string>& rows) {
        std::vector<std::string> names;
        // Keeps the text before the first '='. The test names contain no '=', so they come back
        // whole.
        for (const std::string& row : rows) names.push_back(row.substr(0, row.find('=')));
        return names;
    }
};

TEST_F(NoteBookEditTest, OpensWithTheFirstNoteShown) {
    frmNoteBookEdit& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Edit Global Notebook");
    EXPECT_THAT(Rows("lstNotes"), ElementsAre("Incorporation", "Setbacks", "Winter spreading"));
    EXPECT_EQ(TextOf("edtName"), "Incorporation");
    Select("lstNotes", 1);
    EXPECT_EQ(TextOf("edtName"), "Setbacks");
    EXPECT_EQ(TextOf("edtText"), kSetbacks);
}

TEST_F(NoteBookEditTest, AnEmptyNotebookOpensEmptyAndModifyAndDeleteAskForANote) {
    // With all three notes removed, Modify and Delete each report that no note is selected.
    for (const char* name : {"Incorporation", "Setbacks", "Winter spreading"}) Globals::g_noteBook->RemoveNote(name);
    Open();
    EXPECT_THAT(Rows("lstNotes"), IsEmpty());
    EXPECT_EQ(TextOf("edtName"), "");
    EXPECT_EQ(TextOf("edtText"), "");
    Click("cmdModify");
    Click("cmdDelete");
    EXPECT_THAT(Messages(),
                ElementsAre("No note is selected in the notes list.", "No note is selected in the notes list."));
}

TEST_F(NoteBookEditTest, InputsAreCheckedInOrder) {
    Open();
    struct Case {
        std::string name, text, message;
    };
    // Each case passes the checks before the one it fails: a blank name, then blank text, then a
    // name already in use. None of them adds a note.
    const Case cases[] = {
        {"  ", "text", "A note name needs to be entered."},
        {"New", "   ", "Note text needs to be entered."},
        {"Setbacks", "text", "The name Setbacks is already used by another note in the notebook."},
    };
    for (const Case& c : cases) {
        m_dialogs.shown.clear();
        Type("edtName", c.name);
        Type("edtText", c.text);
        Click("cmdAddNote");
        EXPECT_THAT(Messages(), ElementsAre(c.message)) << c.name;
    }
    EXPECT_THAT(Names(Notes(*Globals::g_noteBook)), ElementsAre("Incorporation", "Setbacks", "Winter spreading"));
}

TEST_F(NoteBookEditTest, AddStoresATwoLineTextAsOneLineAndSelectsTheNote) {
    Open();
    Type("edtName", "Buffers");
    // The newline in the text is stored as a single space, as the expected "Leave a grass buffer."
    // shows.
    Type("edtText", "Leave a grass\nbuffer.");
    Click("cmdAddNote");
    EXPECT_THAT(Rows("lstNotes"), ElementsAre("Incorporation", "Setbacks", "Winter spreading", "Buffers"));
    EXPECT_EQ(Find<QListWidget>("lstNotes")->currentRow(), 3);
    EXPECT_EQ(Notes(*Globals::g_noteBook).back(), "Buffers=Leave a grass buffer.");
}

TEST_F(NoteBookEditTest, ModifyKeepsOrChangesTheNameButNeverOntoAnotherNote) {
    Open();
    Select("lstNotes", 1);
    Type("edtText", "Thirty-five feet.");
    // Modify with the name unchanged replaces the text. Renaming onto "Incorporation" is refused
    // and changes neither the names nor the text.
    Click("cmdModify");
    EXPECT_EQ(Notes(*Globals::g_noteBook)[1], "Setbacks=Thirty-five feet.");
    Type("edtName", "Incorporation");
    Click("cmdModify");
    EXPECT_THAT(Messages(), ElementsAre("The name Incorporation is already used by another note in the notebook."));
    EXPECT_THAT(Names(Notes(*Globals::g_noteBook)), ElementsAre("Incorporation", "Setbacks", "Winter spreading"));
    EXPECT_EQ(Notes(*Globals::g_noteBook)[1], "Setbacks=Thirty-five feet.");
}

TEST_F(NoteBookEditTest, DeleteThenCancelLeavesTheNotebookAsSavedAndOkRemovesTheRow) {
    const std::vector<std::string> saved = FileNotes();
    Open();
    Select("lstNotes", 1);
    Click("cmdDelete");
    EXPECT_THAT(Rows("lstNotes"), ElementsAre("Incorporation", "Winter spreading"));
    // After a delete the first remaining row becomes current.
    EXPECT_EQ(Find<QListWidget>("lstNotes")->currentRow(), 0);
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].text, kCancelQuestion);
    // Cancel answered Yes restores both the notebook in memory and the file to the state read
    // before Open.
    EXPECT_EQ(Notes(*Globals::g_noteBook), saved);
    EXPECT_EQ(FileNotes(), saved);

    Open();
    Select("lstNotes", 1);
    Click("cmdDelete");
    Click("cmdOk");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_THAT(Names(FileNotes()), ElementsAre("Incorporation", "Winter spreading"));
}

TEST_F(NoteBookEditTest, NamesWithApostrophesAreAddedRenamedAndDeleted) {
    Open();
    // Apostrophes in both the name and the text must survive the add, the rename and the delete
    // through the file.
    Type("edtName", "Farmer's wish");
    Type("edtText", "Don't spread near the road's ditch.");
    Click("cmdAddNote");
    Click("cmdOk");
    EXPECT_THAT(FileNotes(), testing::Contains("Farmer's wish=Don't spread near the road's ditch."));

    Open();
    Select("lstNotes", 3);
    Type("edtName", "Owner's wish");
    Click("cmdModify");
    Click("cmdOk");
    EXPECT_THAT(Names(FileNotes()), ElementsAre("Incorporation", "Setbacks", "Winter spreading", "Owner's wish"));

    Open();
    Select("lstNotes", 3);
    Click("cmdDelete");
    Click("cmdOk");
    EXPECT_THAT(Names(FileNotes()), ElementsAre("Incorporation", "Setbacks", "Winter spreading"));
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(NoteBookEditTest, TheTitleBarCloseRunsCancel) {
    Open();
    ShowActive();
    Click("cmdDelete");
    // The title-bar close asks the cancel question. No keeps the window open with the delete still
    // in place (2 notes), and Yes closes it and brings back all 3.
    m_dialogs.Answer(MsgAnswer::No);
    m_window->close();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Notes(*Globals::g_noteBook).size(), 2u);
    m_dialogs.Answer(MsgAnswer::Yes);
    m_window->close();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(Notes(*Globals::g_noteBook).size(), 3u);
}

TEST_F(NoteBookEditTest, RealClicksAndKeysAddANote) {
    Open();
    ShowActive();
    ClickRow("lstNotes", 2);
    EXPECT_EQ(TextOf("edtName"), "Winter spreading");
    auto* name = Find<QLineEdit>("edtName");
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, "Calibration");
    auto* text = Find<QPlainTextEdit>("edtText");
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, "Calibrate the spreader");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "each spring.");
    ClickButton("cmdAddNote");
    // The newline typed in the text is joined with a space, as in the button-driven add above.
    EXPECT_EQ(Notes(*Globals::g_noteBook).back(), "Calibration=Calibrate the spreader each spring.");
    // Return on the window accepts the dialog, which saves the new note to the file.
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_THAT(Names(FileNotes()), testing::Contains("Calibration"));
}

}  // namespace
