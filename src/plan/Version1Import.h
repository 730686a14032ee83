#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Globals: the line framing and the codes of version-1 export files.
namespace Globals {

// The values of the first numFields "label: value" items of a "|"-separated
// line, trimmed, commas made blanks and apostrophes dropped; an empty or
// missing value is "none".
std::vector<std::string> ExtractValsFromImportFileLine(std::string_view dataLine, std::int32_t numFields);
// Codes 0 to 3: "Spring" to "Winter".
std::string ConvertVersion1Season(std::int32_t seasonNo);
// Codes 0 to 9: "L-" to "VH".
std::string ConvertVersion1SoilTestLevel(std::int32_t levelNo);
// Codes 0 to 2: "Poultry", "Dairy/Beef", "Swine".
std::string ConvertVersion1PastManureType(std::int32_t manureTypeNo);
// Codes 0 to 2: "continuous (4-5x)", "frequent (2-3x)", "rare (0-1x)".
std::string ConvertVersion1PastManureFreq(std::int32_t manureFreqNo);
// Years counted from 1900: 98 gives 1998, 103 gives 2003.
std::int32_t ConvertVersion1Year(std::int32_t year);

}  // namespace Globals
