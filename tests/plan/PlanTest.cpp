#include "support/ModelFixture.h"

#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "plan/Plan.h"
#include "refdata/PrefsFile.h"

#include <gtest/gtest.h>

class PlanTest : public testsupport::ModelTest {};

TEST_F(PlanTest, NewPlanTakesTodayAndThePreferences) {
    CPlan plan;
    std::string planner, address, pLevel, kLevel;
    double pH = 0, maxBiosolid = 0;
    std::int32_t length = 0;
    Globals::g_prefs->GetNewPlanDefaults(planner, address, pH, pLevel, kLevel, maxBiosolid, length);
    EXPECT_EQ(plan.GetPlannerName(), planner);
    EXPECT_EQ(plan.GetMaxBiosolid(), maxBiosolid);
    double planpH = 0;
    std::string planP, planK;
    plan.GetDefaultSoilTestInfo(planpH, planP, planK);
    EXPECT_EQ(planpH, pH);
    EXPECT_EQ(planP, pLevel);
    EXPECT_EQ(planK, kLevel);
    EXPECT_EQ(plan.GetPlanName(), "New Plan");
    EXPECT_TRUE(plan.IsPlanNew());
    EXPECT_EQ(plan.GetIntegrator(), "None");
    EXPECT_EQ(plan.GetPlanDate(), TextFormat::Today());

    std::int32_t startYear = 0, lastYear = 0;
    std::string startSeason, lastSeason;
    plan.GetStartDate(startYear, startSeason);
    plan.GetLastDate(lastYear, lastSeason);
    EXPECT_TRUE(startSeason == "Spring" || startSeason == "Fall");
    EXPECT_EQ(Globals::CalcDateDelta(lastYear, lastSeason, startYear, startSeason), 4 * length + 1);
    EXPECT_EQ(plan.GetFarm().GetFarmName(), "New Farm");
}
