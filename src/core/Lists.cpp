/*
 * Small helpers over vectors and strings: membership tests and adds that skip duplicates, a tally
 * kept in paired name and count vectors, maximum, minimum and rounding of numbers, a selection
 * sort, string splitting, text cleanup and padding, and splitting a path. Most wrap their body in
 * try and rethrow with the function's name and arguments, so a failure, such as a push_back that
 * cannot allocate, reaches the caller with that context.
 */
#include "Lists.h"

#include "LogFile.h"
#include "RunTimeError.h"
#include "SharedState.h"
#include "TextEncoding.h"
#include "TextFormat.h"

#include <algorithm>

namespace Globals {

// The comparison is exact, letter case included; an empty array gives false.
bool IsStringInArray(const std::string& targetString, const std::vector<std::string>& arr) {
    try {
        return std::find(arr.begin(), arr.end(), targetString) != arr.end();
    } catch (...) {
        Rethrow("Globals.IsStringInArray", "There was an unexpected error ", {"targetString", targetString});
    }
}

bool IsLongInArray(std::int32_t targetNumber, const std::vector<std::int32_t>& arr) {
    try {
        return std::find(arr.begin(), arr.end(), targetNumber) != arr.end();
    } catch (...) {
        Rethrow("Globals.IsLongInArray", "There was an unexpected error", {"targetNumber", targetNumber});
    }
}

// Adds only when absent, so the array keeps one copy of each name; the test is a linear scan, so
// building a list of n names this way takes about n squared over 2 comparisons.
void AddStringToArray(const std::string& newString, std::vector<std::string>& arr) {
    try {
        if (!IsStringInArray(newString, arr)) arr.push_back(newString);
    } catch (...) {
        Rethrow("Globals.AddStringToArray", "There was a problem adding a string to an array",
                {"newString", newString});
    }
}

// Same result as AddStringToArray; only the text passed to Rethrow differs.
void AddStringToArrayIfNeeded(const std::string& newString, std::vector<std::string>& arr) {
    try {
        if (!IsStringInArray(newString, arr)) arr.push_back(newString);
    } catch (...) {
        Rethrow("Globals.AddStringToArrayIfNeeded", "", {"newString", newString});
    }
}

// Appends even when the string is already present, unlike AddStringToArray.
void AppendStringToArray(const std::string& newString, std::vector<std::string>& arr) {
    try {
        arr.push_back(newString);
    } catch (...) {
        Rethrow("Globals.AppendStringToArray", "There was a problem appending a string to an array",
                {"newString", newString});
    }
}

// Adds only when absent, by the same linear scan as the string version.
void AddLongToArray(std::int32_t value, std::vector<std::int32_t>& arr) {
    try {
        if (!IsLongInArray(value, arr)) arr.push_back(value);
    } catch (...) {
        Rethrow("Globals.AddLongToArray", "There was a problem adding a long integer to an array", {"value", value});
    }
}

void AppendLongToArray(std::int32_t value, std::vector<std::int32_t>& arr) {
    try {
        arr.push_back(value);
    } catch (...) {
        Rethrow("Globals.AppendLongToArray", "Failed adding a long to an array", {"value", value});
    }
}

void AppendDoubleToArray(double value, std::vector<double>& arr) {
    try {
        arr.push_back(value);
    } catch (...) {
        Rethrow("Globals.AppendDoubleToArray", "Failed appending a double value to an array", {"value", value});
    }
}

// names and counts run in step: counts[i] belongs to names[i]. A new name is appended to both with
// amount as its first count; counts.at throws if counts is shorter than names. The sum is formed
// in 64 bits before ToLong converts it, so 2147483000 plus 1000 is 2147484000 at that point rather
// than a wrapped 32-bit value.
void IncrementItemCount(const std::string& name, std::int32_t amount, std::vector<std::string>& names,
                        std::vector<std::int32_t>& counts) {
    try {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end()) {
            auto& count = counts.at(static_cast<std::size_t>(it - names.begin()));
            const std::int64_t sum = static_cast<std::int64_t>(count) + amount;
            count = TextFormat::ToLong(static_cast<double>(sum));
        } else {
            names.push_back(name);
            counts.push_back(amount);
        }
    } catch (...) {
        Rethrow("Globals.IncrementItemCount", "There was a problem incrementing the item count",
                {"name", name, "amount", amount});
    }
}

void PushString(const std::string& text, std::vector<std::string>& arr) {
    try {
        arr.push_back(text);
    } catch (...) {
        Rethrow("Globals.PushString", "Failed adding a string to an array.", {"text", text});
    }
}

// The maximum starts at 0, so an empty span or all-negative values give 0; only the chosen value
// is converted, so {2.4, -3, 1.9} returns ToLong(2.4).
std::int32_t GetMaxDbl(std::span<const double> values) {
    try {
        double maxValue = 0;
        for (double v : values) {
            if (v > maxValue) maxValue = v;
        }
        return TextFormat::ToLong(maxValue);
    } catch (...) {
        Rethrow("Globals.GetMaxDbl", "There was a problem selecting a maximum number from a set");
    }
}

// Each value is converted before comparing, unlike GetMaxDbl, again with 0 as the floor.
std::int32_t GetMaxLong(std::span<const double> values) {
    try {
        std::int32_t maxValue = 0;
        for (double v : values) {
            const std::int32_t whole = TextFormat::ToLong(v);
            if (whole > maxValue) maxValue = whole;
        }
        return maxValue;
    } catch (...) {
        Rethrow("Globals.GetMaxLong", "There was a problem selecting a maximum number from a set");
    }
}

// No try here; 0 for an empty span or all-negative values.
std::int32_t GetMaxLong(std::span<const std::int32_t> values) {
    std::int32_t maxValue = 0;
    for (std::int32_t v : values) maxValue = std::max(maxValue, v);
    return maxValue;
}

// The start value 1.79E+308 is what an empty span returns.
double GetMinDouble(std::span<const double> values) {
    try {
        double minValue = 1.79E+308;
        for (double v : values) {
            if (v < minValue) minValue = v;
        }
        return minValue;
    } catch (...) {
        Rethrow("Globals.GetMinDouble", "There was a problem finding a minimun double float value");
    }
}

// !(increment > 0) also refuses NaN. The raised error is caught below and rethrown with the
// values. The result is ToLong(value / increment) * increment: 17 to the nearest 5 is ToLong(3.4)
// * 5.
double RoundToIncrement(double unroundedValue, double increment) {
    try {
        if (!(increment > 0)) {
            g_logFile.RaiseRunTimeError("Globals.RoundToIncrement",
                                        "Cannot round a number to the nearest " + TextFormat::NumberToText(increment));
        }
        return TextFormat::ToLong(unroundedValue / increment) * increment;
    } catch (...) {
        Rethrow("Globals.RoundToIncrement",
                "There was a problem rounding " + TextFormat::NumberToText(unroundedValue) + " to the nearest " +
                    TextFormat::NumberToText(increment),
                {"unroundedValue", unroundedValue, "increment", increment});
    }
}

int BoolToInt(bool flag) { return flag ? 1 : 0; }

// Sorts arr[first..last], both ends included, ascending in place by selection. Bounds are checked
// only when first < last; with first >= last nothing is read or raised, even for out-of-range
// indexes.
void SortLongArray(std::vector<std::int32_t>& arr, std::int16_t first, std::int16_t last) {
    if (first < 0 || last >= static_cast<std::int32_t>(arr.size())) {
        if (first < last) RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "Globals.SortLongArray");
    }
    for (std::int32_t i = first; i < last; ++i) {
        std::int32_t smallest = i;
        for (std::int32_t j = i + 1; j <= last; ++j) {
            if (arr[static_cast<std::size_t>(j)] < arr[static_cast<std::size_t>(smallest)]) smallest = j;
        }
        std::swap(arr[static_cast<std::size_t>(i)], arr[static_cast<std::size_t>(smallest)]);
    }
}

namespace {

// Only a one-character delimiter splits; any other delimiter leaves the whole text as one part.
// Empty text gives no parts. A trailing delimiter adds no empty last part: "a,b," gives {"a",
// "b"}, while ",a" gives {"", "a"} and "a,,b" gives {"a", "", "b"}.
void SplitInto(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts) {
    parts.clear();
    const bool oneChar = delimiter.size() == 1;
    const char delim = oneChar ? delimiter[0] : '\0';
    std::size_t partStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (oneChar && text[i] == delim) {
            parts.emplace_back(text.substr(partStart, i - partStart));
            partStart = i + 1;
        } else if (i + 1 == text.size()) {
            parts.emplace_back(text.substr(partStart));
        }
    }
}

}  // namespace

void SplitString(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts) {
    try {
        SplitInto(text, delimiter, parts);
    } catch (...) {
        Rethrow("Globals.SplitString", "Failed splitting string into sub-fields: " + std::string(text),
                {"text", text, "delimiter", delimiter});
    }
}

// count is the number of parts, 0 for an empty text.
void SplitString2(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts,
                  std::int32_t& count) {
    try {
        SplitInto(text, delimiter, parts);
        count = static_cast<std::int32_t>(parts.size());
    } catch (...) {
        Rethrow("Globals.SplitString2", "Failed splitting string into sub-fields: " + std::string(text),
                {"text", text, "delimiter", delimiter});
    }
}

bool IsCharInString(std::string_view text, char ch) { return text.find(ch) != std::string_view::npos; }

// Each comma becomes a space and each single quote is dropped: "it's, ok" becomes "its  ok" with
// two spaces.
std::string StripCommasAndQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ',') {
            out += ' ';
        } else if (c != '\'') {
            out += c;
        }
    }
    return out;
}

// "\r\n" counts as one break, so "a\r\nb" becomes "a b", while "a\n\rb" becomes "a  b". A
// three-byte separator cut off at the end of the text is copied unchanged.
std::string ReplaceLineBreaksWithSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += ' ';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += ' ';
        } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            out += ' ';  // U+2028 line separator, U+2029 paragraph separator
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Length counts characters through TextEncoding::CharCount, not bytes; a text already at or past
// length is returned whole, never cut.
std::string PadRightWithSpaces(std::string_view text, std::int32_t length) {
    std::string out(text);
    const auto have = static_cast<std::int64_t>(TextEncoding::CharCount(text));
    if (have < length) out.append(static_cast<std::size_t>(length - have), ' ');
    return out;
}

// Only the first character of padText is used, a space when padText is empty; as with
// PadRightWithSpaces the text is never shortened.
std::string PadTextWithChar(std::string_view text, std::int32_t length, std::string_view padText) {
    try {
        const std::string pad = padText.empty() ? std::string(" ") : TextEncoding::LeftChars(padText, 1);
        std::string out(text);
        const auto have = static_cast<std::int64_t>(TextEncoding::CharCount(text));
        for (std::int64_t i = have; i < length; ++i) out += pad;
        return out;
    } catch (...) {
        Rethrow("Globals.PadTextWithChar", "Failed padding text with a character",
                {"text", text, "length", length, "padText", padText});
    }
}

// Returns false, leaving the outputs untouched, when the path has no slash or backslash. An
// extension is taken only when the fourth-from-last character of the name is a dot, so it is
// always three characters: "C:\farm\plan.tv2" gives folder "C:\farm", base "plan", ext "tv2",
// while "a.md" keeps the whole name as base with no extension.
bool SplitPathAndFileName(std::string_view path, std::string& folder, std::string& baseName, std::string& ext) {
    const auto sep = path.find_last_of("\\/");
    if (sep == std::string_view::npos) return false;
    folder = std::string(path.substr(0, sep));
    const std::string_view fileName = path.substr(sep + 1);
    if (fileName.size() >= 4 && fileName[fileName.size() - 4] == '.') {
        ext = std::string(fileName.substr(fileName.size() - 3));
        baseName = std::string(fileName.substr(0, fileName.size() - 4));
    } else {
        ext.clear();
        baseName = std::string(fileName);
    }
    return true;
}

}  // namespace Globals
