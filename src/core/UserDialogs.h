#pragma once

#include <string>

// The one seam through which the program talks to the user: message boxes,
// Yes/No(/Cancel) questions and the open and save file dialogs. The program
// installs its window-system implementation at start; tests install a
// scripted responder. Without one, messages go to the standard error stream,
// questions are answered No (or Cancel) and file dialogs choose nothing.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

enum class MsgButtons { OK, YesNo, YesNoCancel };

// The button the user pressed, numbered as the program compares them.
enum class MsgAnswer : int { OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct FileDialogRequest {
    std::string title;
    // Description and pattern pairs separated by "|", such as
    // "Rich Text files (*.rtf)|*.rtf"; several patterns are joined by ";".
    std::string filter;
    bool isSave = false;
    // The folder the dialog starts in; empty: the implementation's choice.
    std::string folder = {};
};

class IUserDialogs {
public:
    virtual ~IUserDialogs() = default;
    // A message box with an OK button; returns when the user closes it.
    virtual void ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) = 0;
    // A message box with the given buttons; returns the button pressed.
    // Closing the box without a button counts as No (Yes/No) or Cancel.
    virtual MsgAnswer AskQuestion(const std::string& text, const std::string& title, MsgButtons buttons,
                                  MsgIcon icon) = 0;
    // An open or save dialog that starts with an empty file name; returns
    // the chosen path, or an empty text when the user cancelled.
    virtual std::string ChooseFile(const FileDialogRequest& request) = 0;
};

namespace UserDialogs {
// Installs the implementation (not owned); nullptr restores the default.
void Install(IUserDialogs* dialogs);
IUserDialogs& Current();
}  // namespace UserDialogs
