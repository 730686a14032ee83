/*
 * Tests the form helpers for combo boxes, check boxes, yes-or-no questions and file dialogs. The
 * fixture builds on LoggedTest, so every dialog answer is scripted through m_dialogs before the
 * call that asks for it, and failures reach the log's user message. Its combo holds five entries
 * with nothing selected; the order of those entries decides each expected index below.
 */
#include "ui/common/FormHelpers.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>

using namespace Globals;

namespace {

class FormHelpersTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        combo.setObjectName("cboSoil");
        // Order matters: "Hagerstown" at 1 comes before "Hagerstown silt loam" at 2, and
        // "Abbottstown" at 0 before "Ab" at 3.
        combo.addItems({"Abbottstown", "Hagerstown", "Hagerstown silt loam", "Ab", "Spring"});
        // Starting with no selection lets the no-match cases show the index left at -1.
        combo.setCurrentIndex(-1);
    }
    QComboBox combo;
};

// An exact match picks "Hagerstown" at 1, not the longer entry at 2 that begins with it.
TEST_F(FormHelpersTest, SelectComboboxItemTakesTheExactEntry) {
    SelectComboboxItem(combo, "Hagerstown");
    EXPECT_EQ(combo.currentIndex(), 1);
    SelectComboboxItem(combo, "Spring");
    EXPECT_EQ(combo.currentIndex(), 4);
}

// The exact match is case-sensitive: "spring" fails although "Spring" is present, and the
// selection stays at 2.
TEST_F(FormHelpersTest, SelectComboboxItemFailsForAnEntryItDoesNotHold) {
    combo.setCurrentIndex(2);
    try {
        SelectComboboxItem(combo, "spring");
        FAIL() << "no failure";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "spring is not in combo cboSoil");
        EXPECT_EQ(e.Source(), "Globals.SelectComboboxItem");
    }
    // The failure is raised through the log, so its own text is what the
    // user is shown.
    EXPECT_EQ(g_logFile.UserMessage(), "spring is not in combo cboSoil");
    EXPECT_EQ(combo.currentIndex(), 2);
}

struct PrefixCase {
    const char* name;
    std::string pattern;
    int expected;  // -1: the selection is left as it was
};

// Names each case in gtest output instead of a dump of its bytes.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class SelectItemBeginningWithTest : public FormHelpersTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(SelectItemBeginningWithTest, SelectsTheFirstEntryBeginningWithThePattern) {
    SelectItemBeginningWith(combo, GetParam().pattern);
    EXPECT_EQ(combo.currentIndex(), GetParam().expected);
}

// Prefix matching ignores case and takes the first hit: "hag" gives 1, "HAGERSTOWN S" skips entry
// 1 as too short and gives 2, "ab" and "" both give 0, and patterns matching nothing leave -1; the
// lambda names each instance from its name field.
INSTANTIATE_TEST_SUITE_P(Globals, SelectItemBeginningWithTest,
                         ::testing::Values(PrefixCase{"LowerCase", "hag", 1},
                                           PrefixCase{"LongerPrefix", "HAGERSTOWN S", 2},
                                           PrefixCase{"WholeEntry", "ab", 0}, PrefixCase{"Empty", "", 0},
                                           PrefixCase{"NoMatch", "xyz", -1},
                                           PrefixCase{"LongerThanEveryEntry", "Abbottstown silt", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormHelpersTest, SetCheckBoxState) {
    QCheckBox box;
    SetCheckBoxState(box, true);
    EXPECT_EQ(box.checkState(), Qt::Checked);
    SetCheckBoxState(box, false);
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
}

// Answers are used in the order they were scripted: Yes gives 6, then No gives 7.
TEST_F(FormHelpersTest, AskYesNoAnswersSixOrSevenAndAsksWithoutIcon) {
    m_dialogs.Answer(MsgAnswer::Yes);
    m_dialogs.Answer(MsgAnswer::No);
    EXPECT_EQ(AskYesNo("This will remove all crops from this field. Are you sure?", "Are you sure?"), 6);
    EXPECT_EQ(AskYesNo("Again?", "Are you sure?"), 7);
    ASSERT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[0].text, "This will remove all crops from this field. Are you sure?");
    EXPECT_EQ(m_dialogs.asked[0].title, "Are you sure?");
    EXPECT_EQ(m_dialogs.asked[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_dialogs.asked[0].icon, MsgIcon::None);
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

// Cancelling clears the FileName left from before and shows no message.
TEST_F(FormHelpersTest, CancelledFileDialogReturnsFalseWithoutAFile) {
    FileDialogBox dialog;
    dialog.FileName = "/tmp/previous.tv2";
    m_dialogs.CancelFile();
    EXPECT_FALSE(ShowFileDialog(dialog, "Open Plan", "Plan files (*.tv2)|*.tv2", false));
    EXPECT_EQ(dialog.FileName, "");
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(FormHelpersTest, ChosenFileIsTheDialogsFileName) {
    FileDialogBox dialog;
    m_dialogs.AnswerFile("/home/planner/Smith Farm.tv2");
    EXPECT_TRUE(ShowFileDialog(dialog, "Save Plan As", "Plan files (*.tv2)|*.tv2", true));
    EXPECT_EQ(dialog.FileName, "/home/planner/Smith Farm.tv2");
    EXPECT_EQ(dialog.DialogTitle, "Save Plan As");
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].title, "Save Plan As");
    EXPECT_EQ(m_dialogs.fileDialogs[0].filter, "Plan files (*.tv2)|*.tv2");
    EXPECT_TRUE(m_dialogs.fileDialogs[0].isSave);
}

// A file dialog starts in the folder of the current plan file, else in the
// folder of the file last chosen in this run, else in the home folder.
TEST_F(FormHelpersTest, FileDialogsStartWhereThePlannerWorks) {
    // The remembered folder and current plan file are cleared at both ends so no other test sees
    // them. The first two dialogs find neither and start at home; the file chosen in the second
    // makes its folder the start of the third; the fourth starts in the plan file's folder, which
    // comes before the remembered one.
    ForgetLastFileDialogFolder();
    g_curPathAndFileName.clear();
    FileDialogBox dialog;
    m_dialogs.CancelFile();
    ShowFileDialog(dialog, "Open Plan", "Plan files (*.tv2)|*.tv2", false);
    m_dialogs.AnswerFile("/srv/plans/2026/Smith Farm.tv2");
    ShowFileDialog(dialog, "Open Plan", "Plan files (*.tv2)|*.tv2", false);
    m_dialogs.CancelFile();
    ShowFileDialog(dialog, "Export", "Tracking files (*.tvk)|*.tvk", true);
    g_curPathAndFileName = "/home/planner/farms/Jones.tv2";
    m_dialogs.CancelFile();
    ShowFileDialog(dialog, "Save As", "Plan files (*.tv2)|*.tv2", true);
    g_curPathAndFileName.clear();
    ForgetLastFileDialogFolder();

    ASSERT_EQ(m_dialogs.fileDialogs.size(), 4u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].folder, QDir::homePath().toStdString());
    EXPECT_EQ(m_dialogs.fileDialogs[1].folder, QDir::homePath().toStdString());
    EXPECT_EQ(m_dialogs.fileDialogs[2].folder, "/srv/plans/2026");
    EXPECT_EQ(m_dialogs.fileDialogs[3].folder, "/home/planner/farms");
}

// A dialog that fails to show counts as cancelled.
class FailingDialogs final : public testsupport::ScriptedDialogs {
public:
    // Throws instead of answering, standing for a dialog that cannot be shown.
    std::string ChooseFile(const FileDialogRequest&) override {
        throw RunTimeError(ErrorNumber::kProgramError, "dialog", "cannot show");
    }
};

// A plain TEST, so it installs and removes its own dialogs; removal comes straight after the call,
// before the checks.
TEST(ShowFileDialog, AFailingDialogReturnsFalseWithoutAMessage) {
    FailingDialogs dialogs;
    UserDialogs::Install(&dialogs);
    FileDialogBox dialog;
    EXPECT_FALSE(ShowFileDialog(dialog, "Insert File", "Rich Text files (*.rtf)|*.rtf", false));
    UserDialogs::Install(nullptr);
    EXPECT_EQ(dialog.FileName, "");
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
