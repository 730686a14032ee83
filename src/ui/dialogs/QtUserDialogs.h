#pragma once

#include "core/UserDialogs.h"

#include <QString>

#include <string>

// The programs' dialogs: Qt message boxes and file dialogs, over the active
// window. Tilvar3 installs these; Corvane keeps the message boxes and picks
// its files its own way (CorvaneDialogs).
class QtUserDialogs : public IUserDialogs {
public:
    void ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) override;
    MsgAnswer AskQuestion(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) override;
    // An open dialog takes an existing file; a save dialog adds the first
    // pattern's extension to a bare name.
    std::string ChooseFile(const FileDialogRequest& request) override;
};

// A filter of description and pattern pairs ("Plan files (*.tv2)|*.tv2|All
// files|*.*") in Qt's form ("Plan files (*.tv2);;All files (*.*)").
QString ToQtFileFilter(const std::string& filter);

// The extension a save dialog adds to a bare name: the first pattern's
// ("*.tv2" gives "tv2"); empty when that pattern names no single extension.
QString DefaultSuffixOf(const std::string& filter);
