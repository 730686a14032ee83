#pragma once

#include "RichDocument.h"

#include <QColor>
#include <QTextFormat>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTextBlock;

// What report windows and their compact tables share: the format properties
// they keep beside Qt's own and the conversions between the plain values of
// RichDocument.h and Qt's formats.
namespace RichText::detail {

inline constexpr int kMaxTableRows = 32767;
inline constexpr int kMaxTableColumns = 63;
inline constexpr int kMaxPointSize = 1638;
inline constexpr double kTwipsPerPixel = 15.0;  // 1440 twips per inch, 96 pixels per inch

// Exact widths kept beside Qt's own, which are drawn in pixels.
inline constexpr int kColumnWidthsProperty = QTextFormat::UserProperty + 1;
inline constexpr int kBorderLeftProperty = QTextFormat::UserProperty + 2;
inline constexpr int kBorderRightProperty = QTextFormat::UserProperty + 3;
inline constexpr int kBorderTopProperty = QTextFormat::UserProperty + 4;
inline constexpr int kBorderBottomProperty = QTextFormat::UserProperty + 5;
// On a table: the left and right border width of its cells (twips).
inline constexpr int kVerticalLinesProperty = QTextFormat::UserProperty + 6;
// On a compact table's object character: the table's number in its window.
inline constexpr int kCompactTableProperty = QTextFormat::UserProperty + 7;
// On an empty paragraph beside a compact table: it takes no height, as Qt
// lays out an empty paragraph beside a real table.
inline constexpr int kCollapsedProperty = QTextFormat::UserProperty + 8;
inline constexpr int kCompactTableObject = QTextFormat::UserObject + 1;

// Fails with RunTimeError, named after the window's procedure.
[[noreturn]] void Fail(const char* procedure, const std::string& description);

Qt::Alignment ToQt(Alignment alignment);
Alignment FromQt(Qt::Alignment alignment);
std::uint32_t ToRgb(const QColor& color);
QColor FromRgb(std::uint32_t rgb);
QTextCharFormat ToQt(const CharFormat& format);
CharFormat FromQt(const QTextCharFormat& format);
void ApplyBorders(QTextTableCellFormat& format, const CellBorders& borders);
CellBorders BordersOf(const QTextFormat& format);
std::optional<std::uint32_t> ShadingOf(const QTextFormat& format);
QTextTableFormat BaseTableFormat();
void ApplyWidths(QTextTableFormat& format, const std::vector<std::int32_t>& widths, std::int32_t windowWidth);
Paragraph ReadBlock(const QTextBlock& block);

}  // namespace RichText::detail
