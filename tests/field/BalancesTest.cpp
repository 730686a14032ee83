/*
 * Exercises CField's crop nutrient balances through a fixture whose plan runs from Spring 2024 to
 * Winter 2027. A test builds a field, optionally a manure storage, a previous crop and manure or
 * commercial applications, then adds crops to the rotation and reads the six balances for the crop
 * growing at a date. Adding a crop already runs the balance calculation, since several AddCrop
 * calls are expected to throw from it. The expected numbers rest on database entries found by
 * crop, storage and frequency names, and failing lookups log a user message to g_logFile.
 */
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "field/ValuesBalances.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "sources/SeasonPlan.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;

namespace {

constexpr const char* k24Hours = "Incorporated within 24 hours";

// A field in "Tidemoor" of a plan from Spring 2024 to Winter 2027, with no
// manure history and no previous crop unless a test gives them.
class BalancesTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2024, "Spring", 2027, "Winter");
        m_field = NewField();
    }

    // The defaults give a "rare" history with zero TKN, NH4 and rate, so the history adds no
    // residual nitrogen unless a test passes amounts.
    static std::unique_ptr<CField> NewField(const std::string& prevManureFreq = "rare (0-1x)", double tkn = 0,
                                            double nh4 = 0, double rate = 0) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2024 Plan", "F1", "T1", "Tidemoor",
                                {"Dairy/Beef", rate, prevManureFreq, tkn, nh4, 0, 0});
        return field;
    }

    // A dry storage whose one test gives per ton TKN 10, NH4 4, P2O5 10, K2O 8.
    void AddStorage(const std::string& name) {
        auto storage = std::make_unique<CManureStorage>();
        // The storage is registered with the current plan's farm, where manure applications look
        // it up by name.
        storage->SetData({name, "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
        storage->AddManureTest(2020, "Spring", 10, 4, 10, 8);
        Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(storage));
    }

    void AddCrop(const std::string& name, std::int32_t plantYear, const std::string& plantSeason,
                 std::int32_t harvestYear, const std::string& harvestSeason, double nReq, double pReq = 0,
                 double kReq = 0, double pctLegume = 0, double yield = 100) {
        // The record holds planting and harvest dates, crop name, tillage, yield, N, P and K
        // needs, percent legume and a flag, followed by a trailing 0.
        m_field->Rotation().AddSingleCrop({{plantYear, plantSeason, harvestYear, harvestSeason, name, "Tilled", yield,
                                            nReq, pReq, kReq, pctLegume, false},
                                           0});
    }

    // The six balances of the crop growing at the date.
    std::vector<double> Balances(std::int32_t year, const std::string& season) const {
        std::vector<double> b(6);
        // The first three outputs are the N, P and K balances before commercial fertiliser; the
        // last three are the same balances after it.
        m_field->GetCropBalanceAtDate(year, season, b[0], b[1], b[2], b[3], b[4], b[5]);
        return b;
    }
    // Index 3 is N after commercial, where legume and residual credits show up.
    double NbalAfterCom(std::int32_t year, const std::string& season) const { return Balances(year, season)[3]; }

    std::unique_ptr<CField> m_field;
};

TEST_F(BalancesTest, LegumeCreditFromTheCropBeforeThePlan) {
    m_field->SetPrevCropData("Soybeans (FS)", 100);
    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", 150);
    // Soybeans at 100 credit 20 (see LegumeLookupTest), so corn's 150 drops to 130.
    EXPECT_EQ(NbalAfterCom(2024, "Spring"), 130);
}

TEST_F(BalancesTest, ALegumeCropGetsNoCredit) {
    m_field->SetPrevCropData("Soybeans (FS)", 100);
    AddCrop("Alfalfa (hay), estab.", 2024, "Spring", 2024, "Fall", 50, 0, 0, 100);
    // The legume crop keeps its whole need of 50 despite the soybean history.
    EXPECT_EQ(NbalAfterCom(2024, "Spring"), 50);
}

TEST_F(BalancesTest, AFallowCropPassesTheEarlierLegumeValueOn) {
    // Soybeans yielding 50 credit 25 to the next non-fallow crop.
    AddCrop("Soybeans (FS)", 2024, "Spring", 2024, "Fall", 0, 0, 0, 100, 50);
    AddCrop("Fallow", 2024, "Fall", 2025, "Spring", 40);
    AddCrop("Corn (grain)", 2025, "Spring", 2025, "Fall", 150);
    // Fallow keeps its own need of 40 and does not use the credit up.
    EXPECT_EQ(NbalAfterCom(2024, "Fall"), 40);
    // Corn, the first non-fallow crop after the soybeans, gets the 25: 150 - 25 = 125.
    EXPECT_EQ(NbalAfterCom(2025, "Spring"), 125);
}

// One trap crop case: the trap crop's N need, the next crop's N need and the next crop's expected
// N after commercial.
struct TrapCase {
    double trapNreq;
    double nextNreq;
    double expectedNbal;
};

// Gives each parameter a readable name in gtest output, such as trap0_next100.
void PrintTo(const TrapCase& c, std::ostream* os) { *os << "trap" << c.trapNreq << "_next" << c.nextNreq; }

class TrapCropTest : public BalancesTest, public testing::WithParamInterface<TrapCase> {};

// The previous crop (legume hay at 25 %) credits 40 to the trap crop, so a
// trap crop with no N need ends at -40.
TEST_P(TrapCropTest, TrapCropSurplusLowersTheNextNeedButNotBelow30) {
    const TrapCase c = GetParam();
    m_field->SetPrevCropData("Alfalfa (hay), maint.", 25);
    AddCrop("Cereal Grain Trap Crop", 2024, "Fall", 2025, "Spring", c.trapNreq);
    AddCrop("Corn (grain)", 2025, "Spring", 2025, "Fall", c.nextNreq);
    EXPECT_EQ(Balances(2024, "Fall")[0], c.trapNreq - 40);
    // With a surplus of 40 from a trap need of 0, a next need of 100 becomes 60. A need of 50
    // would drop to 10 but stops at 30, and 30 stays 30. A trap need of 50 leaves no surplus, so
    // 100 is unchanged.
    EXPECT_EQ(NbalAfterCom(2025, "Spring"), c.expectedNbal);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrapCropTest,
                         testing::Values(TrapCase{0, 100, 60}, TrapCase{0, 50, 30}, TrapCase{0, 30, 30},
                                         TrapCase{50, 100, 100}));

TEST_F(BalancesTest, PAndKCarryOverWithThePreviousCropsCommercial) {
    AddStorage("Pit 1");
    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", 0, 20, 30);
    AddCrop("Wheat (grain)", 2024, "Fall", 2025, "Summer", 0, 40, 50);
    m_field->AddCommercialApp(2024, "Summer", "Broadcast", 0, 15, 5);
    m_field->AddManureApp(2024, "Fall", "Pit 1", k24Hours, 1);
    m_field->AddCommercialApp(2025, "Spring", "Broadcast", 0, 25, 0);
    // Recomputes the balances so they include the applications added after the crops.
    m_field->CalcCropBalances();
    const std::vector<double> b = Balances(2025, "Spring");
    EXPECT_EQ(b[1], 35);  // 20 + 40 - 10 - 15
    EXPECT_EQ(b[4], 10);  // 35 - 25
    EXPECT_EQ(b[2], 65);  // 30 + 50 - 8 - 5, stored rounded to 5
    EXPECT_EQ(b[5], 67);  // after commercial, as calculated
}

// The corn lies wholly in 2023, before the plan starts in Spring 2024, so the wheat's P and K stay
// at its own needs of 40 and 50.
TEST_F(BalancesTest, APreviousCropOutsideThePlanCarriesNothing) {
    AddCrop("Corn (grain)", 2023, "Spring", 2023, "Fall", 0, 20, 30);
    AddCrop("Wheat (grain)", 2024, "Spring", 2024, "Summer", 0, 40, 50);
    const std::vector<double> b = Balances(2024, "Spring");
    EXPECT_EQ(b[1], 40);
    EXPECT_EQ(b[2], 50);
}

// Each crop's removal sum is its own credit plus the sum of the crop before it, so the first
// crop's sum equals its own credit.
TEST_F(BalancesTest, P2O5RemovalSumsChainThroughTheRotation) {
    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", 0);
    AddCrop("Wheat (grain)", 2024, "Fall", 2025, "Summer", 0);
    const CCrop& corn = *m_field->GetCropAtDate(2024, "Spring");
    const CCrop& wheat = *m_field->GetCropAtDate(2024, "Fall");
    EXPECT_GT(corn.GetP2O5RemovalCredit(), 0);
    EXPECT_DOUBLE_EQ(corn.GetP2O5RemovalSum(), corn.GetP2O5RemovalCredit());
    EXPECT_DOUBLE_EQ(wheat.GetP2O5RemovalSum(), corn.GetP2O5RemovalCredit() + wheat.GetP2O5RemovalCredit());
}

TEST_F(BalancesTest, ManureResidualIsCreditedAtTheFollowingSprings) {
    AddStorage("Pit 1");
    m_field->AddManureApp(2024, "Summer", "Pit 1", k24Hours, 10);
    m_field->AddManureApp(2024, "Fall", "Pit 1", k24Hours, 10);
    AddCrop("Corn (grain)", 2025, "Spring", 2025, "Summer", 200);
    AddCrop("Corn (silage)", 2026, "Spring", 2026, "Summer", 200);
    AddCrop("Wheat (grain)", 2026, "Summer", 2026, "Winter", 200);  // no Spring in its span
    // Totals the residual that the Summer and Fall 2024 applications give for the given year after
    // application.
    auto residual = [&](std::int32_t yearAfter) {
        double total = 0;
        for (const char* season : {"Summer", "Fall"}) {
            double r = 0;
            m_field->GetSeasonPlan(2024, season)->GetResidualForYear(yearAfter, r);
            total += r;
        }
        return total;
    };
    ASSERT_GT(residual(1), 0);
    ASSERT_GT(residual(2), 0);
    // Year-one residual reaches the Spring 2025 crop and year-two residual the Spring 2026 crop.
    EXPECT_DOUBLE_EQ(NbalAfterCom(2025, "Spring"), 200 - residual(1));
    EXPECT_DOUBLE_EQ(NbalAfterCom(2026, "Spring"), 200 - residual(2));
    // The wheat's span has no Spring, so it gets no residual and keeps its full 200.
    EXPECT_EQ(NbalAfterCom(2026, "Summer"), 200);
}

// TKN 30, NH4 10 at 20 per acre "continuous": 400 x the factors 0.18, 0.1,
// 0.05 of years 1 to 3.
TEST_F(BalancesTest, ManureHistoryCountsAsAppliedTheSeasonBeforeThePlan) {
    m_field = NewField("continuous (4-5x)", 30, 10, 20);
    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Summer", 200);
    AddCrop("Corn (silage)", 2025, "Spring", 2025, "Summer", 200);
    AddCrop("Wheat (grain)", 2026, "Spring", 2026, "Summer", 200);
    AddCrop("Barley (grain)", 2027, "Spring", 2027, "Summer", 200);
    EXPECT_DOUBLE_EQ(NbalAfterCom(2024, "Spring"), 200 - 72);
    EXPECT_DOUBLE_EQ(NbalAfterCom(2025, "Spring"), 200 - 40);
    EXPECT_DOUBLE_EQ(NbalAfterCom(2026, "Spring"), 200 - 20);
    // The history counts as applied just before Spring 2024, so 2027 is the fourth year, past the
    // three with factors, and its crop gets no credit.
    EXPECT_DOUBLE_EQ(NbalAfterCom(2027, "Spring"), 200);
}

// With no frequency and zero amounts no factor is needed. With amounts, the empty frequency has no
// factor, so adding a crop throws and logs the quoted sentence.
TEST_F(BalancesTest, AFieldWithoutManureHistoryNeedsNoHistoryFactors) {
    m_field = NewField("");
    ASSERT_NO_THROW(AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", 150));
    EXPECT_EQ(NbalAfterCom(2024, "Spring"), 150);
    m_field = NewField("", 30, 10, 20);
    // Clearing the message first makes the substring check see only what this AddCrop logged.
    g_logFile.ResetUserMessage();
    EXPECT_THROW(AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", 150), RunTimeError);
    EXPECT_THAT(g_logFile.UserMessage(), testing::HasSubstr("There is no residual factor in the manures database"));
}

// A plan starting in 1991 still finds its factors. The Fall 1991 application's year-one residual
// lowers the Spring 1992 need.
TEST_F(BalancesTest, APlanStartingIn1991Balances) {
    SetPlanSpan(1991, "Spring", 1993, "Fall");
    m_field = NewField();
    AddStorage("Pit 1");
    m_field->AddManureApp(1991, "Fall", "Pit 1", k24Hours, 10);
    ASSERT_NO_THROW(AddCrop("Corn (grain)", 1991, "Spring", 1991, "Fall", 150));
    ASSERT_NO_THROW(AddCrop("Corn (silage)", 1992, "Spring", 1992, "Fall", 150));
    EXPECT_EQ(NbalAfterCom(1991, "Spring"), 150);
    double r = 0;
    m_field->GetSeasonPlan(1991, "Fall")->GetResidualForYear(1, r);
    ASSERT_GT(r, 0);
    EXPECT_DOUBLE_EQ(NbalAfterCom(1992, "Spring"), 150 - r);
}

TEST_F(BalancesTest, HistoricalBiosolidResidualReachesCropsWithinTwoYears) {
    auto app = std::make_unique<CHistBioApp>();
    app->SetData(2023, "Summer", 2, 40000, 10000, 1000, "Aerobic Digestion");
    double expected = 0;
    // The application computes its own year-one credit, which is then expected to be taken off the
    // Spring 2024 corn's need.
    app->CalcResidNitrogenCredit(1, expected);
    ASSERT_GT(expected, 0);
    m_field->GetHistBioApps().push_back(std::move(app));
    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Summer", 200);
    EXPECT_DOUBLE_EQ(NbalAfterCom(2024, "Spring"), 200 - expected);
}

TEST_F(BalancesTest, BalanceAtADateWithoutACropIsZero) {
    AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", 150);
    // After the corn's harvest no crop grows, so all six values are zero and no residual is due.
    EXPECT_THAT(Balances(2025, "Spring"), testing::Each(0.0));
    EXPECT_FALSE(m_field->CropWillGetResidual(2025, "Spring"));
}

TEST_F(BalancesTest, EmptyRotationStillBalancesChildFields) {
    auto child = NewField();
    child->SetPrevCropData("Soybeans (FS)", 100);
    child->Rotation().AddSingleCrop(
        {{2024, "Spring", 2024, "Fall", "Corn (grain)", "Tilled", 100, 150, 0, 0, 0, false}, 0});
    CCrop* crop = child->GetCropAtDate(2024, "Spring");
    // The crop's balances are zeroed first, so 130 (150 less the soybean credit of 20) can only
    // come from the parent field's recalculation reaching its child, even though the parent has no
    // crops.
    crop->SetBalanceData(0, 0, 0, 0, 0, 0, 0, 0);
    testsupport::AddChildField(*m_field, std::move(child));
    m_field->CalcCropBalances();
    double n = 0, p = 0, k = 0;
    crop->GetBalance(n, p, k);
    EXPECT_EQ(n, 130);
}

TEST_F(BalancesTest, FailuresCarryTheFieldSentence) {
    m_field->SetPrevCropData("No Such Crop", 0);
    g_logFile.ResetUserMessage();
    EXPECT_THROW(AddCrop("Corn (grain)", 2024, "Spring", 2024, "Fall", 150), RunTimeError);
    // A failed lookup of the previous crop throws and logs a sentence naming the crop.
    EXPECT_THAT(g_logFile.UserMessage(),
                testing::HasSubstr("There is no data in the VALUES database for No Such Crop"));
}

class LegumeLookupTest : public testsupport::ModelTest {};

TEST_F(LegumeLookupTest, ByPolicy) {
    EXPECT_EQ(Values::LookupLegumeValue("Soybeans (FS)", 100, -1), 20);
    EXPECT_EQ(Values::LookupLegumeValue("Soybeans (FS)", 100, 50), 25);
    EXPECT_EQ(Values::LookupLegumeValue("Alfalfa (hay), maint.", 60, 4), 80);
    // A non-legume previous crop gives no credit.
    EXPECT_EQ(Values::LookupLegumeValue("Corn (grain)", 0, 150), 0);
}

TEST_F(LegumeLookupTest, FieldHistoryResidualEndsAfterTheThirdYear) {
    EXPECT_DOUBLE_EQ(Values::CalcResidualNFromFieldHistory(30, 10, "rare (0-1x)", 20, 1), 16);
    // The history residual is 16 in year one and zero in year four, and an unknown frequency text
    // throws.
    EXPECT_EQ(Values::CalcResidualNFromFieldHistory(30, 10, "rare (0-1x)", 20, 4), 0);
    EXPECT_THROW(Values::CalcResidualNFromFieldHistory(30, 10, "weekly", 20, 1), RunTimeError);
}

}  // namespace
