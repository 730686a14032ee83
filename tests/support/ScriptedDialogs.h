#pragma once

#include "core/UserDialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

struct ShownMessage {
    std::string text;
    std::string title;
    MsgIcon icon;
};

struct AskedQuestion {
    std::string text;
    std::string title;
    MsgButtons buttons;
    MsgIcon icon;
};

// Stands in for the user at the dialog seam: records every message box,
// question and file dialog, and answers questions and file dialogs from a
// script, in turn. A question or dialog without a scripted answer, or with
// an answer of the wrong kind, fails the test (and is answered No, Cancel or
// with no file).
class ScriptedDialogs : public IUserDialogs {
public:
    void Answer(MsgAnswer answer) { m_script.emplace_back(answer); }
    void AnswerFile(std::string path) { m_script.emplace_back(FileChoice{std::move(path)}); }
    void CancelFile() { m_script.emplace_back(FileChoice{}); }
    std::size_t Unanswered() const { return m_script.size(); }

    void ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) override {
        shown.push_back({text, title, icon});
    }

    MsgAnswer AskQuestion(const std::string& text, const std::string& title, MsgButtons buttons,
                          MsgIcon icon) override {
        asked.push_back({text, title, buttons, icon});
        const MsgAnswer fallback = buttons == MsgButtons::YesNo         ? MsgAnswer::No
                                   : buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel
                                                                        : MsgAnswer::OK;
        if (m_script.empty() || !std::holds_alternative<MsgAnswer>(m_script.front())) {
            ADD_FAILURE() << "no scripted answer for the question \"" << text << "\"";
            return fallback;
        }
        const MsgAnswer answer = std::get<MsgAnswer>(m_script.front());
        m_script.pop_front();
        if (!Offers(buttons, answer)) {
            ADD_FAILURE() << "the question \"" << text << "\" has no button " << static_cast<int>(answer);
            return fallback;
        }
        return answer;
    }

    std::string ChooseFile(const FileDialogRequest& request) override {
        fileDialogs.push_back(request);
        if (m_script.empty() || !std::holds_alternative<FileChoice>(m_script.front())) {
            ADD_FAILURE() << "no scripted choice for the file dialog \"" << request.title << "\"";
            return {};
        }
        std::string path = std::get<FileChoice>(m_script.front()).path;
        m_script.pop_front();
        return path;
    }

    std::vector<ShownMessage> shown;
    std::vector<AskedQuestion> asked;
    std::vector<FileDialogRequest> fileDialogs;

private:
    struct FileChoice {
        std::string path;  // empty: the user cancelled
    };

    static bool Offers(MsgButtons buttons, MsgAnswer answer) {
        switch (buttons) {
            case MsgButtons::OK:
                return answer == MsgAnswer::OK;
            case MsgButtons::YesNo:
                return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
            case MsgButtons::YesNoCancel:
                return answer == MsgAnswer::Yes || answer == MsgAnswer::No || answer == MsgAnswer::Cancel;
        }
        return false;
    }

    std::deque<std::variant<MsgAnswer, FileChoice>> m_script;
};

}  // namespace testsupport
