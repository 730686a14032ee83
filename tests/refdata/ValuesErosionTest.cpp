/*
 * Tests the soil-loss helpers in Values: the slope-length exponent steps, the Cmax and erosion
 * equation together with the trace it writes to a log, and the division-by-zero failure.
 * SoilLossTest reads an in-memory log back as a list of lines and drops rows of asterisks, so the
 * expectations list only the content lines in their exact order and formatting.
 */
#include "support/Failures.h"
#include "support/TestSupport.h"

#include "core/MemLog.h"
#include "core/TextFormat.h"
#include "refdata/Values.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testsupport::MessageOf;

namespace {

// A line is decoration only when it is non-empty and made entirely of '*' characters, so blank
// lines are kept and compared like any other line.
bool IsDecoration(const std::string& line) { return !line.empty() && line.find_first_not_of('*') == std::string::npos; }

class SoilLossTest : public testsupport::LoggedTest {
protected:
    // Reads every line by index in order and skips decoration, so ElementsAre can match the trace
    // one-to-one.
    static std::vector<std::string> Lines(const CMemLog& log) {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < log.GetNumLines(); ++i) {
            if (!IsDecoration(log.GetLine(i))) lines.push_back(log.GetLine(i));
        }
        return lines;
    }
};

// Each value sits on or just below a step, which pins down that the boundaries are inclusive:
// 0.0099 still gives 0.2, while exactly 0.01 already gives 0.3.
TEST_F(SoilLossTest, SlopeLengthExponentBySlope) {
    EXPECT_EQ(Values::CalcSlopeLengthExponent(0.0099), 0.2);
    EXPECT_EQ(Values::CalcSlopeLengthExponent(0.01), 0.3);
    EXPECT_EQ(Values::CalcSlopeLengthExponent(0.035), 0.4);
    EXPECT_EQ(Values::CalcSlopeLengthExponent(0.05), 0.5);
}

TEST_F(SoilLossTest, EquationAndItsLog) {
    CMemLog log;
    log.Init(2000);
    // Worked numbers: l = (72.6/72.6)^0.5 = 1; S = 65.41*0.0025 + 4.56*0.05 + 0.065 = 0.163525 +
    // 0.228 + 0.065 = 0.456525; erosion = 200*0.3*1*0.456525*0.1*1 = 2.73915; Cmax = 5 / 27.3915.
    const auto [cmax, erosion, lS] = Values::CalcCmaxAndErosion({.slopeLen = 72.6,
                                                                 .pctSlope = 0.05,
                                                                 .rFactor = 200,
                                                                 .kFactor = 0.3,
                                                                 .tFactor = 5,
                                                                 .cFactor = 0.1,
                                                                 .pFactor = 1,
                                                                 .maxErosionFactor = 1},
                                                                log);
    EXPECT_NEAR(lS, 0.456525, 1e-12);
    EXPECT_NEAR(erosion, 2.73915, 1e-12);
    EXPECT_NEAR(cmax, 5 / (200 * 0.3 * 0.456525), 1e-12);
    // The Cmax line is built with TextFormat::NumberToText on the returned value, so the expected
    // text uses the same number formatting as the log writer.
    EXPECT_THAT(Lines(log),
                ElementsAre("ORMEK Erosion Calculations", "Slope Len (ft) = 72.6", "%Slope (0-100) = 0.05",
                            "R factor = 200", "K factor = 0.3", "T factor = 5", "C factor = 0.1", "P factor = 1",
                            "Max erosion factor (N) = 1", "m = 0.5", "l = (slopeLen/72.6)^m = (72.6/72.6)^0.5 = 1",
                            "S = 65.41 * (pctSlope ^ 2) + 4.56 * pctSlope + 0.065",
                            " S = 65.41 * (0.05^2) +4.56 * 0.05 + 0.065 = 0.456525",
                            "Cmax = (N * tFactor) / (rFactor * kfactor * l * S * P)",
                            "Cmax = (1 * 5) / (200 * 0.3 * 1 * 0.456525 * 1) = " + TextFormat::NumberToText(cmax),
                            "erosion = rFactor * kfactor * l * S * c * P",
                            "erosion = 200 * 0.3 * 1 * 0.456525 * 0.1 * 1 = 2.73915"));
}

// Each case sets one factor to zero: R, K or P, or a slope length of 0, which makes l = (0/72.6)^m
// = 0. Every case leaves a zero in the Cmax denominator.
TEST_F(SoilLossTest, AZeroFactorFailsAndLogsNothing) {
    struct Case {
        double slopeLen, r, k, p;
    };
    for (const Case c : {Case{72.6, 0, 0.3, 1}, Case{72.6, 200, 0, 1}, Case{72.6, 200, 0.3, 0}, Case{0, 200, 0.3, 1}}) {
        CMemLog log;
        log.Init(2000);
        // Starting at -1 lets the later check show that the call raised its error before
        // returning, so nothing was assigned.
        double cmax = -1;
        EXPECT_EQ(MessageOf([&] {
                      cmax = Values::CalcCmaxAndErosion({.slopeLen = c.slopeLen,
                                                         .pctSlope = 0.05,
                                                         .rFactor = c.r,
                                                         .kFactor = c.k,
                                                         .tFactor = 5,
                                                         .cFactor = 0.1,
                                                         .pFactor = c.p,
                                                         .maxErosionFactor = 1},
                                                        log)
                                 .cmax;
                  }),
                  "There was a problem calculating Cmax and Erosion: Division by zero");
        EXPECT_EQ(cmax, -1);
        // An empty log shows that on failure neither the header nor the input lines are written.
        EXPECT_EQ(log.GetNumLines(), 0);
    }
}

}  // namespace
