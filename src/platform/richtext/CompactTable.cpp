/*
 * Stores a table's rich text in flat, append-only arrays. Cells are kept in row-major order, each
 * pointing at a contiguous range of paragraph records. Each paragraph points at a contiguous range
 * of runs, and each run at a slice of one shared text buffer. Character formats and cell looks are
 * interned as 16-bit ids in a TableFormats that several tables can share. Typing at a cell's end
 * extends it in place after OpenCell has moved its records to the end of the arrays. An edit
 * elsewhere decodes the cell into editable paragraphs, changes them and re-encodes them at the
 * end, leaving the old records unreferenced. A cell with no paragraphs reads as one empty
 * paragraph. Readers turn the records into plain text, RichText rows or a QTextTable.
 */
#include "CompactTable.h"

#include "TextFormats.h"

#include <QTextCursor>
#include <QTextTable>

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

namespace RichText {

using namespace detail;

namespace {

// Plain-text readers see a non-breaking space as a space and a line separator as a newline.
QString CellText(QStringView text) {
    QString s = text.toString();
    s.replace(QChar::Nbsp, u' ');
    s.replace(QChar::LineSeparator, u'\n');
    return s;
}

}  // namespace

// Id 0 in each list is a default, so a zero-initialised Cell or Run already refers to a valid
// format and look; WriteRows leaves cells with look 0 untouched.
TableFormats::TableFormats() {
    m_formats.emplace_back();  // 0: the character format of a new cell's paragraph
    m_looks.emplace_back();    // 0: a cell never given borders or shading
}

// The last returned id is tried first, so consecutive inserts with one format skip the linear
// scan. Equal formats share one id. Ids must fit 16 bits, and Fail is called once 65535 formats
// are held.
std::uint16_t TableFormats::InternFormat(const QTextCharFormat& format) {
    if (m_formats[m_lastFormat] == format) return m_lastFormat;
    for (std::size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i] == format) return m_lastFormat = static_cast<std::uint16_t>(i);
    }
    if (m_formats.size() >= std::numeric_limits<std::uint16_t>::max()) {
        Fail("InsertText", "A table cannot hold more character formats");
    }
    m_formats.push_back(format);
    return m_lastFormat = static_cast<std::uint16_t>(m_formats.size() - 1);
}

// Looks compare by value, so setting a cell's borders or shading to values another cell already
// has reuses that id; old ids are never removed.
std::uint16_t TableFormats::InternLook(const Look& look) {
    for (std::size_t i = 0; i < m_looks.size(); ++i) {
        if (m_looks[i] == look) return static_cast<std::uint16_t>(i);
    }
    if (m_looks.size() >= std::numeric_limits<std::uint16_t>::max()) {
        Fail("SetCellBorders", "A table cannot hold more cell formats");
    }
    m_looks.push_back(look);
    return static_cast<std::uint16_t>(m_looks.size() - 1);
}

// The widths are padded with 0, or cut, to one per column. Cells start zero-initialised: no
// paragraphs and look 0.
CompactTable::CompactTable(int rows, int columns, std::vector<std::int32_t> widths, std::int32_t windowWidth,
                           std::shared_ptr<TableFormats> formats)
    : m_rows(rows),
      m_columns(columns),
      m_widths(std::move(widths)),
      m_windowWidth(windowWidth),
      m_cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)),
      m_formats(std::move(formats)) {
    m_widths.resize(static_cast<std::size_t>(columns), 0);
    // A paragraph and a run a cell, for the rows the report knows it writes.
    m_paragraphs.reserve(m_cells.size());
    m_runs.reserve(m_cells.size());
}

// Raw bytes of the window width followed by each column width, in machine byte order, so two
// tables with the same layout give equal strings; 3 columns give 4 + 12 = 16 bytes.
std::string CompactTable::Shape() const {
    std::string shape;
    shape.append(reinterpret_cast<const char*>(&m_windowWidth), sizeof m_windowWidth);
    shape.append(reinterpret_cast<const char*>(m_widths.data()), m_widths.size() * sizeof(std::int32_t));
    return shape;
}

// Row-major: with 4 columns, cell (2, 1) is at 2 * 4 + 1 = 9. There is no range check here; public
// setters call CheckCell first.
std::size_t CompactTable::Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
}

void CompactTable::CheckCell(int row, int column, const char* procedure) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) {
        Fail(procedure, "Cell (" + std::to_string(row) + ", " + std::to_string(column) + ") does not exist");
    }
}

// at() throws std::out_of_range for a column outside the widths.
void CompactTable::SetWidth(int column, std::int32_t width) {
    m_widths.at(static_cast<std::size_t>(column)) = width;
    ++m_version;
}

// The width is kept for rows appended later and written into the left and right borders of every
// existing cell, keeping their other borders. Each cell's look is re-interned.
void CompactTable::SetVerticalLines(std::int32_t width) {
    m_verticalLines = width;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            CellBorders borders = Borders(r, c);
            borders.left = width;
            borders.right = width;
            SetBorders(r, c, borders);
        }
    }
}

// Comparing count with kMaxTableRows - m_rows keeps the sum from overflowing; the message widens
// to long for the same reason.
void CompactTable::AppendRows(int count) {
    if (count < 0 || count > kMaxTableRows - m_rows) {
        Fail("AppendTableRows", "A table cannot have " + std::to_string(m_rows + static_cast<long>(count)) + " rows");
    }
    // New cells start plain but for the table's vertical lines.
    Look plain;
    if (m_verticalLines) {
        plain.borders = {*m_verticalLines, *m_verticalLines, 0, 0};
        plain.bordersSet = true;
    }
    // All appended cells share this one look, so appending any number of rows adds at most one
    // look.
    const std::uint16_t look = m_formats->InternLook(plain);
    m_cells.resize(m_cells.size() + static_cast<std::size_t>(count) * static_cast<std::size_t>(m_columns),
                   Cell{0, 0, look});
    m_rows += count;
    ++m_version;
}

CellBorders CompactTable::Borders(int row, int column) const {
    CheckCell(row, column, "GetCellBorders");
    return m_formats->LookAt(m_cells[Index(row, column)].look).borders;
}

// The cell's look is copied, changed and re-interned, because the stored look may be shared with
// other cells and other tables.
void CompactTable::SetBorders(int row, int column, const CellBorders& borders) {
    CheckCell(row, column, "SetCellBorders");
    Cell& cell = m_cells[Index(row, column)];
    Look look = m_formats->LookAt(cell.look);
    look.borders = borders;
    look.bordersSet = true;
    cell.look = m_formats->InternLook(look);
    ++m_version;
}

// nullopt when the cell was never shaded.
std::optional<std::uint32_t> CompactTable::Shading(int row, int column) const {
    CheckCell(row, column, "GetCellShading");
    return m_formats->LookAt(m_cells[Index(row, column)].look).shading;
}

void CompactTable::SetShading(int row, int column, std::uint32_t rgb) {
    CheckCell(row, column, "SetCellShading");
    Cell& cell = m_cells[Index(row, column)];
    Look look = m_formats->LookAt(cell.look);
    look.shading = rgb;
    cell.look = m_formats->InternLook(look);
    ++m_version;
}

// The length in UTF-16 units, summed over the paragraph's runs.
int CompactTable::ParagraphLength(const Paragraph& paragraph) const {
    int length = 0;
    for (std::uint32_t r = paragraph.firstRun; r < paragraph.firstRun + paragraph.runCount; ++r) {
        length += static_cast<int>(m_runs[r].length);
    }
    return length;
}

// An empty cell ends at paragraph 0, offset 0. Otherwise the cursor sits after the last
// paragraph's text, e.g. a second paragraph with runs of 3 and 4 gives paragraph 1, offset 7.
CompactTable::CellCursor CompactTable::CellEnd(int row, int column) const {
    CheckCell(row, column, "PosTable");
    const Cell& cell = m_cells[Index(row, column)];
    if (cell.paragraphCount == 0) return CellCursor{row, column, 0, 0};
    const Paragraph& last = m_paragraphs[cell.firstParagraph + cell.paragraphCount - 1u];
    return CellCursor{row, column, cell.paragraphCount - 1, ParagraphLength(last)};
}

// This decides between the in-place path and the decode path of the edits; an empty cell is at its
// end only at (0, 0).
bool CompactTable::AtEnd(std::size_t cell, const CellCursor& cursor) const {
    const Cell& c = m_cells[cell];
    if (c.paragraphCount == 0) return cursor.paragraph == 0 && cursor.offset == 0;
    if (cursor.paragraph != c.paragraphCount - 1) return false;
    return cursor.offset == ParagraphLength(m_paragraphs[c.firstParagraph + cursor.paragraph]);
}

// m_openCell is the cell whose records were appended last, so its paragraphs and its last
// paragraph's runs are at the ends of the arrays and can grow by push_back. Any other cell is
// first copied there, which costs its size and leaves the old records unreferenced.
void CompactTable::OpenCell(std::size_t cell) {
    Cell& c = m_cells[cell];
    if (m_openCell == cell && c.paragraphCount > 0) return;
    if (c.paragraphCount == 0) {
        c.firstParagraph = static_cast<std::uint32_t>(m_paragraphs.size());
        c.paragraphCount = 1;
        Paragraph first;
        first.firstRun = static_cast<std::uint32_t>(m_runs.size());
        m_paragraphs.push_back(first);
    } else {
        // Copies the cell's records to the end, where it can grow.
        const std::uint32_t firstParagraph = static_cast<std::uint32_t>(m_paragraphs.size());
        for (std::uint16_t p = 0; p < c.paragraphCount; ++p) {
            Paragraph paragraph = m_paragraphs[c.firstParagraph + p];
            const std::uint32_t firstRun = static_cast<std::uint32_t>(m_runs.size());
            for (std::uint16_t r = 0; r < paragraph.runCount; ++r) m_runs.push_back(m_runs[paragraph.firstRun + r]);
            paragraph.firstRun = firstRun;
            m_paragraphs.push_back(paragraph);
        }
        c.firstParagraph = firstParagraph;
    }
    m_openCell = cell;
}

// Text is copied out of the shared buffer, and an empty cell decodes to one default paragraph so
// cursor paragraph 0 exists.
std::vector<CompactTable::EditParagraph> CompactTable::Decode(std::size_t cell) const {
    std::vector<EditParagraph> paragraphs;
    const Cell& c = m_cells[cell];
    for (std::uint16_t p = 0; p < c.paragraphCount; ++p) {
        const Paragraph& paragraph = m_paragraphs[c.firstParagraph + p];
        EditParagraph edit{paragraph, {}};
        for (std::uint16_t r = 0; r < paragraph.runCount; ++r) {
            const Run& run = m_runs[paragraph.firstRun + r];
            edit.runs.push_back(EditRun{m_text.mid(run.offset, run.length), run.format});
        }
        paragraphs.push_back(std::move(edit));
    }
    if (paragraphs.empty()) paragraphs.emplace_back();
    return paragraphs;
}

// New records and a fresh copy of the text are always appended, so m_text grows with every
// mid-cell edit. Empty runs are dropped here. The cell becomes the open one because its records
// are now last.
void CompactTable::Encode(std::size_t cell, const std::vector<EditParagraph>& paragraphs) {
    Cell& c = m_cells[cell];
    c.firstParagraph = static_cast<std::uint32_t>(m_paragraphs.size());
    c.paragraphCount = static_cast<std::uint16_t>(paragraphs.size());
    for (const EditParagraph& edit : paragraphs) {
        Paragraph paragraph = edit.attributes;
        paragraph.firstRun = static_cast<std::uint32_t>(m_runs.size());
        paragraph.runCount = 0;
        for (const EditRun& run : edit.runs) {
            if (run.text.isEmpty()) continue;
            AppendRuns(paragraph, static_cast<std::uint32_t>(m_text.size()), run.text.size(), run.format);
            m_text += run.text;
        }
        m_paragraphs.push_back(paragraph);
    }
    m_openCell = cell;
}

void CompactTable::AppendRuns(Paragraph& paragraph, std::uint32_t offset, qsizetype length, std::uint16_t format) {
    while (length > 0) {
        if (paragraph.runCount >= kMaxRunsInParagraph) {
            Fail("InsertText", "A table cell's paragraph cannot hold more formats");
        }
        const qsizetype piece = std::min(length, kMaxRunLength);
        m_runs.push_back(Run{offset, static_cast<std::uint16_t>(piece), format});
        ++paragraph.runCount;
        offset += static_cast<std::uint32_t>(piece);
        length -= piece;
    }
}

// Empty text returns before interning, so it adds no format to the shared list.
void CompactTable::InsertText(CellCursor& cursor, QStringView text, const QTextCharFormat& format) {
    if (text.isEmpty()) return;
    InsertText(cursor, text, m_formats->InternFormat(format));
}

void CompactTable::InsertText(CellCursor& cursor, QStringView text, std::uint16_t id) {
    CheckCell(cursor.row, cursor.column, "InsertText");
    if (text.isEmpty()) return;
    const std::size_t cell = Index(cursor.row, cursor.column);
    ++m_version;
    if (AtEnd(cell, cursor)) {
        OpenCell(cell);
        Cell& c = m_cells[cell];
        Paragraph& paragraph = m_paragraphs[c.firstParagraph + c.paragraphCount - 1u];
        Run* last = paragraph.runCount > 0 ? &m_runs[paragraph.firstRun + paragraph.runCount - 1u] : nullptr;
        // The text extends the last run only when the format matches, the run ends exactly at the
        // end of the buffer and the sum still fits. Example: typing "ab" then "cd" in one format
        // at a cell's end gives one run of length 4.
        if (last && last->format == id && last->offset + last->length == static_cast<std::uint32_t>(m_text.size()) &&
            last->length + text.size() <= kMaxRunLength) {
            last->length = static_cast<std::uint16_t>(last->length + text.size());
        } else {
            AppendRuns(paragraph, static_cast<std::uint32_t>(m_text.size()), text.size(), id);
        }
        m_text += text;
        cursor.offset += static_cast<int>(text.size());
        return;
    }
    std::vector<EditParagraph> paragraphs = Decode(cell);
    EditParagraph& paragraph = paragraphs.at(static_cast<std::size_t>(cursor.paragraph));
    // The scan stops at the first run whose length reaches the remaining offset. Example: runs
    // "ab", "cd" and offset 2 stop at "ab" and split it into "ab" and an empty tail. The new text
    // goes between them, and Encode drops the empty tail. Offset 0 inserts before the first run.
    int offset = cursor.offset;
    std::size_t at = 0;
    while (at < paragraph.runs.size() && offset > static_cast<int>(paragraph.runs[at].text.size())) {
        offset -= static_cast<int>(paragraph.runs[at].text.size());
        ++at;
    }
    if (at < paragraph.runs.size() && offset > 0) {
        EditRun& run = paragraph.runs[at];
        EditRun tail{run.text.mid(offset), run.format};
        run.text.truncate(offset);
        paragraph.runs.insert(paragraph.runs.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(tail));
        ++at;
    }
    paragraph.runs.insert(paragraph.runs.begin() + static_cast<std::ptrdiff_t>(at), EditRun{text.toString(), id});
    Encode(cell, paragraphs);
    cursor.offset += static_cast<int>(text.size());
}

void CompactTable::InsertParagraph(CellCursor& cursor, const QTextCharFormat& blockCharFormat, bool pageBreakBefore) {
    InsertParagraph(cursor, m_formats->InternFormat(blockCharFormat), pageBreakBefore);
}

// On the fast path, the new paragraph inherits the last one's attributes, such as alignment, but
// takes the given block format and page-break flag and starts with no runs.
void CompactTable::InsertParagraph(CellCursor& cursor, std::uint16_t id, bool pageBreakBefore) {
    CheckCell(cursor.row, cursor.column, "InsertText");
    const std::size_t cell = Index(cursor.row, cursor.column);
    ++m_version;
    if (AtEnd(cell, cursor)) {
        OpenCell(cell);
        Cell& c = m_cells[cell];
        Paragraph next = m_paragraphs[c.firstParagraph + c.paragraphCount - 1u];
        next.firstRun = static_cast<std::uint32_t>(m_runs.size());
        next.runCount = 0;
        next.blockFormat = id;
        next.pageBreakBefore = pageBreakBefore;
        m_paragraphs.push_back(next);
        ++c.paragraphCount;
        ++cursor.paragraph;
        cursor.offset = 0;
        return;
    }
    std::vector<EditParagraph> paragraphs = Decode(cell);
    const auto index = static_cast<std::size_t>(cursor.paragraph);
    EditParagraph& current = paragraphs.at(index);
    EditParagraph next{current.attributes, {}};
    next.attributes.blockFormat = id;
    next.attributes.pageBreakBefore = pageBreakBefore;
    // Unlike InsertText, the scan uses >=, so an offset on a run boundary moves to the next run.
    // Example: runs "ab", "cd" at offset 2 move all of "cd" to the new paragraph, and the empty
    // remainder is dropped by Encode. At the paragraph's end nothing moves.
    int offset = cursor.offset;
    std::size_t at = 0;
    while (at < current.runs.size() && offset >= static_cast<int>(current.runs[at].text.size())) {
        offset -= static_cast<int>(current.runs[at].text.size());
        ++at;
    }
    if (at < current.runs.size()) {
        EditRun& run = current.runs[at];
        next.runs.push_back(EditRun{run.text.mid(offset), run.format});
        run.text.truncate(offset);
        next.runs.insert(next.runs.end(), current.runs.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                         current.runs.end());
        current.runs.resize(at + 1);
    }
    paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(next));
    Encode(cell, paragraphs);
    ++cursor.paragraph;
    cursor.offset = 0;
}

// Alignment is stored plus one in three bits, so 0 means never set and readers treat it as Left.
// An empty cell is opened first so a paragraph record exists to hold it.
void CompactTable::SetAlignment(const CellCursor& cursor, Alignment alignment) {
    CheckCell(cursor.row, cursor.column, "SetAlignment");
    const std::size_t cell = Index(cursor.row, cursor.column);
    if (m_cells[cell].paragraphCount == 0) OpenCell(cell);
    const Cell& c = m_cells[cell];
    m_paragraphs.at(c.firstParagraph + static_cast<std::uint32_t>(cursor.paragraph)).alignment =
        static_cast<std::uint16_t>(static_cast<int>(alignment) + 1) & 7u;
    ++m_version;
}

// A page break is only ever set here, never cleared.
void CompactTable::SetParagraph(const CellCursor& cursor, Alignment alignment, bool pageBreakBefore) {
    SetAlignment(cursor, alignment);
    if (!pageBreakBefore) return;
    const Cell& c = m_cells[Index(cursor.row, cursor.column)];
    m_paragraphs.at(c.firstParagraph + static_cast<std::uint32_t>(cursor.paragraph)).pageBreakBefore = true;
}

// An empty cell still counts one paragraph, matching Decode and PlainText.
int CompactTable::ParagraphCount(int row, int column) const {
    return std::max<int>(1, m_cells[Index(row, column)].paragraphCount);
}

// An empty cell yields block format 0 and no runs.
CompactTable::ParagraphView CompactTable::ParagraphAt(int row, int column, int paragraph) const {
    const Cell& c = m_cells[Index(row, column)];
    if (c.paragraphCount == 0) return ParagraphView{0, 0, 0};
    const Paragraph& p = m_paragraphs[c.firstParagraph + static_cast<std::uint32_t>(paragraph)];
    return ParagraphView{p.blockFormat, p.firstRun, p.runCount};
}

Alignment CompactTable::AlignmentAt(int row, int column, int paragraph) const {
    const Cell& c = m_cells[Index(row, column)];
    if (c.paragraphCount == 0) return Alignment::Left;
    const Paragraph& p = m_paragraphs[c.firstParagraph + static_cast<std::uint32_t>(paragraph)];
    return p.alignment == 0 ? Alignment::Left : static_cast<Alignment>(p.alignment - 1);
}

// The view points into m_text and stays valid only until the buffer next grows.
CompactTable::RunView CompactTable::RunAt(std::uint32_t run) const {
    const Run& r = m_runs[run];
    return RunView{QStringView(m_text).mid(r.offset, r.length), r.format};
}

// Cells follow in row-major order, and each paragraph, including an empty cell's implicit one,
// starts on a new line. Example: a 1 × 2 table holding "a" and an empty cell gives "a\n". The
// reserve allows one separator per cell.
QString CompactTable::PlainText() const {
    QString out;
    out.reserve(m_text.size() + static_cast<qsizetype>(m_cells.size()));
    bool first = true;
    for (const Cell& cell : m_cells) {
        const int count = std::max<int>(1, cell.paragraphCount);
        for (int p = 0; p < count; ++p) {
            if (!first) out += u'\n';
            first = false;
            if (cell.paragraphCount == 0) continue;
            const Paragraph& paragraph = m_paragraphs[cell.firstParagraph + static_cast<std::uint32_t>(p)];
            for (std::uint16_t r = 0; r < paragraph.runCount; ++r) {
                const Run& run = m_runs[paragraph.firstRun + r];
                out += CellText(QStringView(m_text).mid(run.offset, run.length));
            }
        }
    }
    return out;
}

// Columns are separated by tabs and a cell's paragraphs by spaces; an empty cell adds nothing
// between its tabs.
QString CompactTable::RowText(int row) const {
    QString out;
    for (int c = 0; c < m_columns; ++c) {
        if (c > 0) out += u'\t';
        const Cell& cell = m_cells[Index(row, c)];
        for (std::uint16_t p = 0; p < cell.paragraphCount; ++p) {
            if (p > 0) out += u' ';
            const Paragraph& paragraph = m_paragraphs[cell.firstParagraph + p];
            for (std::uint16_t r = 0; r < paragraph.runCount; ++r) {
                const Run& run = m_runs[paragraph.firstRun + r];
                out += CellText(QStringView(m_text).mid(run.offset, run.length));
            }
        }
    }
    return out;
}

bool CompactTable::RowHasPageBreak(int row) const {
    for (int c = 0; c < m_columns; ++c) {
        const Cell& cell = m_cells[Index(row, c)];
        for (std::uint16_t p = 0; p < cell.paragraphCount; ++p) {
            if (m_paragraphs[cell.firstParagraph + p].pageBreakBefore) return true;
        }
    }
    return false;
}

// formats caches each format id's conversion across calls, so a format is converted by FromQt once
// per table. Object replacement characters are removed from the text, and an empty cell gets one
// default paragraph.
void CompactTable::RowCells(int r, std::vector<RichText::Cell>& row,
                            std::vector<std::optional<CharFormat>>& formats) const {
    row.clear();
    row.reserve(static_cast<std::size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c) {
        const Cell& cell = m_cells[Index(r, c)];
        RichText::Cell out;
        const Look& look = m_formats->LookAt(cell.look);
        out.borders = look.borders;
        out.shading = look.shading;
        for (std::uint16_t p = 0; p < cell.paragraphCount; ++p) {
            const Paragraph& paragraph = m_paragraphs[cell.firstParagraph + p];
            RichText::Paragraph para;
            para.alignment =
                paragraph.alignment == 0 ? Alignment::Left : static_cast<Alignment>(paragraph.alignment - 1);
            para.pageBreakBefore = paragraph.pageBreakBefore;
            for (std::uint16_t k = 0; k < paragraph.runCount; ++k) {
                const Run& run = m_runs[paragraph.firstRun + k];
                if (formats.size() <= run.format) formats.resize(static_cast<std::size_t>(run.format) + 1);
                std::optional<CharFormat>& format = formats[run.format];
                if (!format) format = FromQt(m_formats->Format(run.format));
                QString text = m_text.mid(run.offset, run.length);
                text.remove(QChar::ObjectReplacementCharacter);
                para.runs.push_back(RichText::Run{text.toStdString(), *format});
            }
            NormalizeRuns(para.runs);
            out.paragraphs.push_back(std::move(para));
        }
        if (out.paragraphs.empty()) out.paragraphs.emplace_back();
        row.push_back(std::move(out));
    }
}

// One cache serves all rows, so ToTable converts each format once.
Table CompactTable::ToTable() const {
    Table table;
    table.columnWidths = m_widths;
    table.rows.resize(static_cast<std::size_t>(m_rows));
    std::vector<std::optional<CharFormat>> formats;
    for (int r = 0; r < m_rows; ++r) RowCells(r, table.rows[static_cast<std::size_t>(r)], formats);
    return table;
}

// Writes rows first up to but not including last as a new table at the cursor. Example: first 10
// and last 13 give a 3-row table, with row 10 as its row 0. All inserts form one edit block, and
// the cursor ends just after the table.
QTextTable* CompactTable::WriteRows(QTextCursor& cursor, int first, int last) const {
    QTextTableFormat format = BaseTableFormat();
    ApplyWidths(format, m_widths, m_windowWidth);
    if (m_verticalLines) format.setProperty(kVerticalLinesProperty, *m_verticalLines);
    cursor.beginEditBlock();
    QTextTable* table = cursor.insertTable(last - first, m_columns, format);
    // The cells of a new table share one format; each look gives it once.
    std::unordered_map<std::uint16_t, QTextTableCellFormat> lookFormats;
    for (int r = first; r < last; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const Cell& cell = m_cells[Index(r, c)];
            QTextTableCell qcell = table->cellAt(r - first, c);
            if (cell.look != 0) {
                auto found = lookFormats.find(cell.look);
                if (found == lookFormats.end()) {
                    const Look& look = m_formats->LookAt(cell.look);
                    QTextTableCellFormat cf = qcell.format().toTableCellFormat();
                    if (look.bordersSet) ApplyBorders(cf, look.borders);
                    if (look.shading) cf.setBackground(FromRgb(*look.shading));
                    found = lookFormats.emplace(cell.look, cf).first;
                }
                qcell.setFormat(found->second);
            }
            if (cell.paragraphCount == 0) continue;
            QTextCursor at = qcell.firstCursorPosition();
            for (std::uint16_t p = 0; p < cell.paragraphCount; ++p) {
                const Paragraph& paragraph = m_paragraphs[cell.firstParagraph + p];
                QTextBlockFormat bf = at.blockFormat();
                // The first paragraph uses the block the new cell already has; later ones get a
                // new block with the paragraph's block format. The inherited page-break policy is
                // cleared so that only flagged paragraphs break.
                if (p > 0) {
                    bf.clearProperty(QTextFormat::PageBreakPolicy);
                    at.insertBlock(bf, m_formats->Format(paragraph.blockFormat));
                    bf = at.blockFormat();
                }
                if (paragraph.alignment != 0) bf.setAlignment(ToQt(static_cast<Alignment>(paragraph.alignment - 1)));
                if (paragraph.pageBreakBefore) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                at.setBlockFormat(bf);
                for (std::uint16_t k = 0; k < paragraph.runCount; ++k) {
                    const Run& run = m_runs[paragraph.firstRun + k];
                    at.insertText(m_text.mid(run.offset, run.length), m_formats->Format(run.format));
                }
            }
        }
    }
    cursor.endEditBlock();
    cursor.setPosition(table->lastPosition() + 1);
    return table;
}

// Releases spare capacity only; unreferenced records and text left by earlier edits stay.
void CompactTable::Squeeze() {
    m_cells.shrink_to_fit();
    m_paragraphs.shrink_to_fit();
    m_runs.shrink_to_fit();
    m_text.squeeze();
}

// True when a column with no positive width has a paragraph with at least one run. Runs are never
// empty, since empty text is never appended and Encode drops empty runs.
bool CompactTable::HasTextInColumnsWithoutWidth() const {
    for (int c = 0; c < m_columns; ++c) {
        if (m_widths[static_cast<std::size_t>(c)] > 0) continue;
        for (int r = 0; r < m_rows; ++r) {
            const Cell& cell = m_cells[Index(r, c)];
            for (std::uint16_t p = 0; p < cell.paragraphCount; ++p) {
                if (m_paragraphs[cell.firstParagraph + p].runCount > 0) return true;
            }
        }
    }
    return false;
}

}  // namespace RichText
