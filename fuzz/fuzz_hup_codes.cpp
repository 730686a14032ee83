// The county HUP-code table ("county_hupcodes.txt") read by the values
// database, then the codes of a few counties.
#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "refdata/ValuesDb.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Overwrites the HUP-code file in the data copy, which the values database reads, and leaves
    // the build's own file untouched.
    fuzz::WriteFile("data/county_hupcodes.txt", fuzz::Bytes(data, size));
    CValuesDb values;
    try {
        fuzz::BeginAction();
        values.LoadHupCodes();
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        return 0;
    }
    std::vector<std::string> codes;
    std::int32_t count = 0;
    // The names include an empty one, a lone colon and an upper-case spelling of another, so
    // look-ups with unusual names run as well.
    for (const char* county : {"Tidemoor", "Brennock", "", ":", "TIDEMOOR"}) {
        values.GetHupCodesForCounty(county, codes, count);
        // A negative count, or a count beyond the filled list, stops the run; a county with no
        // codes is not a finding.
        if (count < 0 || static_cast<std::size_t>(count) > codes.size()) fuzz::Finding("HUP code count out of range");
    }
    return 0;
}
