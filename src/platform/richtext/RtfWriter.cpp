/*
 * Turns a RichText Document into one RTF string. WriteRtf walks the blocks and feeds each
 * paragraph, or each table row by row, to an RtfStream, which appends control words and escaped
 * text to its body. Colours are collected as the body is written, and each new 24-bit value gets
 * the next \cf or \clcbpat index. Because of that, the header with the colour table can only be
 * built in Finish, which puts it in front of the body and closes the outer group. Text is written
 * as 7-bit characters, and everything else is escaped.
 */
#include "RtfWriter.h"

#include "core/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace RichText {
namespace {

void AppendUnicodeEscape(std::string& out, char32_t unit) {
    // \uN takes a signed 16-bit number, followed by one fallback character.
    const int n = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out += "\\u" + std::to_string(n) + "?";
}

void AppendEscapedText(std::string& out, std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = TextEncoding::NextUtf8Char(text, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp == 0x2028) {
            out += "\\line ";
        } else if (cp == 0xA0) {
            out += "\\~";
        } else if (cp < 0x20 || cp == 0x7F) {
            // control characters are not text
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const int b = TextEncoding::Windows1252Byte(cp); b >= 0) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (v >> 10));
            AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnicodeEscape(out, cp);
        }
    }
}

// Writes a single-line border of the given width in twips on one cell side; a zero or negative
// width writes nothing, so that side has no border.
void AppendBorder(std::string& out, const char* side, std::int32_t width) {
    if (width <= 0) return;
    out += side;
    out += "\\brdrs\\brdrw" + std::to_string(width);
}

}  // namespace

// Keeps each distinct colour once, in order of first use, with the bits above the low 24 dropped;
// an empty optional adds nothing.
void RtfStream::AddColor(std::optional<std::uint32_t> color) {
    if (!color) return;
    const std::uint32_t c = *color & 0xFFFFFF;
    if (std::find(m_colors.begin(), m_colors.end(), c) == m_colors.end()) m_colors.push_back(c);
}

// The colour's number is its position in the list plus one, because the table written by Finish
// starts with an empty entry at index 0. Example: if red was seen first and blue second, blue is
// \cf2.
int RtfStream::ColorIndex(std::uint32_t color) {
    AddColor(color);
    const auto it = std::find(m_colors.begin(), m_colors.end(), color & 0xFFFFFF);
    return static_cast<int>(it - m_colors.begin()) + 1;
}

// Each run is its own group opened with \plain, so its formats do not carry into the next run; the
// space after the control words ends the last one before the text starts.
void RtfStream::WriteParagraph(const Paragraph& paragraph, bool inTable) {
    std::string& out = m_body;
    out += "\\pard";
    if (inTable) out += "\\intbl";
    if (paragraph.pageBreakBefore) out += "\\pagebb";
    switch (paragraph.alignment) {
        case Alignment::Left:
            out += "\\ql";
            break;
        case Alignment::Center:
            out += "\\qc";
            break;
        case Alignment::Right:
            out += "\\qr";
            break;
        case Alignment::Justify:
            out += "\\qj";
            break;
    }
    out += ' ';
    for (const Run& run : paragraph.runs) {
        out += "{\\plain";
        if (run.format.pointSize > 0) {
            // Point sizes are written in half-points and rounded: 10.5 pt gives \fs21, and 11.25
            // pt gives \fs23.
            out += "\\fs" + std::to_string(static_cast<long>(std::lround(run.format.pointSize * 2)));
        }
        if (run.format.bold) out += "\\b";
        if (run.format.italic) out += "\\i";
        if (run.format.underline) out += "\\ul";
        if (run.format.color) out += "\\cf" + std::to_string(ColorIndex(*run.format.color));
        out += ' ';
        AppendEscapedText(out, run.text);
        out += '}';
    }
}

void RtfStream::AddParagraph(const Paragraph& paragraph, bool endsWithPar) {
    WriteParagraph(paragraph, false);
    if (endsWithPar) m_body += "\\par\r\n";
}

void RtfStream::BeginTable(const std::vector<std::int32_t>& columnWidths) { m_widths = columnWidths; }

void RtfStream::AddRow(const std::vector<Cell>& row) {
    // The colour table lists colours in the order the document shows them.
    for (const Cell& cell : row) {
        AddColor(cell.shading);
        for (const Paragraph& p : cell.paragraphs) {
            for (const Run& run : p.runs) AddColor(run.format.color);
        }
    }
    std::string& out = m_body;
    // Every row repeats its own definition: each cell's borders and shading, then its right edge
    // as a running total.
    out += "\\trowd\\trgaph108\\trleft0";
    std::int64_t right = 0;
    for (std::size_t c = 0; c < row.size(); ++c) {
        const Cell& cell = row[c];
        AppendBorder(out, "\\clbrdrt", cell.borders.top);
        AppendBorder(out, "\\clbrdrl", cell.borders.left);
        AppendBorder(out, "\\clbrdrb", cell.borders.bottom);
        AppendBorder(out, "\\clbrdrr", cell.borders.right);
        if (cell.shading) out += "\\clcbpat" + std::to_string(ColorIndex(*cell.shading));
        const std::int32_t width = c < m_widths.size() ? m_widths[c] : 0;
        // A missing or non-positive column width counts as 1440 twips, so widths {2000, 0} give
        // \cellx2000 and \cellx3440. The total is kept in 64 bits.
        right += width > 0 ? width : 1440;
        out += "\\cellx" + std::to_string(right);
    }
    out += "\r\n";
    for (const Cell& cell : row) {
        for (std::size_t p = 0; p < cell.paragraphs.size(); ++p) {
            // Paragraphs inside a cell are separated by \par; the last one is closed by \cell
            // instead.
            if (p > 0) out += "\\par\r\n";
            WriteParagraph(cell.paragraphs[p], true);
        }
        // An empty cell still needs a table paragraph before its \cell mark.
        if (cell.paragraphs.empty()) out += "\\pard\\intbl ";
        out += "\\cell\r\n";
    }
    out += "\\row\r\n";
}

// The \pard after the last \row takes the text that follows out of the table's paragraph settings.
void RtfStream::EndTable() { m_body += "\\pard\r\n"; }

std::string RtfStream::Finish() {
    // The header is built only now because the colour table must hold every colour the body used.
    std::string header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
    header += "{\\colortbl;";
    for (const std::uint32_t c : m_colors) {
        header += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                  std::to_string(c & 0xFF) + ";";
    }
    header += "}\r\n";
    // The header goes in front of the body where it lies, not into a copy.
    std::string out = std::move(m_body);
    m_body = std::string();
    // Grows the body's buffer at most once, so the insert at the front shifts the body within that
    // buffer and does not need to grow it again.
    if (out.capacity() < out.size() + header.size() + 1) out.reserve(out.size() + header.size() + 1);
    out.insert(0, header);
    out += "}";
    return out;
}

std::string WriteRtf(const Document& document) {
    RtfStream stream;
    for (std::size_t i = 0; i < document.blocks.size(); ++i) {
        const Block& block = document.blocks[i];
        if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
            // Only a final paragraph can go without a closing \par, and only when the document has
            // no trailing break.
            const bool last = i + 1 == document.blocks.size();
            stream.AddParagraph(*paragraph, !last || document.trailingBreak);
        } else {
            const Table& table = std::get<Table>(block);
            stream.BeginTable(table.columnWidths);
            for (const auto& row : table.rows) stream.AddRow(row);
            stream.EndTable();
        }
    }
    return stream.Finish();
}

}  // namespace RichText
