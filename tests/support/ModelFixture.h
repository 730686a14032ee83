#pragma once

#include "support/TestSupport.h"

#include <cstdint>
#include <string>

class CFarm;
class CField;
class CSeasonPlan;

namespace testsupport {

// The current plan's farm; an object made outside the plan tree is linked to
// it so that it computes on the current plan. None without a current plan.
CFarm* CurrentFarm();
// A field linked to the current plan's farm (which does not hold it), and a
// season plan of that field, to own fields' and applications' parts made
// outside the plan tree.
CField* CurrentField();
const CSeasonPlan* CurrentSeasonPlan();

// A test with the log open, a fresh copy of the sample data folder in use
// (preferences, user crops, values and manures databases) and a new current
// plan.
class ModelTest : public LoggedTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Gives the current plan a new span.
    static void SetPlanSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                            const std::string& lastSeason);

private:
    DataPathScope m_dataPath;
};

}  // namespace testsupport
