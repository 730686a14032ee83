#pragma once

#include "core/UserDialogs.h"

#include <map>
#include <string>

// Corvane's dialogs: Qt message boxes and file dialogs over the active
// window. An open dialog also takes the name of a file that does not exist
// yet, and offers the previous choice of the same dialog again.
class CorvaneDialogs final : public IUserDialogs {
public:
    void ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) override;
    MsgAnswer AskQuestion(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) override;
    std::string ChooseFile(const FileDialogRequest& request) override;

private:
    std::map<std::string, std::string> m_lastChoice;
};
