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
    EXPECT_EQ(DecodeFileBytes("caf\xE9 \x93quoted\x94 \x80"),
              "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC");
}

TEST(TextEncodingTest, Utf8FileBytesAreReadInPlaceAsTheyDecode) {
    // Long ASCII runs are checked 32 and eight bytes at a time: faults just
    // after such runs and characters across the steps.
    const std::string run = "0123456789abcdef";
    constexpr std::size_t kNotUtf8 = std::string::npos;
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"\xEF\xBB\xBF", 3},
        {run, 0},
        {"\xEF\xBB\xBF" + run, 3},
        {run + "caf\xC3\xA9", 0},
        {"1234567\xC3\xA9" + run, 0},
        {run + run + "\xF0\x9F\x98\x80" + run, 0},
        {run + "\xE9", kNotUtf8},
        {run + run + run + "x\xE9" + run + run, kNotUtf8},
        {run + "\xE2\x80", kNotUtf8},
        {"\xEF\xBB\xBF" + run + "\x93q\x94", kNotUtf8},
    };
    for (const auto& [bytes, start] : cases) {
        EXPECT_EQ(Utf8TextStart(bytes), start) << bytes;
        if (start != kNotUtf8) {
            EXPECT_EQ(bytes.substr(start), DecodeFileBytes(bytes)) << bytes;
        }
    }
}

TEST(TextEncodingTest, RejectsMalformedUtf8) {
    EXPECT_TRUE(IsValidUtf8("plain \xE2\x80\xA8"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x80"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xF5\x80\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(IsValidUtf8("plain ascii text \xC0\xAF"));
    EXPECT_FALSE(IsValidUtf8("plain ascii text \xE2\x80"));
}

// Plain text whose length is a multiple of 32 bytes was checked one byte
// past its end (found by fuzz_rtf): the byte after the text decides nothing.
TEST(TextEncodingTest, LooksNoFurtherThanTheTextsEnd) {
    for (const std::size_t length : {32u, 64u, 96u}) {
        const std::string buffer = std::string(length, 'a') + "\xC3";
        const std::string_view text(buffer.data(), length);
        EXPECT_TRUE(IsValidUtf8(text)) << length;
        EXPECT_EQ(Utf8TextStart(text), 0u) << length;
        EXPECT_EQ(DecodeFileBytes(text), std::string(length, 'a')) << length;
    }
}

TEST(TextEncodingTest, CountsCharactersNotBytes) {
    EXPECT_EQ(CharCount("caf\xC3\xA9"), 4u);
    EXPECT_EQ(LeftChars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(LeftChars("ab", 5), "ab");
}

TEST(TextEncodingTest, UnassignedWindows1252BytesAreTheControlsOfTheSameValue) {
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(Windows1252Char(byte), static_cast<char32_t>(byte));
        EXPECT_EQ(Windows1252Byte(byte), byte);
    }
    EXPECT_EQ(DecodeFileBytes("a\x81z"), "a\xC2\x81z");
    // Every byte reads as a character that writes back as the same byte.
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(Windows1252Byte(Windows1252Char(static_cast<unsigned char>(byte))), byte) << byte;
    }
    EXPECT_EQ(Windows1252Byte(0x20AC), 0x80);
    EXPECT_EQ(Windows1252Byte(0x80), -1) << "U+0080 has no byte: 0x80 is the euro sign";
    EXPECT_EQ(Windows1252Byte(0x2603), -1);
}

TEST(TextEncodingTest, Utf8CharactersDecodeAndEncode) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::size_t pos = 0;
    std::vector<char32_t> chars;
    while (pos < text.size()) chars.push_back(NextUtf8Char(text, pos));
    EXPECT_THAT(chars, ElementsAre(U'a', 0xE9, 0x20AC, 0x1F600));
    std::string back;
    for (const char32_t c : chars) AppendUtf8(back, c);
    EXPECT_EQ(back, text);

    // Each byte that begins no valid character reads as U+FFFD.
    const std::string bad = "\xC0\xAF\xE2\x80";
    pos = 0;
    chars.clear();
    while (pos < bad.size()) chars.push_back(NextUtf8Char(bad, pos));
    EXPECT_THAT(chars, ElementsAre(0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD));
    std::string replaced;
    AppendUtf8(replaced, 0xD800);
    AppendUtf8(replaced, 0x110000);
    EXPECT_EQ(replaced, "\xEF\xBF\xBD\xEF\xBF\xBD");
}
