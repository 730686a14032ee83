#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The rich text that report windows exchange, as plain values: paragraphs of
// styled runs and tables, in document order. The RTF reader produces it, the
// RTF writer consumes it, and a report window converts it to and from its
// document. Texts are UTF-8; colours are 0xRRGGBB.
namespace RichText {

enum class Alignment { Left, Center, Right, Justify };

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double pointSize = 0;  // 0: the window's default size
    std::optional<std::uint32_t> color;
    bool operator==(const CharFormat&) const = default;
};

struct Run {
    std::string text;  // U+2028 is a line break inside the paragraph
    CharFormat format;
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    bool pageBreakBefore = false;
    std::vector<Run> runs;
    bool operator==(const Paragraph&) const = default;
};

// Border widths in twips; 0 is no border.
struct CellBorders {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    bool operator==(const CellBorders&) const = default;
};

struct Cell {
    std::vector<Paragraph> paragraphs;  // at least one
    CellBorders borders;
    std::optional<std::uint32_t> shading;
    bool operator==(const Cell&) const = default;
};

struct Table {
    std::vector<std::int32_t> columnWidths;  // twips; 0 where not set
    std::vector<std::vector<Cell>> rows;     // every row has columnWidths.size() cells
    bool operator==(const Table&) const = default;
};

using Block = std::variant<Paragraph, Table>;

struct Document {
    std::vector<Block> blocks;
    // The last block is a paragraph ended by a paragraph mark, so that text
    // written after it starts a new paragraph.
    bool trailingBreak = false;
    bool operator==(const Document&) const = default;
};

// The text of a document: one line per paragraph, table cells in row order
// with a tab between the cells of a row.
std::string PlainText(const Document& document);

// Consecutive runs of the same format joined, empty runs dropped.
void NormalizeRuns(std::vector<Run>& runs);

}  // namespace RichText
