/*
 * Exercises CCrop through its setters and getters against the sample reference data: stored data,
 * balance rounding, balance text, P2O5 removal credits by code, classification look-ups, plan
 * dates and cloning. SetUp adds the user-defined crop "Peppers, bell", so user-crop paths can be
 * tested beside database crops. MakeCrop goes through SetData, which runs the database look-ups.
 * NamedCrop sets only name and tillage, so it serves the predicates that need nothing more.
 * UseChangedValuesDb swaps the global values database for a modified copy, and FailureOf captures
 * the text of a failure for comparison.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SqlFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Crop.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

using Globals::g_logFile;
using testsupport::FailureOf;

namespace {

class CropTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // This runs for every test. The multiplier 0.25 shows up in RemovalCreditByCode: a yield
        // of 200 gives a credit of 200 * 0.25 = 50.
        Globals::g_userCrops->AddCropToList("Peppers, bell", "bushels", 0.25);
    }

    // The defaults give a crop planted in Spring 2006 and harvested in Fall 2006 with yield 100
    // and no legume. The needs are fixed at 120, 40 and 60.
    static std::unique_ptr<CCrop> MakeCrop(const std::string& name, std::int32_t plantYear = 2006,
                                           const std::string& plantSeason = "Spring", std::int32_t harvestYear = 2006,
                                           const std::string& harvestSeason = "Fall", double yield = 100,
                                           double pctLegume = 0) {
        auto crop = std::make_unique<CCrop>();
        crop->SetOwner(testsupport::CurrentField());
        // The brace list follows CropData's order: plant year and season, harvest year and season,
        // name, tillage, yield, N, P and K needs, percent legume, and tillageRequired.
        crop->SetData(
            {plantYear, plantSeason, harvestYear, harvestSeason, name, "Tilled", yield, 120, 40, 60, pctLegume, true});
        return crop;
    }

    // A crop holding only a name, as a record reader leaves it.
    static std::unique_ptr<CCrop> NamedCrop(const std::string& name) {
        auto crop = std::make_unique<CCrop>();
        crop->SetCropNameAndTillage(name, "Tilled");
        return crop;
    }

    // Points the values database at a copy of the sample one changed by sql.
    void UseChangedValuesDb(const std::string& sql) {
        // The sample database is copied into the fixture directory, so the SQL changes only the
        // copy. Replacing the global makes every later look-up in the test use it.
        const std::string path = m_dir.File("Values.mdb");
        std::filesystem::copy_file(std::string(TILVAR_DATA_DIR) + "/Values.mdb", path);
        testsupport::ExecSql(path, sql);
        Globals::g_valuesDb = std::make_unique<CValuesDb>();
        // An ASSERT inside a helper returns only from the helper, so the calling test goes on
        // after a failed connect.
        ASSERT_TRUE(Globals::g_valuesDb->Connect(path));
    }
};

}  // namespace

TEST_F(CropTest, NewCropIsEmpty) {
    CCrop crop;
    crop.SetOwner(testsupport::CurrentField());
    const CropData data = crop.GetData();
    EXPECT_EQ(data.plantYear + data.harvestYear, 0);
    // Concatenating the strings checks four fields at once; the result is empty only when every
    // one of them is empty.
    EXPECT_EQ(data.plantSeason + data.harvestSeason + data.cropName + data.tillage, "");
    EXPECT_EQ(data.yieldPerAcre + data.nReq + data.pReq + data.kReq + data.pctLegume, 0);
    EXPECT_FALSE(data.tillageRequired);
    EXPECT_EQ(crop.GetLegumeValue() + crop.GetP2O5RemovalCredit() + crop.GetP2O5RemovalSum() + crop.GetLimeRec(), 0);
}

TEST_F(CropTest, SetDataStoresValuesInOrder) {
    auto crop = std::make_unique<CCrop>();
    crop->SetData({2006, "Fall", 2007, "Summer", "Wheat (grain)", "No-till", 60, 90, 30, 45, 10, true});
    const CropData data = crop->GetData();
    EXPECT_EQ(data.plantYear, 2006);
    EXPECT_EQ(data.plantSeason, "Fall");
    EXPECT_EQ(data.harvestYear, 2007);
    EXPECT_EQ(data.harvestSeason, "Summer");
    EXPECT_EQ(data.cropName, "Wheat (grain)");
    EXPECT_EQ(data.tillage, "No-till");
    EXPECT_EQ(data.yieldPerAcre, 60);
    EXPECT_EQ(data.nReq, 90);
    EXPECT_EQ(data.pReq, 30);
    EXPECT_EQ(data.kReq, 45);
    EXPECT_EQ(data.pctLegume, 10);
    EXPECT_TRUE(data.tillageRequired);
    std::int32_t firstYear = 0, lastYear = 0;
    std::string firstSeason, lastSeason;
    crop->GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
    // The span does not end on the harvest season. A crop harvested in Summer 2007 spans only to
    // Spring 2007, the season before.
    EXPECT_EQ(std::to_string(firstYear) + firstSeason + std::to_string(lastYear) + lastSeason, "2006Fall2007Spring");
}

TEST_F(CropTest, BalancesAreRoundedToFivesHalvesToEven) {
    CCrop crop;
    crop.SetOwner(testsupport::CurrentField());
    // The first three balances are rounded to multiples of 5, with halves going to even. 12.5 is
    // 2.5 fives and goes to 2, giving 10. 17.5 is 3.5 fives and goes to 4, giving 20. -2.5 is -0.5
    // fives and goes to 0. The after-commitment values come back as given. The last two arguments
    // are not read back here.
    crop.SetBalanceData(12.5, 17.5, -2.5, 12.5, -3.3, 7.25, 20.5, 3.75);
    double n = 0, p = 0, k = 0, nAfter = 0, pAfter = 0, kAfter = 0;
    crop.GetBalanceData(n, p, k, nAfter, pAfter, kAfter);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(p, 20);
    EXPECT_EQ(k, 0);
    // Rounding -0.5 could give negative zero, which == cannot tell from 0; signbit checks that the
    // stored zero is positive.
    EXPECT_FALSE(std::signbit(k));
    EXPECT_EQ(nAfter, 12.5);
    EXPECT_EQ(pAfter, -3.3);
    EXPECT_EQ(kAfter, 7.25);
}

TEST_F(CropTest, BalanceText) {
    struct Case {
        double n, p, k;
        const char* text;
    };
    // SetBalanceData keeps multiples of 5, so the fractions come in through
    // SetProperties, which stores the balances as given.
    const Case cases[] = {
        {-20, 0, 35, "(20)-0-35"},
        {-0.5, 0.5, 1.5, "0-0-2"},
        {-2.5, -7.5, 1234, "(2)-(8)-1234"},
        {-1000, 100, -5, "(1000)-100-(5)"},
    };
    // The text joins N, P and K with dashes. Each value is rounded to a whole number with halves
    // to even, so 0.5 goes to 0, 1.5 to 2, -2.5 to 2 and -7.5 to 8. A value that stays negative is
    // wrapped in parentheses, while -0.5 rounds to zero and shows as a plain 0.
    for (const Case& c : cases) {
        CCrop crop;
        crop.SetOwner(testsupport::CurrentField());
        // Only the three balances change from case to case. The crop name has to exist in the
        // database, because SetProperties runs SetData's look-ups first.
        crop.SetProperties({.data = {2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 150, 0, 0, 0, 0, false},
                            .nBal = c.n,
                            .pBal = c.p,
                            .kBal = c.k,
                            .legumeValue = 0,
                            .nBalAfterCom = 0,
                            .pBalAfterCom = 0,
                            .kBalAfterCom = 0,
                            .legumeCredit = 0,
                            .residualNCredit = 0,
                            .p2o5RemovalCredit = 0,
                            .p2o5RemovalSum = 0});
        EXPECT_EQ(crop.GetBalanceText(), c.text) << c.n << " " << c.p << " " << c.k;
    }
}

TEST_F(CropTest, LegumeAndFallowAndTrapPredicates) {
    // The legume test is strictly above 30 percent: 30 is not a legume crop, but 30.01 is.
    EXPECT_FALSE(MakeCrop("Corn (grain)", 2006, "Spring", 2006, "Fall", 100, 30)->IsLegumeCrop());
    EXPECT_TRUE(MakeCrop("Corn (grain)", 2006, "Spring", 2006, "Fall", 100, 30.01)->IsLegumeCrop());
    // "Fallow" and "Fallow field" both count as fallow. The lowercase "fallow" and the shorter
    // "Fal" do not, so the check is case-sensitive and needs the whole word.
    EXPECT_FALSE(NamedCrop("Fallow")->IsNonFallowCrop());
    EXPECT_FALSE(NamedCrop("Fallow field")->IsNonFallowCrop());
    EXPECT_TRUE(NamedCrop("fallow")->IsNonFallowCrop());
    EXPECT_TRUE(NamedCrop("Fal")->IsNonFallowCrop());
    // Only the named trap crop matches; a cover crop is not a trap crop.
    EXPECT_TRUE(NamedCrop("Cereal Grain Trap Crop")->IsTrapCrop());
    EXPECT_FALSE(NamedCrop("Rye (cover crop)")->IsTrapCrop());
}

TEST_F(CropTest, RemovalCreditByCode) {
    struct Case {
        const char* crop;
        const char* season;
        double yield;
        double credit;
    };
    const Case cases[] = {
        {"Corn (grain)", "Spring", 150, 0.37 * 150},          // Y: per unit of yield
        {"Alfalfa (hay), estab.", "Spring", 4, 48},           // S: planted in Spring
        {"Alfalfa (hay), estab.", "Summer", 4, 0},            // S: planted later
        {"Sweet corn", "Spring", 300, 45},                    // C: constant
        {"Fallow", "Spring", 10, 0},                          // X: none
        {"Bermudagrass pasture, estab.", "Spring", 3.0, 30},  // G: class III
        {"Bermudagrass pasture, estab.", "Spring", 1.6, 45},  // G: nearest class Ia
        {"Peppers, bell", "Spring", 200, 50},                 // user-defined: multiplier per unit
    };
    // Every crop is harvested in Spring 2007 and takes its season and yield from the case. An
    // established alfalfa planted in Spring earns 12 per ton, so 4 * 12 = 48, and the same crop
    // planted in Summer earns 0. Sweet corn's constant 45 ignores its yield of 300. The two
    // Bermudagrass yields fall into different classes and earn 30 and 45.
    for (const Case& c : cases) {
        auto crop = MakeCrop(c.crop, 2006, c.season, 2007, "Spring", c.yield);
        EXPECT_DOUBLE_EQ(crop->GetP2O5RemovalCredit(), c.credit) << c.crop << " " << c.season;
    }
}

TEST_F(CropTest, RemovalSumAddsOwnCredit) {
    auto crop = MakeCrop("Corn (grain)", 2006, "Spring", 2006, "Fall", 100);
    crop->IncrementP2O5RemovalSum(20);
    // The credit is 0.37 * 100 = 37, and the sum adds that credit to the increment: 20 + 37 = 57.
    EXPECT_DOUBLE_EQ(crop->GetP2O5RemovalSum(), 57);
}

TEST_F(CropTest, UnknownRemovalCodeFailsAndKeepsCredit) {
    // The copy's Cotton row gets the code Q, which no removal-code case handles.
    UseChangedValuesDb("UPDATE CropTbl SET PremovalCode = 'Q' WHERE CropName = 'Cotton';");
    auto crop = std::make_unique<CCrop>();
    // SetData fails during the credit look-up. The thrown text and the user message must match,
    // and the credit must stay 0.
    EXPECT_EQ(FailureOf([&] {
                  crop->SetData({2006, "Spring", 2006, "Fall", "Cotton", "Tilled", 800, 60, 40, 60, 0, false});
              }),
              "Unrecognized P2O5 removal code: Q");
    EXPECT_EQ(g_logFile.UserMessage(), "Unrecognized P2O5 removal code: Q");
    EXPECT_EQ(crop->GetP2O5RemovalCredit(), 0);
    // The values stored before the failing look-up stay.
    EXPECT_EQ(crop->GetCropName(), "Cotton");
}

TEST_F(CropTest, UserDefinedLegumeValueIsItsPercent) {
    // The percent legume passed to MakeCrop, 12.5, comes back unchanged as the legume value.
    EXPECT_EQ(MakeCrop("Peppers, bell", 2006, "Spring", 2006, "Fall", 100, 12.5)->GetLegumeValue(), 12.5);
}

TEST_F(CropTest, SetYieldAndNeedsKeepsRemovalCredit) {
    auto crop = MakeCrop("Corn (grain)", 2006, "Spring", 2006, "Fall", 100);
    // The needs become 180, 50 and 70, which sum to 300, and the P need is what GetP2O5Need
    // returns. The credit stays 0.37 * 100 = 37 from the yield MakeCrop gave, not 0.37 * 200 = 74,
    // so SetYieldAndNeeds does not recompute it.
    crop->SetYieldAndNeeds(200, 180, 50, 70);
    double n = 0, p = 0, k = 0;
    crop->GetNeeds(n, p, k);
    EXPECT_EQ(n + p + k, 300);
    EXPECT_EQ(crop->GetP2O5Need(), 50);
    EXPECT_DOUBLE_EQ(crop->GetP2O5RemovalCredit(), 37);
}

TEST_F(CropTest, ClassificationsOfSampleCrops) {
    struct Case {
        const char* crop;
        const char* group;
        const char* acreageUse;
        std::int32_t piCategory;
        std::int32_t eraType;
        double pctLegume;
    };
    const Case cases[] = {
        {"Corn (silage)", "Corn Silage", "Crop", 0, 0, 0},
        {"Corn (grain)", "Corn Grain", "Crop", 0, 1, 0},
        {"Rye (silage)", "Rye Silage", "Crop", 1, 2, 0},
        {"Wheat (grain)", "Small Grains", "Crop", 1, 3, 0},
        {"Rye (cover crop)", "Cover Crop", "Crop", 1, 8, 0},
        {"Soybeans (DC)", "Soybeans", "Crop", 0, 4, 100},
        {"Soybeans (FS)", "Soybeans", "Crop", 0, 5, 100},
        {"Peanuts", "Peanuts", "Crop", 0, 6, 100},
        {"Cotton", "Cotton", "Crop", 0, 7, 0},
        {"Tobacco (flue-cured)", "Tobacco", "Crop", 0, 9, 0},
        {"Canola", "Canola", "Crop", 0, 11, 0},
        {"Alfalfa (hay), estab.", "Alfalfa", "Hay", 4, 12, 100},
        {"Alfalfa (hay), maint.", "Alfalfa", "Hay", 4, 13, 100},
        {"Orchard grass (hay), maint.", "Cool Season Grass Hay", "Hay", 4, 14, 0},
        {"Bermudagrass pasture, maint.", "Bermudagrass Pasture", "Pasture", 3, 15, 0},
        {"Fallow", "Fallow", "Other", 5, 16, 0},
    };
    // Each crop goes through SetData with yield 1 and the case's percent legume. Group, acreage
    // use, PI category and ERA type are then read back for that crop.
    for (const Case& c : cases) {
        auto crop = MakeCrop(c.crop, 2006, "Spring", 2006, "Fall", 1, c.pctLegume);
        EXPECT_EQ(crop->GetCropGroup(), c.group) << c.crop;
        EXPECT_EQ(crop->GetAcreageUse(), c.acreageUse) << c.crop;
        EXPECT_EQ(crop->GetPICropCategory(), c.piCategory) << c.crop;
        EXPECT_EQ(crop->GetERACropType(), c.eraType) << c.crop;
    }
    // Name predicates need only NamedCrop. Rye silage is not small grain silage, and only the
    // "estab." alfalfa counts as an establishment crop.
    EXPECT_TRUE(NamedCrop("Small grain (silage)")->IsSmallGrainSilage());
    EXPECT_FALSE(NamedCrop("Rye (silage)")->IsSmallGrainSilage());
    EXPECT_TRUE(NamedCrop("Sweet corn")->IsDefinedVegetable());
    EXPECT_FALSE(NamedCrop("Corn (grain)")->IsDefinedVegetable());
    EXPECT_TRUE(NamedCrop("Alfalfa (hay), estab.")->IsEstabCrop());
    EXPECT_FALSE(NamedCrop("Alfalfa (hay), maint.")->IsEstabCrop());
}

TEST_F(CropTest, UserDefinedCrop) {
    auto crop = MakeCrop("Peppers, bell");
    EXPECT_TRUE(crop->IsUserDefined());
    EXPECT_EQ(crop->GetCropGroup(), "User Defined");
    EXPECT_EQ(crop->GetAcreageUse(), "Specialty");
    EXPECT_EQ(crop->GetPICropCategory(), 0);
    EXPECT_EQ(crop->GetERACropType(), 0);
    // A user-defined crop answers true to IsCornSilage and false to each type check in the next
    // assertion.
    EXPECT_TRUE(crop->IsCornSilage());
    EXPECT_FALSE(crop->IsCornGrain() || crop->IsRyeSilage() || crop->IsSmallGrainSilage() || crop->IsPeanuts() ||
                 crop->IsCotton() || crop->IsTobacco() || crop->IsDefinedVegetable() || crop->IsCoverCrop() ||
                 crop->IsEstabCrop() || crop->IsCropAcreageCat());
    // These two checks need the crop's database record, which a user-defined crop lacks, so each
    // one fails and the two failures give different messages.
    EXPECT_EQ(FailureOf([&] { crop->IsSmallGrain(); }), "No database record for crop: Peppers, bell");
    EXPECT_EQ(FailureOf([&] { crop->IsHay(); }), "There is no crop record for Peppers, bell in VALUES.");
    // A user-defined crop named like a sample crop is still user-defined.
    Globals::g_userCrops->AddCropToList("Soybeans (FS)", "bu", 0.8);
    EXPECT_FALSE(NamedCrop("Soybeans (FS)")->IsFullSeasonSoybeans());
    // "Soybeans (DC)" is not on the user list, so it keeps its database class.
    EXPECT_TRUE(NamedCrop("Soybeans (DC)")->IsDoubleCropSoybeans());
}

TEST_F(CropTest, UnknownCropGroupKeepsTheDatabaseMessage) {
    auto crop = NamedCrop("Kudzu");
    EXPECT_EQ(FailureOf([&] { crop->GetCropGroup(); }), "There is no crop group in VALUEs for Kudzu");
    // The thrown text names the crop group, while the log keeps the database's own message, and
    // the two differ.
    EXPECT_EQ(g_logFile.UserMessage(), "There is no data in the Values database for crop Kudzu");
    // The ERA type fails with the same text as GetCropGroup.
    EXPECT_EQ(FailureOf([&] { crop->GetERACropType(); }), "There is no crop group in VALUEs for Kudzu");
}

TEST_F(CropTest, WithinPlanDates) {
    // The plan runs Spring 2006 to Fall 2008.
    EXPECT_TRUE(MakeCrop("Fallow", 2004, "Spring", 2006, "Summer")->IsWithinPlanDates());
    // A crop harvested in Spring 2006 last occupies the season before Spring 2006, so it misses
    // the plan. A crop harvested in Summer 2006 reaches Spring 2006, so it falls within the plan.
    EXPECT_FALSE(MakeCrop("Fallow", 2004, "Spring", 2006, "Spring")->IsWithinPlanDates());
    EXPECT_TRUE(MakeCrop("Fallow", 2008, "Fall", 2009, "Spring")->IsWithinPlanDates());
    // Planting in Fall 2008 touches the plan's last season, while planting in Winter 2008 comes
    // after it.
    EXPECT_FALSE(MakeCrop("Fallow", 2008, "Winter", 2009, "Spring")->IsWithinPlanDates());
}

TEST_F(CropTest, WillGetResidual) {
    EXPECT_FALSE(MakeCrop("Corn (grain)", 2020, "Fall", 2021, "Spring")->WillGetResidual(2020, "Winter"));
    // Ending the crop's harvest in Summer rather than Spring 2021 turns the Winter 2020 answer
    // true. For Spring 2021 the answer stays false even though the crop still spans that season.
    EXPECT_TRUE(MakeCrop("Corn (grain)", 2020, "Fall", 2021, "Summer")->WillGetResidual(2020, "Winter"));
    EXPECT_FALSE(MakeCrop("Corn (grain)", 2020, "Fall", 2021, "Summer")->WillGetResidual(2021, "Spring"));
}

TEST_F(CropTest, CloneIsEqualAndIndependent) {
    auto crop = MakeCrop("Alfalfa (hay), maint.", 2006, "Spring", 2007, "Spring", 4, 80);
    // The balances are multiples of 5, so rounding leaves them alone and the copy's text reads
    // "(20)-15-35".
    crop->SetBalanceData(-20, 15, 35, -10, 5, 30, 40, 12);
    crop->IncrementP2O5RemovalSum(10);
    crop->SetLimeRec(1.5);
    auto copy = crop->Clone();
    const auto tied = [](const CropData& d) {
        // std::tie lets all twelve CropData fields be compared in one assertion.
        return std::tie(d.plantYear, d.plantSeason, d.harvestYear, d.harvestSeason, d.cropName, d.tillage,
                        d.yieldPerAcre, d.nReq, d.pReq, d.kReq, d.pctLegume, d.tillageRequired);
    };
    const CropData original = crop->GetData(), copied = copy->GetData();
    EXPECT_EQ(tied(original), tied(copied));
    EXPECT_EQ(copy->GetBalanceText(), "(20)-15-35");
    double b[6], c[6];
    crop->GetBalanceData(b[0], b[1], b[2], b[3], b[4], b[5]);
    copy->GetBalanceData(c[0], c[1], c[2], c[3], c[4], c[5]);
    EXPECT_THAT(c, testing::ElementsAreArray(b));
    EXPECT_EQ(copy->GetLegumeValue(), crop->GetLegumeValue());
    EXPECT_EQ(copy->GetP2O5RemovalCredit(), crop->GetP2O5RemovalCredit());
    EXPECT_EQ(copy->GetP2O5RemovalSum(), crop->GetP2O5RemovalSum());
    EXPECT_EQ(copy->GetLimeRec(), 1.5);
    // The copy is changed after cloning; the original's lime and name must stay as they were, so
    // these values are not shared.
    copy->SetLimeRec(3);
    copy->SetCropNameAndTillage("Fallow", "No-till");
    EXPECT_EQ(crop->GetLimeRec(), 1.5);
    EXPECT_EQ(crop->GetCropName(), "Alfalfa (hay), maint.");
}

TEST_F(CropTest, CloneOfCropNoLongerInReferenceDataSucceeds) {
    auto crop = MakeCrop("Canola", 2006, "Fall", 2007, "Summer", 40);
    crop->SetLimeRec(0.5);
    const double credit = crop->GetP2O5RemovalCredit();
    // Canola's row is deleted after the crop is made. Clone must not fail on the missing row, and
    // the copy keeps the credit computed while the row existed.
    UseChangedValuesDb("DELETE FROM CropTbl WHERE CropName = 'Canola';");
    std::unique_ptr<CCrop> copy;
    ASSERT_NO_THROW(copy = crop->Clone());
    EXPECT_EQ(copy->GetCropName(), "Canola");
    EXPECT_EQ(copy->GetP2O5RemovalCredit(), credit);
    EXPECT_EQ(copy->GetLimeRec(), 0.5);
}

TEST_F(CropTest, SetPropertiesLooksUpThenOverwritesStoredValues) {
    CCrop crop;
    crop.SetOwner(testsupport::CurrentField());
    // SetProperties runs the look-ups and then stores every value given, so the credit of 99, the
    // sum of 140 and the legume value of 25 replace the computed ones. The balances -12, 3 and 7
    // are not multiples of 5 and come back unrounded. The after-commitment values 1 + 2 + 3 sum to
    // 6.
    crop.SetProperties({.data = {2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 150, 160, 40, 60, 0, true},
                        .nBal = -12,
                        .pBal = 3,
                        .kBal = 7,
                        .legumeValue = 25,
                        .nBalAfterCom = 1,
                        .pBalAfterCom = 2,
                        .kBalAfterCom = 3,
                        .legumeCredit = 4,
                        .residualNCredit = 5,
                        .p2o5RemovalCredit = 99,
                        .p2o5RemovalSum = 140});
    double n = 0, p = 0, k = 0, nAfter = 0, pAfter = 0, kAfter = 0;
    crop.GetBalanceData(n, p, k, nAfter, pAfter, kAfter);
    EXPECT_EQ(n, -12);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(k, 7);
    EXPECT_EQ(nAfter + pAfter + kAfter, 6);
    EXPECT_EQ(crop.GetLegumeValue(), 25);
    EXPECT_EQ(crop.GetP2O5RemovalCredit(), 99);
    EXPECT_EQ(crop.GetP2O5RemovalSum(), 140);
    // The look-ups of SetData run first: an unknown crop fails.
    CCrop unknown;
    unknown.SetOwner(testsupport::CurrentField());
    // This message differs from the ones GetCropGroup gives for the same unknown crop.
    EXPECT_EQ(
        FailureOf([&] {
            unknown.SetProperties({.data = {2006, "Spring", 2006, "Fall", "Kudzu", "Tilled", 1, 0, 0, 0, 0, false},
                                   .nBal = 0,
                                   .pBal = 0,
                                   .kBal = 0,
                                   .legumeValue = 0,
                                   .nBalAfterCom = 0,
                                   .pBalAfterCom = 0,
                                   .kBalAfterCom = 0,
                                   .legumeCredit = 0,
                                   .residualNCredit = 0,
                                   .p2o5RemovalCredit = 0,
                                   .p2o5RemovalSum = 0});
        }),
        "There is no data in the VALUES database for Kudzu");
}
