/*
 * Writes report text into a QTextDocument through a cursor-based interface, then reads it back as
 * Document values, RTF or plain text, and prints it. In compact mode a table is not a QTextTable:
 * it is a CompactTable kept in m_compact, standing in the document as a one-character object block
 * whose property holds its index, and TableObject draws it. Otherwise tables are real QTextTables
 * listed in m_tables. m_cursorTable decides whether writes go to the document cursor or to a cell
 * cursor (row, column, paragraph, offset) in a compact table. BeginEdit and EndEdit nest one Qt
 * edit block, compact-table changes reach the layout through per-table version numbers when the
 * outermost edit ends, and readers call FlushEdit first so that an open edit is laid out.
 */
#include "RichTextWindow.h"

#include "CompactTable.h"
#include "PrintLayout.h"
#include "ReportPrinter.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "TableObject.h"
#include "TextFormats.h"

#include "core/RunTimeError.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QTextTable>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace RichText {

using namespace detail;

namespace {

// Room a table cell of RTF takes at most, borders and text (about 90 bytes in
// the reports).
constexpr std::size_t kRtfCellRoom = 192;

// A compact table's block holds only the object replacement character and the block separator,
// hence length 2; the first fragment's object type confirms it. An invalid block, such as next()
// past the end, never counts.
bool IsCompactTableBlock(const QTextBlock& block) {
    if (!block.isValid() || block.length() != 2) return false;
    const QTextBlock::iterator it = block.begin();
    return !it.atEnd() && it.fragment().charFormat().objectType() == kCompactTableObject;
}

// Meant for blocks that passed IsCompactTableBlock; the number may still lie outside m_compact, so
// callers check it or go through CompactAt.
int CompactTableNumber(const QTextBlock& block) {
    return block.begin().fragment().charFormat().intProperty(kCompactTableProperty);
}

// A paragraph format without what only the layout of compact tables needs.
QTextBlockFormat Plain(QTextBlockFormat format) {
    // Only a paragraph that UpdateCollapsed marked had its line height forced, so only then are
    // the height properties removed; a line height set on any other paragraph stays.
    if (format.hasProperty(kCollapsedProperty)) {
        format.clearProperty(kCollapsedProperty);
        format.clearProperty(QTextFormat::LineHeight);
        format.clearProperty(QTextFormat::LineHeightType);
    }
    return format;
}

// Non-breaking spaces read as spaces and line separators, which are breaks inside a paragraph,
// read as newlines.
QString PlainBlockText(const QTextBlock& block) {
    QString text = block.text();
    text.replace(QChar::Nbsp, u' ');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Declared ahead because cells and frames recurse into each other.
void AppendFrameParagraphs(QTextFrame* frame, std::vector<Paragraph>& out);

void AppendCellParagraphs(const QTextTableCell& cell, std::vector<Paragraph>& out) {
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            AppendFrameParagraphs(child, out);
        } else if (it.currentBlock().isValid()) {
            out.push_back(ReadBlock(it.currentBlock()));
        }
    }
}

// Nested frames and tables give their paragraphs in order.
void AppendFrameParagraphs(QTextFrame* frame, std::vector<Paragraph>& out) {
    // A merged cell is returned by cellAt at every position it spans, so it is read only at its
    // own top-left position, which gives each cell once.
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() == r && cell.column() == c) AppendCellParagraphs(cell, out);
            }
        }
        return;
    }
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            AppendFrameParagraphs(child, out);
        } else if (it.currentBlock().isValid()) {
            out.push_back(ReadBlock(it.currentBlock()));
        }
    }
}

}  // namespace

RichTextWindow::RichTextWindow()
    : m_owned(std::make_unique<QTextDocument>()), m_document(m_owned.get()), m_store(TableStore::Compact) {
    SetUp();
}

// With a null document the window makes and owns one. A document passed in is not owned and must
// outlive the window.
RichTextWindow::RichTextWindow(QTextDocument* document, TableStore tables) : m_document(document), m_store(tables) {
    if (!m_document) {
        m_owned = std::make_unique<QTextDocument>();
        m_document = m_owned.get();
    }
    SetUp();
}

// An edit still open is closed here, so the document is not left inside an edit block.
RichTextWindow::~RichTextWindow() {
    if (m_editDepth > 0) QTextCursor(m_document).endEditBlock();
}

// Clear calls this again, so each step must bear repeating: the format table is made only when
// missing, and the table object is made once and registered again.
void RichTextWindow::SetUp() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    m_document->setDefaultFont(font);
    QTextOption option = m_document->defaultTextOption();
    option.setTabStopDistance(48);  // half an inch
    m_document->setDefaultTextOption(option);
    // A report window is written by the program, never edited: no undo.
    m_document->setUndoRedoEnabled(false);
    if (!m_tableFormats) m_tableFormats = std::make_shared<TableFormats>();
    // Only a document shown elsewhere is laid out: the window's own document
    // is read, copied and printed (as a real document) but never shown.
    if (Compact() && !m_owned) {
        if (!m_tableObject) {
            // The lookup checks the index, so a table number with no table behind it yields
            // nullptr instead of reading past m_compact.
            m_tableObject = std::make_unique<TableObject>([this](int table) -> const CompactTable* {
                if (table < 0 || table >= static_cast<int>(m_compact.size())) return nullptr;
                return m_compact[static_cast<std::size_t>(table)].get();
            });
        }
        m_document->documentLayout()->registerHandler(kCompactTableObject, m_tableObject.get());
    }
    m_cursor = QTextCursor(m_document);
    m_cursorTable = -1;
    // Letter paper, portrait, no margins. Print changes only the orientation, and the report job
    // gives null margins 2 mm each.
    m_pageLayout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    ResetFormats();
}

// Bumping the version makes CharFormatId intern the format again instead of returning a stale id.
void RichTextWindow::ResetFormats() {
    m_charFormat = QTextCharFormat();
    ++m_charFormatVersion;
    m_charFormat.setFontWeight(QFont::Normal);
    m_charFormat.setFontItalic(false);
    m_charFormat.setFontUnderline(false);
}

// The width in twips is divided among the columns of new tables and is the base of their
// percentage widths, so 0 would divide by zero there.
void RichTextWindow::SetWidth(std::int32_t twips) {
    if (twips <= 0) Fail("SetWidth", "A window width must be greater than 0");
    m_width = twips;
}

void RichTextWindow::Clear() {
    // Cleared inside an edit, the document tells its layout that all of it is
    // new when the edit ends, and a view lays it out lazily from the top.
    m_document->clear();
    // Every per-table vector is emptied because table numbers start again from 0.
    m_tables.clear();
    m_compact.clear();
    m_tableFormats.reset();
    // The old id belonged to the dropped format table; this value differs from the current
    // version, so CharFormatId interns again into the new table that SetUp makes.
    m_formatIdVersion = UINT64_MAX;
    m_laidOutVersion.clear();
    m_tablesInLayout = 0;
    m_squeezedVersion.clear();
    m_tablesChanged = false;
    if (m_tableObject) m_tableObject->Reset();
    SetUp();
}

// Only the outermost BeginEdit opens a Qt edit block; nested calls only count.
void RichTextWindow::BeginEdit() {
    if (m_editDepth++ == 0) QTextCursor(m_document).beginEditBlock();
}

void RichTextWindow::EndEdit() {
    // An EndEdit without a matching BeginEdit is ignored.
    if (m_editDepth == 0) return;
    if (--m_editDepth == 0) {
        // The tables written in the edit keep only what they hold.
        m_squeezedVersion.resize(m_compact.size(), 0);
        bool squeezed = false;
        for (std::size_t i = 0; i < m_compact.size(); ++i) {
            // A table unchanged since its last squeeze is skipped, so each table is squeezed once
            // per change, not at every edit's end.
            const std::uint64_t version = m_compact[i]->Version() + 1;
            if (m_squeezedVersion[i] == version) continue;
            m_squeezedVersion[i] = version;
            m_compact[i]->Squeeze();
            squeezed = true;
        }
        // What the arrays gave back goes back to the system.
        if (squeezed) malloc_trim(0);
        HandEditToLayout();
    }
}

// Const so that FlushEdit can call it from readers; the bookkeeping members it changes are
// mutable.
void RichTextWindow::HandEditToLayout() const {
    // The tables written in the edit are laid out with it, as they are now.
    // Marking one dirty before the edit ends would hand the layout the edit
    // in pieces: Qt's layout may then finish inside a piece without telling
    // the views the document's final height, and their scroll bars keep the
    // height they estimated while it was under way.
    m_laidOutVersion.resize(m_compact.size(), 0);
    // Only tables added since the last handoff are recorded at their current version, since the
    // layout meets them as new when the edit block ends; older tables are left for
    // RelayoutChangedTables to compare.
    for (std::size_t i = m_tablesInLayout; i < m_compact.size(); ++i) {
        m_laidOutVersion[i] = m_compact[i]->Version() + 1;
    }
    m_tablesInLayout = m_compact.size();
    // Closes the block opened by BeginEdit or FlushEdit.
    QTextCursor(m_document).endEditBlock();
    // Those it had laid out before and that changed since, again.
    RelayoutChangedTables();
}

// Inside an edit the change is only flagged; the relayout waits for the edit's end.
void RichTextWindow::TablesChanged() {
    m_tablesChanged = true;
    if (m_editDepth == 0) RelayoutChangedTables();
}

void RichTextWindow::RelayoutChangedTables() const {
    if (!m_tablesChanged) return;
    m_tablesChanged = false;
    m_laidOutVersion.resize(m_compact.size(), 0);
    bool changed = false;
    // A cheap first pass stops at the first changed table, so a document is walked only when some
    // table changed.
    for (std::size_t i = 0; i < m_compact.size() && !changed; ++i) {
        changed = m_laidOutVersion[i] != m_compact[i]->Version() + 1;
    }
    if (!changed) return;
    // Each block is visited to find the object blocks; dirtying the object character makes the
    // layout ask TableObject for the table's size again.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (!IsCompactTableBlock(block)) continue;
        const auto number = static_cast<std::size_t>(CompactTableNumber(block));
        if (number >= m_compact.size()) continue;
        const std::uint64_t version = m_compact[number]->Version() + 1;
        if (m_laidOutVersion[number] == version) continue;
        m_laidOutVersion[number] = version;
        m_document->markContentsDirty(block.position(), 1);
    }
}

int RichTextWindow::TableCount() const { return static_cast<int>(Compact() ? m_compact.size() : m_tables.size()); }

// Fails for a number out of range. Tables are only appended until Clear and are held by
// unique_ptr, so a returned reference stays valid until then.
CompactTable& RichTextWindow::CompactAt(int table) const {
    if (table < 0 || table >= static_cast<int>(m_compact.size())) {
        Fail("TableAt", "Table " + std::to_string(table) + " does not exist");
    }
    return *m_compact[static_cast<std::size_t>(table)];
}

CompactTable& RichTextWindow::CompactAtCursor() const {
    if (m_cursorTable < 0) Fail("TableAtCursor", "The cursor is not in a table");
    return CompactAt(m_cursorTable);
}

// An empty paragraph next to a compact table is given a fixed line height of 0, so the table does
// not show a blank line above or below it. Once the paragraph gains text or loses that neighbour,
// it gets its plain format back. A length of 1 is the block separator alone.
void RichTextWindow::UpdateCollapsed(const QTextBlock& block) {
    if (!block.isValid() || IsCompactTableBlock(block)) return;
    const bool collapse =
        block.length() == 1 && (IsCompactTableBlock(block.next()) || IsCompactTableBlock(block.previous()));
    QTextBlockFormat format = block.blockFormat();
    // When the paragraph is already as wanted, no format is written, so the block is not changed
    // again.
    if (collapse == format.hasProperty(kCollapsedProperty)) return;
    if (collapse) {
        format.setProperty(kCollapsedProperty, true);
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    } else {
        format = Plain(format);
    }
    QTextCursor(block).setBlockFormat(format);
}

// The paragraph where writing began and the three around the cursor's paragraph are the ones whose
// emptiness or neighbours a write at the cursor can change at its edges. Windows without compact
// tables skip this.
void RichTextWindow::UpdateCollapsedAround(const QTextBlock& start) {
    if (m_compact.empty()) return;
    UpdateCollapsed(start);
    const QTextBlock current = m_cursor.block();
    UpdateCollapsed(current.previous());
    UpdateCollapsed(current);
    UpdateCollapsed(current.next());
}

// Fails inside a table, since compact tables do not nest.
int RichTextWindow::AddCompactTable(std::unique_ptr<CompactTable> table) {
    if (m_cursorTable >= 0) Fail("CreateTable", "A table cannot be placed in a table cell");
    const int number = static_cast<int>(m_compact.size());
    m_compact.push_back(std::move(table));
    // Where Qt would split the paragraph around a table: the text before the
    // cursor stays, the table follows, the rest goes to a new paragraph.
    const QTextBlock before = m_cursor.block();
    // The table gets a block of its own, so IsCompactTableBlock's length-2 test holds for it.
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat object;
    object.setObjectType(kCompactTableObject);
    object.setProperty(kCompactTableProperty, number);
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    // A new block after the object receives whatever is written next, which keeps the table's
    // block at length 2.
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    UpdateCollapsed(before);
    UpdateCollapsed(m_cursor.block());
    // Outside an edit the layout took the object at once, the table empty.
    if (m_editDepth == 0) m_tablesInLayout = m_compact.size();
    // Flagged so that the next relayout compares this table's version.
    m_tablesChanged = true;
    return number;
}

// The text is inserted in pieces split at paragraph marks and control characters, and the loop
// runs one step past the end to insert the last piece. Example: "a\r\nb\x01c" inserts "a", one
// paragraph (CR LF counts once), "b", then "c"; the \x01 is dropped and tabs are kept.
void RichTextWindow::InsertCompactText(QStringView text) {
    CompactTable& table = CompactAtCursor();
    CompactTable::CellCursor cursor{m_cursorRow, m_cursorColumn, m_cellParagraph, m_cellOffset};
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar ch = end ? QChar() : text[i];
        const bool paragraphMark = !end && (ch == u'\r' || ch == u'\n' || ch == QChar::ParagraphSeparator);
        const bool control = !end && !paragraphMark && ch.unicode() < 0x20 && ch != u'\t';
        if (!end && !paragraphMark && !control) continue;
        table.InsertText(cursor, text.mid(start, i - start), CharFormatId());
        if (paragraphMark) {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            table.InsertParagraph(cursor, CharFormatId());
        }
        start = i + 1;
    }
    // The cell cursor is written back, so the next write carries on where this one ended.
    m_cellParagraph = cursor.paragraph;
    m_cellOffset = cursor.offset;
    TablesChanged();
}

// Lets const readers see an open edit: its block is closed and handed to the layout, then a new
// block is opened. m_editDepth stays as it was, so EndEdit still closes the new block.
void RichTextWindow::FlushEdit() const {
    if (m_editDepth == 0) return;
    HandEditToLayout();
    QTextCursor(m_document).beginEditBlock();
}

// Inside a compact cell the text goes to the table; otherwise it goes into the document, split at
// paragraph marks in the same way as InsertCompactText.
void RichTextWindow::InsertText(std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (Compact() && m_cursorTable >= 0) {
        InsertCompactText(s);
        return;
    }
    // Only a window with compact tables marks the paragraphs around them.
    const std::optional<QTextBlock> start = m_compact.empty() ? std::nullopt : std::optional(m_cursor.block());
    QString segment;
    // Characters are gathered so that each stretch between marks is one insertText call.
    auto flush = [&] {
        if (!segment.isEmpty()) m_cursor.insertText(segment, m_charFormat);
        segment.clear();
    };
    // Each paragraph the text starts takes the current one's format, without
    // its collapse or page break; the paragraphs after the first are alike.
    std::optional<QTextBlockFormat> newParagraph;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == u'\r' || ch == u'\n' || ch == QChar::ParagraphSeparator) {
            flush();
            if (ch == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            if (!newParagraph) {
                newParagraph = Plain(m_cursor.blockFormat());
                newParagraph->clearProperty(QTextFormat::PageBreakPolicy);
            }
            m_cursor.insertBlock(*newParagraph, m_charFormat);
        } else if (ch.unicode() < 0x20 && ch != u'\t') {
            // other control characters are not text
        } else {
            segment += ch;
        }
    }
    flush();
    if (start) UpdateCollapsedAround(*start);
}

// A size out of range returns false and leaves the format as it was.
bool RichTextWindow::SetPointSize(int size) {
    if (size < 1 || size > kMaxPointSize) return false;
    m_charFormat.setFontPointSize(size);
    ++m_charFormatVersion;
    return true;
}

// Each change bumps the version, so the next CharFormatId interns the new format.
void RichTextWindow::SetCharStyle(CharStyle style, bool on) {
    ++m_charFormatVersion;
    switch (style) {
        case CharStyle::Bold:
            m_charFormat.setFontWeight(on ? QFont::Bold : QFont::Normal);
            break;
        case CharStyle::Italic:
            m_charFormat.setFontItalic(on);
            break;
        case CharStyle::Underline:
            m_charFormat.setFontUnderline(on);
            break;
    }
}

void RichTextWindow::SetAlignment(Alignment alignment) {
    // In a compact cell the alignment goes to the cell cursor's paragraph. Otherwise only the
    // alignment is merged into the current paragraph's format.
    if (Compact() && m_cursorTable >= 0) {
        CompactAtCursor().SetAlignment({m_cursorRow, m_cursorColumn, m_cellParagraph, m_cellOffset}, alignment);
        TablesChanged();
        return;
    }
    QTextBlockFormat bf;
    bf.setAlignment(ToQt(alignment));
    m_cursor.mergeBlockFormat(bf);
}

QColor RichTextWindow::TextColor() const {
    // With no foreground set, the text colour reads as black.
    if (m_charFormat.hasProperty(QTextFormat::ForegroundBrush)) return m_charFormat.foreground().color();
    return QColor(Qt::black);
}

void RichTextWindow::SetTextColor(const QColor& color) {
    m_charFormat.setForeground(color);
    ++m_charFormatVersion;
}

// The format is interned only when it has changed since the last id. A thousand cells written in
// one style intern once.
std::uint16_t RichTextWindow::CharFormatId() {
    if (m_formatIdVersion != m_charFormatVersion) {
        m_formatId = m_tableFormats->InternFormat(m_charFormat);
        m_formatIdVersion = m_charFormatVersion;
    }
    return m_formatId;
}

QTextTable* RichTextWindow::TableAt(int table) const {
    // An entry whose table no longer exists reads as null and fails like an unknown number.
    if (table < 0 || table >= static_cast<int>(m_tables.size()) || m_tables[static_cast<std::size_t>(table)].isNull()) {
        Fail("TableAt", "Table " + std::to_string(table) + " does not exist");
    }
    return m_tables[static_cast<std::size_t>(table)].data();
}

QTextTable* RichTextWindow::TableAtCursor() const {
    if (m_cursorTable < 0) Fail("TableAtCursor", "The cursor is not in a table");
    return TableAt(m_cursorTable);
}

int RichTextWindow::CreateTable(int rows, int cols) {
    if (rows < 1 || rows > kMaxTableRows || cols < 1 || cols > kMaxTableColumns) {
        Fail("CreateTable",
             "A table of " + std::to_string(rows) + " rows and " + std::to_string(cols) + " columns cannot be made");
    }
    // Every column gets m_width / cols twips, and integer division drops the rest: 10000 twips
    // over 3 columns gives 3333 each.
    std::vector<std::int32_t> widths(static_cast<std::size_t>(cols), static_cast<std::int32_t>(m_width / cols));
    if (Compact()) {
        // The cursor is placed at the start of the new table's first cell.
        const int number = AddCompactTable(std::make_unique<CompactTable>(rows, cols, widths, m_width, m_tableFormats));
        m_cursorTable = number;
        m_cursorRow = 0;
        m_cursorColumn = 0;
        m_cellParagraph = 0;
        m_cellOffset = 0;
        return number;
    }
    QTextTableFormat format = BaseTableFormat();
    QVariantList list;
    QList<QTextLength> constraints;
    for (const std::int32_t w : widths) {
        list.append(w);
        // The raw twips are kept in kColumnWidthsProperty so RawWidths can return them; Qt lays
        // the table out by percentage of the window's width.
        constraints.append(QTextLength(QTextLength::PercentageLength, 100.0 * w / m_width));
    }
    format.setProperty(kColumnWidthsProperty, list);
    format.setColumnWidthConstraints(constraints);
    QTextTable* table = m_cursor.insertTable(rows, cols, format);
    // The new table's index in m_tables becomes its number.
    m_tables.emplace_back(table);
    m_cursorTable = static_cast<int>(m_tables.size()) - 1;
    m_cursorRow = 0;
    m_cursorColumn = 0;
    return m_cursorTable;
}

// Fails for an unknown table or cell. atEnd places the cursor after the cell's content, for
// appending to it.
void RichTextWindow::PosTable(int table, int row, int col, bool atEnd) {
    if (Compact()) {
        CompactTable& t = CompactAt(table);
        if (row < 0 || row >= t.Rows() || col < 0 || col >= t.Columns()) {
            Fail("PosTable", "Cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                 ") does not exist in table " + std::to_string(table));
        }
        const CompactTable::CellCursor cursor = atEnd ? t.CellEnd(row, col) : t.CellStart(row, col);
        m_cursorTable = table;
        m_cursorRow = row;
        m_cursorColumn = col;
        m_cellParagraph = cursor.paragraph;
        m_cellOffset = cursor.offset;
        return;
    }
    QTextTable* t = TableAt(table);
    const QTextTableCell cell = t->cellAt(row, col);
    if (!cell.isValid()) {
        Fail("PosTable", "Cell (" + std::to_string(row) + ", " + std::to_string(col) + ") does not exist in table " +
                             std::to_string(table));
    }
    m_cursor = atEnd ? cell.lastCursorPosition() : cell.firstCursorPosition();
    m_cursorTable = table;
    m_cursorRow = row;
    m_cursorColumn = col;
}

namespace {

// Prefers the raw twips stored with the table when there is one per column. Otherwise each width
// comes from Qt's constraints: a percentage of the window's width, or fixed pixels times
// kTwipsPerPixel, and 0 for any other kind. Example: 25% of 9360 twips gives 2340.
std::vector<std::int32_t> RawWidths(const QTextTable& table, std::int32_t windowWidth) {
    const QTextTableFormat format = table.format();
    const auto columns = static_cast<std::size_t>(table.columns());
    std::vector<std::int32_t> widths;
    const QVariantList list = format.property(kColumnWidthsProperty).toList();
    if (static_cast<std::size_t>(list.size()) == columns) {
        for (const QVariant& v : list) widths.push_back(v.toInt());
        return widths;
    }
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    for (std::size_t c = 0; c < columns; ++c) {
        std::int32_t w = 0;
        if (c < static_cast<std::size_t>(constraints.size())) {
            const QTextLength& length = constraints[static_cast<qsizetype>(c)];
            if (length.type() == QTextLength::PercentageLength) {
                w = static_cast<std::int32_t>(std::lround(length.rawValue() * windowWidth / 100.0));
            } else if (length.type() == QTextLength::FixedLength) {
                w = static_cast<std::int32_t>(std::lround(length.rawValue() * kTwipsPerPixel));
            }
        }
        widths.push_back(w);
    }
    return widths;
}

}  // namespace

void RichTextWindow::SetColumnWidth(std::int32_t width) {
    // Negative widths fail; 0 is allowed and means not set.
    if (width < 0) Fail("SetColumnWidth", "A column width cannot be negative");
    if (Compact()) {
        CompactAtCursor().SetWidth(m_cursorColumn, width);
        TablesChanged();
        return;
    }
    QTextTable* table = TableAtCursor();
    const int column = m_cursorColumn;
    std::vector<std::int32_t> widths = RawWidths(*table, m_width);
    // RawWidths gives one width per column, so the cursor's column indexes it.
    widths[static_cast<std::size_t>(column)] = width;
    QTextTableFormat format = table->format();
    ApplyWidths(format, widths, m_width);
    table->setFormat(format);
}

std::vector<std::int32_t> RichTextWindow::ColumnWidths(int table) const {
    if (Compact()) return CompactAt(table).Widths();
    return RawWidths(*TableAt(table), m_width);
}

// Row scope changes every cell of the cursor's row. Each cell format is read, changed and written
// back.
void RichTextWindow::ForEachScopedCell(CellScope scope, const std::function<void(QTextTableCellFormat&)>& change) {
    QTextTable* table = TableAtCursor();
    auto apply = [&](QTextTableCell cell) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        change(format);
        cell.setFormat(format);
    };
    if (scope == CellScope::Cell) {
        apply(table->cellAt(m_cursorRow, m_cursorColumn));
        return;
    }
    // The window's tables have no merged cells.
    for (int c = 0; c < table->columns(); ++c) apply(table->cellAt(m_cursorRow, c));
}

void RichTextWindow::SetCellBorders(CellScope scope, const CellBorders& borders) {
    // All four widths are checked before any cell changes, so a bad value leaves the table as it
    // was.
    for (const std::int32_t w : {borders.left, borders.right, borders.top, borders.bottom}) {
        if (w < 0) Fail("SetCellBorders", "A border width cannot be negative");
    }
    if (Compact()) {
        CompactTable& table = CompactAtCursor();
        // Cell scope touches the cursor's column only; row scope touches every column.
        const int first = scope == CellScope::Cell ? m_cursorColumn : 0;
        const int last = scope == CellScope::Cell ? m_cursorColumn + 1 : table.Columns();
        for (int c = first; c < last; ++c) table.SetBorders(m_cursorRow, c, borders);
        TablesChanged();
        return;
    }
    ForEachScopedCell(scope, [&](QTextTableCellFormat& f) { ApplyBorders(f, borders); });
}

CellBorders RichTextWindow::GetCellBorders() const {
    if (Compact()) return CompactAtCursor().Borders(m_cursorRow, m_cursorColumn);
    const QTextTable* table = TableAtCursor();
    return BordersOf(table->cellAt(m_cursorRow, m_cursorColumn).format());
}

void RichTextWindow::SetCellShading(CellScope scope, const QColor& color) {
    if (Compact()) {
        CompactTable& table = CompactAtCursor();
        const int first = scope == CellScope::Cell ? m_cursorColumn : 0;
        const int last = scope == CellScope::Cell ? m_cursorColumn + 1 : table.Columns();
        for (int c = first; c < last; ++c) table.SetShading(m_cursorRow, c, ToRgb(color));
        TablesChanged();
        return;
    }
    ForEachScopedCell(scope, [&](QTextTableCellFormat& f) { f.setBackground(color); });
}

std::optional<QColor> RichTextWindow::GetCellShading() const {
    if (Compact()) {
        const auto rgb = CompactAtCursor().Shading(m_cursorRow, m_cursorColumn);
        if (!rgb) return std::nullopt;
        return FromRgb(*rgb);
    }
    const QTextTable* table = TableAtCursor();
    const auto rgb = ShadingOf(table->cellAt(m_cursorRow, m_cursorColumn).format());
    if (!rgb) return std::nullopt;
    return FromRgb(*rgb);
}

void RichTextWindow::AppendTableRows(int count) {
    if (Compact()) {
        CompactAtCursor().AppendRows(count);
        TablesChanged();
        return;
    }
    QTextTable* table = TableAtCursor();
    // The limit is compared against what is left to kMaxTableRows, so rows + count is never
    // computed in int.
    if (count < 0 || count > kMaxTableRows - table->rows()) {
        // The message adds the counts as long, so a huge count does not overflow int.
        Fail("AppendTableRows",
             "A table cannot have " + std::to_string(table->rows() + static_cast<long>(count)) + " rows");
    }
    const int first = table->rows();
    table->appendRows(count);
    // New cells start plain but for the table's vertical lines.
    QTextTableCellFormat plain;
    const QTextTableFormat tableFormat = table->format();
    if (tableFormat.hasProperty(kVerticalLinesProperty)) {
        // The table's vertical-line width becomes the left and right borders of each new cell; top
        // and bottom stay 0.
        const std::int32_t width = tableFormat.intProperty(kVerticalLinesProperty);
        ApplyBorders(plain, {width, width, 0, 0});
    }
    for (int r = first; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) table->cellAt(r, c).setFormat(plain);
    }
}

// Stores the width on the table, so rows appended later get it, and rewrites the left and right
// borders of every existing cell while keeping their top and bottom.
void RichTextWindow::SetTableVerticalLines(int table, std::int32_t width) {
    if (width < 0) Fail("SetTableVerticalLines", "A border width cannot be negative");
    if (Compact()) {
        CompactAt(table).SetVerticalLines(width);
        TablesChanged();
        return;
    }
    QTextTable* t = TableAt(table);
    QTextTableFormat format = t->format();
    format.setProperty(kVerticalLinesProperty, width);
    t->setFormat(format);
    for (int r = 0; r < t->rows(); ++r) {
        for (int c = 0; c < t->columns(); ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            CellBorders borders = BordersOf(cf);
            borders.left = width;
            borders.right = width;
            ApplyBorders(cf, borders);
            cell.setFormat(cf);
        }
    }
}

void RichTextWindow::PageBreak() {
    // Inside a compact cell this makes a new cell paragraph flagged with a page break. Otherwise
    // it makes a new document paragraph that always breaks before, without the collapse
    // properties.
    if (Compact() && m_cursorTable >= 0) {
        CompactTable::CellCursor cursor{m_cursorRow, m_cursorColumn, m_cellParagraph, m_cellOffset};
        CompactAtCursor().InsertParagraph(cursor, m_charFormat, true);
        m_cellParagraph = cursor.paragraph;
        m_cellOffset = cursor.offset;
        TablesChanged();
        return;
    }
    const QTextBlock start = m_cursor.block();
    QTextBlockFormat bf = Plain(m_cursor.blockFormat());
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.insertBlock(bf, m_charFormat);
    UpdateCollapsedAround(start);
}

void RichTextWindow::CursorToTop() {
    m_cursor.movePosition(QTextCursor::Start);
    m_cursorTable = -1;
}

void RichTextWindow::CursorAfterTable(int table) {
    if (Compact()) {
        // The table number is only validated; the cursor then goes to the end of the document.
        CompactAt(table);
    } else {
        TableAt(table);
    }
    m_cursor.movePosition(QTextCursor::End);
    m_cursorTable = -1;
}

// Only runs are written, no paragraph mark: callers such as Insert and InsertTable add marks
// between paragraphs. The paragraph's alignment and page break are applied to the current
// paragraph first.
void RichTextWindow::InsertParagraphRuns(const Paragraph& paragraph) {
    if (Compact() && m_cursorTable >= 0) {
        CompactTable& table = CompactAtCursor();
        CompactTable::CellCursor cursor{m_cursorRow, m_cursorColumn, m_cellParagraph, m_cellOffset};
        table.SetParagraph(cursor, paragraph.alignment, paragraph.pageBreakBefore);
        for (const Run& run : paragraph.runs)
            table.InsertText(cursor, QString::fromStdString(run.text), ToQt(run.format));
        m_cellParagraph = cursor.paragraph;
        m_cellOffset = cursor.offset;
        TablesChanged();
        return;
    }
    QTextBlockFormat bf = Plain(m_cursor.blockFormat());
    bf.setAlignment(ToQt(paragraph.alignment));
    // When the paragraph has no page break, the current paragraph's existing page-break policy is
    // kept.
    if (paragraph.pageBreakBefore) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(bf);
    for (const Run& run : paragraph.runs) {
        m_cursor.insertText(QString::fromStdString(run.text), ToQt(run.format));
    }
}

// The column count is the largest of the width list and every row; a table with no rows or no
// columns inserts nothing, and rows and columns past the limits are dropped. Example: widths for 3
// columns and a row of 4 cells give 4 columns, the fourth with width 0.
void RichTextWindow::InsertTable(const Table& table) {
    std::size_t columns = table.columnWidths.size();
    for (const auto& row : table.rows) columns = std::max(columns, row.size());
    if (table.rows.empty() || columns == 0) return;
    const int rows = std::min<int>(static_cast<int>(table.rows.size()), kMaxTableRows);
    const int cols = std::min<int>(static_cast<int>(columns), kMaxTableColumns);
    if (Compact()) {
        std::vector<std::int32_t> widths(table.columnWidths.begin(), table.columnWidths.end());
        // Missing widths are padded with 0 (not set) and extra ones are cut off.
        widths.resize(static_cast<std::size_t>(cols), 0);
        auto compact = std::make_unique<CompactTable>(rows, cols, std::move(widths), m_width, m_tableFormats);
        for (int r = 0; r < rows; ++r) {
            const auto& row = table.rows[static_cast<std::size_t>(r)];
            // A short row leaves its trailing cells empty.
            for (int c = 0; c < cols && c < static_cast<int>(row.size()); ++c) {
                const Cell& cell = row[static_cast<std::size_t>(c)];
                compact->SetBorders(r, c, cell.borders);
                if (cell.shading) compact->SetShading(r, c, *cell.shading);
                CompactTable::CellCursor cursor = compact->CellStart(r, c);
                for (std::size_t p = 0; p < cell.paragraphs.size(); ++p) {
                    const Paragraph& paragraph = cell.paragraphs[p];
                    // The first paragraph fills the cell's initial paragraph; each later one
                    // starts with a paragraph mark.
                    if (p > 0) compact->InsertParagraph(cursor, m_charFormat);
                    compact->SetParagraph(cursor, paragraph.alignment, paragraph.pageBreakBefore);
                    for (const Run& run : paragraph.runs) {
                        compact->InsertText(cursor, QString::fromStdString(run.text), ToQt(run.format));
                    }
                }
            }
        }
        AddCompactTable(std::move(compact));
        // The cursor stays in the document, after the table, not inside it.
        m_cursorTable = -1;
        return;
    }

    QTextTableFormat format = BaseTableFormat();
    std::vector<std::int32_t> widths(table.columnWidths.begin(), table.columnWidths.end());
    widths.resize(static_cast<std::size_t>(cols), 0);
    ApplyWidths(format, widths, m_width);
    QTextTable* t = m_cursor.insertTable(rows, cols, format);
    m_tables.emplace_back(t);

    for (int r = 0; r < rows; ++r) {
        const auto& row = table.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < cols && c < static_cast<int>(row.size()); ++c) {
            const Cell& cell = row[static_cast<std::size_t>(c)];
            QTextTableCell qcell = t->cellAt(r, c);
            QTextTableCellFormat cf = qcell.format().toTableCellFormat();
            ApplyBorders(cf, cell.borders);
            if (cell.shading) cf.setBackground(FromRgb(*cell.shading));
            qcell.setFormat(cf);
            m_cursor = qcell.firstCursorPosition();
            for (std::size_t p = 0; p < cell.paragraphs.size(); ++p) {
                if (p > 0) m_cursor.insertBlock(QTextBlockFormat(), m_charFormat);
                InsertParagraphRuns(cell.paragraphs[p]);
            }
        }
    }
    // The first position after the table's frame, so what is written next follows the table.
    m_cursor.setPosition(t->lastPosition() + 1);
    m_cursorTable = -1;
}

// Paragraph marks go only between consecutive paragraphs, and after the last one when
// trailingBreak is set; a table is separated by its own block. Example: paragraph, table,
// paragraph without a trailing break writes the runs, the table and the runs, with no marks.
void RichTextWindow::Insert(const RichText::Document& document) {
    const auto& blocks = document.blocks;
    const bool inCompactCell = Compact() && m_cursorTable >= 0;
    const QTextBlock start = m_cursor.block();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (const auto* paragraph = std::get_if<Paragraph>(&blocks[i])) {
            InsertParagraphRuns(*paragraph);
            const bool last = i + 1 == blocks.size();
            const bool nextIsParagraph = !last && std::holds_alternative<Paragraph>(blocks[i + 1]);
            if (nextIsParagraph || (last && document.trailingBreak)) {
                if (inCompactCell) {
                    CompactTable::CellCursor cursor{m_cursorRow, m_cursorColumn, m_cellParagraph, m_cellOffset};
                    CompactAtCursor().InsertParagraph(cursor, m_charFormat);
                    m_cellParagraph = cursor.paragraph;
                    m_cellOffset = cursor.offset;
                    continue;
                }
                QTextBlockFormat bf = Plain(m_cursor.blockFormat());
                bf.clearProperty(QTextFormat::PageBreakPolicy);
                m_cursor.insertBlock(bf, m_charFormat);
            }
        } else {
            // Blocks written before the failing table stay in the document.
            if (inCompactCell) Fail("Insert", "A table cannot be placed in a table cell");
            InsertTable(std::get<Table>(blocks[i]));
        }
    }
    if (!inCompactCell) UpdateCollapsedAround(start);
    // Any compact tables written here get relaid out at once when no edit is open.
    if (Compact()) TablesChanged();
}

void RichTextWindow::InsertRtf(std::string_view rtf) { Insert(RichText::ReadRtf(rtf)); }

void RichTextWindow::SetCursorPosition(int position) {
    // characterCount includes the final block separator, so end is the last cursor position; an
    // empty document clamps every position to 0.
    const int end = std::max(0, m_document->characterCount() - 1);
    m_cursor.setPosition(std::clamp(position, 0, end));
}

// The file must be a regular file (kFileNotFound otherwise), its size must be readable and at most
// kMaxRtfBytes before any reading, and it is then read whole into memory. wholeDocumentOnly
// chooses ReadWholeRtf over ReadRtf.
void RichTextWindow::InsertRtfFile(const std::filesystem::path& path, bool wholeDocumentOnly) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        RaiseRuntimeFailure(ErrorNumber::kFileNotFound, "RichTextWindow.InsertRtfFile");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, "RichTextWindow.InsertRtfFile");
    if (size > kMaxRtfBytes) Fail("InsertRtfFile", "The file " + path.string() + " is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, "RichTextWindow.InsertRtfFile");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (wholeDocumentOnly) {
        Insert(RichText::ReadWholeRtf(bytes.str()));
    } else {
        InsertRtf(bytes.str());
    }
}

// Returns the top-level blocks in document order: real tables as Table values, other frames
// flattened into paragraphs, compact tables as their validated number, and other paragraphs
// through ReadBlock.
std::vector<RichTextWindow::BlockRef> RichTextWindow::Blocks() const {
    FlushEdit();
    std::vector<BlockRef> blocks;
    QTextFrame* root = m_document->rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                Table t;
                t.columnWidths = RawWidths(*table, m_width);
                for (int r = 0; r < table->rows(); ++r) {
                    std::vector<Cell> row;
                    for (int c = 0; c < table->columns(); ++c) {
                        Cell cell;
                        const QTextTableCell qcell = table->cellAt(r, c);
                        // The positions a merged cell spans get an empty cell, which keeps every
                        // row at table->columns() cells as Table requires.
                        if (qcell.row() == r && qcell.column() == c) {
                            AppendCellParagraphs(qcell, cell.paragraphs);
                            const QTextFormat f = qcell.format();
                            cell.borders = BordersOf(f);
                            cell.shading = ShadingOf(f);
                        }
                        // A Cell holds at least one paragraph.
                        if (cell.paragraphs.empty()) cell.paragraphs.emplace_back();
                        row.push_back(std::move(cell));
                    }
                    t.rows.push_back(std::move(row));
                }
                blocks.emplace_back(std::move(t));
            } else {
                std::vector<Paragraph> paragraphs;
                AppendFrameParagraphs(child, paragraphs);
                for (auto& p : paragraphs) blocks.emplace_back(std::move(p));
            }
        } else if (IsCompactTableBlock(it.currentBlock())) {
            const int number = CompactTableNumber(it.currentBlock());
            // Validates the number, failing for an unknown table.
            CompactAt(number);
            blocks.emplace_back(number);
        } else if (it.currentBlock().isValid()) {
            blocks.emplace_back(ReadBlock(it.currentBlock()));
        }
    }
    // The empty paragraph before a table at the start of the document and the
    // one that ends every document are implied.
    const auto isTable = [](const BlockRef& b) { return !std::holds_alternative<Paragraph>(b); };
    // Dropped only when the first paragraph is empty and has no page break: [empty, table, ...]
    // becomes [table, ...].
    if (blocks.size() >= 2 && isTable(blocks[1])) {
        if (const auto* first = std::get_if<Paragraph>(&blocks.front());
            first && first->runs.empty() && !first->pageBreakBefore) {
            blocks.erase(blocks.begin());
        }
    }
    return blocks;
}

// An empty final paragraph without a page break is removed. The result says whether a paragraph is
// now last, meaning that paragraph was ended by a mark: [P "a", P ""] gives [P "a"] and true;
// [table, P ""] gives [table] and false.
bool RichTextWindow::DropLastBreak(std::vector<BlockRef>& blocks) {
    if (blocks.empty()) return false;
    const auto* last = std::get_if<Paragraph>(&blocks.back());
    if (!last || !last->runs.empty() || last->pageBreakBefore) return false;
    blocks.pop_back();
    return !blocks.empty() && std::holds_alternative<Paragraph>(blocks.back());
}

RichText::Document RichTextWindow::Snapshot() const {
    std::vector<BlockRef> blocks = Blocks();
    RichText::Document document;
    document.trailingBreak = DropLastBreak(blocks);
    document.blocks.reserve(blocks.size());
    for (BlockRef& block : blocks) {
        if (auto* paragraph = std::get_if<Paragraph>(&block)) {
            document.blocks.emplace_back(std::move(*paragraph));
        } else if (auto* table = std::get_if<Table>(&block)) {
            document.blocks.emplace_back(std::move(*table));
        } else {
            // Compact tables become Table values through ToTable.
            document.blocks.emplace_back(CompactAt(std::get<int>(block)).ToTable());
        }
    }
    return document;
}

std::string RichTextWindow::ReadRtf() const {
    // Written as it is read, a compact table a row at a time.
    std::vector<BlockRef> blocks = Blocks();
    const bool trailingBreak = DropLastBreak(blocks);
    RtfStream rtf;
    // More than the text will take: a table's cell rarely takes a hundred
    // bytes with its borders, a paragraph's text at most twice its own.
    std::size_t room = 4096;
    for (const BlockRef& block : blocks) {
        if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
            room += 64;
            // A paragraph with one 10-byte run reserves 64 + 20 + 64 = 148 bytes.
            for (const Run& run : paragraph->runs) room += 2 * run.text.size() + 64;
        } else if (const auto* table = std::get_if<Table>(&block)) {
            room += table->rows.size() * table->columnWidths.size() * kRtfCellRoom;
        } else {
            const CompactTable& compact = CompactAt(std::get<int>(block));
            room +=
                static_cast<std::size_t>(compact.Rows()) * static_cast<std::size_t>(compact.Columns()) * kRtfCellRoom;
        }
    }
    rtf.Reserve(room);
    // The row buffers are reused across all rows of all compact tables instead of being made per
    // row.
    std::vector<Cell> row;
    std::vector<std::optional<CharFormat>> formats;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BlockRef& block = blocks[i];
        if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
            // A paragraph gets its mark unless it is the last block and the document had no
            // trailing break.
            rtf.AddParagraph(*paragraph, i + 1 < blocks.size() || trailingBreak);
        } else if (const auto* table = std::get_if<Table>(&block)) {
            rtf.BeginTable(table->columnWidths);
            for (const auto& r : table->rows) rtf.AddRow(r);
            rtf.EndTable();
        } else {
            const CompactTable& compact = CompactAt(std::get<int>(block));
            rtf.BeginTable(compact.Widths());
            for (int r = 0; r < compact.Rows(); ++r) {
                compact.RowCells(r, row, formats);
                rtf.AddRow(row);
            }
            rtf.EndTable();
        }
    }
    return rtf.Finish();
}

// Without compact tables this is Qt's toPlainText. Otherwise blocks are joined by newlines, and
// each compact table's own plain text stands in place of its object character.
QString RichTextWindow::PlainText() const {
    if (m_compact.empty()) return m_document->toPlainText();
    QString text;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block != m_document->begin()) text += u'\n';
        if (IsCompactTableBlock(block)) {
            text += CompactAt(CompactTableNumber(block)).PlainText();
        } else {
            text += PlainBlockText(block);
        }
    }
    return text;
}

// Covers positions [from, to). A compact table is included whole when its object character lies in
// range, and each block separator in range adds a newline. Example: "hello" at position 0 with its
// separator at 5, from 2 to 10, gives "llo\n".
QString RichTextWindow::PlainText(int from, int to) const {
    QString text;
    for (QTextBlock block = m_document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int position = block.position();
        const int separator = position + block.length() - 1;
        const int start = std::max(from, position);
        const int end = std::min(to, separator);
        if (start < end) {
            if (IsCompactTableBlock(block)) {
                text += CompactAt(CompactTableNumber(block)).PlainText();
            } else {
                text += PlainBlockText(block).mid(start - position, end - start);
            }
        }
        if (separator >= from && separator < to) text += u'\n';
    }
    return text;
}

// Builds an unshown copy with real tables. Each compact table writes its rows through WriteRows,
// and every other block is copied fragment by fragment with its format minus the collapse
// properties. The document settings are copied so the copy lays out alike.
std::unique_ptr<QTextDocument> RichTextWindow::RealDocument() const {
    FlushEdit();
    auto real = std::make_unique<QTextDocument>();
    real->setUndoRedoEnabled(false);
    real->setDefaultFont(m_document->defaultFont());
    real->setDefaultTextOption(m_document->defaultTextOption());
    real->setDocumentMargin(m_document->documentMargin());
    real->setUseDesignMetrics(m_document->useDesignMetrics());
    QTextCursor cursor(real.get());
    // One edit: Qt registers the tables' frames once, at the end.
    cursor.beginEditBlock();
    bool first = true;
    bool afterTable = false;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (IsCompactTableBlock(block)) {
            CompactTable& table = CompactAt(CompactTableNumber(block));
            table.WriteRows(cursor, 0, table.Rows());
            first = false;
            afterTable = true;
            continue;
        }
        const QTextBlockFormat format = Plain(block.blockFormat());
        // The first block, and the block right after a written table, use the paragraph the cursor
        // already stands in instead of inserting another, which would leave an extra empty
        // paragraph.
        if (first || afterTable) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(block.charFormat());
        } else {
            cursor.insertBlock(format, block.charFormat());
        }
        first = false;
        afterTable = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid()) cursor.insertText(fragment.text(), fragment.charFormat());
        }
    }
    cursor.endEditBlock();
    return real;
}

namespace {

// A document the planner edits prints as Qt prints it, its tables its own.
class DocumentPrintJob final : public PrintJob {
public:
    // Only a reference is kept, so the document must outlive the job.
    explicit DocumentPrintJob(const QTextDocument& document) : m_document(document) {}
    QString PlainText() const override { return m_document.toPlainText(); }
    void Paint(QPagedPaintDevice& device) const override { m_document.print(&device); }

private:
    const QTextDocument& m_document;
};

// A report prints in pages of our own (PrintLayout): the paper's margins
// and page numbers as Qt gives a document it prints, the text laid out on the
// printer and its compact tables drawn a page of rows at a time.
class ReportPrintJob final : public PrintJob {
public:
    explicit ReportPrintJob(const RichTextWindow& window) : m_window(window) {}
    QString PlainText() const override { return m_window.PlainText(); }
    // Null margins become 2 mm on each side before painting. The text body sits 2 cm inside the
    // page, and the page number is placed below the body's bottom-right corner.
    void Paint(QPagedPaintDevice& device) const override {
        const QMarginsF margins = device.pageLayout().margins(QPageLayout::Millimeter);
        if (margins.isNull()) device.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
        QPainter painter(&device);
        if (!painter.isActive()) Fail("Print", "The printer could not be started");
        const int dpi = device.logicalDpiY();
        // Truncated to whole pixels: at 600 dpi, (2 / 2.54) * 600 = 472.4 gives 472.
        const qreal margin = static_cast<int>((2 / 2.54) * dpi);  // 2 cm
        const QSizeF body(device.width(), device.height());
        const QTextDocument& document = m_window.Document();
        const std::unique_ptr<PrintLayout> laidOut =
            m_window.LayOutForPrint(&device, body.width() - 2 * margin, body.height() - 2 * margin);
        PrintLayout& layout = *laidOut;
        const QFont numberFont(document.defaultFont(), &device);
        const QFontMetricsF numberMetrics(numberFont, &device);
        // The number's baseline is one ascent plus 5 points below the body's bottom; its right end
        // is aligned with the body's right edge by subtracting its advance when it is drawn.
        const QPointF numberAt(body.width() - margin, body.height() - margin + numberMetrics.ascent() + 5 * dpi / 72.0);
        const int pages = static_cast<int>(layout.Pages().size());
        for (int page = 0; page < pages; ++page) {
            // The first page is already open once the painter starts; each later page needs
            // newPage.
            if (page > 0 && !device.newPage()) Fail("Print", "The printer could not start a new page");
            // save and restore keep the translation and whatever PaintPage changes from affecting
            // the page number.
            painter.save();
            painter.setPen(Qt::black);
            painter.translate(margin, margin);
            layout.PaintPage(painter, page);
            painter.restore();
            painter.setFont(numberFont);
            painter.setPen(Qt::black);
            const QString number = QString::number(page + 1);
            painter.drawText(
                QPointF(qRound(numberAt.x() - numberMetrics.horizontalAdvance(number)), qRound(numberAt.y())), number);
        }
    }

private:
    const RichTextWindow& m_window;
};

}  // namespace

void RichTextWindow::Print(QPageLayout::Orientation orientation) {
    // Flushing first makes sure an open edit is printed. The orientation stays in m_pageLayout for
    // later prints.
    FlushEdit();
    m_pageLayout.setOrientation(orientation);
    // Without compact tables the document prints itself through Qt.
    if (!Compact()) {
        ReportPrinting::Current().Print(DocumentPrintJob(*m_document), m_pageLayout);
        return;
    }
    ReportPrinting::Current().Print(ReportPrintJob(*this), m_pageLayout);
}

// The lookup reads m_compact through this window, so the window must outlive the returned layout.
std::unique_ptr<PrintLayout> RichTextWindow::LayOutForPrint(QPaintDevice* device, qreal textWidth,
                                                            qreal pageHeight) const {
    FlushEdit();
    return std::make_unique<PrintLayout>(
        *m_document,
        [this](int table) -> const CompactTable* {
            if (table < 0 || table >= static_cast<int>(m_compact.size())) return nullptr;
            return m_compact[static_cast<std::size_t>(table)].get();
        },
        device, textWidth, pageHeight);
}

}  // namespace RichText
