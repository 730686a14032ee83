#pragma once

#include "support/TestSupport.h"

#include <cstdint>
#include <string>

namespace testsupport {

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
    std::string m_savedDataPath;
};

}  // namespace testsupport
