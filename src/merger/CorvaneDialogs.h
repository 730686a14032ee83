#pragma once

#include "ui/dialogs/QtUserDialogs.h"

#include <map>
#include <string>

// Corvane's dialogs: the shared message boxes, and its own file dialog. An
// open dialog also takes the name of a file that does not exist yet, and
// offers the previous choice of the same dialog again.
class CorvaneDialogs final : public QtUserDialogs {
public:
    std::string ChooseFile(const FileDialogRequest& request) override;

private:
    std::map<std::string, std::string> m_lastChoice;
};
