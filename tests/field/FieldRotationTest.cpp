/*
 * Tests how a field's crop rotation is built, queried, changed, copied and replaced. The fixture
 * registers bell peppers as a user crop and sets the plan span to Spring 2020 through Winter 2025.
 * It then builds a sample field that each test fills through one of two helpers. Add goes through
 * CField::AddCrop, which can expand one entry into establishment, maintenance, repeated or double
 * crops. AddSingle hands exactly one crop to the rotation directly. The Rotation helper renders
 * crops as "name Sp20-Fa20" strings, and failures are compared by the message FailureOf captures.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "support/SqlFixture.h"

#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "field/SoilTest.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::FailureOf;

namespace {

// The fixture shares the globals g_userCrops and g_valuesDb with the code under test, and some
// tests replace or extend them.
class FieldRotationTest : public testsupport::ModelTest {
protected:
    // ModelTest::SetUp must run first, because the user crop list and plan span set here live in
    // the globals it prepares.
    void SetUp() override {
        ModelTest::SetUp();
        // Tests that plant "Peppers, bell" need it in the user crop list, or the crop is unknown
        // to the rotation.
        Globals::g_userCrops->AddCropToList("Peppers, bell", "bushels", 0.25);
        // This span bounds how far maintenance crops extend and which date GetLastDateWithCrop can
        // report; single tests narrow it again.
        SetPlanSpan(2020, "Spring", 2025, "Winter");
        // The sample field is named F1, which appears in the GetCropInfo failure message.
        m_field = testsupport::SampleField(
            {.planName = "2020 Plan", .prevManure = {"Dairy/Beef", 10, "rare (0-1x)", 9, 4, 5, 10}});
    }

    // Adds one crop as the crop dialog does, with a yield of 100 and the
    // needs 120-40-60.
    void Add(const std::string& name, std::int32_t plantYear, const std::string& plantSeason, std::int32_t harvestYear,
             const std::string& harvestSeason, double lime = 0) {
        // Field order of the crop data, as ModifyCrop confirms: plant year and season, harvest
        // year and season, name, tillage, yield, N, P, K, legume percent, tillage required. The
        // lime recommendation follows the braces.
        m_field->AddCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, name, "Tilled", 100, 120, 40, 60, 0, false}, lime});
    }
    // Unlike Add, this skips AddCrop's expansion, so a span such as Fall 2021 to Summer 2022 is
    // stored as a single crop instead of being judged as multi-year; tests use it to place crops
    // that block or surround others.
    void AddSingle(const std::string& name, std::int32_t plantYear, const std::string& plantSeason,
                   std::int32_t harvestYear, const std::string& harvestSeason) {
        m_field->Rotation().AddSingleCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, name, "Tilled", 100, 120, 40, 60, 0, false}, 0});
    }

    // Builds the short date form used in expectations, e.g. 2021 and "Fall" give "Fa21".
    static std::string Abbrev(std::int32_t year, const std::string& season) {
        // Adding 100 then dropping the first digit zero-pads the year: 2005 gives 105, then "05";
        // 2020 gives 120, then "20".
        const std::string twoDigits = std::to_string(100 + year % 100).substr(1);
        return Globals::ConvertSeasonToAbbrev(season) + twoDigits;
    }

    // The rotation as "name Sp20-Fa20" lines, in rotation order.
    static std::vector<std::string> Rotation(const CField& field) {
        // GetCrops fills three parallel vectors, one entry per crop in rotation order, and reports
        // how many entries are valid.
        std::vector<std::int32_t> years;
        std::vector<std::string> seasons, names;
        std::int32_t count = 0;
        // The loop is bounded by count, not by vector size, because GetCrops can leave stale
        // entries in the vectors when the rotation is empty (see CropsListView).
        field.GetCrops(years, seasons, names, count);
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < count; ++i) {
            // Crops are looked up by their plant date, which is the key GetCropInfo uses; only the
            // harvest date is taken from the result.
            const CropData crop = field.GetCropInfo(years[i], seasons[i]).data;
            lines.push_back(names[i] + " " + Abbrev(years[i], seasons[i]) + "-" +
                            Abbrev(crop.harvestYear, crop.harvestSeason));
        }
        return lines;
    }
    // Shorthand for the fixture's own field, so tests can compare Rotation() with Rotation(other).
    std::vector<std::string> Rotation() const { return Rotation(*m_field); }

    // Turns crop pointers into names so ElementsAre can check both membership and order.
    static std::vector<std::string> Names(const std::vector<CCrop*>& crops) {
        std::vector<std::string> names;
        for (const CCrop* crop : crops) names.push_back(crop->GetCropName());
        return names;
    }

    // Owned by the fixture and rebuilt in every SetUp, so no crops carry over between tests.
    std::unique_ptr<CField> m_field;
};

}  // namespace

// An establishment crop planted in Fall runs only to the next Spring. From there, AddCrop adds one
// Spring-to-Spring maintenance crop per year until the requested harvest in Spring 2024, giving
// three maintenance crops.
TEST_F(FieldRotationTest, EstablishmentCropExpandsIntoYearlyMaintenanceCrops) {
    Add("Alfalfa (hay), estab.", 2020, "Fall", 2024, "Spring");
    EXPECT_THAT(Rotation(), ElementsAre("Alfalfa (hay), estab. Fa20-Sp21", "Alfalfa (hay), maint. Sp21-Sp22",
                                        "Alfalfa (hay), maint. Sp22-Sp23", "Alfalfa (hay), maint. Sp23-Sp24"));
}

// Planted in Spring, the establishment crop lasts a full year (Sp20 to Sp21). The last maintenance
// crop ends at the requested Summer 2022 harvest, not at the following Spring.
TEST_F(FieldRotationTest, EstablishmentCropPlantedInSpringGetsAFullYear) {
    Add("Alfalfa (hay), estab.", 2020, "Spring", 2022, "Summer");
    EXPECT_THAT(Rotation(), ElementsAre("Alfalfa (hay), estab. Sp20-Sp21", "Alfalfa (hay), maint. Sp21-Sp22",
                                        "Alfalfa (hay), maint. Sp22-Su22"));
}

// The requested harvest is Spring 2024, but the plan ends in Fall 2022, so the second maintenance
// crop is cut to end at Fa22.
TEST_F(FieldRotationTest, MaintenanceCropsStopAtThePlansLastDate) {
    SetPlanSpan(2020, "Spring", 2022, "Fall");
    Add("Alfalfa (hay), estab.", 2020, "Fall", 2024, "Spring");
    EXPECT_THAT(Rotation(), ElementsAre("Alfalfa (hay), estab. Fa20-Sp21", "Alfalfa (hay), maint. Sp21-Sp22",
                                        "Alfalfa (hay), maint. Sp22-Fa22"));
    // The plan's last season itself has no crop.
    EXPECT_EQ(m_field->GetCropAtDate(2022, "Fall"), nullptr);
}

// Corn from Spring to Fall 2022 blocks the maintenance crop that would start in Spring 2022.
// AddCrop reports the collision but does not roll back, so the establishment crop and the first
// maintenance crop stay.
TEST_F(FieldRotationTest, FailingMaintenanceCropKeepsTheCropsAlreadyAdded) {
    AddSingle("Corn (grain)", 2022, "Spring", 2022, "Fall");
    EXPECT_EQ(FailureOf([&] { Add("Alfalfa (hay), estab.", 2020, "Fall", 2024, "Spring"); }),
              "This crop would collide with another crop already defined in the field's rotation.");
    EXPECT_THAT(Rotation(), ElementsAre("Alfalfa (hay), estab. Fa20-Sp21", "Alfalfa (hay), maint. Sp21-Sp22",
                                        "Corn (grain) Sp22-Fa22"));
}

// A maintenance crop planted in Summer first runs to the next Spring, then repeats Spring to
// Spring. The expected list ends at Sp24, one year past the requested Spring 2023 harvest.
TEST_F(FieldRotationTest, RepeatableCropRepeatsToTheSpringAfterItsHarvest) {
    Add("Alfalfa (hay), maint.", 2020, "Summer", 2023, "Spring");
    EXPECT_THAT(Rotation(), ElementsAre("Alfalfa (hay), maint. Su20-Sp21", "Alfalfa (hay), maint. Sp21-Sp22",
                                        "Alfalfa (hay), maint. Sp22-Sp23", "Alfalfa (hay), maint. Sp23-Sp24"));
}

// As with establishment crops, the repetitions added before the colliding corn remain after the
// failure.
TEST_F(FieldRotationTest, RepeatedCropCollisionKeepsEarlierRepetitions) {
    AddSingle("Corn (grain)", 2022, "Spring", 2022, "Fall");
    EXPECT_EQ(FailureOf([&] { Add("Alfalfa (hay), maint.", 2020, "Summer", 2023, "Spring"); }),
              "This crop would collide with another crop already defined in the field's rotation.");
    EXPECT_THAT(Rotation(), ElementsAre("Alfalfa (hay), maint. Su20-Sp21", "Alfalfa (hay), maint. Sp21-Sp22",
                                        "Corn (grain) Sp22-Fa22"));
}

TEST_F(FieldRotationTest, RepeatableCropInASeasonWithoutCountStops) {
    // Fallow lasts 0 seasons when planted in Winter.
    EXPECT_EQ(FailureOf([&] { Add("Fallow", 2020, "Winter", 2022, "Winter"); }),
              "Fallow is not a valid choice as a multi-year crop");
    // The same text also goes to the log as the user message, not only into the failure.
    EXPECT_EQ(g_logFile.UserMessage(), "Fallow is not a valid choice as a multi-year crop");
    // Nothing is added when the crop cannot repeat.
    EXPECT_FALSE(m_field->HasCrops());
}

TEST_F(FieldRotationTest, SpanDecidesBetweenSingleAndRepeatedCrop) {
    // Four seasons is a single crop, five a multi-year crop.
    Add("Corn (grain)", 2020, "Spring", 2021, "Spring");
    // Spring 2020 to Spring 2021 is four seasons and is kept as one crop.
    EXPECT_THAT(Rotation(), ElementsAre("Corn (grain) Sp20-Sp21"));
    // Spring 2021 to Summer 2022 is five seasons, which makes it a multi-year request; corn is
    // rejected as not repeatable, and so are the user-listed bell peppers.
    EXPECT_EQ(FailureOf([&] { Add("Corn (grain)", 2021, "Spring", 2022, "Summer"); }),
              "Corn (grain) is not a valid choice as a multi-year crop");
    EXPECT_EQ(FailureOf([&] { Add("Peppers, bell", 2021, "Spring", 2022, "Summer"); }),
              "Peppers, bell is not a valid choice as a multi-year crop");
    // Neither rejected request changed the rotation.
    EXPECT_THAT(Rotation(), ElementsAre("Corn (grain) Sp20-Sp21"));
}

TEST_F(FieldRotationTest, UnknownCropIsNotAdded) {
    // An unknown name raises RunTimeError itself rather than a captured failure message, and
    // nothing is stored.
    EXPECT_THROW(Add("Kudzu", 2020, "Spring", 2020, "Fall"), RunTimeError);
    EXPECT_FALSE(m_field->HasCrops());
}

TEST_F(FieldRotationTest, DoubleCropGetsSecondCropAfterTheFirstSummer) {
    // The requested 2099 harvest does not shape the result. The pair becomes wheat from Fall 2020
    // to Summer 2021, then soybeans from that Summer to Fall.
    Add("Wheat/Soybeans (DC)", 2020, "Fall", 2099, "Spring");
    EXPECT_THAT(Rotation(), ElementsAre("Wheat (grain) Fa20-Su21", "Soybeans (DC) Su21-Fa21"));
    // Add passed a legume share of 0, so the second crop's 100 percent comes from the double-crop
    // expansion.
    EXPECT_EQ(m_field->GetCropInfo(2021, "Summer").data.pctLegume, 100);
}

TEST_F(FieldRotationTest, DoubleCropAtThePlansEndGetsOnlyTheFirstCrop) {
    // The plan ends in Spring 2021, before the Summer when the second crop would be planted.
    SetPlanSpan(2020, "Spring", 2021, "Spring");
    Add("Wheat/Soybeans (DC)", 2020, "Fall", 2021, "Summer");
    // Only the wheat is kept, and its harvest is cut to the plan's last season.
    EXPECT_THAT(Rotation(), ElementsAre("Wheat (grain) Fa20-Sp21"));
    // A double crop planted after the plan's last season is rejected with the plan-span message.
    EXPECT_EQ(FailureOf([&] { Add("Barley/Soybeans (DC)", 2021, "Fall", 2022, "Summer"); }),
              "Fall 2021 is not within the plan's time span.");
}

// Soybeans from Summer 2021 to Winter 2022 overlap both the corn (present until Fall 2021) and the
// wheat, so they are rejected and the two crops stay as they were.
TEST_F(FieldRotationTest, PeriodTest) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    AddSingle("Wheat (grain)", 2021, "Fall", 2022, "Spring");
    EXPECT_EQ(FailureOf([&] { AddSingle("Soybeans (DC)", 2021, "Summer", 2022, "Winter"); }),
              "This crop would collide with another crop already defined in the field's rotation.");
    EXPECT_THAT(Rotation(), ElementsAre("Corn (grain) Sp21-Fa21", "Wheat (grain) Fa21-Sp22"));
}

TEST_F(FieldRotationTest, ZeroLengthCropFitsAnywhereAndIsNeverPresent) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    // Fallow from Spring to Spring 2021 has zero length and is accepted even though corn is
    // planted at the same date.
    AddSingle("Fallow", 2021, "Spring", 2021, "Spring");
    // Planted at the same date it stands after the crop already there.
    std::vector<std::int32_t> years;
    std::vector<std::string> seasons, names;
    std::int32_t count = 0;
    // GetCrops lists the zero-length crop after the crop sharing its plant date.
    m_field->GetCrops(years, seasons, names, count);
    EXPECT_THAT(names, ElementsAre("Corn (grain)", "Fallow"));
    // GetCropAtDate reports the corn, never the zero-length fallow.
    EXPECT_EQ(m_field->GetCropAtDate(2021, "Spring")->GetCropName(), "Corn (grain)");
    AddSingle("Fallow", 2023, "Fall", 2023, "Fall");
    // Even alone, a zero-length crop is not present at its own date.
    EXPECT_EQ(m_field->GetCropAtDate(2023, "Fall"), nullptr);
}

TEST_F(FieldRotationTest, CropsAreKeptInPlantDateOrder) {
    // Crops are added out of order; the rotation returns them sorted by plant date.
    AddSingle("Corn (grain)", 2022, "Spring", 2022, "Fall");
    AddSingle("Wheat (grain)", 2020, "Fall", 2021, "Summer");
    AddSingle("Soybeans (FS)", 2021, "Summer", 2021, "Winter");
    EXPECT_THAT(Rotation(),
                ElementsAre("Wheat (grain) Fa20-Su21", "Soybeans (FS) Su21-Wi21", "Corn (grain) Sp22-Fa22"));
}

TEST_F(FieldRotationTest, ModifyCrop) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    AddSingle("Wheat (grain)", 2021, "Fall", 2022, "Summer");
    // ModifyCrop finds the crop by its old plant date, Spring 2021, and moves it to Summer 2022.
    // That is the wheat's harvest season, and it does not collide because a crop is not present in
    // its harvest season.
    m_field->ModifyCrop(2021, "Spring",
                        {{2022, "Summer", 2022, "Fall", "Soybeans (FS)", "No-till", 50, 0, 30, 70, 100, true}, 1.5});
    // The moved crop now sorts after the wheat.
    EXPECT_THAT(Rotation(), ElementsAre("Wheat (grain) Fa21-Su22", "Soybeans (FS) Su22-Fa22"));
    const RotationCrop info = m_field->GetCropInfo(2022, "Summer");
    EXPECT_EQ(info.data.tillage, "No-till");
    EXPECT_EQ(info.data.yieldPerAcre, 50);
    EXPECT_EQ(info.data.pctLegume, 100);
    // N, P and K of 0, 30 and 70 sum to 100.
    EXPECT_EQ(info.data.nReq + info.data.pReq + info.data.kReq, 100);
    EXPECT_TRUE(info.data.tillageRequired);
    EXPECT_EQ(info.limeRec, 1.5);
}

TEST_F(FieldRotationTest, FailedModificationsLeaveTheRotationUnchanged) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    AddSingle("Wheat (grain)", 2021, "Fall", 2022, "Summer");
    const auto before = Rotation();
    // Stretching the corn to Spring 2022 would overlap the wheat planted in Fall 2021.
    EXPECT_EQ(FailureOf([&] {
                  m_field->ModifyCrop(
                      2021, "Spring",
                      {{2021, "Spring", 2022, "Spring", "Corn (grain)", "Tilled", 1, 1, 1, 1, 0, false}, 0});
              }),
              "The crop's new plant and harvest dates will collide with another crop in the field's rotation.");
    EXPECT_EQ(Rotation(), before);
    // No crop is planted in Summer 2021, so there is nothing to modify.
    EXPECT_EQ(FailureOf([&] {
                  m_field->ModifyCrop(
                      2021, "Summer",
                      {{2023, "Spring", 2023, "Fall", "Corn (grain)", "Tilled", 1, 1, 1, 1, 0, false}, 0});
              }),
              "There is no crop at Summer-2021 to modify.");
    EXPECT_EQ(Rotation(), before);
    // A crop the reference data does not know goes back as it was.
    EXPECT_EQ(FailureOf([&] {
                  m_field->ModifyCrop(2021, "Spring",
                                      {{2023, "Spring", 2023, "Fall", "Kudzu", "No-till", 1, 1, 1, 1, 0, true}, 2});
              }),
              "There is no data in the VALUES database for Kudzu");
    // Even after the Kudzu failure, order and dates match the snapshot taken before the first
    // attempt.
    EXPECT_EQ(Rotation(), before);
    const CCrop* corn = m_field->GetCropAtDate(2021, "Spring");
    ASSERT_NE(corn, nullptr);
    // The corn's own data is unchanged too, not just its place in the rotation.
    EXPECT_EQ(corn->GetTillage(), "Tilled");
    // The removal credit still matches the value the original corn has in the copy test.
    EXPECT_DOUBLE_EQ(corn->GetP2O5RemovalCredit(), 37);
}

TEST_F(FieldRotationTest, RemoveCrop) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    AddSingle("Wheat (grain)", 2021, "Fall", 2022, "Summer");
    // RemoveCrop, like ModifyCrop, takes the crop's plant date; Summer 2021 is inside the corn's
    // span but is not a plant date.
    EXPECT_EQ(FailureOf([&] { m_field->RemoveCrop(2021, "Summer"); }),
              "There is no crop planted 2021-Summer to remove.");
    m_field->RemoveCrop(2021, "Spring");
    EXPECT_THAT(Rotation(), ElementsAre("Wheat (grain) Fa21-Su22"));
}

TEST_F(FieldRotationTest, GetCropInfoOfAMissingCrop) {
    // The failure message names the field and the requested date.
    EXPECT_EQ(FailureOf([&] { m_field->GetCropInfo(2021, "Spring"); }), "There is no crop in F1 in 2021-Spring");
}

TEST_F(FieldRotationTest, DateQueries) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    AddSingle("Wheat (grain)", 2021, "Fall", 2022, "Summer");
    // At its harvest season a crop is no longer present; the next one is.
    EXPECT_EQ(m_field->GetCropAtDate(2021, "Fall")->GetCropName(), "Wheat (grain)");
    // Summer 2022 is the wheat's harvest season and nothing follows it.
    EXPECT_EQ(m_field->GetCropAtDate(2022, "Summer"), nullptr);
    EXPECT_TRUE(m_field->IsCropPresentAtDate(2021, "Summer", "Corn (grain)"));
    // Crop names are matched case-sensitively.
    EXPECT_FALSE(m_field->IsCropPresentAtDate(2021, "Summer", "corn (grain)"));
    // A crop is not present in its harvest season.
    EXPECT_FALSE(m_field->IsCropPresentAtDate(2022, "Summer", "Wheat (grain)"));
    EXPECT_TRUE(m_field->Rotation().IsCropPlantedInYear("Wheat (grain)", 2021));
    // Wheat is planted only in 2021; being harvested in 2022 does not count as planted that year.
    EXPECT_FALSE(m_field->Rotation().IsCropPlantedInYear("Wheat (grain)", 2022));
    std::vector<CCrop*> crops;
    m_field->GetCropsPlantedInYear(2021, crops);
    EXPECT_THAT(Names(crops), ElementsAre("Corn (grain)", "Wheat (grain)"));
    // The returned pointers are the rotation's own crops, not copies.
    EXPECT_EQ(crops[0], m_field->GetCropAtDate(2021, "Spring"));
    // The vector still holds two crops from the previous call; the check below shows it is cleared
    // when no crop is planted.
    m_field->GetCropsPlantedInYear(2022, crops);
    EXPECT_THAT(crops, IsEmpty());
}

TEST_F(FieldRotationTest, LastDateWithCrop) {
    std::int32_t year = 0;
    std::string season;
    // With no crops, the reported date is the plan's first season.
    m_field->GetLastDateWithCrop(year, season);
    EXPECT_EQ(Abbrev(year, season), "Sp20");
    AddSingle("Wheat (grain)", 2021, "Fall", 2022, "Summer");
    m_field->GetLastDateWithCrop(year, season);
    // The wheat is harvested in Summer 2022, so the last season with a crop is the one before,
    // Spring 2022.
    EXPECT_EQ(Abbrev(year, season), "Sp22");
    // Seasons after the plan do not count.
    AddSingle("Corn (grain)", 2025, "Fall", 2026, "Fall");
    m_field->GetLastDateWithCrop(year, season);
    // The corn runs past the plan's last season, Winter 2025, so the result is clipped to that
    // season.
    EXPECT_EQ(Abbrev(year, season), "Wi25");
}

TEST_F(FieldRotationTest, BuildCropHistory) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    // The first balance argument is -20, which appears below as "(20)".
    m_field->GetCropAtDate(2021, "Spring")->SetBalanceData(-20, 0, 35, 0, 0, 0, 0, 0);
    // The history has one entry per season from Spring to Winter 2021, inclusive.
    const std::vector<CropHistoryEntry> history = m_field->BuildCropHistory(2021, "Spring", 2021, "Winter");
    ASSERT_EQ(history.size(), 4u);
    std::vector<std::string> labels, names, balances;
    for (const CropHistoryEntry& entry : history) {
        labels.push_back(entry.label);
        names.push_back(entry.season.cropName);
        balances.push_back(entry.season.balanceText);
    }
    EXPECT_THAT(labels, ElementsAre("Sp-2021", "Su-2021", "Fa-2021", "Wi-2021"));
    // Fall is the corn's harvest season, so Fall and Winter show no crop and no balance.
    EXPECT_THAT(names, ElementsAre("Corn (grain)", "Corn (grain)", "", ""));
    EXPECT_THAT(balances, ElementsAre("(20)-0-35", "(20)-0-35", "", ""));
    // A start after the end gives an empty history.
    EXPECT_THAT(m_field->BuildCropHistory(2021, "Fall", 2021, "Spring"), IsEmpty());
}

TEST_F(FieldRotationTest, CopyOfRotationDropsBalancesAndLime) {
    Add("Corn (grain)", 2021, "Spring", 2021, "Fall", 1.5);
    CCrop* corn = m_field->GetCropAtDate(2021, "Spring");
    corn->SetBalanceData(-20, 5, 35, 1, 2, 3, 4, 5);
    corn->IncrementP2O5RemovalSum(10);
    // The copies are new objects owned by the returned pointers.
    auto copies = m_field->GetCopyOfRotation();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].get(), corn);
    EXPECT_EQ(copies[0]->GetCropName(), "Corn (grain)");
    // Balances, lime recommendation and P2O5 removal sum are reset on the copy, while the removal
    // credit is kept.
    EXPECT_EQ(copies[0]->GetBalanceText(), "0-0-0");
    EXPECT_EQ(copies[0]->GetLimeRec(), 0);
    EXPECT_EQ(copies[0]->GetP2O5RemovalSum(), 0);
    EXPECT_DOUBLE_EQ(copies[0]->GetP2O5RemovalCredit(), 37);
    // Copying leaves the source crop's lime untouched.
    EXPECT_EQ(corn->GetLimeRec(), 1.5);
}

TEST_F(FieldRotationTest, ReplaceRotation) {
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    // A null list is rejected, and the current rotation stays in place.
    EXPECT_EQ(FailureOf([&] { m_field->ReplaceRotation(nullptr); }),
              "Cannot replace a field's rotation with an undefined crop list.");
    EXPECT_THAT(Rotation(), ElementsAre("Corn (grain) Sp21-Fa21"));
    // A standalone field needs an owner set before crops can be added to it.
    CField other;
    other.SetOwner(testsupport::CurrentFarm());
    other.Rotation().AddSingleCrop(
        {{2020, "Fall", 2021, "Summer", "Wheat (grain)", "Tilled", 60, 90, 30, 40, 0, false}, 0});
    other.Rotation().AddSingleCrop(
        {{2022, "Spring", 2022, "Fall", "Peppers, bell", "Tilled", 300, 100, 50, 80, 0, false}, 0});
    auto crops = other.GetCopyOfRotation();
    // The copies are passed in; the source field keeps its own crops, as the next check shows.
    m_field->ReplaceRotation(&crops);
    EXPECT_THAT(Rotation(), ElementsAre("Wheat (grain) Fa20-Su21", "Peppers, bell Sp22-Fa22"));
    EXPECT_THAT(Rotation(other), ElementsAre("Wheat (grain) Fa20-Su21", "Peppers, bell Sp22-Fa22"));
    double n = 0, p = 0, k = 0;
    m_field->GetCropAtDate(2022, "Spring")->GetNeeds(n, p, k);
    // The replaced pepper crop keeps the needs given to the source: 100 + 50 + 80 = 230.
    EXPECT_EQ(n + p + k, 230);
}

// A rotation copied from a field without lime need onto a field of low
// buffer pH: every copy gets the recommendation of its new field at its own
// plant date (none before the field's first soil test), whatever lime the
// original carried, as the crops of a plan file read without one get.
TEST_F(FieldRotationTest, ACopiedRotationTakesTheLimeRecommendationsOfItsNewField) {
    // The lime tables must be loaded before CalcLimeRecommendation can produce any value.
    Globals::g_valuesDb->LoadLimeTables();
    // Each soil test is dated Spring of the given year; only pH and buffer pH vary between fields.
    const auto addTest = [](CField& field, std::int32_t year, double pH, double bufferpH) {
        auto test = std::make_unique<CSoilTest>();
        test->SetTestData({year, "Spring", pH, 40, 120, "Jarquell", "M", "M", false, bufferpH});
        field.AddSoilTest(std::move(test));
    };
    // The target field's only soil test is in 2021, after the wheat's Fall 2020 plant date.
    addTest(*m_field, 2021, 5.5, 6.25);
    CField other;
    other.SetOwner(testsupport::CurrentFarm());
    addTest(other, 2020, 6.6, 6.9);
    // The source wheat carries 1.5 tons of lime, which must not reach the copy.
    other.Rotation().AddSingleCrop(
        {{2020, "Fall", 2021, "Spring", "Wheat (grain)", "Tilled", 60, 90, 30, 40, 0, false}, 1.5});
    other.Rotation().AddSingleCrop(
        {{2021, "Spring", 2021, "Fall", "Corn (grain)", "Tilled", 150, 150, 30, 40, 0, false}, 0});
    other.Rotation().AddSingleCrop(
        {{2022, "Spring", 2022, "Fall", "Peppers, bell", "Tilled", 300, 100, 50, 80, 0, false}, 0});
    auto crops = other.GetCopyOfRotation();
    m_field->ReplaceRotation(&crops);

    struct Case {
        std::int32_t year;
        const char* season;
        const char* crop;
        bool limed;
    };
    for (const Case& c : {Case{2020, "Fall", "Wheat (grain)", false}, Case{2021, "Spring", "Corn (grain)", true},
                          Case{2022, "Spring", "Peppers, bell", true}}) {
        const CCrop* crop = m_field->GetCropAtDate(c.year, c.season);
        ASSERT_NE(crop, nullptr) << c.crop;
        ASSERT_EQ(crop->GetCropName(), c.crop);
        double expected = -1;
        // The expected value is computed for the target field at the crop's own plant date, then
        // compared with both the stored recommendation and what GetLimeRecForDate shows.
        m_field->CalcLimeRecommendation(c.crop, c.year, c.season, expected);
        EXPECT_EQ(expected > 0, c.limed) << c.crop;
        EXPECT_EQ(crop->GetLimeRec(), expected) << c.crop;
        double shown = -1;
        m_field->GetLimeRecForDate(c.year, c.season, shown);
        EXPECT_EQ(shown, expected) << c.crop;
    }
    // Replacement leaves the source crops' lime as it was.
    EXPECT_EQ(other.GetCropAtDate(2020, "Fall")->GetLimeRec(), 1.5);
}

TEST_F(FieldRotationTest, SpecialtyCropsUsedAreListedOnce) {
    // Pumpkins is added to the user crop list, as bell peppers were in SetUp.
    Globals::g_userCrops->AddCropToList("Pumpkins", "tons", 1.5);
    // Bell peppers are planted three years running but must be listed once.
    for (std::int32_t year : {2020, 2021, 2022}) AddSingle("Peppers, bell", year, "Spring", year, "Fall");
    AddSingle("Corn (grain)", 2023, "Spring", 2023, "Fall");
    AddSingle("Pumpkins", 2024, "Spring", 2024, "Fall");
    std::vector<std::string> names;
    std::int32_t count = 0;
    m_field->GetSpecialtyCropsUsed(names, count);
    // Corn is not in the user crop list and is left out; names follow first use.
    EXPECT_EQ(count, 2);
    EXPECT_THAT(names, ElementsAre("Peppers, bell", "Pumpkins"));
}

TEST_F(FieldRotationTest, YearQueries) {
    SetPlanSpan(2021, "Summer", 2023, "Fall");
    // Wheat is planted and harvested before the plan starts in Summer 2021.
    AddSingle("Wheat (grain)", 2019, "Fall", 2020, "Summer");   // before the plan
    AddSingle("Barley (grain)", 2020, "Fall", 2021, "Summer");  // ends the season before the plan
    AddSingle("Corn (grain)", 2021, "Summer", 2021, "Fall");
    AddSingle("Rye (cover crop)", 2021, "Winter", 2022, "Spring");
    AddSingle("Soybeans (FS)", 2023, "Winter", 2024, "Summer");  // after the plan
    std::vector<CCrop*> crops;
    m_field->Rotation().GetCropsInYear(2021, crops);
    // GetCropsInYear also includes barley, which is harvested in 2021 but planted in 2020.
    EXPECT_THAT(Names(crops), ElementsAre("Barley (grain)", "Corn (grain)", "Rye (cover crop)"));
    m_field->Rotation().GetCropsPresentInYear(2021, crops);
    // Barley is left out here because Summer 2021 is both its harvest season and the plan's first
    // season.
    EXPECT_THAT(Names(crops), ElementsAre("Corn (grain)", "Rye (cover crop)"));
    m_field->Rotation().GetCropsInYear(2020, crops);
    // Crops from before the plan are still returned by year.
    EXPECT_THAT(Names(crops), ElementsAre("Wheat (grain)", "Barley (grain)"));
    m_field->Rotation().GetCropsPresentInYear(2023, crops);
    // The soybeans are planted in Winter 2023, after the plan's last season, so none are present
    // that year.
    EXPECT_THAT(crops, IsEmpty());
    m_field->Rotation().GetCropsInYear(2023, crops);
    EXPECT_THAT(Names(crops), ElementsAre("Soybeans (FS)"));
    EXPECT_TRUE(m_field->Rotation().CropsPresentInYear(2021));
    EXPECT_TRUE(m_field->Rotation().CropsPresentInYear(2023));
    // Crops wholly before the plan do not count as present.
    EXPECT_FALSE(m_field->Rotation().CropsPresentInYear(2020));
    EXPECT_FALSE(m_field->Rotation().CropsPresentInYear(2024));
    // Every year at once gives what each year gives.
    const std::vector<std::vector<CCrop*>> byYear = m_field->Rotation().CropsPresentByYear(2020, 2023);
    ASSERT_EQ(byYear.size(), 4u);
    for (std::int32_t year = 2020; year <= 2023; ++year) {
        m_field->Rotation().GetCropsPresentInYear(year, crops);
        EXPECT_EQ(byYear[static_cast<std::size_t>(year - 2020)], crops) << year;
    }
    EXPECT_THAT(Names(byYear[1]), ElementsAre("Corn (grain)", "Rye (cover crop)"));
}

TEST_F(FieldRotationTest, CropsListView) {
    // The vectors are seeded with stale values so the test can show what GetCrops does with an
    // empty rotation.
    std::vector<std::int32_t> years{7};
    std::vector<std::string> seasons{"x"}, names{"x"};
    std::int32_t count = 9;
    m_field->GetCrops(years, seasons, names, count);
    // Count is set to 0, but the vectors are not cleared.
    EXPECT_EQ(count, 0);
    EXPECT_THAT(names, ElementsAre("x"));
    AddSingle("Wheat (grain)", 2020, "Fall", 2021, "Summer");
    AddSingle("Corn (grain)", 2020, "Spring", 2020, "Fall");
    m_field->GetCrops(years, seasons, names, count);
    EXPECT_EQ(count, 2);
    // Corn (Spring 2020) sorts before wheat (Fall 2020) even though it was added second.
    EXPECT_THAT(years, ElementsAre(2020, 2020));
    EXPECT_THAT(seasons, ElementsAre("Spring", "Fall"));
    EXPECT_THAT(names, ElementsAre("Corn (grain)", "Wheat (grain)"));
}

TEST_F(FieldRotationTest, AcreageFollowsTheFirstCrop) {
    m_field->SetData(
        {.fieldName = "F1",
         .fieldNumber = "12",
         .farmName = "Home Farm",
         .planName = "2020 Plan",
         .tractName = "T1",
         .location = "Tidemoor",
         .acres = 40,
         .usableAcres = 30,
         .artificiallyDrained = false,
         .floodPlain = false,
         .adjacentToWaterways = false,
         .irrigated = false,
         .sinkHoles = false,
         .prevManure =
             {.type = "Dairy/Beef", .rate = 10, .freq = "rare (0-1x)", .tkn = 9, .nh4 = 4, .p2o5 = 5, .k2o = 10},
         .prevCropName = "None",
         .prevCropLegumePct = 0,
         .prevCropTillage = "Tilled"});
    std::string use;
    double acres = 1;
    // Without crops, the use is "Other" with 0 acres, even though the field has 40 acres.
    m_field->GetAcreageUse(use, acres);
    EXPECT_EQ(use, "Other");
    EXPECT_EQ(acres, 0);
    double crop = 1, hay = 1, pasture = 1, other = 1;
    m_field->GetAcreageSummary(crop, hay, pasture, other);
    EXPECT_EQ(crop + hay + pasture + other, 0);
    AddSingle("Alfalfa (hay), maint.", 2020, "Spring", 2021, "Spring");
    AddSingle("Corn (grain)", 2021, "Spring", 2021, "Fall");
    m_field->GetAcreageUse(use, acres);
    EXPECT_EQ(use, "Hay");
    // Use follows the first crop, alfalfa for hay, and counts all 40 acres, not the 30 usable
    // ones.
    EXPECT_EQ(acres, 40);
    m_field->GetAcreageSummary(crop, hay, pasture, other);
    EXPECT_EQ(hay, 40);
    EXPECT_EQ(crop + pasture + other, 0);
    m_field->RemoveCrop(2020, "Spring");
    // After the alfalfa is removed, bell peppers planted in 2019, before the plan starts, become
    // the first crop; they count as "Other" ahead of the corn.
    AddSingle("Peppers, bell", 2019, "Spring", 2019, "Fall");
    m_field->GetAcreageSummary(crop, hay, pasture, other);
    EXPECT_EQ(other, 40);
    EXPECT_EQ(crop + hay + pasture, 0);
    // A child field counts under its own first crop with its own acres.
    auto child = std::make_unique<CField>();
    child->SetOwner(testsupport::CurrentFarm());
    child->SetData({.fieldName = "F1a",
                    .fieldNumber = "13",
                    .farmName = "Home Farm",
                    .planName = "2020 Plan",
                    .tractName = "T1",
                    .location = "Tidemoor",
                    .acres = 7,
                    .usableAcres = 5,
                    .artificiallyDrained = false,
                    .floodPlain = false,
                    .adjacentToWaterways = false,
                    .irrigated = false,
                    .sinkHoles = false,
                    .prevManure = {},
                    .prevCropName = "None",
                    .prevCropLegumePct = 0,
                    .prevCropTillage = "Tilled"});
    child->Rotation().AddSingleCrop(
        {{2020, "Spring", 2021, "Spring", "Bermudagrass pasture, maint.", "Tilled", 3, 0, 0, 0, 0, false}, 0});
    testsupport::AddChildField(*m_field, std::move(child));
    // The parent's summary adds the child's 7 acres under the child's own first crop.
    m_field->GetAcreageSummary(crop, hay, pasture, other);
    EXPECT_EQ(other, 40);
    EXPECT_EQ(pasture, 7);
    EXPECT_EQ(crop + hay, 0);
}

TEST_F(FieldRotationTest, EffectiveStartDate) {
    SetPlanSpan(2005, "Spring", 2007, "Fall");
    std::int32_t year = 0;
    std::string season;
    // With no crops, the effective start is the plan's first season.
    m_field->GetEffectiveStartDate(year, season);
    EXPECT_EQ(Abbrev(year, season), "Sp05");
    AddSingle("Corn (grain)", 2005, "Summer", 2005, "Fall");
    m_field->GetEffectiveStartDate(year, season);
    // A crop planted after the plan starts does not move the start.
    EXPECT_EQ(Abbrev(year, season), "Sp05");
    AddSingle("Wheat (grain)", 2004, "Fall", 2005, "Spring");
    m_field->GetEffectiveStartDate(year, season);
    // A crop planted before the plan, in Fall 2004, moves the start back to its plant date.
    EXPECT_EQ(Abbrev(year, season), "Fa04");
}

TEST_F(FieldRotationTest, CloneCopiesTheRotationIndependently) {
    Add("Corn (grain)", 2021, "Spring", 2021, "Fall", 1.5);
    m_field->GetCropAtDate(2021, "Spring")->SetBalanceData(-20, 5, 35, 0, 0, 0, 0, 0);
    // Unlike GetCopyOfRotation, Clone keeps balances and lime.
    auto copy = m_field->Clone();
    // The clone gets an owner set, as other standalone fields here do.
    copy->SetOwner(testsupport::CurrentFarm());
    EXPECT_EQ(Rotation(*copy), Rotation());
    CCrop* copied = copy->GetCropAtDate(2021, "Spring");
    // The clone holds its own crop objects.
    EXPECT_NE(copied, m_field->GetCropAtDate(2021, "Spring"));
    EXPECT_EQ(copied->GetBalanceText(), "(20)-5-35");
    EXPECT_EQ(copied->GetLimeRec(), 1.5);
    // Editing the clone must leave the original rotation as it was.
    copy->RemoveCrop(2021, "Spring");
    copy->Rotation().AddSingleCrop(
        {{2022, "Fall", 2023, "Summer", "Wheat (grain)", "Tilled", 60, 0, 0, 0, 0, false}, 0});
    EXPECT_THAT(Rotation(), ElementsAre("Corn (grain) Sp21-Fa21"));
}

TEST_F(FieldRotationTest, CloneOfAFieldWithACropNoLongerInReferenceData) {
    AddSingle("Canola", 2021, "Fall", 2022, "Summer");
    // The Values.mdb copy lives in the fixture's temporary directory, so deleting a row leaves the
    // shared data untouched.
    const std::string path = m_dir.File("Values.mdb");
    std::filesystem::copy_file(std::string(TILVAR_DATA_DIR) + "/Values.mdb", path);
    testsupport::ExecSql(path, "DELETE FROM CropTbl WHERE CropName = 'Canola';");
    // The global database is replaced with a connection to the trimmed copy, so canola is now
    // unknown to the reference data.
    Globals::g_valuesDb = std::make_unique<CValuesDb>();
    ASSERT_TRUE(Globals::g_valuesDb->Connect(path));
    std::unique_ptr<CField> copy;
    // Cloning must not consult the reference data for crops already in the rotation.
    ASSERT_NO_THROW(copy = m_field->Clone());
    EXPECT_THAT(Rotation(*copy), ElementsAre("Canola Fa21-Su22"));
    // The copy can still be edited.
    copy->RemoveCrop(2021, "Fall");
    EXPECT_FALSE(copy->HasCrops());
}
