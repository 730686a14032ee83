/*
 * Tests the list, text and number helpers of Globals: duplicate-aware adding to vectors, counting
 * by name, splitting on a one-character delimiter, rounding to an increment, maxima and minima,
 * range sorting, padding, stripping, line-break replacement and path splitting. The fixture is a
 * logged test because some helpers raise RunTimeError and leave a pending user message.
 */
#include "support/TestSupport.h"

#include "core/Lists.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <gmock/gmock.h>

using namespace Globals;
using testing::ElementsAre;

class ListsTest : public testsupport::LoggedTest {};

// Add compares exactly, so "corn" is added beside "Corn" while a second "Corn" is skipped, by both
// Add and AddIfNeeded; Append always adds; the membership test is exact too, so a trailing blank
// misses.
TEST_F(ListsTest, AddSkipsExactDuplicatesAppendDoesNot) {
    std::vector<std::string> crops;
    AddStringToArray("Corn", crops);
    AddStringToArray("Corn", crops);
    AddStringToArrayIfNeeded("Corn", crops);
    AddStringToArray("corn", crops);
    EXPECT_THAT(crops, ElementsAre("Corn", "corn"));
    AppendStringToArray("Corn", crops);
    EXPECT_EQ(crops.size(), 3u);
    EXPECT_TRUE(IsStringInArray("corn", crops));
    EXPECT_FALSE(IsStringInArray("Corn ", crops));

    std::vector<std::int32_t> ids;
    AddLongToArray(7, ids);
    AddLongToArray(7, ids);
    AppendLongToArray(7, ids);
    EXPECT_THAT(ids, ElementsAre(7, 7));
    EXPECT_TRUE(IsLongInArray(7, ids));
}

// A new name is appended with its count and a known name has its count raised in place: Dairy 10
// then 3 gives 13, still ahead of Beef.
TEST_F(ListsTest, IncrementItemCountKeepsFirstAppearanceOrder) {
    std::vector<std::string> names;
    std::vector<std::int32_t> counts;
    IncrementItemCount("Dairy", 10, names, counts);
    IncrementItemCount("Beef", 5, names, counts);
    IncrementItemCount("Dairy", 3, names, counts);
    EXPECT_THAT(names, ElementsAre("Dairy", "Beef"));
    EXPECT_THAT(counts, ElementsAre(13, 5));
}

// Empty fields between delimiters are kept, but one trailing delimiter adds none, so "a|b||c|"
// gives four parts; empty text gives no parts; a two-character delimiter never matches and returns
// the text whole.
TEST_F(ListsTest, SplitStringParts) {
    const struct {
        const char* text;
        const char* delimiter;
        std::vector<std::string> parts;
    } cases[] = {
        {"a|b||c|", "|", {"a", "b", "", "c"}},
        {"", "|", {}},
        {"abc", "|", {"abc"}},
        {"|a", "|", {"", "a"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a::b", "::", {"a::b"}},  // only a one-character delimiter matches
    };
    // The output starts with a stale entry and the count at -1, so each case shows that both split
    // functions replace their output rather than add to it.
    for (const auto& c : cases) {
        std::vector<std::string> parts{"stale"};
        std::int32_t count = -1;
        SplitString2(c.text, c.delimiter, parts, count);
        EXPECT_EQ(parts, c.parts) << c.text;
        EXPECT_EQ(count, static_cast<std::int32_t>(c.parts.size())) << c.text;
        SplitString(c.text, c.delimiter, parts);
        EXPECT_EQ(parts, c.parts) << c.text;
    }
}

// Ties go to the even multiple: 12.5 / 5 = 2.5 rounds to 2, giving 10, while 17.5 / 5 = 3.5 rounds
// to 4, giving 20; 7.25 / 0.5 = 14.5 rounds to 14, giving 7.
TEST_F(ListsTest, RoundToIncrementSendsHalvesToEven) {
    EXPECT_EQ(RoundToIncrement(12.5, 5), 10);
    EXPECT_EQ(RoundToIncrement(17.5, 5), 20);
    EXPECT_EQ(RoundToIncrement(25, 10), 20);
    EXPECT_EQ(RoundToIncrement(35, 10), 40);
    EXPECT_EQ(RoundToIncrement(7.25, 0.5), 7.0);
}

// A zero increment raises with the source and description below and leaves the same text as the
// pending user message; 1e12 with increment 1 also raises because the quotient overflows.
TEST_F(ListsTest, RoundToIncrementRefusesIncrementOfZero) {
    try {
        RoundToIncrement(12.5, 0);
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "Cannot round a number to the nearest 0");
        EXPECT_EQ(e.Source(), "Globals.RoundToIncrement");
    }
    EXPECT_EQ(g_logFile.UserMessage(), "Cannot round a number to the nearest 0");
    EXPECT_THROW(RoundToIncrement(1e12, 1), RunTimeError);  // quotient overflows
}

// Both maxima return a rounded whole number and never less than 0: 2.5 becomes 2, 3.5 becomes 4,
// and all-negative input gives 0; the minimum of an empty list is 1.79E+308.
TEST_F(ListsTest, MaximaAndMinima) {
    EXPECT_EQ(GetMaxDbl(std::vector<double>{2.5, 1.2}), 2);
    EXPECT_EQ(GetMaxDbl(std::vector<double>{3.5}), 4);
    EXPECT_EQ(GetMaxDbl(std::vector<double>{-3, -1}), 0);
    EXPECT_EQ(GetMaxLong(std::vector<double>{2.5, 1.2}), 2);
    EXPECT_EQ(GetMaxLong(std::vector<double>{-3}), 0);
    EXPECT_EQ(GetMinDouble(std::vector<double>{2.5, 1.2}), 1.2);
    EXPECT_EQ(GetMinDouble(std::vector<double>{}), 1.79E+308);
}

// The two indices bound an inclusive range: 0 to 3 sorts all four, 1 to 2 leaves b alone because 3
// and 9 are already in order, and the reversed range 3 to 1 changes nothing.
TEST_F(ListsTest, SortLongArrayOverARange) {
    std::vector<std::int32_t> a{5, 3, 9, 1};
    SortLongArray(a, 0, 3);
    EXPECT_THAT(a, ElementsAre(1, 3, 5, 9));
    std::vector<std::int32_t> b{5, 3, 9, 1};
    SortLongArray(b, 1, 2);
    EXPECT_THAT(b, ElementsAre(5, 3, 9, 1));
    SortLongArray(b, 3, 1);
    EXPECT_THAT(b, ElementsAre(5, 3, 9, 1));
}

// Padding repeats only the first character of the pad text, falls back to blanks when the pad text
// is empty, and never shortens longer text; stripping drops apostrophes and turns commas into
// blanks.
TEST_F(ListsTest, TextHelpers) {
    EXPECT_EQ(PadTextWithChar("ab", 5, "-x"), "ab---");
    EXPECT_EQ(PadTextWithChar("ab", 5, ""), "ab   ");
    EXPECT_EQ(PadTextWithChar("abcdef", 3, "-"), "abcdef");
    EXPECT_EQ(PadRightWithSpaces("ab", 4), "ab  ");
    EXPECT_EQ(StripCommasAndQuotes("Smith's farm, north"), "Smiths farm  north");
    EXPECT_TRUE(IsCharInString("a:b", ':'));
    EXPECT_FALSE(IsCharInString("ab", ':'));
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
}

// A CR LF pair counts as one break, as do a lone CR, a lone LF and the Unicode line and paragraph
// separators; two pairs in a row give two blanks.
TEST_F(ListsTest, EveryLineBreakBecomesOneBlank) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"one\r\ntwo", "one two"},
        {"one\rtwo", "one two"},
        {"one\ntwo", "one two"},  // the character after a lone LF stays
        {"one\xE2\x80\xA8two\xE2\x80\xA9three", "one two three"},
        {"a\r\n\r\nb", "a  b"},
        {"no break", "no break"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceLineBreaksWithSpaces(c.in), c.out);
}

// A backslash or a slash both split folder from name. Here only the tv2 name loses its extension,
// while notes.html and b.c stay whole in the base with an empty extension. A name without a
// separator returns false and leaves all three outputs untouched.
TEST_F(ListsTest, SplitPathAndFileName) {
    const struct {
        const char* path;
        bool found;
        const char* folder;
        const char* base;
        const char* ext;
    } cases[] = {
        {R"(C:\plans\farm.tv2)", true, R"(C:\plans)", "farm", "tv2"},
        {"/home/planner/farm.tv2", true, "/home/planner", "farm", "tv2"},
        {"/home/planner/notes.html", true, "/home/planner", "notes.html", ""},
        {"/a/b.c", true, "/a", "b.c", ""},
        {"farm.tv2", false, "-", "-", "-"},
    };
    for (const auto& c : cases) {
        std::string folder = "-", base = "-", ext = "-";
        EXPECT_EQ(SplitPathAndFileName(c.path, folder, base, ext), c.found) << c.path;
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(ext, c.ext);
    }
}

TEST_F(ListsTest, EmptyCollectionRemovesEverything) {
    std::vector<std::string> items{"a", "b"};
    EmptyCollection(items);
    EXPECT_TRUE(items.empty());
}
