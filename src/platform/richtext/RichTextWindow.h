#pragma once

#include "RichDocument.h"

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFormat>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QPaintDevice;
class QTextDocument;
class QTextTable;

namespace RichText {

class CompactTable;
class PrintLayout;
class TableFormats;
class TableObject;

// Where a window keeps the tables it makes: as Qt's own tables in the
// document (a document the planner edits), or compact, outside it (a report:
// Qt spends a text block and a layout on every cell of a table of its own).
enum class TableStore { Document, Compact };

enum class CharStyle { Underline = 1, Bold = 2, Italic = 4 };

// The cells a border or shading call changes: the one at the cursor or
// every cell of its row.
enum class CellScope { Cell = 1, Row = 3 };

// A report window: a rich-text document with a cursor, the character style
// in force at the cursor and the tables created since it was last cleared,
// numbered from 0. Widths are in twips (1/1440 inch); a window's Width is the
// width that table columns are fractions of. Windows show the document in a
// text view and print it through the print seam (ReportPrinter.h).
//
// A report window keeps its tables compact (CompactTable.h): the document
// holds each as one object character, which the window's TableObject lays
// out and draws as the real table would look. PlainText and RealDocument
// give what the document would be with real tables, which is what prints.
//
// Operations fail with RunTimeError: a table or cell that does not exist,
// the cursor outside a table where one is needed, a size out of range, an
// RTF text or file that is too large or cannot be read.
class RichTextWindow {
public:
    // A report window of its own document, which is never shown: it is read,
    // copied and printed.
    RichTextWindow();
    // A window over a document shown elsewhere (not owned).
    explicit RichTextWindow(QTextDocument* document, TableStore tables = TableStore::Document);
    ~RichTextWindow();
    RichTextWindow(const RichTextWindow&) = delete;
    RichTextWindow& operator=(const RichTextWindow&) = delete;

    QTextDocument& Document() { return *m_document; }
    const QTextDocument& Document() const { return *m_document; }

    std::int32_t Width() const { return m_width; }
    void SetWidth(std::int32_t twips);

    // Empties the document; styles, alignment and table numbering start over.
    void Clear();

    // Everything written between BeginEdit and the matching EndEdit is one
    // edit of the document: its tables are registered and views update once,
    // at the end (see EditBlock). Edits nest. Reading the document inside an
    // edit (Snapshot, ReadRtf, Print) first brings it up to date.
    void BeginEdit();
    void EndEdit();

    // Inserts text at the cursor: CR LF (or a lone CR or LF) starts a new
    // paragraph, TAB moves to the next default tab stop.
    void InsertText(std::string_view text);
    // False (and nothing changed) for a size outside 1 ... 1638.
    bool SetPointSize(int size);
    void SetCharStyle(CharStyle style, bool on);
    // Aligns the paragraph at the cursor; new paragraphs keep it.
    void SetAlignment(Alignment alignment);
    QColor TextColor() const;
    void SetTextColor(const QColor& color);
    const QTextCharFormat& CurrentCharFormat() const { return m_charFormat; }

    // Creates a rows x cols table at the cursor, its columns sharing the
    // window width; returns its number. The cursor goes into cell (0, 0).
    int CreateTable(int rows, int cols);
    int TableCount() const;
    // Moves the cursor to the start (or end) of a cell.
    void PosTable(int table, int row, int col, bool atEnd = false);
    // The width of the column of the cell at the cursor.
    void SetColumnWidth(std::int32_t width);
    std::vector<std::int32_t> ColumnWidths(int table) const;
    void SetCellBorders(CellScope scope, const CellBorders& borders);
    // The borders of the cell at the cursor.
    CellBorders GetCellBorders() const;
    void SetCellShading(CellScope scope, const QColor& color);
    std::optional<QColor> GetCellShading() const;
    // Appends rows to the table at the cursor: no shading, and no borders
    // but the table's vertical lines.
    void AppendTableRows(int count);
    // Gives every cell of the table, and of the rows appended to it later,
    // left and right borders of that width; their top and bottom borders stay.
    void SetTableVerticalLines(int table, std::int32_t width);

    // Starts a new paragraph on a new page.
    void PageBreak();
    void CursorToTop();
    // The cursor goes after the table, to the end of the text written so far.
    void CursorAfterTable(int table);
    int CursorPosition() const { return m_cursor.position(); }
    // Moves the cursor to a position of the document (clamped to it).
    void SetCursorPosition(int position);

    // Inserts rich text at the cursor; the cursor ends after it.
    void Insert(const RichText::Document& document);
    void InsertRtf(std::string_view rtf);
    // A file of the program's own is read as ReadRtf does; a file the user
    // chose (wholeDocumentOnly) must be one whole RTF document (ReadWholeRtf),
    // else nothing is inserted.
    void InsertRtfFile(const std::filesystem::path& path, bool wholeDocumentOnly = false);
    // The whole document.
    RichText::Document Snapshot() const;
    // The document's text as QTextDocument::toPlainText gives it, with each
    // compact table's cells in place, one paragraph a line.
    QString PlainText() const;
    // The same for the document's positions [from, to): a selection, with
    // each compact table it takes in whole.
    QString PlainText(int from, int to) const;
    // A copy of the document with real tables in place of compact ones: what
    // is printed.
    std::unique_ptr<QTextDocument> RealDocument() const;
    std::string ReadRtf() const;

    // Prints the whole document on the window's paper in the given
    // orientation, through the installed printer: a report window in pages
    // of its own (PrintLayout), a document the planner edits as Qt prints it.
    void Print(QPageLayout::Orientation orientation);
    // The report window's document cut into pages of that size, laid out on
    // the device's metrics (the screen's when there is none); what Print
    // draws. Sizes in the device's pixels.
    std::unique_ptr<PrintLayout> LayOutForPrint(QPaintDevice* device, qreal textWidth, qreal pageHeight) const;
    QPageLayout PageLayout() const { return m_pageLayout; }

private:
    // The document's blocks in order, as Snapshot gives them, a compact table
    // by its number; the implied empty paragraph before a first table left out.
    using BlockRef = std::variant<Paragraph, Table, int>;
    std::vector<BlockRef> Blocks() const;
    // Leaves out the empty paragraph that ends every document; whether the
    // document then ends with a paragraph mark.
    static bool DropLastBreak(std::vector<BlockRef>& blocks);
    void SetUp();
    void ResetFormats();
    QTextTable* TableAt(int table) const;
    // The table the cursor was put in (CreateTable, PosTable), known without
    // asking the document, whose frames are registered only when an edit ends.
    QTextTable* TableAtCursor() const;
    void FlushEdit() const;
    void ForEachScopedCell(CellScope scope, const std::function<void(QTextTableCellFormat&)>& change);
    void InsertParagraphRuns(const Paragraph& paragraph);
    void InsertTable(const Table& table);
    bool Compact() const { return m_store == TableStore::Compact; }
    CompactTable& CompactAt(int table) const;
    // The compact table holding the cursor.
    CompactTable& CompactAtCursor() const;
    int AddCompactTable(std::unique_ptr<CompactTable> table);
    void InsertCompactText(QStringView text);
    // The number of the character format in force among the compact tables'
    // formats, found again only after the format changed.
    std::uint16_t CharFormatId();
    // The paragraphs beside compact tables take no height when empty.
    void UpdateCollapsed(const QTextBlock& block);
    void UpdateCollapsedAround(const QTextBlock& start);
    // Compact tables changed since the layout last saw them are laid out again.
    void TablesChanged();
    void RelayoutChangedTables() const;
    // Ends the document's edit block: the layout takes what the edit changed
    // in one piece, then the tables it held before that changed.
    void HandEditToLayout() const;

    std::unique_ptr<QTextDocument> m_owned;
    QTextDocument* m_document = nullptr;
    TableStore m_store = TableStore::Document;
    std::vector<std::unique_ptr<CompactTable>> m_compact;
    std::shared_ptr<TableFormats> m_tableFormats;
    mutable std::vector<std::uint64_t> m_laidOutVersion;  // per compact table
    std::vector<std::uint64_t> m_squeezedVersion;         // per compact table
    // The tables whose objects the layout has taken (numbered below it); the
    // others were written in the edit under way.
    mutable std::size_t m_tablesInLayout = 0;
    mutable bool m_tablesChanged = false;
    std::unique_ptr<TableObject> m_tableObject;
    int m_cellParagraph = 0;  // the cursor in a compact table's cell
    int m_cellOffset = 0;
    QTextCursor m_cursor;
    QTextCharFormat m_charFormat;
    std::uint64_t m_charFormatVersion = 0;  // bumped by every change of m_charFormat
    std::uint64_t m_formatIdVersion = UINT64_MAX;
    std::uint16_t m_formatId = 0;
    std::vector<QPointer<QTextTable>> m_tables;
    int m_cursorTable = -1;  // the table holding the cursor; -1: none
    int m_cursorRow = 0;     // and the cell
    int m_cursorColumn = 0;
    int m_editDepth = 0;
    std::int32_t m_width = 9360;
    QPageLayout m_pageLayout;
};

// One edit of a report window while it lives (BeginEdit ... EndEdit): a
// report is written in one.
class EditBlock {
public:
    explicit EditBlock(RichTextWindow& window) : m_window(window) { m_window.BeginEdit(); }
    ~EditBlock() { m_window.EndEdit(); }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    RichTextWindow& m_window;
};

}  // namespace RichText
