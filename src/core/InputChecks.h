#pragma once

#include <string_view>

// Globals: tests of what the user typed into a form. A number is a text in
// the fixed number form, blanks around it allowed; an empty text is not a
// number. The tests only answer; each form words its own message.
namespace Globals {

// The text is not empty after trimming blanks.
bool IsTextEntered(std::string_view text);
// A number greater than 0.
bool IsPositiveNumber(std::string_view text);
// A number of 0 or more.
bool IsNonNegativeNumber(std::string_view text);
// A number v with minValue <= v <= maxValue.
bool IsNumberInRange(double minValue, double maxValue, std::string_view text);

}  // namespace Globals
