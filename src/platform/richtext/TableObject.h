#pragma once

#include <QObject>
#include <QPointF>
#include <QTextObjectInterface>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextDocument;
class QTextTable;

namespace RichText {

class CompactTable;

// Lays out and draws a compact table where its object character stands, as
// Qt would lay out and draw the same rows as a real table at that width: the
// rows being drawn are made into a real table of a small document of their
// own, and the rows' heights are measured on such documents too, once for
// every kind of row (its cells' looks, those of the rows beside it, and the
// height of each cell's text).
class TableObject final : public QObject, public QTextObjectInterface {
public:
    using Lookup = std::function<const CompactTable*(int table)>;
    explicit TableObject(Lookup tables);
    ~TableObject() override;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;
    void* qt_metacast(const char* name) override;

    // Where each row of a table starts (its first cell's text) and how high
    // the table is, laid out in the document at its width.
    struct Geometry {
        std::uint64_t version = 0;
        qreal pageWidth = -2;
        std::vector<qreal> rowTop;  // from the top of the table
        qreal height = 0;
        qreal width = 0;
    };
    const Geometry& GeometryOf(const CompactTable& table, int number, const QTextDocument& document);
    // Draws rows [first, last) of a table as a table of their own, their
    // text where the whole table lays it out: the whole table's top-left at
    // topLeft. What a printed page shows of a table.
    void DrawRows(QPainter& painter, const CompactTable& table, int number, const QTextDocument& document, int first,
                  int last, QPointF topLeft);
    // Paints rows [first, last) of a table with the painter: each cell's
    // shading, paragraphs and borders where Qt lays them out in the whole
    // table (its row tops, and each cell's text as Qt places it in a row of
    // its looks), without making a real table. What a printed page shows.
    // The top edge of `first` collapses with the bottom of the row drawn
    // above it: first - 1, or `above` (the header row a page repeats).
    void PaintRows(QPainter& painter, const CompactTable& table, int number, const QTextDocument& document, int first,
                   int last, QPointF topLeft, std::optional<int> above = std::nullopt);
    // Forgets every table (the window starts over).
    void Reset();
    // Each table then takes a pixel's height in the document's layout, for a
    // layout that places the rows itself: Qt's text layout works only while
    // a position stays below 2^23 pixels, which a long report's tables pass
    // on a printer's resolution.
    void SetFlat(bool flat) { m_flat = flat; }
    static constexpr qreal kFlatHeight = 1;

private:
    Lookup m_tables;
    bool m_flat = false;
    std::unordered_map<int, Geometry> m_geometry;
    // Per shape of table: measured kinds of rows, line heights, cell widths.
    struct Measures;
    std::unordered_map<std::string, std::unique_ptr<Measures>> m_measures;
    Measures& MeasuresOf(const CompactTable& table, const QTextDocument& document);
    // The sample document last drawn.
    struct Drawn;
    std::unique_ptr<Drawn> m_drawn;
};

}  // namespace RichText
