#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text as it travels between files and the program. Inside the program every
// text is UTF-8; files written on older machines are Windows-1252.
namespace TextEncoding {

bool IsValidUtf8(std::string_view bytes);

// The character at pos of a UTF-8 text; pos moves past it. A byte that does
// not begin a valid character (cut short, overlong, a surrogate, past
// U+10FFFF) reads as U+FFFD and pos moves by one.
char32_t NextUtf8Char(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a character; a surrogate or a value past
// U+10FFFF is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Windows-1252 both ways. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the
// same value, as the system's converter reads them, and those characters
// are written back as the same bytes.
char32_t Windows1252Char(unsigned char byte);
// The byte of a character; -1 when Windows-1252 has none for it.
int Windows1252Byte(char32_t cp);

// Each byte as its Windows-1252 character, in UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);

// The text of a file's bytes: UTF-8 (a leading byte-order mark dropped) when
// the bytes are valid UTF-8, else read as Windows-1252.
std::string DecodeFileBytes(std::string_view bytes);
// Where the text of a file's bytes starts when they are valid UTF-8 (past a
// byte-order mark): the text is then the bytes from there, read in place;
// npos when they are not UTF-8 (DecodeFileBytes converts them).
std::size_t Utf8TextStart(std::string_view bytes);

// Splits at CR LF, lone LF and lone CR. A line end after the last line adds
// no empty line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);

// The first n characters of a UTF-8 text (all of it when shorter).
std::string LeftChars(std::string_view text, std::size_t n);

}  // namespace TextEncoding
