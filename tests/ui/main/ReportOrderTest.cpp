#include "EveryObjectPlan.h"
#include "ReportTabsRun.h"

#include "support/ModelFixture.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "platform/richtext/RichTextWindow.h"
#include "sources/ManureStorage.h"
#include "ui/main/ReportTabs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

// A report shows what the plan holds when it is built, whichever report was
// built before it: the fixture plan's storage "Dairy" keeps the production of
// 100 cows in its file, while its group "Milking cows" has 120 head, 90 %
// confined (108 cows: 108 x 1400 x 80 x 365 x 0.001 / 2000 = 2207.5 tons).

using testing::HasSubstr;
using testing::Not;

namespace {

class ReportOrderTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        testsupport::LoadEveryObjectPlan();
    }

    static std::string Build(int tab) {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window);
        return RichText::PlainText(window.Snapshot());
    }
};

TEST_F(ReportOrderTest, ManureProductionBuiltFirstShowsTheConfinedAnimalsProduction) {
    const std::string first = Build(ReportTabs::kManureProduction);
    EXPECT_THAT(first, HasSubstr("Milking cows\tDairy Cow\t90(108)\t1400.\t80.\t2208\n"));
    EXPECT_THAT(first, HasSubstr("\tDec-Feb\t552\n"));
    EXPECT_THAT(first, HasSubstr("Total Produced:\t2208\n"));
    EXPECT_THAT(first, Not(HasSubstr("2044")));

    Build(ReportTabs::kCoverSheet);
    EXPECT_EQ(Build(ReportTabs::kManureProduction), first);
}

TEST_F(ReportOrderTest, ManureProductionFollowsChangedAnimalsAfterACoverSheet) {
    EXPECT_THAT(Build(ReportTabs::kCoverSheet), HasSubstr("tons\t0.\t2207.5\t"));
    CManureStorage* dairy = Globals::g_curPlan->GetAnimalManure("Dairy");
    ASSERT_NE(dairy, nullptr);
    // 120 confined: 120 x 1400 x 80 x 365 x 0.001 / 2000 = 2452.8 tons.
    dairy->SetSummaryAnimalGroupData("Milking cows", {"Milking cows", "Dairy Cow", 150, 80, 25, 25, 25, 25});

    const std::string manure = Build(ReportTabs::kManureProduction);
    EXPECT_THAT(manure, HasSubstr("Dairy Cow: 150\n"));
    EXPECT_THAT(manure, HasSubstr("Milking cows\tDairy Cow\t80(120)\t1400.\t80.\t2453\n"));
    EXPECT_THAT(manure, HasSubstr("\tDec-Feb\t613\n"));
    EXPECT_THAT(manure, HasSubstr("Total Produced:\t2453\n"));
    EXPECT_THAT(Build(ReportTabs::kCoverSheet), HasSubstr("tons\t0.\t2452.8\t"));
}

}  // namespace
