/*
 * Tests the log display form: its object names and title, the text shown with no log, how log
 * lines and their decorations are rendered, and the close button. Each Display call replaces the
 * text shown before.
 */
#include "ui/common/frmMemLogDisplay.h"

#include "core/MemLog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(frmMemLogDisplay, ControlsCarryTheirNames) {
    frmMemLogDisplay form;
    EXPECT_EQ(form.objectName(), "frmMemLogDisplay");
    EXPECT_EQ(form.windowTitle(), "Log Display");
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("edtDisplay"), form.edtDisplay);
    auto* close = form.findChild<QPushButton*>("cmdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
}

TEST(frmMemLogDisplay, WithoutALogItSaysSo) {
    frmMemLogDisplay form;
    form.Display(nullptr);
    EXPECT_EQ(form.edtDisplay->toPlainText(), "No Calculations Logged");
}

// An empty log shows nothing; then the second flag underlines "Inputs" with as many dashes as it
// has characters, the third puts star lines above and below "Step 1", and BlankLine gives an empty
// line; each line ends in a newline.
TEST(frmMemLogDisplay, ShowsEveryLineDecorationIncluded) {
    CMemLog log;
    log.Init(100);
    frmMemLogDisplay form;
    form.Display(&log);
    EXPECT_EQ(form.edtDisplay->toPlainText(), "");

    log.AddLine("Step 1", false, true);
    log.AddLine("Inputs", true, false);
    log.BlankLine();
    log.AddLine("Slope      4", false, false);
    form.Display(&log);
    EXPECT_EQ(form.edtDisplay->toPlainText(), "*******\nStep 1\n*******\nInputs\n------\n\nSlope      4\n");

    // Going back to no log replaces the earlier text with the notice.
    form.Display(nullptr);
    EXPECT_EQ(form.edtDisplay->toPlainText(), "No Calculations Logged");
}

TEST(frmMemLogDisplay, CloseButtonClosesTheWindow) {
    frmMemLogDisplay form;
    form.show();
    ASSERT_TRUE(form.isVisible());
    form.findChild<QPushButton*>("cmdClose")->click();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
