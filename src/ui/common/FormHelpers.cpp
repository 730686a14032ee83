#include "FormHelpers.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>

namespace Globals {

void SelectComboboxItem(QComboBox& combo, const std::string& itemString) {
    try {
        const QString item = QString::fromStdString(itemString);
        for (int i = 0; i < combo.count(); ++i) {
            if (combo.itemText(i) == item) {
                combo.setCurrentIndex(i);
                return;
            }
        }
        throw RunTimeError(ErrorNumber::kProgramError, "Globals.SelectComboboxItem",
                           itemString + " is not in combo " + combo.objectName().toStdString());
    } catch (...) {
        Rethrow("Globals.SelectComboboxItem",
                "There was an unexpected error while trying to set a list box to " + itemString,
                {"itemString", itemString});
    }
}

void SelectItemBeginningWith(QComboBox& combo, const std::string& pattern) {
    try {
        const QString wanted = QString::fromStdString(pattern).toUpper();
        for (int i = 0; i < combo.count(); ++i) {
            const QString entry = combo.itemText(i);
            if (entry.size() < wanted.size()) continue;
            if (entry.left(wanted.size()).toUpper() == wanted) {
                combo.setCurrentIndex(i);
                return;
            }
        }
    } catch (...) {
        Rethrow("Globals.SelectItemBeginningWith", "Failed selecting combobox item to match a pattern",
                {"pattern", pattern});
    }
}

void SetCheckBoxState(QCheckBox& checkBox, bool state) {
    try {
        checkBox.setCheckState(state ? Qt::Checked : Qt::Unchecked);
    } catch (...) {
        Rethrow("Globals.SetCheckBoxState", "There was an unexpected error while trying to set a checkbox state",
                {"state", state});
    }
}

int AskYesNo(const std::string& prompt, const std::string& title) {
    return static_cast<int>(UserDialogs::Current().AskQuestion(prompt, title, MsgButtons::YesNo, MsgIcon::None));
}

bool ShowFileDialog(FileDialogBox& dialog, const std::string& title, const std::string& filter, bool isSave) {
    try {
        dialog.FileName.clear();
        dialog.Filter = filter;
        dialog.DialogTitle = title;
        dialog.FileName = UserDialogs::Current().ChooseFile(FileDialogRequest{title, filter, isSave});
        return !dialog.FileName.empty();
    } catch (...) {
        dialog.FileName.clear();
        return false;
    }
}

}  // namespace Globals
