/*
 * Edits the notes of one nutrient application: the global notebook's notes are listed on the left,
 * the application's own notes on the right, and a preview box and an edit box show the selected
 * text. ShowModal builds the dialog, then Setup binds the application and copies its note list,
 * then Form_Load fills both lists before the dialog runs. Copy, Update and Remove change the
 * application directly and then refill the lists. Cancel gives the application back the copy taken
 * in Setup. The global list leaves out every note whose name the application already has, and
 * m_globalRowMap ties each global note to the row it shows in.
 */
#include "frmAppNoteEdit.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "frmNoteBookEdit.h"
#include "refdata/NoteBook.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// Runs `action` on the application whatever its kind.
template <class F>
decltype(auto) OnApp(const NutrientApp& app, F&& action) {
    // std::visit picks the pointer that NutrientApp holds, and the lambda dereferences it so
    // `action` gets the concrete application type; decltype(auto) passes the action's result back
    // unchanged, such as the note list copy in Setup.
    return std::visit(
        [&](auto* application) -> decltype(auto) {
            // A null pointer of any kind raises a run-time error instead of being dereferenced.
            if (application == nullptr) {
                g_logFile.RaiseRunTimeError("frmAppNoteEdit", "No application is given to the notes dialog.");
            }
            return action(*application);
        },
        app);
}

// A row is selected when the list has a current, selected row with text.
int SelectedRow(const QListWidget* list) {
    const int row = list->currentRow();
    // Returns -1 when there is no current row, when the current row is not selected, or when its
    // item's text is empty.
    if (row < 0 || !list->item(row)->isSelected() || list->item(row)->text().isEmpty()) return -1;
    return row;
}

}  // namespace

frmAppNoteEdit::frmAppNoteEdit(CNoteBook& noteBook, QWidget* parent) : QDialog(parent), m_noteBook(noteBook) {
    setObjectName("frmAppNoteEdit");
    setWindowTitle("Application Notes");
    // cmdEditNotebook_Click runs the notebook editor through this function and then reloads the
    // global notes.
    m_notebookEditor = [this](QWidget* parent) { frmNoteBookEdit::ShowModal(m_noteBook, parent); };

    // Both lists are at least as wide as the sample name plus 24 pixels.
    const int listWidth = QFontMetrics(font()).horizontalAdvance("A note name of some length") + 24;
    auto* top = new QVBoxLayout(this);
    auto* body = new QGridLayout;
    lstGlobalNotes = Named(new QListWidget(this), "lstGlobalNotes");
    lstGlobalNotes->setMinimumWidth(listWidth);
    // The whole text of a note shows, wrapped over a few lines.
    edtPreview = Named(new QPlainTextEdit(this), "edtPreview");
    edtPreview->setReadOnly(true);
    edtPreview->setTabChangesFocus(true);
    // The box is capped at five lines' height, so a long note scrolls inside it.
    edtPreview->setMaximumHeight(QFontMetrics(edtPreview->font()).lineSpacing() * 5);
    cmdCopy = NewButton(this, "cmdCopy", "&Copy >>");
    lstLocalNotes = Named(new QListWidget(this), "lstLocalNotes");
    lstLocalNotes->setMinimumWidth(listWidth);
    edtEdit = Named(new QPlainTextEdit(this), "edtEdit");
    edtEdit->setTabChangesFocus(true);
    edtEdit->setMaximumHeight(QFontMetrics(edtEdit->font()).lineSpacing() * 5);
    cmdUpdate = NewButton(this, "cmdUpdate", "&Update");
    cmdRemove = NewButton(this, "cmdRemove", "&Remove");
    cmdEditNotebook = NewButton(this, "cmdEditNotebook", "Edit &Notebook");

    body->addWidget(Caption(this, "&Global Notes:", lstGlobalNotes), 0, 0);
    body->addWidget(lstGlobalNotes, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(cmdCopy);
    middle->addStretch();
    body->addLayout(middle, 1, 1);
    body->addWidget(Caption(this, "&This application's notes:", lstLocalNotes), 0, 2);
    body->addWidget(lstLocalNotes, 1, 2);
    body->addWidget(Caption(this, "&Preview:", edtPreview), 2, 0);
    body->addWidget(edtPreview, 3, 0);
    body->addWidget(Caption(this, "&Edit:", edtEdit), 2, 2);
    body->addWidget(edtEdit, 3, 2);
    auto* localButtons = new QHBoxLayout;
    localButtons->addStretch();
    localButtons->addWidget(cmdUpdate);
    localButtons->addWidget(cmdRemove);
    body->addLayout(localButtons, 4, 2);
    auto* notebookRow = new QHBoxLayout;
    notebookRow->addWidget(cmdEditNotebook);
    notebookRow->addStretch();
    body->addLayout(notebookRow, 4, 0);
    // Only the row of the lists and the two list columns grow, so the Copy column in the middle
    // keeps its width.
    body->setRowStretch(1, 1);
    body->setColumnStretch(0, 1);
    body->setColumnStretch(2, 1);
    top->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOk, cmdCancel);
    // Focus moves down the global column, then down the local column, then to OK and Cancel.
    setTabOrder(lstGlobalNotes, edtPreview);
    setTabOrder(edtPreview, cmdCopy);
    setTabOrder(cmdCopy, cmdEditNotebook);
    setTabOrder(cmdEditNotebook, lstLocalNotes);
    setTabOrder(lstLocalNotes, edtEdit);
    setTabOrder(edtEdit, cmdUpdate);
    setTabOrder(cmdUpdate, cmdRemove);
    setTabOrder(cmdRemove, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    // itemSelectionChanged also fires when a selection is cleared, so the handler runs only when
    // SelectedRow finds a selected row with text.
    connect(lstGlobalNotes, &QListWidget::itemSelectionChanged, this, [this] {
        if (SelectedRow(lstGlobalNotes) >= 0) lstGlobalNotes_Click();
    });
    connect(lstLocalNotes, &QListWidget::itemSelectionChanged, this, [this] {
        if (SelectedRow(lstLocalNotes) >= 0) lstLocalNotes_Click();
    });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdEditNotebook, &QPushButton::clicked, this, [this] { cmdEditNotebook_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmAppNoteEdit::ShowModal(NutrientApp app, CNoteBook& noteBook, QWidget* parent) {
    // The dialog lives on the stack, and exec blocks until it is accepted or rejected.
    frmAppNoteEdit dialog(noteBook, parent);
    // Setup must come before Form_Load, because the list updates read m_app.
    dialog.Setup(app);
    dialog.Form_Load();
    dialog.exec();
}

void frmAppNoteEdit::Setup(NutrientApp app) {
    try {
        m_app = app;
        // m_bound records that m_app is set, so Cancel restores notes only for a bound
        // application.
        m_bound = true;
        // This copy holds the notes as they were before any edit, and it is what Cancel puts back.
        m_noteListCopy = OnApp(m_app, [](auto& application) { return application.MakeNoteListCopy(); });
    } catch (...) {
        Rethrow("frmAppNoteEdit.Setup", "There was a problem bringing up the the application note edit dialog");
    }
}

void frmAppNoteEdit::Form_Load() {
    Act("frmAppNoteEdit.Form_Load", "There was a problem loading the application note edit dialog", [this] {
        // The local list is loaded first, because ShowGlobalNoteList hides any global note whose
        // name is already in m_localNames.
        UpdateLocalNoteList();
        UpdateGlobalNoteList();
    });
}

void frmAppNoteEdit::UpdateLocalNoteList() {
    try {
        std::int32_t count = 0;
        m_localNames.clear();
        m_localTexts.clear();
        // GetNoteData fills both vectors and the count. The resizes then cut or pad both vectors
        // to that count, so names, texts and list rows stay matched by index; for example, a count
        // of 3 with 5 entries keeps only the first 3.
        OnApp(m_app, [&](auto& application) { application.GetNoteData(m_localNames, m_localTexts, count); });
        m_localNames.resize(static_cast<std::size_t>(count));
        m_localTexts.resize(static_cast<std::size_t>(count));
        ShowLocalNoteList();
    } catch (...) {
        Rethrow("frmAppNoteEdit.UpdateLocalNoteList", "There was a problem updating the application's note data");
    }
}

void frmAppNoteEdit::ShowLocalNoteList() {
    try {
        {
            // The blocker's scope ends before setCurrentRow(0). Clearing and refilling therefore
            // run no handler, while the selection of row 0 does, which shows the first note's text
            // in the edit box.
            const QSignalBlocker block(lstLocalNotes);
            lstLocalNotes->clear();
            for (const std::string& name : m_localNames) lstLocalNotes->addItem(QString::fromStdString(name));
        }
        if (lstLocalNotes->count() > 0) {
            lstLocalNotes->setCurrentRow(0);
        } else {
            // With no notes left, the edit box is emptied so that no text from a removed note
            // stays in it.
            edtEdit->clear();
        }
    } catch (...) {
        Rethrow("frmAppNoteEdit.ShowLocalNoteList",
                "There was a problem showing this application's notes in the note list");
    }
}

void frmAppNoteEdit::UpdateGlobalNoteList() {
    try {
        std::int32_t count = 0;
        std::vector<std::string> names;
        std::vector<std::string> texts;
        m_noteBook.GetNoteData(names, texts, count);
        names.resize(static_cast<std::size_t>(count));
        texts.resize(static_cast<std::size_t>(count));
        m_globalNames = std::move(names);
        m_globalTexts = std::move(texts);
        ShowGlobalNoteList();
    } catch (...) {
        Rethrow("frmAppNoteEdit.UpdateGlobalNoteList", "There was a problem updating the global notes listbox");
    }
}

void frmAppNoteEdit::ShowGlobalNoteList() {
    try {
        {
            const QSignalBlocker block(lstGlobalNotes);
            lstGlobalNotes->clear();
            // m_globalRowMap[i] is the list row that shows global note i, or -1 when the note is
            // hidden. For global notes A, B and C with B already local, the map is 0, -1, 1.
            m_globalRowMap.assign(m_globalNames.size(), -1);
            for (std::size_t i = 0; i < m_globalNames.size(); ++i) {
                if (IsNoteInLocalList(m_globalNames[i])) continue;
                lstGlobalNotes->addItem(QString::fromStdString(m_globalNames[i]));
                m_globalRowMap[i] = lstGlobalNotes->count() - 1;
            }
        }
        if (lstGlobalNotes->count() > 0) {
            lstGlobalNotes->setCurrentRow(0);
        } else {
            edtPreview->clear();
        }
    } catch (...) {
        Rethrow("frmAppNoteEdit.ShowGlobalNoteList",
                "There was a problem showing the global notebook's notes in the listbox");
    }
}

bool frmAppNoteEdit::IsNoteInLocalList(const std::string& name) const {
    try {
        return std::find(m_localNames.begin(), m_localNames.end(), name) != m_localNames.end();
    } catch (...) {
        Rethrow("frmAppNoteEdit.IsNoteInLocalList",
                "There was a problem checking to see if " + name + " is in this application's note list");
    }
}

void frmAppNoteEdit::GetSelectedLocalNoteData(std::string& name, std::string& text) const {
    // The bounds check against m_localNames holds because the list rows were added from those same
    // names, in the same order.
    const int row = SelectedRow(lstLocalNotes);
    try {
        if (row < 0 || row >= static_cast<int>(m_localNames.size())) {
            g_logFile.RaiseRunTimeError("frmAppNoteEdit.GetSelectedLocalNoteData",
                                        "No note is selected in this application's note list.");
        }
        name = m_localNames[static_cast<std::size_t>(row)];
        text = m_localTexts[static_cast<std::size_t>(row)];
    } catch (...) {
        // The message names the current item's text, or nothing when there is no current item.
        const QListWidgetItem* item = lstLocalNotes->currentItem();
        Rethrow("frmAppNoteEdit.GetSelectedLocalNoteData",
                "There was a problem selecting note: " + (item ? item->text().toStdString() : std::string()));
    }
}

void frmAppNoteEdit::GetSelectedGlobalNoteData(std::string& name, std::string& text) const {
    try {
        const int row = SelectedRow(lstGlobalNotes);
        if (row < 0)
            g_logFile.RaiseRunTimeError("frmAppNoteEdit.GetSelectedGlobalNoteData", "No global note is selected.");
        // The row is looked up in reverse through the map: with a map of 0, -1, 1, row 1 finds
        // index 2, which is note C.
        for (std::size_t i = 0; i < m_globalRowMap.size(); ++i) {
            if (m_globalRowMap[i] == row) {
                name = m_globalNames[i];
                text = m_globalTexts[i];
                return;
            }
        }
        // This is reached only when no global note maps to the selected row.
        g_logFile.RaiseRunTimeError("frmAppNoteEdit.GetSelectedGlobalNoteData",
                                    "There is no data for a global note at row " + std::to_string(row));
    } catch (...) {
        Rethrow("frmAppNoteEdit.GetSelectedGlobalNoteData", "There was a problem looking up the selected note");
    }
}

void frmAppNoteEdit::SelectNoteInLocalList(const std::string& name) {
    try {
        for (std::size_t i = 0; i < m_localNames.size(); ++i) {
            if (m_localNames[i] == name) {
                // The local list's rows follow m_localNames, so the index is the row. The signal
                // is not blocked here, so lstLocalNotes_Click shows the text.
                lstLocalNotes->setCurrentRow(static_cast<int>(i));
                return;
            }
        }
        g_logFile.RaiseRunTimeError("frmAppNoteEdit.SelectNoteInLocalList", name + " is not in the local notes list.");
    } catch (...) {
        Rethrow("frmAppNoteEdit.SelectNoteInLocalList",
                "There was a problem selecting " + name + " in the local notes listbox");
    }
}

void frmAppNoteEdit::lstGlobalNotes_Click() {
    Act("frmAppNoteEdit.lstGlobalNotes_Click",
        "There was a problem displaying the selected global note's text in the preview box", [this] {
            std::string name;
            std::string text;
            GetSelectedGlobalNoteData(name, text);
            edtPreview->setPlainText(QString::fromStdString(text));
        });
}

void frmAppNoteEdit::lstLocalNotes_Click() {
    Act("frmAppNoteEdit.lstLocalNotes_Click", "There was a problem selecting the note.", [this] {
        std::string name;
        std::string text;
        GetSelectedLocalNoteData(name, text);
        edtEdit->setPlainText(QString::fromStdString(text));
    });
}

void frmAppNoteEdit::cmdCopy_Click() {
    Act("frmAppNoteEdit.cmdCopy_Click", "There was a problem adding the selected note to the application", [this] {
        std::string name;
        std::string text;
        GetSelectedGlobalNoteData(name, text);
        OnApp(m_app, [&](auto& application) { application.AddNote(name, text); });
        // The local notes are reloaded from the application. The global data is not reloaded, only
        // filtered again, so the copied note drops out of the global list.
        UpdateLocalNoteList();
        ShowGlobalNoteList();
    });
}

void frmAppNoteEdit::cmdUpdate_Click() {
    Act("frmAppNoteEdit.cmdUpdate_Click", "There was a problem updating the selected note", [this] {
        std::string name;
        std::string text;
        GetSelectedLocalNoteData(name, text);
        const std::string entered = edtEdit->toPlainText().toStdString();
        // Blank text is refused: the focus goes to the edit box and the raised error is handled by
        // Act.
        if (!Globals::IsTextEntered(entered)) {
            edtEdit->setFocus();
            g_logFile.RaiseRunTimeError("frmAppNoteEdit.cmdUpdate_Click", "No text is entered for the note.");
        }
        // The stored note holds no line breaks; each one becomes a space.
        const std::string newText = Globals::ReplaceLineBreaksWithSpaces(entered);
        OnApp(m_app, [&](auto& application) { application.SetNoteText(name, newText); });
        UpdateLocalNoteList();
        // The reload selects row 0, so the updated note is selected again by its name.
        SelectNoteInLocalList(name);
    });
}

void frmAppNoteEdit::cmdRemove_Click() {
    Act("frmAppNoteEdit.cmdRemove_Click", "There was a problem removing the note", [this] {
        std::string name;
        std::string text;
        GetSelectedLocalNoteData(name, text);
        OnApp(m_app, [&](auto& application) { application.RemoveNote(name); });
        UpdateLocalNoteList();
        // The global list is filtered again, so the removed note shows there once more if the
        // notebook has it.
        ShowGlobalNoteList();
    });
}

void frmAppNoteEdit::cmdEditNotebook_Click() {
    Act("frmAppNoteEdit.cmdEditNotebook_Click", "There was a problem editing the global notebook", [this] {
        m_notebookEditor(this);
        // The notebook may have changed, so the global names and texts are read again and filtered
        // against the local list.
        UpdateGlobalNoteList();
    });
}

void frmAppNoteEdit::cmdOk_Click() {
    Act("frmAppNoteEdit.cmdOk_Click", "There was a problem closing the application notes edit dialog",
        [this] { accept(); });
}

// Escape and the window's close button arrive here too, so they also ask for confirmation before
// any notes are restored.
void frmAppNoteEdit::reject() { cmdCancel_Click(); }

void frmAppNoteEdit::cmdCancel_Click() {
    Act("frmAppNoteEdit.cmdCancel_Click", "There was an unexpected problem cancelling the nutrient edit dialog",
        [this] {
            // Answering No leaves the dialog open and keeps the application's edited notes.
            if (!ConfirmCancel()) return;
            if (m_bound) {
                // The application takes back a clone of the list copied in Setup, which undoes
                // every Copy, Update and Remove made in the dialog.
                OnApp(m_app,
                      [this](auto& application) { application.SetNoteList(AppNotes::CloneNotes(m_noteListCopy)); });
            }
            // The base class is called directly, because calling reject() here would come back
            // into cmdCancel_Click.
            QDialog::reject();
        });
}
