#pragma once

#include "sources/AppNotes.h"
#include "sources/SeasonPlan.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CNoteBook;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The notes of one planned application beside the global notebook: copies
// notebook notes onto the application, edits and removes its notes. Changes
// go straight into the application; Cancel (also Esc and the title-bar close)
// puts back the notes it had at Setup.
class frmAppNoteEdit : public QDialog {
public:
    explicit frmAppNoteEdit(CNoteBook& noteBook, QWidget* parent = nullptr);

    // Binds the dialog to the application and keeps a copy of its notes.
    void Setup(NutrientApp app);
    void Form_Load();
    // Sets up, loads and shows the dialog modally over `parent`.
    static void ShowModal(NutrientApp app, CNoteBook& noteBook, QWidget* parent);

    // Shows the notebook editor over the dialog; tests replace it.
    void SetNotebookEditor(std::function<void(QWidget* parent)> editor) { m_notebookEditor = std::move(editor); }

    QListWidget* lstGlobalNotes = nullptr;
    QPlainTextEdit* edtPreview = nullptr;
    QPushButton* cmdCopy = nullptr;
    QListWidget* lstLocalNotes = nullptr;
    QPlainTextEdit* edtEdit = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdEditNotebook = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

private:
    void UpdateLocalNoteList();
    void ShowLocalNoteList();
    void UpdateGlobalNoteList();
    void ShowGlobalNoteList();
    bool IsNoteInLocalList(const std::string& name) const;
    void GetSelectedLocalNoteData(std::string& name, std::string& text) const;
    void GetSelectedGlobalNoteData(std::string& name, std::string& text) const;
    void SelectNoteInLocalList(const std::string& name);
    void lstGlobalNotes_Click();
    void lstLocalNotes_Click();
    void cmdCopy_Click();
    void cmdUpdate_Click();
    void cmdRemove_Click();
    void cmdEditNotebook_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    CNoteBook& m_noteBook;
    NutrientApp m_app{};
    bool m_bound = false;
    NoteList m_noteListCopy;
    std::vector<std::string> m_localNames;
    std::vector<std::string> m_localTexts;
    std::vector<std::string> m_globalNames;
    std::vector<std::string> m_globalTexts;
    std::vector<int> m_globalRowMap;
    std::function<void(QWidget* parent)> m_notebookEditor;
};
