/*
 * Tests natural ordering of names, where digit runs compare by numeric value and other runs as
 * text, and tract:field names that compare by tract first. Chunkify splits a name into runs and
 * NaturalCompare orders two names through them. ExtractTractAndFieldName splits a compound name,
 * and CompareTractFieldName compares its parts.
 */
#include "support/TestSupport.h"

#include "core/NaturalOrder.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace Globals;
using testing::ElementsAre;

class NaturalOrderTest : public testsupport::LoggedTest {};

TEST_F(NaturalOrderTest, ChunksKeepBlanksAndRepeats) {
    std::vector<std::string> chunks;
    std::int32_t n = -1;
    // Digit and non-digit runs become separate chunks and their count comes back in n. A leading
    // space is its own chunk, but a name of spaces only yields no chunks.
    Chunkify("1-1", chunks, n);
    EXPECT_THAT(chunks, ElementsAre("1", "-", "1"));
    EXPECT_EQ(n, 3);
    Chunkify(" 12", chunks, n);
    EXPECT_THAT(chunks, ElementsAre(" ", "12"));
    Chunkify("   ", chunks, n);
    EXPECT_TRUE(chunks.empty());
    EXPECT_EQ(n, 0);
}

TEST_F(NaturalOrderTest, PairsInOrder) {
    const struct {
        const char* first;
        const char* second;
        int result;
    } cases[] = {
        {"Field 2", "Field 10", -1},
        {"Field 10", "Field 10a", -1},
        {"10", "A", -1},
        {"A", "a", -1},
        {"B", "a", -1},
        {"1-1", "1-2", -1},
        {"A1B1", "A1B", -1},
        {"007", "7", 0},
        {"Tract 007", "Tract 7", 0},
        {"Field", "Field1", 1},
        {"Field", "FieldA", -1},
        {"", "   ", 0},
        {" ", "1", 1},
        {" ", "A", -1},
        {"Field 10", "Field 2", 1},
    };
    // Each pair is checked in both orders, so the results must be mirror images. Leading zeros do
    // not matter (007 equals 7), digits come before letters, and any uppercase letter comes before
    // a lowercase one, as B before a shows.
    for (const auto& c : cases) {
        EXPECT_EQ(NaturalCompare(c.first, c.second), c.result) << c.first << " / " << c.second;
        EXPECT_EQ(NaturalCompare(c.second, c.first), -c.result) << c.second << " / " << c.first;
    }
}

TEST_F(NaturalOrderTest, SortsFieldNamesAsPeopleCount) {
    std::vector<std::string> names{"Field 10a", "Field 10", "Field 2", "Field 1"};
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return NaturalCompare(a, b) < 0; });
    EXPECT_THAT(names, ElementsAre("Field 1", "Field 2", "Field 10", "Field 10a"));
}

TEST_F(NaturalOrderTest, CompoundNamesCompareTractFirst) {
    // The field decides only when the tracts tie, so T2 precedes T10 even though Z follows A. A
    // trailing colon on one name still compares equal.
    EXPECT_EQ(CompareTractFieldName("T1:F10", "T1:F9"), 1);
    EXPECT_EQ(CompareTractFieldName("T2:Z", "T10:A"), -1);
    EXPECT_EQ(CompareTractFieldName("T1:F1:", "T1:F1"), 0);
    std::string tract, field;
    ExtractTractAndFieldName(":F1", tract, field);
    EXPECT_EQ(tract, "");
    EXPECT_EQ(field, "F1");
}

TEST_F(NaturalOrderTest, MalformedCompoundNameIsRefused) {
    for (const char* bad : {"T1", "T1:F1:X"}) {
        std::string tract, field;
        try {
            ExtractTractAndFieldName(bad, tract, field);
            FAIL() << bad;
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.Description(), std::string(bad) + " is not in tract:field format");
        }
    }
    EXPECT_THROW(CompareTractFieldName("T1:F1", "T1"), RunTimeError);
}

TEST_F(NaturalOrderTest, NumberTooLargeForWholeNumberFails) {
    // The largest 32-bit signed value still compares, but a longer digit run throws.
    EXPECT_EQ(NaturalCompare("Field 2147483647", "Field 2147483646"), 1);
    EXPECT_THROW(NaturalCompare("Field 99999999999", "Field 1"), RunTimeError);
    // The procedures pass an empty sentence: ": " and the description.
    EXPECT_EQ(g_logFile.UserMessage(), ": Overflow");
}
