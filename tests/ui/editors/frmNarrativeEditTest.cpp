/*
 * Tests the narrative editor for the farm, a tract and a field of the current plan. SetUp adds
 * tract T1 and the sample field F1 and clears the global narrative store. Each Open call builds a
 * new window, runs Setup on the owner and then Form_Load. Tests read the editor's plain text, the
 * stored RTF parsed back through ReadRtf, and the recorded message and file dialogs. A
 * RecordingPrinter installed through ReportPrinting captures print jobs.
 */
#include "EditorDialogTest.h"

#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RtfReader.h"
#include "support/SamplePlans.h"
#include "support/TestSupport.h"
#include "ui/editors/frmNarrativeEdit.h"

#include <QTextDocument>
#include <QTextEdit>

#include <gmock/gmock.h>

#include <stdexcept>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Appends each job's plain text and page orientation in call order, so tests compare whole
// sequences with ElementsAre.
class RecordingPrinter final : public RichText::IReportPrinter {
public:
    void Print(const RichText::PrintJob& job, const QPageLayout& layout) override {
        texts.push_back(job.PlainText().toStdString());
        orientations.push_back(layout.orientation());
    }
    std::vector<std::string> texts;
    std::vector<QPageLayout::Orientation> orientations;
};

class NarrativeEditTest : public EditorDialogTest<frmNarrativeEdit> {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        // Narratives live in a global store. Clearing it in both SetUp and TearDown stops ids and
        // counts from leaking between tests.
        Globals::g_narratives.clear();
        Globals::g_curPlan->AddTract("T1", "", "", "", "", 0);
        Globals::g_curPlan->AddField(testsupport::SampleField({}));
        m_field = Globals::g_curPlan->GetField("T1", "F1");
        ASSERT_NE(m_field, nullptr);
    }
    void TearDown() override {
        // The installed printer is a local of the test, so it is uninstalled before that object is
        // gone.
        RichText::ReportPrinting::Install(nullptr);
        Globals::g_narratives.clear();
        EditorDialogTest::TearDown();
    }
    // Templated on the owner type, so the same helper opens the editor for a CField, a CTract or a
    // CFarm. Each call replaces m_window and destroys the previous window.
    template <class Owner>
    frmNarrativeEdit& Open(Owner* owner) {
        m_window = std::make_unique<frmNarrativeEdit>(*Globals::g_curPlan);
        m_window->Setup(owner);
        m_window->Form_Load();
        return *m_window;
    }
    std::string Shown() const { return m_window->tocNarrativeEdit->toPlainText().toStdString(); }
    // Parses the stored RTF for an id and flattens it to plain text, where each paragraph ends in
    // a newline: "Wet in spring." comes back as "Wet in spring.\n".
    static std::string Stored(std::int32_t id) {
        return RichText::PlainText(RichText::ReadRtf(Globals::GetNarrativeText(id)));
    }

    CField* m_field = nullptr;
};

TEST_F(NarrativeEditTest, AFieldWithoutANarrativeGetsThePlansNextIdOnOk) {
    CPlan& plan = *Globals::g_curPlan;
    const std::int32_t next = plan.GetNextNarrativeId();  // the counter moves on: the field gets the one after
    // A field returns its narrative id as a string, and "-1" means it has none yet.
    ASSERT_EQ(m_field->GetNarrativeId(), "-1");
    frmNarrativeEdit& window = Open(m_field);
    EXPECT_EQ(window.windowTitle().toStdString(), "Narrative Editor");
    EXPECT_EQ(Shown(), "");
    window.tocNarrativeEdit->setPlainText("Wet in spring.");
    Click("cmdOk");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Pressing OK takes a new id from the plan counter, the value after next, and stores the text
    // under it.
    EXPECT_EQ(m_field->GetNarrativeId(), std::to_string(next + 1));
    EXPECT_EQ(Stored(next + 1), "Wet in spring.\n");

    // Reopening loads the stored narrative. The editor's plain text has no trailing newline,
    // unlike Stored.
    Open(m_field);
    EXPECT_EQ(Shown(), "Wet in spring.");
}

TEST_F(NarrativeEditTest, AnOwnerWithoutANarrativeGetsAnIdEvenForAnEmptyText) {
    CTract* tract = Globals::g_curPlan->GetFarm().GetTract("T1");
    Open(tract);
    Click("cmdOk");
    // Even an empty text gets an id and one stored narrative on OK.
    EXPECT_NE(tract->GetNarrativeId(), -1);
    EXPECT_EQ(Globals::g_narratives.size(), 1u);
}

// The RTF mixes bold, italic switched on and off, a centred paragraph and a font size. The parsed
// Documents are compared whole, so every part of the formatting must survive the save and the
// reopen.
TEST_F(NarrativeEditTest, ReopeningTheFarmNarrativeShowsTheSameFormatting) {
    CFarm& farm = Globals::g_curPlan->GetFarm();
    farm.SetNarrativeId(4);
    Globals::SetNarrativeText(
        4, "{\\rtf1\\ansi{\\b Home Farm} lies along \\i the creek\\i0 .\\par\\qc\\fs28 Centred\\par}");
    const RichText::Document original = RichText::ReadRtf(Globals::GetNarrativeText(4));
    Open(&farm);
    Click("cmdOk");
    // An owner that already has id 4 keeps it on OK instead of taking a new one.
    EXPECT_EQ(farm.GetNarrativeId(), "4");
    EXPECT_EQ(RichText::ReadRtf(Globals::GetNarrativeText(4)), original);
    Open(&farm);
    EXPECT_EQ(m_window->Window().Snapshot(), original);
}

TEST_F(NarrativeEditTest, ImportFileInsertsAtTheCursorAndKeepsTheText) {
    const std::string file = m_dir.File("insert.rtf");
    testsupport::WriteFileBytes(file, "{\\rtf1\\ansi {\\b middle }}");
    Open(m_field);
    auto* edit = m_window->tocNarrativeEdit;
    edit->setPlainText("before after");
    QTextCursor cursor = edit->textCursor();
    // Position 7 falls just after "before " (six letters and a space), so the import lands between
    // the two words.
    cursor.setPosition(7);
    edit->setTextCursor(cursor);
    m_dialogs.AnswerFile(file);
    Click("cmdInsertFile");
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].title, "Select the file to import:");
    EXPECT_EQ(m_dialogs.fileDialogs[0].filter, "Rich Text files (*.rtf)|*.rtf");
    EXPECT_FALSE(m_dialogs.fileDialogs[0].isSave);
    // The file's bold "middle " is inserted at the cursor, and the cursor ends at position 0 after
    // the import.
    EXPECT_EQ(Shown(), "before middle after");
    EXPECT_EQ(edit->textCursor().position(), 0);
    EXPECT_THAT(Messages(), IsEmpty());

    // Cancelling the file dialog leaves the text as it was.
    m_dialogs.CancelFile();
    Click("cmdInsertFile");
    EXPECT_EQ(Shown(), "before middle after");
}

TEST_F(NarrativeEditTest, ImportFileRefusesAFileThatIsNotWholeRichText) {
    struct Case {
        const char* bytes;
        const char* why;
    };
    // Each byte string breaks a different rule of a whole RTF document. The error text must name
    // the reason given in why.
    const Case cases[] = {
        {"plain words", "it does not begin with {\\rtf"},
        {"{\\rtf1\\ansi {\\b never closed", "it ends before its groups are closed"},
        {"{\\rtf1 a}}{\\b", "there is more after the end of the document"},
    };
    Open(m_field);
    m_window->tocNarrativeEdit->setPlainText("kept");
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = m_dir.File("bad" + std::to_string(n++) + ".rtf");
        testsupport::WriteFileBytes(file, c.bytes);
        // Clearing the messages for each case lets every case assert exactly one error.
        m_dialogs.shown.clear();
        m_dialogs.AnswerFile(file);
        Click("cmdInsertFile");
        EXPECT_EQ(Shown(), "kept") << c.bytes;
        ASSERT_EQ(m_dialogs.shown.size(), 1u) << c.bytes;
        EXPECT_EQ(m_dialogs.shown[0].title, "Error");
        EXPECT_THAT(m_dialogs.shown[0].text, testing::HasSubstr(c.why));
    }
    // A file that is gone gives a message as well.
    m_dialogs.shown.clear();
    m_dialogs.AnswerFile(m_dir.File("missing.rtf"));
    Click("cmdInsertFile");
    EXPECT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(Shown(), "kept");
}

// No on the cancel question keeps the edits and the window. Yes, asked again by close(), rejects
// the dialog, leaves the field without an id and stores nothing.
TEST_F(NarrativeEditTest, CancelAskedNoKeepsTheEditsAndYesLeavesEverythingAsItWas) {
    Open(m_field);
    ShowActive();
    m_window->tocNarrativeEdit->setPlainText("draft");
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdCancel");
    EXPECT_EQ(Shown(), "draft");
    m_dialogs.Answer(MsgAnswer::Yes);
    m_window->close();  // the title-bar close asks the same
    ASSERT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[1].text, kCancelQuestion);
    EXPECT_EQ(m_dialogs.asked[1].title, "Are you sure?");
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_EQ(m_field->GetNarrativeId(), "-1");
    EXPECT_THAT(Globals::g_narratives, IsEmpty());
}

// A null owner makes Setup throw after logging the user message. FAIL is reached only if nothing
// is thrown.
TEST_F(NarrativeEditTest, SetupWithoutAnOwnerFails) {
    m_window = std::make_unique<frmNarrativeEdit>(*Globals::g_curPlan);
    CFarm* none = nullptr;
    try {
        m_window->Setup(none);
        FAIL() << "no failure";
    } catch (const std::exception&) {
        EXPECT_EQ(Globals::g_logFile.UserMessage(), "The farm, tract, or field is not defined.");
    }
}

// Print takes the text as it stands in the editor, not the stored narrative, and always lays it
// out in portrait.
TEST_F(NarrativeEditTest, PrintPrintsTheTextAsItStandsOnPortraitPaper) {
    RecordingPrinter printer;
    RichText::ReportPrinting::Install(&printer);
    Open(m_field);
    m_window->tocNarrativeEdit->setPlainText("unsaved edit");
    Click("cmdPrint");
    EXPECT_THAT(printer.texts, ElementsAre("unsaved edit"));
    EXPECT_THAT(printer.orientations, ElementsAre(QPageLayout::Portrait));
}

// Real mouse and key events go through the widget. Return splits the text into two paragraphs,
// stored as "Steep north\nslope.\n".
TEST_F(NarrativeEditTest, RealKeysWriteTheNarrativeAndAClickOnOkStoresIt) {
    Open(m_field);
    ShowActive();
    auto* edit = m_window->tocNarrativeEdit;
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QTest::keyClicks(edit, "Steep ");
    QTest::keyClicks(edit, "north");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "slope.");
    ClickButton("cmdOk");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    const std::int32_t id = std::stoi(m_field->GetNarrativeId());
    EXPECT_EQ(Stored(id), "Steep north\nslope.\n");
}

TEST_F(NarrativeEditTest, CtrlBIAndUToggleTheSelectionsFormatAndItIsKeptThroughSaveAndReopen) {
    Open(m_field);
    ShowActive();
    auto* edit = m_window->tocNarrativeEdit;
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QTest::keyClicks(edit, "Steep slope");
    // charFormat reports the character before the cursor, so the cursor is put one past position
    // to read the weight of the character at position.
    const auto weightAt = [edit](int position) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().fontWeight();
    };
    // "slope" selected from the keyboard: bold, bold off again, then italic.
    for (int i = 0; i < 5; ++i) QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(weightAt(6), QFont::Bold);
    // The space at position 5 is outside the selection and stays normal.
    EXPECT_EQ(weightAt(5), QFont::Normal);
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(weightAt(6), QFont::Normal);
    QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
    // After the italic word: italic off and underline on for what is typed.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClicks(edit, " here");
    // The whole line, part of it bold already: all bold.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Right selects only "S", and Ctrl+B bolds it. Shift+End then widens the selection to
    // the whole line from the same anchor, and the second Ctrl+B makes the partly bold line all
    // bold.
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    ClickButton("cmdOk");
    ASSERT_EQ(m_window->result(), QDialog::Accepted);

    const auto styled = [](bool bold, bool italic, bool underline) {
        RichText::CharFormat format;
        format.bold = bold;
        format.italic = italic;
        format.underline = underline;
        return format;
    };
    // Adjacent characters with the same format merge into one run, giving exactly three runs.
    const auto expectFormats = [&styled](const RichText::Document& document) {
        ASSERT_EQ(document.blocks.size(), 1u);
        const auto& runs = std::get<RichText::Paragraph>(document.blocks[0]).runs;
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].text, "Steep ");
        EXPECT_EQ(runs[0].format, styled(true, false, false));
        EXPECT_EQ(runs[1].text, "slope");
        EXPECT_EQ(runs[1].format, styled(true, true, false));
        EXPECT_EQ(runs[2].text, " here");
        EXPECT_EQ(runs[2].format, styled(true, false, true));
    };
    const std::int32_t id = std::stoi(m_field->GetNarrativeId());
    expectFormats(RichText::ReadRtf(Globals::GetNarrativeText(id)));

    testsupport::TempDir folder;
    const std::string path = folder.File("narrative.tv2");
    // The plan is saved to a text file and the narratives are cleared, so only the reload can
    // bring the formatting back.
    Globals::SaveCurrentPlanToText(path);
    Globals::g_narratives.clear();
    Globals::LoadPlanFromText(path);
    expectFormats(RichText::ReadRtf(Globals::GetNarrativeText(id)));
    // The field is fetched again from the loaded plan instead of reusing the pointer taken before
    // the load.
    m_field = Globals::g_curPlan->GetField("T1", "F1");
    ASSERT_NE(m_field, nullptr);
    Open(m_field);
    expectFormats(m_window->Window().Snapshot());
}

}  // namespace
