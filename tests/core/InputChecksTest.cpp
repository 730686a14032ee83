/*
 * Checks the text validators of Globals against a table of cases. Each CheckCase pairs a checker
 * with an input and the answer it must give. The parameterised suite runs one test per case and
 * names it from the case's name field. The cases cover blanks only, empty text, surrounding
 * blanks, trailing words and the exact ends of a range.
 */
#include "core/InputChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One row of the table: a display name that also becomes the test name, the checker as a function
// of string_view so that free functions and small wrappers such as PhRange fit alike, the text
// given to it, and the expected answer.
struct CheckCase {
    const char* name;
    std::function<bool(std::string_view)> check;
    std::string text;
    bool expected;
};

// gtest finds this overload by argument-dependent lookup, so a failing case prints only its name
// instead of a byte dump of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class InputCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(InputCheckTest, Answers) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(c.check(c.text), c.expected) << "text \"" << c.text << "\"";
}

// Binds the range check to 0 and 14 so it fits the one-argument checker slot; the cases show both
// ends accepted and 14.01 and -0.1 refused.
bool PhRange(std::string_view text) { return Globals::IsNumberInRange(0, 14, text); }

// The name generator makes each case's name the test's suffix, so names must stay unique and use
// only the characters gtest allows.
INSTANTIATE_TEST_SUITE_P(
    Globals, InputCheckTest,
    ::testing::Values(CheckCase{"TextThreeBlanks", Globals::IsTextEntered, "   ", false},
                      CheckCase{"TextEmpty", Globals::IsTextEntered, "", false},
                      CheckCase{"TextA", Globals::IsTextEntered, "a", true},
                      CheckCase{"TextBlankA", Globals::IsTextEntered, "  a ", true},
                      CheckCase{"PositiveZero", Globals::IsPositiveNumber, "0", false},
                      CheckCase{"PositiveHalf", Globals::IsPositiveNumber, "0.5", true},
                      CheckCase{"PositiveBlanksAround", Globals::IsPositiveNumber, " 12 ", true},
                      CheckCase{"PositiveWord", Globals::IsPositiveNumber, "abc", false},
                      CheckCase{"PositiveEmpty", Globals::IsPositiveNumber, "", false},
                      CheckCase{"PositiveTrailingText", Globals::IsPositiveNumber, "5 tons", false},
                      CheckCase{"NonNegativeZero", Globals::IsNonNegativeNumber, "0", true},
                      CheckCase{"NonNegativeMinusOne", Globals::IsNonNegativeNumber, "-1", false},
                      CheckCase{"NonNegativeEmpty", Globals::IsNonNegativeNumber, "", false},
                      CheckCase{"RangeLowerBound", PhRange, "0", true},
                      CheckCase{"RangeUpperBound", PhRange, "14", true}, CheckCase{"RangeInside", PhRange, "6.5", true},
                      CheckCase{"RangeAbove", PhRange, "14.01", false}, CheckCase{"RangeBelow", PhRange, "-0.1", false},
                      CheckCase{"RangeNotANumber", PhRange, "seven", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
