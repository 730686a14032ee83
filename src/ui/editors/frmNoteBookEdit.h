#pragma once

#include <QDialog>

#include <string>
#include <vector>

class CNoteBook;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The global notebook editor: the named notes that can be copied onto
// applications. It changes the notebook it is given in memory; OK writes the
// notebook file, Cancel (also Esc and the title-bar close) reads the file back.
class frmNoteBookEdit : public QDialog {
public:
    explicit frmNoteBookEdit(CNoteBook& noteBook, QWidget* parent = nullptr);

    // Fills the list and shows the first note.
    void Form_Load();
    // Loads and shows the window modally over `parent`.
    static void ShowModal(CNoteBook& noteBook, QWidget* parent);

    QListWidget* lstNotes = nullptr;
    QLineEdit* edtName = nullptr;
    QPlainTextEdit* edtText = nullptr;
    QPushButton* cmdAddNote = nullptr;
    QPushButton* cmdModify = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

private:
    struct NoteRow {
        std::string name;
        std::string text;
    };

    void UpdateNoteList();
    void FillNoteList(const std::vector<std::string>& names, const std::vector<std::string>& texts, std::int32_t count);
    void GetSelectedNoteData(std::string& name, std::string& text) const;
    void DisplayNoteData(const std::string& name, const std::string& text);
    void ValidateInputs(std::string& name, std::string& text);
    void SelectNote(const std::string& name);
    void lstNotes_Click();
    void cmdAddNote_Click();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    CNoteBook& m_noteBook;
    std::vector<NoteRow> m_rows;
};
