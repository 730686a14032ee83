#pragma once

#include "TableObject.h"

#include <QRectF>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace RichText {

// A report window's document laid out for paper and cut into pages of our
// own: the text at the page's width on the printer's metrics, its compact
// tables laid out and drawn by the same TableObject that shows them on
// screen, so that no real table is ever built whole. Pages end between lines
// and between table rows, never inside one unless it is taller than a page;
// a paragraph's page break starts a new page, and a heading (a paragraph
// ending in ":", all bold, a centred title all underlined, a larger one all
// italic, one all italic over plain text, or one just before a table) goes
// to the next page with what follows it rather than end a page alone, with
// the line of column names under it and the first line below those. A
// table's header rows (its leading shaded rows) go with its first data row,
// and a page that goes on with a table's rows starts with its header rows.
class PrintLayout {
public:
    // source: the window's document, laid out anew in a copy of its own;
    // tables: its compact tables by number; device: the printer whose
    // metrics the text is laid out with; textWidth and pageHeight in the
    // device's pixels.
    PrintLayout(const QTextDocument& source, TableObject::Lookup tables, QPaintDevice* device, qreal textWidth,
                qreal pageHeight);
    ~PrintLayout();
    PrintLayout(const PrintLayout&) = delete;
    PrintLayout& operator=(const PrintLayout&) = delete;

    // What one page shows: a range of the laid-out document, below the
    // header rows of the table it goes on with, `header` high (0: none).
    struct Page {
        qreal top = 0;
        qreal bottom = 0;
        qreal header = 0;
    };
    const std::vector<Page>& Pages() const { return m_pages; }

    // Draws a page with its top-left at the painter's origin, in the
    // device's pixels.
    void PaintPage(QPainter& painter, int page);

    // What a page holds, for checks: the header rows it repeats, then the
    // text of each line and each table row that starts on it (a row as its
    // cells' texts joined by tabs), and whether the line goes on with what
    // follows it (a heading or a table's header row).
    struct Line {
        QString text;
        bool heading = false;
        bool tableRow = false;
        bool repeated = false;  // a header row repeated at the page's top
        int row = -1;           // a table row's number in its table
    };
    std::vector<Line> LinesOf(int page) const;

private:
    // A line of a paragraph or a row of a table, in document order.
    struct Item {
        qreal top = 0;
        qreal bottom = 0;
        int block = 0;   // the block's number in the document
        int index = 0;   // line of the paragraph or row of the table
        int table = -1;  // the compact table, or -1 for a line
        // A line: what its place on paper adds to its place in the
        // document's layout (the heights of the tables above it, flat there).
        // A row: its table's top on paper.
        qreal origin = 0;
        bool breakBefore = false;
        bool keepWithNext = false;
        bool blank = false;  // a line without text
    };
    void CollectItems();
    void MarkHeadings();
    void Paginate();
    // The header rows repeated on a page that starts with the item: the
    // items' range, empty where the item is no data row of a table with
    // header rows or where they and the item do not fit on a page together.
    std::pair<std::size_t, std::size_t> RepeatedHeader(std::size_t start) const;
    // The rows of a table, its top at tableTop on the page; above: the row
    // drawn just above the first, when not the one before it.
    void PaintRows(QPainter& painter, const Item& first, const Item& last, qreal tableTop,
                   std::optional<int> above = std::nullopt);

    std::unique_ptr<QTextDocument> m_document;
    TableObject::Lookup m_tables;
    std::unique_ptr<TableObject> m_tableObject;
    qreal m_pageHeight;
    std::vector<Item> m_items;
    std::vector<Page> m_pages;
    // Per page: the items that start on it, [first, last).
    std::vector<std::pair<std::size_t, std::size_t>> m_pageItems;
    // Per page: the header rows it repeats, [first, last).
    std::vector<std::pair<std::size_t, std::size_t>> m_pageHeaders;
    // Per compact table: how many of its leading rows are header rows.
    std::unordered_map<int, int> m_headerRows;
};

}  // namespace RichText
