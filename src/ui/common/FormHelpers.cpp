/*
 * Helpers the editor windows use to select combo box entries, set check boxes, size line edits,
 * ask Yes/No questions and run file dialogs. One function-local string remembers the folder of the
 * last file chosen in this run. ShowFileDialog sets it only on success. FileDialogStartFolder
 * reads it when there is no plan folder. ForgetLastFileDialogFolder empties it.
 */
#include "FormHelpers.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <filesystem>

namespace Globals {

namespace {

// A function-local static is created on first use, so no other file's static initialisation can
// reach it before it exists.
std::string& LastFileDialogFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string FileDialogStartFolder() {
    if (!g_curPathAndFileName.empty()) {
        // A plan path with no folder part, such as "plan.tv2", has an empty parent_path. The
        // search then falls through to the remembered folder.
        const std::filesystem::path folder = std::filesystem::path(g_curPathAndFileName).parent_path();
        if (!folder.empty()) return folder.string();
    }
    if (!LastFileDialogFolder().empty()) return LastFileDialogFolder();
    return QDir::homePath().toStdString();
}

void ForgetLastFileDialogFolder() { LastFileDialogFolder().clear(); }

void SelectComboboxItem(QComboBox& combo, const std::string& itemString) {
    try {
        const QString item = QString::fromStdString(itemString);
        // This is a linear scan, so with duplicate entries the first one wins.
        for (int i = 0; i < combo.count(); ++i) {
            if (combo.itemText(i) == item) {
                combo.setCurrentIndex(i);
                return;
            }
        }
        // This is reached only when no entry matched.
        Globals::g_logFile.RaiseRunTimeError("Globals.SelectComboboxItem",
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
            // Entries shorter than the pattern cannot begin with it. For example, pattern "co"
            // becomes "CO", entry "Corn" gives left(2) "Co", and that uppercases to "CO", so it
            // matches.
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

namespace {

// A line edit's own margin on each side of its text.
constexpr int kLineEditTextMargin = 2;

}  // namespace

// This builds the style option the way the line edit paints itself, then asks the style for the
// contents rectangle and subtracts the text margins and the fixed margin on both sides. For
// example, contents 100 wide with no text margins gives 96.
int TextAreaWidth(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditTextMargin;
}

void SetMinimumWidthFor(QLineEdit& box, const std::string& widest) {
    // What the frame and margins take, measured on the box as it is now.
    const int around = box.width() - TextAreaWidth(box);
    // One character more, for the cursor at the end.
    const QFontMetrics metrics(box.font());
    const int text = metrics.horizontalAdvance(QString::fromStdString(widest + "0"));
    // For example, a box 120 wide with a 100-wide text area gives around = 20. Text 60 wide then
    // sets the minimum to 80.
    box.setMinimumWidth(text + around);
}

int AskYesNo(const std::string& prompt, const std::string& title) {
    return static_cast<int>(UserDialogs::Current().AskQuestion(prompt, title, MsgButtons::YesNo, MsgIcon::None));
}

bool ShowFileDialog(FileDialogBox& dialog, const std::string& title, const std::string& filter, bool isSave) {
    try {
        // FileName is cleared first, so a failure before the dialog returns leaves no earlier path
        // behind.
        dialog.FileName.clear();
        dialog.Filter = filter;
        dialog.DialogTitle = title;
        dialog.FileName =
            UserDialogs::Current().ChooseFile(FileDialogRequest{title, filter, isSave, FileDialogStartFolder()});
        if (dialog.FileName.empty()) return false;
        // The folder is remembered only when a file was chosen. A cancel keeps the previous
        // folder.
        LastFileDialogFolder() = std::filesystem::path(dialog.FileName).parent_path().string();
        return true;
    } catch (...) {
        dialog.FileName.clear();
        return false;
    }
}

}  // namespace Globals
