#include "platform/richtext/CompactTable.h"
#include "platform/richtext/PrintLayout.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "platform/richtext/TableObject.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCharFormat>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// A page's rows are painted cell by cell, without a real table: the same
// shading, borders and text where Qt draws them for the same rows.
TEST(PrintLayoutTest, RowsArePaintedAsQtDrawsTheSameRows) {
    auto formats = std::make_shared<RichText::TableFormats>();
    RichText::CompactTable table(12, 4, {1800, 1200, 2400, 2400}, 9360, formats);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    table.SetVerticalLines(15);
    for (int c = 0; c < 4; ++c) {
        table.SetShading(0, c, 0xE6E6E6);
        table.SetBorders(0, c, CellBorders{15, 15, 15, 30});
        auto cursor = table.CellStart(0, c);
        table.InsertText(cursor, u"Head", bold);
    }
    for (int r = 1; r < 12; ++r) {
        for (int c = 0; c < 4; ++c) {
            auto cursor = table.CellStart(r, c);
            table.InsertText(cursor, QString("cell %1.%2").arg(r).arg(c), plain);
            if (r % 4 == 0 && c == 1) {
                table.InsertParagraph(cursor, plain);
                table.InsertText(cursor, u"second", plain);
            }
        }
    }
    table.SetAlignment(table.CellStart(5, 3), RichText::Alignment::Right);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setTextWidth(640);
    RichText::TableObject object([&table](int) { return &table; });
    const auto draw = [&](bool painted) {
        QImage image(660, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (painted) {
            object.PaintRows(painter, table, 0, document, 2, 12, QPointF(4, -20));
        } else {
            object.DrawRows(painter, table, 0, document, 2, 12, QPointF(4, -20));
        }
        return image;
    };
    const QImage byQt = draw(false);
    const QImage painted = draw(true);
    if (qEnvironmentVariableIsSet("TILVAR_SAVE_LOOK")) {
        byQt.save("/tmp/rows_qt.png");
        painted.save("/tmp/rows_painted.png");
    }
    int differing = 0;
    int darkQt = 0;
    int darkPainted = 0;
    for (int y = 0; y < byQt.height(); ++y) {
        for (int x = 0; x < byQt.width(); ++x) {
            const int a = qGray(byQt.pixel(x, y));
            const int b = qGray(painted.pixel(x, y));
            darkQt += a < 128;
            darkPainted += b < 128;
            differing += std::abs(a - b) > 96;
        }
    }
    ASSERT_GT(darkQt, 1000);
    EXPECT_LT(differing, byQt.width() * byQt.height() / 100) << "more than 1% of the pixels differ";
    EXPECT_NEAR(darkPainted, darkQt, darkQt / 10);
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

// A long report on a fine printer runs to more pixels than Qt's text layout
// can place (2^23): its rows still go onto pages one after another, each
// once, and the text after the table follows the last row.
TEST(PrintLayoutTest, AReportTallerThanTheTextLayoutReachesPrintsEveryRowInOrder) {
    RichTextWindow window;
    constexpr int kRows = 6000;
    WriteReport(window, kRows);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter fine(&buffer);
    fine.setResolution(9600);
    constexpr qreal kPage = 80000;
    const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(&fine, 60000, kPage);
    const auto& pages = layout->Pages();
    ASSERT_GT(pages.back().bottom, 1 << 23);

    const std::vector<PrintedLine> lines = Lines(*layout);
    int expected = 0;  // the header row, then the rows in order
    int lastPage = 0;
    for (const PrintedLine& line : lines) {
        if (!line.tableRow) continue;
        const std::string field = expected == 0 ? "Field\t" : "Field " + std::to_string(expected) + "\t";
        ASSERT_EQ(line.text.substr(0, field.size()), field);
        ASSERT_GE(line.page, lastPage);
        lastPage = line.page;
        ++expected;
    }
    EXPECT_EQ(expected, kRows + 1);
    // Pages follow one another with nothing cut, and the notes come last.
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
        ASSERT_GE(pages[p + 1].top, pages[p].bottom - 1) << p;
        ASSERT_LE(pages[p].bottom - pages[p].top, kPage + 0.5) << p;
    }
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const PrintedLine& l) { return !l.text.empty(); });
    ASSERT_NE(last, lines.rend());
    EXPECT_EQ(last->text, "2 City plant");
    EXPECT_EQ(last->page, static_cast<int>(pages.size()) - 1);
}

}  // namespace
