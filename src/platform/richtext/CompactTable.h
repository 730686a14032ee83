#pragma once

#include "RichDocument.h"

#include <QString>
#include <QTextCharFormat>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTextCursor;
class QTextTable;

namespace RichText {

// The character formats and cell looks (borders and shading) of a window's
// compact tables, each stored once and named by number, so that tables of
// one window can share what was measured of them.
class TableFormats {
public:
    TableFormats();
    struct Look {
        CellBorders borders;
        bool bordersSet = false;
        std::optional<std::uint32_t> shading;
        bool operator==(const Look&) const = default;
    };
    std::uint16_t InternFormat(const QTextCharFormat& format);
    std::uint16_t InternLook(const Look& look);
    const QTextCharFormat& Format(std::uint16_t id) const { return m_formats[id]; }
    // Tables of the same shape (column widths) lay out alike.
    std::string Shape() const;
    const Look& LookAt(std::uint16_t id) const { return m_looks[id]; }

private:
    std::vector<QTextCharFormat> m_formats;
    std::vector<Look> m_looks;
    std::uint16_t m_lastFormat = 0;
};

// A report table kept outside Qt's document: every cell's paragraphs and runs
// in a few flat arrays over one text, formats and cell looks stored once each.
// The shown document holds the table as one object character (TableObject.h);
// a real QTextTable is made from it only for the rows being drawn, and for
// printing. Cells are written through a CellCursor; writing at the end of the
// cell written last appends in place, anywhere else the cell is rewritten at
// the end of the arrays.
class CompactTable {
public:
    // A position in a cell: paragraph and character offset in it.
    struct CellCursor {
        int row = 0;
        int column = 0;
        int paragraph = 0;
        int offset = 0;
    };

    CompactTable(int rows, int columns, std::vector<std::int32_t> widths, std::int32_t windowWidth,
                 std::shared_ptr<TableFormats> formats);

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    // Bumped by every change; layouts made for an older one are stale.
    std::uint64_t Version() const { return m_version; }

    const std::vector<std::int32_t>& Widths() const { return m_widths; }
    std::int32_t WindowWidth() const { return m_windowWidth; }
    void SetWidth(int column, std::int32_t width);
    std::optional<std::int32_t> VerticalLines() const { return m_verticalLines; }
    // Every cell gets left and right borders of that width, and so do the
    // cells of rows appended later.
    void SetVerticalLines(std::int32_t width);
    void AppendRows(int count);

    CellBorders Borders(int row, int column) const;
    void SetBorders(int row, int column, const CellBorders& borders);
    std::optional<std::uint32_t> Shading(int row, int column) const;
    void SetShading(int row, int column, std::uint32_t rgb);

    CellCursor CellStart(int row, int column) const { return CellCursor{row, column, 0, 0}; }
    CellCursor CellEnd(int row, int column) const;
    // Text without paragraph marks, in one character format.
    void InsertText(CellCursor& cursor, QStringView text, const QTextCharFormat& format);
    // The same with a format of the window's TableFormats.
    void InsertText(CellCursor& cursor, QStringView text, std::uint16_t format);
    // Splits the paragraph at the cursor; the new one keeps its alignment and
    // has the given character format for an empty line.
    void InsertParagraph(CellCursor& cursor, const QTextCharFormat& blockCharFormat, bool pageBreakBefore = false);
    void InsertParagraph(CellCursor& cursor, std::uint16_t blockCharFormat, bool pageBreakBefore = false);
    void SetAlignment(const CellCursor& cursor, Alignment alignment);
    // Sets the paragraph's alignment, and its page break when asked for.
    void SetParagraph(const CellCursor& cursor, Alignment alignment, bool pageBreakBefore);

    // What QTextDocument::toPlainText gives for the table's cells: every
    // paragraph of every cell, in order, one a line.
    QString PlainText() const;
    Table ToTable() const;
    // The cells of a row as plain values, into `row`; `formats` keeps each
    // character format's plain value by its number, for the rows after.
    void RowCells(int row, std::vector<RichText::Cell>& cells, std::vector<std::optional<CharFormat>>& formats) const;
    // A row's text: its cells' texts joined by tabs, a cell's paragraphs by
    // blanks.
    QString RowText(int row) const;
    // Whether a paragraph of the row starts a new page.
    bool RowHasPageBreak(int row) const;
    // Makes rows [first, last) as a real table at the cursor; the cursor ends
    // after it.
    QTextTable* WriteRows(QTextCursor& cursor, int first, int last) const;
    // True when a cell of a column without a width holds text: Qt sizes such
    // a column from all its rows.
    bool HasTextInColumnsWithoutWidth() const;

    // A cell's paragraphs as the layout reads them.
    struct ParagraphView {
        std::uint16_t blockFormat;
        std::uint32_t firstRun;
        std::uint16_t runCount;
    };
    struct RunView {
        QStringView text;
        std::uint16_t format;
    };
    int ParagraphCount(int row, int column) const;
    ParagraphView ParagraphAt(int row, int column, int paragraph) const;
    RunView RunAt(std::uint32_t run) const;
    Alignment AlignmentAt(int row, int column, int paragraph) const;
    std::uint16_t LookOf(int row, int column) const { return m_cells[Index(row, column)].look; }
    const QTextCharFormat& Format(std::uint16_t id) const { return m_formats->Format(id); }
    // Tables of the same shape (column widths) lay out alike.
    std::string Shape() const;
    // Gives back what the arrays hold beyond their contents: they grow by
    // doubling while a report is written.
    void Squeeze();

private:
    // Eight bytes each: a report holds hundreds of thousands.
    static constexpr int kMaxRunsInParagraph = 4095;
    static constexpr qsizetype kMaxRunLength = 0xFFFF;
    struct Paragraph {
        std::uint32_t firstRun = 0;
        std::uint16_t blockFormat = 0;  // 0: the format a new cell has
        std::uint16_t runCount : 12 = 0;
        std::uint16_t alignment : 3 = 0;  // Alignment + 1; 0: none set
        std::uint16_t pageBreakBefore : 1 = 0;
    };
    struct Run {
        std::uint32_t offset = 0;
        std::uint16_t length = 0;  // a longer text takes several runs
        std::uint16_t format = 0;
    };
    static_assert(sizeof(Paragraph) == 8 && sizeof(Run) == 8);
    struct Cell {
        std::uint32_t firstParagraph = 0;
        std::uint16_t paragraphCount = 0;  // 0: one empty paragraph
        std::uint16_t look = 0;            // 0: never given borders or shading
    };
    using Look = TableFormats::Look;
    // A cell's content while it is rewritten.
    struct EditRun {
        QString text;
        std::uint16_t format;
    };
    struct EditParagraph {
        Paragraph attributes;
        std::vector<EditRun> runs;
    };

    std::size_t Index(int row, int column) const;
    void CheckCell(int row, int column, const char* procedure) const;
    // Makes the cell the one written last, with at least one paragraph.
    void OpenCell(std::size_t cell);
    int ParagraphLength(const Paragraph& paragraph) const;
    // Appends the text of m_text [offset, offset + length) to the paragraph,
    // as runs of at most kMaxRunLength characters.
    void AppendRuns(Paragraph& paragraph, std::uint32_t offset, qsizetype length, std::uint16_t format);
    std::vector<EditParagraph> Decode(std::size_t cell) const;
    void Encode(std::size_t cell, const std::vector<EditParagraph>& paragraphs);
    bool AtEnd(std::size_t cell, const CellCursor& cursor) const;

    int m_rows;
    int m_columns;
    std::vector<std::int32_t> m_widths;
    std::int32_t m_windowWidth;
    std::optional<std::int32_t> m_verticalLines;
    std::vector<Cell> m_cells;
    std::vector<Paragraph> m_paragraphs;
    std::vector<Run> m_runs;
    QString m_text;
    std::shared_ptr<TableFormats> m_formats;
    std::size_t m_openCell = SIZE_MAX;
    std::uint64_t m_version = 0;
};

}  // namespace RichText
