/*
 * Drives the application-notes dialog over the sample notebook. One list holds the application's
 * own notes; the other lists the notebook entries the application does not already name, with a
 * preview of the selected entry's text. Copy, Update and Remove change the application's notes at
 * once while the dialog is open, so Cancel answered Yes must put back the notes it had at Setup,
 * and OK leaves them as they are. Each test opens the dialog with Open and then works its controls
 * by name through the EditorDialogTest helpers.
 */
#include "EditorDialogTest.h"

#include "sources/BiosolidApp.h"
#include "sources/ComFertilizerApp.h"
#include "sources/ManureApp.h"
#include "ui/editors/frmAppNoteEdit.h"

#include <QCloseEvent>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The notes of an application beside the sample notebook ("Incorporation",
// "Setbacks", "Winter spreading").
class AppNoteEditTest : public EditorDialogTest<frmAppNoteEdit> {
protected:
    frmAppNoteEdit& Open(NutrientApp app) {
        // The dialog is built on the global notebook; Setup takes the application, and Form_Load
        // then fills both lists.
        m_window = std::make_unique<frmAppNoteEdit>(*Globals::g_noteBook);
        m_window->Setup(app);
        m_window->Form_Load();
        return *m_window;
    }
    // Each note is read as "name=text", in the application's order.
    static std::vector<std::string> NotesOf(const CManureApp& app) {
        std::vector<std::string> rows;
        for (const auto& note : app.GetNotes()) rows.push_back(note->GetName() + "=" + note->GetText());
        return rows;
    }

    CManureApp m_app;
};

TEST_F(AppNoteEditTest, AnApplicationWithoutNotesShowsTheWholeNotebook) {
    frmAppNoteEdit& window = Open(&m_app);
    EXPECT_EQ(window.windowTitle().toStdString(), "Application Notes");
    EXPECT_THAT(Rows("lstLocalNotes"), IsEmpty());
    EXPECT_EQ(TextOf("edtEdit"), "");
    EXPECT_THAT(Rows("lstGlobalNotes"), ElementsAre("Incorporation", "Setbacks", "Winter spreading"));
    // On opening, the preview shows the text of the first notebook entry.
    EXPECT_EQ(TextOf("edtPreview"),
              "Incorporate manure within 24 hours of application where tillage allows, to keep the ammonium nitrogen.");
}

TEST_F(AppNoteEditTest, CopyMovesTheNameToTheApplicationWithTheNotebooksText) {
    m_app.AddNote("Own", "Own text");
    Open(&m_app);
    // The edit box starts with the text of the application's first note.
    EXPECT_EQ(TextOf("edtEdit"), "Own text");
    Select("lstGlobalNotes", 1);
    EXPECT_EQ(TextOf("edtPreview"), "Keep applications at least 35 feet from streams, wells and sinkholes.");
    Click("cmdCopy");
    // Copy appends the name to the application's list and drops it from the notebook list.
    EXPECT_THAT(Rows("lstLocalNotes"), ElementsAre("Own", "Setbacks"));
    EXPECT_THAT(Rows("lstGlobalNotes"), ElementsAre("Incorporation", "Winter spreading"));
    // The copied note takes the notebook's text, which is kept on the application at once, before
    // any OK.
    EXPECT_THAT(
        NotesOf(m_app),
        ElementsAre("Own=Own text", "Setbacks=Keep applications at least 35 feet from streams, wells and sinkholes."));
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(AppNoteEditTest, TheSameDialogWorksForEveryKindOfApplication) {
    CBiosolidApp biosolid;
    CComFertilizerApp commercial;
    // NutrientApp is built from a pointer to each kind of application, and the same dialog serves
    // both.
    for (NutrientApp app : {NutrientApp(&biosolid), NutrientApp(&commercial)}) {
        Open(app);
        Click("cmdCopy");
        EXPECT_THAT(Rows("lstLocalNotes"), ElementsAre("Incorporation"));
    }
    EXPECT_EQ(biosolid.GetNotes().size(), 1u);
    EXPECT_EQ(commercial.GetNotes().size(), 1u);
}

TEST_F(AppNoteEditTest, UpdateStoresATwoLineTextAsOneLineAndRefusesBlanks) {
    m_app.AddNote("A", "old");
    m_app.AddNote("B", "other");
    Open(&m_app);
    Select("lstLocalNotes", 1);
    // The line break is stored as a space, giving "first line second line".
    Type("edtEdit", "first line\nsecond line");
    Click("cmdUpdate");
    EXPECT_THAT(NotesOf(m_app), ElementsAre("A=old", "B=first line second line"));
    // The updated row stays selected.
    EXPECT_EQ(Find<QListWidget>("lstLocalNotes")->currentRow(), 1);
    // Text of spaces only counts as blank.
    Type("edtEdit", "   ");
    Click("cmdUpdate");
    EXPECT_THAT(Messages(), ElementsAre("No text is entered for the note."));
    EXPECT_THAT(NotesOf(m_app), ElementsAre("A=old", "B=first line second line"));
}

TEST_F(AppNoteEditTest, RemovingANotebookNameListsItInTheNotebookAgain) {
    m_app.AddNote("Setbacks", "my own setbacks");
    Open(&m_app);
    // Setbacks is already on the application, so the notebook list leaves it out.
    EXPECT_THAT(Rows("lstGlobalNotes"), ElementsAre("Incorporation", "Winter spreading"));
    // Remove drops the selected note, and its name comes back into the notebook list in its place
    // in order.
    Click("cmdRemove");
    EXPECT_THAT(Rows("lstLocalNotes"), IsEmpty());
    EXPECT_THAT(Rows("lstGlobalNotes"), ElementsAre("Incorporation", "Setbacks", "Winter spreading"));
}

TEST_F(AppNoteEditTest, EmptyListsGiveTheirMessages) {
    // With the notebook empty, Copy has nothing to copy, and Update and Remove have no note
    // selected, so they give the same message.
    Globals::g_noteBook->RemoveNote("Incorporation");
    Globals::g_noteBook->RemoveNote("Setbacks");
    Globals::g_noteBook->RemoveNote("Winter spreading");
    Open(&m_app);
    Click("cmdCopy");
    Click("cmdUpdate");
    Click("cmdRemove");
    EXPECT_THAT(Messages(),
                ElementsAre("No global note is selected.", "No note is selected in this application's note list.",
                            "No note is selected in this application's note list."));
}

TEST_F(AppNoteEditTest, CancelAnsweredYesRestoresTheNotesOfSetup) {
    m_app.AddNote("A", "old");
    Open(&m_app);
    Click("cmdCopy");
    Select("lstLocalNotes", 0);
    Type("edtEdit", "changed");
    Click("cmdUpdate");
    // No keeps the dialog open and the edits already on the application.
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdCancel");
    EXPECT_THAT(NotesOf(m_app), ElementsAre("A=changed", testing::StartsWith("Incorporation=")));
    // Yes puts back the notes as they were at Setup and rejects the dialog.
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    ASSERT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[0].text, kCancelQuestion);
    EXPECT_EQ(m_dialogs.asked[0].title, "Are you sure?");
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_THAT(NotesOf(m_app), ElementsAre("A=old"));
}

TEST_F(AppNoteEditTest, OkKeepsTheNotes) {
    Open(&m_app);
    Click("cmdCopy");
    Click("cmdOk");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(m_app.GetNotes().size(), 1u);
    EXPECT_THAT(m_dialogs.asked, IsEmpty());
}

TEST_F(AppNoteEditTest, TheTitleBarCloseRunsCancel) {
    m_app.AddNote("A", "old");
    Open(&m_app);
    ShowActive();
    Click("cmdRemove");
    m_dialogs.Answer(MsgAnswer::No);
    m_window->close();
    // Answered No, the title-bar close keeps the window open with the note still removed.
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_THAT(NotesOf(m_app), IsEmpty());
    m_dialogs.Answer(MsgAnswer::Yes);
    m_window->close();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_THAT(NotesOf(m_app), ElementsAre("A=old"));
}

TEST_F(AppNoteEditTest, EditNotebookRefreshesTheGlobalList) {
    Open(&m_app);
    // The notebook editor is replaced by a callback that adds an entry. The refreshed list shows
    // it last, after the sample entries.
    m_window->SetNotebookEditor([](QWidget*) { Globals::g_noteBook->AddNote("Buffers", "Leave a grass buffer."); });
    Click("cmdEditNotebook");
    EXPECT_THAT(Rows("lstGlobalNotes"), ElementsAre("Incorporation", "Setbacks", "Winter spreading", "Buffers"));
}

TEST_F(AppNoteEditTest, RealClicksCopyANoteAndKeysEditIt) {
    Open(&m_app);
    ShowActive();
    ClickRow("lstGlobalNotes", 2);
    // A real click on row 2 selects Winter spreading and previews its text.
    EXPECT_EQ(TextOf("edtPreview").substr(0, 9), "Spread in");
    ClickButton("cmdCopy");
    EXPECT_THAT(Rows("lstLocalNotes"), ElementsAre("Winter spreading"));
    auto* edit = Find<QPlainTextEdit>("edtEdit");
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    // Ctrl+A selects all of the note text, so the typed text replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "Only on frozen-free days");
    // Alt+U is Update.
    PressMnemonic(Qt::Key_U);
    EXPECT_THAT(NotesOf(m_app), ElementsAre("Winter spreading=Only on frozen-free days"));
    m_dialogs.Answer(MsgAnswer::Yes);
    // Escape runs Cancel; answered Yes, it closes the window and the application has no notes
    // again.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_THAT(NotesOf(m_app), IsEmpty());
}

}  // namespace
