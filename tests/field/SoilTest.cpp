/*
 * Checks the soil map-unit helpers: converting between slope percents and slope-class letters,
 * writing a CSoil record and reading it back, and looking up a map unit's survey factors in a
 * county. Each test builds its own CSoil. A rejected class is expected both as a thrown
 * RunTimeError and as the log's user message.
 */
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "field/Soil.h"

#include <gtest/gtest.h>

class SoilTest : public testsupport::ModelTest {};

TEST_F(SoilTest, SlopeClassesAndPercents) {
    // Exactly 2 percent still maps to A while 2.0001 maps to B, so each class bound belongs to the
    // lower class; 0 is also class A.
    const struct {
        double percent;
        const char* slopeClass;
    } cases[] = {{2, "A"}, {2.0001, "B"}, {7, "B"}, {15, "C"}, {25, "D"}, {60, "E"}, {0, "A"}};
    for (const auto& c : cases) EXPECT_EQ(Values::SlopeToSlopeClass(c.percent), c.slopeClass) << c.percent;
    EXPECT_EQ(Values::SlopeClassToSlope("A"), 1);
    EXPECT_EQ(Values::SlopeClassToSlope("B"), 3.5);
    EXPECT_EQ(Values::SlopeClassToSlope("G"), 60);
    try {
        // Class letters are matched by case, so a lowercase c is refused even though C is a valid
        // class.
        Values::SlopeClassToSlope("c");
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "c is not a valid slope class.");
    }
    EXPECT_EQ(Globals::g_logFile.UserMessage(), "c is not a valid slope class.");
}

TEST_F(SoilTest, RecordRoundTrips) {
    CSoil soil;
    soil.SetData("22C2", 12.5);
    const auto path = m_dir.File("soil.txt");
    const auto lines = testsupport::RecordLines(soil, path);
    // Six lines are expected: a 30-character rule, the title, two lines not checked here, then the
    // two values.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string(30, '#'));
    EXPECT_EQ(lines[1], "# Soil Record");
    EXPECT_EQ(lines[4], "MuSym: 22C2");
    EXPECT_EQ(lines[5], "Percent: 12.5");

    CSoil read;
    testsupport::LoadRecord(read, path);
    EXPECT_EQ(read.GetMuSym(), "22C2");
    EXPECT_EQ(read.GetSoilPercent(), 12.5);
}

TEST_F(SoilTest, SurveyFactorsOfTheMapUnit) {
    CSoil soil;
    soil.SetData("4B", 100);
    EXPECT_GT(soil.GetKFactor("Tidemoor"), 0);
    EXPECT_GT(soil.GetTFactor("Tidemoor"), 0);
    EXPECT_GT(soil.GetPctSlope("Tidemoor"), 0);
    soil.SetData("55E", 100);
    EXPECT_EQ(soil.GetKFactor("Kestridge"), 0);  // rock outcrop has none
    soil.SetData("99Z", 100);
    // 99Z has no entry for the county, so the lookup throws instead of returning a value.
    EXPECT_THROW(soil.GetPctSlope("Tidemoor"), RunTimeError);
}
