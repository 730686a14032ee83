#include "PlanChecks.h"

#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "refdata/UserCropsFile.h"

#include <vector>

namespace fuzz {
namespace {

const std::string kSentinelPath = "sentinel.tv2";
const CPlan* g_sentinel = nullptr;

std::int32_t UserCropCount() {
    std::vector<std::string> crops;
    std::int32_t count = 0;
    Globals::g_userCrops->GetUserDefinedCrops(crops, count);
    return count;
}

}  // namespace

void SetSentinelPlan() {
    // Crops a plan brought in stay for the program's run; start each input
    // with none so that one input does not change what the next one reads.
    Globals::g_userCrops = std::make_unique<CUserCropsFile>();
    Globals::g_curPlan = std::make_unique<CPlan>();
    g_sentinel = Globals::g_curPlan.get();
    Globals::g_narratives.clear();
    Globals::g_curPathAndFileName = kSentinelPath;
}

void RequireSentinelPlan(const char* after) {
    const std::string what = std::string(" after ") + after;
    if (Globals::g_curPlan.get() != g_sentinel) Finding("the current plan changed" + what);
    if (!Globals::g_narratives.empty()) Finding("the narratives changed" + what);
    if (Globals::g_curPathAndFileName != kSentinelPath) Finding("the current path changed" + what);
    if (UserCropCount() != 0) Finding("user crops stayed" + what);
}

void SaveReopenRecalculate() {
    const std::string saved = RunFile("saved.tv2");
    try {
        BeginAction();
        Globals::SaveCurrentPlanToText(saved);
    } catch (const RunTimeError& error) {
        // A plan that was read but cannot be written is refused as any
        // failed save is; the planner is told why.
        RequireReason(error);
        return;
    }
    const std::string first = ReadFile(saved);
    try {
        BeginAction();
        Globals::LoadPlanFromText(saved);
    } catch (const RunTimeError& error) {
        Finding("a saved plan does not open again: " + error.Description() + "\n--- saved file ---\n" + first);
    }
    // A plan opened from a plan file saves as the same file. (An import keeps
    // the export's order of tracts and fields, which the plan file sorts, so
    // the first save may differ from the second.)
    const std::string again = RunFile("saved-again.tv2");
    std::string second;
    try {
        BeginAction();
        Globals::SaveCurrentPlanToText(again);
        second = ReadFile(again);
        Globals::LoadPlanFromText(again);
        Globals::SaveCurrentPlanToText(again);
    } catch (const RunTimeError& error) {
        Finding("a plan opened from its own save does not save and open again: " + error.Description());
    }
    if (ReadFile(again) != second) Finding("a saved plan opens as a different plan\n--- saved file ---\n" + second);
    try {
        BeginAction();
        Globals::g_curPlan->CalcAllNutrientsAndBalances();
    } catch (const RunTimeError& error) {
        RequireReason(error);
    }
}

}  // namespace fuzz
