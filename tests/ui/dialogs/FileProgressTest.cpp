/*
 * Tests FileProgress, the progress dialog shown while files are handled one by one. SetUp installs
 * an observer that records label, value, maximum, visibility and whether the busy cursor is on at
 * each update; TearDown removes it, since the lambda captures the fixture. The second test checks
 * that leaving the scope by an exception still takes away the cursor and the dialog.
 */
#include "ui/dialogs/FileProgress.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Seen {
    std::string label;
    int value = 0;
    int maximum = 0;
    bool visible = false;
    bool busy = false;
};

class FileProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileProgress::SetObserver([this](const QProgressDialog& dialog) {
            const QCursor* cursor = QApplication::overrideCursor();
            seen.push_back({dialog.labelText().toStdString(), dialog.value(), dialog.maximum(), dialog.isVisible(),
                            cursor != nullptr && cursor->shape() == Qt::WaitCursor});
        });
    }
    void TearDown() override { FileProgress::SetObserver(nullptr); }
    std::vector<Seen> seen;
    QWidget window;
};

// Begin(n) shows value n - 1, the files already done, with the label "File n of 3: name".
TEST_F(FileProgressTest, ShowsEachFileByNumberAndNameUnderTheBusyCursor) {
    window.show();
    {
        FileProgress progress("Export", 3, &window);
        progress.Begin(1, "a.tv2");
        progress.Begin(2, "b.tv2");
        progress.Begin(3, "c d.tv2");
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].label, "File 1 of 3: a.tv2");
    EXPECT_EQ(seen[1].label, "File 2 of 3: b.tv2");
    EXPECT_EQ(seen[2].label, "File 3 of 3: c d.tv2");
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].value, static_cast<int>(i));
        EXPECT_EQ(seen[i].maximum, 3);
        EXPECT_TRUE(seen[i].visible);
        EXPECT_TRUE(seen[i].busy);
    }
}

// The FileProgress destructor runs during unwinding, before the catch.
TEST_F(FileProgressTest, TheCursorAndTheDialogGoWithItEvenAfterAFailure) {
    window.show();
    try {
        FileProgress progress("Export", 2, &window);
        progress.Begin(1, "a.tv2");
        throw std::runtime_error("read failed");
    } catch (const std::runtime_error&) {
    }
    // No override cursor left means the busy cursor is gone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}

}  // namespace
