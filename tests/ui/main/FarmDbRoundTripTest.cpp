#include "EveryObjectPlan.h"
#include "PlanGenerator.h"

#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/FarmDbPlan.h"
#include "plan/Plan.h"
#include "refdata/FarmDbFile.h"
#include "refdata/FarmDbState.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The golden files' fixture plan saved into a blank farm database and
// imported back reads as it did, but for what the farm database keeps no
// column for.

namespace {

class FarmDbRoundTripTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        testsupport::LoadEveryObjectPlan();
    }
    void TearDown() override {
        Globals::g_farmDb.reset();
        Globals::g_narratives.clear();
        ModelTest::TearDown();
    }

    static CPlan& Plan() { return *Globals::g_curPlan; }

    // Each report whose text differs from the one given, with its first
    // differing line.
    static std::map<std::string, std::string> Differing(const std::vector<testsupport::RenderedReport>& expected) {
        const std::vector<testsupport::RenderedReport> actual = testsupport::RenderEveryReport();
        EXPECT_EQ(actual.size(), expected.size());
        std::map<std::string, std::string> differing;
        for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
            if (expected[i].text != actual[i].text) {
                differing[expected[i].caption] = testsupport::FirstDifference(expected[i].text, actual[i].text);
            }
        }
        return differing;
    }
};

// The farm database keeps no plan date or expiration date (the import gives
// today's) and no parent of a child field (every field of the plan comes
// back at the top of the farm). Its other column-less values change no
// report of this plan: a field's previous-crop tillage, a storage's
// purchased-manure animal type and Alum-P ratio, a biosolid's BPR flag,
// narrative texts, a crop's lime recommendation (worked out afresh), the
// application ids (the rows' ids) and the next narrative id (above the ids
// loaded).
TEST_F(FarmDbRoundTripTest, TheEveryObjectPlanImportsBackWithTheSameReports) {
    const std::vector<testsupport::RenderedReport> before = testsupport::RenderEveryReport();
    const PlanData saved = Plan().GetPlanData().plan;
    // Its history starts after its last season.
    ASSERT_GT(Plan().GetPlanData().historyStartYear, saved.lastYear);

    Globals::MakeNewFarmFile(m_dir.File("farm.tvf"));
    Globals::SavePlan();
    std::string farmName;
    std::string planName;
    bool found = false;
    Globals::GetLastEditedPlanInfo(farmName, planName, found);
    ASSERT_TRUE(found);
    Globals::LoadCurrentPlan(farmName, planName);
    bench::RecalculateAll();
    using testing::Key;
    EXPECT_THAT(Differing(before), testing::ElementsAre(Key("Cover Sheet"), Key("Erosion Calculations"),
                                                        Key("Farm Summary"), Key("P-Index Calculations")));

    // With the dates and the child field as they were, every report is the same.
    PlanData restored = Plan().GetPlanData().plan;
    restored.planDate = saved.planDate;
    restored.expirationDate = saved.expirationDate;
    Plan().SetUserEnteredPlanData(restored);
    CFarm& farm = Plan().GetFarm();
    ASSERT_EQ(farm.Fields().size(), 3u);
    const CField* child = farm.GetField("Tract 10", "C1");
    ASSERT_NE(child, nullptr);
    std::unique_ptr<CField> copy = child->Clone();
    farm.RemoveField("Tract 10", "C1");
    testsupport::AddChildField(*farm.Fields().front(), std::move(copy));
    bench::RecalculateAll();
    EXPECT_THAT(Differing(before), testing::IsEmpty());
}

}  // namespace
