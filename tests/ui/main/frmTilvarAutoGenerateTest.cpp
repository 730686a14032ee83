#include "MainWindowFixture.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "sources/ManureApp.h"
#include "sources/ManureStorage.h"
#include "sources/SeasonPlan.h"
#include "support/SamplePlans.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSurface = "Incorporated after 7 days or no incorporation";

class frmTilvarAutoGenerateTest : public frmTilvarTest {
protected:
    void SetUp() override {
        frmTilvarTest::SetUp();
        ASSERT_TRUE(Window().StartUp());
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }

    // The Test menu stays hidden in the program; the test shows it to reach
    // its item with the mouse as a user would.
    void ClickAutoGenerate() {
        QMenu* test = Find<QMenu>("mnuTest");
        QAction* item = Find<QAction>("mnuTestAutoGenerate");
        ASSERT_TRUE(test && item);
        test->setEnabled(true);
        test->menuAction()->setEnabled(true);
        test->menuAction()->setVisible(true);
        QMenuBar* bar = Window().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(test->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(test));
        QTest::mouseClick(test, Qt::LeftButton, {}, test->actionGeometry(item).center());
    }

    // File > New, over Spring to Fall 2010: field A of 10 acres whose corn
    // needs 100 lb N, and a full dry storage of 1000 tons.
    CField& NewPlanWithAFieldAndAStorage() {
        Window().findChild<QAction*>("mnuFileNew")->trigger();
        CPlan& plan = *Globals::g_curPlan;
        plan.SetUserEnteredPlanData(testsupport::SamplePlanData(2010, "Spring", 2010, "Fall"));
        plan.AddTract("T1", "", "", "", "", 0);
        CField& added = testsupport::AddSampleField(plan, {.fieldName = "A", .acres = 10, .usableAcres = 10});
        added.AddCrop({{2010, "Spring", 2010, "Summer", "Corn (grain)", "Tilled", 160, 100, 0, 0, 0, false}, 0});
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData(
            {"Pack", "Scrape & Haul", "Dry", 1000, 0, 1, 100, "Spring", true, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
        plan.GetFarm().AddAnimalManure(std::move(storage));
        CManureStorage& pack = *plan.GetAnimalManure("Pack");
        pack.AddAnimalGroup({"Cows", "Dairy Cow", 1, 100, 25, 25, 25, 25, 0, 1, 1, 1});
        pack.SetAnimalGroupSolidManureProdData("Cows", 1, 1, 0);
        pack.AddManureTest(2009, "Fall", 10, 4, 6, 8);
        plan.CalcAllNutrientsAndBalances();
        return added;
    }
};

std::vector<const CManureApp*> SpringApps(const CField& field) {
    std::vector<CManureApp*> apps;
    field.GetSeasonPlan(2010, "Spring")->GetAllManureApps(apps);
    return {apps.begin(), apps.end()};
}

// Test > AutoGenerate allocates the current plan's manure, marks the
// balance sheet out of date and rebuilds the report shown.
TEST_F(frmTilvarAutoGenerateTest, AutoGenerateAddsTheApplicationsAndRebuildsTheBalanceSheet) {
    CField& field = NewPlanWithAFieldAndAStorage();
    int rebuilds = 0;
    Window().SetReportBuilder(ReportTabs::kBalanceSheet, [&](CPlan& plan, RichText::RichTextWindow&, bool) {
        EXPECT_EQ(&plan, Globals::g_curPlan.get());
        ++rebuilds;
    });
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kBalanceSheet);
    rebuilds = 0;
    ASSERT_TRUE(SpringApps(field).empty());

    ClickAutoGenerate();
    const auto apps = SpringApps(field);
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]->GetManureName(), "Pack");
    EXPECT_EQ(apps[0]->GetAppMethod(), kSurface);
    EXPECT_GT(apps[0]->GetAppAmount(), 0);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// Without a plan open the command fails with a message and changes nothing.
TEST_F(frmTilvarAutoGenerateTest, AutoGenerateWithoutAPlanShowsTheReason) {
    ClickAutoGenerate();
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "No plan is open.");
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(Globals::g_curPlan, nullptr);
}

}  // namespace
