// The lime tables of the data folder ("Lime_Table_3-1.txt" with the first
// byte even, "Lime_Table_3-2.txt" odd) read by the values database, then the
// lime recommendations of each laboratory.
#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "refdata/ValuesDb.h"

#include <filesystem>

namespace {
// The unchanged texts of both tables, read once from the data copy before any input overwrites
// them.
std::string g_original[2];
const char* const kNames[2] = {"Lime_Table_3-1.txt", "Lime_Table_3-2.txt"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    for (int i = 0; i < 2; ++i) g_original[i] = fuzz::ReadFile(Globals::DataFilePath(kNames[i]));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The low bit picks the file: a first byte of 0x03 gives 1, so Lime_Table_3-2.txt receives the
    // remaining bytes.
    const int which = data[0] & 1;
    fuzz::WriteFile(std::string("data/") + kNames[which], fuzz::Bytes(data + 1, size - 1));
    // The other table is rewritten from its saved text each time, so a replacement from an earlier
    // input does not linger in the copy.
    fuzz::WriteFile(std::string("data/") + kNames[1 - which], g_original[1 - which]);
    CValuesDb values;
    try {
        fuzz::BeginAction();
        values.LoadLimeTables();
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        return 0;
    }
    // An empty laboratory name is tried along with the others; a look-up may refuse, but it must
    // name its reason.
    for (const char* lab : {"Agri Analysis", "Jarquell", "Waters", "Brookside", ""}) {
        for (double buffer : {0.0, 5.5, 6.3, 7.5, 14.0}) {
            for (double target : {0.0, 5.8, 6.5, 7.0, 10.0}) {
                try {
                    (void)values.LookupLimeRecommendation(lab, buffer, target);
                } catch (const RunTimeError& error) {
                    fuzz::RequireReason(error);
                }
            }
        }
    }
    return 0;
}
