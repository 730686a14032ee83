/*
 * Checks how a field chooses its P2O5 removal mode and what follows from it. UpdateP2O5RemovalMode
 * takes the last soil test's reference ppm, or the plan's default P level when there is no test,
 * and compares it with the thresholds of the county's physiographic region. CalcP2O5ModeFromPET
 * runs the same comparison and writes it to a memory log. Other tests cover mode names and
 * multipliers, the default mode for QRM poultry farms, re-derivation when applications change,
 * tons of manure needed for P2O5 targets, and farm acres by mode.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "support/SqlFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::MessageOf;

namespace {

// The incorporation timing passed to the manure-amount calculation.
constexpr const char* k24Hours = "Incorporated within 24 hours";

class P2O5ModeTest : public testsupport::ModelTest {
protected:
    // The plan span is set before the field is made, so every field here is planned for Spring
    // 2024 to Fall 2026.
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2024, "Spring", 2026, "Fall");
        m_field = NewField("Tidemoor");
    }

    static std::unique_ptr<CField> NewField(const std::string& county) {
        return testsupport::SampleField(
            {.planName = "2024 Plan", .county = county, .prevManure = {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0}});
    }

    // A Jarquell test: its reference ppm is half the P value.
    static void AddSoilTest(CField& field, double ppm, std::int32_t year = 2023) {
        auto test = std::make_unique<CSoilTest>();
        // Stores ppm x 2 as the P reading so that the Jarquell halving gives back ppm; for
        // example, 135.1 is stored as 270.2.
        test->SetTestData({year, "Fall", 6.2, ppm * 2, 100, "Jarquell", "M", "M", false, 6.6});
        field.AddSoilTest(std::move(test));
    }

    // The Spring 2020 manure test carries the P2O5 per ton that the amount calculations divide by.
    void AddStorage(const std::string& name, double p2o5PerTon) {
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({name, "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
        storage->AddManureTest(2020, "Spring", 10, 4, p2o5PerTon, 8);
        Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(storage));
    }

    // Returns an empty list when the field has no log, as after a failed update.
    static std::vector<std::string> LogLines(const CField& field) {
        std::vector<std::string> lines;
        const CMemLog* log = field.GetPIndexMemoryLog();
        if (log == nullptr) return lines;
        for (std::int32_t i = 0; i < log->GetNumLines(); ++i) lines.push_back(log->GetLine(i));
        return lines;
    }

    std::unique_ptr<CField> m_field;
};

struct ThresholdCase {
    const char* county;
    double ppm;
    const char* mode;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.county << "_" << c.ppm; }

class ThresholdTest : public P2O5ModeTest, public testing::WithParamInterface<ThresholdCase> {};

// Only the last test counts. The 2020 test at 200 ppm is above every county's upper bound, yet the
// 2023 test overrides it.
TEST_P(ThresholdTest, ModeFromTheLastSoilTest) {
    const ThresholdCase c = GetParam();
    auto field = NewField(c.county);
    AddSoilTest(*field, 200, 2020);
    AddSoilTest(*field, c.ppm);
    field->UpdateP2O5RemovalMode();
    EXPECT_EQ(field->GetP2O5RemovalMode(), c.mode);
    EXPECT_EQ(field->IsNbased(), std::string(c.mode) == "N-based");
}

// Tidemoor is N-based below 55, P-based from 55 up to 135 and Zero-P above that. Quarrystone's
// upper bound is 136 and Kestridge's is 162. A value of exactly 55 is already P-based, and a value
// exactly at the upper bound is still P-based.
INSTANTIATE_TEST_SUITE_P(
    Regions, ThresholdTest,
    testing::Values(ThresholdCase{"Tidemoor", 54.9, "N-based"}, ThresholdCase{"Tidemoor", 55, "P-based(1.0)"},
                    ThresholdCase{"Tidemoor", 135, "P-based(1.0)"}, ThresholdCase{"Tidemoor", 135.1, "Zero-P"},
                    ThresholdCase{"Quarrystone", 55, "P-based(1.0)"}, ThresholdCase{"Quarrystone", 136, "P-based(1.0)"},
                    ThresholdCase{"Quarrystone", 136.1, "Zero-P"}, ThresholdCase{"Kestridge", 54.9, "N-based"},
                    ThresholdCase{"Kestridge", 162, "P-based(1.0)"}, ThresholdCase{"Kestridge", 162.1, "Zero-P"}));

TEST_F(P2O5ModeTest, TheThresholdWritesItsCalculationLog) {
    AddSoilTest(*m_field, 135.1);
    std::string mode;
    m_field->CalcP2O5ModeFromPET(mode);
    EXPECT_EQ(mode, "Zero-P");
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");  // not stored
    // The log opens with a 47-star rule, the title and another rule, then a one-space line, then
    // one line each for ppm, region and result.
    const std::string stars(47, '*');
    EXPECT_THAT(
        LogLines(*m_field),
        ElementsAre(stars, "Phosphorus Environmental Threshold Calculation", stars, " ", "Last soil test P ppm = 135.1",
                    "Region = Eastern Shore and Lower Coastal Plain", "PET result = Zero-P"));
}

// Without soil tests the plan's default P level counts: the fixture's default gives N-based, and
// "VH" gives P-based(1.0).
TEST_F(P2O5ModeTest, WithoutSoilTestsThePlanDefaultLevelCounts) {
    m_field->UpdateP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");
    Globals::g_curPlan->SetDefaultSoilP("VH");
    m_field->UpdateP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "P-based(1.0)");
}

// Copies Values.mdb into the fixture's directory, uses SQL to give Tidemoor an unknown region, and
// connects the copy as the global database. The failed update keeps the earlier mode and creates
// no log.
TEST_F(P2O5ModeTest, AnUnknownRegionFailsAndKeepsTheMode) {
    const std::string path = m_dir.File("Values.mdb");
    std::filesystem::copy_file(std::string(TILVAR_DATA_DIR) + "/Values.mdb", path);
    testsupport::ExecSql(path,
                         "UPDATE CountyTbl SET PhysiographicRegion = 'Tidal Flats' WHERE CountyName = 'Tidemoor';");
    Globals::g_valuesDb = std::make_unique<CValuesDb>();
    ASSERT_TRUE(Globals::g_valuesDb->Connect(path));
    AddSoilTest(*m_field, 100);
    m_field->SetP2O5RemovalMode("P-based(1.5)");
    EXPECT_EQ(MessageOf([&] { m_field->UpdateP2O5RemovalMode(); }), "Invalid region: Tidal Flats");
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "P-based(1.5)");
    EXPECT_EQ(m_field->GetPIndexMemoryLog(), nullptr);
}

// Mode names are validated case-sensitively, and a rejected name leaves the mode as it was.
TEST_F(P2O5ModeTest, SettingTheMode) {
    m_field->SetP2O5RemovalMode("Zero-P");
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "Zero-P");
    EXPECT_EQ(MessageOf([&] { m_field->SetP2O5RemovalMode("p-based(1.0)"); }),
              "p-based(1.0) is not a valid P2O5 removal mode");
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "Zero-P");
}

// Adding or removing a commercial application re-derives the mode from the 100 ppm soil test,
// giving P-based(1.0) in place of P-based(1.5) and later of Zero-P, and reworks the balances. With
// the 50 N application the Spring N balance after applications is 100; once it is removed, the
// balance is 150. Adding lime leaves the mode alone.
TEST_F(P2O5ModeTest, ChangingApplicationsReDerivesTheModeAndBalances) {
    AddSoilTest(*m_field, 100);
    m_field->Rotation().AddSingleCrop(
        {{2024, "Spring", 2024, "Fall", "Corn (grain)", "Tilled", 100, 150, 60, 40, 0, false}, 0});
    m_field->SetP2O5RemovalMode("P-based(1.5)");
    m_field->AddCommercialApp(2024, "Spring", "Broadcast", 50, 0, 0);
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "P-based(1.0)");
    double n = 0, p = 0, k = 0, nAfter = 0, pAfter = 0, kAfter = 0;
    m_field->GetCropBalanceAtDate(2024, "Spring", n, p, k, nAfter, pAfter, kAfter);
    EXPECT_EQ(nAfter, 100);
    m_field->SetP2O5RemovalMode("Zero-P");
    m_field->AddLimeApplication(2024, "Spring", 1, false);
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "Zero-P");
    m_field->RemoveCommercialApp(2024, "Spring", 0);
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "P-based(1.0)");
    m_field->GetCropBalanceAtDate(2024, "Spring", n, p, k, nAfter, pAfter, kAfter);
    EXPECT_EQ(nAfter, 150);
}

// N-based maps to -1 and Zero-P to 0. Names must match exactly, so "Zero P" without the hyphen
// fails.
TEST_F(P2O5ModeTest, Multipliers) {
    EXPECT_EQ(m_field->Indices().PRemovalModeToMultiplier("N-based"), -1.0);
    EXPECT_EQ(m_field->Indices().PRemovalModeToMultiplier("P-based(1.0)"), 1.0);
    EXPECT_EQ(m_field->Indices().PRemovalModeToMultiplier("P-based(1.5)"), 1.5);
    EXPECT_EQ(m_field->Indices().PRemovalModeToMultiplier("Zero-P"), 0);
    EXPECT_EQ(MessageOf([&] { m_field->Indices().PRemovalModeToMultiplier("Zero P"); }),
              "Unrecognized P2O5 removal mode: Zero P");
}

// Resetting from Zero-P gives N-based on a plan that is not QRM. A Voluntary-QRM plan stays
// N-based until the farm has a poultry storage with an animal group, then becomes P-based(1.0). A
// field with no owner is N-based.
TEST_F(P2O5ModeTest, DefaultModeIsPBasedOnlyForAQRMPoultryFarm) {
    m_field->SetP2O5RemovalMode("Zero-P");
    m_field->Indices().SetDefaultP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");
    // A QRM plan without poultry stays N-based.
    using namespace std::chrono;
    // The QRM plan keeps the sample span, only its name, type and dates being set.
    PlanData qrm = testsupport::SamplePlanData(2024, "Spring", 2026, "Fall");
    qrm.planName = "2024 Plan";
    qrm.planType = "Voluntary-QRM";
    qrm.planDate = 2024y / March / 1;
    qrm.expirationDate = 2027y / March / 1;
    Globals::g_curPlan->SetUserEnteredPlanData(qrm);
    m_field->Indices().SetDefaultP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData({"Houses", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
    storage->AddAnimalGroup({"Hens", "Layer", 1000, 100, 25, 25, 25, 25, 0, 1, 4, 20});
    Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(storage));
    m_field->Indices().SetDefaultP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "P-based(1.0)");
    // A field of no plan is N-based.
    m_field->SetOwner(nullptr);
    m_field->Indices().SetDefaultP2O5RemovalMode();
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");
}

// Corn needs 60 P2O5 and wheat 40, 20 commercial P2O5 is already applied, and Pit 1 supplies 10
// per ton. So the rotation need is (60 + 40 - 20) / 10 = 8 tons, and the need of the corn growing
// in Summer 2024 is (60 - 20) / 10 = 4 tons. The removal amounts use each crop's P2O5 removal
// credit in the same way.
TEST_F(P2O5ModeTest, AmountsForP2O5) {
    AddStorage("Pit 1", 10);
    m_field->Rotation().AddSingleCrop(
        {{2024, "Spring", 2024, "Fall", "Corn (grain)", "Tilled", 100, 150, 60, 40, 0, false}, 0});
    m_field->Rotation().AddSingleCrop(
        {{2024, "Fall", 2025, "Summer", "Wheat (grain)", "Tilled", 60, 100, 40, 40, 0, false}, 0});
    m_field->AddCommercialApp(2024, "Spring", "Broadcast", 0, 20, 0);
    const double cornRemoval = m_field->GetCropAtDate(2024, "Spring")->GetP2O5RemovalCredit();
    const double wheatRemoval = m_field->GetCropAtDate(2024, "Fall")->GetP2O5RemovalCredit();
    double rotationNeed = 0, rotationRemoval = 0, cropNeed = 0, cropRemoval = 0;
    m_field->CalcNutrientAmtsForP2O5("Pit 1", 2024, "Summer", k24Hours, rotationNeed, rotationRemoval, cropNeed,
                                     cropRemoval);
    EXPECT_DOUBLE_EQ(rotationNeed, (100 - 20) / 10.0);
    EXPECT_DOUBLE_EQ(rotationRemoval, (cornRemoval + wheatRemoval - 20) / 10.0);
    EXPECT_DOUBLE_EQ(cropNeed, (60 - 20) / 10.0);
    EXPECT_DOUBLE_EQ(cropRemoval, (cornRemoval - 20) / 10.0);
    // No crop in Winter 2025 after the wheat: the crop amounts are 0.
    m_field->CalcNutrientAmtsForP2O5("Pit 1", 2025, "Fall", k24Hours, rotationNeed, rotationRemoval, cropNeed,
                                     cropRemoval);
    EXPECT_EQ(cropNeed, 0);
    EXPECT_EQ(cropRemoval, 0);
}

// With zero P2O5 per ton, all four amounts come back as -1, and no user message is left pending.
TEST_F(P2O5ModeTest, AUnitP2O5OfZeroGivesMinusOneWithoutAMessage) {
    AddStorage("No P", 0);
    m_field->Rotation().AddSingleCrop(
        {{2024, "Spring", 2024, "Fall", "Corn (grain)", "Tilled", 100, 150, 60, 40, 0, false}, 0});
    double amounts[4] = {};
    g_logFile.ResetUserMessage();
    m_field->CalcNutrientAmtsForP2O5("No P", 2024, "Spring", k24Hours, amounts[0], amounts[1], amounts[2], amounts[3]);
    EXPECT_THAT(amounts, testing::Each(-1.0));
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

// Balances zeroed by hand are recomputed. The P balance equals the P need rounded to a multiple of
// 5, so a need of 62 would give 60, and for a single crop the removal sum equals its credit.
TEST_F(P2O5ModeTest, FullRecalculationRecomputesRemovalsAndBalances) {
    m_field->Rotation().AddSingleCrop(
        {{2024, "Spring", 2024, "Fall", "Corn (grain)", "Tilled", 100, 150, 60, 40, 0, false}, 0});
    CCrop* corn = m_field->GetCropAtDate(2024, "Spring");
    corn->SetBalanceData(0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NO_THROW(m_field->CalcCropYieldsNeedsAndBalances());
    double nReq = 0, pReq = 0, kReq = 0, nBal = 0, pBal = 0, kBal = 0;
    corn->GetNeeds(nReq, pReq, kReq);
    corn->GetBalance(nBal, pBal, kBal);
    EXPECT_GT(nReq, 0);
    EXPECT_EQ(pBal, std::round(pReq / 5) * 5);
    EXPECT_DOUBLE_EQ(corn->GetP2O5RemovalSum(), corn->GetP2O5RemovalCredit());
}

// Acres are summed from usable acres, 10 and 5, not from total acres, 12 and 6. P-based(1.5)
// counts as P-based, and the other field keeps the N-based default it was made with.
TEST_F(P2O5ModeTest, FarmAcresByMode) {
    CFarm& farm = Globals::g_curPlan->GetFarm();
    auto nBased = NewField("Tidemoor");
    nBased->SetData(
        {.fieldName = "N1",
         .fieldNumber = "1",
         .farmName = "Home Farm",
         .planName = "2024 Plan",
         .tractName = "T1",
         .location = "Tidemoor",
         .acres = 12,
         .usableAcres = 10,
         .artificiallyDrained = false,
         .floodPlain = false,
         .adjacentToWaterways = false,
         .irrigated = false,
         .sinkHoles = false,
         .prevManure =
             {.type = "Dairy/Beef", .rate = 0, .freq = "rare (0-1x)", .tkn = 0, .nh4 = 0, .p2o5 = 0, .k2o = 0},
         .prevCropName = "None",
         .prevCropLegumePct = 0,
         .prevCropTillage = "Tilled"});
    auto pBased = NewField("Tidemoor");
    pBased->SetData(
        {.fieldName = "P1",
         .fieldNumber = "2",
         .farmName = "Home Farm",
         .planName = "2024 Plan",
         .tractName = "T1",
         .location = "Tidemoor",
         .acres = 6,
         .usableAcres = 5,
         .artificiallyDrained = false,
         .floodPlain = false,
         .adjacentToWaterways = false,
         .irrigated = false,
         .sinkHoles = false,
         .prevManure =
             {.type = "Dairy/Beef", .rate = 0, .freq = "rare (0-1x)", .tkn = 0, .nh4 = 0, .p2o5 = 0, .k2o = 0},
         .prevCropName = "None",
         .prevCropLegumePct = 0,
         .prevCropTillage = "Tilled"});
    pBased->SetP2O5RemovalMode("P-based(1.5)");
    farm.AddFieldObject(std::move(nBased));
    farm.AddFieldObject(std::move(pBased));
    double nAcres = 0, pAcres = 0;
    farm.GetNBasedAndPBasedAcres(nAcres, pAcres);
    EXPECT_EQ(nAcres, 10);
    EXPECT_EQ(pAcres, 5);
}

}  // namespace
