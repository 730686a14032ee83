// The older farm database (".tvf") of arbitrary content (a SQLite file, or SQL
// run on the build's BlankFarm.tvf): opened and converted, then the plan it
// names last is imported. A refusal names its reason and leaves the current
// plan as it was; an imported plan is saved back into the file and imported
// again (a save that does not import again is a finding), then saved as a
// plan file, opened again and recalculated.
#include "FuzzSupport.h"
#include "PlanChecks.h"

#include "core/SharedState.h"
#include "plan/FarmDbPlan.h"
#include "refdata/FarmDbFile.h"
#include "refdata/FarmDbState.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::LoadReferenceData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::DatabaseFromInput(Globals::DataFilePath("BlankFarm.tvf"), fuzz::Bytes(data, size), "farm.tvf");
    fuzz::SetSentinelPlan();
    std::string farmName;
    std::string planName;
    bool found = false;
    try {
        fuzz::BeginAction();
        Globals::OpenFarmFile(path);
        Globals::GetLastEditedPlanInfo(farmName, planName, found);
        if (found) Globals::LoadCurrentPlan(farmName, planName);
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        fuzz::RequireSentinelPlan("a refused farm file");
        Globals::g_farmDb.reset();
        return 0;
    }
    if (!found) {
        fuzz::RequireSentinelPlan("a farm file that names no plan");
        Globals::g_farmDb.reset();
        return 0;
    }
    try {
        fuzz::BeginAction();
        Globals::SavePlan();
    } catch (const RunTimeError& error) {
        // A plan that was read but cannot be written back is refused as any
        // failed save is.
        fuzz::RequireReason(error);
        Globals::g_farmDb.reset();
        return 0;
    }
    try {
        fuzz::BeginAction();
        Globals::GetLastEditedPlanInfo(farmName, planName, found);
        Globals::LoadCurrentPlan(farmName, planName);
    } catch (const RunTimeError& error) {
        fuzz::Finding("a plan saved into the farm file does not import again: " + error.Description());
    }
    Globals::g_farmDb.reset();
    fuzz::SaveReopenRecalculate();
    return 0;
}
