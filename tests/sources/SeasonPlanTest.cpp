/*
 * Tests CSeasonPlan in memory and the Globals functions that price and classify manure. SetUp
 * gives the current plan's farm a dry "Dairy" store with a cow group and a Spring 2006 test. It
 * also adds two biosolids, "Cake" with 40 CCE and "NoLime" with 0, and dates m_plan Spring 2006 on
 * the current field. The tests cover the single id counter shared by every application kind, lime
 * applications created from biosolids, and removal of unknown ids. They also cover the clue
 * string, totals and nutrient sums, the liquid/solid split, purging, cloning and summary arrays.
 * CalcAppliedNPK, GetCalcType and ConvertPrevManureToAnimalAndManureType are checked last.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "sources/AppliedNutrients.h"
#include "sources/ManureCalcType.h"
#include "sources/SeasonPlan.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testsupport::MessageOf;

namespace {

constexpr const char* k24Hours = "Incorporated within 24 hours";

class SeasonPlanTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Dairy", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
        Farm().AddAnimalManure(std::move(storage));
        CManureStorage& dairy = *Farm().GetManureStorage("Dairy");
        dairy.AddAnimalGroup({"Cows", "Dairy Cow", 1, 100, 25, 25, 25, 25, 0, 1, 1, 1});
        dairy.SetAnimalGroupSolidManureProdData("Cows", 1, 1, 300);
        dairy.AddManureTest(2006, "Spring", 10, 4, 6, 8);
        // 25 % solids and 40 % CCE: 4 tons are 1 dry ton and 0.4 t of lime.
        Farm().AddBiosolid(
            {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, 0, false});
        Farm().AddBiosolid(
            {"NoLime", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 0, false, 0, false});
        m_plan.SetData(2006, "Spring");
        m_plan.SetOwner(testsupport::CurrentField());
    }
    CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }

    CSeasonPlan m_plan;
};

TEST_F(SeasonPlanTest, OneCounterGivesIdsToEveryKind) {
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddCommercialApp("Broadcast", 30, 0, 0);
    m_plan.AddLimeApplication(1, false);
    // Manure, commercial and lime take ids 0, 1 and 2 in the order added, leaving the counter at
    // 3.
    EXPECT_EQ(m_plan.GetManureApp(0)->GetAppId(), 0);
    EXPECT_EQ(m_plan.GetCommercialApp(1)->GetAppId(), 1);
    EXPECT_EQ(m_plan.LimeApps().front()->GetAppId(), 2);
    EXPECT_EQ(m_plan.GetNextAppIdValue(), 3);
    // Ids are looked up per kind.
    EXPECT_EQ(m_plan.GetManureApp(2), nullptr);
    // A removed id is not given back.
    m_plan.RemoveLimeApp(2);
    m_plan.AddLimeApplication(1, false);
    EXPECT_EQ(m_plan.LimeApps().front()->GetAppId(), 3);
}

TEST_F(SeasonPlanTest, BiosolidWithLimeEquivalentTakesTwoIds) {
    // NoLime has 0 CCE, so its application adds no lime application.
    m_plan.AddBiosolidApp("NoLime", k24Hours, 4);
    EXPECT_TRUE(m_plan.LimeApps().empty());
    m_plan.AddBiosolidApp("Cake", k24Hours, 4);
    ASSERT_EQ(m_plan.LimeApps().size(), 1u);
    std::int32_t id = 0;
    double amount = 0;
    bool fromBiosolid = false;
    m_plan.LimeApps().front()->GetData(id, amount, fromBiosolid);
    // NoLime's application took id 0, so Cake's takes 1 and the lime created with it takes 2.
    EXPECT_EQ(m_plan.BiosolidApps().back()->GetAppId(), 1);
    EXPECT_EQ(id, 2);
    EXPECT_DOUBLE_EQ(amount, 0.4);
    EXPECT_TRUE(fromBiosolid);
    // Removing the biosolid leaves its lime.
    m_plan.RemoveBiosolidApp(1);
    EXPECT_EQ(m_plan.LimeApps().size(), 1u);
}

TEST_F(SeasonPlanTest, RemovingAnUnknownId) {
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddCommercialApp("Broadcast", 30, 0, 0);
    // Removing an unknown manure, biosolid or lime id throws with a message, and the lime message
    // names the plan's season and year. The commercial removal returns quietly and leaves both
    // applications in place.
    EXPECT_EQ(MessageOf([&] { m_plan.RemoveManureApp(99); }), "There is no matching manure application to remove.");
    EXPECT_EQ(MessageOf([&] { m_plan.RemoveBiosolidApp(99); }), "There is no matching biosolid application to remove.");
    EXPECT_EQ(MessageOf([&] { m_plan.RemoveLimeApp(99); }), "No matching lime application was found in Spring 2006");
    m_plan.RemoveCommercialApp(99);
    EXPECT_EQ(m_plan.ManureApps().size(), 1u);
    EXPECT_EQ(m_plan.CommercialApps().size(), 1u);
}

TEST_F(SeasonPlanTest, Clue) {
    // An empty plan gives "*". The lime and commercial applications added next leave the clue
    // unchanged.
    EXPECT_EQ(m_plan.GetAppClue(), "*");
    m_plan.AddLimeApplication(1, false);
    m_plan.AddCommercialApp("Broadcast", 30, 0, 0);
    EXPECT_EQ(m_plan.GetAppClue(), "*");
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    const std::string manureClue = m_plan.GetAppClue();
    EXPECT_THAT(manureClue, testing::Not(HasSubstr("+")));
    m_plan.AddBiosolidApp("NoLime", k24Hours, 4);
    EXPECT_EQ(m_plan.GetAppClue(), manureClue + "+");

    CSeasonPlan biosolidsOnly;
    biosolidsOnly.SetOwner(testsupport::CurrentField());
    biosolidsOnly.SetData(2006, "Spring");
    // With a single biosolid application the clue has no trailing "+", and a second one adds it.
    biosolidsOnly.AddBiosolidApp("NoLime", k24Hours, 4);
    EXPECT_THAT(biosolidsOnly.GetAppClue(), testing::Not(EndsWith("+")));
    biosolidsOnly.AddBiosolidApp("NoLime", k24Hours, 4);
    EXPECT_THAT(biosolidsOnly.GetAppClue(), EndsWith("+"));
}

TEST_F(SeasonPlanTest, SumsOverTheApplications) {
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddManureApp("Dairy", k24Hours, 5);
    m_plan.AddBiosolidApp("Cake", k24Hours, 4);
    m_plan.AddCommercialApp("Broadcast", 30, 20, 10);
    // A negative lime amount is accepted and enters the sums below.
    m_plan.AddLimeApplication(-2, false);

    double amount = 0;
    m_plan.GetManureAmountApplied("Dairy", amount);
    EXPECT_DOUBLE_EQ(amount, 15);
    // The store name is matched exactly, so "dairy" finds nothing and gives 0.
    m_plan.GetManureAmountApplied("dairy", amount);
    EXPECT_DOUBLE_EQ(amount, 0);
    m_plan.CalcTotalApplied("Dairy", amount);
    EXPECT_DOUBLE_EQ(amount, 15);
    m_plan.GetBiosolidAmountApplied("Cake", amount);
    EXPECT_DOUBLE_EQ(amount, 4);
    m_plan.GetAppliedLime(amount);
    // The sum includes Cake's derived 0.4 t and the -2, while the largest single application is
    // the 0.4.
    EXPECT_DOUBLE_EQ(amount, 0.4 - 2);
    m_plan.GetLargestLimeAppAmt(amount);
    EXPECT_DOUBLE_EQ(amount, 0.4);

    double mn = 0, mp = 0, mk = 0, cn = 0, cp = 0, ck = 0, an = 0, ap = 0, ak = 0;
    m_plan.GetManureAppliedNPK(mn, mp, mk);
    m_plan.GetComAppliedNPK(cn, cp, ck);
    m_plan.CalcAppliedNPK(an, ap, ak);
    // Manure P2O5 covers the biosolid too: 6 per ton times 15 tons is 90, plus Cake's 20000 times
    // 0.002 is 40, giving 130.
    EXPECT_DOUBLE_EQ(mp, 6 * 15 + 20000 * 0.002);
    EXPECT_DOUBLE_EQ(cn, 30);
    EXPECT_DOUBLE_EQ(an, mn + cn);
    EXPECT_DOUBLE_EQ(ak, mk + ck);

    // Liquid starts at 1 to show it is overwritten; Dairy is a Dry store, so all 15 tons count as
    // solid.
    double liquid = 1, solid = 0;
    m_plan.CalcLiquidAndSolidManureUsed(liquid, solid);
    EXPECT_DOUBLE_EQ(liquid, 0);
    EXPECT_DOUBLE_EQ(solid, 15);
    EXPECT_TRUE(m_plan.IsManureUsed("Dairy"));
    EXPECT_FALSE(m_plan.IsBiosolidUsed("NoLime"));
}

TEST_F(SeasonPlanTest, LiquidAndSolidFollowEachApplicationsStorage) {
    auto slurry = std::make_unique<CManureStorage>();
    slurry->SetData(
        {"Slurry", "Pit", "Liquid Slurry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
    Farm().AddAnimalManure(std::move(slurry));
    ASSERT_EQ(Farm().GetManureStorage("Slurry")->GetUnits(), "kgals");
    // Each application goes to its own store's side whatever the order: slurry 3 + 4 = 7 kgals,
    // dairy 10 + 1 = 11 tons.
    for (const auto& [storage, amount] : {std::pair{"Slurry", 3.0}, {"Dairy", 10.0}, {"Slurry", 4.0}, {"Dairy", 1.0}}) {
        m_plan.AddManureApp(storage, k24Hours, amount);
    }
    double liquid = 0, solid = 0;
    m_plan.CalcLiquidAndSolidManureUsed(liquid, solid);
    EXPECT_DOUBLE_EQ(liquid, 7);
    EXPECT_DOUBLE_EQ(solid, 11);
}

TEST_F(SeasonPlanTest, PurgeKeepsLimeAndRemoveAllEmptiesEverything) {
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddBiosolidApp("Cake", k24Hours, 4);
    m_plan.AddCommercialApp("Broadcast", 30, 0, 0);
    // Manure, biosolid and commercial applications go, but the lime created with Cake stays.
    // RemoveAllNutrientApps then clears it, and ids 0 to 3 stay used, so the counter remains 4.
    m_plan.PurgeManureBioAndCommApps();
    EXPECT_TRUE(m_plan.GetAllApplications().empty());
    EXPECT_EQ(m_plan.LimeApps().size(), 1u);
    m_plan.RemoveAllNutrientApps();
    EXPECT_TRUE(m_plan.LimeApps().empty());
    EXPECT_EQ(m_plan.GetNextAppIdValue(), 4);
}

TEST_F(SeasonPlanTest, CloneKeepsIdsAndTheCounter) {
    // Starting the counter at 5 gives manure 5 and commercial 6. The clone has its own
    // applications at the same ids, continues at 7, and leaves the original without lime.
    m_plan.SetNextAppId(5);
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddCommercialApp("Broadcast", 30, 0, 0);
    const auto copy = m_plan.Clone();
    ASSERT_NE(copy->GetManureApp(5), nullptr);
    EXPECT_NE(copy->GetManureApp(5), m_plan.GetManureApp(5));
    EXPECT_NE(copy->GetCommercialApp(6), nullptr);
    copy->AddLimeApplication(1, false);
    EXPECT_EQ(copy->LimeApps().front()->GetAppId(), 7);
    EXPECT_TRUE(m_plan.LimeApps().empty());
}

TEST_F(SeasonPlanTest, SummariesLeaveTheArraysAloneWithoutApplications) {
    // With no manure applications the count is 0 and the arrays, including the preset "keep", are
    // left unchanged.
    std::vector<std::string> names{"keep"}, methods, units;
    std::vector<double> amounts;
    std::vector<std::int32_t> ids;
    std::int32_t count = -1;
    m_plan.GetManureAppSummary(names, methods, amounts, units, ids, count);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(names, ElementsAre("keep"));

    m_plan.AddManureApp("Dairy", k24Hours, 10);
    m_plan.AddManureApp("Dairy", "Injection", 5);
    m_plan.AddBiosolidApp("Cake", k24Hours, 4);
    // Only manure applications are listed, with units from the Dairy store. Cake's biosolid took
    // id 2, so its lime is 3 in the lime summary.
    m_plan.GetManureAppSummary(names, methods, amounts, units, ids, count);
    EXPECT_EQ(count, 2);
    EXPECT_THAT(names, ElementsAre("Dairy", "Dairy"));
    EXPECT_THAT(methods, ElementsAre(k24Hours, "Injection"));
    EXPECT_THAT(amounts, ElementsAre(10, 5));
    EXPECT_THAT(units, ElementsAre("tons", "tons"));
    EXPECT_THAT(ids, ElementsAre(0, 1));

    std::vector<double> lime;
    std::vector<bool> fromBiosolid;
    m_plan.GetLimeAppSummary(ids, lime, fromBiosolid, count);
    EXPECT_EQ(count, 1);
    EXPECT_THAT(ids, ElementsAre(3));
    EXPECT_THAT(fromBiosolid, ElementsAre(true));
}

TEST_F(SeasonPlanTest, NutrientsOfAnApplicationNotMade) {
    // Computing an application that is not in the plan gives the same N, P2O5 and K2O as making
    // that application and asking it.
    const Globals::AppliedNPK applied =
        Globals::CalcAppliedNPK(*Globals::g_curPlan, {2006, "Spring", "Dairy", k24Hours, 10});
    m_plan.AddManureApp("Dairy", k24Hours, 10);
    double sn = 0, sp = 0, sk = 0;
    m_plan.GetManureApp(0)->GetAppliedNPK(sn, sp, sk);
    EXPECT_DOUBLE_EQ(applied.n, sn);
    EXPECT_DOUBLE_EQ(applied.p2o5, sp);
    EXPECT_DOUBLE_EQ(applied.k2o, sk);

    const double bn1 = Globals::CalcAppliedNPK(*Globals::g_curPlan, {2006, "Spring", "Cake", k24Hours, 4}).n;
    const double bn2 = Globals::CalcAppliedNPK(*Globals::g_curPlan, {2010, "Winter", "Cake", k24Hours, 4}).n;
    // For a biosolid, nitrogen comes out the same for Spring 2006 and Winter 2010; a name that is
    // neither a store nor a biosolid throws.
    EXPECT_DOUBLE_EQ(bn1, bn2);
    EXPECT_THAT(MessageOf([&] {
                    Globals::CalcAppliedNPK(*Globals::g_curPlan, {2006, "Spring", "Nothing", k24Hours, 4});
                }),
                HasSubstr("Nothing is not a manure store or biosolid."));
}

TEST_F(SeasonPlanTest, CalcTypeAndPreviousManure) {
    struct Case {
        const char* animal;
        const char* manureType;
        ManureCalcType expected;
    };
    // For Broiler, the lowercase "liquid slurry" gives kPoultryDry, while the exact "Liquid
    // Lagoon" gives kPoultryLiquid.
    for (const Case& c :
         {Case{"Broiler", "Liquid Lagoon", kPoultryLiquid}, Case{"Broiler", "Dry", kPoultryDry},
          Case{"Broiler", "liquid slurry", kPoultryDry}, Case{"Dairy Cow", "Liquid Slurry", kNonPoultryLiquid},
          Case{"Dairy Cow", "Dry", kNonPoultryDry}}) {
        EXPECT_EQ(Globals::GetCalcType(c.animal, c.manureType), c.expected) << c.animal << " " << c.manureType;
    }
    EXPECT_THAT(MessageOf([] { Globals::GetCalcType("Unicorn", "Dry"); }), testing::Not(testing::IsEmpty()));

    std::string animal, manureType;
    // "Swine" fills animal and manure type, while lowercase "swine" throws and leaves animal as it
    // was before.
    Globals::ConvertPrevManureToAnimalAndManureType("Swine", animal, manureType);
    EXPECT_EQ(animal, "Sow and Litter");
    EXPECT_EQ(manureType, "Liquid Lagoon");
    EXPECT_EQ(MessageOf([&] { Globals::ConvertPrevManureToAnimalAndManureType("swine", animal, manureType); }),
              "swine is not recognized as a previous manure option.");
    EXPECT_EQ(animal, "Sow and Litter");
}

}  // namespace
