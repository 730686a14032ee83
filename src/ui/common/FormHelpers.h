#pragma once

#include <string>

class QCheckBox;
class QComboBox;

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
// the dialog, gives False without a message.
bool ShowFileDialog(FileDialogBox& dialog, const std::string& title, const std::string& filter, bool isSave);

}  // namespace Globals
