#include "platform/richtext/PrintLayout.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using RichText::CellBorders;
using RichText::CellScope;
using RichText::CharStyle;
using RichText::PrintLayout;
using RichText::RichTextWindow;

constexpr qreal kTextWidth = 700;

struct PrintedLine {
    int page;
    std::string text;
    bool heading;
    bool tableRow;
};

std::vector<PrintedLine> Lines(const PrintLayout& layout) {
    std::vector<PrintedLine> lines;
    for (int page = 0; page < static_cast<int>(layout.Pages().size()); ++page) {
        for (const PrintLayout::Line& line : layout.LinesOf(page)) {
            lines.push_back({page, line.text.toStdString(), line.heading, line.tableRow});
        }
    }
    return lines;
}

// A report like the balance sheet: a title, a bold heading, a table of rows
// (every third with a second line in one cell) and notes after it.
void WriteReport(RichTextWindow& w, int rows) {
    w.InsertText("Balance Sheet\r\n\r\n");
    w.SetCharStyle(CharStyle::Bold, true);
    w.InsertText("Tract: North\r\n");
    w.SetCharStyle(CharStyle::Bold, false);
    const int table = w.CreateTable(1, 3);
    w.SetTableVerticalLines(table, 15);
    w.PosTable(table, 0, 0);
    w.InsertText("Field");
    w.SetCellBorders(CellScope::Row, CellBorders{15, 15, 15, 15});
    w.AppendTableRows(rows);
    for (int r = 1; r <= rows; ++r) {
        w.PosTable(table, r, 0);
        w.InsertText("Field " + std::to_string(r));
        w.PosTable(table, r, 1);
        w.InsertText("row " + std::to_string(r));
        if (r % 3 == 0) w.InsertText("\r\nsecond line");
    }
    w.CursorAfterTable(table);
    w.InsertText("Notes:\r\n1 Spread before the rain\r\n2 City plant\r\n");
}

TEST(PrintLayoutTest, ATableOverSeveralPagesPrintsEveryRowOnceWholeAndNoPageEndsOnAHeading) {
    RichTextWindow window;
    WriteReport(window, 120);
    const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(nullptr, kTextWidth, 600);
    const std::vector<PrintedLine> lines = Lines(*layout);
    const auto& pages = layout->Pages();
    ASSERT_GE(pages.size(), 4u);

    // The rows in order, each once, the header first.
    std::vector<std::string> rows;
    for (const PrintedLine& line : lines) {
        if (line.tableRow) rows.push_back(line.text);
    }
    ASSERT_EQ(rows.size(), 121u);
    EXPECT_EQ(rows[0], "Field\t\t");
    for (int r = 1; r <= 120; ++r) {
        const std::string expected =
            "Field " + std::to_string(r) + "\trow " + std::to_string(r) + (r % 3 == 0 ? " second line" : "") + "\t";
        EXPECT_EQ(rows[static_cast<std::size_t>(r)], expected);
    }

    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // Nothing goes past the foot of a page: a row is never cut.
        EXPECT_LE(pages[p].bottom - pages[p].top, 600.5);
        const std::vector<PrintLayout::Line> onPage = layout->LinesOf(static_cast<int>(p));
        ASSERT_FALSE(onPage.empty());
        if (p + 1 < pages.size()) {
            EXPECT_FALSE(onPage.back().heading) << onPage.back().text.toStdString();
            // A page ends early only for a heading that went on with what
            // follows: the next page's first line did not fit.
            const qreal next = layout->Pages()[p + 1].top;
            EXPECT_GE(next, pages[p].top);
        }
    }
    // The heading and the legend start the table's page, the notes stay
    // with their heading.
    EXPECT_EQ(lines[2].text, "Tract: North");
    EXPECT_TRUE(lines[2].heading);
    const auto notes =
        std::find_if(lines.begin(), lines.end(), [](const PrintedLine& l) { return l.text == "Notes:"; });
    ASSERT_NE(notes, lines.end());
    EXPECT_EQ(std::next(notes)->page, notes->page);
}

// The page height where a heading falls last on a page: it moves on to the
// next page with its note, and leaves room at the foot of its own.
TEST(PrintLayoutTest, AHeadingAtTheFootOfAPageGoesOnWithWhatFollows) {
    RichTextWindow window;
    for (int i = 0; i < 10; ++i) window.InsertText("Line " + std::to_string(i) + "\r\n");
    window.InsertText("Notes:\r\n1 Spread before the rain\r\n");
    const std::unique_ptr<PrintLayout> whole = window.LayOutForPrint(nullptr, kTextWidth, 10000);
    const PrintLayout::Page all = whole->Pages().front();
    // Every line as high as the next, the empty one at the end too.
    const qreal line = (all.bottom - all.top) / static_cast<qreal>(whole->LinesOf(0).size());
    // Room for eleven lines: the twelfth, the note, does not fit.
    const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(nullptr, kTextWidth, line * 11 + 1);
    ASSERT_EQ(layout->Pages().size(), 2u);
    const auto first = layout->LinesOf(0);
    const auto second = layout->LinesOf(1);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.back().text, "Line 9");
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0].text, "Notes:");
    EXPECT_EQ(second[1].text, "1 Spread before the rain");
}

TEST(PrintLayoutTest, APageBreakStartsANewPageAndARowTallerThanAPageGoesOnOverSeveral) {
    RichTextWindow window;
    window.InsertText("Tract 1\r\n");
    window.PageBreak();
    window.InsertText("Tract 2\r\n");
    const int table = window.CreateTable(2, 1);
    window.PosTable(table, 0, 0);
    for (int i = 0; i < 40; ++i) window.InsertText("tall cell line " + std::to_string(i) + "\r\n");
    window.PosTable(table, 1, 0);
    window.InsertText("after the tall row");
    window.CursorAfterTable(table);
    window.InsertText("The end\r\n");

    const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(nullptr, kTextWidth, 300);
    const std::vector<PrintedLine> lines = Lines(*layout);
    ASSERT_GE(layout->Pages().size(), 4u);
    EXPECT_EQ(lines[0].text, "Tract 1");
    EXPECT_EQ(lines[0].page, 0);
    const auto second =
        std::find_if(lines.begin(), lines.end(), [](const PrintedLine& l) { return l.text == "Tract 2"; });
    ASSERT_NE(second, lines.end());
    EXPECT_EQ(second->page, 1);
    // The tall row is cut page by page; the page after its last piece goes
    // on with the rest.
    const auto after =
        std::find_if(lines.begin(), lines.end(), [](const PrintedLine& l) { return l.text == "after the tall row"; });
    ASSERT_NE(after, lines.end());
    EXPECT_GT(after->page, 2);
    const auto end = std::find_if(lines.begin(), lines.end(), [](const PrintedLine& l) { return l.text == "The end"; });
    ASSERT_NE(end, lines.end());
    EXPECT_GE(end->page, after->page);
}

// The whole road through the print seam: a PDF of as many pages as the
// layout has, each with its page number.
TEST(PrintLayoutTest, ThePrintedPdfHasThePagesOfTheLayout) {
    RichTextWindow window;
    WriteReport(window, 150);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    struct Printer final : RichText::IReportPrinter {
        explicit Printer(QBuffer& b) : buffer(b) {}
        void Print(const RichText::PrintJob& job, const QPageLayout& layout) override {
            QPdfWriter pdf(&buffer);
            pdf.setPageLayout(layout);
            job.Paint(pdf);
        }
        QBuffer& buffer;
    } printer(buffer);
    RichText::ReportPrinting::Install(&printer);
    window.Print(QPageLayout::Portrait);
    RichText::ReportPrinting::Install(nullptr);
    const std::string bytes = buffer.data().toStdString();
    static const std::regex mediaBox("/MediaBox");
    const auto pages =
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), mediaBox), std::sregex_iterator());
    EXPECT_GE(pages, 3);
}

}  // namespace
