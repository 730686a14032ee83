#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Globals: lists of names and numbers, texts and rounding. A list is a
// vector whose size is its item count.
namespace Globals {

bool IsStringInArray(const std::string& targetString, const std::vector<std::string>& arr);
bool IsLongInArray(std::int32_t targetNumber, const std::vector<std::int32_t>& arr);
// The Add procedures append unless the value is already there; the Append
// procedures always append.
void AddStringToArray(const std::string& newString, std::vector<std::string>& arr);
void AddStringToArrayIfNeeded(const std::string& newString, std::vector<std::string>& arr);
void AppendStringToArray(const std::string& newString, std::vector<std::string>& arr);
void AddLongToArray(std::int32_t value, std::vector<std::int32_t>& arr);
void AppendLongToArray(std::int32_t value, std::vector<std::int32_t>& arr);
void AppendDoubleToArray(double value, std::vector<double>& arr);
// Adds amount to the count kept for name; a new name goes to the end.
void IncrementItemCount(const std::string& name, std::int32_t amount, std::vector<std::string>& names,
                        std::vector<std::int32_t>& counts);
void PushString(const std::string& text, std::vector<std::string>& arr);

template <class Collection>
void EmptyCollection(Collection& collection) {
    collection.clear();
}

// The largest value, starting from 0, as a whole number (halves to even).
std::int32_t GetMaxDbl(std::span<const double> values);
// Each value as a whole number first (halves to even); starts from 0.
std::int32_t GetMaxLong(std::span<const double> values);
std::int32_t GetMaxLong(std::span<const std::int32_t> values);
// The smallest value, starting from 1.79E+308.
double GetMinDouble(std::span<const double> values);
// The multiple of increment nearest to the value (halves to even).
double RoundToIncrement(double unroundedValue, double increment);
int BoolToInt(bool flag);
// Selection sort of elements first ... last, ascending.
void SortLongArray(std::vector<std::int32_t>& arr, std::int16_t first, std::int16_t last);

// The parts of text between one-character delimiters; consecutive
// delimiters give empty parts, a trailing one adds none.
void SplitString(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts);
void SplitString2(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts,
                  std::int32_t& count);
bool IsCharInString(std::string_view text, char ch);
std::string StripCommasAndQuotes(std::string_view text);
// CR LF, lone CR, lone LF, U+2028 and U+2029 each become one blank.
std::string ReplaceLineBreaksWithSpaces(std::string_view text);
std::string PadRightWithSpaces(std::string_view text, std::int32_t length);
std::string PadTextWithChar(std::string_view text, std::int32_t length, std::string_view padText);
// Folder, base name and three-letter extension of a path separated by "\"
// or "/"; False (outputs untouched) when the path has no separator.
bool SplitPathAndFileName(std::string_view path, std::string& folder, std::string& baseName, std::string& ext);

}  // namespace Globals
