/*
 * Each check parses with TextFormat::TryTextToDouble and then compares, so an unparsable text
 * gives false. The range test includes both ends: with 0 and 10, "10" passes and "10.5" fails.
 */
#include "InputChecks.h"

#include "TextFiles.h"
#include "TextFormat.h"

namespace Globals {

bool IsTextEntered(std::string_view text) { return !TrimBlanks(text).empty(); }

bool IsPositiveNumber(std::string_view text) {
    double v = 0;
    return TextFormat::TryTextToDouble(text, v) && v > 0;
}

bool IsNonNegativeNumber(std::string_view text) {
    double v = 0;
    return TextFormat::TryTextToDouble(text, v) && v >= 0;
}

bool IsNumberInRange(double minValue, double maxValue, std::string_view text) {
    double v = 0;
    if (!TextFormat::TryTextToDouble(text, v)) return false;
    if (v < minValue) return false;
    return v <= maxValue;
}

}  // namespace Globals
