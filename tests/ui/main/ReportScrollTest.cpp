#include "EveryObjectPlan.h"
#include "MainWindowFixture.h"

#include "plan/Farm.h"
#include "sources/ManureStorage.h"
#include "support/SamplePlans.h"
#include "ui/common/ReportView.h"
#include "ui/main/ReportTabs.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Each report tab, shown the first time, scrolls to its last line: with
// Ctrl+End and with the scroll bar at its end the last line is in sight, and
// the scroll bar's range is the document's height.

namespace {

class ReportScrollTest : public frmTilvarTest {
protected:
    void SetUp() override {
        frmTilvarTest::SetUp();
        ASSERT_TRUE(Window().StartUp());
    }

    // File > New: three storages, the last without animals, and a biosolid.
    void NewPlanOfThreeStoragesAndABiosolid() {
        // Over a plan that is open, the current plan is not saved.
        if (Globals::g_curPlan) m_dialogs.Answer(MsgAnswer::No);
        Window().findChild<QAction*>("mnuFileNew")->trigger();
        CPlan& plan = *Globals::g_curPlan;
        plan.SetUserEnteredPlanData(testsupport::SamplePlanData(2010, "Spring", 2010, "Fall"));
        for (const char* name : {"Pack", "Barn", "Spare"}) {
            auto storage = std::make_unique<CManureStorage>();
            storage->SetData(
                {.name = name, .storageType = "Scrape & Haul", .capacity = 1000, .startingManurePct = 100});
            plan.GetFarm().AddAnimalManure(std::move(storage));
            if (std::string(name) == "Spare") continue;
            CManureStorage& added = *plan.GetAnimalManure(name);
            added.AddAnimalGroup({"Cows", "Dairy Cow", 1, 100, 25, 25, 25, 25, 0, 1, 1, 1});
            added.SetAnimalGroupSolidManureProdData("Cows", 1, 1, 0);
            added.AddManureTest(2009, "Fall", 10, 4, 6, 8);
        }
        plan.GetFarm().AddBiosolid({.name = "Cake",
                                    .biosolidType = "Aerobic Digestion",
                                    .solid = true,
                                    .tkn = 40000,
                                    .nh4mN = 10000,
                                    .no3 = 1000,
                                    .p2o5 = 20000,
                                    .k2o = 5000,
                                    .percentSolid = 25,
                                    .pH = 7,
                                    .percentCCE = 40,
                                    .limited = true,
                                    .annualAvailAmount = 300});
        plan.CalcAllNutrientsAndBalances();
        Globals::MarkAllReportsOutOfDate();
    }

    // Shows the tab, scrolls to its end with the scroll bar and with
    // Ctrl+End, and checks each time that the last line is in sight.
    void ExpectScrollsToItsLastLine(int tab) {
        SCOPED_TRACE(ReportTabs::Info(tab).caption);
        Find<QTabWidget>("SSTabMain")->setCurrentIndex(tab);
        auto* view = Find<ReportView>(ReportTabs::Info(tab).window);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        // The view lays the report out a step at a time.
        QTest::qWait(100);

        QTextDocument& document = *view->document();
        QAbstractTextDocumentLayout& layout = *document.documentLayout();
        QTextBlock last = document.lastBlock();
        while (last.isValid() && last.length() <= 1) last = last.previous();
        if (!last.isValid()) return;  // an empty report
        QScrollBar& bar = *view->verticalScrollBar();
        const int shown = view->viewport()->height();
        auto expectLastLineInSight = [&] {
            const QRectF line = layout.blockBoundingRect(last);
            SCOPED_TRACE("last line \"" + last.text().toStdString() + "\" at " + std::to_string(line.top()) +
                         ", scrolled to " + std::to_string(bar.value()));
            EXPECT_GE(line.top(), bar.value());
            EXPECT_LE(line.bottom(), bar.value() + shown + 1);
        };

        // The scroll bar dragged to its end.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        bar.setValue(bar.maximum());
        const int height = static_cast<int>(std::lround(layout.documentSize().height()));
        EXPECT_NEAR(bar.maximum(), std::max(0, height - shown), 1);
        expectLastLineInSight();

        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_LE(bar.value(), bar.singleStep());
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        expectLastLineInSight();
    }
};

TEST_F(ReportScrollTest, TheManureProductionTabScrollsToTheBiosolidsLastLine) {
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    NewPlanOfThreeStoragesAndABiosolid();
    ExpectScrollsToItsLastLine(ReportTabs::kManureProduction);
    EXPECT_THAT(ReportText(ReportTabs::kManureProduction), ::testing::EndsWith("yr3: 0.45 lbs N\n"));
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// Every tab of two plans, at the window's first size and at a smaller one.
TEST_F(ReportScrollTest, EveryTabScrollsToItsLastLineTheFirstTimeItIsShown) {
    const QSize sizes[] = {Window().size(), QSize(800, 500)};
    for (const QSize size : sizes) {
        for (const bool fixture : {false, true}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                         (fixture ? " fixture plan" : " storages plan"));
            Window().resize(size);
            Window().show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
            if (fixture) {
                testsupport::LoadEveryObjectPlan();
                Globals::MarkAllReportsOutOfDate();
            } else {
                NewPlanOfThreeStoragesAndABiosolid();
            }
            // The tab selected now is shown again after the others.
            for (int tab = 1; tab <= ReportTabs::kNumTabs; ++tab) {
                ExpectScrollsToItsLastLine(tab % ReportTabs::kNumTabs);
            }
        }
    }
}

}  // namespace
