/*
 * Runs a box's check when the focus leaves it for another control, and lets buttons take the focus
 * only from Tab. OnLeave creates a LeaveWatcher as a child QObject of the box. Qt deletes it with
 * the box, so nothing else owns or frees it.
 */
#include "LeaveChecks.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

#include <utility>

namespace LeaveChecks {

namespace {

// Watches one box and runs its check on a real leave.
class LeaveWatcher final : public QObject {
public:
    LeaveWatcher(QWidget& box, std::function<void()> check, std::function<bool()> skip)
        : QObject(&box), m_check(std::move(check)), m_skip(std::move(skip)) {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && !m_running) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A focus-out counts as a leave only when another control of the same window takes the
            // focus.
            const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
            if (left && !(m_skip && m_skip())) {
                // The check may show a message; the box is not checked again
                // while it runs.
                m_running = true;
                m_check();
                m_running = false;
            }
        }
        // The event is always passed on, so the box still handles its own focus-out.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_check;
    std::function<bool()> m_skip;
    bool m_running = false;
};

}  // namespace

// Dropping click focus means a click leaves the focus in the box. No FocusOut reaches the watcher
// before the button's handler runs.
void KeepFocusOnClick(QAbstractButton& button) { button.setFocusPolicy(Qt::TabFocus); }

void KeepFocusOnClick(QDialogButtonBox& buttons) {
    for (QAbstractButton* button : buttons.buttons()) KeepFocusOnClick(*button);
}

void OnLeave(QWidget& box, std::function<void()> check, std::function<bool()> skip) {
    new LeaveWatcher(box, std::move(check), std::move(skip));
}

}  // namespace LeaveChecks
