/*
 * Exercises a field's manure, biosolid, commercial and lime applications against the shared
 * current plan, whose farm holds a dry dairy storage and one biosolid. SetUp builds these sources
 * in the farm first. It then builds a field, gives it season plans over the plan's span and hands
 * its ownership to the farm, keeping a raw pointer for the tests. Per-acre rates are multiplied
 * either by the field's 40 total acres or by its 30 usable acres, so each expected number shows
 * which acreage a calculation uses. Errors are checked by their exact message text through
 * MessageOf.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "sources/AppliedNutrients.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testsupport::MessageOf;

namespace {

// The incorporation method used by every application in these tests.
constexpr const char* k24Hours = "Incorporated within 24 hours";

// The current plan runs Spring 2006 to Fall 2008; a field of 40 acres, 30
// usable, with season plans over the span and a dry dairy storage.
class FieldApplicationsTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Dairy", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
        Farm().AddAnimalManure(std::move(storage));
        // The storage was moved into the farm, so the test looks it up again by name to add its
        // animals and test.
        CManureStorage& dairy = *Farm().GetManureStorage("Dairy");
        // 300 tons a year: 1000 x 2000 x (300 / 365) x 365 x 0.001 / 2000.
        dairy.AddAnimalGroup({"Cows", "Dairy Cow", 1000, 100, 25, 25, 25, 25, 0, 1, 2000, 300.0 / 365});
        dairy.AddManureTest(2006, "Spring", 10, 4, 6, 8);
        Farm().AddBiosolid(
            {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, 0, false});
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->SetData({.fieldName = "F1",
                        .fieldNumber = "12",
                        .farmName = "Home Farm",
                        .planName = "Plan",
                        .tractName = "T1",
                        .location = "Tidemoor",
                        .acres = 40,
                        .usableAcres = 30,
                        .artificiallyDrained = false,
                        .floodPlain = false,
                        .adjacentToWaterways = false,
                        .irrigated = false,
                        .sinkHoles = false,
                        .prevManure = {.type = "None", .rate = 0, .freq = "", .tkn = 0, .nh4 = 0, .p2o5 = 0, .k2o = 0},
                        .prevCropName = "None",
                        .prevCropLegumePct = 0,
                        .prevCropTillage = "Tilled"});
        // Without season plans, every Add...App call below would fail as outside the plan's span.
        field->Applications().InitSeasonPlans();
        // The pointer is taken before ownership moves to the farm and stays valid as long as the
        // farm keeps the field.
        m_field = field.get();
        Farm().AddField(std::move(field));
    }
    // Every test reaches the farm through the global current plan, so the field's applications are
    // visible to farm-wide and plan-wide calculations.
    CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }

    CField* m_field = nullptr;
};

TEST_F(FieldApplicationsTest, AmountsAppliedUseTotalAndUsableAcres) {
    // Ten per acre: 10 x 40 total acres = 400 for the date amount, and 10 x 30 usable acres = 300
    // for the total applied.
    m_field->AddManureApp(2006, "Spring", "Dairy", k24Hours, 10);
    double amount = 0;
    m_field->CalcManureAppliedAtDate("Dairy", 2006, "Spring", amount);
    EXPECT_DOUBLE_EQ(amount, 400);
    m_field->CalcTotalApplied("Dairy", amount);
    EXPECT_DOUBLE_EQ(amount, 300);
    // The dairy storage is dry, so all 300 counts as solid, in the first of the four season slots,
    // which is where this Spring application falls.
    const ManureUseBySeason used = m_field->CalcLiquidAndSolidManureUsedBySeason();
    EXPECT_THAT(used.liquid, testing::ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(used.solid, testing::ElementsAre(300, 0, 0, 0));

    // Outside the filled slots: no manure, but the biosolid amount fails.
    m_field->CalcManureAppliedAtDate("Dairy", 2012, "Spring", amount);
    // For a date outside the plan, the manure calculation quietly gives 0, while the biosolid one
    // below throws.
    EXPECT_DOUBLE_EQ(amount, 0);
    EXPECT_EQ(MessageOf([&] { m_field->CalcBiosolidAppliedAtDate("Cake", 2012, "Spring", amount); }),
              "There is no plan data for Spring 2012");

    // The farm and the plan see the field's applications.
    Farm().CalcManureAppliedAtDate("Dairy", 2006, "Spring", amount);
    EXPECT_DOUBLE_EQ(amount, 400);
    // Removing the application gives the 400 back to the plan's availability, the total-acres
    // amount rather than the usable-acres one.
    const double before = Globals::g_curPlan->CalcAvailManureAtDate("Dairy", 2006, "Spring");
    m_field->RemoveManureApp(2006, "Spring", 0);
    EXPECT_DOUBLE_EQ(Globals::g_curPlan->CalcAvailManureAtDate("Dairy", 2006, "Spring"), before + 400);
}

TEST_F(FieldApplicationsTest, FarmManureUsedTakesEachStoragesUnitsAndFailsOnAStorageTheFarmLacks) {
    auto lagoon = std::make_unique<CManureStorage>();
    // A liquid storage, so its applications count in the liquid column of the farm balance.
    lagoon->SetData(
        {"Lagoon", "Pit", "Liquid Slurry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
    Farm().AddAnimalManure(std::move(lagoon));
    m_field->AddManureApp(2006, "Spring", "Lagoon", k24Hours, 5);
    m_field->AddManureApp(2006, "Spring", "Dairy", k24Hours, 10);
    m_field->AddManureApp(2006, "Spring", "Lagoon", k24Hours, 2);
    const ManureBalance balance = Farm().CalcLiquidAndSolidManureBalance();
    // The two lagoon applications, 5 + 2 per acre, are summed and multiplied by 30 usable acres: 7
    // x 30 = 210.
    EXPECT_DOUBLE_EQ(balance.liquidUsed, 7 * 30);
    EXPECT_DOUBLE_EQ(balance.solidUsed, 10 * 30);

    // An application left naming a storage the farm no longer has.
    m_field->GetSeasonPlan(2006, "Spring")->ManureApps().back()->SetData("Gone", k24Hours, 1);
    EXPECT_EQ(MessageOf([&] { Farm().CalcLiquidAndSolidManureBalance(); }), "There is no manure storage called Gone");
}

TEST_F(FieldApplicationsTest, LimitedBiosolidAvailabilityFallsWithApplicationsOfTheYear) {
    // After this update the Spring availability is the 500 given here, so availability is tracked
    // against that figure.
    Farm().UpdateBiosolid(
        {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, true, 500, false});
    m_field->AddBiosolidApp(2006, "Summer", "Cake", 4, k24Hours);
    // The Summer application comes after Spring, so it does not yet reduce what is available in
    // Spring.
    EXPECT_DOUBLE_EQ(Globals::g_curPlan->CalcAvailBiosolidAtDate("Cake", 2006, "Spring"), 500);
    // 4 per acre x 40 total acres = 160 taken from the 500 by Fall.
    EXPECT_DOUBLE_EQ(Globals::g_curPlan->CalcAvailBiosolidAtDate("Cake", 2006, "Fall"), 500 - 160);
    m_field->AddBiosolidApp(2006, "Fall", "Cake", 20, k24Hours);
    // 20 x 40 = 800 exceeds the remaining 340, and the availability stops at 0 rather than going
    // negative.
    EXPECT_DOUBLE_EQ(Globals::g_curPlan->CalcAvailBiosolidAtDate("Cake", 2006, "Fall"), 0);
}

TEST_F(FieldApplicationsTest, CommercialClueAndMissingSeasonTexts) {
    m_field->AddCommercialApp(2006, "Spring", "Broadcast", 45.6, 0, 120);
    std::string text;
    m_field->GetCommercialClue(2006, "Spring", text);
    // The three amounts are rounded and joined by dashes: 45.6 becomes 46.
    EXPECT_EQ(text, "46-0-120");
    m_field->GetAppClue(2006, "Spring", text);
    // A season holding an application gets "*" as its clue.
    EXPECT_EQ(text, "*");

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // Each method words its out-of-span error differently, so every message is pinned exactly as
    // it is thrown.
    const Case cases[] = {
        {[&] { m_field->AddManureApp(2012, "Fall", "Dairy", k24Hours, 1); },
         "Fall-2012 is not within the plan's time span."},
        {[&] { m_field->AddCommercialApp(2012, "Fall", "Broadcast", 1, 1, 1); },
         "2012-Fall is beyond the defined time span for this plan."},
        {[&] { m_field->AddLimeApplication(2012, "Fall", 1, false); }, "There is no plan data defined for Fall 2012"},
        {[&] { m_field->RemoveCommercialApp(2012, "Fall", 0); },
         "Fall-2012 is outside the defined data for this plan."},
        {[&] { m_field->GetAppClue(2012, "Fall", text); }, "There is no valid data forFall 2012"},
        {[&] { m_field->GetCommercialClue(2012, "Fall", text); },
         "2012-Fall is outside the date range of valid data for this plan."},
        {[&] { m_field->PurgeManureBioAndCommApps(2008, "Fall", 2009, "Spring"); },
         "No season plan found for Winter-2008"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageOf(c.call), c.message);
}

TEST_F(FieldApplicationsTest, RemoveCropTakesTheApplicationsOfItsSpan) {
    std::vector<std::unique_ptr<CCrop>> crops;
    crops.push_back(std::make_unique<CCrop>());
    crops.back()->SetData({2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 100, 120, 40, 60, 0, false});
    // The crop spans Spring to Fall 2006, so its removal covers the season plans in that span.
    m_field->Rotation().CopyCrops(crops);
    for (const char* season : {"Spring", "Summer", "Fall"}) {
        m_field->AddManureApp(2006, season, "Dairy", k24Hours, 1);
        m_field->AddLimeApplication(2006, season, 1, false);
    }
    // The expectations show that Spring and Summer lose their applications, while Fall, the crop's
    // last season, keeps both of its.
    m_field->RemoveCrop(2006, "Spring");
    EXPECT_TRUE(m_field->GetSeasonPlan(2006, "Spring")->LimeApps().empty());
    EXPECT_TRUE(m_field->GetSeasonPlan(2006, "Summer")->ManureApps().empty());
    EXPECT_EQ(m_field->GetSeasonPlan(2006, "Fall")->ManureApps().size(), 1u);
    EXPECT_EQ(m_field->GetSeasonPlan(2006, "Fall")->LimeApps().size(), 1u);

    // The plan-wide purge drops the manure left in Fall but keeps its lime application.
    Globals::g_curPlan->PurgeManureBioAndCommercialApps();
    EXPECT_TRUE(m_field->GetSeasonPlan(2006, "Fall")->ManureApps().empty());
    EXPECT_EQ(m_field->GetSeasonPlan(2006, "Fall")->LimeApps().size(), 1u);
}

TEST_F(FieldApplicationsTest, SourcesInUseCannotBeRemoved) {
    m_field->AddManureApp(2008, "Fall", "Dairy", k24Hours, 1);
    m_field->AddBiosolidApp(2007, "Summer", "Cake", 1, k24Hours);
    EXPECT_TRUE(Farm().IsManureUsed("Dairy"));
    EXPECT_EQ(MessageOf([&] { Farm().RemoveManureStore("Dairy"); }),
              "Manure Dairy cannot be removed while the plan includes applications of this manure. Remove all "
              "manure applications using this manure first.");
    EXPECT_EQ(MessageOf([&] { Farm().RemoveBiosolid("Cake"); }),
              "Biosolid Cake cannot be removed while there are applications using it in the plan. Remove all "
              "applications of Cake first.");
    // The refused removal leaves the storage in the farm and queues nothing for deletion.
    EXPECT_EQ(Farm().GetNumManures(), 1);
    EXPECT_TRUE(Farm().DeleteList().empty());

    m_field->RemoveManureApp(2008, "Fall", 0);
    m_field->RemoveBiosolidApp(2007, "Summer", 0);
    Farm().RemoveManureStore("Dairy");
    // Once the field's applications are gone, both removals go through without error.
    Farm().RemoveBiosolid("Cake");
    EXPECT_EQ(Farm().GetNumManures(), 0);
}

TEST_F(FieldApplicationsTest, ExceedsNAndNeededAmount) {
    bool exceeds = false;
    // Without a crop any application supplying N exceeds.
    m_field->AppExceedsN("2006", "Spring", "Dairy", k24Hours, 1, exceeds);
    EXPECT_TRUE(exceeds);
    EXPECT_DOUBLE_EQ(m_field->CalcNeededManureOrBiosolidAmt("Dairy", 2006, "Spring", k24Hours), 0);
}

TEST_F(FieldApplicationsTest, ExceedsNComparesWithTheBalanceAfterCommercial) {
    // Corn over Spring to Fall 2006 gives AppExceedsN a crop to compare with.
    m_field->AddCrop({{2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 150, 150, 40, 40, 0, false}, 0});
    // The balance data is set so that an application supplying exactly 100 of N does not exceed,
    // and any more does.
    m_field->GetCropAtDate(2006, "Spring")->SetBalanceData(-50, 0, 0, 100, 0, 0, 0, 0);
    // The N supplied by one unit per acre, so dividing 100 by it gives the rate that supplies
    // exactly 100.
    const double n = Globals::CalcAppliedNPK(*Globals::g_curPlan, {2006, "Spring", "Dairy", k24Hours, 1}).n;
    // A zero n would make the rates below divide by zero.
    ASSERT_GT(n, 0);
    bool exceeds = true;
    m_field->AppExceedsN("2006", "Spring", "Dairy", k24Hours, 100 / n, exceeds);
    EXPECT_FALSE(exceeds);
    // Half a unit of N above the limit is enough to make the application exceed.
    m_field->AppExceedsN("2006", "Spring", "Dairy", k24Hours, 100.5 / n, exceeds);
    EXPECT_TRUE(exceeds);
}

}  // namespace
