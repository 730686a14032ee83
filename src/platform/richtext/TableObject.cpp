/*
 * Draws tables stored as CompactTable inside a QTextDocument as a custom text object. The document
 * asks intrinsicSize for the object's size and drawObject to paint it, and both go through
 * GeometryOf, which finds each row's top and the table's height and width at the current page
 * width. Small tables, and tables whose unsized columns Qt fits to all rows, are laid out whole in
 * a sample document. Longer tables are measured from samples of two or three rows, with row steps,
 * cell text boxes and paragraph heights cached in a Measures shared by tables of one Shape.
 * Painting lays out only the rows in sight, or PaintRows draws the cells directly with
 * QTextLayout.
 */
#include "TableObject.h"

#include "CompactTable.h"
#include "TextFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace RichText {

using namespace detail;

namespace {

// A paragraph whose estimated width stays this far inside its cell is taken
// to fit on one line; any other is laid out by Qt.
constexpr qreal kFitSlack = 4.0;
// Example: in a cell 200 wide, a one-run paragraph estimated narrower than 200 × 0.97 − 4 = 190
// gets one line's height without a layout.
constexpr qreal kFitShare = 0.97;

// The top of a row's first text in the document's coordinates, including the document margin;
// callers subtract the margin to get offsets within the table.
qreal BlockTop(const QTextDocument& document, const QTextTable& table, int row) {
    return document.documentLayout()->blockBoundingRect(table.cellAt(row, 0).firstCursorPosition().block()).y();
}

template <typename T>
void AppendRaw(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Creates an empty document set up like the given one (paint device, fonts, text option, margin,
// design metrics, page height), so rows written into it lay out as they would there; textWidth
// sets its page width. Undo is off so that writing rows keeps no history.
std::unique_ptr<QTextDocument> MakeSample(const QTextDocument& document, qreal textWidth) {
    auto sample = std::make_unique<QTextDocument>();
    sample->setUndoRedoEnabled(false);
    // A document laid out for a printer measures its samples on the printer.
    if (QPaintDevice* device = document.documentLayout()->paintDevice()) {
        sample->documentLayout()->setPaintDevice(device);
    }
    sample->setDefaultFont(document.defaultFont());
    sample->setDefaultTextOption(document.defaultTextOption());
    sample->setDocumentMargin(document.documentMargin());
    sample->setUseDesignMetrics(document.useDesignMetrics());
    sample->setPageSize(QSizeF(textWidth, document.pageSize().height()));
    return sample;
}

}  // namespace

// What is known of one table's rows at one page width.
struct TableObject::Measures {
    const CompactTable* table = nullptr;
    const QTextDocument* document = nullptr;
    // -2 differs from any width read in Start, so the first Start always clears the caches that
    // depend on width.
    qreal pageWidth = -2;
    // Row kind -> distance from the row's first text to the next row's.
    std::unordered_map<std::string, qreal> rowStep;
    // (column, looks of the cell and its neighbours) -> where the cell's text
    // starts and how wide it is.
    struct CellText {
        qreal left = 0;
        qreal width = 0;
    };
    std::unordered_map<std::uint64_t, CellText> cellText;
    // (text, formats, width) -> height of a paragraph laid out by Qt.
    std::unordered_map<std::string, qreal> paragraphHeight;
    std::unordered_map<std::uint16_t, qreal> lineHeight;
    std::unordered_map<std::uint16_t, std::unique_ptr<std::array<qreal, 256>>> advances;

    // One Measures is shared by every table of one Shape, so the table and document pointers are
    // replaced on each call. Caches that depend on the page width are emptied when it changes;
    // line heights and character advances are kept.
    void Start(const CompactTable& t, const QTextDocument& d) {
        table = &t;
        document = &d;
        if (pageWidth != d.pageSize().width()) {
            pageWidth = d.pageSize().width();
            rowStep.clear();
            cellText.clear();
            paragraphHeight.clear();
        }
    }

    // The format's font, with any property it leaves unset taken from the document's default font.
    QFont FontOf(std::uint16_t format) const { return table->Format(format).font().resolve(document->defaultFont()); }

    // The height of a line of text in the format (also of an empty paragraph
    // whose character format it is).
    qreal LineHeight(std::uint16_t format) {
        // An empty block whose character format is this format is laid out once per format; its
        // height is the height of one line.
        if (const auto it = lineHeight.find(format); it != lineHeight.end()) return it->second;
        auto sample = MakeSample(*document, 10000);
        QTextCursor cursor(sample.get());
        cursor.setBlockCharFormat(table->Format(format));
        const qreal height = sample->documentLayout()->blockBoundingRect(sample->begin()).height();
        lineHeight.emplace(format, height);
        return height;
    }

    // The width of the text, added up character by character; -1 where that
    // cannot be trusted (tabs, characters outside Latin-1).
    qreal Advance(std::uint16_t format, QStringView text) {
        // The 256 Latin-1 advances are measured once per format on the document's paint device.
        // Adding them up ignores kerning and shaping, which is why ParagraphHeight trusts the sum
        // only with room to spare.
        auto& table256 = advances[format];
        if (!table256) {
            table256 = std::make_unique<std::array<qreal, 256>>();
            const QFontMetricsF metrics(FontOf(format), document->documentLayout()->paintDevice());
            for (int ch = 0; ch < 256; ++ch)
                (*table256)[static_cast<std::size_t>(ch)] = metrics.horizontalAdvance(QChar(ch));
        }
        qreal width = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= 256 || u == u'\t') return -1;
            width += (*table256)[u];
        }
        return width;
    }

    // Where Qt puts the text of a cell and how wide it makes it, which its
    // borders and those of its neighbours narrow.
    CellText TextOf(int row, int column) {
        const int columns = table->Columns();
        const std::uint16_t left = column > 0 ? table->LookOf(row, column - 1) : 0;
        const std::uint16_t self = table->LookOf(row, column);
        const std::uint16_t right = column + 1 < columns ? table->LookOf(row, column + 1) : 0;
        // The key packs the column and the left, own and right looks into 16 bits each, with a
        // missing neighbour as 0: column 2 with looks 5, 7 and none gives 0x0002000500070000.
        const std::uint64_t key = (static_cast<std::uint64_t>(column) << 48) |
                                  (static_cast<std::uint64_t>(left) << 32) | (static_cast<std::uint64_t>(self) << 16) |
                                  right;
        if (const auto it = cellText.find(key); it != cellText.end()) return it->second;
        auto sample = MakeSample(*document, pageWidth);
        QTextCursor cursor(sample.get());
        // The row is written alone to a sample at the page width, and size() forces the layout so
        // the block's lines and rectangle exist. The first line's width is the room Qt gave the
        // text, and the left edge is taken without the margin. A cell with no lines keeps zeros.
        QTextTable* qtable = table->WriteRows(cursor, row, row + 1);
        sample->size();
        const QTextBlock block = qtable->cellAt(0, column).firstCursorPosition().block();
        CellText text;
        if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
            text.width = layout->lineAt(0).width();
            text.left = sample->documentLayout()->blockBoundingRect(block).x() - sample->documentMargin();
        }
        cellText.emplace(key, text);
        return text;
    }
    qreal CellWidth(int row, int column) { return TextOf(row, column).width; }

    qreal ParagraphHeight(int row, int column, int paragraph) {
        const CompactTable::ParagraphView view = table->ParagraphAt(row, column, paragraph);
        // An empty paragraph is one line of its block format. A single run whose estimated width
        // fits the cell is one line of the run's format. Anything else is laid out in a sample.
        if (view.runCount == 0) return LineHeight(view.blockFormat);
        const qreal width = CellWidth(row, column);
        if (view.runCount == 1) {
            const CompactTable::RunView run = table->RunAt(view.firstRun);
            const qreal advance = Advance(run.format, run.text);
            if (advance >= 0 && advance + kFitSlack < width * kFitShare) return LineHeight(run.format);
        }
        // Laid out by Qt at the cell's width, once for each text.
        std::string key;
        // The key holds the width, the block format and each run's format, length and UTF-16
        // bytes, so equal paragraphs in cells of equal width share one layout.
        AppendRaw(key, width);
        AppendRaw(key, view.blockFormat);
        for (std::uint16_t r = 0; r < view.runCount; ++r) {
            const CompactTable::RunView run = table->RunAt(view.firstRun + r);
            AppendRaw(key, run.format);
            AppendRaw(key, static_cast<std::uint32_t>(run.text.size()));
            key.append(reinterpret_cast<const char*>(run.text.data()), static_cast<std::size_t>(run.text.size()) * 2);
        }
        if (const auto it = paragraphHeight.find(key); it != paragraphHeight.end()) return it->second;
        // The sample's page is the cell width plus both margins, which leaves exactly the cell's
        // width for the text.
        auto sample = MakeSample(*document, width + 2 * document->documentMargin());
        QTextCursor cursor(sample.get());
        cursor.setBlockCharFormat(table->Format(view.blockFormat));
        for (std::uint16_t r = 0; r < view.runCount; ++r) {
            const CompactTable::RunView run = table->RunAt(view.firstRun + r);
            cursor.insertText(run.text.toString(), table->Format(run.format));
        }
        const qreal height = sample->documentLayout()->blockBoundingRect(sample->begin()).height();
        paragraphHeight.emplace(std::move(key), height);
        return height;
    }

    // The sum of the cell's paragraph heights; RowStep puts it in its key so that rows whose
    // content differs in height are measured apart.
    qreal ContentHeight(int row, int column) {
        qreal height = 0;
        const int count = table->ParagraphCount(row, column);
        for (int p = 0; p < count; ++p) height += ParagraphHeight(row, column, p);
        return height;
    }

    // The distance from row's first text to the next row's, measured on a
    // sample of the rows beside it once for each kind of row.
    qreal RowStep(int row) {
        const int rows = table->Rows();
        const int columns = table->Columns();
        // A row's kind is, for each column, the looks of the cells above, in and below it (0xFFFF
        // where there is no row) plus the content height. Rows of the same kind are taken to have
        // the same step.
        std::string key;
        key.reserve(static_cast<std::size_t>(columns) * 14);
        for (int c = 0; c < columns; ++c) {
            AppendRaw(key, row > 0 ? table->LookOf(row - 1, c) : std::uint16_t{0xFFFF});
            AppendRaw(key, table->LookOf(row, c));
            AppendRaw(key, row + 1 < rows ? table->LookOf(row + 1, c) : std::uint16_t{0xFFFF});
            AppendRaw(key, ContentHeight(row, c));
        }
        if (const auto it = rowStep.find(key); it != rowStep.end()) return it->second;
        // The row is sampled with its neighbours so that shared borders count as they do in the
        // table. Row 0 samples rows 0–1 and sits at index 0; row 5 samples rows 4–6 and sits at
        // index 1. GeometryOf asks only for rows before the last, so row + 1 is in the sample.
        const int first = std::max(0, row - 1);
        const int last = std::min(rows, row + 2);
        auto sample = MakeSample(*document, pageWidth);
        QTextCursor cursor(sample.get());
        QTextTable* qtable = table->WriteRows(cursor, first, last);
        sample->size();
        const qreal step = BlockTop(*sample, *qtable, row + 1 - first) - BlockTop(*sample, *qtable, row - first);
        rowStep.emplace(std::move(key), step);
        return step;
    }
};

// Rows first to last of one table, laid out at one page width for one table version and kept for
// the next paint; qtable points into document.
struct TableObject::Drawn {
    int table = -1;
    std::uint64_t version = 0;
    qreal pageWidth = -2;
    int first = 0;
    int last = 0;
    std::unique_ptr<QTextDocument> document;
    QTextTable* qtable = nullptr;
};

TableObject::TableObject(Lookup tables) : m_tables(std::move(tables)) {}

TableObject::~TableObject() = default;

// Returns this object's QTextObjectInterface for that interface's id, so a cast through the
// meta-object system finds it; any other name goes to QObject.
void* TableObject::qt_metacast(const char* name) {
    if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0) {
        return static_cast<QTextObjectInterface*>(this);
    }
    return QObject::qt_metacast(name);
}

// Drops all cached geometry, measures and the drawn sample; the next size or paint request
// measures again.
void TableObject::Reset() {
    m_geometry.clear();
    m_measures.clear();
    m_drawn.reset();
}

const TableObject::Geometry& TableObject::GeometryOf(const CompactTable& table, int number,
                                                     const QTextDocument& document) {
    // Geometry is kept per table number and rebuilt only when the table's version or the page
    // width changes. The version is stored plus one so that an entry holding 0 never matches a
    // table at version 0.
    Geometry& g = m_geometry[number];
    const qreal pageWidth = document.pageSize().width();
    if (g.version == table.Version() + 1 && g.pageWidth == pageWidth) return g;
    g.version = table.Version() + 1;
    g.pageWidth = pageWidth;
    const int rows = table.Rows();
    const qreal margin = document.documentMargin();
    g.rowTop.assign(static_cast<std::size_t>(rows), 0);

    // A table with few rows, or one whose columns Qt sizes from every row, is
    // laid out whole.
    if (rows <= 3 || table.HasTextInColumnsWithoutWidth()) {
        auto sample = MakeSample(document, pageWidth);
        QTextCursor cursor(sample.get());
        QTextTable* qtable = table.WriteRows(cursor, 0, rows);
        const QSizeF size = sample->size();
        // Row tops and sizes are stored without the document margin, relative to the table's top
        // left.
        for (int r = 0; r < rows; ++r) g.rowTop[static_cast<std::size_t>(r)] = BlockTop(*sample, *qtable, r) - margin;
        g.height = size.height() - 2 * margin;
        g.width = size.width() - 2 * margin;
        return g;
    }

    // This path runs only for more than three rows, so the first and last two-row samples are
    // separate and both exist.
    auto& measures = m_measures[table.Shape()];
    if (!measures) measures = std::make_unique<Measures>();
    measures->Start(table, document);

    auto sampleRows = [&](int first, int last, qreal& height, qreal& width) {
        auto sample = MakeSample(document, pageWidth);
        QTextCursor cursor(sample.get());
        QTextTable* qtable = table.WriteRows(cursor, first, last);
        const QSizeF size = sample->size();
        height = size.height() - 2 * margin;
        width = size.width() - 2 * margin;
        std::vector<qreal> tops;
        for (int r = 0; r < last - first; ++r) tops.push_back(BlockTop(*sample, *qtable, r) - margin);
        return tops;
    };
    qreal height = 0;
    qreal width = 0;
    // The first row's top and the table's width come from a sample of rows 0–1; each following top
    // adds the previous row's step.
    g.rowTop[0] = sampleRows(0, 2, height, width)[0];
    g.width = width;
    for (int r = 0; r + 1 < rows; ++r) {
        g.rowTop[static_cast<std::size_t>(r) + 1] = g.rowTop[static_cast<std::size_t>(r)] + measures->RowStep(r);
    }
    // The height is the last row's top plus what lies below that row in a sample of the last two
    // rows. With rowTop.back() at 500, a sample 60 high and its last row at 35, the table is 525
    // high.
    const std::vector<qreal> tail = sampleRows(rows - 2, rows, height, width);
    g.height = g.rowTop.back() + (height - tail[1]);
    return g;
}

QSizeF TableObject::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
    const int number = format.intProperty(kCompactTableProperty);
    const CompactTable* table = m_tables(number);
    // A table number the lookup does not know, or a missing document, gives an empty size.
    if (!table || !document) return QSizeF(0, 0);
    const Geometry& g = GeometryOf(*table, number, *document);
    // The object spans the page's text width, or the measured width when the page has no positive
    // width; in flat mode its height is kFlatHeight whatever its rows.
    const qreal available = document->pageSize().width() - 2 * document->documentMargin();
    return QSizeF(available > 0 ? available : g.width, m_flat ? kFlatHeight : g.height);
}

void TableObject::DrawRows(QPainter& painter, const CompactTable& table, int number, const QTextDocument& document,
                           int first, int last, QPointF topLeft) {
    // Lays the rows out in a fresh sample and draws it shifted so that its first row lands at that
    // row's top in the whole table; the x offset removes the margin the sample adds. Text takes
    // the painter's pen colour.
    if (first >= last) return;
    const Geometry& g = GeometryOf(table, number, document);
    auto sample = MakeSample(document, document.pageSize().width());
    QTextCursor cursor(sample.get());
    QTextTable* qtable = table.WriteRows(cursor, first, last);
    sample->size();
    const qreal margin = document.documentMargin();
    const qreal sampleTop = BlockTop(*sample, *qtable, 0);
    const QPointF offset(topLeft.x() - margin, topLeft.y() + g.rowTop[static_cast<std::size_t>(first)] - sampleTop);
    painter.save();
    painter.translate(offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, painter.pen().color());
    sample->documentLayout()->draw(&painter, context);
    painter.restore();
}

TableObject::Measures& TableObject::MeasuresOf(const CompactTable& table, const QTextDocument& document) {
    auto& measures = m_measures[table.Shape()];
    if (!measures) measures = std::make_unique<Measures>();
    measures->Start(table, document);
    return *measures;
}

void TableObject::PaintRows(QPainter& painter, const CompactTable& table, int number, const QTextDocument& document,
                            int first, int last, QPointF topLeft, std::optional<int> above) {
    // above, when set, names the row whose bottom border meets row first's top, in place of first
    // - 1.
    if (first >= last) return;
    // Qt sizes a column without a width from all the table's rows: what a
    // row alone shows of it is drawn by Qt.
    if (table.HasTextInColumnsWithoutWidth()) {
        DrawRows(painter, table, number, document, first, last, topLeft);
        return;
    }
    const Geometry& g = GeometryOf(table, number, document);
    Measures& measures = MeasuresOf(table, document);
    QPaintDevice* device = document.documentLayout()->paintDevice();
    // Qt's table metrics are pixels of a 96-dpi screen, scaled to the device.
    const qreal scale = device ? device->logicalDpiY() / 96.0 : 1.0;
    const qreal padding = 3 * scale;
    const int rows = table.Rows();
    const int columns = table.Columns();
    // Border widths are in twips; they are converted to pixels and then scaled to the device.
    const auto px = [scale](std::int32_t twips) { return twips / kTwipsPerPixel * scale; };
    // Adjacent borders collapse into the wider.
    const auto topEdge = [&](int r, int c) {
        const int upper = r == first && above ? *above : r - 1;
        return px(std::max(table.Borders(r, c).top, upper >= 0 ? table.Borders(upper, c).bottom : 0));
    };
    const auto leftEdge = [&](int r, int c) {
        return px(std::max(table.Borders(r, c).left, c > 0 ? table.Borders(r, c - 1).right : 0));
    };
    // A row's box starts the padding plus half its top border above its text.
    const auto rowBoxTop = [&](int r) {
        return topLeft.y() + g.rowTop[static_cast<std::size_t>(r)] - padding - topEdge(r, 0) / 2;
    };
    const QFont font = document.defaultFont();
    QTextOption option = document.defaultTextOption();

    painter.save();
    for (int r = first; r < last; ++r) {
        const qreal top = rowBoxTop(r);
        // The box ends where the next row's box begins, or at the table's bottom for the last row.
        const qreal bottom = r + 1 < rows ? rowBoxTop(r + 1) : topLeft.y() + g.height;
        const qreal textTop = topLeft.y() + g.rowTop[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            const Measures::CellText text = measures.TextOf(r, c);
            // The cell box extends from the text by the padding plus half the border on each side;
            // each border is the wider of the two touching cells' edges.
            const qreal left = topLeft.x() + text.left - padding - leftEdge(r, c) / 2;
            const qreal rightEdge =
                px(std::max(table.Borders(r, c).right, c + 1 < columns ? table.Borders(r, c + 1).left : 0));
            const qreal right = topLeft.x() + text.left + text.width + padding + rightEdge / 2;
            const QRectF box(left, top, right - left, bottom - top);
            // The shading is filled before the text, so the text is drawn over it.
            if (const std::optional<std::uint32_t> shading = table.Shading(r, c)) {
                painter.fillRect(box, FromRgb(*shading));
            }
            // The cell's paragraphs one under the other, from the row's text.
            qreal y = textTop;
            const int paragraphs = table.ParagraphCount(r, c);
            for (int p = 0; p < paragraphs; ++p) {
                const CompactTable::ParagraphView view = table.ParagraphAt(r, c, p);
                if (view.runCount == 0) {
                    y += measures.LineHeight(view.blockFormat);
                    continue;
                }
                // The runs are joined into one string with a format range for each, so the
                // paragraph lays out as one piece of text.
                QString line;
                QList<QTextLayout::FormatRange> formats;
                for (std::uint16_t k = 0; k < view.runCount; ++k) {
                    const CompactTable::RunView run = table.RunAt(view.firstRun + k);
                    formats.append(
                        {static_cast<int>(line.size()), static_cast<int>(run.text.size()), table.Format(run.format)});
                    line += run.text;
                }
                line.replace(QChar::Nbsp, u' ');
                QTextLayout layout(line, font, device);
                option.setAlignment(ToQt(table.AlignmentAt(r, c, p)));
                layout.setTextOption(option);
                layout.setFormats(formats);
                layout.beginLayout();
                qreal height = 0;
                // Lines are stacked at the cell's text width with leading included; y then moves
                // down by the paragraph's height to the next paragraph.
                for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                    l.setLineWidth(text.width);
                    l.setLeadingIncluded(true);
                    l.setPosition(QPointF(0, height));
                    height += l.height();
                }
                layout.endLayout();
                layout.draw(&painter, QPointF(topLeft.x() + text.left, y));
                y += height;
            }
        }
        // The borders, each edge once: a cell's top and left edges, the
        // right edge of the last column and the bottom of the table's last row.
        painter.setRenderHint(QPainter::Antialiasing);
        for (int c = 0; c < columns; ++c) {
            const Measures::CellText text = measures.TextOf(r, c);
            const qreal left = topLeft.x() + text.left - padding - leftEdge(r, c) / 2;
            const qreal lastRight = topLeft.x() + text.left + text.width + padding + px(table.Borders(r, c).right) / 2;
            const qreal right = c + 1 < columns
                                    ? topLeft.x() + measures.TextOf(r, c + 1).left - padding - leftEdge(r, c + 1) / 2
                                    : lastRight;
            // Each edge is a black rectangle centred on its line. A top edge spans to the next
            // cell's left and widens by the left border so corners are filled. An odd width puts
            // the larger half outside: a width of 3 gives 2 above the line and 1 below.
            if (const qreal w = topEdge(r, c); w > 0) {
                painter.fillRect(QRectF(left - std::ceil(leftEdge(r, c) / 2), top - std::ceil(w / 2),
                                        right - left + leftEdge(r, c), w),
                                 Qt::black);
            }
            if (const qreal w = leftEdge(r, c); w > 0) {
                painter.fillRect(QRectF(left - std::ceil(w / 2), top, w, bottom - top), Qt::black);
            }
            if (c + 1 == columns) {
                if (const qreal w = px(table.Borders(r, c).right); w > 0) {
                    // The outer right and bottom edges put the larger half inside: a width of 3
                    // spans from two units inside the edge to one outside.
                    painter.fillRect(QRectF(right + std::floor(w / 2) - w, top, w, bottom - top), Qt::black);
                }
            }
            if (r + 1 == rows) {
                if (const qreal w = px(table.Borders(r, c).bottom); w > 0) {
                    painter.fillRect(QRectF(left, bottom + std::floor(w / 2) - w, right - left, w), Qt::black);
                }
            }
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.restore();
}

void TableObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                             const QTextFormat& format) {
    const int number = format.intProperty(kCompactTableProperty);
    const CompactTable* table = m_tables(number);
    // An unknown table number, a missing document or painter, or a table with no rows draws
    // nothing.
    if (!table || !document || !painter || table->Rows() == 0) return;
    const Geometry& g = GeometryOf(*table, number, *document);

    // The rows in sight, with one more on either side so that the borders
    // they share with those in sight are drawn as in the whole table. The
    // table's outer borders reach past the object's rectangle: only the area
    // being painted bounds the drawing.
    QRectF area = rect.adjusted(-8, -8, 8, 8);
    // The clip, or else the whole device mapped back into document coordinates, replaces the
    // widened rectangle.
    if (painter->hasClipping()) {
        area = painter->clipBoundingRect();
    } else if (painter->device()) {
        const QRectF device(0, 0, painter->device()->width(), painter->device()->height());
        area = painter->transform().inverted().mapRect(device);
    }
    const QRectF visible = area.intersected(rect);
    if (visible.isEmpty()) return;
    const qreal top = visible.top() - rect.top();
    const qreal bottom = visible.bottom() - rect.top();
    const auto begin = g.rowTop.begin();
    // first is the last row whose top is at or above the visible top, and last is one past the row
    // holding the visible bottom; both then widen by one more row. Example: tops {0,20,40,60,80}
    // and a visible span of 25–45 give 1 and 4, then 0 and 5.
    int first = static_cast<int>(std::upper_bound(begin, g.rowTop.end(), top) - begin) - 1;
    int last = static_cast<int>(std::upper_bound(begin, g.rowTop.end(), bottom) - begin) + 1;
    first = std::max(0, first - 1);
    last = std::min(table->Rows(), last + 1);

    const qreal pageWidth = document->pageSize().width();
    // The sample is rebuilt when the table, its version, the page width or the rows in sight
    // change; a repaint that covers the same rows reuses it.
    if (!m_drawn || m_drawn->table != number || m_drawn->version != table->Version() ||
        m_drawn->pageWidth != pageWidth || m_drawn->first != first || m_drawn->last != last) {
        auto drawn = std::make_unique<Drawn>();
        drawn->table = number;
        drawn->version = table->Version();
        drawn->pageWidth = pageWidth;
        drawn->first = first;
        drawn->last = last;
        drawn->document = MakeSample(*document, pageWidth);
        QTextCursor cursor(drawn->document.get());
        drawn->qtable = table->WriteRows(cursor, first, last);
        drawn->document->size();
        m_drawn = std::move(drawn);
    }
    const qreal margin = document->documentMargin();
    const qreal sampleTop = BlockTop(*m_drawn->document, *m_drawn->qtable, 0);
    // As in DrawRows, the sample's first row is placed at its own top within the whole table.
    const QPointF offset(rect.left() - margin, rect.top() + g.rowTop[static_cast<std::size_t>(first)] - sampleTop);
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->translate(offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, painter->pen().color());
    // The clip is given in the sample's coordinates, so the layout draws only what lies inside the
    // area.
    context.clip = area.translated(-offset);
    m_drawn->document->documentLayout()->draw(painter, context);
    painter->restore();
}

}  // namespace RichText
