/*
 * Checks the TextFormat conversions between text and numbers, whole numbers, booleans and dates,
 * plus the pattern-driven Format for numbers and strings. Each test passes fixed inputs through
 * one converter and compares the result with literal text, or expects a RunTimeError for input
 * that must be refused. The round-trip tests feed a writer's output back into the matching reader.
 * The tests share no state; only TimeOfDayText depends on the clock.
 */
#include "core/RunTimeError.h"
#include "core/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TextFormat;

// At most fifteen significant digits are written: 0.1 + 0.2 shows as 0.3 and 1/3 as fifteen
// threes. 123456789012345 (fifteen digits) stays plain, but 1e15 and 0.00001 switch to E notation
// with a sign and at least two exponent digits, and -0.0 prints as 0.
TEST(TextFormatTest, NumbersHaveOneFixedTextForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {12.0, "12"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {4.17, "4.17"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.00001, "1E-05"},
        {2006.0, "2006"},
    };
    // Streaming c.value into the assertion names the failing case in the output.
    for (const auto& c : cases) EXPECT_EQ(NumberToText(c.value), c.text) << c.value;
    // The 64-bit integer overload is written without a decimal point.
    EXPECT_EQ(NumberToText(std::int64_t{-42}), "-42");
}

// Infinity and NaN raise RunTimeError instead of producing text.
TEST(TextFormatTest, NonFiniteNumberIsNeverWritten) {
    EXPECT_THROW(NumberToText(std::numeric_limits<double>::infinity()), RunTimeError);
    EXPECT_THROW(NumberToText(std::nan("")), RunTimeError);
}

TEST(TextFormatTest, NumbersReadBack) {
    for (double v : {0.0, 12.0, -2.25, 1.0 / 3.0, 1e15, 1.5e20, 0.00001, 4.17}) {
        // The expected value is std::stod of the same text, so this checks that the reader agrees
        // with the standard parser on written text, not that the original double survives: 1/3
        // loses every digit past the fifteenth.
        EXPECT_EQ(TextToDouble(NumberToText(v)), std::stod(NumberToText(v)));
    }
    EXPECT_EQ(TextToDouble("  7.5 "), 7.5);
    EXPECT_EQ(TextToDouble("+3"), 3.0);
    EXPECT_EQ(TextToDouble(".4"), 0.4);
    // Surrounding spaces, a leading plus and a missing leading zero are taken, while empty or
    // blank text, a comma, trailing letters, the words inf and nan, a bare exponent and a lone
    // sign or point all throw.
    for (const char* bad : {"", "  ", "abc", "1,5", "12a", "inf", "nan", "1e", "-", "."}) {
        EXPECT_THROW(TextToDouble(bad), RunTimeError) << bad;
    }
}

// Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), other fractions to the
// nearest. ToLong refuses 2147483648 and ToInteger refuses 32768, the first values past the signed
// 32-bit and 16-bit limits. TextToLong parses before rounding, so "12.5" gives 12.
TEST(TextFormatTest, WholeNumberConversionsRoundHalfToEven) {
    EXPECT_EQ(ToLong(2.5), 2);
    EXPECT_EQ(ToLong(3.5), 4);
    EXPECT_EQ(ToLong(-2.5), -2);
    EXPECT_EQ(ToLong(2.6), 3);
    EXPECT_EQ(TextToLong("12.5"), 12);
    EXPECT_EQ(ToInteger(32767.4), 32767);
    EXPECT_THROW(ToLong(2147483648.0), RunTimeError);
    EXPECT_THROW(ToInteger(32768.0), RunTimeError);
    try {
        ToLong(1e10);
    } catch (const RunTimeError& e) {
        // The overflow error carries the description "Overflow".
        EXPECT_EQ(e.Description(), "Overflow");
    }
}

// Writing gives capitalised True and False; reading also takes lower case and numbers, with 0
// false and both 1 and -1 true, while other words such as yes throw.
TEST(TextFormatTest, BooleansAsTrueAndFalse) {
    EXPECT_EQ(BoolToText(true), "True");
    EXPECT_EQ(BoolToText(false), "False");
    EXPECT_TRUE(TextToBool("True"));
    EXPECT_TRUE(TextToBool("true"));
    EXPECT_FALSE(TextToBool("False"));
    EXPECT_FALSE(TextToBool("0"));
    EXPECT_TRUE(TextToBool("-1"));
    EXPECT_TRUE(TextToBool("1"));
    EXPECT_THROW(TextToBool("yes"), RunTimeError);
}

// Written dates have no leading zeros in month or day and a four-digit year. Reading trims spaces
// and refuses impossible days, month 13, two-digit years, other separators and non-digits.
TEST(TextFormatTest, DatesAsMonthDayYear) {
    using namespace std::chrono;
    EXPECT_EQ(DateToText(year(2007) / January / 5), "1/5/2007");
    EXPECT_EQ(DateToText(year(2007) / December / 31), "12/31/2007");
    EXPECT_EQ(TextToDate("1/5/2007"), year(2007) / January / 5);
    EXPECT_EQ(TextToDate(" 12/31/2007 "), year(2007) / December / 31);
    for (const char* bad : {"", "2/30/2007", "13/1/2007", "1/5/07", "1-5-2007", "a/b/c"}) {
        EXPECT_THROW(TextToDate(bad), RunTimeError) << bad;
    }
}

// Every date and number the readers take is written in a form they take
// again.
TEST(TextFormatTest, DatesAndNumbersReadBackAsWritten) {
    using namespace std::chrono;
    // Each pair is the text read and the text expected back: leading zeros are dropped from month
    // and day, but the year keeps four digits, so year 227 comes back as 0227.
    const struct {
        const char* read;
        const char* written;
    } dates[] = {{"3/1/0227", "3/1/0227"},
                 {"12/31/0001", "12/31/0001"},
                 {"1/5/2007", "1/5/2007"},
                 {"01/05/2007", "1/5/2007"},
                 {"2/29/9996", "2/29/9996"}};
    for (const auto& date : dates) {
        SCOPED_TRACE(date.read);
        const std::string written = DateToText(TextToDate(date.read));
        EXPECT_EQ(written, date.written);
        // Reading the rewritten text must give the same date as reading the original.
        EXPECT_EQ(TextToDate(written), TextToDate(date.read));
    }
    // These sit at the edges of double: the largest value, the smallest subnormal, the smallest
    // normal, an eighteen-digit integer past fifteen-digit precision, negative zero and 1e-400.
    // Only readability of the written text is checked, not equality with the input.
    for (const char* number : {"1.7976931348623157E308", "-1.7976931348623157e+308", "4.9E-324",
                               "2.2250738585072014E-308", "123456789012345678", "0.1", "-0", "1e-400"}) {
        SCOPED_TRACE(number);
        const std::string written = NumberToText(TextToDouble(number));
        double again = 0;
        EXPECT_TRUE(TryTextToDouble(written, again)) << written;
    }
    EXPECT_EQ(NumberToText(0.1), "0.1");
    EXPECT_EQ(NumberToText(1e20), "1E+20");
}

TEST(TextFormatTest, TimeOfDayHasHoursMinutesSeconds) {
    // The time changes from run to run, so only the hh:mm:ss shape is checked.
    const std::string t = TimeOfDayText();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
}

// '#' is an optional digit and '0' a required one. A pattern's point is always written, even with
// nothing after it ("12."). A zero whole part under '#' disappears (".4", "."). Halves round away
// from zero as written in decimal (2.675 to 2.68, 0.5 and 2.5 to 1 and 3, unlike ToLong). Extra
// whole digits are kept (1234567). Literals such as parentheses wrap the digits, with a minus sign
// before them. A value that rounds to zero loses its sign (-0.001 gives "0.").
TEST(TextFormatTest, NumberPatterns) {
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {12, "##0.#", "12."},
        {12.34, "##0.#", "12.3"},
        {12.25, "##0.#", "12.3"},
        {12.35, "##0.#", "12.4"},
        {-12.25, "##0.#", "-12.3"},
        {5, "##0.##", "5."},
        {12.345, "##0.##", "12.35"},
        {2.675, "##0.##", "2.68"},
        {0.4, "###.##", ".4"},
        {0, "###.##", "."},
        {0, "#####", ""},
        {0.4, "#####", ""},
        {0.5, "#####", "1"},
        {2.5, "#####", "3"},
        {1234567, "#####", "1234567"},
        {7, "00", "07"},
        {123, "00", "123"},
        {12, "(####)", "(12)"},
        {0, "(####)", "()"},
        {-5, "(####)", "-(5)"},
        {123.456, "####0.#", "123.5"},
        {0, "####0.#", "0."},
        {0.04, "##0.0", "0.0"},
        {99.96, "##0.0", "100.0"},
        {1.5, "0.0##", "1.5"},
        {1.23456, "0.0##", "1.235"},
        {-0.001, "##0.##", "0."},
        {9.995, "#0.00", "10.00"},
        {3, "###0", "3"},
        {0.05, "#.#", ".1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// '@' reserves one character and pads with spaces on the left unless '!' asks for left alignment,
// and longer text is never cut. Length counts characters, not bytes: "Chaussée" is eight
// characters, so ten '@' add two spaces. '&' leaves the text unpadded.
TEST(TextFormatTest, TextPatterns) {
    EXPECT_EQ(Format(std::string_view("L"), "!@@"), "L ");
    EXPECT_EQ(Format(std::string_view("abc"), "!@@@"), "abc");
    EXPECT_EQ(Format(std::string_view("ab"), "!@@@"), "ab ");
    EXPECT_EQ(Format(std::string_view("abcdef"), "!@@@"), "abcdef");
    EXPECT_EQ(Format(std::string_view("ab"), "@@@@"), "  ab");
    EXPECT_EQ(Format(std::string_view("Chaussée"), "!@@@@@@@@@@"), "Chaussée  ");
    EXPECT_EQ(Format(std::string_view("as is"), "&&&&&&&&"), "as is");
}
