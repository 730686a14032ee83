/*
 * Reads the pipe-separated lines of version-1 export files and turns their numeric codes into the
 * text values used now. Each code converter indexes a fixed table and raises a runtime error for a
 * code outside it. Its catch wraps that error, or any other, with the function name and the code.
 * ConvertVersion1Year instead adds a base year and raises an overflow failure when the sum would
 * not fit in 32 bits.
 */
#include "Version1Import.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"

#include <array>
#include <limits>

using Globals::g_logFile;

namespace Globals {

// Splits the line on "|" into numFields items, then splits each item on ":" into label and value.
// It keeps only the value, trimmed and stripped. For example, "Acres: 12 | Crop: corn" with
// numFields 2 gives "12" and "corn", and a value left empty becomes "none".
std::vector<std::string> ExtractValsFromImportFileLine(std::string_view dataLine, std::int32_t numFields) {
    try {
        std::vector<std::string> items;
        ExtractFieldsFromLine(dataLine, '|', numFields, items);
        std::vector<std::string> values;
        for (std::int32_t i = 0; i < numFields; ++i) {
            std::vector<std::string> parts;
            ExtractFieldsFromLine(items[static_cast<std::size_t>(i)], ':', 2, parts);
            std::string value = StripCommasAndQuotes(TrimBlanks(parts[1]));
            values.push_back(value.empty() ? "none" : value);
        }
        return values;
    } catch (...) {
        Rethrow("Globals.ExtractValsFromImportFileLine", "There was a problem reading the import file",
                {"dataLine", dataLine, "numFields", numFields});
    }
}

std::string ConvertVersion1Season(std::int32_t seasonNo) {
    static const std::array<const char*, 4> kSeasons = {"Spring", "Summer", "Fall", "Winter"};
    try {
        // The code must be a valid index into the table: 2 gives "Fall", while 4 or -1 raises.
        if (seasonNo < 0 || seasonNo >= static_cast<std::int32_t>(kSeasons.size())) {
            g_logFile.RaiseRunTimeError("Globals.ConvertVersion1Season",
                                        "Invalid version 1 season code: " + std::to_string(seasonNo));
        }
        return kSeasons[static_cast<std::size_t>(seasonNo)];
    } catch (...) {
        Rethrow("Globals.ConvertVersion1Season", "There was a problem converting a Tilvar version 1 season code",
                {"seasonNo", seasonNo});
    }
}

std::string ConvertVersion1SoilTestLevel(std::int32_t levelNo) {
    static const std::array<const char*, 10> kLevels = {"L-", "L", "L+", "M-", "M", "M+", "H-", "H", "H+", "VH"};
    try {
        // For example, 4 gives "M" and 10 raises.
        if (levelNo < 0 || levelNo >= static_cast<std::int32_t>(kLevels.size())) {
            g_logFile.RaiseRunTimeError("Globals.ConvertVersion1SoilTestLevel",
                                        "Invalid version 1 soil test level code: " + std::to_string(levelNo));
        }
        return kLevels[static_cast<std::size_t>(levelNo)];
    } catch (...) {
        Rethrow("Globals.ConvertVersion1SoilTestLevel",
                "There was a problem converting a version 1 soil test level code", {"levelNo", levelNo});
    }
}

std::string ConvertVersion1PastManureType(std::int32_t manureTypeNo) {
    static const std::array<const char*, 3> kTypes = {"Poultry", "Dairy/Beef", "Swine"};
    try {
        // For example, 1 gives "Dairy/Beef" and 3 raises.
        if (manureTypeNo < 0 || manureTypeNo >= static_cast<std::int32_t>(kTypes.size())) {
            g_logFile.RaiseRunTimeError("Globals.ConvertVersion1PastManureType",
                                        "Invalid version 1 past manure type code: " + std::to_string(manureTypeNo));
        }
        return kTypes[static_cast<std::size_t>(manureTypeNo)];
    } catch (...) {
        Rethrow("Globals.ConvertVersion1PastManureType",
                "There was a problem converting a version 1 past manure type code", {"manureTypeNo", manureTypeNo});
    }
}

std::string ConvertVersion1PastManureFreq(std::int32_t manureFreqNo) {
    static const std::array<const char*, 3> kFrequencies = {"continuous (4-5x)", "frequent (2-3x)", "rare (0-1x)"};
    try {
        // For example, 0 gives "continuous (4-5x)" and 3 raises.
        if (manureFreqNo < 0 || manureFreqNo >= static_cast<std::int32_t>(kFrequencies.size())) {
            g_logFile.RaiseRunTimeError("Globals.ConvertVersion1PastManureFreq",
                                        "Invalid version 1 manure frequency code: " + std::to_string(manureFreqNo));
        }
        return kFrequencies[static_cast<std::size_t>(manureFreqNo)];
    } catch (...) {
        Rethrow("Globals.ConvertVersion1PastManureFreq",
                "There was a problem converting a version 1 past manure frequency code",
                {"manureFreqNo", manureFreqNo});
    }
}

std::int32_t ConvertVersion1Year(std::int32_t year) {
    constexpr std::int32_t kBaseYear = 1900;
    // Keeps year + 1900 within the int32 range: any year above the int32 maximum less 1900 raises
    // kOverflow. For example, 105 gives 2005.
    if (year > std::numeric_limits<std::int32_t>::max() - kBaseYear) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, "Globals.ConvertVersion1Year");
    }
    return year + kBaseYear;
}

}  // namespace Globals
