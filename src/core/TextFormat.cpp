/*
 * Converts numbers, truth values, dates and times to text and back, and lays out numbers or text
 * by a pattern. Readers trim spaces and tabs first and raise a runtime failure tagged kSource on
 * text they cannot take. Number reading must pass IsPlainNumber before from_chars, so only plain
 * decimal forms get through. Format(double) rounds on the 15-significant-digit decimal form from
 * ToDecimalDigits. The two Format overloads hand work to each other: '@' or '&' sends a number to
 * the text form, and numeric text with neither goes to the number form, which never calls back, so
 * the two cannot loop.
 */
#include "TextFormat.h"

#include "RunTimeError.h"
#include "TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace TextFormat {

namespace {

constexpr const char* kSource = "TextFormat";

// Trims spaces and tabs, unlike Globals::TrimBlanks, which trims spaces only.
std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Accepts "7", "-1.5", ".5", "5." and "+2E-4"; refuses "", ".", "1e", "inf", "nan" and "0x1A".
// from_chars alone would take inf and nan. Digits are counted on both sides of the point, so "."
// fails.
bool IsPlainNumber(std::string_view t) {
    // sign? digits [. digits] [e sign? digits], with at least one digit.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

// Fifteen significant decimal digits of |value| and the decimal exponent of
// the first one: |value| = 0.d1d2...d15 * 10^(exponent + 1).
struct DecimalDigits {
    std::string digits;  // 15 digits
    int exponent = 0;
};

// As printf's "%.14e" would write them, without its cost.
DecimalDigits ToDecimalDigits(double value) {
    char buf[40];
    // Fourteen digits after the point plus the one before make fifteen significant ones. 123.45 is
    // written as "1.23450000000000e+02", giving digits "123450000000000" and exponent 2. fabs
    // keeps the sign out.
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
    DecimalDigits d;
    const std::string_view s(buf, static_cast<std::size_t>(end - buf));
    const auto e = s.find('e');
    for (char c : s.substr(0, e)) {
        if (c != '.') d.digits += c;
    }
    const std::string_view exponent = s.substr(e + 1);
    // from_chars for integers takes a leading '-' but not '+', so a '+' is skipped.
    std::from_chars(exponent.data() + (exponent.front() == '+' ? 1 : 0), exponent.data() + exponent.size(), d.exponent);
    return d;
}

}  // namespace

std::string NumberToText(double value) {
    // Infinity and NaN raise kOverflow; both zeros are written as "0".
    if (!std::isfinite(value)) RaiseRuntimeFailure(ErrorNumber::kOverflow, kSource);
    if (value == 0.0) return "0";
    // "%.15g", as printf writes it.
    char buf[40];
    // 0.1 is written as "0.1" and 1e20 as "1e+20", which becomes "1E+20" below.
    char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
    // Next to the largest double, fifteen digits round beyond what a double
    // holds; such a value is written in full so that it reads back.
    double back = 0;
    // Near the largest double, the 15-digit form reads back as out of range; 17 digits always read
    // back as the same double.
    if (std::from_chars(buf, end, back).ec == std::errc::result_out_of_range) {
        end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17).ptr;
    }
    std::string text(buf, end);
    const auto e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

std::string NumberToText(std::int64_t value) { return std::to_string(value); }

bool TryTextToDouble(std::string_view text, double& value) {
    auto t = TrimBlanks(text);
    if (!IsPlainNumber(t)) return false;
    // from_chars takes no leading '+', so it is removed after validation.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number we can hold.
        if (std::fabs(v) < 1.0) {
            value = 0.0;
            return true;
        }
        return false;
    }
    // The whole trimmed text must be the number.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
    // Keeps a minus zero out, so "-0" reads as 0.0 and writes back as "0".
    value = v == 0.0 ? 0.0 : v;
    return true;
}

double TextToDouble(std::string_view text) {
    double v = 0;
    if (!TryTextToDouble(text, v)) RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, kSource);
    return v;
}

std::int32_t ToLong(double value) {
    if (!std::isfinite(value)) RaiseRuntimeFailure(ErrorNumber::kOverflow, kSource);
    // With the default rounding mode, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double r = std::nearbyint(value);  // default rounding: halves to even
    // Checked after rounding: 2147483647.4 passes, while 2147483647.5 rounds to 2147483648 and
    // raises kOverflow.
    if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, kSource);
    }
    return static_cast<std::int32_t>(r);
}

std::int16_t ToInteger(double value) {
    // Same rounding as ToLong, then the 16-bit range: 32767.5 rounds to 32768 and raises.
    const std::int32_t v = ToLong(value);
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, kSource);
    }
    return static_cast<std::int16_t>(v);
}

// Any plain number is taken and rounded: "2.5" gives 2, "1e3" gives 1000.
std::int32_t TextToLong(std::string_view text) { return ToLong(TextToDouble(text)); }

std::string BoolToText(bool value) { return value ? "True" : "False"; }

// After trimming, "true" and "false" in any case, then any plain number, non-zero meaning true:
// "0" and "0.0" are false, "-1" is true. BoolToText's output reads back.
bool TextToBool(std::string_view text) {
    const auto t = TrimBlanks(text);
    std::string lower(t);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    double v = 0;
    if (TryTextToDouble(t, v)) return v != 0.0;
    RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, kSource);
}

std::string DateToText(const CalendarDate& date) {
    // The year always has four digits, as the reader takes it back.
    char year[16];
    // Month and day carry no leading zeros: month 3 and day 5 give "3/5/" before the year.
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(date.year()));
    return std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day())) + "/" + year;
}

CalendarDate TextToDate(std::string_view text) {
    const auto t = TrimBlanks(text);
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int k = 0;
    // The text is month/day/year, with month and day of one or two digits and a year of exactly
    // four. A third '/', any other character or a fifth digit raises kTypeMismatch.
    for (char c : t) {
        if (c == '/') {
            if (++k > 2) RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, kSource);
        } else if (std::isdigit(static_cast<unsigned char>(c)) && digits[k] < 4) {
            parts[k] = parts[k] * 10 + (c - '0');
            ++digits[k];
        } else {
            RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, kSource);
        }
    }
    if (k != 2 || digits[0] == 0 || digits[0] > 2 || digits[1] == 0 || digits[1] > 2 || digits[2] != 4) {
        RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, kSource);
    }
    const CalendarDate date{std::chrono::year(parts[2]), std::chrono::month(static_cast<unsigned>(parts[0])),
                            std::chrono::day(static_cast<unsigned>(parts[1]))};
    // Rejects month 13, or day 30 of month 2, which pass the digit checks.
    if (!date.ok()) RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, kSource);
    return date;
}

CalendarDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    return CalendarDate{std::chrono::year(local.tm_year + 1900),
                        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

std::string TimeOfDayText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[16];
    // Local time on the 24-hour clock, two digits per field.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

std::string TimeOfDayText() { return TimeOfDayText(std::chrono::system_clock::now()); }

std::string Format(double value, std::string_view pattern) {
    // '@' or '&' marks a text pattern: the number is written by NumberToText and laid out as text.
    if (pattern.find('@') != std::string_view::npos || pattern.find('&') != std::string_view::npos) {
        return Format(NumberToText(value), pattern);
    }
    if (!std::isfinite(value)) RaiseRuntimeFailure(ErrorNumber::kOverflow, kSource);

    const auto isPlaceholder = [](char c) { return c == '0' || c == '#' || c == '.'; };
    const auto first = std::find_if(pattern.begin(), pattern.end(), isPlaceholder);
    // A pattern without '0', '#' or '.' is returned as it stands; the value does not appear.
    if (first == pattern.end()) return std::string(pattern);
    const auto lastIt = std::find_if(pattern.rbegin(), pattern.rend(), isPlaceholder);
    const std::string_view prefix(pattern.begin(), first);
    // Everything from the first to the last placeholder is the body; what lies outside is copied
    // as literal prefix and suffix.
    const std::string_view body(first, lastIt.base());
    const std::string_view suffix(lastIt.base(), pattern.end());

    const auto point = body.find('.');
    const bool hasPoint = point != std::string_view::npos;
    const std::string_view intPart = hasPoint ? body.substr(0, point) : body;
    const std::string_view fracPart = hasPoint ? body.substr(point + 1) : std::string_view{};
    // Each '0' before the point is a digit always shown, while '#' adds nothing. After the point
    // every '0' or '#' is a decimal place, and the last '0' sets how many are kept even when zero:
    // "0.0#" has decimals 2 and requiredDecimals 1.
    const int minIntDigits = static_cast<int>(std::count(intPart.begin(), intPart.end(), '0'));
    int decimals = 0;
    int requiredDecimals = 0;
    for (char c : fracPart) {
        if (c == '0' || c == '#') ++decimals;
        if (c == '0') requiredDecimals = decimals;
    }

    // Round the 15-digit decimal form half away from zero at `decimals`.
    std::string intDigits;
    // A value too small to reach the last place (kept < 0 below), like 0.0004 with "0.00", keeps
    // these zeros and an empty integer part.
    std::string fracDigits(static_cast<std::size_t>(decimals), '0');
    bool nonZero = false;
    if (value != 0.0) {
        DecimalDigits d = ToDecimalDigits(value);
        // kept counts the significant digits that reach the last decimal place. For 0.125 with
        // "0.00": digits "125000000000000", exponent -1, kept 2; the third digit 5 rounds "12" up
        // to "13", giving "0.13". Rounding the decimal form makes 0.285 give 0.29, though its
        // binary value lies below.
        int kept = d.exponent + 1 + decimals;  // digits left of the cut
        if (kept >= 0) {
            std::string digits = d.digits;
            if (kept < static_cast<int>(digits.size())) {
                const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
                digits.resize(static_cast<std::size_t>(kept));
                if (roundUp) {
                    int i = kept - 1;
                    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                        digits[static_cast<std::size_t>(i--)] = '0';
                    if (i >= 0) {
                        ++digits[static_cast<std::size_t>(i)];
                    } else {
                        // All nines carried: 9.99 with "0.0" keeps "99", which becomes "00" and
                        // then "100", with exponent and kept one higher, giving "10.0".
                        digits.insert(digits.begin(), '1');
                        ++d.exponent;
                        ++kept;
                    }
                }
            } else {
                // More places than fifteen digits are filled with zeros, so 1e20 with "0" shows a
                // 1 and twenty zeros.
                digits.append(static_cast<std::size_t>(kept) - digits.size(), '0');
            }
            // digits now holds the value times 10^decimals, as a whole number.
            nonZero = digits.find_first_not_of('0') != std::string::npos;
            const int intLen = kept - decimals;
            if (intLen > 0) {
                intDigits = digits.substr(0, static_cast<std::size_t>(intLen));
                fracDigits = digits.substr(static_cast<std::size_t>(intLen));
            } else {
                // No integer digits: zeros go in front for the places between the point and the
                // first kept digit.
                fracDigits = std::string(static_cast<std::size_t>(-intLen), '0') + digits;
            }
        }
    }
    const auto firstSignificant = intDigits.find_first_not_of('0');
    intDigits = firstSignificant == std::string::npos ? std::string() : intDigits.substr(firstSignificant);
    // Leading zeros go, then '0' placeholders pad back: 0.5 with "#.00" gives ".50", and with
    // "0.00" gives "0.50".
    if (static_cast<int>(intDigits.size()) < minIntDigits) {
        intDigits.insert(0, static_cast<std::size_t>(minIntDigits) - intDigits.size(), '0');
    }
    while (static_cast<int>(fracDigits.size()) > requiredDecimals && fracDigits.back() == '0') fracDigits.pop_back();

    // Trailing zeros past requiredDecimals were dropped above: 2.5 with "0.0#" gives "2.5", not
    // "2.50".
    std::string out;
    // No minus for a value that rounds to zero: -0.004 with "0.00" gives "0.00". The sign goes
    // before the prefix, so -5 with "$0" gives "-$5".
    if (value < 0 && nonZero) out += '-';
    out += prefix;
    out += intDigits;
    if (hasPoint) {
        out += '.';
        out += fracDigits;
    }
    out += suffix;
    return out;
}

std::string Format(std::string_view text, std::string_view pattern) {
    // Each '@' is one column of width.
    const auto width = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '@'));
    if (width == 0) {
        // With no '@', an empty or '&' pattern returns the text unchanged; a plain number is
        // formatted as a number; any other text is returned unchanged.
        if (pattern.find('&') != std::string_view::npos || pattern.empty()) return std::string(text);
        double v = 0;
        if (TryTextToDouble(text, v)) return Format(v, pattern);
        return std::string(text);
    }
    // Width counts characters, not bytes, so a two-byte UTF-8 letter takes one column. Longer text
    // is not cut.
    const std::size_t length = TextEncoding::CharCount(text);
    if (length >= width) return std::string(text);
    const std::string padding(width - length, ' ');
    // Right-aligned unless the pattern holds '!': "ab" with "@@@@" gives "  ab", and with "!@@@@"
    // gives "ab  ".
    const bool leftAligned = pattern.find('!') != std::string_view::npos;
    return leftAligned ? std::string(text) + padding : padding + std::string(text);
}

}  // namespace TextFormat
