#include "core/TextEncoding.h"

#include <gmock/gmock.h>

using namespace TextEncoding;
using testing::ElementsAre;

TEST(TextEncodingTest, SplitsAtEveryLineEndForm) {
    EXPECT_THAT(SplitLines("a\r\nb\nc\rd"), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(SplitLines("a\r\n\r\nb\r\n"), ElementsAre("a", "", "b"));
    EXPECT_THAT(SplitLines("a\n\rb"), ElementsAre("a", "", "b"));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextEncodingTest, FileBytesAreUtf8OrWindows1252) {
    EXPECT_EQ(DecodeFileBytes("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(DecodeFileBytes("\xEF\xBB\xBFplain"), "plain");
    // A lone 0xE9 is not UTF-8: the file is Windows-1252.
    EXPECT_EQ(DecodeFileBytes("caf\xE9 \x93quoted\x94 \x80"), "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC");
}

TEST(TextEncodingTest, RejectsMalformedUtf8) {
    EXPECT_TRUE(IsValidUtf8("plain \xE2\x80\xA8"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x80"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xF5\x80\x80\x80"));  // past U+10FFFF
}

TEST(TextEncodingTest, CountsCharactersNotBytes) {
    EXPECT_EQ(CharCount("caf\xC3\xA9"), 4u);
    EXPECT_EQ(LeftChars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(LeftChars("ab", 5), "ab");
}
