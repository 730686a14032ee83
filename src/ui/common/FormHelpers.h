#pragma once

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Globals: helpers the editor windows use for their controls and for the
// questions and file dialogs they put to the user. The input tests that need
// no window are in core/InputChecks.h.
namespace Globals {

// Selects the first entry equal to itemString (exact, case-sensitive); fails
// with itemString, " is not in combo " and the combo's name when none is.
void SelectComboboxItem(QComboBox& combo, const std::string& itemString);
// Selects the first entry that begins with pattern, ignoring case; an empty
// pattern selects the first entry. Nothing happens when none does.
void SelectItemBeginningWith(QComboBox& combo, const std::string& pattern);
void SetCheckBoxState(QCheckBox& checkBox, bool state);

// Makes the box at least wide enough to show `widest` (the widest value its
// check accepts) whole.
void SetMinimumWidthFor(QLineEdit& box, const std::string& widest);
// The width of the box's text area; a value shows whole when its text is
// not wider.
int TextAreaWidth(const QLineEdit& box);

// A Yes/No question without icon: 6 for Yes, 7 for No.
int AskYesNo(const std::string& prompt, const std::string& title);

// A form's file dialog: the title and filter of its last use, and the path
// the user chose (empty when none).
struct FileDialogBox {
    std::string FileName;
    std::string DialogTitle;
    std::string Filter;
};

// Asks the user for a file to open, or to save when isSave; True when one
// was chosen, its path then in dialog.FileName. A cancel, or any failure of
// the dialog, gives False without a message. The dialog starts in
// FileDialogStartFolder().
bool ShowFileDialog(FileDialogBox& dialog, const std::string& title, const std::string& filter, bool isSave);

// Where a file dialog starts: the folder of the current plan file, else the
// folder of the file last chosen in a file dialog of this run, else the
// user's home folder.
std::string FileDialogStartFolder();
// Forgets the folder last chosen, as at the start of a run.
void ForgetLastFileDialogFolder();

}  // namespace Globals
