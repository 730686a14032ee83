#pragma once

#include "RichDocument.h"

#include <string>

namespace RichText {

// The document as RTF: plain 7-bit text with a colour table; characters
// beyond ASCII as Windows-1252 escapes or Unicode escapes.
std::string WriteRtf(const Document& document);

}  // namespace RichText
