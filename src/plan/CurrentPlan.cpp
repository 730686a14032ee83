/*
 * Keeps the current plan and its backup as globals and switches between them. MakeBackupPlan
 * copies the current plan, CancelEdits makes that copy current again, and SetNewCurrentPlan
 * installs a plan and tells the main window through a registered hook. Several procedures here
 * raise an error when no plan is open.
 */
#include "CurrentPlan.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"

namespace Globals {

std::unique_ptr<CPlan> g_curPlan;
std::unique_ptr<CPlan> g_backupPlan;

bool IsDateInPlan(std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "Globals.IsDateInPlan";
    try {
        if (!g_curPlan) g_logFile.RaiseRunTimeError(kProc, "No plan is open.");
        const CPlan& plan = *g_curPlan;
        std::int32_t startYear = 0;
        std::string startSeason;
        plan.GetStartDate(startYear, startSeason);
        // Dates before the start return false at once, so the last date is read only for dates
        // from the start onward. Both bounds are inclusive.
        if (!CompareDates(year, season, kDateGreaterOrEqual, startYear, startSeason)) return false;
        std::int32_t lastYear = 0;
        std::string lastSeason;
        plan.GetLastDate(lastYear, lastSeason);
        return CompareDates(year, season, kDateLessOrEqual, lastYear, lastSeason);
    } catch (...) {
        Rethrow(kProc, "Failed deterining if date is within plan dates", {"year", year, "season", season});
    }
}

namespace {

MainWindowHook& Hook() {
    // A function-local static is built on first use, so registering works whatever order globals
    // are initialized in.
    static MainWindowHook hook;
    return hook;
}

}  // namespace

void RegisterMainWindowHook(MainWindowHook hook) { Hook() = std::move(hook); }

void UnregisterMainWindowHook() { Hook() = MainWindowHook(); }

void MakeBackupPlan() {
    try {
        if (!g_curPlan) g_logFile.RaiseRunTimeError("Globals.MakeBackupPlan", "No plan is open.");
        const CPlan& plan = *g_curPlan;
        // The earlier backup goes before the copy is made, so that the plan is
        // never held three times over.
        g_backupPlan.reset();
        g_backupPlan = plan.Clone();
    } catch (...) {
        Rethrow("Globals.MakeBackupPlan", "There was a problem creating a backup copy of the plan in memory");
    }
}

void CancelEdits() {
    try {
        if (!g_backupPlan) {
            g_logFile.RaiseRunTimeError("Globals.CancelEdits", "There was no backup plan defined to return to.");
        }
        // Ownership moves to the current plan, and the plan that was current until now is
        // destroyed here.
        g_curPlan = std::move(g_backupPlan);
        g_backupPlan.reset();
    } catch (...) {
        Rethrow("Globals.CancelEdits", "There was a problem restoring the plan to a previous backup");
    }
}

void SetNewCurrentPlan(std::unique_ptr<CPlan> plan) {
    try {
        g_curPlan = std::move(plan);
        // The new plan is assigned before the reports are marked and the hooks run, so the window
        // rebuilds against it. Each hook is called only if it is set.
        MarkAllReportsOutOfDate();
        const MainWindowHook& hook = Hook();
        if (hook.UpdateCurrentReport) hook.UpdateCurrentReport();
        if (hook.SetEditMenuItems) hook.SetEditMenuItems(true);
    } catch (...) {
        Rethrow("Globals.SetNewCurrentPlan", "There was a problem setting a new current plan");
    }
}

}  // namespace Globals

CPlan& CurrentPlan(const char* source) {
    // Unlike the Globals procedures, the error is raised under the caller's procedure name.
    if (!Globals::g_curPlan) Globals::g_logFile.RaiseRunTimeError(source, "No plan is open.");
    return *Globals::g_curPlan;
}
