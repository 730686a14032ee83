/*
 * Checks the soil-test conversions: a lab's P or K reading becomes a reference (JQ) ppm, that ppm
 * becomes a level from L- to VH, and levels map back to a fixed ppm. Each table of cases runs
 * through one loop. Failures are read with FailureOf and, for some, also from g_logFile's user
 * message.
 */
#include "support/Failures.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/LabConversions.h"

#include <gtest/gtest.h>

using Globals::g_logFile;
using testsupport::FailureOf;

namespace {

class LabConversionsTest : public testsupport::LoggedTest {};

}  // namespace

// Jarquell and Waters halve the reading, so 40 gives 20. Mehlich-III labs first scale the reading,
// then apply 0.458 x ppm - 3.26. A&L MIII 100 gives 45.8 - 3.26 = 42.54, Brookside scales 100 to
// 22 and gives 6.816, and Spectrum scales to 50 and gives 19.64. Weak Bray picks its factor from
// pH: 30 gives 18 at pH 5.5 but 21 at 5.6, and 201 gives 999 at any pH.
TEST_F(LabConversionsTest, PhosphorusOfEveryLaboratoryToReferencePpmAndLevel) {
    const struct {
        const char* lab;
        double pVal;
        double pH;
        double ppm;
        const char* level;
    } cases[] = {
        {"Jarquell", 40, 6.0, 20, "H-"},
        {"Waters", 40, 6.0, 20, "H-"},
        {"A&L MIII", 100, 6.0, 42.54, "H"},
        {"A&L MIII", 206, 6.0, 91.17, "VH"},
        {"Agri Analysis", 100, 6.0, 42.54, "H"},
        {"Brookside", 100, 6.0, 6.816, "M-"},
        {"Logan Labs", 100, 6.0, 6.816, "M-"},
        {"Spectrum", 100, 6.0, 19.64, "H-"},
        {"A&L (Weak Bray)", 30, 5.5, 18, "M+"},
        {"A&L (Weak Bray)", 30, 5.6, 21, "H-"},
        {"A&L (Weak Bray)", 30, 6.3, 24, "H-"},
        {"A&L (Weak Bray)", 30, 6.9, 36, "H"},
        {"A&L (Weak Bray)", 201, 5.0, 999, "VH"},
        {"A&L (Weak Bray)", 201, 7.5, 999, "VH"},
        // An empty or unknown name goes the Mehlich-III way with factor 0.5.
        {"", 0, 6.0, -3.26, "L-"},
        {"Other Lab", 100, 6.0, 19.64, "H-"},
    };
    for (const auto& c : cases) {
        const double ppm = Values::ConvertSoilTestPvalToJQPppm(c.lab, c.pVal, c.pH);
        // The lab, P value and pH are streamed so a failing row can be identified.
        EXPECT_NEAR(ppm, c.ppm, 1e-9) << c.lab << " " << c.pVal << " " << c.pH;
        EXPECT_EQ(Values::ConvertJQPppmToLevel(ppm), c.level) << c.lab << " " << c.pVal;
    }
}

TEST_F(LabConversionsTest, MehlichThreeStepsAndTheirLimits) {
    EXPECT_DOUBLE_EQ(Values::ConvertMIIIPvalToMIIIppm("Brookside", 100), 22);
    EXPECT_DOUBLE_EQ(Values::ConvertMIIIPvalToMIIIppm("Spectrum", 100), 50);
    EXPECT_DOUBLE_EQ(Values::ConvertMIIIPvalToMIIIppm("A&L MIII", 100), 100);
    EXPECT_NEAR(Values::ConvertMIIIppmToJQPppm(205.9), 0.458 * 205.9 - 3.26, 1e-12);
    // The line holds at 205.9, but at 206 the result is 91.17 rather than the 91.088 the line
    // would give.
    EXPECT_NEAR(Values::ConvertMIIIppmToJQPppm(206), 91.17, 1e-9);
    // Jarquell and Waters have no Mehlich-III step. Asking for one fails and leaves the message in
    // the log.
    for (const char* lab : {"Jarquell", "Waters"}) {
        EXPECT_EQ(FailureOf([&] { Values::ConvertMIIIPvalToMIIIppm(lab, 10); }),
                  "JQ Lab doesn't convert to mehlich III");
        EXPECT_EQ(g_logFile.UserMessage(), "JQ Lab doesn't convert to mehlich III");
    }
}

// A reading of 100 becomes a lab-specific K ppm. Unlike phosphorus, potassium has no fallback: a
// name in other case, or an empty name, fails.
TEST_F(LabConversionsTest, PotassiumOfEveryLaboratory) {
    const struct {
        const char* lab;
        double ppm;
        const char* level;
    } cases[] = {{"Jarquell", 50, "M-"},     {"A&L (Weak Bray)", 71, "M"}, {"A&L MIII", 71, "M"},
                 {"Agri Analysis", 71, "M"}, {"Spectrum", 21.8, "L"},      {"Waters", 53, "M"},
                 {"Brookside", 36, "L+"},    {"Logan Labs", 36, "L+"}};
    for (const auto& c : cases) {
        const double ppm = Values::ConvertSoilTestKvalToJQKppm(c.lab, 100);
        EXPECT_NEAR(ppm, c.ppm, 1e-9) << c.lab;
        EXPECT_EQ(Values::ConvertJQKppmToLevel(ppm), c.level) << c.lab;
    }
    EXPECT_EQ(FailureOf([&] { Values::ConvertSoilTestKvalToJQKppm("jarquell", 100); }),
              "unrecognized lab name: jarquell");
    EXPECT_EQ(FailureOf([&] { Values::ConvertSoilTestKvalToJQKppm("", 100); }), "unrecognized lab name: ");
}

// Each boundary value stays in the lower level. For P, 2 is L- and 2.01 is L, and 55 is H+ while
// 55.01 is VH. For K, 8.5 is L- and 8.51 is L, and 155 is H+ while 155.01 is VH.
TEST_F(LabConversionsTest, LevelBoundsBelongToTheLowerLevel) {
    const struct {
        double ppm;
        const char* pLevel;
        const char* kLevel;
    } cases[] = {{-5, "L-", "L-"}, {2, "L-", "L-"},   {2.01, "L", "L-"}, {8.5, "M-", "L-"}, {8.51, "M-", "L"},
                 {18, "M+", "L"},  {28, "H-", "L"},   {43, "H", "M-"},   {55, "H+", "M"},   {55.01, "VH", "M"},
                 {88, "VH", "M+"}, {105, "VH", "H-"}, {140, "VH", "H"},  {155, "VH", "H+"}, {155.01, "VH", "VH"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Values::ConvertJQPppmToLevel(c.ppm), c.pLevel) << c.ppm;
        EXPECT_EQ(Values::ConvertJQKppmToLevel(c.ppm), c.kLevel) << c.ppm;
    }
}

// Both levels come from one lab name. On an unknown lab the call fails before writing pLevel,
// which keeps "x".
TEST_F(LabConversionsTest, LabTestToLevels) {
    std::string pLevel = "x", kLevel = "x";
    Values::ConvertLabTestToJqLevels("A&L MIII", 100, 100, 6.2, pLevel, kLevel);
    EXPECT_EQ(pLevel, "H");
    EXPECT_EQ(kLevel, "M");
    pLevel = kLevel = "x";
    EXPECT_EQ(FailureOf([&] { Values::ConvertLabTestToJqLevels("Nobody", 100, 100, 6.2, pLevel, kLevel); }),
              "unrecognized lab name: Nobody");
    EXPECT_EQ(pLevel, "x");
}

// Each level maps to one ppm, and level names are matched case-sensitively.
TEST_F(LabConversionsTest, RepresentativePpmOfLevels) {
    const struct {
        const char* level;
        double ppm;
    } cases[] = {{"L-", 1},  {"L", 3},   {"L+", 6}, {"M-", 8},  {"M", 13},
                 {"M+", 17}, {"H-", 23}, {"H", 36}, {"H+", 49}, {"VH", 60}};
    for (const auto& c : cases) EXPECT_EQ(Globals::JQSoilTestLevelToJQPppm(c.level), c.ppm) << c.level;
    EXPECT_EQ(FailureOf([&] { Globals::JQSoilTestLevelToJQPppm("vh"); }), "Unrecognized soil test level: vh");
    EXPECT_EQ(g_logFile.UserMessage(), "Unrecognized soil test level: vh");
}

// Lab names must match in full: the prefix "A&L" fails, and both unit outputs keep their previous
// values.
TEST_F(LabConversionsTest, UnitsOfEachLaboratory) {
    const struct {
        const char* lab;
        const char* pUnits;
        const char* kUnits;
    } cases[] = {{"Jarquell", "P lbs/acre", "K lbs/acre"},     {"A&L MIII", "P ppm", "K ppm"},
                 {"Brookside", "P2O5 lbs/acre", "K lbs/acre"}, {"Spectrum", "P lbs/acre", "K lbs/acre"},
                 {"Waters", "P lbs/acre", "K lbs/acre"},       {"A&L (Weak Bray)", "P ppm", "K ppm"},
                 {"Agri Analysis", "P ppm", "K ppm"},          {"Logan Labs", "P2O5 lbs/acre", "K lbs/acre"}};
    for (const auto& c : cases) {
        std::string pUnits, kUnits;
        Globals::GetSoilTestLabUnits(c.lab, pUnits, kUnits);
        EXPECT_EQ(pUnits, c.pUnits) << c.lab;
        EXPECT_EQ(kUnits, c.kUnits) << c.lab;
    }
    std::string pUnits = "x", kUnits = "y";
    EXPECT_EQ(FailureOf([&] { Globals::GetSoilTestLabUnits("A&L", pUnits, kUnits); }),
              "Unrecognized soil test lab name: A&L");
    EXPECT_EQ(pUnits + kUnits, "xy");
}
