// The user-defined crops files: "UserCrops2.txt" and the older
// "UserCrops.txt" (first byte odd). A list that is read is saved and read
// again; a refused file names its reason and is not changed on disk.
#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "refdata/UserCropsFile.h"

#include <filesystem>

// Runs once before any input, so every later input shares the same silenced log and dialogs and
// the same data copy.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no selector byte and is skipped; an input of one byte reads an empty
    // file.
    if (size == 0) return 0;
    // Only the low bit of the first byte counts: 0x03 picks the older file name, 0x02 the newer.
    const bool older = (data[0] & 1) != 0;
    const std::string_view input = fuzz::Bytes(data + 1, size - 1);
    const std::string name = older ? CUserCropsFile::kOldFileName : CUserCropsFile::kFileName;
    // Both names are removed first, so the only crops file on disk when loading is the one written
    // for this input.
    std::filesystem::remove(Globals::DataFilePath(CUserCropsFile::kOldFileName));
    std::filesystem::remove(Globals::DataFilePath(CUserCropsFile::kFileName));
    const std::string path = fuzz::WriteFile("data/" + name, input);
    CUserCropsFile crops;
    try {
        fuzz::BeginAction();
        if (older) {
            crops.LoadFromOldFile();
        } else {
            crops.LoadFromFile();
        }
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        if (fuzz::ReadFile(path) != input) fuzz::Finding("a refused user crops file changed on disk");
        return 0;
    }
    if (fuzz::ReadFile(path) != input) fuzz::Finding("a user crops file changed on disk when read");
    crops.SaveToFile();
    CUserCropsFile again;
    try {
        fuzz::BeginAction();
        // The second object reads only the newer form, whichever form the first object read from.
        again.LoadFromNewFile();
    } catch (const RunTimeError& error) {
        fuzz::Finding("saved user crops do not read again: " + error.Description());
    }
    std::vector<std::string> before, after;
    std::int32_t countBefore = 0, countAfter = 0;
    crops.GetUserDefinedCrops(before, countBefore);
    again.GetUserDefinedCrops(after, countAfter);
    // Only the counts are compared, so a list that reads back with changed names but the same
    // length passes.
    if (countBefore != countAfter) fuzz::Finding("saved user crops read again as a different list");
    return 0;
}
