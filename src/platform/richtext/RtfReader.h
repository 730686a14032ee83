#pragma once

#include "RichDocument.h"

#include <cstddef>
#include <string_view>

namespace RichText {

// Bounds on what the reader takes from one RTF text.
inline constexpr std::size_t kMaxRtfBytes = 16 * 1024 * 1024;
inline constexpr int kMaxRtfGroupDepth = 100;
inline constexpr std::size_t kMaxRtfBlocks = 50000;  // paragraphs and table cells
inline constexpr int kMaxRtfColumns = 63;

// Reads RTF as untrusted input: text, bold, italic, underline, point size,
// colour, alignment, paragraphs, tables with cell borders and shading, and
// page breaks. Unknown control words and groups are skipped; fonts,
// pictures, objects, field instructions and everything else that is not
// text is ignored, and nothing is ever fetched. Malformed input gives the
// text that could be read. Groups nested deeper than kMaxRtfGroupDepth are
// skipped, and reading stops after kMaxRtfBlocks paragraphs and cells. A
// text that does not begin with "{\rtf" is taken as plain text. A text
// longer than kMaxRtfBytes fails with RunTimeError.
Document ReadRtf(std::string_view rtf);

// Reads RTF as ReadRtf does, but only a whole document: a text that does not
// begin with "{\rtf", whose groups do not balance, or that goes beyond the
// bounds above fails with RunTimeError saying why.
Document ReadWholeRtf(std::string_view rtf);

}  // namespace RichText
