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
    void TearDown() override {
        Globals::g_farmDb.reset();
        frmTilvarTest::TearDown();
    }

    // A farm file whose last-edited plan is "Home Farm"/"Imported" with
    // tract North; nothing is current or open afterwards.
    std::string MakeFarmFile(bool withPlan = true) {
        const std::string path = m_dir.File("farm.tvf");
        Globals::MakeNewFarmFile(path);
        if (withPlan) {
            Globals::g_curPlan = std::make_unique<CPlan>();
            PlanAndFarmData data = Globals::g_curPlan->GetPlanData();
            data.plan.farmName = "Home Farm";
            data.plan.planName = "Imported";
            data.farm.location = "Tidemoor";
            Globals::g_curPlan->SetUserEnteredPlanAndFarmData(data);
            Globals::g_curPlan->AddTract("North", "12", "Tidemoor", "0501", "", 1);
            Globals::SavePlan();
        }
        Globals::g_farmDb.reset();
        Globals::g_curPlan.reset();
        return path;
    }

    bool PlanItemsEnabled() { return Find<QAction>("mnuEditFarm")->isEnabled(); }
};

}  // namespace

TEST_F(frmTilvarImportTvfTest, TheLastEditedPlanBecomesCurrentUnderThePlanFilePathOfTheDatabase) {
    const std::string path = MakeFarmFile();
    Trigger("mnuFileNew");
    ASSERT_EQ(Globals::g_curPlan->GetPlanName(), "New Plan");
    m_dialogs.AnswerFile(path);

    Trigger("mnuFileImportTvf");

    ASSERT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].title, "Select a Tilvar farm file:");
    EXPECT_EQ(m_dialogs.fileDialogs[0].filter, "Tilvar farm files: (*.tvf)|*.tvf");
    EXPECT_FALSE(m_dialogs.fileDialogs[0].isSave);
    // The old plan is dropped without a question.
    EXPECT_TRUE(m_dialogs.asked.empty());
    EXPECT_TRUE(m_dialogs.shown.empty());
    // The new plan replaces the old one (whose memory the new one may reuse).
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetPlanName(), "Imported");
    EXPECT_EQ(Globals::g_curPlan->GetFarm().GetNumTracts(), 1);
    const std::string planFile = m_dir.File("farm.tv2");
    EXPECT_EQ(Globals::g_curPathAndFileName, planFile);
    EXPECT_FALSE(std::filesystem::exists(planFile));
    EXPECT_TRUE(Globals::g_farmDb);
    EXPECT_TRUE(PlanItemsEnabled());
}

TEST_F(frmTilvarImportTvfTest, ACancelledDialogChangesNothing) {
    Trigger("mnuFileNew");
    CPlan* old = Globals::g_curPlan.get();
    m_dialogs.CancelFile();
    Trigger("mnuFileImportTvf");
    EXPECT_EQ(Globals::g_curPlan.get(), old);
    EXPECT_FALSE(Globals::g_farmDb);
}

// A file that names no plan leaves none open, and the database's own path is
// never taken as the plan-file path.
TEST_F(frmTilvarImportTvfTest, AFileThatNamesNoPlanLeavesNoPlanOpen) {
    const std::string path = MakeFarmFile(false);
    Trigger("mnuFileNew");
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileImportTvf");
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    EXPECT_TRUE(Globals::g_curPathAndFileName.empty());
    EXPECT_FALSE(PlanItemsEnabled());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(frmTilvarImportTvfTest, AFileThatIsNoDatabaseShowsWhyAndLeavesNoneOpen) {
    const std::string path = m_dir.File("notes.tvf");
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
        QTest::keyClick(&wait, Qt::Key_Escape);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(wait.isVisible());
    }
}
