/*
 * Drives File > Import TVF on the shown main window, from a farm file built by the fixture. The
 * fixture creates the file with `MakeNewFarmFile`, optionally saves a plan into it, then clears
 * `g_farmDb` and `g_curPlan` so each test starts with nothing open. The scripted answers in
 * `m_dialogs` are queued before `Trigger`, in the order the command asks for them: the file dialog
 * first, then "Save First?". The checks read back the current plan, `g_curPathAndFileName`,
 * `g_farmDb`, the menu state and the window title. The last test exercises `frmWaitScreen` on its
 * own.
 */
#include "MainWindowFixture.h"

#include "plan/FarmDbPlan.h"
#include "refdata/FarmDbFile.h"
#include "refdata/FarmDbState.h"
#include "ui/editors/frmWaitScreen.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class frmTilvarImportTvfTest : public frmTilvarTest {
protected:
    void SetUp() override {
        frmTilvarTest::SetUp();
        ASSERT_TRUE(Window().StartUp());
        Window().show();
    }
    // Drops any farm database an import left open before the base fixture tears down the window.
    void TearDown() override {
        Globals::g_farmDb.reset();
        frmTilvarTest::TearDown();
    }

    // A farm file whose last-edited plan is "Home Farm"/"Imported" with
    // tract North; nothing is current or open afterwards.
    std::string MakeFarmFile(bool withPlan = true) {
        const std::string path = m_dir.File("farm.tvf");
        Globals::MakeNewFarmFile(path);
        // With `withPlan` false the file holds no plan at all; the "names no plan" test relies on
        // this.
        if (withPlan) {
            Globals::g_curPlan = std::make_unique<CPlan>();
            PlanAndFarmData data = Globals::g_curPlan->GetPlanData();
            data.plan.farmName = "Home Farm";
            data.plan.planName = "Imported";
            data.farm.location = "Tidemoor";
            Globals::g_curPlan->SetUserEnteredPlanAndFarmData(data);
            Globals::g_curPlan->AddTract("North", "12", "Tidemoor", "0501", "", 1);
            // Saved while the new farm file is open, so the file keeps this plan as its last
            // edited one.
            Globals::SavePlan();
        }
        // Both are reset so the import, not this setup, is what opens the database and makes the
        // plan current.
        Globals::g_farmDb.reset();
        Globals::g_curPlan.reset();
        return path;
    }

    // The Edit Farm item stands for every command that needs an open plan.
    bool PlanItemsEnabled() { return Find<QAction>("mnuEditFarm")->isEnabled(); }
};

}  // namespace

TEST_F(frmTilvarImportTvfTest, TheLastEditedPlanBecomesCurrentUnderThePlanFilePathOfTheDatabase) {
    const std::string path = MakeFarmFile();
    Trigger("mnuFileNew");
    ASSERT_EQ(Globals::g_curPlan->GetPlanName(), "New Plan");
    // The file dialog returns the farm file and the "Save First?" question that follows gets No,
    // in that order.
    m_dialogs.AnswerFile(path);
    m_dialogs.Answer(MsgAnswer::No);

    Trigger("mnuFileImportTvf");

    ASSERT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].title, "Select a Tilvar farm file:");
    EXPECT_EQ(m_dialogs.fileDialogs[0].filter, "Tilvar farm files: (*.tvf)|*.tvf");
    EXPECT_FALSE(m_dialogs.fileDialogs[0].isSave);
    // Asked as Open asks; No drops the old plan unsaved.
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].text, "Do you want to save the current plan first?");
    EXPECT_EQ(m_dialogs.asked[0].title, "Save First?");
    EXPECT_EQ(m_dialogs.asked[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(m_dialogs.shown.empty());
    // The new plan replaces the old one (whose memory the new one may reuse).
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetPlanName(), "Imported");
    EXPECT_EQ(Globals::g_curPlan->GetFarm().GetNumTracts(), 1);
    // The plan-file path is the database's folder and stem with a `.tv2` extension, e.g.
    // `farm.tvf` gives `farm.tv2`. Nothing has been written to it yet.
    const std::string planFile = m_dir.File("farm.tv2");
    EXPECT_EQ(Globals::g_curPathAndFileName, planFile);
    EXPECT_FALSE(std::filesystem::exists(planFile));
    EXPECT_TRUE(Globals::g_farmDb);
    EXPECT_TRUE(PlanItemsEnabled());
    EXPECT_THAT(Window().windowTitle().toStdString(), testing::EndsWith(" \u2014 farm.tv2"));
}

// The unsaved plan survives the import's question: Cancel keeps it and its
// edits and opens nothing; Yes writes it to its file before the import.
TEST_F(frmTilvarImportTvfTest, SaveFirstCancelKeepsTheEditedPlanAndYesSavesItBeforeTheImport) {
    const std::string path = MakeFarmFile();
    const std::string mine = m_dir.File("mine.tv2");
    Trigger("mnuFileNew");
    m_dialogs.AnswerFile(mine);
    Trigger("mnuFileSave");
    // The edit comes after the save, so the file on disk lacks its text until a later save writes
    // it.
    CPlan* edited = Globals::g_curPlan.get();
    edited->AddRecentCommApp("typed since the last save");

    m_dialogs.AnswerFile(path);
    m_dialogs.Answer(MsgAnswer::Cancel);
    Trigger("mnuFileImportTvf");
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].title, "Save First?");
    EXPECT_EQ(Globals::g_curPlan.get(), edited);
    EXPECT_EQ(Globals::g_curPathAndFileName, mine);
    EXPECT_FALSE(Globals::g_farmDb);
    // Cancel left the file as the last save wrote it.
    EXPECT_THAT(testsupport::ReadFileBytes(mine), testing::Not(testing::HasSubstr("typed since the last save")));

    m_dialogs.AnswerFile(path);
    m_dialogs.Answer(MsgAnswer::Yes);
    Trigger("mnuFileImportTvf");
    // Yes wrote the pending edit to `mine.tv2` before the import replaced the plan.
    EXPECT_THAT(testsupport::ReadFileBytes(mine), testing::HasSubstr("typed since the last save"));
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetPlanName(), "Imported");
    EXPECT_TRUE(m_dialogs.shown.empty());
    // Every queued answer was used up, so no question was skipped or asked twice.
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

TEST_F(frmTilvarImportTvfTest, ACancelledDialogChangesNothing) {
    Trigger("mnuFileNew");
    CPlan* old = Globals::g_curPlan.get();
    // With the file dialog cancelled, no question is queued and none should follow.
    m_dialogs.CancelFile();
    Trigger("mnuFileImportTvf");
    EXPECT_EQ(Globals::g_curPlan.get(), old);
    EXPECT_FALSE(Globals::g_farmDb);
}

// A file that names no plan says so, leaves none open and empties the report
// tabs as Close does; the database's own path is never taken as the
// plan-file path.
TEST_F(frmTilvarImportTvfTest, AFileThatNamesNoPlanSaysSoAndClearsTheReports) {
    const std::string path = MakeFarmFile(false);
    // A fixture plan is opened first so the report tabs hold text that the import must clear.
    m_dialogs.AnswerFile((std::filesystem::path(TILVAR_FIXTURES_DIR) / "plan" / "minimal_v3.tv2").string());
    Trigger("mnuFileOpen");
    ASSERT_NE(ReportText(ReportTabs::kCoverSheet), "");
    m_dialogs.AnswerFile(path);
    m_dialogs.Answer(MsgAnswer::No);
    Trigger("mnuFileImportTvf");
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    EXPECT_TRUE(Globals::g_curPathAndFileName.empty());
    EXPECT_FALSE(PlanItemsEnabled());
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "This farm database holds no plan.");
    EXPECT_EQ(m_dialogs.shown[0].title, "Tilvar");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
    // Only the tabs before P-Index Calculations are checked to be empty.
    for (int tab = 0; tab < ReportTabs::kPIndexCalculations; ++tab) EXPECT_EQ(ReportText(tab), "") << tab;
    EXPECT_THAT(Window().windowTitle().toStdString(), testing::Not(testing::HasSubstr("\u2014")));
}

TEST_F(frmTilvarImportTvfTest, AFileThatIsNoDatabaseShowsWhyAndLeavesNoneOpen) {
    const std::string path = m_dir.File("notes.tvf");
    // Plain text under a `.tvf` name. No "Save First?" answer is queued because no plan is open.
    testsupport::WriteFileBytes(path, "not a database");
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileImportTvf");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text,
                testing::StartsWith("There was an unexpected error while opening file " + path + ": "));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_FALSE(Globals::g_farmDb);
    EXPECT_EQ(Globals::g_curPlan, nullptr);
}

// The wait window names its mode and stays up whatever the user presses.
TEST_F(frmTilvarImportTvfTest, TheWaitWindowShowsItsModeAndIgnoresKeysAndClicks) {
    struct Case {
        bool load;
        bool setMode;
        const char* text;
    };
    // The third case never sets a mode, so it checks that the window shows the saving text by
    // default.
    const Case cases[] = {{true, true, "Loading data from file..."},
                          {false, true, "Saving data to file..."},
                          {false, false, "Saving data to file..."}};
    for (const Case& c : cases) {
        frmWaitScreen wait(&Window());
        if (c.setMode) {
            if (c.load) {
                wait.SetModeToLoad();
            } else {
                wait.SetModeToSave();
            }
        }
        wait.ShowNow();
        auto* label = wait.findChild<QLabel*>("lblMessage");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), c.text);
        // Neither Escape nor a click on the label may close the window.
        QTest::keyClick(&wait, Qt::Key_Escape);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(wait.isVisible());
    }
}
