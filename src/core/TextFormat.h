#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// The one fixed text form of numbers, dates and Booleans in every file the
// program writes, whatever the machine's locale, and the display patterns of
// reports and editors.
namespace TextFormat {

using CalendarDate = std::chrono::year_month_day;

// Numbers: '.' decimal point, at most 15 significant digits, no trailing
// zeros, never "-0"; very large or small values as "1.5E+20", "1E-05".
// A value that is not finite fails with "Overflow".
std::string NumberToText(double value);
std::string NumberToText(std::int64_t value);
// The same under the short name messages, logs and report cells use.
inline std::string Num(double value) { return NumberToText(value); }
inline std::string Num(std::int32_t value) { return NumberToText(static_cast<std::int64_t>(value)); }

// Reads a number written in the fixed form (blanks around it allowed).
// Anything else fails with "Type mismatch".
double TextToDouble(std::string_view text);
bool TryTextToDouble(std::string_view text, double& value);

// Whole-number conversions round halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4) and fail with "Overflow" outside the 32-bit (16-bit) range.
std::int32_t ToLong(double value);
std::int16_t ToInteger(double value);
std::int32_t TextToLong(std::string_view text);

// "True" / "False"; reading also accepts any case and numbers (0 = False).
std::string BoolToText(bool value);
bool TextToBool(std::string_view text);

// Calendar dates as M/d/yyyy.
std::string DateToText(const CalendarDate& date);
CalendarDate TextToDate(std::string_view text);
CalendarDate Today();

// Time of day as HH:mm:ss (the log's form).
std::string TimeOfDayText(std::chrono::system_clock::time_point when);
std::string TimeOfDayText();

// Display patterns. Numbers: "0" a digit always shown, "#" a digit shown
// only when significant, "." the decimal point (kept even without digits
// after it), other characters are copied; halves round away from zero.
// Texts: "@" a character position (right-aligned unless the pattern holds
// "!", then left-aligned; a longer text is written whole), "&" the text as
// it is.
std::string Format(double value, std::string_view pattern);
std::string Format(std::string_view text, std::string_view pattern);

}  // namespace TextFormat
