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

// How a paragraph's text is set: each of the first four true when all its
// text is so; plain when none of it is bold, italic or underlined.
struct TextStyle {
    bool bold = true;
    bool italic = true;
    bool underline = true;
    bool larger = true;
    bool plain = true;
};

TextStyle StyleOf(const QTextBlock& block, const QFont& defaultFont) {
    TextStyle style;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.text().trimmed().isEmpty()) continue;
        const QTextCharFormat format = fragment.charFormat();
        const bool bold = format.fontWeight() >= QFont::Bold;
        style.bold = style.bold && bold;
        style.italic = style.italic && format.fontItalic();
        style.underline = style.underline && format.fontUnderline();
        style.larger = style.larger && format.hasProperty(QTextFormat::FontPointSize) &&
                       format.fontPointSize() > defaultFont.pointSizeF();
        style.plain = style.plain && !bold && !format.fontItalic() && !format.fontUnderline();
    }
    return style;
}

// A paragraph that announces what follows it: one ending in a colon, all
// its text bold, a title set apart (centred or larger than the text) all
// underlined or a larger one all italic; an italic line announces what
// follows it when that is plain text (an italic line over another italic or
// a bold one is text of its own).
enum class Heading { No, Yes, OverPlainText };

Heading LooksLikeHeading(const QTextBlock& block, const QFont& defaultFont) {
    const QString text = block.text().trimmed();
    if (text.isEmpty()) return Heading::No;
    if (text.endsWith(u':')) return Heading::Yes;
    const TextStyle style = StyleOf(block, defaultFont);
    if (style.bold) return Heading::Yes;
    const bool centred = (block.blockFormat().alignment() & Qt::AlignHCenter) != 0;
    if ((style.larger || centred) && style.underline) return Heading::Yes;
    if (!style.italic) return Heading::No;
    return style.larger ? Heading::Yes : Heading::OverPlainText;
}

// A line of column names: a paragraph of one line of plain text set out in
// columns (a tab between its words), without figures.
bool LooksLikeColumnNames(const QTextBlock& block, const QFont& defaultFont) {
    if (!block.layout() || block.layout()->lineCount() != 1) return false;
    const QString text = block.text().trimmed();
    if (!text.contains(u'\t')) return false;
    if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); })) return false;
    return StyleOf(block, defaultFont).plain;
}

// A table's header rows: its leading rows shaded in every cell, as the
// reports mark them, short of its last row.
int HeaderRows(const CompactTable& table) {
    int rows = 0;
    while (rows + 1 < table.Rows()) {
        for (int c = 0; c < table.Columns(); ++c) {
            if (!table.Shading(rows, c)) return rows;
        }
        ++rows;
    }
    return rows;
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
            m_headerRows[tableNumber] = HeaderRows(*table);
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
    const std::size_t count = m_items.size();
    const QFont font = m_document->defaultFont();
    const auto nextLine = [&](std::size_t i) {
        while (i < count && m_items[i].table < 0 && m_items[i].blank) ++i;
        return i;
    };
    // A table's header rows go on with its first data row.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        Item& item = m_items[i];
        if (item.table < 0 || m_items[i + 1].breakBefore) continue;
        const auto header = m_headerRows.find(item.table);
        item.keepWithNext = header != m_headerRows.end() && item.index < header->second;
    }
    // Walking back, a heading keeps with the next line that is not blank;
    // the blank lines right after a heading keep with it too.
    std::size_t nextContent = count;  // the first non-blank item after i
    for (std::size_t i = count; i-- > 0;) {
        Item& item = m_items[i];
        if (item.table >= 0 || !item.blank) {
            if (item.table < 0) {
                const QTextBlock block = m_document->findBlockByNumber(item.block);
                const bool beforeTable =
                    nextContent < count && m_items[nextContent].table >= 0 && m_items[nextContent].index == 0;
                const bool lastLine = block.layout() && item.index == block.layout()->lineCount() - 1;
                bool looksLike = false;
                switch (LooksLikeHeading(block, font)) {
                    case Heading::No:
                        break;
                    case Heading::Yes:
                        looksLike = true;
                        break;
                    case Heading::OverPlainText:
                        looksLike = nextContent < count && m_items[nextContent].table < 0 &&
                                    StyleOf(m_document->findBlockByNumber(m_items[nextContent].block), font).plain;
                        break;
                }
                const bool heading = (looksLike || (beforeTable && lastLine)) && nextContent < count &&
                                     !m_items[nextContent].breakBefore;
                // Every line of a heading stays with its last.
                item.keepWithNext = heading || (i + 1 < count && m_items[i + 1].keepWithNext &&
                                                m_items[i + 1].table < 0 && m_items[i + 1].block == item.block);
            }
            nextContent = i;
        }
    }
    // The line of column names under a heading goes on with the first line
    // under it.
    std::vector<std::size_t> columnNames;
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = m_items[i];
        if (item.table >= 0 || item.blank || !item.keepWithNext) continue;
        const std::size_t names = nextLine(i + 1);
        if (names >= count || m_items[names].table >= 0 || m_items[names].block == item.block) continue;
        const std::size_t data = nextLine(names + 1);
        if (data >= count || m_items[data].breakBefore || m_items[data].table >= 0) continue;
        if (LooksLikeColumnNames(m_document->findBlockByNumber(m_items[names].block), font)) {
            columnNames.push_back(names);
        }
    }
    for (const std::size_t names : columnNames) m_items[names].keepWithNext = true;
    // Blank lines after a heading go with it.
    for (std::size_t i = 1; i < count; ++i) {
        Item& item = m_items[i];
        if (item.blank && item.table < 0 && m_items[i - 1].keepWithNext && !item.breakBefore) item.keepWithNext = true;
    }
}

std::pair<std::size_t, std::size_t> PrintLayout::RepeatedHeader(std::size_t start) const {
    const Item& item = m_items[start];
    if (item.table < 0) return {start, start};
    const auto header = m_headerRows.find(item.table);
    if (header == m_headerRows.end() || item.index < header->second) return {start, start};
    const std::size_t first = start - static_cast<std::size_t>(item.index);
    const std::size_t last = first + static_cast<std::size_t>(header->second);
    const qreal height = m_items[last - 1].bottom - m_items[first].top;
    if (height + item.bottom - item.top > m_pageHeight + kSlack) return {start, start};
    return {first, last};
}

void PrintLayout::Paginate() {
    m_pages.clear();
    m_pageItems.clear();
    m_pageHeaders.clear();
    if (m_items.empty()) {
        m_pages.push_back(Page{0, 0, 0});
        m_pageItems.emplace_back(0, 0);
        m_pageHeaders.emplace_back(0, 0);
        return;
    }
    std::size_t first = 0;  // the first item that starts on the page
    qreal top = m_items[0].top;
    // The page begins with the rest of an item taller than a page.
    bool tail = false;
    // The header rows the page repeats, and their height.
    std::pair<std::size_t, std::size_t> header{0, 0};
    qreal headerHeight = 0;
    const auto close = [&](qreal bottom, std::size_t end) {
        m_pages.push_back(Page{top, bottom, headerHeight});
        m_pageItems.emplace_back(first, end);
        m_pageHeaders.push_back(header);
    };
    std::size_t i = 0;
    while (i < m_items.size()) {
        const Item& item = m_items[i];
        const bool hasContent = i > first || tail;
        const bool overflows = item.bottom - top + headerHeight > m_pageHeight + kSlack;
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
            // A page that goes on with a table starts with its header rows.
            header = RepeatedHeader(next);
            headerHeight =
                header.first < header.second ? m_items[header.second - 1].bottom - m_items[header.first].top : 0;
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

void PrintLayout::PaintRows(QPainter& painter, const Item& first, const Item& last, qreal tableTop,
                            std::optional<int> above) {
    const CompactTable* table = m_tables(first.table);
    if (!table) return;
    const QTextBlock block = m_document->findBlockByNumber(first.block);
    const QTextLine line = block.layout()->lineAt(0);
    const qreal left = block.layout()->position().x() + line.cursorToX(line.textStart());
    m_tableObject->PaintRows(painter, *table, first.table, *m_document, first.index, last.index + 1,
                             QPointF(left, tableTop), above);
}

void PrintLayout::PaintPage(QPainter& painter, int number) {
    const Page& page = m_pages.at(static_cast<std::size_t>(number));
    const auto [firstItem, lastItem] = m_pageItems.at(static_cast<std::size_t>(number));
    const auto [headerFirst, headerLast] = m_pageHeaders.at(static_cast<std::size_t>(number));
    painter.save();
    painter.setClipRect(QRectF(-1e6, 0, 2e6, page.header + page.bottom - page.top + kSlack), Qt::IntersectClip);
    // The header rows as at their table's top, the page's own rows below.
    std::optional<int> headerAbove;
    if (headerFirst < headerLast) {
        PaintRows(painter, m_items[headerFirst], m_items[headerLast - 1], 0);
        headerAbove = m_items[headerLast - 1].index;
    }
    const qreal shift = page.header - page.top;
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
            PaintRows(painter, item, m_items[j], item.origin + shift, i == firstItem ? headerAbove : std::nullopt);
            i = j + 1;
            continue;
        }
        // The block's lines on this page, drawn together.
        std::size_t j = i;
        while (j + 1 < to && m_items[j + 1].table < 0 && m_items[j + 1].block == item.block) ++j;
        const QTextBlock block = m_document->findBlockByNumber(item.block);
        const QRectF lines(-1e6, m_items[i].top + shift, 2e6, m_items[j].bottom - m_items[i].top);
        painter.save();
        painter.setClipRect(lines, Qt::IntersectClip);
        // The layout adds its own position in the document.
        block.layout()->draw(&painter, QPointF(0, item.origin + shift), {}, lines);
        painter.restore();
        i = j + 1;
    }
    painter.restore();
}

std::vector<PrintLayout::Line> PrintLayout::LinesOf(int number) const {
    std::vector<Line> lines;
    const auto [firstItem, lastItem] = m_pageItems.at(static_cast<std::size_t>(number));
    const auto [headerFirst, headerLast] = m_pageHeaders.at(static_cast<std::size_t>(number));
    for (std::size_t h = headerFirst; h < headerLast; ++h) {
        Line line;
        line.heading = true;
        line.tableRow = true;
        line.repeated = true;
        line.row = m_items[h].index;
        if (const CompactTable* table = m_tables(m_items[h].table)) line.text = table->RowText(m_items[h].index);
        lines.push_back(std::move(line));
    }
    for (std::size_t i = firstItem; i < lastItem; ++i) {
        const Item& item = m_items[i];
        Line line;
        line.heading = item.keepWithNext && !item.blank;
        if (item.table >= 0) {
            line.tableRow = true;
            line.row = item.index;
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
