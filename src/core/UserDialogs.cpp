/*
 * Supplies the dialog seam's fallback. StreamDialogs writes each message as "title: text" to
 * standard error and answers every question with its most cautious button, and Current hands it
 * out until Install sets another implementation.
 */
#include "UserDialogs.h"

#include <iostream>

namespace {

class StreamDialogs final : public IUserDialogs {
public:
    void ShowMessage(const std::string& text, const std::string& title, MsgIcon) override {
        std::cerr << title << ": " << text << '\n';
    }

    MsgAnswer AskQuestion(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon) override {
        std::cerr << title << ": " << text << '\n';
        switch (buttons) {
            case MsgButtons::OK:
                return MsgAnswer::OK;
            case MsgButtons::YesNo:
                return MsgAnswer::No;
            case MsgButtons::YesNoCancel:
                return MsgAnswer::Cancel;
        }
        return MsgAnswer::Cancel;
    }

    std::string ChooseFile(const FileDialogRequest&) override { return {}; }
};

StreamDialogs g_streamDialogs;
IUserDialogs* g_installed = nullptr;

}  // namespace

namespace UserDialogs {

void Install(IUserDialogs* dialogs) { g_installed = dialogs; }

// The installed pointer is checked on every call, so Install(nullptr) falls back at once; the
// installed object is not owned and must outlive its use.
IUserDialogs& Current() { return g_installed ? *g_installed : g_streamDialogs; }

}  // namespace UserDialogs
