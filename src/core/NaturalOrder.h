#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Globals: number-aware order of tract and field names ("Field 2" before
// "Field 10"). Results are -1, 0 or 1.
namespace Globals {

// Runs of digits and runs of other characters, in order; a blank text has
// none.
void Chunkify(std::string_view text, std::vector<std::string>& chunks, std::int32_t& numChunks);
std::int16_t CompareChunks(std::string_view chunk1, std::string_view chunk2);
std::int32_t MaxOfTwoLongs(std::int32_t a, std::int32_t b);
std::int16_t NaturalCompare(std::string_view str1, std::string_view str2);
// Splits "tract:field"; any other shape fails.
void ExtractTractAndFieldName(std::string_view tractField, std::string& tractName, std::string& fieldName);
// Tract names first, then field names.
std::int16_t CompareTractFieldName(std::string_view tractField1, std::string_view tractField2);

}  // namespace Globals
