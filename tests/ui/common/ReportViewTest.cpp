#include "ui/common/ReportView.h"

#include "platform/richtext/RichTextWindow.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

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
