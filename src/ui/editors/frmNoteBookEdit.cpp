/*
 * Runs a dialog for adding, changing and removing the named notes of a CNoteBook. After each
 * change, UpdateNoteList reads every name and text back from the notebook, and FillNoteList
 * rebuilds both the list widget and m_rows in the same order. A list row number therefore indexes
 * straight into m_rows, with no need to ask the notebook again. Selecting a row copies its note
 * into the name and text fields. Add and Modify validate those fields, change the notebook, refill
 * the list and reselect the note by name. OK saves the notebook to its file and Cancel reloads it
 * from there.
 */
#include "frmNoteBookEdit.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "refdata/NoteBook.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

frmNoteBookEdit::frmNoteBookEdit(CNoteBook& noteBook, QWidget* parent) : QDialog(parent), m_noteBook(noteBook) {
    setObjectName("frmNoteBookEdit");
    setWindowTitle("Edit Global Notebook");

    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    lstNotes = Named(new QListWidget(this), "lstNotes");
    // Wide enough for a sample note name plus 24 pixels.
    lstNotes->setMinimumWidth(QFontMetrics(lstNotes->font()).horizontalAdvance("A note name of some length") + 24);
    left->addWidget(Caption(this, "&Notes", lstNotes));
    left->addWidget(lstNotes, 1);
    body->addLayout(left);

    auto* right = new QGridLayout;
    edtName = NewEdit(this, "edtName", "A note name of some length", true);
    edtText = Named(new QPlainTextEdit(this), "edtText");
    // Tab leaves the text field instead of inserting a tab.
    edtText->setTabChangesFocus(true);
    edtText->setMinimumWidth(QFontMetrics(edtText->font()).horizontalAdvance(QString(48, 'x')));
    right->addWidget(Caption(this, "N&ame:", edtName), 0, 0);
    right->addWidget(edtName, 0, 1);
    right->addWidget(Caption(this, "&Text:", edtText), 1, 0, Qt::AlignTop);
    right->addWidget(edtText, 1, 1);
    right->setRowStretch(1, 1);
    auto* commands = new QHBoxLayout;
    cmdAddNote = NewButton(this, "cmdAddNote", "A&dd");
    cmdModify = NewButton(this, "cmdModify", "&Modify");
    cmdDelete = NewButton(this, "cmdDelete", "De&lete");
    commands->addStretch();
    for (QPushButton* button : {cmdAddNote, cmdModify, cmdDelete}) commands->addWidget(button);
    right->addLayout(commands, 2, 1);
    body->addLayout(right, 1);
    top->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOk, cmdCancel);
    setTabOrder(lstNotes, edtName);
    setTabOrder(edtName, edtText);
    setTabOrder(edtText, cmdAddNote);
    setTabOrder(cmdAddNote, cmdModify);
    setTabOrder(cmdModify, cmdDelete);
    setTabOrder(cmdDelete, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(lstNotes, &QListWidget::itemSelectionChanged, this, [this] {
        // Selection changes that leave no current row are ignored.
        if (lstNotes->currentRow() >= 0) lstNotes_Click();
    });
    connect(cmdAddNote, &QPushButton::clicked, this, [this] { cmdAddNote_Click(); });
    connect(cmdModify, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmNoteBookEdit::ShowModal(CNoteBook& noteBook, QWidget* parent) {
    frmNoteBookEdit window(noteBook, parent);
    // Fills the list before exec, so the window opens showing the first note.
    window.Form_Load();
    window.exec();
}

void frmNoteBookEdit::Form_Load() {
    Act("frmNoteBookEdit.Form_Load", "There was a problem loading the notebook edit window", [this] {
        UpdateNoteList();
        // Selecting row 0 emits itemSelectionChanged, which shows that note's fields; an empty
        // notebook leaves the fields as they are.
        if (lstNotes->count() > 0) lstNotes->setCurrentRow(0);
    });
}

void frmNoteBookEdit::UpdateNoteList() {
    try {
        std::vector<std::string> names;
        std::vector<std::string> texts;
        std::int32_t count = 0;
        m_noteBook.GetNoteData(names, texts, count);
        FillNoteList(names, texts, count);
    } catch (...) {
        Rethrow("frmNoteBookEdit.UpdateNoteList", "There was a problem updating the notes list");
    }
}

void frmNoteBookEdit::FillNoteList(const std::vector<std::string>& names, const std::vector<std::string>& texts,
                                   std::int32_t count) {
    try {
        // Without this blocker, clearing and refilling the list would emit selection changes and
        // read m_rows while it is being rebuilt.
        const QSignalBlocker block(lstNotes);
        lstNotes->clear();
        m_rows.clear();
        for (std::int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // at() throws when count exceeds either vector, which is then reported through
            // Rethrow.
            m_rows.push_back({names.at(at), texts.at(at)});
            lstNotes->addItem(QString::fromStdString(names.at(at)));
        }
    } catch (...) {
        Rethrow("frmNoteBookEdit.FillNoteList", "There was a problem filling the note list.");
    }
}

void frmNoteBookEdit::GetSelectedNoteData(std::string& name, std::string& text) const {
    try {
        const int row = lstNotes->currentRow();
        // The row must index m_rows and be selected, because a list can have a current item that
        // is not selected.
        if (row < 0 || row >= static_cast<int>(m_rows.size()) || !lstNotes->item(row)->isSelected()) {
            g_logFile.RaiseRunTimeError("frmNoteBookEdit.GetSelectedNoteData",
                                        "No note is selected in the notes list.");
        }
        name = m_rows[static_cast<std::size_t>(row)].name;
        text = m_rows[static_cast<std::size_t>(row)].text;
    } catch (...) {
        Rethrow("frmNoteBookEdit.GetSelectedNoteData", "There was a problem reading the selected note's data");
    }
}

void frmNoteBookEdit::DisplayNoteData(const std::string& name, const std::string& text) {
    try {
        edtName->setText(QString::fromStdString(name));
        edtText->setPlainText(QString::fromStdString(text));
    } catch (...) {
        Rethrow("frmNoteBookEdit.DisplayNoteData", "There was a problem displaying the selected note data");
    }
}

void frmNoteBookEdit::ValidateInputs(std::string& name, std::string& text) {
    try {
        const std::string enteredName = Text(edtName);
        if (!Globals::IsTextEntered(enteredName)) {
            // Focus moves to the empty field before the error is raised.
            edtName->setFocus();
            g_logFile.RaiseRunTimeError("frmNoteBookEdit.ValidateInputs", "A note name needs to be entered.");
        }
        const std::string enteredText = edtText->toPlainText().toStdString();
        if (!Globals::IsTextEntered(enteredText)) {
            edtText->setFocus();
            g_logFile.RaiseRunTimeError("frmNoteBookEdit.ValidateInputs", "Note text needs to be entered.");
        }
        // Both outputs are written only after both checks pass. Line breaks in the text become
        // spaces, while the name is taken as entered.
        name = enteredName;
        text = Globals::ReplaceLineBreaksWithSpaces(enteredText);
    } catch (...) {
        Rethrow("frmNoteBookEdit.ValidateInputs", "There was a problem validating the dialog inputs");
    }
}

void frmNoteBookEdit::SelectNote(const std::string& name) {
    try {
        // Takes the first row whose name matches exactly.
        for (std::size_t row = 0; row < m_rows.size(); ++row) {
            if (m_rows[row].name == name) {
                // Setting the row emits the selection signal, so the note's fields are shown
                // again.
                lstNotes->setCurrentRow(static_cast<int>(row));
                return;
            }
        }
        g_logFile.RaiseRunTimeError("frmNoteBookEdit.SelectNote", "Unable to select " + name + " in the list.");
    } catch (...) {
        Rethrow("frmNoteBookEdit.SelectNote", "There was a problem selecting " + name + " in the notes list");
    }
}

void frmNoteBookEdit::lstNotes_Click() {
    Act("frmNoteBookEdit.lstNotes_Click", "There was a problem selecting the note", [this] {
        std::string name;
        std::string text;
        GetSelectedNoteData(name, text);
        DisplayNoteData(name, text);
    });
}

void frmNoteBookEdit::cmdAddNote_Click() {
    Act("frmNoteBookEdit.cmdAddNote_Click", "There was a problem adding the note", [this] {
        std::string name;
        std::string text;
        ValidateInputs(name, text);
        m_noteBook.AddNote(name, text);
        UpdateNoteList();
        // Looks the note up in the refilled m_rows so the new note becomes current.
        SelectNote(Globals::ReplaceLineBreaksWithSpaces(name));
    });
}

void frmNoteBookEdit::cmdModify_Click() {
    Act("frmNoteBookEdit.cmdModify_Click", "There was a problem modifying the note", [this] {
        std::string curName;
        std::string curText;
        // Read first, so Modify fails when no note is selected.
        GetSelectedNoteData(curName, curText);
        std::string name;
        std::string text;
        ValidateInputs(name, text);
        // Duplicates are checked only on a rename. Renaming "A" to an existing "B" fails, while
        // keeping "A" with new text passes.
        if (name != curName) {
            for (const NoteRow& row : m_rows) {
                if (row.name == name) {
                    g_logFile.RaiseRunTimeError(
                        "frmNoteBookEdit.cmdModify_Click",
                        "The name " + name + " is already used by another note in the notebook.");
                }
            }
        }
        // The notebook entry is found by its old name.
        m_noteBook.UpdateNote(curName, name, text);
        UpdateNoteList();
        SelectNote(Globals::ReplaceLineBreaksWithSpaces(name));
    });
}

void frmNoteBookEdit::cmdDelete_Click() {
    // Declared outside the try so that the error message can name the note; it stays empty if
    // reading the selection failed.
    std::string name;
    g_logFile.BeginUserAction();
    try {
        std::string text;
        GetSelectedNoteData(name, text);
        m_noteBook.RemoveNote(name);
        UpdateNoteList();
        // After a removal the first note becomes current, not the removed note's neighbour.
        if (lstNotes->count() > 0) lstNotes->setCurrentRow(0);
    } catch (...) {
        ReportAndPop("frmNoteBookEdit.cmdDelete_Click", "There was a problem removing " + name + " from the notebook",
                     false);
    }
}

void frmNoteBookEdit::cmdOk_Click() {
    Act("frmNoteBookEdit.cmdOk_Click", "There was a problem saving changes and closing the window", [this] {
        // The file is written before accept, so a failed save keeps the dialog open.
        m_noteBook.SaveToNoteBookFile();
        accept();
    });
}

// Esc and the title-bar close take the Cancel path and its confirmation.
void frmNoteBookEdit::reject() { cmdCancel_Click(); }

void frmNoteBookEdit::cmdCancel_Click() {
    Act("frmNoteBookEdit.cmdCancel_Click", "There was a problem closing the dialog", [this] {
        if (!ConfirmCancel()) return;
        // Reloading happens only after confirmation and drops every in-memory change since the
        // file was last written. The base reject is then called directly, because the override
        // would route back here.
        m_noteBook.LoadFromNoteBookFile();
        QDialog::reject();
    });
}
