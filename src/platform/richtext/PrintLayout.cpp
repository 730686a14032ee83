#include "PrintLayout.h"

#include "CompactTable.h"
#include "TextFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace RichText {

using namespace detail;

namespace {

bool IsTableBlock(const QTextBlock& block) {
    if (block.length() != 2) return false;
    const QTextBlock::iterator it = block.begin();
    return !it.atEnd() && it.fragment().charFormat().objectType() == kCompactTableObject;
}

int TableNumber(const QTextBlock& block) {
    return block.begin().fragment().charFormat().intProperty(kCompactTableProperty);
}

// A paragraph that announces what follows it: one ending in a colon, all
// its text bold, or a title set apart (centred or larger than the text) and
// all italic or underlined.
bool LooksLikeHeading(const QTextBlock& block, const QFont& defaultFont) {
    const QString text = block.text().trimmed();
    if (text.isEmpty()) return false;
    if (text.endsWith(u':')) return true;
    bool bold = true;
    bool italic = true;
    bool underline = true;
    bool larger = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.text().trimmed().isEmpty()) continue;
        const QTextCharFormat format = fragment.charFormat();
        bold = bold && format.fontWeight() >= QFont::Bold;
        italic = italic && format.fontItalic();
        underline = underline && format.fontUnderline();
        larger = larger && format.hasProperty(QTextFormat::FontPointSize) &&
                 format.fontPointSize() > defaultFont.pointSizeF();
    }
    const bool setApart = larger || (block.blockFormat().alignment() & Qt::AlignHCenter) != 0;
    return bold || (setApart && (italic || underline));
}

// A fraction of a pixel: what the layout's rounding may add to a page.
constexpr qreal kSlack = 0.5;

}  // namespace

PrintLayout::PrintLayout(const QTextDocument& source, TableObject::Lookup tables, QPaintDevice* device, qreal textWidth,
                         qreal pageHeight)
    : m_tables(std::move(tables)), m_pageHeight(pageHeight) {
    m_document.reset(source.clone());
    m_document->setUndoRedoEnabled(false);
    m_document->setDefaultFont(source.defaultFont());
    m_document->setDefaultTextOption(source.defaultTextOption());
    m_document->setUseDesignMetrics(source.useDesignMetrics());
    m_document->setDocumentMargin(0);
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    if (device) layout->setPaintDevice(device);
    m_tableObject = std::make_unique<TableObject>(m_tables);
    m_tableObject->SetFlat(true);
    layout->registerHandler(kCompactTableObject, m_tableObject.get());
    m_document->setTextWidth(textWidth);
    layout->documentSize();
    CollectItems();
    MarkHeadings();
    Paginate();
}

PrintLayout::~PrintLayout() = default;

void PrintLayout::CollectItems() {
    const QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    // The tables take a pixel each in the document's layout: what lies below
    // a table moves down by the table's height on paper.
    qreal shift = 0;
    int number = 0;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next(), ++number) {
        const QPointF origin = block.layout() ? block.layout()->position() : layout->blockBoundingRect(block).topLeft();
        const bool breakBefore = (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
        const QTextLayout* text = block.layout();
        if (!text || text->lineCount() == 0) continue;
        if (IsTableBlock(block)) {
            const int tableNumber = TableNumber(block);
            const CompactTable* table = m_tables(tableNumber);
            if (!table || table->Rows() == 0) continue;
            const TableObject::Geometry& g = m_tableObject->GeometryOf(*table, tableNumber, *m_document);
            // The table stands on the line's baseline as a character as high
            // as the table would, its line as high as the table's or the
            // text's ascent, whichever is more; positions kept in 64ths of a
            // pixel as the layout keeps them.
            const qreal height = std::round(g.height * 64) / 64;
            const QTextLine line = text->lineAt(0);
            const qreal ascent = std::max(height, line.ascent());
            const qreal top = shift + origin.y() + line.y() + ascent - height;
            shift += ascent - line.ascent();
            const qreal inset = g.rowTop[0];
            const int rows = table->Rows();
            for (int r = 0; r < rows; ++r) {
                Item item;
                item.top = r == 0 ? top : top + g.rowTop[static_cast<std::size_t>(r)] - inset;
                item.bottom = r + 1 < rows ? top + g.rowTop[static_cast<std::size_t>(r) + 1] - inset : top + g.height;
                item.block = number;
                item.index = r;
                item.table = tableNumber;
                item.origin = top;
                item.breakBefore = (r == 0 && breakBefore) || table->RowHasPageBreak(r);
                m_items.push_back(item);
            }
            continue;
        }
        // An empty paragraph beside a table takes no room, as beside a real one.
        if (block.blockFormat().hasProperty(kCollapsedProperty)) continue;
        for (int l = 0; l < text->lineCount(); ++l) {
            const QTextLine line = text->lineAt(l);
            if (line.height() <= 0) continue;
            Item item;
            item.top = shift + origin.y() + line.y();
            item.bottom = item.top + line.height();
            item.block = number;
            item.index = l;
            item.origin = shift;
            item.breakBefore = l == 0 && breakBefore;
            item.blank = block.text().trimmed().isEmpty();
            m_items.push_back(item);
        }
    }
}

void PrintLayout::MarkHeadings() {
    // Walking back, a heading keeps with the next line that is not blank;
    // the blank lines right after a heading keep with it too.
    const std::size_t count = m_items.size();
    std::size_t nextContent = count;  // the first non-blank item after i
    for (std::size_t i = count; i-- > 0;) {
        Item& item = m_items[i];
        if (item.table >= 0 || !item.blank) {
            if (item.table < 0) {
                const QTextBlock block = m_document->findBlockByNumber(item.block);
                const bool beforeTable =
                    nextContent < count && m_items[nextContent].table >= 0 && m_items[nextContent].index == 0;
                const bool lastLine = block.layout() && item.index == block.layout()->lineCount() - 1;
                const bool heading =
                    (LooksLikeHeading(block, m_document->defaultFont()) || (beforeTable && lastLine)) &&
                    nextContent < count && !m_items[nextContent].breakBefore;
                // Every line of a heading stays with its last.
                item.keepWithNext = heading || (i + 1 < count && m_items[i + 1].keepWithNext &&
                                                m_items[i + 1].table < 0 && m_items[i + 1].block == item.block);
            }
            nextContent = i;
        }
    }
    // Blank lines after a heading go with it.
    for (std::size_t i = 1; i < count; ++i) {
        Item& item = m_items[i];
        if (item.blank && item.table < 0 && m_items[i - 1].keepWithNext && !item.breakBefore) item.keepWithNext = true;
    }
}

void PrintLayout::Paginate() {
    m_pages.clear();
    m_pageItems.clear();
    if (m_items.empty()) {
        m_pages.push_back(Page{0, 0});
        m_pageItems.emplace_back(0, 0);
        return;
    }
    std::size_t first = 0;  // the first item that starts on the page
    qreal top = m_items[0].top;
    bool tail = false;  // the page begins with the rest of an item taller than a page
    const auto close = [&](qreal bottom, std::size_t end) {
        m_pages.push_back(Page{top, bottom});
        m_pageItems.emplace_back(first, end);
    };
    std::size_t i = 0;
    while (i < m_items.size()) {
        const Item& item = m_items[i];
        const bool hasContent = i > first || tail;
        const bool overflows = item.bottom - top > m_pageHeight + kSlack;
        if (hasContent && (item.breakBefore || overflows)) {
            std::size_t next = i;
            if (!item.breakBefore) {
                // A heading does not end a page: it moves on with what
                // follows, unless that would leave the page empty.
                std::size_t k = i;
                while (k > first && m_items[k - 1].keepWithNext) --k;
                if (k > first) next = k;
            }
            close(m_items[next].top, next);
            first = next;
            top = m_items[next].top;
            tail = false;
            i = next;
            continue;
        }
        if (!hasContent && overflows) {
            // Taller than a page: cut where each page ends; the rest of it
            // opens the page after.
            close(top + m_pageHeight, i + 1);
            first = i + 1;
            top += m_pageHeight;
            while (item.bottom - top > m_pageHeight + kSlack) {
                close(top + m_pageHeight, i + 1);
                top += m_pageHeight;
            }
            tail = true;
        }
        ++i;
    }
    close(std::max(top, m_items.back().bottom), m_items.size());
}

void PrintLayout::PaintRows(QPainter& painter, const Page& page, const Item& first, const Item& last) {
    const CompactTable* table = m_tables(first.table);
    if (!table) return;
    const QTextBlock block = m_document->findBlockByNumber(first.block);
    const QTextLine line = block.layout()->lineAt(0);
    const qreal left = block.layout()->position().x() + line.cursorToX(line.textStart());
    m_tableObject->PaintRows(painter, *table, first.table, *m_document, first.index, last.index + 1,
                             QPointF(left, first.origin - page.top));
}

void PrintLayout::PaintPage(QPainter& painter, int number) {
    const Page& page = m_pages.at(static_cast<std::size_t>(number));
    const auto [firstItem, lastItem] = m_pageItems.at(static_cast<std::size_t>(number));
    painter.save();
    painter.setClipRect(QRectF(-1e6, 0, 2e6, page.bottom - page.top + kSlack), Qt::IntersectClip);
    // The lines and rows that reach onto the page: those that start on it,
    // and the one cut at its top when an item is taller than a page.
    std::size_t from = firstItem;
    while (from > 0 && m_items[from - 1].bottom > page.top + kSlack) --from;
    std::size_t to = lastItem;
    while (to < m_items.size() && m_items[to].top < page.bottom - kSlack) ++to;
    for (std::size_t i = from; i < to;) {
        const Item& item = m_items[i];
        if (item.table >= 0) {
            std::size_t j = i;
            while (j + 1 < to && m_items[j + 1].table == item.table) ++j;
            PaintRows(painter, page, item, m_items[j]);
            i = j + 1;
            continue;
        }
        // The block's lines on this page, drawn together.
        std::size_t j = i;
        while (j + 1 < to && m_items[j + 1].table < 0 && m_items[j + 1].block == item.block) ++j;
        const QTextBlock block = m_document->findBlockByNumber(item.block);
        const QRectF lines(-1e6, m_items[i].top - page.top, 2e6, m_items[j].bottom - m_items[i].top);
        painter.save();
        painter.setClipRect(lines, Qt::IntersectClip);
        // The layout adds its own position in the document.
        block.layout()->draw(&painter, QPointF(0, item.origin - page.top), {}, lines);
        painter.restore();
        i = j + 1;
    }
    painter.restore();
}

std::vector<PrintLayout::Line> PrintLayout::LinesOf(int number) const {
    std::vector<Line> lines;
    const auto [firstItem, lastItem] = m_pageItems.at(static_cast<std::size_t>(number));
    for (std::size_t i = firstItem; i < lastItem; ++i) {
        const Item& item = m_items[i];
        Line line;
        line.heading = item.keepWithNext && !item.blank;
        if (item.table >= 0) {
            line.tableRow = true;
            if (const CompactTable* table = m_tables(item.table)) line.text = table->RowText(item.index);
        } else {
            const QTextBlock block = m_document->findBlockByNumber(item.block);
            const QTextLine textLine = block.layout()->lineAt(item.index);
            line.text = block.text().mid(textLine.textStart(), textLine.textLength());
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace RichText
