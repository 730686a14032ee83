#pragma once

#include <string>

// The one seam through which the model shows a message box. The program
// installs its window-system implementation at start; tests install a
// recorder. Without one, messages go to the standard error stream.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

class IUserDialogs {
public:
    virtual ~IUserDialogs() = default;
    // A message box with an OK button; returns when the user closes it.
    virtual void ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) = 0;
};

namespace UserDialogs {
// Installs the implementation (not owned); nullptr restores the default.
void Install(IUserDialogs* dialogs);
IUserDialogs& Current();
}  // namespace UserDialogs
