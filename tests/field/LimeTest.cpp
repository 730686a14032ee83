/*
 * Checks lime recommendations, applied-lime totals, the large-application warning and biosolid
 * lime limits on a fresh Tidemoor field, with lime tables loaded and the plan spanning Spring 2024
 * to Fall 2026. The helpers add soil tests that differ only in date, lab and buffer pH, crops
 * carrying a stored lime recommendation, and a biosolid on the current plan's farm. The _Old
 * routines are checked beside the current ones, and the needed-lime lines are called directly
 * through Values.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "field/ValuesBalances.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testsupport::MessageOf;

namespace {

class LimeTest : public testsupport::ModelTest {
protected:
    // Lime tables must be loaded before any recommendation is looked up. The plan span is set
    // before the field is made, so the field's season plans cover 2024 to 2026.
    void SetUp() override {
        ModelTest::SetUp();
        Globals::g_valuesDb->LoadLimeTables();
        SetPlanSpan(2024, "Spring", 2026, "Fall");
        m_field = std::make_unique<CField>();
        m_field->SetOwner(testsupport::CurrentFarm());
        m_field->InitNewFieldData("Home Farm", "2024 Plan", "F1", "T1", "Tidemoor",
                                  {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
    }

    // Every soil test here has soil pH 5.8 and P and K readings of 100; only the date, lab and
    // buffer pH vary.
    void AddSoilTest(std::int32_t year, const std::string& season, const std::string& lab, double bufferpH) {
        auto test = std::make_unique<CSoilTest>();
        test->SetTestData({year, season, 5.8, 100, 100, lab, "M", "M", false, bufferpH});
        m_field->AddSoilTest(std::move(test));
    }

    // limeRec becomes the crop's stored recommendation, which GetLimeRecForDate reads back. The
    // returned reference is the crop the field reports at the planting date.
    CCrop& AddCrop(const std::string& name, std::int32_t plantYear, const std::string& plantSeason,
                   std::int32_t harvestYear, const std::string& harvestSeason, const std::string& tillage = "Tilled",
                   double limeRec = 0) {
        m_field->Rotation().AddSingleCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, name, tillage, 100, 150, 60, 40, 0, false}, limeRec});
        return *m_field->GetCropAtDate(plantYear, plantSeason);
    }

    // A solid biosolid at 25 % solids and 40 % calcium-carbonate equivalent.
    void AddBiosolid(const std::string& name) {
        Globals::g_curPlan->GetFarm().AddBiosolid(
            {name, "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, 0, false});
    }

    std::unique_ptr<CField> m_field;
};

// With no soil test the result is 0. Otherwise the last test at or before the plant date counts: a
// Spring 2024 planting uses the Fall 2023 buffer pH of 6.3, not the Summer 2024 test.
TEST_F(LimeTest, RecommendationFromTheLatestSoilTestAtThePlantDate) {
    double lime = -1;
    m_field->CalcLimeRecommendation("Corn (grain)", 2024, "Spring", lime);
    EXPECT_EQ(lime, 0);

    AddSoilTest(2023, "Fall", "Jarquell", 6.3);
    AddSoilTest(2024, "Summer", "Jarquell", 6.7);
    const double expected =
        Globals::g_valuesDb->LookupLimeRecommendation("Jarquell", 6.3, Globals::g_valuesDb->GetCropPH("Corn (grain)"));
    ASSERT_GT(expected, 0);
    m_field->CalcLimeRecommendation("Corn (grain)", 2024, "Spring", lime);
    EXPECT_DOUBLE_EQ(lime, expected);

    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", "Tilled", 1.25);
    // The corn growing in Summer 2024 was planted in Spring, so the same figure based on 6.3 comes
    // back.
    m_field->Applications().CalcLimeRecForDate(2024, "Summer", lime);
    EXPECT_DOUBLE_EQ(lime, expected);
    // GetLimeRecForDate returns the crop's stored value, 1.25, rather than a calculation, and
    // returns 0 where no crop grows.
    m_field->GetLimeRecForDate(2024, "Summer", lime);
    EXPECT_EQ(lime, 1.25);
    m_field->GetLimeRecForDate(2025, "Summer", lime);
    EXPECT_EQ(lime, 0);
}

TEST_F(LimeTest, LimeAppliedInASpan) {
    m_field->AddLimeApplication(2024, "Spring", 1.5, false);
    m_field->AddLimeApplication(2024, "Fall", 0.5, false);
    m_field->AddLimeApplication(2025, "Spring", 2, false);
    // Spring 1.5 + Fall 0.5 = 2.0, and the 2025 lime lies outside the span.
    EXPECT_DOUBLE_EQ(m_field->Applications().GetLimeAppliedInDateSpan(2024, "Spring", 2024, "Winter"), 2.0);
    // A span past the plan's end fails at the first season with no plan, Winter 2026.
    EXPECT_EQ(MessageOf([&] { m_field->Applications().GetLimeAppliedInDateSpan(2026, "Fall", 2027, "Spring"); }),
              "There is no plan data for Winter 2026");
}

TEST_F(LimeTest, LastLime) {
    std::int32_t year = -1;
    std::string season = "none";
    double amount = -1;
    // With no lime applied, all three outputs keep what the caller put in.
    m_field->GetLastLime(year, season, amount);
    EXPECT_EQ(year, -1);
    EXPECT_EQ(season, "none");
    EXPECT_EQ(amount, -1);
    m_field->AddLimeApplication(2024, "Spring", 1.5, false);
    m_field->GetLastLime(year, season, amount);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(season, "Spring");
    EXPECT_EQ(amount, 1.5);
    // The latest application by date is the one reported.
    m_field->AddLimeApplication(2025, "Summer", 0.5, false);
    m_field->GetLastLime(year, season, amount);
    EXPECT_EQ(year, 2025);
    EXPECT_EQ(season, "Summer");
}

// seasonLime lists the tons for Spring and then Summer 2024, all on the one crop.
struct WarningCase {
    const char* crop;
    const char* tillage;
    std::vector<double> seasonLime;  // Spring, Summer 2024
    bool warned;
};

void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.crop << "_" << c.tillage;
    for (double tons : c.seasonLime) *os << "_" << tons;
}

class LimeWarningTest : public LimeTest, public testing::WithParamInterface<WarningCase> {};

// Among these cases, only no-till corn with more than 2 tons in one season is warned: 2.0 is not,
// 2.1 is, and 1.5 + 1.5 spread over two seasons is not. Tilled corn and the pepper crop with 5
// tons get no warning.
TEST_P(LimeWarningTest, LargestSingleSeasonAbove2Tons) {
    const WarningCase c = GetParam();
    // Registers the pepper crop as a user crop before any case plants it.
    Globals::g_userCrops->AddCropToList("Peppers, bell", "bushels", 0.25);
    CCrop& crop = AddCrop(c.crop, 2024, "Spring", 2024, "Fall", c.tillage);
    const char* seasons[] = {"Spring", "Summer"};
    for (std::size_t i = 0; i < c.seasonLime.size(); ++i) {
        m_field->AddLimeApplication(2024, seasons[i], c.seasonLime[i], false);
    }
    EXPECT_EQ(m_field->Applications().NeedsLimeWarning(crop), c.warned);
}

INSTANTIATE_TEST_SUITE_P(Cases, LimeWarningTest,
                         testing::Values(WarningCase{"Corn (grain)", "No Till", {2.0}, false},
                                         WarningCase{"Corn (grain)", "No Till", {2.1}, true},
                                         WarningCase{"Corn (grain)", "No Till", {1.5, 1.5}, false},
                                         WarningCase{"Corn (grain)", "Tilled", {5}, false},
                                         WarningCase{"Peppers, bell", "No Till", {5}, false}));

// The crop's stored recommendation is limeOf4 + 0.5 and 0.5 tons are applied in Summer, leaving
// room for exactly limeOf4. So 4 tons of Cake stays within the limit and 4.1 exceeds it.
TEST_F(LimeTest, BiosolidLimeLimit) {
    AddBiosolid("Cake");
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData({"Pit 1", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
    Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(storage));
    const double limeOf4 = Globals::g_curPlan->GetBiosolid("Cake").CalcEquivalentLime(4);
    ASSERT_GT(limeOf4, 0);
    EXPECT_FALSE(m_field->AppExceedsBiosolidLimeLimits("Cake", 4, 2024, "Spring"));  // no crop
    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", "Tilled", limeOf4 + 0.5);
    m_field->AddLimeApplication(2024, "Summer", 0.5, false);
    EXPECT_FALSE(m_field->AppExceedsBiosolidLimeLimits("Cake", 4, 2024, "Spring"));
    EXPECT_TRUE(m_field->AppExceedsBiosolidLimeLimits("Cake", 4.1, 2024, "Spring"));
    // A manure store is not checked against the biosolid limit and gives false.
    EXPECT_FALSE(m_field->AppExceedsBiosolidLimeLimits("Pit 1", 100, 2024, "Spring"));
    // A name that is neither a manure store nor a biosolid fails with a message.
    EXPECT_THAT(MessageOf([&] { m_field->AppExceedsBiosolidLimeLimits("Nothing", 1, 2024, "Spring"); }),
                testing::HasSubstr("Nothing is not a manure store or biosolid."));
}

// The target pH defaults to 6.5. With no soil test, or only the Waters test, 400 tons give false.
// The Jarquell test from Spring 2024 makes it true, and a zero amount gives false.
TEST_F(LimeTest, OlderBiosolidLimitAndTargetpH) {
    EXPECT_EQ(m_field->Applications().GetTargetpHForBiosolidLimits(), 6.5);
    AddBiosolid("Cake");
    EXPECT_FALSE(m_field->Applications().AppExceedsBiosolidLimeLimits_Old("Cake", 400, 2024, "Spring"));  // no test
    AddSoilTest(2023, "Fall", "Waters", 6.0);
    EXPECT_FALSE(m_field->Applications().AppExceedsBiosolidLimeLimits_Old("Cake", 400, 2024, "Spring"));
    AddSoilTest(2024, "Spring", "Jarquell", 6.0);
    EXPECT_TRUE(m_field->Applications().AppExceedsBiosolidLimeLimits_Old("Cake", 400, 2024, "Spring"));
    EXPECT_FALSE(m_field->Applications().AppExceedsBiosolidLimeLimits_Old("Cake", 0, 2024, "Spring"));
}

TEST_F(LimeTest, OlderRecommendationNeedsNoLimeAtOrAboveTheTargetpH) {
    // The plan's default soil pH 6.5 is above corn's target pH.
    m_field->AddSoil("1A", 100);
    double lime = -1;
    m_field->Applications().CalcLimeRecommendation_Old("Corn (grain)", 2024, "Spring", 2024, "Fall", lime);
    EXPECT_EQ(lime, 0);
}

// A sandy soil at pH 5.0 needs 15 - 2.5 x 5 = 2.5 tons for corn (target 6.2).
TEST_F(LimeTest, OlderRecommendationSubtractsLimeAppliedSinceTheTest) {
    m_field->AddSoil("1A", 100);
    auto test = std::make_unique<CSoilTest>();
    test->SetTestData({2024, "Spring", 5.0, 100, 100, "Jarquell", "M", "M", false, 6.5});
    m_field->AddSoilTest(std::move(test));
    double lime = -1;
    m_field->Applications().CalcLimeRecommendation_Old("Corn (grain)", 2024, "Fall", 2025, "Summer", lime);
    EXPECT_DOUBLE_EQ(lime, 2.5);
    // The 1.4 tons applied between the test and the crop leave 1.0. Another 0.2 tons, 1.6 in all,
    // bring it to 0.
    m_field->AddLimeApplication(2024, "Summer", 1.4, false);
    m_field->Applications().CalcLimeRecommendation_Old("Corn (grain)", 2024, "Fall", 2025, "Summer", lime);
    EXPECT_DOUBLE_EQ(lime, 1.0);
    m_field->AddLimeApplication(2024, "Summer", 0.2, false);
    m_field->Applications().CalcLimeRecommendation_Old("Corn (grain)", 2024, "Fall", 2025, "Summer", lime);
    EXPECT_EQ(lime, 0);
}

// texture is a name for TextureType, and targetpH is turned into a class by ClassifyTargetpH.
struct NeededLimeCase {
    double pH;
    const char* texture;
    double targetpH;
    double tons;
};

void PrintTo(const NeededLimeCase& c, std::ostream* os) {
    *os << "pH" << c.pH << "_" << c.texture << "_target" << c.targetpH;
}

class NeededLimeTest : public testing::TestWithParam<NeededLimeCase> {};

// Each texture and target class has its own line a - b x pH, evaluated with the pH clamped. Loamy
// at target 6.2 gives the same result for pH 6.5 as for 6.0. Sandy at target 6.8 gives a negative
// -3.5 at pH 9.0 rather than 0.
TEST_P(NeededLimeTest, NineLinesWithClampedpH) {
    const NeededLimeCase c = GetParam();
    EXPECT_NEAR(Values::CalcNeededLime(c.pH, Values::TextureType(c.texture), Values::ClassifyTargetpH(c.targetpH)),
                c.tons, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, NeededLimeTest,
                         testing::Values(NeededLimeCase{4.5, "Sandy", 6.8, 5.75},
                                         NeededLimeCase{9.0, "Sandy", 6.8, -3.5},
                                         NeededLimeCase{5.0, "Clayey", 6.5, 18.1282 - 2.8846 * 5.0},
                                         NeededLimeCase{6.5, "Loamy", 6.2, 17.6282 - 2.8846 * 6.0},
                                         NeededLimeCase{5.0, "Loamy", 6.0, 2.5}));

// A target of 6.5 is class 1, 6.0 is class 2 and 6.6 is class 0, and an unknown class 3 needs no
// lime. Texture names are case-sensitive. The log's user message is reset first, so the check sees
// only the message of this call.
TEST(LimeClassTest, ClassesAndTextures) {
    EXPECT_EQ(Values::ClassifyTargetpH(6.5), 1);
    EXPECT_EQ(Values::ClassifyTargetpH(6.0), 2);
    EXPECT_EQ(Values::ClassifyTargetpH(6.6), 0);
    EXPECT_EQ(Values::CalcNeededLime(5.0, 1, 3), 0);
    g_logFile.ResetUserMessage();
    EXPECT_THROW(Values::TextureType("sandy"), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Unrecognized texture: sandy");
}

}  // namespace
