#pragma once

#include "RichDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RichText {

// RTF written a block at a time, a table a row at a time, so that a long
// report is written without holding a copy of it: plain 7-bit text with a
// colour table (colours in the order the text shows them); characters beyond
// ASCII as Windows-1252 escapes or Unicode escapes.
class RtfStream {
public:
    // endsWithPar: a paragraph mark follows (every paragraph but a last one
    // that ends the document without one).
    void AddParagraph(const Paragraph& paragraph, bool endsWithPar);
    void BeginTable(const std::vector<std::int32_t>& columnWidths);
    void AddRow(const std::vector<Cell>& row);
    void EndTable();
    // Room for about that many bytes of text, taken at once: a long text
    // is not copied as it grows, and room never written costs no memory.
    void Reserve(std::size_t bytes) { m_body.reserve(bytes); }
    // The whole RTF text; the stream is empty afterwards.
    std::string Finish();

private:
    void AddColor(std::optional<std::uint32_t> color);
    int ColorIndex(std::uint32_t color);
    void WriteParagraph(const Paragraph& paragraph, bool inTable);

    std::string m_body;
    std::vector<std::uint32_t> m_colors;
    std::vector<std::int32_t> m_widths;
};

// The document as RTF, written through an RtfStream.
std::string WriteRtf(const Document& document);

}  // namespace RichText
