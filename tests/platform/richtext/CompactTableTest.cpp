/*
 * Writes the same reports into two RichTextWindows: one keeps tables as real Qt tables in the
 * document, and one keeps them compact, each table as a single character. The test then checks
 * that text, snapshot, RTF, expanded document, size and rendered pixels all agree. Shown pairs a
 * QTextDocument with the window that writes into it, Render lays the document out at a width and
 * paints it, and WriteRow fills a row cell by cell. Further tests cover re-layout after a shown
 * table changes, refused positions and nested tables, long cell text split over runs, and
 * selections across a table.
 */
#include "core/RunTimeError.h"
#include "platform/richtext/RichTextWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using RichText::CellBorders;
using RichText::CellScope;
using RichText::RichTextWindow;
using RichText::TableStore;

// A shown report document, as the main window's text views set it up.
struct Shown {
    // document is declared before window, so it is built first and destroyed last, outliving the
    // window that holds its address.
    explicit Shown(TableStore store) {
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Set before the window is made, so both stores lay out text with the same wrapping.
        document.setDefaultTextOption(option);
        window = std::make_unique<RichTextWindow>(&document, store);
    }
    QTextDocument document;
    std::unique_ptr<RichTextWindow> window;
};

QImage Render(QTextDocument& document, qreal width, const QRectF& clip = QRectF()) {
    document.setTextWidth(width);
    const QSizeF size = document.size();
    // Truncating the height drops any fraction, so one row is added: a height of 412.6 gives 413
    // rows, enough for the last partial line.
    QImage image(static_cast<int>(width), static_cast<int>(size.height()) + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A default QRectF is invalid, so with no clip the whole document is drawn.
    document.drawContents(&painter, clip.isValid() ? clip : QRectF(QPointF(0, 0), size));
    return image;
}

void WriteRow(RichTextWindow& w, int table, int row, std::initializer_list<const char*> texts) {
    int col = 0;
    for (const char* text : texts) {
        // Each text goes to the next column from 0, so three texts fill columns 0 to 2 of that
        // row.
        w.PosTable(table, row, col++);
        w.InsertText(text);
    }
}

// A balance-sheet-like report: a table started with one row, widths, a
// column without width, vertical lines, a shaded header, rows appended per
// field, text appended to a written cell, rules, a page break and a second
// table after it.
void JobSheetLike(RichTextWindow& w) {
    // A title whose lines leave the table at a fraction of a pixel.
    w.SetPointSize(13);
    w.InsertText("Balance Sheet\r\n");
    w.SetPointSize(10);
    w.SetCharStyle(RichText::CharStyle::Bold, true);
    w.InsertText("Tract: North\tLocation: Hill\r\n");
    const int t = w.CreateTable(1, 5);
    const double fractions[] = {0.3, 0.2, 0.25, 0.25};
    for (int c = 0; c < 4; ++c) {
        w.PosTable(t, 0, c);
        // Widths are the given fractions of the window's width: a width of 1000 gives 300, 200,
        // 250 and 250.
        w.SetColumnWidth(static_cast<std::int32_t>(w.Width() * fractions[c]));
    }
    w.PosTable(t, 0, 4);
    w.SetColumnWidth(0);
    w.SetTableVerticalLines(t, 15);
    WriteRow(w, t, 0, {"Field", "Crop\r\nNeeds", "Manure", "Notes"});
    w.SetCharStyle(RichText::CharStyle::Bold, false);
    w.PosTable(t, 0, 0);
    // Positioned in row 0, the Row scope gives every header cell the same borders and shading.
    w.SetCellBorders(CellScope::Row, {15, 15, 15, 15});
    w.SetCellShading(CellScope::Row, QColor(224, 224, 224));
    for (int field = 0; field < 12; ++field) {
        w.PosTable(t, 0, 0);
        w.AppendTableRows(3);
        // Three rows per field after the header: field 2 writes rows 7, 8 and 9.
        const int row = 1 + field * 3;
        WriteRow(w, t, row,
                 {"12/North 40", "Corn grain", "10.t Dairy(Sp)",
                  field % 4 == 0 ? "Spread before the rain, then disk it in within the week" : "1"});
        WriteRow(w, t, row + 1, {"", "140-60-40", "", ""});
        w.PosTable(t, row + 1, 2, true);
        w.InsertText("5.t Dairy(Su)\r\nsecond line");
        if (field % 3 == 0) {
            for (int c = 0; c < 5; ++c) {
                w.PosTable(t, row + 2, c);
                // Read first so only the bottom edge changes and the other edges keep what the
                // cell had; fields 0, 3, 6 and 9 get the rule under their third row.
                CellBorders b = w.GetCellBorders();
                b.bottom = 15;
                w.SetCellBorders(CellScope::Cell, b);
            }
        }
    }
    // Moves the cursor out of the table so the page break and notes follow it rather than landing
    // in a cell.
    w.CursorAfterTable(t);
    w.PageBreak();
    w.InsertText("\r\nNotes:\r\n1 Spread before the rain\r\n");
    const int t2 = w.CreateTable(2, 2);
    WriteRow(w, t2, 0, {"a", "b"});
    w.SetPointSize(14);
    WriteRow(w, t2, 1, {"large", ""});
    w.CursorAfterTable(t2);
}

// Tables at the very start, one after another, wrapping text, cells with
// several formats and empty paragraphs, text written at the start of a
// written cell, and an RTF table.
void Mixed(RichTextWindow& w) {
    const int t = w.CreateTable(2, 3);
    WriteRow(w, t, 0, {"A fairly long heading that wraps in a third of the page", "x", ""});
    w.PosTable(t, 1, 0);
    w.InsertText("plain ");
    w.SetCharStyle(RichText::CharStyle::Italic, true);
    w.InsertText("italic ");
    w.SetPointSize(16);
    w.InsertText("large words that go on and on and on and on and on and on");
    w.SetPointSize(10);
    w.SetCharStyle(RichText::CharStyle::Italic, false);
    w.PosTable(t, 1, 1);
    // The two leading paragraph ends leave two empty paragraphs before third in the cell.
    w.InsertText("\r\n\r\nthird");
    w.SetAlignment(RichText::Alignment::Right);
    w.PosTable(t, 0, 1);
    w.InsertText("before ");
    w.PosTable(t, 1, 2);
    w.SetAlignment(RichText::Alignment::Center);
    w.InsertText("centred");
    w.CursorAfterTable(t);
    const int t2 = w.CreateTable(1, 2);
    WriteRow(w, t2, 0, {"next", "table"});
    w.CursorAfterTable(t2);
    w.InsertText("After the tables\r\n");
    // RTF holding a two-row table, with a bottom border under the first row's first cell, between
    // two paragraphs.
    w.InsertRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Before\\par"
        "\\trowd\\clbrdrb\\brdrs\\brdrw30\\cellx2000\\cellx5000\\intbl one\\cell\\intbl\\b two\\b0\\cell\\row"
        "\\trowd\\cellx2000\\cellx5000\\intbl three\\cell\\intbl four\\cell\\row\\pard After\\par}");
    // Goes back to the start, so the title lands before the first table, which opened the
    // document.
    w.CursorToTop();
    w.InsertText("Title at the top");
}

// Enough rows of a few kinds that the rows are measured once for each kind.
void ManyRows(RichTextWindow& w) {
    w.InsertText("Summary\r\n");
    const int t = w.CreateTable(80, 4);
    for (int r = 0; r < 80; ++r) {
        // Rows 0, 7, 14 and on have the long wrapping name; the others have a one-word name.
        WriteRow(w, t, r, {r % 7 == 0 ? "Alfalfa hay, established stand with a long name" : "Corn", "12.5", "", "x"});
        if (r % 10 == 0) {
            w.PosTable(t, r, 0);
            // Rows 0, 10, up to 70 get a bottom rule, eight rows in all.
            w.SetCellBorders(CellScope::Row, {0, 0, 30, 0});
        }
    }
    w.CursorAfterTable(t);
    w.InsertText("End");
}

struct Case {
    const char* name;
    std::function<void(RichTextWindow&)> write;
};

class CompactTableLook : public ::testing::TestWithParam<Case> {};

TEST_P(CompactTableLook, ReadsDrawsAndPrintsAsTheSameReportWithQtTables) {
    Shown qt(TableStore::Document);
    Shown compact(TableStore::Compact);
    {
        // Only the compact writes are grouped in an EditBlock, and the braces end it before
        // anything is read.
        RichText::EditBlock edit(*compact.window);
        GetParam().write(*compact.window);
    }
    GetParam().write(*qt.window);

    // The compact document holds each table as one character.
    EXPECT_EQ(compact.document.toPlainText().count(QChar::ObjectReplacementCharacter), qt.window->TableCount());
    EXPECT_EQ(compact.window->PlainText(), qt.document.toPlainText());
    EXPECT_EQ(compact.window->Snapshot(), qt.window->Snapshot());
    EXPECT_EQ(compact.window->ReadRtf(), qt.window->ReadRtf());
    // The compact document expanded into a real Qt document must match the Qt-table one down to
    // its HTML.
    const auto real = compact.window->RealDocument();
    EXPECT_EQ(real->toPlainText(), qt.document.toPlainText());
    EXPECT_EQ(real->toHtml(), qt.document.toHtml());

    // Two widths make the text wrap at different places.
    for (const qreal width : {640.0, 1300.0}) {
        const QImage expected = Render(qt.document, width);
        const QImage drawn = Render(compact.document, width);
        EXPECT_EQ(compact.document.size(), qt.document.size()) << width;
        EXPECT_TRUE(drawn == expected) << GetParam().name << " at " << width;
        if (qEnvironmentVariableIsSet("TILVAR_SAVE_LOOK"))
            drawn.save(QString("/tmp/look_%1_%2.png").arg(GetParam().name).arg(width));
        // On a mismatch both images are saved under /tmp for comparison.
        if (drawn != expected) {
            expected.save(QString("/tmp/expected_%1_%2.png").arg(GetParam().name).arg(width));
            drawn.save(QString("/tmp/drawn_%1_%2.png").arg(GetParam().name).arg(width));
        }
        // A band across the middle, as a scrolled view paints it.
        const QRectF band(0, qt.document.size().height() / 3, width, 90);
        // Painting only a band starting a third of the way down checks that clipped drawing of the
        // compact tables matches as well.
        EXPECT_TRUE(Render(compact.document, width, band) == Render(qt.document, width, band))
            << GetParam().name << " band at " << width;
    }
}

// Test names come from each Case's name.
INSTANTIATE_TEST_SUITE_P(Reports, CompactTableLook,
                         ::testing::Values(Case{"JobSheetLike", JobSheetLike}, Case{"Mixed", Mixed},
                                           Case{"ManyRows", ManyRows}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompactTable, ATableChangedAfterItWasShownIsLaidOutAgain) {
    Shown compact(TableStore::Compact);
    Shown qt(TableStore::Document);
    for (Shown* shown : {&compact, &qt}) {
        RichTextWindow& w = *shown->window;
        const int t = w.CreateTable(2, 2);
        WriteRow(w, t, 0, {"a", "b"});
        w.CursorAfterTable(t);
        // Rendering lays the table out before it changes, so the later text and rows must make it
        // be laid out again.
        Render(shown->document, 500);
        w.PosTable(t, 1, 1);
        w.InsertText("now\r\nthree\r\nlines");
        w.AppendTableRows(2);
    }
    EXPECT_EQ(compact.document.size(), qt.document.size());
    EXPECT_TRUE(Render(compact.document, 500) == Render(qt.document, 500));
}

TEST(CompactTable, CellsOutsideTheTableAndTablesInCellsAreRefused) {
    RichTextWindow w;
    const int t = w.CreateTable(2, 2);
    // A 2-row table has rows 0 and 1, so row 2 is out of range, and t + 1 names no table.
    EXPECT_THROW(w.PosTable(t, 2, 0), RunTimeError);
    EXPECT_THROW(w.PosTable(t + 1, 0, 0), RunTimeError);
    w.PosTable(t, 1, 1);
    // The cursor is in a cell, so a table there would be nested.
    EXPECT_THROW(w.CreateTable(1, 1), RunTimeError);
    EXPECT_THROW(w.AppendTableRows(-1), RunTimeError);
    // None of the refused calls left a table behind.
    EXPECT_EQ(w.TableCount(), 1);
}

// A cell's text longer than one run holds reads back whole, also after more
// text in another format; a paragraph of more formats than a cell keeps is
// refused, not cut.
TEST(CompactTable, LongTextsTakeSeveralRunsAndTooManyFormatsAreRefused) {
    RichTextWindow w;
    const int t = w.CreateTable(1, 2);
    w.PosTable(t, 0, 0);
    const std::string longText(70000, 'x');
    w.InsertText(longText);
    // Followed by y in the same format, runs[0] reads back as 70001 characters.
    w.InsertText("y");
    w.SetCharStyle(RichText::CharStyle::Bold, true);
    w.InsertText(longText);
    // The table opened the document, so it is its first block.
    const RichText::Table table = std::get<RichText::Table>(w.Snapshot().blocks.at(0));
    const auto& runs = table.rows.at(0).at(0).paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, longText + "y");
    EXPECT_FALSE(runs[0].format.bold);
    EXPECT_EQ(runs[1].text, longText);
    EXPECT_TRUE(runs[1].format.bold);

    w.PosTable(t, 0, 1);
    EXPECT_THROW(
        {
            for (int i = 0; i < 5000; ++i) {
                w.SetCharStyle(RichText::CharStyle::Bold, i % 2 == 0);
                w.InsertText("a");
            }
        },
        RunTimeError);
}

}  // namespace

namespace {

TEST(CompactTable, ASelectionReadsTheWholeTablesItTakes) {
    Shown compact(TableStore::Compact);
    RichTextWindow& w = *compact.window;
    w.InsertText("Head\r\n");
    const int t = w.CreateTable(1, 2);
    WriteRow(w, t, 0, {"a", "b"});
    w.CursorAfterTable(t);
    w.InsertText("Tail");
    // characterCount includes the document's closing paragraph separator, so end stops just before
    // it.
    const int end = compact.document.characterCount() - 1;
    EXPECT_EQ(w.PlainText(0, end), w.PlainText());
    // A selection reaching over the table character reads all its cells, one per line, though it
    // starts inside Head and ends inside Tail.
    EXPECT_EQ(w.PlainText(2, end - 2).toStdString(), "ad\n\na\nb\nTa");
    // A selection before the table reads only its own characters.
    EXPECT_EQ(w.PlainText(0, 3).toStdString(), "Hea");
}

}  // namespace
