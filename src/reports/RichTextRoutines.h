#pragma once

#include "core/RichTextTarget.h"
#include "platform/richtext/RichTextWindow.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Globals: the routines every report writer calls on a report window. Each
// turns a failure into the error protocol: the log gets the block, the user
// the innermost sentence, and the error is raised again to the caller.
//
// Writing a report: clear the window and set the writer's table counter to
// -1; set styles and alignment before the text they concern; create each
// table at full size with TEWriteTable, fill its cells, then put the cursor
// after it; finally move the cursor to the top with tocWinHandle.
namespace Globals {

using RichText::RichTextWindow;

void TEClear(RichTextWindow& h);
void ClearTEWindow(RichTextWindow& control);
void PrintTETextWindowPortrait(RichTextWindow& control);
void PrintTETextWindowLandScape(RichTextWindow& control);

void TEWriteText(RichTextWindow& h, std::string_view text);
void TESetTextStyle(RichTextWindow& h, std::int32_t pointSize, bool boldOn, bool italicOn, bool ulineOn);
void TESetTerPointSizeErr(RichTextWindow& h, std::int32_t size);
void TESetBold(RichTextWindow& h, bool on);
void TESetItalic(RichTextWindow& h, bool on);
void TESetUnderline(RichTextWindow& h, bool on);
void TELeftAlign(RichTextWindow& h);
void TECenterAlign(RichTextWindow& h);

// Creates a numRows x numCols table at the cursor, adds 1 to curTableNo
// (which then names the new table), sets the column widths (fractions of
// tocWidth), boxes and shades the header row and writes the headings into it
// in bold.
void TEWriteTable(RichTextWindow& h, std::int32_t tocWidth, std::int32_t numRows, std::int32_t numCols,
                  std::span<const double> colWidths, std::span<const std::string> headings, std::int32_t& curTableNo);
void TESetTableCols(RichTextWindow& h, std::int32_t tocWidth, std::int32_t tableNo, std::span<const double> fractions,
                    std::int32_t numCols);
// The column's width is tocWidth x widthFraction, halves rounded to even.
void TESetTableColWidth(RichTextWindow& h, std::int32_t tocWidth, std::int32_t tableNo, std::int32_t colNo,
                        double widthFraction);
void TESetHeaderRowBordersAndShading(RichTextWindow& h, std::int32_t tableNo);
void TEWriteTableColHeadings(RichTextWindow& h, std::int32_t tableNo, std::span<const std::string> headings,
                             std::int32_t numColHeadings);
// The bold state set here stays in force at the cursor afterwards.
void TEWriteTableCellText(RichTextWindow& h, std::int32_t tableNo, std::int32_t row, std::int32_t col,
                          std::string_view text, bool bold);
void TEWriteTableRow(RichTextWindow& h, std::int32_t tableNo, std::int32_t rowNo, std::span<const std::string> texts,
                     std::int32_t numCols, bool bold);
// Every cell of the row gets a top border of 12 and no other border.
void TEUnderlineTableRow(RichTextWindow& h, std::int32_t tableNo, std::int32_t rowNo);
void TESetTableLeftAndRightBorders(RichTextWindow& h, std::int32_t curTableNo, std::int32_t numRows,
                                   std::int32_t numCols, std::int32_t newBorderWidth);
void TESetTableRowBottomBorder(RichTextWindow& h, std::int32_t curTableNo, std::int32_t numCols, std::int32_t row,
                               std::int32_t newBotWidth);
// The cursor goes after the table, at the end of the text written so far.
void TEPutCursorAfterTable(RichTextWindow& h, std::int32_t tableNo, std::int32_t tableRows, std::int32_t tableCols);
// Moves the cursor to the top of the text.
void tocWinHandle(RichTextWindow& h);
void TERepaint(RichTextWindow& h);

// A file the user chose is inserted only when it is one whole RTF document
// (wholeDocumentOnly); a refused file inserts nothing.
void TEInsertRtfFile(RichTextWindow& h, const std::string& filePathAndName, bool wholeDocumentOnly = false);
std::string TEReadRTF(RichTextWindow& h);
void TEWriteRTF(RichTextWindow& h, std::string_view rtf);

inline constexpr std::int32_t kHeaderBorderWidth = 12;
inline constexpr int kHeaderShading = 230;  // red, green and blue

}  // namespace Globals

namespace RichText {

// A report window as the model writes into it, through the routines above.
class RichTextWindowTarget final : public IRichTextTarget {
public:
    explicit RichTextWindowTarget(RichTextWindow& window) : m_window(window) {}
    void SetBold(bool on) override { Globals::TESetBold(m_window, on); }
    void SetItalic(bool on) override { Globals::TESetItalic(m_window, on); }
    void SetUnderline(bool on) override { Globals::TESetUnderline(m_window, on); }
    void LeftAlign() override { Globals::TELeftAlign(m_window); }
    void CenterAlign() override { Globals::TECenterAlign(m_window); }
    void WriteText(std::string_view text) override { Globals::TEWriteText(m_window, text); }

private:
    RichTextWindow& m_window;
};

}  // namespace RichText
