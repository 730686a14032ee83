#pragma once

#include "plan/Plan.h"

#include <functional>
#include <memory>

// Globals: the current plan and the backup through which an editor's
// changes are cancelled. The backup copies the plan tree only: narratives
// and the current path are not part of it.
//
// The current plan is the plan the main window opens, shows and saves. Only
// the main window, its launchers and the procedures below use it; an object
// of a plan reaches its own plan through its owner, and reports, exports and
// editors take the plan they work on.
namespace Globals {

// The current plan; none when no plan is open.
extern std::unique_ptr<CPlan> g_curPlan;
// Whether the date lies within the current plan's span.
bool IsDateInPlan(std::int32_t year, const std::string& season);

// A deep copy of the current plan as it was when the last editor opened;
// none when there is no backup.
extern std::unique_ptr<CPlan> g_backupPlan;

// The backup becomes a copy of the current plan. Without a current plan the
// previous backup stays; otherwise it is dropped before the copy is made, so a
// copy that fails (out of memory) leaves no backup.
void MakeBackupPlan();
// The backup becomes the current plan and there is no backup any more.
void CancelEdits();
// The plan becomes current; every report is out of date, the main window
// rebuilds its selected report and enables its plan menu items.
void SetNewCurrentPlan(std::unique_ptr<CPlan> plan);

// What the plan layer asks of the main window, registered by the window.
// Without a registered window nothing is called.
struct MainWindowHook {
    // Enables (True) or disables the plan-dependent menu items.
    std::function<void(bool enabled)> SetEditMenuItems;
    // Rebuilds the report of the selected tab.
    std::function<void()> UpdateCurrentReport;
};
void RegisterMainWindowHook(MainWindowHook hook);
void UnregisterMainWindowHook();

}  // namespace Globals

// The current plan; fails from `source` when no plan is open.
CPlan& CurrentPlan(const char* source);
