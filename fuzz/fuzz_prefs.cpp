// The preferences file ("UserPrefs.txt"). One that is read is saved and read
// again; a refused one names its reason and is not changed on disk.
#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "refdata/PrefsFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Bytes(data, size);
    const std::string path = Globals::DataFilePath(CPrefsFile::kFileName);
    fuzz::WriteFile("data/" + std::string(CPrefsFile::kFileName), input);
    CPrefsFile prefs;
    try {
        fuzz::BeginAction();
        prefs.LoadFromFile();
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        if (fuzz::ReadFile(path) != input) fuzz::Finding("a refused preferences file changed on disk");
        return 0;
    }
    if (fuzz::ReadFile(path) != input) fuzz::Finding("a preferences file changed on disk when read");
    prefs.SaveToFile();
    CPrefsFile again;
    try {
        fuzz::BeginAction();
        again.LoadFromFile();
    } catch (const RunTimeError& error) {
        fuzz::Finding("saved preferences do not read again: " + error.Description());
    }
    return 0;
}
