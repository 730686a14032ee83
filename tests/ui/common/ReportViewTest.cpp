#include "ui/common/ReportView.h"

#include "platform/richtext/RichTextWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A report of a title and one long compact table, shown in a report view.
class ReportViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.resize(600, 400);
        m_window.InsertText("Balance Sheet\r\n");
        const int table = m_window.CreateTable(400, 2);
        for (int row = 0; row < 400; ++row) {
            m_window.PosTable(table, row, 0);
            m_window.InsertText("Field " + std::to_string(row + 1));
            m_window.PosTable(table, row, 1);
            m_window.InsertText(std::to_string(row * 10));
        }
        m_window.CursorAfterTable(table);
        m_window.InsertText("End of the sheet");
        m_view.SetWindow(&m_window);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.moveCursor(QTextCursor::Start);
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    }

    int Scrolled() const { return m_view.verticalScrollBar()->value(); }

    ReportView m_view;
    RichText::RichTextWindow m_window{m_view.document(), RichText::TableStore::Compact};
};

// The text cursor would jump over the whole table, which is one character
// of the document: the keys scroll the report instead.
TEST_F(ReportViewTest, PageAndArrowKeysScrollThroughALongTable) {
    const QScrollBar* bar = m_view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10 * bar->pageStep());
    EXPECT_EQ(m_view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    const int top = Scrolled();
    ASSERT_LT(top, bar->singleStep());
    QTest::keyClick(&m_view, Qt::Key_PageDown);
    EXPECT_EQ(Scrolled(), top + bar->pageStep());
    QTest::keyClick(&m_view, Qt::Key_PageDown);
    EXPECT_EQ(Scrolled(), top + 2 * bar->pageStep());
    QTest::keyClick(&m_view, Qt::Key_Down);
    EXPECT_EQ(Scrolled(), top + 2 * bar->pageStep() + bar->singleStep());
    QTest::keyClick(&m_view, Qt::Key_Up);
    QTest::keyClick(&m_view, Qt::Key_PageUp);
    EXPECT_EQ(Scrolled(), top + bar->pageStep());

    // The other keys keep the text cursor's moves.
    QTest::keyClick(&m_view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(Scrolled(), bar->maximum() - bar->singleStep());
    QTest::keyClick(&m_view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Scrolled(), top);
}

}  // namespace

namespace {

// A report written anew in one edit, as a report tab writes it: sections of
// paragraphs, each with a small table, in a view shown before. Its scroll
// bar ends where the report ends, with the last line in sight.
TEST(ReportViewRewriteTest, TheScrollBarEndsAtTheLastLineOfAReportWrittenInOneEdit) {
    const struct {
        int lines;  // per section, and after the last
        int sections;
    } cases[] = {{5, 1}, {23, 4}, {29, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sections) + " sections of " + std::to_string(c.lines) + " lines");
        ReportView view;
        view.resize(600, 400);
        RichText::RichTextWindow window{view.document(), RichText::TableStore::Compact};
        view.SetWindow(&window);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        {
            RichText::EditBlock edit(window);
            window.Clear();
            for (int section = 0; section < c.sections; ++section) {
                for (int line = 0; line < c.lines; ++line) {
                    window.InsertText("Line of a section " + std::to_string(line) + "\r\n");
                }
                const int table = window.CreateTable(2, 3);
                for (int column = 0; column < 3; ++column) {
                    window.PosTable(table, 1, column);
                    window.InsertText(std::to_string(section * 10 + column));
                }
                window.CursorAfterTable(table);
            }
            for (int line = 0; line < c.lines; ++line) {
                window.InsertText("Line of the last part " + std::to_string(line) + "\r\n");
            }
            window.InsertText("The last line");
        }
        // The view lays the report out a step at a time.
        QTest::qWait(30);

        QScrollBar& bar = *view.verticalScrollBar();
        bar.setValue(bar.maximum());
        QAbstractTextDocumentLayout& layout = *view.document()->documentLayout();
        const int height = static_cast<int>(std::lround(layout.documentSize().height()));
        const int shown = view.viewport()->height();
        EXPECT_NEAR(bar.maximum(), std::max(0, height - shown), 1);
        const QRectF last = layout.blockBoundingRect(view.document()->lastBlock());
        EXPECT_GE(last.top(), bar.value());
        EXPECT_LE(last.bottom(), bar.value() + shown + 1);
    }
}

}  // namespace
