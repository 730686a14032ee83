// The version-1 export file (".tvx"). An export that is read becomes the
// current plan, which is saved, opened again and recalculated; a plan file
// already beside it is kept (the question is answered No). A refused export
// leaves the current plan as it was, names its reason and changes no file.
#include "FuzzSupport.h"
#include "PlanChecks.h"

#include "core/SharedState.h"
#include "plan/PlanFile.h"

namespace {
const std::string kBeside = "an earlier plan file\r\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::LoadReferenceData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Bytes(data, size);
    const std::string path = fuzz::WriteFile("farm.tvx", input);
    const std::string beside = fuzz::WriteFile("farm.tv2", kBeside);
    fuzz::SetSentinelPlan();
    try {
        fuzz::BeginAction();
        if (Globals::ImportFarmFile(path)) fuzz::Finding("the plan file beside the export was replaced unasked");
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        fuzz::RequireSentinelPlan("a refused export");
        if (fuzz::ReadFile(path) != input) fuzz::Finding("a refused export changed on disk");
        if (fuzz::ReadFile(beside) != kBeside) fuzz::Finding("a refused export changed the plan file beside it");
        return 0;
    }
    if (fuzz::ReadFile(path) != input) fuzz::Finding("an imported export changed on disk");
    if (fuzz::ReadFile(beside) != kBeside) fuzz::Finding("the plan file beside the export changed");
    if (!Globals::g_curPathAndFileName.empty()) fuzz::Finding("an unsaved import has a path");
    fuzz::SaveReopenRecalculate();
    return 0;
}
