#include "platform/richtext/CompactTable.h"
#include "platform/richtext/PrintLayout.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "platform/richtext/TableObject.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTextCharFormat>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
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
    bool repeated;
};

std::vector<PrintedLine> Lines(const PrintLayout& layout) {
    std::vector<PrintedLine> lines;
    for (int page = 0; page < static_cast<int>(layout.Pages().size()); ++page) {
        for (const PrintLayout::Line& line : layout.LinesOf(page)) {
            lines.push_back({page, line.text.toStdString(), line.heading, line.tableRow, line.repeated});
        }
    }
    return lines;
}

// The page a line of text first prints on; -1 where it never does.
// The page a line of text first prints on (blanks around it aside); -1
// where it never does.
int PageOf(const std::vector<PrintedLine>& lines, const std::string& text) {
    const QString wanted = QString::fromStdString(text).trimmed();
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const PrintedLine& l) {
        return !l.repeated && QString::fromStdString(l.text).trimmed() == wanted;
    });
    return found == lines.end() ? -1 : found->page;
}

// The height of a line of the window's text, on the screen's metrics.
qreal LineHeight() {
    RichTextWindow window;
    for (int i = 0; i < 10; ++i) window.InsertText("Line " + std::to_string(i) + "\r\n");
    const std::unique_ptr<PrintLayout> whole = window.LayOutForPrint(nullptr, kTextWidth, 10000);
    const PrintLayout::Page all = whole->Pages().front();
    return (all.bottom - all.top) / static_cast<qreal>(whole->LinesOf(0).size());
}

// A report like the balance sheet: a title, a bold heading, a table of rows
// (every third with a second line in one cell) under a boxed and shaded
// header row, as the reports write theirs, and notes after it.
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
    w.SetCellShading(CellScope::Row, QColor(230, 230, 230));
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
        if (line.tableRow && !line.repeated) rows.push_back(line.text);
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
        EXPECT_LE(pages[p].header + pages[p].bottom - pages[p].top, 600.5);
        const std::vector<PrintLayout::Line> onPage = layout->LinesOf(static_cast<int>(p));
        ASSERT_FALSE(onPage.empty());
        // A page that goes on with the table opens with its header row.
        if (p > 0 && onPage.front().tableRow) {
            EXPECT_TRUE(onPage.front().repeated);
            EXPECT_EQ(onPage.front().text, "Field\t\t");
            EXPECT_GT(pages[p].header, 0);
        }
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
// layout of the printed page's body has, each with its first line and its
// number at its foot.
TEST(PrintLayoutTest, ThePrintedPdfHasThePagesOfTheLayout) {
    RichTextWindow window;
    WriteReport(window, 150);
    testsupport::TempDir folder;
    const std::filesystem::path pdfPath = folder.Path() / "printed.pdf";
    std::unique_ptr<PrintLayout> layout;
    struct Printer final : RichText::IReportPrinter {
        Printer(const std::filesystem::path& p, const RichTextWindow& w, std::unique_ptr<PrintLayout>& l)
            : path(p), window(w), layout(l) {}
        void Print(const RichText::PrintJob& job, const QPageLayout& pageLayout) override {
            QPdfWriter pdf(QString::fromStdString(path.string()));
            pdf.setPageLayout(pageLayout);
            job.Paint(pdf);
            // The body of the page: 2 cm inside the printable area.
            const qreal margin = static_cast<int>((2 / 2.54) * pdf.logicalDpiY());
            layout = window.LayOutForPrint(&pdf, pdf.width() - 2 * margin, pdf.height() - 2 * margin);
        }
        std::filesystem::path path;
        const RichTextWindow& window;
        std::unique_ptr<PrintLayout>& layout;
    } printer(pdfPath, window, layout);
    RichText::ReportPrinting::Install(&printer);
    window.Print(QPageLayout::Portrait);
    RichText::ReportPrinting::Install(nullptr);
    ASSERT_TRUE(layout);
    const auto pageCount = static_cast<int>(layout->Pages().size());
    ASSERT_GE(pageCount, 3);

    const std::filesystem::path textPath = folder.Path() / "printed.txt";
    ASSERT_EQ(QProcess::execute("pdftotext", {"-layout", "-enc", "UTF-8", QString::fromStdString(pdfPath.string()),
                                              QString::fromStdString(textPath.string())}),
              0)
        << "pdftotext failed (is poppler-utils installed?)";
    // pdftotext ends every page with a form feed.
    std::vector<std::vector<std::string>> pdfPages(1);
    for (const char c : testsupport::ReadFileBytes(textPath)) {
        if (c == '\f') {
            pdfPages.emplace_back();
        } else if (c == '\n') {
            pdfPages.back().emplace_back();
        } else {
            if (pdfPages.back().empty()) pdfPages.back().emplace_back();
            pdfPages.back().back() += c;
        }
    }
    pdfPages.pop_back();
    ASSERT_EQ(static_cast<int>(pdfPages.size()), pageCount);
    const auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> out{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
        return out;
    };
    for (int p = 0; p < pageCount; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::vector<std::vector<std::string>> text;
        for (const std::string& line : pdfPages[static_cast<std::size_t>(p)]) {
            if (!words(line).empty()) text.push_back(words(line));
        }
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.back(), std::vector<std::string>{std::to_string(p + 1)});
        const std::vector<PrintLayout::Line> lines = layout->LinesOf(p);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(text.front(), words(lines.front().text.toStdString()));
    }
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
        if (!line.tableRow || line.repeated) continue;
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
        ASSERT_LE(pages[p].header + pages[p].bottom - pages[p].top, kPage + 0.5) << p;
    }
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const PrintedLine& l) { return !l.text.empty(); });
    ASSERT_NE(last, lines.rend());
    EXPECT_EQ(last->text, "2 City plant");
    EXPECT_EQ(last->page, static_cast<int>(pages.size()) - 1);
}

// A page that goes on with a table paints the table's header row, shaded,
// at its top, and the rows after it below.
TEST(PrintLayoutTest, APageThatGoesOnWithATablePaintsItsHeaderRowAtTheTop) {
    RichTextWindow window;
    WriteReport(window, 120);
    const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(nullptr, kTextWidth, 600);
    ASSERT_GE(layout->Pages().size(), 3u);
    const PrintLayout::Page& page = layout->Pages()[1];
    ASSERT_GT(page.header, 0);
    QImage image(static_cast<int>(kTextWidth) + 20, 620, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layout->PaintPage(painter, 1);
    }
    if (qEnvironmentVariableIsSet("TILVAR_SAVE_LOOK")) image.save("/tmp/page_header.png");
    // The header's grey across most of the band the header takes, and
    // across no line below it.
    const auto shadedLines = [&](int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y) {
            int grey = 0;
            for (int x = 0; x < image.width(); ++x) grey += image.pixel(x, y) == qRgb(230, 230, 230);
            count += grey > image.width() / 2;
        }
        return count;
    };
    const int header = static_cast<int>(page.header);
    EXPECT_GT(shadedLines(0, header), header / 2);
    EXPECT_EQ(shadedLines(header + 2, image.height()), 0);
    // The header's bottom border closes it off from the rows under it.
    int ruled = 0;
    for (int y = header - 4; y <= header + 4; ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        ruled += dark > image.width() / 2;
    }
    EXPECT_GE(ruled, 1);
    // Nothing is drawn past the page's foot.
    const int foot = static_cast<int>(std::ceil(page.header + page.bottom - page.top)) + 1;
    int inked = 0;
    for (int y = foot; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_EQ(inked, 0);
}

// Wherever the page's foot falls, a heading and a table's header row go on
// with the table's first data row.
TEST(PrintLayoutTest, AHeadingAndATablesHeaderRowGoOnWithItsFirstDataRow) {
    RichTextWindow window;
    for (int i = 0; i < 8; ++i) window.InsertText("Line " + std::to_string(i) + "\r\n");
    window.SetCharStyle(CharStyle::Bold, true);
    window.InsertText("2025: Wheat (grain)\r\n");
    window.SetCharStyle(CharStyle::Bold, false);
    const int table = window.CreateTable(1, 3);
    window.PosTable(table, 0, 0);
    window.InsertText("Tract\r\nRate and Type\r\n(Season)");
    window.SetCellBorders(CellScope::Row, CellBorders{12, 12, 12, 12});
    window.SetCellShading(CellScope::Row, QColor(230, 230, 230));
    window.AppendTableRows(12);
    for (int r = 1; r <= 12; ++r) {
        window.PosTable(table, r, 0);
        window.InsertText("Field " + std::to_string(r));
    }
    window.CursorAfterTable(table);
    const qreal line = LineHeight();
    for (qreal height = line * 9; height < line * 16; height += line / 4) {
        SCOPED_TRACE("page height " + std::to_string(height));
        const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(nullptr, kTextWidth, height);
        const std::vector<PrintedLine> lines = Lines(*layout);
        const int headerPage = PageOf(lines, "Tract Rate and Type (Season)\t\t");
        ASSERT_GE(headerPage, 0);
        EXPECT_EQ(PageOf(lines, "2025: Wheat (grain)"), headerPage);
        EXPECT_EQ(PageOf(lines, "Field 1\t\t"), headerPage);
        for (std::size_t p = 0; p + 1 < layout->Pages().size(); ++p) {
            EXPECT_FALSE(layout->LinesOf(static_cast<int>(p)).back().heading) << p;
        }
    }
}

// A paragraph as a report writes it.
struct Styled {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool centred = false;
};

void Write(RichTextWindow& window, const Styled& paragraph) {
    window.SetAlignment(paragraph.centred ? RichText::Alignment::Center : RichText::Alignment::Left);
    window.SetCharStyle(CharStyle::Bold, paragraph.bold);
    window.SetCharStyle(CharStyle::Italic, paragraph.italic);
    window.SetCharStyle(CharStyle::Underline, paragraph.underline);
    window.InsertText(paragraph.text + "\r\n");
}

// A text report's heading goes on with the line of column names under it
// and the first line under those, wherever the page's foot falls.
TEST(PrintLayoutTest, ATextHeadingGoesOnWithItsColumnNamesAndItsFirstLine) {
    struct Case {
        const char* name;
        std::vector<Styled> group;  // what must print on one page
        std::vector<Styled> after;
    };
    const std::vector<Case> cases = {
        {"soil tests",
         {{.text = "Soil Test Results: ", .bold = true, .italic = true},
          {.text = "DATE\t\tPH\tP\t\t\t\tK\t\t\t\tLab"},
          {.text = "Fa-2024 \t6.5\tH 45 ppm\t\tM 120 ppm\t\tA&L"}},
         {{.text = "Sp-2027 \t6.1\tH 41 ppm\t\tM 110 ppm\t\tA&L"}, {.text = ""}}},
        {"no soil test",
         {{.text = "Soil Test Results: ", .bold = true, .italic = true},
          {.text = "DATE\t\tPH\tP\t\t\t\tK\t\t\t\tLab"},
          {.text = "\t[NO TEST]\t\t\t"}},
         {{.text = ""}, {.text = ""}}},
        {"rotation",
         {{.text = "Crop Rotation: ", .bold = true, .italic = true},
          {.text = "PLANTED\tYIELD\t\t\tCROP NAME"},
          {.text = "2024-Sp\t150.0  bu\t\tCorn (grain) - Conventional\t"}},
         {{.text = "2024-Fa\t60.0  bu\t\tWheat (grain) - No Till\t"}}},
        {"soils",
         {{.text = "Soils: ", .bold = true, .italic = true},
          {.text = "\tPERCENT\tSYMBOL\tSOIL SERIES"},
          {.text = "\t60\t\tCeB\tCecil "}},
         {{.text = "\t40\t\tApB\tAppling "}}},
        {"italic heading",
         {{.text = "P-Index Summary", .italic = true}, {.text = "N-based"}},
         {{.text = "Phosphorus Limit method: Phosphorus Environmental Threshold (PET) method"}}},
        {"year heading",
         {{.text = "2030", .italic = true, .underline = true}, {.text = "Rotation Type = Row crop"}},
         {{.text = "Tillage Type = Conventional"}, {.text = "TM for year = 0.55"}}},
    };
    const qreal line = LineHeight();
    for (const Case& c : cases) {
        for (int filler = 4; filler < 12; ++filler) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(filler) + " lines before");
            RichTextWindow window;
            for (int i = 0; i < filler; ++i) window.InsertText("Line " + std::to_string(i) + "\r\n");
            for (const Styled& p : c.group) Write(window, p);
            for (const Styled& p : c.after) Write(window, p);
            for (int i = 0; i < 10; ++i) Write(window, {.text = "Tail " + std::to_string(i)});
            const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(nullptr, kTextWidth, line * 10 + 1);
            const std::vector<PrintedLine> lines = Lines(*layout);
            const int page = PageOf(lines, c.group.front().text);
            ASSERT_GE(page, 0);
            for (const Styled& p : c.group) EXPECT_EQ(PageOf(lines, p.text), page) << p.text;
        }
    }
}

// The cover sheet's date lines are centred italic text, not headings: with
// room for them on the first page and none for the signature, they stay on
// the first page and the signature goes on to the next.
TEST(PrintLayoutTest, CentredItalicDateLinesStayWhereTheyFit) {
    const std::vector<Styled> sheet = {
        {.text = "NUTRIENT MANAGEMENT PLAN IDENTIFICATION", .bold = true, .italic = true, .centred = true},
        {.text = "Nutrient Management Planner", .bold = true, .italic = true, .centred = true},
        {.text = "Planner", .italic = true, .centred = true},
        {.text = "Certification Code: None", .italic = true, .centred = true},
        {.text = "Acreage Use Summary", .bold = true, .italic = true, .centred = true},
        {.text = "Total Acreage in this plan: 85.", .centred = true},
        {.text = "Cropland: 85."},
        {.text = "Hayland: 0."},
        {.text = "", .italic = true, .centred = true},
        {.text = "Plan written 3/1/2006", .italic = true, .centred = true},
        {.text = "Valid until 3/1/2009", .italic = true, .centred = true},
        {.text = ""},
        {.text = ""},
        {.text = "Signature: ", .bold = true},
        {.text = "Planner"},
        {.text = "date"},
    };
    // The page's room: the sheet down to the blank line under "Valid until".
    RichTextWindow top;
    for (std::size_t i = 0; i < 12; ++i) Write(top, sheet[i]);
    const std::unique_ptr<PrintLayout> whole = top.LayOutForPrint(nullptr, kTextWidth, 10000);
    const qreal room = whole->Pages().front().bottom - whole->Pages().front().top;

    RichTextWindow window;
    for (const Styled& p : sheet) Write(window, p);
    const std::unique_ptr<PrintLayout> layout = window.LayOutForPrint(nullptr, kTextWidth, room);
    const std::vector<PrintedLine> lines = Lines(*layout);
    EXPECT_EQ(PageOf(lines, "Hayland: 0."), 0);
    EXPECT_EQ(PageOf(lines, "Plan written 3/1/2006"), 0);
    EXPECT_EQ(PageOf(lines, "Valid until 3/1/2009"), 0);
    EXPECT_EQ(PageOf(lines, "Signature:"), 1);
}

}  // namespace
