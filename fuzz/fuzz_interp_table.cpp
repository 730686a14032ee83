// The interpolation table reader (the lime tables' form), then look-ups
// inside, between and beyond its axes.
#include "FuzzSupport.h"

#include "core/InterpTable.h"

#include <limits>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WriteFile("table.txt", fuzz::Bytes(data, size));
    CInterpTable table;
    try {
        fuzz::BeginAction();
        table.LoadTable(path);
    } catch (const RunTimeError& error) {
        fuzz::RequireReason(error);
        // A refused load must not leave the table marked as loaded.
        if (table.IsLoaded()) fuzz::Finding("a refused table was kept");
        return 0;
    }
    // A load that neither throws nor marks the table loaded is accepted without look-ups.
    if (!table.IsLoaded()) return 0;
    constexpr double kValues[] = {
        -1e300, -1, 0, 4.5, 5.75, 6.2, 6.8, 7, 100, 1e300, std::numeric_limits<double>::infinity()};
    for (double row : kValues) {
        // Every pair of values is looked up, from inside the axes to far beyond them and infinity;
        // the results are discarded, so only crashes and sanitizer reports count.
        for (double col : kValues) (void)table.Lookup(row, col);
    }
    return 0;
}
