/*
 * Edits the rich-text narrative of one farm, tract or field in a QTextEdit, with a RichTextWindow
 * wrapped around the editor's document. Setup stores a pair of callbacks that read and write the
 * owner's narrative id. Form_Load uses the reader to load the stored text into the window, and OK
 * stores the edited text and writes the id back. Setup must come before Form_Load, which fails
 * when no owner is set. The Bold, Italic and Underline shortcuts work directly on the editor's
 * selection and typing format.
 */
#include "frmNarrativeEdit.h"

#include "EditorControls.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/Field.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "plan/Tract.h"
#include "reports/RichTextRoutines.h"
#include "ui/common/FormHelpers.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFragment>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// Whether every character of the editor's selection has a style; with no
// selection, whether what is typed next would have it.
bool SelectionHas(const QTextEdit& edit, bool (*has)(const QTextCharFormat&)) {
    const QTextCursor cursor = edit.textCursor();
    if (!cursor.hasSelection()) return has(edit.currentCharFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Visits only the blocks that overlap the range [start, end).
    for (QTextBlock block = edit.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment that only touches an edge is skipped. For a selection of 5..10, a
            // fragment at 0 of length 5 ends at 5 and one at 10 starts at the end. A fragment
            // partly inside still counts by its whole format.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end) continue;
            if (!has(fragment.charFormat())) return false;
        }
    }
    return true;
}

}  // namespace

frmNarrativeEdit::frmNarrativeEdit(CPlan& plan, QWidget* parent) : QDialog(parent), m_plan(plan) {
    setObjectName("frmNarrativeEdit");
    setWindowTitle("Narrative Editor");

    auto* top = new QVBoxLayout(this);
    tocNarrativeEdit = Named(new QTextEdit(this), "tocNarrativeEdit");
    tocNarrativeEdit->setAccessibleName("Narrative");
    // Tab inserts a tab character into the narrative instead of moving focus.
    tocNarrativeEdit->setTabChangesFocus(false);
    // Wraps the editor's own document, so the Globals text routines change exactly what the editor
    // shows.
    m_window = std::make_unique<RichText::RichTextWindow>(tocNarrativeEdit->document());
    const QFontMetrics metrics(tocNarrativeEdit->document()->defaultFont());
    // At least 80 'x' wide and 20 lines tall in the document's default font.
    tocNarrativeEdit->setMinimumSize(metrics.horizontalAdvance(QString(80, 'x')), metrics.lineSpacing() * 20);
    top->addWidget(tocNarrativeEdit, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdInsertFile = Named(buttons->addButton("&Import File", QDialogButtonBox::ActionRole), "cmdInsertFile");
    cmdPrint = Named(buttons->addButton("&Print", QDialogButtonBox::ActionRole), "cmdPrint");
    cmdOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOk, cmdCancel);
    // The narrative keeps its cursor when a command is clicked.
    cmdInsertFile->setFocusPolicy(Qt::TabFocus);
    cmdPrint->setFocusPolicy(Qt::TabFocus);

    // Ctrl+B, Ctrl+I and Ctrl+U toggle bold, italic and underline: on for the
    // whole selection unless all of it has the style already, and so for
    // what is typed next when nothing is selected.
    const auto addToggle = [this](const QKeySequence& keys, bool (*has)(const QTextCharFormat&),
                                  void (*set)(QTextCharFormat&, bool)) {
        auto* shortcut = new QShortcut(keys, tocNarrativeEdit);
        // WidgetShortcut makes the keys act only while the editor has focus.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, has, set] {
            QTextCharFormat change;
            set(change, !SelectionHas(*tocNarrativeEdit, has));
            // Only the one property is set in the change, so merging leaves the other character
            // properties alone.
            tocNarrativeEdit->mergeCurrentCharFormat(change);
        });
    };
    addToggle(
        QKeySequence::Bold, [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; },
        [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    addToggle(
        QKeySequence::Italic, [](const QTextCharFormat& f) { return f.fontItalic(); },
        [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    addToggle(
        QKeySequence::Underline, [](const QTextCharFormat& f) { return f.fontUnderline(); },
        [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });

    connect(cmdInsertFile, &QPushButton::clicked, this, [this] { cmdInsertFile_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmNarrativeEdit::~frmNarrativeEdit() = default;

void frmNarrativeEdit::SetOwner(bool given, Owner owner) {
    try {
        // Both the missing-owner error and any failure in storing the owner go to Rethrow under
        // the Setup context.
        if (!given) g_logFile.RaiseRunTimeError("frmNarrativeEdit.Setup", "The farm, tract, or field is not defined.");
        m_owner = std::move(owner);
    } catch (...) {
        Rethrow("frmNarrativeEdit.Setup", "There was a problem setting up the narrative editing dialog");
    }
}

void frmNarrativeEdit::Setup(CFarm* farm) {
    // Farm and field keep the id as text, converted with TextToLong, while the tract returns it as
    // a number. The lambdas hold the raw pointer, so the owner must outlive Form_Load and OK.
    SetOwner(farm != nullptr, {[farm] { return TextFormat::TextToLong(farm->GetNarrativeId()); },
                               [farm](std::int32_t id) { farm->SetNarrativeId(id); }});
}

void frmNarrativeEdit::Setup(CTract* tract) {
    SetOwner(tract != nullptr,
             {[tract] { return tract->GetNarrativeId(); }, [tract](std::int32_t id) { tract->SetNarrativeId(id); }});
}

void frmNarrativeEdit::Setup(CField* field) {
    SetOwner(field != nullptr, {[field] { return TextFormat::TextToLong(field->GetNarrativeId()); },
                                [field](std::int32_t id) { field->SetNarrativeId(id); }});
}

void frmNarrativeEdit::Form_Load() {
    Act("frmNarrativeEdit.Form_Load", "There was a problem loading the narrative edit dialog", [this] {
        // The std::function is empty when no Setup call stored an owner.
        if (!m_owner.getNarrativeId) {
            g_logFile.RaiseRunTimeError("frmNarrativeEdit.Form_Load", "The farm, tract, or field is not defined.");
        }
        const std::int32_t id = m_owner.getNarrativeId();
        const std::string text = Globals::GetNarrativeText(id);
        Globals::ClearTEWindow(*m_window);
        Globals::TEWriteRTF(*m_window, text);
        Globals::tocWinHandle(*m_window);
        tocNarrativeEdit->moveCursor(QTextCursor::Start);
        // The load itself does not leave the document marked modified.
        tocNarrativeEdit->document()->setModified(false);
    });
}

void frmNarrativeEdit::cmdInsertFile_Click() {
    Act("frmNarrativeEdit.cmdInsertFile_Click", "There was a problem inserting a file into the text window", [this] {
        Globals::FileDialogBox dialog;
        if (!Globals::ShowFileDialog(dialog, "Select the file to import:", "Rich Text files (*.rtf)|*.rtf", false)) {
            return;
        }
        // The file goes in at the planner's cursor; a file that is not whole
        // rich text is refused and nothing is inserted.
        m_window->SetCursorPosition(tocNarrativeEdit->textCursor().position());
        Globals::TEInsertRtfFile(*m_window, dialog.FileName, true);
        Globals::tocWinHandle(*m_window);
        // After an import the caret returns to the start of the narrative.
        tocNarrativeEdit->moveCursor(QTextCursor::Start);
    });
}

void frmNarrativeEdit::cmdPrint_Click() {
    Act("frmNarrativeEdit.cmdPrint_Click", "There was a problem printing the narrative.",
        [this] { Globals::PrintTETextWindowPortrait(*m_window); });
}

void frmNarrativeEdit::cmdOk_Click() {
    Act("frmNarrativeEdit.cmdOk_Click", "There was a problem saving narrative text to the farm file", [this] {
        const std::string text = Globals::TEReadRTF(*m_window);
        std::int32_t id = m_owner.getNarrativeId();
        // -1 means the owner has no narrative yet. If the plan's next id is 7, the text is stored
        // under 7 and the owner is then set to 7.
        if (id == -1) id = m_plan.GetNextNarrativeId();
        Globals::SetNarrativeText(id, text);
        m_owner.setNarrativeId(id);
        // Reached only when every step above has returned without throwing.
        accept();
    });
}

// Esc and the title-bar close pass through the Cancel handler and its confirmation.
void frmNarrativeEdit::reject() { cmdCancel_Click(); }

void frmNarrativeEdit::cmdCancel_Click() {
    Act("frmNarrativeEdit.cmdCancel_Click", "Failed cancelling the window", [this] {
        // Calls the base class directly, because the override would route straight back here.
        if (ConfirmCancel()) QDialog::reject();
    });
}
