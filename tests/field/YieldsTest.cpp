/*
 * Checks how crop yields and nutrient needs come from the values database and the field. Cases
 * cover irrigated and high-yield corn nitrogen, yield reduction for erosion, slope and gravel,
 * field yields summed over soil percents, and failure messages that name the crop or map unit.
 * They also cover recomputing a field's rotation from its soils and soil tests. The fixture adds a
 * user-defined crop that the values database does not know, and SetDrained rewrites the field data
 * with only the drainage flag varying. A final standalone test checks the two-decimal comparison
 * that tells a planner's figure from a computed one.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "field/ValuesYields.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::FailureOf;

namespace {

class YieldsTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_field.SetOwner(testsupport::CurrentFarm());
        // A user crop unknown to the values database: recalculation keeps its entered yield and
        // needs, and FailedRecalculation removes it again to make recalculation fail.
        Globals::g_userCrops->AddCropToList("Peppers, bell", "bushels", 0.25);
        m_field.InitNewFieldData("Home Farm", "2006 Plan", "F1", "T1", "Tidemoor",
                                 {"Dairy/Beef", 10, "rare (0-1x)", 9, 4, 5, 10});
    }

    void SetDrained(bool drained) {
        // SetData replaces every field value, so all of them are given. Only artificiallyDrained
        // changes between calls, which moves 12A between the groups named in the yield tests.
        m_field.SetData({.fieldName = "F1",
                         .fieldNumber = "0",
                         .farmName = "Home Farm",
                         .planName = "2006 Plan",
                         .tractName = "T1",
                         .location = "Tidemoor",
                         .acres = 10,
                         .usableAcres = 10,
                         .artificiallyDrained = drained,
                         .floodPlain = false,
                         .adjacentToWaterways = false,
                         .irrigated = false,
                         .sinkHoles = false,
                         .prevManure = {},
                         .prevCropName = "None",
                         .prevCropLegumePct = 0,
                         .prevCropTillage = "Tilled"});
    }

    void AddSoilTest(std::int32_t year, const std::string& season, const std::string& pLevel,
                     const std::string& kLevel) {
        auto test = std::make_unique<CSoilTest>();
        // Every test uses the reference laboratory with fixed values; only the levels vary, since
        // needs are looked up by level.
        test->SetTestData({year, season, 6.2, 40, 100, "Jarquell", pLevel, kLevel, false, 0});
        m_field.AddSoilTest(std::move(test));
    }

    // Reads the phosphorus need straight from the values database, so tests compare a crop's need
    // with the table rather than a fixed number. amount starts at -1 so that a lookup which never
    // writes it shows up.
    static double PNeed(const std::string& group, const std::string& prodClass, const std::string& level) {
        double amount = -1;
        EXPECT_TRUE(Globals::g_valuesDb->GetPKNeed("Phosphorus", group, prodClass, level, amount));
        return amount;
    }

    struct YieldAndNeeds {
        double yield = 0, n = 0, p = 0, k = 0;
    };
    // Copies out the four figures that recalculation sets on a crop.
    static YieldAndNeeds Of(const CCrop& crop) {
        const CropData data = crop.GetData();
        return {data.yieldPerAcre, data.nReq, data.pReq, data.kReq};
    }

    CField m_field;
};

}  // namespace

// Halves round to even: 182.5 / 5 = 36.5 goes to 36, giving 180, while 187.5 / 5 = 37.5 goes to
// 38, giving 190; 171 / 5 = 34.2 gives 170.
TEST_F(YieldsTest, IrrigatedCornNitrogenIsRoundedToFivesHalvesToEven) {
    const struct {
        const char* crop;
        double yield;
        double n;
    } cases[] = {{"Irrigated Corn (grain)", 182.5, 180},
                 {"Irrigated Corn (grain)", 187.5, 190},
                 {"Irrigated Corn (grain)", 171, 170},
                 {"Irrigated Corn (silage)", 20, 135}};
    for (const auto& c : cases) {
        EXPECT_EQ(Values::GetIrrigatedCornNitrogenNeed(c.crop, c.yield), c.n) << c.crop << " " << c.yield;
        // The entered-yield road takes the same N.
        double n = 0, p = 0, k = 0;
        Values::CalculateNutrientNeedsFromYield(c.crop, c.yield, "M", "M", n, p, k);
        EXPECT_EQ(n, c.n) << c.crop << " " << c.yield;
    }
    // A crop without the Irrigated prefix is refused, and IsIrrigatedCorn matches that prefix by
    // case.
    EXPECT_EQ(FailureOf([&] { Values::GetIrrigatedCornNitrogenNeed("Corn (grain)", 180); }),
              "Corn (grain) is not irrigated corn");
    EXPECT_TRUE(Globals::IsIrrigatedCorn("Irrigated Corn (silage)"));
    EXPECT_FALSE(Globals::IsIrrigatedCorn("irrigated Corn (grain)"));
}

TEST_F(YieldsTest, HighYieldCornRuleOnTheEnteredYieldRoadOnly) {
    // On the entered-yield road, corn grain takes N equal to the yield at 200 and 210. Silage at
    // 28 follows the formula shown in the case, while 26 and 25.5 both get 210.
    const struct {
        const char* crop;
        double yield;
        double n;
    } cases[] = {{"Corn (grain)", 210, 210},
                 {"Corn (grain)", 200, 200},
                 {"Corn (silage)", 28, 1.1 * (28 - 7.6964) / 0.0985},
                 {"Corn (silage)", 26, 210},
                 {"Corn (silage)", 25.5, 210}};
    for (const auto& c : cases) {
        double n = 0, p = 0, k = 0;
        Values::CalculateNutrientNeedsFromYield(c.crop, c.yield, "M", "M", n, p, k);
        EXPECT_DOUBLE_EQ(n, c.n) << c.crop << " " << c.yield;
    }
    // By these checks the high-yield rule does not apply to corn grain in class Ib nor to sweet
    // corn, and computing it for sweet corn fails.
    EXPECT_FALSE(Values::ShouldUseCornHiYieldNitrogen("Corn (grain)", 210, "Ib"));
    EXPECT_FALSE(Values::ShouldUseCornHiYieldNitrogen("Sweet corn", 20, "Ia"));
    EXPECT_EQ(FailureOf([&] { Values::CalcHiYieldCornNitrogenNeed("Sweet corn", 20); }),
              "Sweet corn is not a corn crop so we cannot calculate high yield corn Nitrogen needs for it.");
    // A crop with no productivity class for the yield fails with both the crop and the yield
    // named.
    EXPECT_EQ(FailureOf([&] {
                  double n = 0, p = 0, k = 0;
                  Values::CalculateNutrientNeedsFromYield("Kudzu", 20, "M", "M", n, p, k);
              }),
              "Failed to find productivity class for Kudzu matching yield = 20");
}

TEST_F(YieldsTest, ReductionTakesTheSmallestFactorAndSparesTheGGShare) {
    const struct {
        const char* county;
        const char* muSym;
        const char* tillage;
        double factor;
    } cases[] = {
        {"Tidemoor", "1A", "Tilled", 1.0},       {"Quarrystone", "24D3", "Tilled", 0.8},  // highly eroded
        {"Quarrystone", "22C2", "No Till", 0.9},                                          // moderately eroded
        {"Kestridge", "55E", "Tilled", 0.75},                                             // slope E
        {"Kestridge", "58D", "No Till", 0.9},  // all GG: the very channery 0.85 does not count
        {"Brennock", "35D", "No Till", 0.9},   // 90 % GG: 0.1 x 0.85 + 0.9 = 0.985
    };
    // The call reports success and writes the factor; a factor of 1 means no reduction.
    for (const auto& c : cases) {
        double factor = -1;
        ASSERT_TRUE(Values::CalculateYieldReduction(c.county, c.muSym, c.tillage, false, factor)) << c.muSym;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.muSym;
    }
    // The gravel share is a fraction: 0.9 for 35D in Brennock and 0 for 1A in Tidemoor.
    EXPECT_DOUBLE_EQ(Values::CalcPctGGForLocation("Brennock", "35D", false), 0.9);
    EXPECT_DOUBLE_EQ(Values::CalcPctGGForLocation("Tidemoor", "1A", false), 0);
    double factor = -1;
    // An unknown map unit or tillage returns false and leaves factor at its -1 marker.
    EXPECT_FALSE(Values::CalculateYieldReduction("Tidemoor", "99Z", "Tilled", false, factor));
    EXPECT_FALSE(Values::CalculateYieldReduction("Tidemoor", "1A", "Disked", false, factor));
    EXPECT_EQ(factor, -1);
}

TEST_F(YieldsTest, AcresPerAnimalUnitAreDividedByTheFactor) {
    double yield = 4;
    // Pasture yields are acres per animal unit, so the 0.8 factor of 24D3 divides: 4 / 0.8 = 5.
    // Soybeans multiply instead: 100 x 0.8 = 80.
    ASSERT_TRUE(Values::ReduceYield("Bermudagrass pasture, maint.", "Quarrystone", "24D3", yield, "Tilled", false));
    EXPECT_DOUBLE_EQ(yield, 5);
    yield = 100;
    ASSERT_TRUE(Values::ReduceYield("Soybeans (FS)", "Quarrystone", "24D3", yield, "Tilled", false));
    EXPECT_DOUBLE_EQ(yield, 80);
    yield = 100;
    // A failed reduction leaves the yield unchanged.
    EXPECT_FALSE(Values::ReduceYield("Soybeans (FS)", "Quarrystone", "99Z", yield, "Tilled", false));
    EXPECT_EQ(yield, 100);
    EXPECT_EQ(Values::GetYieldUnitsForCrop("Bermudagrass pasture, maint."), "acres/AU");
    // Units come from the values database or, for the user crop, from the user crop file; a crop
    // found in neither fails.
    EXPECT_EQ(Values::GetYieldUnitsForCrop("Peppers, bell"), "bushels");
    EXPECT_EQ(FailureOf([&] { Values::GetYieldUnitsForCrop("Kudzu"); }),
              "No yield units for crop Kudzu were found in the VALUES database or the user defined crop file.");
}

TEST_F(YieldsTest, IrrigatedCornYieldFallsBackToTheNonIrrigatedYield) {
    // 12A is Wickmarsh: group H drained (irrigated yield 170), P undrained
    // (no irrigated yield: class V, 150).
    const struct {
        bool drained;
        double yield;
    } cases[] = {{true, 170}, {false, 150}};
    for (const auto& c : cases) {
        double yield = -1;
        ASSERT_TRUE(Values::CalcAvgYield("Tidemoor", "12A", c.drained, "Irrigated Corn (grain)", "Corn Grain", yield));
        EXPECT_EQ(yield, c.yield) << c.drained;
        // The whole-field calculation with 12A at 100 percent gives the same yield, its N equals
        // that yield, and its units are bu.
        const CropYieldAndNeeds field = Values::CalcCropYieldAndNutrientsForField(
            {"Tidemoor", {"12A"}, {100}, c.drained, 1}, "Irrigated Corn (grain)", "Tilled", "M", "M");
        EXPECT_EQ(field.yield, c.yield);
        EXPECT_EQ(field.needs.nReq, c.yield);
        EXPECT_EQ(field.yieldUnits, "bu");
    }
}

TEST_F(YieldsTest, FieldYieldIsASumOverSoilPercentsNotNormalised) {
    double full = 0, part = 0, none = -1;
    std::string units, fullClass, partClass, noneClass;
    // The field yield weights each map unit's yield by percent / 100 and does not divide by the
    // percents' total.
    Values::CalcYieldForField({"Tidemoor", {"4B"}, {100}, false, 1}, "Soybeans (FS)", "Tilled", full, units, fullClass);
    Values::CalcYieldForField({"Tidemoor", {"4B", "7A"}, {50, 30}, false, 2}, "Soybeans (FS)", "Tilled", part, units,
                              partClass);
    double sevenA = 0;
    Values::CalcYieldForField({"Tidemoor", {"7A"}, {100}, false, 1}, "Soybeans (FS)", "Tilled", sevenA, units,
                              fullClass);
    // 50 percent of 4B and 30 percent of 7A give 0.5 full + 0.3 sevenA, not scaled up to the 80
    // percent total.
    EXPECT_DOUBLE_EQ(part, 0.5 * full + 0.3 * sevenA);
    Values::CalcYieldForField({"Tidemoor", {"4B"}, {80}, false, 1}, "Soybeans (FS)", "Tilled", part, units, partClass);
    EXPECT_DOUBLE_EQ(part, 0.8 * full);
    EXPECT_EQ(units, "bu");
    // No soils: yield 0 and the class nearest to it.
    Values::CalcYieldForField({"Tidemoor", {}, {}, false, 0}, "Soybeans (FS)", "Tilled", none, units, noneClass);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(noneClass, "V");

    // The productivity report's yield is normalised by the percents.
    m_field.AddSoil("4B", 80);
    double yield = -1;
    std::string prodClass;
    // 4B at 80 percent, alone on the field, gives the full 100-percent yield here.
    m_field.CalcYieldAndEffProdClass("Soybeans (FS)", "Tilled", yield, prodClass);
    EXPECT_DOUBLE_EQ(yield, full);
    m_field.RemoveSoil("4B");
    // With no soils left, the yield keeps the marker 33.
    yield = 33;
    m_field.CalcYieldAndEffProdClass("Soybeans (FS)", "Tilled", yield, prodClass);
    EXPECT_EQ(yield, 33);
}

TEST_F(YieldsTest, FailuresNameTheCropOrMapUnitAndKeepTheInnermostMessage) {
    double yield = -1;
    std::string units, prodClass;
    // The thrown message names the crop, while the log keeps the innermost lookup's message.
    EXPECT_EQ(FailureOf([&] {
                  Values::CalcYieldForField({"Tidemoor", {"4B"}, {100}, false, 1}, "Kudzu", "Tilled", yield, units,
                                            prodClass);
              }),
              "Failed looking up crop group for Kudzu");
    EXPECT_EQ(g_logFile.UserMessage(), "There is no data in the Values database for crop Kudzu");
    EXPECT_EQ(FailureOf([&] {
                  Values::CalcYieldForField({"Tidemoor", {"99Z"}, {100}, false, 1}, "Soybeans (FS)", "Tilled", yield,
                                            units, prodClass);
              }),
              "Failed calculating the yield in 99Z");
    EXPECT_EQ(g_logFile.UserMessage(),
              "There are no soil series defined in the Values database for map unit 99Z in Tidemoor county.");
    // The failed calculation leaves yield at its marker.
    EXPECT_EQ(yield, -1);
    // An unknown tillage fails at the reduction step.
    EXPECT_EQ(FailureOf([&] { Values::CalcCropYield("Soybeans (FS)", "Tidemoor", "4B", "Disked", false); }),
              "Failed reducing yield estimate for tillage and slope.");
}

TEST_F(YieldsTest, FieldRecalculationUsesTheSoilTestsInForceAndSkipsUserCrops) {
    // 12A at 100 percent, undrained, with a VH/L- soil test at 2007 Spring; crops before that test
    // take the plan's default levels.
    m_field.AddSoil("12A", 100);
    AddSoilTest(2007, "Spring", "VH", "L-");
    m_field.Rotation().AddSingleCrop(
        {{2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 1, 1, 1, 1, 0, false}, 0});
    m_field.Rotation().AddSingleCrop(
        {{2006, "Fall", 2007, "Spring", "Peppers, bell", "Tilled", 300, 100, 50, 80, 0, false}, 0});
    m_field.Rotation().AddSingleCrop(
        {{2007, "Spring", 2007, "Fall", "Corn (grain)", "Tilled", 1, 1, 1, 1, 0, false}, 0});
    // Recalculation replaces the entered yield of 1 on each corn crop.
    m_field.Rotation().CalcCropYieldsAndNeeds();
    // Undrained Wickmarsh is group P: corn grain class V, 90 bu and N 90.
    const YieldAndNeeds before = Of(*m_field.GetCropAtDate(2006, "Spring"));
    EXPECT_EQ(before.yield, 90);
    EXPECT_EQ(before.n, 90);
    EXPECT_EQ(before.p, PNeed("Corn Grain", "V", "M"));  // the plan's default
    const YieldAndNeeds after = Of(*m_field.GetCropAtDate(2007, "Spring"));
    EXPECT_EQ(after.p, PNeed("Corn Grain", "V", "VH"));
    EXPECT_NE(before.p, after.p);
    const YieldAndNeeds peppers = Of(*m_field.GetCropAtDate(2006, "Fall"));
    // The user crop keeps its entered 300 + 100 + 50 + 80 = 530.
    EXPECT_EQ(peppers.yield + peppers.n + peppers.p + peppers.k, 530);

    // Drained, the same soil is group H: class IV.
    SetDrained(true);
    m_field.Rotation().CalcCropYieldsAndNeeds();
    // After draining, the 2006 corn goes from 90 to 115; CalcStandardYield gives the same figure,
    // and 0 for the user crop.
    EXPECT_EQ(Of(*m_field.GetCropAtDate(2006, "Spring")).yield, 115);
    EXPECT_EQ(Globals::CalcStandardYield(m_field, *m_field.GetCropAtDate(2006, "Spring")), 115);
    EXPECT_EQ(Globals::CalcStandardYield(m_field, *m_field.GetCropAtDate(2006, "Fall")), 0);
}

TEST_F(YieldsTest, FailedRecalculationLeavesTheLaterCropsUnchanged) {
    m_field.AddSoil("12A", 100);
    m_field.Rotation().AddSingleCrop(
        {{2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 1, 1, 1, 1, 0, false}, 0});
    m_field.Rotation().AddSingleCrop(
        {{2006, "Fall", 2007, "Spring", "Peppers, bell", "Tilled", 300, 100, 50, 80, 0, false}, 0});
    m_field.Rotation().AddSingleCrop(
        {{2007, "Spring", 2007, "Fall", "Corn (grain)", "Tilled", 1, 1, 1, 1, 0, false}, 0});
    // The specialty crop is no longer defined, and the values database
    // does not know it.
    Globals::g_userCrops->RemoveCrop("Peppers, bell");
    // The expected yields below show that crops are recalculated in date order and that the first
    // failure stops the pass.
    EXPECT_EQ(FailureOf([&] { m_field.Rotation().CalcCropYieldsAndNeeds(); }),
              "Failed looking up crop group for Peppers, bell");
    // The 2006 corn before the peppers is already recomputed to 90, the peppers keep 300, and the
    // 2007 corn keeps its entered 1.
    EXPECT_EQ(Of(*m_field.GetCropAtDate(2006, "Spring")).yield, 90);
    EXPECT_EQ(Of(*m_field.GetCropAtDate(2006, "Fall")).yield, 300);
    EXPECT_EQ(Of(*m_field.GetCropAtDate(2007, "Spring")).yield, 1);
}

TEST_F(YieldsTest, RotationGivesMaintenanceAndSecondCropsTheirOwnYieldAndNeeds) {
    // The plan runs to 2010 Fall so that the alfalfa and the double crop both fall inside it.
    SetPlanSpan(2006, "Spring", 2010, "Fall");
    m_field.AddSoil("4B", 100);
    AddSoilTest(2008, "Spring", "VH", "VH");
    // An establishment crop from 2006 Fall to 2009 Spring; the crops found at 2007 and 2008 Spring
    // carry maintenance yields and needs.
    m_field.AddCrop({{2006, "Fall", 2009, "Spring", "Alfalfa (hay), estab.", "Tilled", 3, 0, 10, 20, 0, false}, 0});
    const FieldSoils soils{"Tidemoor", {"4B"}, {100}, false, 1};
    const CropYieldAndNeeds maint =
        Values::CalcCropYieldAndNutrientsForField(soils, "Alfalfa (hay), maint.", "Tilled", "M", "M");
    ASSERT_GT(maint.yield, 0);
    // The 2007 maintenance crop comes before the soil test, so it matches the M/M calculation.
    const YieldAndNeeds first = Of(*m_field.GetCropAtDate(2007, "Spring"));
    EXPECT_EQ(first.yield, maint.yield);
    EXPECT_EQ(first.p, maint.needs.pReq);
    EXPECT_EQ(first.k, maint.needs.kReq);
    // The maintenance crop that starts at the soil test takes its levels.
    const CropYieldAndNeeds maintVH =
        Values::CalcCropYieldAndNutrientsForField(soils, "Alfalfa (hay), maint.", "Tilled", "VH", "VH");
    const YieldAndNeeds second = Of(*m_field.GetCropAtDate(2008, "Spring"));
    EXPECT_EQ(second.p, maintVH.needs.pReq);
    EXPECT_EQ(second.k, maintVH.needs.kReq);
    // The establishment crop keeps what was entered.
    EXPECT_EQ(Of(*m_field.GetCropAtDate(2006, "Fall")).yield, 3);

    // A double crop ending in 2099 Spring; its soybean part at 2010 Summer gets the Soybeans (DC)
    // yield and the VH needs of the 2008 test.
    m_field.AddCrop({{2009, "Fall", 2099, "Spring", "Wheat/Soybeans (DC)", "Tilled", 60, 90, 30, 40, 0, false}, 0});
    const CropYieldAndNeeds doubleCrop =
        Values::CalcCropYieldAndNutrientsForField(soils, "Soybeans (DC)", "Tilled", "VH", "VH");
    const YieldAndNeeds soybeans = Of(*m_field.GetCropAtDate(2010, "Summer"));
    EXPECT_GT(soybeans.yield, 0);
    EXPECT_EQ(soybeans.yield, doubleCrop.yield);
    EXPECT_EQ(soybeans.k, doubleCrop.needs.kReq);
}

TEST_F(YieldsTest, ReplacedRotationIsRecomputedForThisField) {
    m_field.AddSoil("12A", 100);
    CField other;
    other.SetOwner(testsupport::CurrentFarm());
    other.Rotation().AddSingleCrop(
        {{2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 170, 1, 1, 1, 0, false}, 0});
    other.Rotation().AddSingleCrop(
        {{2007, "Spring", 2007, "Fall", "Peppers, bell", "Tilled", 300, 100, 50, 80, 0, false}, 0});
    // The copied rotation is recomputed for this field's soils: corn entered at 170 becomes 90 on
    // undrained 12A, and the peppers keep 300.
    auto crops = other.GetCopyOfRotation();
    m_field.ReplaceRotation(&crops);
    EXPECT_EQ(Of(*m_field.GetCropAtDate(2006, "Spring")).yield, 90);
    EXPECT_EQ(Of(*m_field.GetCropAtDate(2007, "Spring")).yield, 300);
}

// Every crop of the sample data gets a finite yield and needs on a field of
// every sample county, at every soil-test level.
TEST_F(YieldsTest, EveryCropOnEveryCounty) {
    std::vector<std::string> counties, crops;
    std::int32_t countyCount = 0, cropCount = 0;
    Values::GetCountyNames(counties, countyCount);
    Values::GetCropNames(crops, cropCount);
    // The sample data has six counties and more than twenty crops.
    ASSERT_EQ(countyCount, 6);
    ASSERT_GT(cropCount, 20);
    for (const auto& county : counties) {
        std::vector<std::string> muSyms;
        std::int32_t muCount = 0;
        Values::GetMuSymsForCounty(county, muSyms, muCount);
        ASSERT_GT(muCount, 0) << county;
        // Each county's map units share 100 percent equally; for example, four units get 25 each.
        const std::vector<double> percents(static_cast<std::size_t>(muCount), 100.0 / muCount);
        for (bool drained : {false, true}) {
            for (const auto& crop : crops) {
                for (const char* level : {"L-", "M", "VH"}) {
                    // Starts at -1 so that a result the call never wrote fails the finite,
                    // non-negative check.
                    CropYieldAndNeeds result{-1, "", {-1, -1, -1}};
                    ASSERT_NO_THROW(result = Values::CalcCropYieldAndNutrientsForField(
                                        {county, muSyms, percents, drained, muCount}, crop, "Tilled", level, level))
                        << county << " " << crop << " " << level << " " << g_logFile.UserMessage();
                    for (double value : {result.yield, result.needs.nReq, result.needs.pReq, result.needs.kReq}) {
                        EXPECT_TRUE(std::isfinite(value) && value >= 0) << county << " " << crop;
                    }
                }
            }
        }
    }
}

// A kept yield or lime figure is the planner's only when it differs from the
// computed one at the two decimals the crop dialog keeps; the computed figure
// may carry more decimals, or the noise of its last binary digit, which a
// plan file writes in fifteen digits and reads back.
TEST(IsChangedByPlannerTest, ComparesAtTheTwoDecimalsTheCropDialogKeeps) {
    struct Case {
        double kept;
        double computed;
        bool changed;
    };
    const double noisy = 0.1 + 0.2;  // 0.30000000000000004
    // 62.604999999999997 counts as 62.605 and rounds to 62.61, so binary noise below the last
    // decimal is not a change, but 62.6 against 62.605 is. 150.004 rounds to 150, while 150.01
    // differs from it.
    const Case cases[] = {
        {62.61, 62.605, false},
        {62.61, 62.604999999999997, false},
        {62.605, 62.604999999999997, false},
        {62.6, 62.605, true},
        {62.62, 62.605, true},
        {0.3, noisy, false},
        {2.8, 3.2 - 0.8 * 0.5, false},
        {2.94, 2.936, false},
        {0, 0, false},
        {0, 2.8, true},
        {150, 150.004, false},
        {150.01, 150, true},
        {1, 150, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Globals::IsChangedByPlanner(c.kept, c.computed), c.changed) << c.kept << " against " << c.computed;
    }
}
