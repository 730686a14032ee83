/*
 * Wraps RichTextWindow operations for the reports: clearing, text style and alignment, printing,
 * RTF transfer, and a table protocol. A caller keeps a table number, which TEWriteTable advances
 * when it creates a table. Each cell edit then calls PosTable with table, row and column before
 * changing style, borders or text. Most routines catch any exception and call Rethrow with their
 * name, message and arguments. TESetBold, TESetItalic, TESetUnderline, tocWinHandle and
 * TESetTerPointSizeErr have no catch, so their failures propagate unchanged.
 */
#include "RichTextRoutines.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <limits>

namespace Globals {

namespace {

// Raises kSubscriptOutOfRange under the caller's name instead of reading outside the span. A
// column count larger than the widths, headings or texts supplied therefore fails.
template <class T>
const T& At(std::span<const T> items, std::int32_t index, const char* source) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, source);
    }
    return items[static_cast<std::size_t>(index)];
}

// Refuses to step past the int32 maximum rather than overflow a signed value; -1 becomes 0.
std::int32_t NextNumber(std::int32_t value, const char* source) {
    if (value == std::numeric_limits<std::int32_t>::max()) RaiseRuntimeFailure(ErrorNumber::kOverflow, source);
    return value + 1;
}

}  // namespace

// TEClear and ClearTEWindow both call Clear; they differ only in the name reported on failure.
void TEClear(RichTextWindow& h) {
    try {
        h.Clear();
    } catch (...) {
        Rethrow("Globals.TEClear", "There was a problem clearing a text window");
    }
}

void ClearTEWindow(RichTextWindow& control) {
    try {
        control.Clear();
    } catch (...) {
        Rethrow("Globals.ClearTEWindow", "There was a problem clearing a text window");
    }
}

void PrintTETextWindowPortrait(RichTextWindow& control) {
    try {
        control.Print(QPageLayout::Portrait);
    } catch (...) {
        Rethrow("Globals.PrintTETextWindowPortrait", "There was a problem printing the text window");
    }
}

void PrintTETextWindowLandScape(RichTextWindow& control) {
    try {
        control.Print(QPageLayout::Landscape);
    } catch (...) {
        Rethrow("Globals.PrintTETextWindowLandScape", "There was a problem printing the text window");
    }
}

void TEWriteText(RichTextWindow& h, std::string_view text) {
    try {
        h.InsertText(text);
    } catch (...) {
        Rethrow("Globals.TEWriteText", "There was a problem inserting text", {"text", text});
    }
}

void TESetTextStyle(RichTextWindow& h, std::int32_t pointSize, bool boldOn, bool italicOn, bool ulineOn) {
    try {
        h.SetPointSize(pointSize);
        h.SetCharStyle(RichText::CharStyle::Italic, italicOn);
        h.SetCharStyle(RichText::CharStyle::Underline, ulineOn);
        h.SetCharStyle(RichText::CharStyle::Bold, boldOn);
    } catch (...) {
        Rethrow("Globals.TESetTextStyle", "There was a problem setting the text character style",
                {"pointSize", pointSize, "boldOn", boldOn, "italicOn", italicOn, "ulineOn", ulineOn});
    }
}

// Unlike TESetTextStyle, this routine checks SetPointSize's result and raises an error naming the
// size when it fails.
void TESetTerPointSizeErr(RichTextWindow& h, std::int32_t size) {
    if (!h.SetPointSize(size)) {
        g_logFile.RaiseRunTimeError("Globals.TESetTerPointSizeErr",
                                    "Failed setting text size to " + std::to_string(size));
    }
}

// These three setters have no catch, so a failure reaches the caller without this file's context.
void TESetBold(RichTextWindow& h, bool on) { h.SetCharStyle(RichText::CharStyle::Bold, on); }

void TESetItalic(RichTextWindow& h, bool on) { h.SetCharStyle(RichText::CharStyle::Italic, on); }

void TESetUnderline(RichTextWindow& h, bool on) { h.SetCharStyle(RichText::CharStyle::Underline, on); }

void TELeftAlign(RichTextWindow& h) {
    try {
        h.SetAlignment(RichText::Alignment::Left);
    } catch (...) {
        Rethrow("Globals.TELeftAlign", "There was a problem setting the text alignment to left");
    }
}

void TECenterAlign(RichTextWindow& h) {
    try {
        h.SetAlignment(RichText::Alignment::Center);
    } catch (...) {
        Rethrow("Globals.TECenterAlign", "There was a problem setting text alignment to centered");
    }
}

// The number is advanced after CreateTable and before any PosTable, so the rest of this routine
// addresses the new table as one past the caller's previous number. The sequence is: create,
// number, set widths, format the header row, write the bold headings.
void TEWriteTable(RichTextWindow& h, std::int32_t tocWidth, std::int32_t numRows, std::int32_t numCols,
                  std::span<const double> colWidths, std::span<const std::string> headings, std::int32_t& curTableNo) {
    try {
        h.CreateTable(numRows, numCols);
        curTableNo = NextNumber(curTableNo, "Globals.TEWriteTable");
        TESetTableCols(h, tocWidth, curTableNo, colWidths, numCols);
        TESetHeaderRowBordersAndShading(h, curTableNo);
        TEWriteTableColHeadings(h, curTableNo, headings, numCols);
    } catch (...) {
        Rethrow("Globals.TEWriteTable", "There was a problem adding a table to the text window",
                {"tocWidth", tocWidth, "numRows", numRows, "numCols", numCols, "curTableNo", curTableNo});
    }
}

void TESetTableCols(RichTextWindow& h, std::int32_t tocWidth, std::int32_t tableNo, std::span<const double> fractions,
                    std::int32_t numCols) {
    try {
        for (std::int32_t column = 0; column < numCols; ++column) {
            TESetTableColWidth(h, tocWidth, tableNo, column, At(fractions, column, "Globals.TESetTableCols"));
        }
    } catch (...) {
        Rethrow("Globals.TESetTableCols", "There was a problem setting table columns",
                {"tableNo", tableNo, "numCols", numCols});
    }
}

void TESetTableColWidth(RichTextWindow& h, std::int32_t tocWidth, std::int32_t tableNo, std::int32_t colNo,
                        double widthFraction) {
    try {
        // Positions on row 0 of the column before setting its width.
        h.PosTable(tableNo, 0, colNo);
        // The width is the total width times the fraction; a total of 1000 with 0.15 gives 150.
        h.SetColumnWidth(TextFormat::ToLong(tocWidth * widthFraction));
    } catch (...) {
        Rethrow("Globals.TESetTableColWidth", "There was a probelm setting a table column width",
                {"tableNo", tableNo, "colNo", colNo, "widthFraction", widthFraction});
    }
}

void TESetHeaderRowBordersAndShading(RichTextWindow& h, std::int32_t tableNo) {
    try {
        // The header row is row 0; Row scope applies the borders and grey shading to every cell in
        // the row.
        h.PosTable(tableNo, 0, 0);
        h.SetCellBorders(RichText::CellScope::Row,
                         {kHeaderBorderWidth, kHeaderBorderWidth, kHeaderBorderWidth, kHeaderBorderWidth});
        h.SetCellShading(RichText::CellScope::Row, QColor(kHeaderShading, kHeaderShading, kHeaderShading));
    } catch (...) {
        Rethrow("Globals.TESetHeaderRowBordersAndShading", "There was a problem formatting a table header row",
                {"tableNo", tableNo});
    }
}

void TEWriteTableColHeadings(RichTextWindow& h, std::int32_t tableNo, std::span<const std::string> headings,
                             std::int32_t numColHeadings) {
    try {
        for (std::int32_t column = 0; column < numColHeadings; ++column) {
            // Headings are written bold.
            TEWriteTableCellText(h, tableNo, 0, column, At(headings, column, "Globals.TEWriteTableColHeadings"), true);
        }
    } catch (...) {
        Rethrow("Globals.TEWriteTableColHeadings", "There was a problem writing table column headings",
                {"tableNo", tableNo, "numColHeadings", numColHeadings});
    }
}

void TEWriteTableCellText(RichTextWindow& h, std::int32_t tableNo, std::int32_t row, std::int32_t col,
                          std::string_view text, bool bold) {
    try {
        // Positioning comes first so that the bold setting and the text apply to the addressed
        // cell.
        h.PosTable(tableNo, row, col);
        h.SetCharStyle(RichText::CharStyle::Bold, bold);
        h.InsertText(text);
    } catch (...) {
        Rethrow("Globals.TEWriteTableCellText", "There was a problem writing text in a table cell",
                {"tableNo", tableNo, "row", row, "col", col, "text", text, "bold", bold});
    }
}

void TEWriteTableRow(RichTextWindow& h, std::int32_t tableNo, std::int32_t rowNo, std::span<const std::string> texts,
                     std::int32_t numCols, bool bold) {
    // Declared outside the try so the catch can report the failing column.
    std::int32_t colNo = 0;
    try {
        for (colNo = 0; colNo < numCols; ++colNo) {
            TEWriteTableCellText(h, tableNo, rowNo, colNo, At(texts, colNo, "Globals.TEWriteTableRow"), bold);
        }
    } catch (...) {
        Rethrow("Globals.TEWriteTableRow", "Failed writing a table row", {"rowNo", rowNo, "colNo", colNo});
    }
}

void TEUnderlineTableRow(RichTextWindow& h, std::int32_t tableNo, std::int32_t rowNo) {
    try {
        h.PosTable(tableNo, rowNo, 0);
        // Starts from default-constructed borders with only the top width set, and applies them to
        // the whole row.
        RichText::CellBorders borders;
        borders.top = kHeaderBorderWidth;
        h.SetCellBorders(RichText::CellScope::Row, borders);
    } catch (...) {
        Rethrow("Globals.TEUnderlineTableRow", "Failed underlining a table row", {"tableNo", tableNo, "rowNo", rowNo});
    }
}

void TESetTableLeftAndRightBorders(RichTextWindow& h, std::int32_t curTableNo, std::int32_t numRows,
                                   std::int32_t numCols, std::int32_t newBorderWidth) {
    try {
        for (std::int32_t row = 0; row < numRows; ++row) {
            h.PosTable(curTableNo, row, 0);
            // A read-modify-write changes only the left side and keeps the cell's other border
            // widths. With one column, both edits hit the same cell, and the second read sees the
            // first change.
            RichText::CellBorders borders = h.GetCellBorders();
            borders.left = newBorderWidth;
            h.SetCellBorders(RichText::CellScope::Cell, borders);

            // The right border goes on the last column, numCols - 1.
            h.PosTable(curTableNo, row, numCols - 1);
            borders = h.GetCellBorders();
            borders.right = newBorderWidth;
            h.SetCellBorders(RichText::CellScope::Cell, borders);
        }
    } catch (...) {
        Rethrow("Globals.TESetTableLeftAndRightBorders",
                "There was a problem setting left and right borders for a table",
                {"curTableNo", curTableNo, "numRows", numRows, "numCols", numCols, "newBorderWidth", newBorderWidth});
    }
}

void TESetTableRowBottomBorder(RichTextWindow& h, std::int32_t curTableNo, std::int32_t numCols, std::int32_t row,
                               std::int32_t newBotWidth) {
    // Kept outside the try so the catch reports the column that failed.
    std::int32_t col = 0;
    try {
        for (col = 0; col < numCols; ++col) {
            h.PosTable(curTableNo, row, col);
            RichText::CellBorders borders = h.GetCellBorders();
            borders.bottom = newBotWidth;
            h.SetCellBorders(RichText::CellScope::Cell, borders);
        }
    } catch (...) {
        Rethrow("Globals.TESetTableRowBottomBorder",
                "There was a problem setting the bottom border width of a table row",
                {"curTableNo", curTableNo, "row", row, "col", col, "newBotWidth", newBotWidth});
    }
}

void TEPutCursorAfterTable(RichTextWindow& h, std::int32_t tableNo, std::int32_t tableRows, std::int32_t tableCols) {
    try {
        // tableRows and tableCols are used only in the failure report.
        h.CursorAfterTable(tableNo);
    } catch (...) {
        Rethrow("Globals.TEPutCursorAfterTable", "There was a problem moving the cursor after a table",
                {"tableNo", tableNo, "tableRows", tableRows, "tableCols", tableCols});
    }
}

void tocWinHandle(RichTextWindow& h) { h.CursorToTop(); }

void TERepaint(RichTextWindow&) {
    // Views of the document repaint themselves when it changes.
}

void TEInsertRtfFile(RichTextWindow& h, const std::string& filePathAndName, bool wholeDocumentOnly) {
    try {
        // wholeDocumentOnly is passed through to the window unchanged.
        h.InsertRtfFile(filePathAndName, wholeDocumentOnly);
    } catch (...) {
        Rethrow("Globals.TEInsertRtfFile", "Failed inserting RTF file into text window",
                {"filePathAndName", filePathAndName});
    }
}

std::string TEReadRTF(RichTextWindow& h) {
    try {
        // Returns the window's content as an RTF string.
        return h.ReadRtf();
    } catch (...) {
        Rethrow("Globals.TEReadRTF", "Failed reading text from window");
    }
}

void TEWriteRTF(RichTextWindow& h, std::string_view rtf) {
    try {
        h.InsertRtf(rtf);
    } catch (...) {
        Rethrow("Globals.TEWriteRTF", "Failed writing RTF text to window");
    }
}

}  // namespace Globals
