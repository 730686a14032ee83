#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text as it travels between files and the program. Inside the program every
// text is UTF-8; files written on older machines are Windows-1252.
namespace TextEncoding {

bool IsValidUtf8(std::string_view bytes);

// Each byte as its Windows-1252 character, in UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);

// The text of a file's bytes: UTF-8 (a leading byte-order mark dropped) when
// the bytes are valid UTF-8, else read as Windows-1252.
std::string DecodeFileBytes(std::string_view bytes);

// Splits at CR LF, lone LF and lone CR. A line end after the last line adds
// no empty line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);

// The first n characters of a UTF-8 text (all of it when shorter).
std::string LeftChars(std::string_view text, std::size_t n);

}  // namespace TextEncoding
