/*
 * Converts between UTF-8, Windows-1252 bytes and code points, and splits and measures UTF-8 text.
 * DecodeUtf8 is the one strict decoder behind both validation and character reading.
 * DecodeFileBytes keeps valid UTF-8 as it is and otherwise reads each byte as Windows-1252. The
 * counting and slicing helpers expect valid UTF-8, since they only tell lead bytes from
 * continuation bytes.
 */
#include "TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace TextEncoding {

namespace {

// Decodes the character at pos into cp and moves pos past it; false, with
// pos unmoved, when the bytes there are not a valid UTF-8 character.
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
        cp = c;
        ++pos;
        return true;
    }
    std::size_t extra = 0;
    char32_t value = 0;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 and above only values
    // past U+10FFFF, so these ranges are rejected here.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        value = c & 0x07;
    } else {
        return false;
    }
    // The last continuation byte sits at pos + extra, which must lie inside the text; a sequence
    // cut off at the end fails.
    if (pos + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[pos + k]);
        if ((cc & 0xC0) != 0x80) return false;
        value = (value << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000) || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    cp = value;
    pos += extra + 1;
    return true;
}

// Characters of the bytes 0x80 to 0x9F; the five unassigned bytes keep
// their own value.
constexpr char32_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    char32_t cp = 0;
    const std::size_t n = bytes.size();
    while (pos < n) {
        // Plain ASCII, 32 bytes and then eight bytes at a time.
        while (pos + 32 <= n) {
            std::uint64_t words[4];
            std::memcpy(words, bytes.data() + pos, 32);
            // A set top bit in any of the 32 bytes marks non-ASCII and ends the bulk skip, leaving
            // the 8-byte check and then DecodeUtf8 one character at a time.
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) != 0) break;
            pos += 32;
        }
        if (pos == n) break;
        if (pos + 8 <= n) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + pos, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                pos += 8;
                continue;
            }
        }
        // Reached with a non-ASCII byte or fewer than eight bytes left; a 40-byte ASCII text takes
        // one 32-byte and one 8-byte skip and never gets here.
        if (!DecodeUtf8(bytes, pos, cp)) return false;
    }
    return true;
}

char32_t NextUtf8Char(std::string_view text, std::size_t& pos) {
    char32_t cp = 0;
    if (DecodeUtf8(text, pos, cp)) return cp;
    // pos must be below text.size(), since the byte there is read unchecked; an invalid byte is
    // consumed alone and reported as U+FFFD, so a reading loop always advances.
    ++pos;
    return 0xFFFD;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Values DecodeUtf8 would reject are written as U+FFFD, so the output stays valid UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Example: U+00E9 becomes 0xC0 | 0x03 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t Windows1252Char(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

int Windows1252Byte(char32_t cp) {
    // Bytes below 0x80 and from 0xA0 to 0xFF equal their code point; anything else must be found
    // in the table, or the result is -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) return 0x80 + i;
    }
    return -1;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) AppendUtf8(out, Windows1252Char(static_cast<unsigned char>(ch)));
    return out;
}

std::string DecodeFileBytes(std::string_view bytes) {
    // The byte-order mark is dropped even when the bytes after it prove invalid and are read as
    // Windows-1252.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

std::size_t Utf8TextStart(std::string_view bytes) {
    const std::size_t start = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // Returns the offset of the text after an optional mark, 0 or 3, or npos when the rest is not
    // valid UTF-8.
    return IsValidUtf8(bytes.substr(start)) ? start : std::string_view::npos;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        // CR, LF and CR LF each end one line: "a\r\n\r\nb" gives "a", "", "b". A final terminator
        // adds no empty line, and empty text gives no lines.
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (char ch : text) {
        // Counts each byte not of the form 10xxxxxx, so a stray byte in invalid text counts as one
        // character.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string LeftChars(std::string_view text, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The slice stops at the lead byte of character n, keeping characters whole: "héllo"
            // with n = 2 gives "hé", n = 0 gives "", and n past the end gives the whole text.
            if (count == n) return std::string(text.substr(0, i));
            ++count;
        }
    }
    return std::string(text);
}

}  // namespace TextEncoding
