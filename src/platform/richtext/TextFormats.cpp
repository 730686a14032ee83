/*
 * Converts between the plain values of RichDocument.h and Qt's text formats, and keeps exact twip
 * values in user properties beside the pixel values Qt draws. Each conversion stands alone. The
 * table helpers write onto a format that the caller then applies, and ReadBlock turns a laid-out
 * Qt paragraph back into alignment, page break and runs.
 */
#include "TextFormats.h"

#include "core/RunTimeError.h"

#include <QFont>
#include <QTextBlock>

namespace RichText::detail {

// The procedure gets the "RichTextWindow." prefix, so Fail("Insert", ...) reports the procedure as
// "RichTextWindow.Insert".
[[noreturn]] void Fail(const char* procedure, const std::string& description) {
    throw RunTimeError(ErrorNumber::kProgramError, std::string("RichTextWindow.") + procedure, description);
}

Qt::Alignment ToQt(Alignment alignment) {
    switch (alignment) {
        case Alignment::Left:
            return Qt::AlignLeft;
        case Alignment::Center:
            return Qt::AlignHCenter;
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Justify:
            return Qt::AlignJustify;
    }
    // Reached only for a value outside the four enumerators; such a value is drawn left-aligned.
    return Qt::AlignLeft;
}

Alignment FromQt(Qt::Alignment alignment) {
    // Only the horizontal bits count. If several are set, center wins over right and right wins
    // over justify; none of them reads as Left.
    const auto horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return Alignment::Center;
    if (horizontal & Qt::AlignRight) return Alignment::Right;
    if (horizontal & Qt::AlignJustify) return Alignment::Justify;
    return Alignment::Left;
}

// Packs the color as 0xRRGGBB and drops alpha: red 255, green 128 and blue 0 give 0xFF8000.
std::uint32_t ToRgb(const QColor& color) {
    return (static_cast<std::uint32_t>(color.red()) << 16) | (static_cast<std::uint32_t>(color.green()) << 8) |
           static_cast<std::uint32_t>(color.blue());
}

// Bits above the low 24 are ignored, and the color comes back opaque.
QColor FromRgb(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

QTextCharFormat ToQt(const CharFormat& format) {
    QTextCharFormat f;
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    // A size of zero or less leaves the size unset, so the document's default font size applies.
    if (format.pointSize > 0) f.setFontPointSize(format.pointSize);
    if (format.color) f.setForeground(FromRgb(*format.color));
    return f;
}

CharFormat FromQt(const QTextCharFormat& f) {
    CharFormat format;
    // Any weight from Bold up, such as Black, reads back as bold; any lighter weight reads as not
    // bold.
    format.bold = f.fontWeight() >= QFont::Bold;
    format.italic = f.fontItalic();
    format.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::FontPointSize)) format.pointSize = f.fontPointSize();
    // A color is read only when the foreground is set and actually paints, so an unset foreground
    // round-trips as no color.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        format.color = ToRgb(f.foreground().color());
    }
    return format;
}

// Exact twips go into the user properties, while Qt gets pixels at 15 twips each, so 20 twips draw
// 1.333 pixels wide. A width of zero or less gets no border style.
void ApplyBorders(QTextTableCellFormat& f, const CellBorders& b) {
    f.setProperty(kBorderLeftProperty, b.left);
    f.setProperty(kBorderRightProperty, b.right);
    f.setProperty(kBorderTopProperty, b.top);
    f.setProperty(kBorderBottomProperty, b.bottom);
    auto style = [](std::int32_t w) {
        return w > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    };
    f.setLeftBorder(b.left / kTwipsPerPixel);
    f.setLeftBorderStyle(style(b.left));
    f.setRightBorder(b.right / kTwipsPerPixel);
    f.setRightBorderStyle(style(b.right));
    f.setTopBorder(b.top / kTwipsPerPixel);
    f.setTopBorderStyle(style(b.top));
    f.setBottomBorder(b.bottom / kTwipsPerPixel);
    f.setBottomBorderStyle(style(b.bottom));
    f.setBorderBrush(QBrush(Qt::black));
}

// QTextFormat::intProperty reads an absent property as 0, which here means no border on that side.
CellBorders BordersOf(const QTextFormat& f) {
    return CellBorders{f.intProperty(kBorderLeftProperty), f.intProperty(kBorderRightProperty),
                       f.intProperty(kBorderTopProperty), f.intProperty(kBorderBottomProperty)};
}

std::optional<std::uint32_t> ShadingOf(const QTextFormat& f) {
    if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush) return std::nullopt;
    return ToRgb(f.background().color());
}

// Borders come from the cells, not the table: the table has no frame border, collapsed edges, no
// spacing and three pixels of padding.
QTextTableFormat BaseTableFormat() {
    QTextTableFormat f;
    f.setBorder(0);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    f.setBorderCollapse(true);
    f.setCellSpacing(0);
    f.setCellPadding(3);
    return f;
}

Paragraph ReadBlock(const QTextBlock& block) {
    Paragraph p;
    const QTextBlockFormat bf = block.blockFormat();
    p.alignment = FromQt(bf.alignment());
    p.pageBreakBefore = (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        QString text = fragment.text();
        // Object replacement characters stand for embedded objects such as compact tables, and
        // they are not text of the run.
        text.remove(QChar::ObjectReplacementCharacter);
        p.runs.push_back(Run{text.toStdString(), FromQt(fragment.charFormat())});
    }
    NormalizeRuns(p.runs);
    return p;
}

void ApplyWidths(QTextTableFormat& format, const std::vector<std::int32_t>& widths, std::int32_t windowWidth) {
    QVariantList list;
    QList<QTextLength> constraints;
    for (const std::int32_t w : widths) {
        list.append(w);
        // Widths and windowWidth share a unit, so a width of 1440 in a 7200 window becomes 20
        // percent. Zero or less becomes Qt's default variable length, which leaves that column to
        // Qt.
        constraints.append(w > 0 ? QTextLength(QTextLength::PercentageLength, 100.0 * w / windowWidth) : QTextLength());
    }
    // The raw values are kept as given so they read back exactly, which the percentages would not.
    format.setProperty(kColumnWidthsProperty, list);
    format.setColumnWidthConstraints(constraints);
}

}  // namespace RichText::detail
