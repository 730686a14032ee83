/*
 * Checks how a db::Value turns into text, a 32-bit whole number, a double and a Boolean, including
 * the rounding, overflow and Null errors, and how DescribeQuery renders a query name with its
 * parameters for a log line.
 */
#include "DbTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using db::Value;
using dbtest::Failure;

namespace {

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and "12.5" gives 12.
// Whole numbers above 2147483647, such as 3000000000, overflow. Both -1 and 1 read as true, and
// true is written as -1.
TEST(DbValueTest, ConversionsFollowTheDocumentedRules) {
    // expected text, or the error number when the conversion fails.
    const struct {
        const char* what;
        std::function<std::string()> convert;
        std::string expected;
        // Zero when the conversion must succeed; otherwise the error number it must raise, and
        // expected is then not compared.
        std::uint32_t error;
    } cases[] = {
        {"whole number as text", [] { return Value(std::int64_t{42}).AsText(); }, "42", 0},
        {"number as text", [] { return Value(0.1 + 0.2).AsText(); }, "0.3", 0},
        {"large number as text", [] { return Value(1.5e20).AsText(); }, "1.5E+20", 0},
        {"text as text", [] { return Value("Corn, grain").AsText(); }, "Corn, grain", 0},
        {"null as text", [] { return Value().AsText(); }, "", ErrorNumber::kInvalidUseOfNull},
        {"null with replacement", [] { return Value().TextOr("none"); }, "none", 0},
        {"number with replacement", [] { return Value(2.5).TextOr("none"); }, "2.5", 0},
        {"half rounds down to even", [] { return std::to_string(Value(2.5).AsLong()); }, "2", 0},
        {"half rounds up to even", [] { return std::to_string(Value(3.5).AsLong()); }, "4", 0},
        {"negative half", [] { return std::to_string(Value(-2.5).AsLong()); }, "-2", 0},
        {"text half", [] { return std::to_string(Value("12.5").AsLong()); }, "12", 0},
        {"whole number past 32 bits", [] { return std::to_string(Value(std::int64_t{3000000000}).AsLong()); }, "",
         ErrorNumber::kOverflow},
        {"number past 32 bits", [] { return std::to_string(Value(1e10).AsLong()); }, "", ErrorNumber::kOverflow},
        {"null as whole number", [] { return std::to_string(Value().AsLong()); }, "", ErrorNumber::kInvalidUseOfNull},
        {"text as number", [] { return std::to_string(Value(" 7.25 ").AsDouble()); }, "7.250000", 0},
        {"word as number", [] { return std::to_string(Value("abc").AsDouble()); }, "", ErrorNumber::kTypeMismatch},
        {"null as number", [] { return std::to_string(Value().AsDouble()); }, "", ErrorNumber::kInvalidUseOfNull},
        {"True as -1", [] { return std::to_string(Value(-1).AsBool()); }, "1", 0},
        {"True as 1", [] { return std::to_string(Value(1).AsBool()); }, "1", 0},
        {"False as 0", [] { return std::to_string(Value(0).AsBool()); }, "0", 0},
        {"True as text", [] { return std::to_string(Value("True").AsBool()); }, "1", 0},
        {"False as text", [] { return std::to_string(Value("false").AsBool()); }, "0", 0},
        {"written Boolean", [] { return std::to_string(Value(true).AsLong()); }, "-1", 0},
        {"word as Boolean", [] { return std::to_string(Value("maybe").AsBool()); }, "", ErrorNumber::kTypeMismatch},
        {"null as Boolean", [] { return std::to_string(Value().AsBool()); }, "", ErrorNumber::kInvalidUseOfNull},
    };
    for (const auto& c : cases) {
        std::string result;
        // Failure runs the lambda and hands back the RunTimeError it raised; a lambda that raises
        // nothing gives number 0, which the success cases expect.
        const RunTimeError e = Failure([&] { result = c.convert(); });
        EXPECT_EQ(e.Number(), c.error) << c.what << ": " << e.Description();
        if (c.error == 0) {
            // Only checked on success, since result keeps its empty start value when convert
            // throws.
            EXPECT_EQ(result, c.expected) << c.what;
        }
    }
    EXPECT_EQ(Failure([] { (void)Value().AsText(); }).Description(), "Invalid use of Null");
}

TEST(DbValueTest, DescribeQueryShowsTheValuesForLogLines) {
    EXPECT_EQ(db::Database::DescribeQuery("MaintCropQry", {{"prmCropName", "Corn"}}),
              "MaintCropQry [prmCropName = 'Corn']");
    // A text value is wrapped in single quotes with an inner quote left as it is ('O'Hara'), an
    // empty Value prints as Null and a double as 2.5.
    EXPECT_EQ(db::Database::DescribeQuery("TextureQry", {{"prmCounty", "O'Hara"}, {"prmMuSym", Value()}, {"n", 2.5}}),
              "TextureQry [prmCounty = 'O'Hara', prmMuSym = Null, n = 2.5]");
    // With no parameters the brackets are left out as well.
    EXPECT_EQ(db::Database::DescribeQuery("CornQry", {}), "CornQry");
}

}  // namespace
