/*
 * Tests File > Import of a version 1 export (.tvx) through the main window, driven by the
 * keyboard, the mouse and triggered menu actions against scripted dialogs. Each test starts from a
 * started, shown and active window, with a copy of the export fixture in the test folder so a test
 * can edit its bytes. Answers are queued before a command runs, and the fixture's recorded asked,
 * shown and file-dialog lists are checked afterwards. An import asks "Save First?" when a plan is
 * open and makes the export the current plan. It saves that plan as a .tv2 of the same stem beside
 * the export unless such a file exists. A failed import keeps the old plan and logs the error.
 */
#include "MainWindowFixture.h"
#include "plan/CurrentPlan.h"
#include "plan/FarmDbPlan.h"
#include "plan/PlanFile.h"
#include "refdata/FarmDbState.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// The title and filter the import's open dialog must show; the filter is in "description|pattern"
// form.
constexpr const char* kImportTitle = "Select a Tilvar 1.x export file to read:";
constexpr const char* kImportFilter = "Tilvar 1.x export files (*.tvx)|*.tvx";

// Joins the fixtures folder, a subfolder and a file name; for example, ("version1", "smith.tvx")
// gives <fixtures>/version1/smith.tvx.
std::string Fixture(const char* folder, const char* name) {
    return (std::filesystem::path(TILVAR_FIXTURES_DIR) / folder / name).string();
}

class frmTilvarImportTvxTest : public frmTilvarTest {
protected:
    // The window must have started up before it is shown. It must also be the active window,
    // because the keyboard tests send Alt+F to it and the menu bar only gets keys when its window
    // is active. m_planFile is where a successful import is expected to save: the export's folder
    // and stem with .tv2.
    void SetUp() override {
        frmTilvarTest::SetUp();
        ASSERT_TRUE(Window().StartUp());
        Window().show();
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        m_export = m_dir.File("smith.tvx");
        m_planFile = m_dir.File("smith.tv2");
        std::filesystem::copy_file(Fixture("version1", "smith.tvx"), m_export);
    }

    // Drops any farm database left open by a test, so the next test does not start with one,
    // before the base fixture tears the window down.
    void TearDown() override {
        Globals::g_farmDb.reset();
        frmTilvarTest::TearDown();
    }

    // The enabled state of Edit > farm is the one item these tests read to tell whether the
    // plan-dependent menu items are on.
    bool PlanItemsEnabled() { return Find<QAction>("mnuEditFarm")->isEnabled(); }

    // Checks that the most recent file dialog was the import's open dialog, not a save dialog. The
    // ASSERT only leaves this helper, not the calling test.
    void ExpectImportDialog() {
        ASSERT_FALSE(m_dialogs.fileDialogs.empty());
        EXPECT_EQ(m_dialogs.fileDialogs.back().title, kImportTitle);
        EXPECT_EQ(m_dialogs.fileDialogs.back().filter, kImportFilter);
        EXPECT_FALSE(m_dialogs.fileDialogs.back().isSave);
    }

    std::string m_export;
    std::string m_planFile;
};

// Alt+F, I: after "Save First?" answered No, the export file replaces the
// open plan and is saved at once beside it; the plan open before is not
// written.
TEST_F(frmTilvarImportTvxTest, TheKeyboardImportsAnExportFileAsTheNewPlanSavedBesideIt) {
    // A plan is opened and then edited, so that "Save First?" has unsaved changes to offer.
    // openedBytes records the file before the import, to prove later that No wrote nothing.
    const std::string opened = m_dir.File("opened.tv2");
    std::filesystem::copy_file(Fixture("plan", "minimal_v3.tv2"), opened);
    m_dialogs.AnswerFile(opened);
    Trigger("mnuFileOpen");
    ASSERT_EQ(Globals::g_curPathAndFileName, opened);
    Globals::g_curPlan->AddRecentCommApp("changed since the last save");
    const std::string openedBytes = ReadFileBytes(opened);

    // Both answers are queued before the key presses, because the dialogs are answered from the
    // script while the import runs.
    m_dialogs.AnswerFile(m_export);
    m_dialogs.Answer(MsgAnswer::No);
    QMenu* file = Find<QMenu>("mnuFile");
    QTest::keyClick(&Window(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_I);

    ExpectImportDialog();
    // Only one question is asked, because no .tv2 of the export's stem exists yet, so there is no
    // overwrite question.
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].text, "Do you want to save the current plan first?");
    EXPECT_EQ(m_dialogs.asked[0].title, "Save First?");
    EXPECT_EQ(m_dialogs.asked[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(m_dialogs.shown.empty());
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Smith  John");
    EXPECT_EQ(Globals::g_curPlan->GetFarm().Fields().size(), 3u);
    // The current path has moved to the new .tv2 beside the export, and the file exists, so the
    // import saved at once.
    EXPECT_EQ(Globals::g_curPathAndFileName, m_planFile);
    EXPECT_TRUE(Globals::FileExists(m_planFile));
    EXPECT_EQ(ReadFileBytes(opened), openedBytes);
    EXPECT_TRUE(PlanItemsEnabled());
    // The cover sheet is rebuilt from the imported plan, so text from the export shows up in it.
    EXPECT_THAT(ReportText(ReportTabs::kCoverSheet), testing::HasSubstr("Pat ONeil"));
    EXPECT_THAT(ReportText(ReportTabs::kCoverSheet), testing::HasSubstr("Quarrystone"));
    // The title ends with an em dash and the new file's name.
    EXPECT_THAT(Window().windowTitle().toStdString(), testing::EndsWith(" \u2014 smith.tv2"));
    // Every queued answer was used, so no dialog the script expected was skipped.
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

// The edits of the open plan are not lost to an import: Cancel keeps them and
// reads nothing; Yes saves them to the plan's file first.
TEST_F(frmTilvarImportTvxTest, SaveFirstCancelKeepsTheEditsAndYesSavesThemBeforeTheImport) {
    const std::string opened = m_dir.File("opened.tv2");
    std::filesystem::copy_file(Fixture("plan", "minimal_v3.tv2"), opened);
    m_dialogs.AnswerFile(opened);
    Trigger("mnuFileOpen");
    // The raw pointer is kept only to compare identity, to show whether the edited plan object is
    // still current.
    CPlan* edited = Globals::g_curPlan.get();
    edited->AddRecentCommApp("changed since the last save");
    const std::string openedBytes = ReadFileBytes(opened);

    m_dialogs.AnswerFile(m_export);
    // Cancel at "Save First?" stops the import before the export is read, so the plan object, its
    // path, its file and the title all stay the same, and no .tv2 is created.
    m_dialogs.Answer(MsgAnswer::Cancel);
    Trigger("mnuFileImport");
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].title, "Save First?");
    EXPECT_EQ(Globals::g_curPlan.get(), edited);
    EXPECT_EQ(Globals::g_curPathAndFileName, opened);
    EXPECT_EQ(ReadFileBytes(opened), openedBytes);
    EXPECT_FALSE(std::filesystem::exists(m_planFile));
    EXPECT_THAT(Window().windowTitle().toStdString(), testing::EndsWith(" \u2014 opened.tv2"));

    // Second round: Yes saves the edits to the opened plan's own file first, then the import goes
    // on. The saved file now holds the added text.
    m_dialogs.AnswerFile(m_export);
    m_dialogs.Answer(MsgAnswer::Yes);
    Trigger("mnuFileImport");
    EXPECT_THAT(ReadFileBytes(opened), testing::HasSubstr("changed since the last save"));
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Smith  John");
    EXPECT_EQ(Globals::g_curPathAndFileName, m_planFile);
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

// Mouse clicks on the menu bar and the item. With a plan file already
// there the user is asked; No leaves the plan unsaved, and Save then asks
// where to write it.
TEST_F(frmTilvarImportTvxTest, AnExistingPlanFileIsKeptUnlessTheUserAgrees) {
    // A file already sits at the path the import would save to, so the import has to ask before
    // replacing it.
    WriteFileBytes(m_planFile, "an earlier plan file\r\n");
    m_dialogs.AnswerFile(m_export);
    m_dialogs.Answer(MsgAnswer::No);
    QMenu* file = Find<QMenu>("mnuFile");
    QMenuBar* bar = Window().menuBar();
    // The click lands at the centre of the File menu's rectangle on the menu bar, and then at the
    // centre of the Import item inside the open menu.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(file->isVisible());
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(Find<QAction>("mnuFileImport")).center());

    ExpectImportDialog();
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    // The question names the full path of the existing plan file; No keeps its bytes and leaves
    // the imported plan current but unsaved.
    EXPECT_THAT(m_dialogs.asked[0].text, testing::StartsWith("The plan file " + m_planFile + " already exists."));
    EXPECT_EQ(ReadFileBytes(m_planFile), "an earlier plan file\r\n");
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Smith  John");
    // An empty current path means the imported plan has no file yet, so the next Save must ask
    // where to write.
    EXPECT_EQ(Globals::g_curPathAndFileName, "");
    EXPECT_TRUE(PlanItemsEnabled());

    const std::string elsewhere = m_dir.File("smith imported.tv2");
    m_dialogs.AnswerFile(elsewhere);
    // Save with no current path shows a save dialog. Its answer becomes the current path, and the
    // earlier file is left untouched.
    Trigger("mnuFileSave");
    EXPECT_TRUE(m_dialogs.fileDialogs.back().isSave);
    EXPECT_EQ(Globals::g_curPathAndFileName, elsewhere);
    EXPECT_TRUE(Globals::FileExists(elsewhere));
    EXPECT_EQ(ReadFileBytes(m_planFile), "an earlier plan file\r\n");
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

// A farm database that named no plan is still open: the import closes it
// with nothing to save into it.
TEST_F(frmTilvarImportTvxTest, AnExportImportsAfterAFarmDatabaseThatHeldNoPlan) {
    const std::string farm = m_dir.File("empty.tvf");
    // The farm file is made and its handle dropped. File > Import Farm Database then opens it
    // itself, reports that it holds no plan, and keeps the database open.
    Globals::MakeNewFarmFile(farm);
    Globals::g_farmDb.reset();
    m_dialogs.AnswerFile(farm);
    Trigger("mnuFileImportTvf");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    ASSERT_EQ(m_dialogs.shown[0].text, "This farm database holds no plan.");
    ASSERT_TRUE(Globals::g_farmDb);

    m_dialogs.AnswerFile(m_export);
    Trigger("mnuFileImport");
    // The count of shown messages stays at one, so the import added no message. The last text is
    // streamed out to show what appeared if this fails.
    EXPECT_EQ(m_dialogs.shown.size(), 1u) << m_dialogs.shown.back().text;
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Smith  John");
    // The import closed the farm database.
    EXPECT_FALSE(Globals::g_farmDb);
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

TEST_F(frmTilvarImportTvxTest, AFailedImportShowsItsMessageAndKeepsThePlan) {
    // A new plan is made current so there is a plan whose identity can be checked after each
    // failed attempt.
    Trigger("mnuFileNew");
    const CPlan* plan = Globals::g_curPlan.get();
    ASSERT_NE(plan, nullptr);

    // Cancelled in the file dialog: nothing happens.
    m_dialogs.CancelFile();
    Trigger("mnuFileImport");
    EXPECT_EQ(Globals::g_curPlan.get(), plan);
    EXPECT_TRUE(m_dialogs.shown.empty());

    std::string bytes = ReadFileBytes(m_export);
    // "First season: 0" is 15 characters, so the same-length replacement changes only the season
    // code and leaves the rest of the export as it was.
    bytes.replace(bytes.find("First season: 0"), 15, "First season: 4");
    WriteFileBytes(m_export, bytes);
    m_dialogs.AnswerFile(m_export);
    // No at "Save First?" lets the import go on to read the edited export, which then fails.
    m_dialogs.Answer(MsgAnswer::No);
    Trigger("mnuFileImport");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    // The read error's text becomes the message, titled "Error" with the exclamation icon. The
    // plan stays current, and no .tv2 is written.
    EXPECT_EQ(m_dialogs.shown[0].text, "Invalid version 1 season code: 4");
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Globals::g_curPlan.get(), plan);
    EXPECT_FALSE(std::filesystem::exists(m_planFile));
    EXPECT_TRUE(PlanItemsEnabled());
    // The log line carries the form and handler name before the same error text.
    EXPECT_THAT(LogLines(),
                testing::Contains("frmTilvar.mnuFileImport_Click error = Invalid version 1 season code: 4"));
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

}  // namespace
