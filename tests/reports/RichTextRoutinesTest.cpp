/*
 * Checks the routines that build rich-text reports in a RichTextWindow, using the ReportWindowTest
 * fixture. The routines cover tables numbered through a counter the caller holds, column widths
 * taken as fractions of a total width, header and border formatting, text styles, cursor moves,
 * RTF exchange and the memory-log dump. Each test writes with the free TE* routines, then reads
 * the result back through the fixture's Tables, Paragraphs, Text and LogLines helpers or by
 * querying the window directly. A failing routine throws RunTimeError and leaves a user sentence
 * in g_logFile plus source and variable lines in the log, and several tests check both.
 */
#include "core/MemLog.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "platform/richtext/RtfReader.h"
#include "reports/RichTextRoutines.h"
#include "support/ReportWindowTest.h"

#include <QTextDocument>
#include <QTextFrame>

#include <array>

using namespace Globals;
using RichText::Alignment;
using RichText::CellBorders;

namespace {

// Headings for the three-column tables used throughout; the short-array tests show what happens
// when this count is below the numCols given to TEWriteTable.
const std::array<std::string, 3> kHeadings = {"Field", "Crop", "Acres"};
// Fractions that sum to 1; at the fixture's window width they give the column widths 3500, 4000
// and 2500 checked in the header test.
const std::array<double, 3> kFractions = {0.35, 0.4, 0.25};

// Only whole-line matches count, so a line that merely contains wanted is not found.
bool LogHasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// When wanted is absent this yields lines.size(), so the tests call it only after LogHasLine has
// confirmed the line is there.
std::size_t LogLineIndex(const std::vector<std::string>& lines, const std::string& wanted) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), wanted) - lines.begin());
}

// ---- tables

TEST_F(ReportWindowTest, TablesAreNumberedFromZeroAfterEveryClear) {
    // Starts at -1 because TEWriteTable advances the counter before using it, which makes the
    // first table number 0.
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    TEPutCursorAfterTable(window, curTableNo, 2, 3);
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    // Two tables written in turn, so the counter now names the second one.
    EXPECT_EQ(curTableNo, 1);

    // Clearing removes every table, so numbering restarts and the caller must put its counter back
    // to -1 as the next line does.
    ClearTEWindow(window);
    curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    EXPECT_EQ(curTableNo, 0);
    TEPutCursorAfterTable(window, curTableNo, 2, 3);
    TEWriteTable(window, window.Width(), 3, 3, kFractions, kHeadings, curTableNo);
    EXPECT_EQ(curTableNo, 1);
    // Only the two tables written since the clear are counted.
    EXPECT_EQ(window.TableCount(), 2);

    // Table 1 is the second table of the new text.
    TEWriteTableCellText(window, 1, 2, 0, "second", false);
    // Table 1 was written with 3 rows, so row 2 exists; table 0 has only its header and row 1.
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(CellText(tables[1].rows[2][0]), "second");
    // Table 0's data row stays empty, showing the text went to table 1 alone.
    EXPECT_EQ(CellText(tables[0].rows[1][0]), "");
}

// The counter still holds 0 after the clear, so TEWriteTable advances it to 1 and then fails
// setting widths on a table the cleared window does not have.
TEST_F(ReportWindowTest, AWriterThatDoesNotResetItsCounterIsToldSo) {
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    ClearTEWindow(window);  // counter not reset: the next table would be number 1
    EXPECT_THROW(TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo), RunTimeError);
    // The sentence names the missing table number, 1, which is how a writer learns its counter was
    // not reset.
    EXPECT_EQ(g_logFile.UserMessage(), "There was a probelm setting a table column width: Table 1 does not exist");
}

// One case: total width, fraction and the expected column width after rounding.
struct WidthCase {
    std::int32_t tocWidth;
    double fraction;
    std::int32_t expected;
};

// Lets gtest print a failing case as "width x fraction = expected" instead of raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.tocWidth << " x " << c.fraction << " = " << c.expected; }

class ColumnWidthTest : public ReportWindowTest, public ::testing::WithParamInterface<WidthCase> {};

// The width is the product rounded half to even: 5 x 0.5 = 2.5 gives 2 and 7 x 0.5 = 3.5 gives 4,
// so ties do not always round up.
TEST_P(ColumnWidthTest, IsTheFractionOfTheWidthRoundedHalfToEven) {
    const WidthCase& c = GetParam();
    // A bare 1-row, 2-column table made directly on the window becomes table 0, and only column
    // 1's width is set.
    window.CreateTable(1, 2);
    TESetTableColWidth(window, c.tocWidth, 0, 1, c.fraction);
    EXPECT_EQ(window.ColumnWidths(0)[1], c.expected);
}

// The first two cases land on whole numbers, while the 5 and 7 halves are the tie cases.
INSTANTIATE_TEST_SUITE_P(Globals, ColumnWidthTest,
                         ::testing::Values(WidthCase{10000, 0.35, 3500}, WidthCase{1000, 0.125, 125},
                                           WidthCase{5, 0.5, 2}, WidthCase{7, 0.5, 4}, WidthCase{6500, 0.2, 1300}));

TEST_F(ReportWindowTest, HeaderRowIsBoldBoxedAndShaded) {
    // Bold is off beforehand, so bold in the header cells can only come from TEWriteTable itself.
    TESetBold(window, false);
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 3, 3, kFractions, kHeadings, curTableNo);
    // The final false writes the data row unbold, which the run checks below rely on.
    TEWriteTableRow(window, curTableNo, 1, std::array<std::string, 3>{"North 1", "Corn", "12.5"}, 3, false);

    for (int col = 0; col < 3; ++col) {
        // PosTable moves the cursor into a cell so that GetCellBorders and GetCellShading report
        // on that cell.
        window.PosTable(curTableNo, 0, col);
        EXPECT_EQ(window.GetCellBorders(), (CellBorders{12, 12, 12, 12})) << "column " << col;
        ASSERT_TRUE(window.GetCellShading().has_value());
        EXPECT_EQ(*window.GetCellShading(), QColor(230, 230, 230));
        window.PosTable(curTableNo, 1, col);
        // Data cells have no borders at all, which is the all-zero default CellBorders.
        EXPECT_EQ(window.GetCellBorders(), CellBorders{});
        EXPECT_FALSE(window.GetCellShading().has_value());
    }

    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    const auto& table = tables[0];
    // Each width is the fraction from kFractions times the window width.
    EXPECT_EQ(table.columnWidths, (std::vector<std::int32_t>{3500, 4000, 2500}));
    for (int col = 0; col < 3; ++col) {
        const auto& header = table.rows[0][static_cast<std::size_t>(col)];
        EXPECT_EQ(CellText(header), kHeadings[static_cast<std::size_t>(col)]);
        ASSERT_EQ(header.paragraphs[0].runs.size(), 1u);
        EXPECT_TRUE(header.paragraphs[0].runs[0].format.bold);
        // The same grey as QColor(230, 230, 230), written as 0xRRGGBB.
        EXPECT_EQ(header.shading, 0xE6E6E6u);
        const auto& data = table.rows[1][static_cast<std::size_t>(col)];
        ASSERT_EQ(data.paragraphs[0].runs.size(), 1u);
        EXPECT_FALSE(data.paragraphs[0].runs[0].format.bold);
    }
}

// The header writing leaves bold switched on, so later text stays bold until a writer turns it
// off, as WriteSampleReport does.
TEST_F(ReportWindowTest, BoldSetForACellStaysInForceAfterwards) {
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    TEPutCursorAfterTable(window, curTableNo, 2, 3);
    TEWriteText(window, "After");
    const auto paragraphs = Paragraphs();
    ASSERT_FALSE(paragraphs.empty());
    ASSERT_EQ(paragraphs.back().runs.size(), 1u);
    EXPECT_EQ(paragraphs.back().runs[0].text, "After");
    EXPECT_TRUE(paragraphs.back().runs[0].format.bold);
}

// With two fractions for three columns, TESetTableCols fails first; TEWriteTable then logs its own
// line and rethrows, and the user sees the inner routine's sentence.
TEST_F(ReportWindowTest, WidthArrayShorterThanTheColumnsLeavesTheInnerSentencePending) {
    std::int32_t curTableNo = -1;
    const std::array<double, 2> shortWidths = {0.5, 0.5};
    EXPECT_THROW(TEWriteTable(window, window.Width(), 2, 3, shortWidths, kHeadings, curTableNo), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "There was a problem setting table columns: Subscript out of range");

    const auto lines = LogLines();
    const std::string inner = "Globals.TESetTableCols error = Subscript out of range";
    const std::string outer = "Globals.TEWriteTable error = Subscript out of range";
    ASSERT_TRUE(LogHasLine(lines, inner));
    ASSERT_TRUE(LogHasLine(lines, outer));
    // The inner routine's line is logged before the outer one's.
    EXPECT_LT(LogLineIndex(lines, inner), LogLineIndex(lines, outer));
    // The outer routine also logs its numCols argument as a name = value line.
    EXPECT_TRUE(LogHasLine(lines, "numCols = 3"));
}

// Here the widths succeed and the heading step fails, so the sentence names the headings instead.
TEST_F(ReportWindowTest, HeadingArrayShorterThanTheColumnsFailsWithItsSentence) {
    std::int32_t curTableNo = -1;
    const std::array<std::string, 2> shortHeadings = {"Field", "Crop"};
    EXPECT_THROW(TEWriteTable(window, window.Width(), 2, 3, kFractions, shortHeadings, curTableNo), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "There was a problem writing table column headings: Subscript out of range");
}

// Row 5 lies past the table's 2 rows; the call throws and no text reaches the document.
TEST_F(ReportWindowTest, WritingIntoACellThatDoesNotExistFails) {
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    EXPECT_THROW(TEWriteTableCellText(window, curTableNo, 5, 0, "lost", false), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(),
              "There was a problem writing text in a table cell: Cell (5, 0) does not exist in table 0");
    EXPECT_EQ(Text().find("lost"), std::string::npos);
}

// The outer border of 20 lands only in column 0's first value and column 2's second, so the first
// two CellBorders values are the left and right sides; every other side keeps what it had.
TEST_F(ReportWindowTest, RowRulesAndOuterBordersKeepTheOtherSides) {
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 3, 3, kFractions, kHeadings, curTableNo);
    TEUnderlineTableRow(window, curTableNo, 2);
    TESetTableRowBottomBorder(window, curTableNo, 3, 2, 30);
    TESetTableLeftAndRightBorders(window, curTableNo, 3, 3, 20);

    const auto table = Tables().at(0);
    EXPECT_EQ(table.rows[0][0].borders, (CellBorders{20, 12, 12, 12}));
    EXPECT_EQ(table.rows[0][1].borders, (CellBorders{12, 12, 12, 12}));
    EXPECT_EQ(table.rows[0][2].borders, (CellBorders{12, 20, 12, 12}));
    // Row 1 gains only the left outer border; the underline of row 2 adds nothing to row 1's
    // bottom.
    EXPECT_EQ(table.rows[1][0].borders, (CellBorders{20, 0, 0, 0}));
    EXPECT_EQ(table.rows[1][1].borders, CellBorders{});
    // Row 2 carries the underline as 12 in the third value and the bottom border of 30 in the
    // fourth.
    EXPECT_EQ(table.rows[2][0].borders, (CellBorders{20, 0, 12, 30}));
    EXPECT_EQ(table.rows[2][1].borders, (CellBorders{0, 0, 12, 30}));
    EXPECT_EQ(table.rows[2][2].borders, (CellBorders{0, 20, 12, 30}));
}

TEST_F(ReportWindowTest, AppendedRowsComeWithoutHeaderFormatting) {
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 1, 3, kFractions, kHeadings, curTableNo);
    // The cursor must be inside the table because AppendTableRows acts on the table at the cursor
    // and throws outside one.
    window.PosTable(curTableNo, 0, 0);
    window.AppendTableRows(2);
    TEWriteTableCellText(window, curTableNo, 2, 1, "Hay", false);
    const auto table = Tables().at(0);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(CellText(table.rows[2][1]), "Hay");
    // Appended rows carry neither the header borders nor the header shading.
    EXPECT_EQ(table.rows[2][1].borders, CellBorders{});
    EXPECT_FALSE(table.rows[2][1].shading.has_value());
}

// A report of two tables with appended rows, rules, vertical lines and text
// between them.
void WriteTablesReport(RichText::RichTextWindow& h) {
    // Clearing first lets both windows in the batched test start from the same empty state.
    ClearTEWindow(h);
    std::int32_t curTableNo = -1;
    TEWriteText(h, "Title\r\n");
    for (int t = 0; t < 2; ++t) {
        // Each table starts with only its header row; the three data rows are appended one at a
        // time below.
        TEWriteTable(h, h.Width(), 1, 3, kFractions, kHeadings, curTableNo);
        h.SetTableVerticalLines(curTableNo, 12);
        for (int r = 1; r <= 3; ++r) {
            // The cursor returns into the table before each append, since appending works on the
            // table holding the cursor.
            h.PosTable(curTableNo, 0, 0);
            h.AppendTableRows(1);
            TEWriteTableCellText(h, curTableNo, r, 0, "field " + std::to_string(r), false);
            // Only row 2's value is written bold.
            TEWriteTableCellText(h, curTableNo, r, 2, std::to_string(r * 10), r == 2);
        }
        TEUnderlineTableRow(h, curTableNo, 2);
        TESetTableRowBottomBorder(h, curTableNo, 3, 3, 30);
        // The row count is 4 at this point: the header plus three appended rows.
        TEPutCursorAfterTable(h, curTableNo, 4, 3);
        TEWriteText(h, "after table " + std::to_string(t) + "\r\n");
    }
    // Ends with the cursor at position 0, so any later writing goes before the whole report.
    tocWinHandle(h);
}

TEST_F(ReportWindowTest, AReportWrittenInOneEditReadsAsOneWrittenEditByEdit) {
    WriteTablesReport(window);
    RichText::RichTextWindow batched;
    batched.SetWidth(window.Width());
    {
        // Everything written while the EditBlock lives belongs to one edit, which ends when the
        // block closes.
        RichText::EditBlock edit(batched);
        WriteTablesReport(batched);
        // Read inside the edit, the document is brought up to date first.
        EXPECT_EQ(batched.Snapshot(), window.Snapshot());
        // Because the report left the cursor at the top, this text goes in front of everything
        // else.
        TEWriteText(batched, "more");
    }
    // The report ended with the cursor at the top.
    EXPECT_EQ(RichText::PlainText(batched.Snapshot()), "more" + Text());
    EXPECT_EQ(batched.TableCount(), 2);
    // Each table is a child frame of the document's root frame, so two tables give two frames.
    EXPECT_EQ(batched.RealDocument()->rootFrame()->childFrames().size(), 2);
}

// Vertical lines of 15 are set after the rule, and the row appended afterwards receives them too.
TEST_F(ReportWindowTest, VerticalLinesReachEveryCellAndAppendedRowsAndKeepTheRules) {
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    TEUnderlineTableRow(window, curTableNo, 1);
    window.SetTableVerticalLines(curTableNo, 15);
    window.PosTable(curTableNo, 1, 0);
    window.AppendTableRows(1);
    const auto table = Tables().at(0);
    EXPECT_EQ(table.rows[0][1].borders, (CellBorders{15, 15, 12, 12}));
    // Row 1 keeps its top rule of 12 beneath the new left and right lines.
    EXPECT_EQ(table.rows[1][2].borders, (CellBorders{15, 15, 12, 0}));
    // The appended row has the vertical lines only: no rule and no shading.
    EXPECT_EQ(table.rows[2][0].borders, (CellBorders{15, 15, 0, 0}));
    EXPECT_FALSE(table.rows[2][0].shading.has_value());
}

TEST_F(ReportWindowTest, ReportWindowsKeepNoUndoAndKnowWhenTheCursorLeftATable) {
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    // Report windows never record undo steps, and clearing keeps it that way.
    EXPECT_FALSE(window.Document().isUndoRedoEnabled());
    // Right after TEWriteTable the cursor sits in a header cell, whose four sides are 12.
    EXPECT_EQ(window.GetCellBorders(), (CellBorders{12, 12, 12, 12}));
    TEPutCursorAfterTable(window, curTableNo, 2, 3);
    // Once the cursor is past the table, cell queries and row appends throw rather than acting on
    // nothing.
    EXPECT_THROW(window.GetCellBorders(), RunTimeError);
    EXPECT_THROW(window.AppendTableRows(1), RunTimeError);
    ClearTEWindow(window);
    EXPECT_FALSE(window.Document().isUndoRedoEnabled());
}

// ---- text, styles and cursor

TEST_F(ReportWindowTest, LineBreaksStartParagraphsAndStylesStayUntilChanged) {
    // Alignment and style set here apply to every paragraph written until they are changed.
    TECenterAlign(window);
    TESetTextStyle(window, 14, true, false, false);
    TEWriteText(window, "Balance Sheet\r\n");
    TELeftAlign(window);
    TESetTextStyle(window, 10, false, true, true);
    // "\r\n", "\n" and a lone "\r" each end a paragraph; "\r\n" counts as a single break, which is
    // why there are 4 paragraphs and not 5. Tabs stay in the run text.
    TEWriteText(window, "Tract:\tHome\nField:\tNorth\r");
    // Turning italic and underline off leaves the size of 10 and bold-off in force.
    TESetItalic(window, false);
    TESetUnderline(window, false);
    TEWriteText(window, "plain");

    const auto paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(paragraphs[0].alignment, Alignment::Center);
    ASSERT_EQ(paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(paragraphs[0].runs[0].text, "Balance Sheet");
    EXPECT_TRUE(paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(paragraphs[0].runs[0].format.pointSize, 14);

    EXPECT_EQ(paragraphs[1].alignment, Alignment::Left);
    ASSERT_EQ(paragraphs[1].runs.size(), 1u);
    EXPECT_EQ(paragraphs[1].runs[0].text, "Tract:\tHome");
    EXPECT_TRUE(paragraphs[1].runs[0].format.italic);
    EXPECT_TRUE(paragraphs[1].runs[0].format.underline);
    EXPECT_FALSE(paragraphs[1].runs[0].format.bold);
    EXPECT_EQ(paragraphs[2].runs[0].text, "Field:\tNorth");

    ASSERT_EQ(paragraphs[3].runs.size(), 1u);
    EXPECT_EQ(paragraphs[3].runs[0].text, "plain");
    EXPECT_FALSE(paragraphs[3].runs[0].format.italic);
    EXPECT_FALSE(paragraphs[3].runs[0].format.underline);
    EXPECT_EQ(paragraphs[3].runs[0].format.pointSize, 10);
}

TEST_F(ReportWindowTest, RefusedPointSizeRaisesWithTheSize) {
    try {
        // A size of 0 is refused; the error carries the routine as its source and the size in its
        // description.
        TESetTerPointSizeErr(window, 0);
        FAIL() << "no failure";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "Globals.TESetTerPointSizeErr");
        EXPECT_EQ(e.Description(), "Failed setting text size to 0");
    }
    // A valid size still works after the failure.
    TESetTerPointSizeErr(window, 14);
    EXPECT_EQ(window.CurrentCharFormat().fontPointSize(), 14);
}

TEST_F(ReportWindowTest, TextColourIsReadAndRestored) {
    const QColor saved = window.TextColor();
    // A new window starts with black text.
    EXPECT_EQ(saved, QColor(Qt::black));
    window.SetTextColor(QColor(255, 0, 0));
    TEWriteText(window, "excess");
    window.SetTextColor(saved);
    TEWriteText(window, " ok");
    const auto runs = Paragraphs().at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    // QColor(255, 0, 0) reads back as 0xFF0000, and restoring the saved colour makes the next run
    // black.
    EXPECT_EQ(runs[0].format.color, 0xFF0000u);
    EXPECT_EQ(runs[1].format.color, 0x000000u);
}

TEST_F(ReportWindowTest, CursorToTopWritesBeforeEverything) {
    TEWriteText(window, "Body");
    // Moving the cursor to the top sets it to position 0, so the next text is inserted before
    // "Body".
    tocWinHandle(window);
    EXPECT_EQ(window.CursorPosition(), 0);
    TEWriteText(window, "Top ");
    EXPECT_EQ(Text(), "Top Body\n");
}

TEST_F(ReportWindowTest, TextAfterATableFollowsIt) {
    TEWriteText(window, "Heading\r\n");
    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 2, 3, kFractions, kHeadings, curTableNo);
    TEPutCursorAfterTable(window, curTableNo, 2, 3);
    TEWriteText(window, "Notes");
    // The empty paragraph left by "\r\n" stays ahead of the table; rows read as tab-separated
    // cells, so the empty data row is two tabs.
    EXPECT_EQ(Text(), "Heading\n\nField\tCrop\tAcres\n\t\t\nNotes\n");
}

TEST_F(ReportWindowTest, PageBreakStartsAParagraphOnANewPage) {
    TEWriteText(window, "Tract 1");
    // The break marks only the paragraph that follows it; the next paragraph, started by "\r\n",
    // carries no break.
    window.PageBreak();
    TEWriteText(window, "Tract 2\r\nmore");
    const auto paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_FALSE(paragraphs[0].pageBreakBefore);
    EXPECT_TRUE(paragraphs[1].pageBreakBefore);
    EXPECT_FALSE(paragraphs[2].pageBreakBefore);
}

// ---- RTF exchange

void WriteSampleReport(RichText::RichTextWindow& window) {
    // TEClear empties the window first, so the report's table becomes number 0 for the counter
    // starting at -1.
    TEClear(window);
    TECenterAlign(window);
    TESetTextStyle(window, 14, true, false, true);
    TEWriteText(window, "Nutrient Balance Sheet\r\n");
    TELeftAlign(window);
    TESetTextStyle(window, 10, false, false, false);
    TEWriteText(window, "Farm:\t");
    TESetItalic(window, true);
    // Braces, a backslash and a non-ASCII letter are included so the RTF round trip must escape
    // them.
    TEWriteText(window, "Hill & Dale {North}\\ café\r\n");
    TESetItalic(window, false);
    window.SetTextColor(QColor(200, 0, 0));
    TEWriteText(window, "Excess P2O5\r\n");
    window.SetTextColor(QColor(Qt::black));

    std::int32_t curTableNo = -1;
    TEWriteTable(window, window.Width(), 3, 3, kFractions, kHeadings, curTableNo);
    TEWriteTableRow(window, curTableNo, 1, std::array<std::string, 3>{"North 1", "Corn", "12.5"}, 3, false);
    // The Total row is written bold and then ruled.
    TEWriteTableRow(window, curTableNo, 2, std::array<std::string, 3>{"Total", "", "12.5"}, 3, true);
    TEUnderlineTableRow(window, curTableNo, 2);
    TEPutCursorAfterTable(window, curTableNo, 3, 3);
    // Turns off the bold carried over from the table before the following page.
    TESetBold(window, false);
    window.PageBreak();
    TEWriteText(window, "Page two\r\n");
    tocWinHandle(window);
}

TEST_F(ReportWindowTest, RtfOfTheWindowRestoresTheSameDocument) {
    WriteSampleReport(window);
    const RichText::Document before = window.Snapshot();
    const std::string rtf = TEReadRTF(window);
    // Output starts with the standard RTF header group.
    EXPECT_TRUE(rtf.starts_with("{\\rtf1"));

    TEClear(window);
    EXPECT_EQ(Text(), "");
    TEWriteRTF(window, rtf);
    const RichText::Document after = window.Snapshot();
    EXPECT_EQ(RichText::PlainText(after), RichText::PlainText(before));
    // The whole snapshot matches, so styles, colours, page breaks and table formatting survive,
    // not just the text.
    EXPECT_EQ(after, before);

    // The restored table is numbered like one the writer created.
    EXPECT_EQ(window.TableCount(), 1);
    // Reading the restored window gives back identical RTF, so the reloaded table counts as table
    // 0 just as a written one does.
    EXPECT_EQ(TEReadRTF(window), rtf);
}

TEST_F(ReportWindowTest, RtfTextIsInsertedAtTheCursor) {
    TEWriteText(window, "Farm Narrative:\r\n");
    // The RTF's last paragraph has no \par, so the text written after it continues that paragraph,
    // as the final expected text shows.
    TEWriteRTF(window, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b Our farm\\b0\\par\\pard plain text}");
    TEWriteText(window, " and more");
    const auto paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[1].alignment, Alignment::Center);
    EXPECT_EQ(paragraphs[1].runs.at(0).text, "Our farm");
    EXPECT_TRUE(paragraphs[1].runs.at(0).format.bold);
    EXPECT_EQ(paragraphs[2].alignment, Alignment::Left);
    EXPECT_EQ(Text(), "Farm Narrative:\nOur farm\nplain text and more\n");
}

TEST_F(ReportWindowTest, RtfFileIsInsertedAndAMissingFileIsReported) {
    const std::string path = m_dir.File("Special Conditions 1.rtf");
    testsupport::WriteFileBytes(path, "{\\rtf1\\ansi \\b Condition 1\\b0\\par Keep records.\\par}");
    // A file's content is inserted the same way as RTF text passed in directly.
    TEInsertRtfFile(window, path);
    EXPECT_EQ(Text(), "Condition 1\nKeep records.\n");

    EXPECT_THROW(TEInsertRtfFile(window, m_dir.File("missing.rtf")), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Failed inserting RTF file into text window: File not found");
    // The failing path is logged as a name = value line.
    EXPECT_TRUE(LogHasLine(LogLines(), "filePathAndName = " + m_dir.File("missing.rtf")));
}

TEST_F(ReportWindowTest, OversizedRtfInsertsNothingAndSaysWhy) {
    TEWriteText(window, "kept");
    // The wrapper plus kMaxRtfBytes of content goes past the limit.
    const std::string huge = "{\\rtf1 " + std::string(RichText::kMaxRtfBytes, 'x') + "}";
    EXPECT_THROW(TEWriteRTF(window, huge), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(),
              "Failed writing RTF text to window: The rich text is too large (more than 16 MB)");
    // The whole insertion is refused, and the text already in the window is unchanged.
    EXPECT_EQ(Text(), "kept\n");
}

// ---- the memory log in a report window

TEST_F(ReportWindowTest, MemoryLogDumpWritesOnlyTheHeadingTextStyled) {
    CMemLog log;
    // Init must run before lines are added.
    log.Init(100);
    log.AddLine("Step 1", false, true);
    log.AddLine("Inputs", true, false);
    log.AddLine("Slope = 4", false, false);
    RichText::RichTextWindowTarget target(window);
    // DumpRTF writes through a target wrapping the window.
    log.DumpRTF(target);

    const auto paragraphs = Paragraphs();
    ASSERT_EQ(paragraphs.size(), 3u);
    const auto& step = paragraphs[0].runs.at(0);
    EXPECT_EQ(step.text, "Step 1");
    EXPECT_TRUE(step.format.bold);
    // "Step 1" was added with (false, true), which shows bold and underlined; "Inputs", added with
    // (true, false), shows italic and underlined.
    EXPECT_TRUE(step.format.underline);
    EXPECT_FALSE(step.format.italic);
    const auto& inputs = paragraphs[1].runs.at(0);
    EXPECT_EQ(inputs.text, "Inputs");
    EXPECT_TRUE(inputs.format.italic);
    EXPECT_TRUE(inputs.format.underline);
    EXPECT_FALSE(inputs.format.bold);
    const auto& plain = paragraphs[2].runs.at(0);
    EXPECT_EQ(plain.text, "Slope = 4");
    EXPECT_FALSE(plain.format.bold || plain.format.italic || plain.format.underline);
    // Neither '*' nor '---' reaches the window, so only the text of each line is written.
    EXPECT_EQ(Text().find('*'), std::string::npos);
    EXPECT_EQ(Text().find("---"), std::string::npos);
}

}  // namespace
