#pragma once

#include <functional>

class QAbstractButton;
class QDialogButtonBox;
class QWidget;

// How a dialog treats a box that is checked when the focus leaves it: the
// check runs when the planner moves on to another control of the window,
// and buttons that have their own checks do not take the focus on a click,
// so pressing one never runs a box's check first (one bad input, one
// message) and Cancel always reaches its own path.
namespace LeaveChecks {

// The buttons take the focus from the keyboard only (Tab), not on a click.
void KeepFocusOnClick(QDialogButtonBox& buttons);
void KeepFocusOnClick(QAbstractButton& button);

// Runs `check` when the focus leaves `box` for another control. A message
// box, menu or other window taking the focus is not a leave, nor is any
// leave while `skip` answers True (the dialog is closing).
void OnLeave(QWidget& box, std::function<void()> check, std::function<bool()> skip = {});

}  // namespace LeaveChecks
