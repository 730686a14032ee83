/*
 * Checks the edit-cancel cycle of the global current plan. MakeBackupPlan snapshots g_curPlan into
 * g_backupPlan. CancelEdits puts that snapshot back as a different object and empties the backup.
 * Each call throws RunTimeError when what it needs is missing. Narrative texts live in a global
 * store outside the plan, so a cancel restores only the ids the plan holds. SetNewCurrentPlan is
 * checked to mark every report out of date and to call the registered main-window hook, report
 * first and then menus.
 */
#include "PlanStateTest.h"

#include "core/RunTimeError.h"
#include "plan/CurrentPlan.h"

#include <gmock/gmock.h>

using Globals::g_backupPlan;
using Globals::g_curPlan;
using Globals::g_logFile;

namespace {

class CurrentPlanTest : public PlanStateTest {
protected:
    // Sets both the farm and plan names, but the tests only ever read the farm name back.
    static void RenameFarm(const std::string& name) { g_curPlan->GetFarm().UpdateFarmAndPlanNames(name, "2006 Plan"); }
    static std::string FarmName() { return g_curPlan->GetFarm().GetFarmName(); }
};

}  // namespace

TEST_F(CurrentPlanTest, CancelBringsBackThePlanAsTheEditorFoundIt) {
    RenameFarm("Home Farm");
    g_curPlan->AddTract("T1", "", "Brennock", "", "not specified", 2);
    Globals::MakeBackupPlan();
    RenameFarm("Renamed Farm");
    g_curPlan->RemoveTract("T1");
    // Kept only as an address, because after the cancel the current plan must be a different
    // object: the restored snapshot.
    const CPlan* edited = g_curPlan.get();

    Globals::CancelEdits();
    EXPECT_NE(g_curPlan.get(), edited);
    EXPECT_EQ(FarmName(), "Home Farm");
    EXPECT_EQ(g_curPlan->GetFarm().GetNumTracts(), 1);
    EXPECT_EQ(g_backupPlan, nullptr);
}

TEST_F(CurrentPlanTest, ABackupMadeAfterAnAcceptedEditKeepsTheEdit) {
    Globals::MakeBackupPlan();
    RenameFarm("Renamed Farm");  // farm editor, OK
    // The second backup replaces the first, so it snapshots the renamed farm, and the cancel
    // brings back that name.
    Globals::MakeBackupPlan();   // manure editor opened
    Globals::CancelEdits();      // and cancelled at once
    EXPECT_EQ(FarmName(), "Renamed Farm");
}

TEST_F(CurrentPlanTest, CancelWithoutABackupFailsAndChangesNothing) {
    const CPlan* current = g_curPlan.get();
    g_logFile.ResetUserMessage();
    EXPECT_THROW(Globals::CancelEdits(), RunTimeError);
    // The refusal also leaves its text as the user message, which is why the message is reset
    // first.
    EXPECT_EQ(g_logFile.UserMessage(), "There was no backup plan defined to return to.");
    EXPECT_EQ(g_curPlan.get(), current);

    // A second cancel after a successful one fails the same way.
    Globals::MakeBackupPlan();
    Globals::CancelEdits();
    EXPECT_THROW(Globals::CancelEdits(), RunTimeError);
    EXPECT_NE(g_curPlan, nullptr);
}

TEST_F(CurrentPlanTest, BackupWithoutAPlanFailsAndKeepsTheEarlierBackup) {
    Globals::MakeBackupPlan();
    const CPlan* backup = g_backupPlan.get();
    g_curPlan.reset();
    EXPECT_THROW(Globals::MakeBackupPlan(), RunTimeError);
    EXPECT_EQ(g_backupPlan.get(), backup);
}

TEST_F(CurrentPlanTest, NarrativesAreNotPartOfTheBackup) {
    Globals::MakeBackupPlan();
    const std::int32_t id = g_curPlan->GetNextNarrativeId();
    Globals::SetNarrativeText(id, "{\\rtf1 written in the cancelled editor}");
    g_curPlan->GetFarm().SetNarrativeId(id);
    Globals::CancelEdits();
    // The narrative id, held as text, returns to "-1", its value when the backup was taken.
    EXPECT_EQ(g_curPlan->GetFarm().GetNarrativeId(), "-1");
    // The id is handed out again and the text stored under it is reused.
    EXPECT_EQ(g_curPlan->GetNextNarrativeId(), id);
    EXPECT_EQ(Globals::GetNarrativeText(id), "{\\rtf1 written in the cancelled editor}");
}

TEST_F(CurrentPlanTest, ANewCurrentPlanMarksReportsAndTellsTheMainWindow) {
    std::vector<std::string> calls;
    Globals::RegisterMainWindowHook({[&](bool enabled) { calls.push_back(enabled ? "menus on" : "menus off"); },
                                     [&] { calls.push_back("report"); }});
    Globals::g_reportOutOfDate.fill(false);
    auto plan = std::make_unique<CPlan>();
    const CPlan* newPlan = plan.get();

    Globals::SetNewCurrentPlan(std::move(plan));
    EXPECT_EQ(g_curPlan.get(), newPlan);
    EXPECT_THAT(Globals::g_reportOutOfDate, testing::Each(true));
    // The report hook runs before the menus hook, and the menus are switched on.
    EXPECT_THAT(calls, testing::ElementsAre("report", "menus on"));

    // Without a main window the plan still becomes current.
    Globals::UnregisterMainWindowHook();
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    EXPECT_NE(g_curPlan.get(), newPlan);
    // With no hook registered, no call is recorded, so the count stays at the two from the first
    // switch.
    EXPECT_EQ(calls.size(), 2u);
}
