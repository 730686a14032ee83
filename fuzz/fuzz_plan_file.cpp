// The plan file (".tv2"): every record kind. A file that is read is saved,
// opened again from that save and recalculated; a refused file leaves the
// current plan, its narratives and path as they were, names its reason and
// is not changed on disk.
#include "FuzzSupport.h"
#include "PlanChecks.h"

#include "plan/PlanFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::LoadReferenceData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Bytes(data, size);
    const std::string path = fuzz::WriteFile("input.tv2", input);
    fuzz::SetSentinelPlan();
    try {
        fuzz::BeginAction();
        Globals::LoadPlanFromText(path);
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        fuzz::RequireSentinelPlan("a refused plan file");
        if (fuzz::ReadFile(path) != input) fuzz::Finding("a refused plan file changed on disk");
        return 0;
    }
    if (fuzz::ReadFile(path) != input) fuzz::Finding("an opened plan file changed on disk");
    fuzz::SaveReopenRecalculate();
    return 0;
}
