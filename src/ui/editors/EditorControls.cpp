/*
 * Sets up the OK, Cancel and Calculate buttons of editor windows, and runs user actions so that
 * failures end in a logged message. Act wraps each action. Sorry and ConfirmCancel put standard
 * questions to the user through the current dialogs.
 */
#include "EditorControls.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "ui/common/LeaveChecks.h"

#include <QDialogButtonBox>

using Globals::g_logFile;

namespace EditorControls {

void SetUpButtons(QWidget& window, QPushButton* ok, QPushButton* cancel) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // With auto-default off, Enter always goes to the default button, not to whichever button
        // has the focus. The accessible name drops the mnemonic ampersand, so "&Calculate" becomes
        // "Calculate".
        button->setAutoDefault(false);
        button->setAccessibleName(button->text().remove('&'));
    }
    ok->setDefault(true);
    LeaveChecks::KeepFocusOnClick(*ok);
    // OK and Cancel take the focus only from Tab, so clicking them does not first run a box's
    // leave check.
    LeaveChecks::KeepFocusOnClick(*cancel);
}

CalculatorButtons AddCalculatorButtons(QWidget& calculator, QBoxLayout& layout,
                                       const std::function<void()>& onCalculate, const std::function<void()>& onOk,
                                       const std::function<void()>& onCancel) {
    auto* box = new QDialogButtonBox(&calculator);
    CalculatorButtons buttons;
    buttons.calculate = Named(box->addButton("&Calculate", QDialogButtonBox::ActionRole), "cmdCalculate");
    buttons.ok = Named(box->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    buttons.cancel = Named(box->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    layout.addWidget(box);
    SetUpButtons(calculator, buttons.ok, buttons.cancel);
    // The calculator is the context object, so these connections end when the calculator is
    // destroyed.
    QObject::connect(buttons.calculate, &QPushButton::clicked, &calculator, onCalculate);
    QObject::connect(buttons.ok, &QPushButton::clicked, &calculator, onOk);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &calculator, onCancel);
    return buttons;
}

void Act(const char* procName, const char* sentence, const std::function<void()>& body, bool critical) {
    // The user action begins before the body runs, so any error the body raises falls inside it.
    g_logFile.BeginUserAction();
    try {
        body();
    } catch (...) {
        // With a sentence, ReportAndPop reports the failure. Without one, the current error's
        // description is logged and the pending user message is shown.
        if (sentence != nullptr) {
            ReportAndPop(procName, sentence, critical);
        } else {
            g_logFile.LogRunTimeError(procName, CurrentErrorDescription());
            g_logFile.PopUserMessage(procName, critical);
        }
    }
}

void Sorry(const std::string& text) { UserDialogs::Current().ShowMessage(text, "Sorry", MsgIcon::Information); }

bool ConfirmCancel() {
    return UserDialogs::Current().AskQuestion(
               "This will undo any changes you have made on this screen.Are you sure you want to cancel?",
               "Are you sure?", MsgButtons::YesNo, MsgIcon::None) == MsgAnswer::Yes;
}

}  // namespace EditorControls
