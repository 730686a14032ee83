/*
 * Tests for CPlan covering how a new plan takes its values from the global preferences and the day
 * it is made, how user-entered plan and farm data are stored and read back, how plan types are
 * matched for QRM, how Clone copies a plan without sharing its parts, how farm errors are reported
 * and logged, and how fields with deprecated soils are listed. Each test builds its own CPlan or
 * uses the fixture's current plan. SetPrefsPlanLength changes the shared preferences before a plan
 * is built, so the new plan picks up that length.
 */
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/PrefsFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Globals::g_logFile;
using namespace std::chrono;

class PlanTest : public testsupport::ModelTest {};

// A default-built plan is checked against whatever GetNewPlanDefaults returns, so the test holds
// for any contents of the preferences file.
TEST_F(PlanTest, NewPlanTakesTodayAndThePreferences) {
    CPlan plan;
    std::string planner, address, pLevel, kLevel;
    double pH = 0, maxBiosolid = 0;
    std::int32_t length = 0;
    Globals::g_prefs->GetNewPlanDefaults(planner, address, pH, pLevel, kLevel, maxBiosolid, length);
    EXPECT_EQ(plan.GetPlannerName(), planner);
    EXPECT_EQ(plan.GetMaxBiosolid(), maxBiosolid);
    double planpH = 0;
    std::string planP, planK;
    plan.GetDefaultSoilTestInfo(planpH, planP, planK);
    EXPECT_EQ(planpH, pH);
    EXPECT_EQ(planP, pLevel);
    EXPECT_EQ(planK, kLevel);
    EXPECT_EQ(plan.GetPlanName(), "New Plan");
    EXPECT_TRUE(plan.IsPlanNew());
    EXPECT_EQ(plan.GetIntegrator(), "None");
    EXPECT_EQ(plan.GetPlanDate(), TextFormat::Today());

    std::int32_t startYear = 0, lastYear = 0;
    std::string startSeason, lastSeason;
    plan.GetStartDate(startYear, startSeason);
    plan.GetLastDate(lastYear, lastSeason);
    EXPECT_TRUE(startSeason == "Spring" || startSeason == "Fall");
    // The last date lies four seasons per plan year plus one after the start: a length of 3 from
    // Spring gives a delta of 13 and ends in Summer three years on.
    EXPECT_EQ(Globals::CalcDateDelta(lastYear, lastSeason, startYear, startSeason), 4 * length + 1);
    EXPECT_EQ(plan.GetFarm().GetFarmName(), "New Farm");
}

namespace {

// The preferences with another default plan length.
void SetPrefsPlanLength(std::int32_t years) {
    // Copies every preference and replaces only the plan length; SetAllPrefs takes the length as
    // text, and the biosolid limit is turned back into text the same way.
    const PrefsData p = Globals::g_prefs->GetAllPrefs();
    Globals::g_prefs->SetAllPrefs({p.plannerName, p.plannerAddress, p.defaultCounty, p.defaultPastManure,
                                   std::to_string(years), p.soilpH, p.pLevel, p.kLevel,
                                   TextFormat::NumberToText(p.maxBiosolid), p.cornTillage, p.smallGrainTillage,
                                   p.alfalfaTillage, p.grassHayTillage, p.otherRowCropTillage, p.showSoils, p.showCrops,
                                   p.showWarnings, p.showNarratives});
}

// Formats a plan's start date, or its last date when last is true, as "Season Year" so each case
// can compare it with one string.
std::string DateText(const CPlan& plan, bool last) {
    std::int32_t year = 0;
    std::string season;
    if (last) {
        plan.GetLastDate(year, season);
    } else {
        plan.GetStartDate(year, season);
    }
    return season + " " + std::to_string(year);
}

}  // namespace

// The cases cover days early, in the middle and late in the year: mid-year days start in Fall of
// the same year, and a December day starts in Spring of the next year.
TEST_F(PlanTest, NewPlanSpanFollowsTheDayItIsMade) {
    struct Case {
        year_month_day today;
        std::int32_t length;
        const char* start;
        const char* last;
    };
    const Case cases[] = {
        {2027y / January / 15, 3, "Spring 2027", "Summer 2030"},  // Winter of 2026 starts next Spring
        {2027y / July / 20, 1, "Fall 2027", "Winter 2028"},       // Summer starts in Fall
        {2027y / April / 2, 2, "Spring 2027", "Summer 2029"},    {2027y / October / 31, 1, "Fall 2027", "Winter 2028"},
        {2027y / December / 1, 1, "Spring 2028", "Summer 2029"},
    };
    for (const Case& c : cases) {
        // The preferences must change before the plan is built, because the constructor reads the
        // length from them.
        SetPrefsPlanLength(c.length);
        CPlan plan(c.today);
        EXPECT_EQ(DateText(plan, false), c.start) << TextFormat::DateToText(c.today);
        EXPECT_EQ(DateText(plan, true), c.last) << TextFormat::DateToText(c.today);
        // For a new plan, the plan date and the expiration date are both the given day.
        EXPECT_EQ(plan.GetPlanDate(), c.today);
        EXPECT_EQ(plan.GetExpirationDate(), c.today);
    }
}

TEST_F(PlanTest, NewPlanClientDefaultsAndPlannerAndClientInfo) {
    CPlan plan(2027y / January / 15);
    std::string plannerName, plannerAddress, clientName, clientAddress;
    plan.GetPlannerAndClientInfo(plannerName, plannerAddress, clientName, clientAddress);
    // The client fields start as placeholder text, with CR LF between the address lines; the
    // planner fields come from the preferences.
    EXPECT_EQ(clientName, "First Name Last Name");
    EXPECT_EQ(clientAddress, "street\r\ncity, KE 0\r\nphone #");
    EXPECT_EQ(plannerName, "Dana Whitcombe");
    EXPECT_EQ(plannerAddress,
              "Brennock County Soil and Water District\r\n118 Mill Race Road\r\nHarlow Springs, ST 24571\r\n");

    // GetPlanData returns the plan part and the farm part together; for a new plan the history
    // start equals the plan start.
    const PlanAndFarmData data = plan.GetPlanData();
    const PlanData& d = data.plan;
    EXPECT_EQ(d.farmName, "New Farm");
    EXPECT_EQ(d.planName, "New Plan");
    EXPECT_EQ(data.historyStartYear, d.startYear);
    EXPECT_EQ(data.historyStartSeason, d.startSeason);
    EXPECT_EQ(d.clientNameSuffix, "");
    EXPECT_EQ(d.clientZipCode, 0);
    EXPECT_EQ(d.planType, "Voluntary");
    EXPECT_TRUE(d.newPlan);
    EXPECT_EQ(d.operationType, "current");
    EXPECT_EQ(d.integrator, "None");
    EXPECT_EQ(data.farm.location, "Brennock");  // the farm's, from the preferences
    EXPECT_EQ(data.farm.hupCode, "0");
    EXPECT_TRUE(data.farm.showSoils);
    EXPECT_FALSE(data.farm.showNarratives);
    EXPECT_FALSE(data.farm.showSoilLoss);
    // The tillage preference is looked up per crop name from the preferences.
    EXPECT_EQ(plan.GetTillagePreference("Corn (grain)"), "Conventional");
}

// Each call returns the counter and then advances it, starting from 0 for a new plan.
TEST_F(PlanTest, NarrativeIdsAreHandedOutInOrder) {
    CPlan plan;
    EXPECT_EQ(plan.GetNextNarrativeId(), 0);
    EXPECT_EQ(plan.GetNextNarrativeId(), 1);
    EXPECT_EQ(plan.GetNextNarrativeId(), 2);
}

TEST_F(PlanTest, PlanAndFarmDataFromTheUser) {
    CPlan plan(2026y / May / 1);
    plan.AddTract("T1", "", "Brennock", "", "not specified", 2);
    // The field is added under the old span, so the test can see whether it is extended when the
    // span changes.
    plan.AddField(testsupport::SampleField({.farmName = "New Farm", .planName = "New Plan", .county = "Brennock"}));
    PlanAndFarmData entered;
    entered.plan = {.farmName = "Ridgeway Dairy",
                    .planName = "2027 Plan",
                    .plannerName = "Dana",
                    .maxBiosolid = 3.5,
                    .startYear = 2027,
                    .startSeason = "Spring",
                    .lastYear = 2031,
                    .lastSeason = "Fall",
                    .soilpH = 6.4,
                    .pLevel = "L",
                    .kLevel = "H",
                    .clientFirstName = "Ruth",
                    .clientLastName = "Ostrander",
                    .clientNameSuffix = "Sr.",
                    .clientStreetAddress = "4410 Pike",
                    .clientCity = "Harlow",
                    .clientState = "KE",
                    .clientZipCode = 99998,
                    .clientPhone = "555-0142",
                    .plannerAddress = "Office\r\nRoad",
                    .planType = "EQIP-QRM",
                    .newPlan = false,
                    .operationType = "revision",
                    .planDate = 2027y / March / 1,
                    .expirationDate = 2031y / March / 1,
                    .integrator = "Cooperative"};
    // The farm part's own names are left empty; the names read back below come from the plan part.
    entered.farm = {.farmName = "",
                    .planName = "",
                    .location = "Tidemoor",
                    .hupCode = "0207",
                    .showSoils = true,
                    .showCrops = false,
                    .showWarnings = true,
                    .showNarratives = false,
                    .showSoilLoss = true,
                    .utmNorthing = 4312345.5,
                    .utmEasting = 612345.25,
                    .utmZone = 18};
    plan.SetUserEnteredPlanAndFarmData(entered);
    const PlanAndFarmData data = plan.GetPlanData();
    const PlanData& d = data.plan;
    const FarmData& farm = data.farm;
    EXPECT_EQ(d.farmName, "Ridgeway Dairy");
    EXPECT_EQ(d.planName, "2027 Plan");
    EXPECT_EQ(d.clientZipCode, 99998);
    // Checks the start and last year in one comparison: 2027 * 10 + 2031 = 22301.
    EXPECT_EQ(d.startYear * 10 + d.lastYear, 2027 * 10 + 2031);
    EXPECT_EQ(d.lastSeason, "Fall");
    EXPECT_EQ(d.planType, "EQIP-QRM");
    EXPECT_FALSE(d.newPlan);
    EXPECT_EQ(farm.location, "Tidemoor");
    EXPECT_TRUE(farm.showSoils && !farm.showCrops && farm.showWarnings && !farm.showNarratives && farm.showSoilLoss);
    double northing = 0, easting = 0;
    std::int32_t zone = 0;
    plan.GetFarm().GetUTM(northing, easting, zone);
    EXPECT_EQ(zone, 18);
    // The history start stays; the field has season plans over the new span.
    EXPECT_EQ(std::to_string(data.historyStartYear) + data.historyStartSeason, "2026Spring");
    // The existing field now holds a season plan at the new last season, Fall 2031.
    EXPECT_NE(plan.GetField("T1", "F1")->GetSeasonPlan(2031, "Fall"), nullptr);
    std::string farmOfPlan, planOfPlan;
    // GetPlanAndFarmNames fills the plan name first and the farm name second.
    plan.GetPlanAndFarmNames(planOfPlan, farmOfPlan);
    EXPECT_EQ(planOfPlan + "|" + farmOfPlan, "2027 Plan|Ridgeway Dairy");
    EXPECT_EQ(plan.GetFarmLocation(), "Tidemoor");
}

// IsForQRM counts QRM only as a whole hyphen-separated part and is case-sensitive, so text run
// together with it, or lower case, does not match.
TEST_F(PlanTest, IsForQRMTestsWholePlanTypes) {
    const std::pair<const char*, bool> cases[] = {
        {"QRM", true},   {"Voluntary-QRM", true}, {"QRM-EQIP", true},   {"EQIP-QRM-Voluntary", true},
        {"QRMx", false}, {"xQRM", false},         {"Voluntary", false}, {"", false},
        {"qrm", false},
    };
    CPlan plan;
    for (const auto& [planType, expected] : cases) {
        // Fresh data on each round, so only the plan type differs between cases.
        PlanData data = testsupport::SamplePlanData(2027, "Spring", 2028, "Fall");
        data.planType = planType;
        plan.SetUserEnteredPlanData(data);
        EXPECT_EQ(plan.IsForQRM(), expected) << planType;
    }
}

TEST_F(PlanTest, CloneSharesNothingAndKeepsEveryField) {
    // Uses the fixture's shared current plan rather than a local one.
    CPlan& plan = *Globals::g_curPlan;
    plan.SetProperties({.data = {.farmName = "Ridgeway Dairy",
                                 .planName = "2027 Plan",
                                 .plannerName = "Dana",
                                 .maxBiosolid = 2.5,
                                 .startYear = 2027,
                                 .startSeason = "Spring",
                                 .lastYear = 2030,
                                 .lastSeason = "Summer",
                                 .soilpH = 6.5,
                                 .pLevel = "M",
                                 .kLevel = "H",
                                 .clientFirstName = "Ruth",
                                 .clientLastName = "Ostrander",
                                 .clientNameSuffix = "Jr.",
                                 .clientStreetAddress = "4410 Pike",
                                 .clientCity = "Harlow",
                                 .clientState = "KE",
                                 .clientZipCode = 99998,
                                 .clientPhone = "555",
                                 .plannerAddress = "Office",
                                 .planType = "Voluntary",
                                 .newPlan = false,
                                 .operationType = "current",
                                 .planDate = 2027y / March / 1,
                                 .expirationDate = 2030y / February / 28,
                                 .integrator = "None"},
                        .narrativeId = 4,
                        .historyStartYear = 2025,
                        .historyStartSeason = "Fall",
                        .nextNarrativeId = 7});
    // Adding the same string twice keeps both entries, so the original ends with two.
    plan.AddRecentCommApp("Urea|Broadcast|120");
    plan.AddRecentCommApp("Urea|Broadcast|120");  // no duplicate test
    plan.AddTract("T1", "1", "Brennock", "", "not specified", 2);
    plan.AddTract("T2", "2", "Brennock", "", "not specified", 2);

    // Changes made to the copy below must not reach the original.
    std::unique_ptr<CPlan> copy = plan.Clone();
    copy->RemoveTract("T2");
    copy->AddRecentCommApp("DAP|Banded|100");

    std::vector<std::string> names;
    std::int32_t count = 0;
    plan.GetTractNames(names, count);
    // The original still lists both tracts after the copy removed T2.
    EXPECT_THAT(names, testing::ElementsAre("T1", "T2"));
    EXPECT_EQ(plan.GetRecentCommApps().size(), 2u);
    EXPECT_EQ(copy->GetRecentCommApps().size(), 3u);
    // The copy holds its own farm object, not the original's.
    EXPECT_NE(&copy->GetFarm(), &plan.GetFarm());

    // A second clone, taken from the untouched original, shows every value set above carried over.
    std::unique_ptr<CPlan> second = plan.Clone();
    const PlanAndFarmData data = second->GetPlanData();
    EXPECT_EQ(data.historyStartYear, 2025);
    EXPECT_EQ(data.historyStartSeason, "Fall");
    EXPECT_EQ(data.plan.clientZipCode, 99998);
    EXPECT_EQ(data.plan.expirationDate, 2030y / February / 28);
    EXPECT_EQ(second->GetRecentCommApps(), plan.GetRecentCommApps());
    EXPECT_EQ(second->GetNextNarrativeId(), 7);
    // The clone starts from the original's counter value of 7; the call on the clone does not
    // advance the original's counter.
    EXPECT_EQ(plan.GetNextNarrativeId(), 7) << "the copy has its own counter";
}

TEST_F(PlanTest, FarmFailuresReachTheUserWithThePlansBlockLogged) {
    CPlan plan;
    plan.AddTract("T1", "", "Brennock", "", "not specified", 2);
    // The user message is cleared first, so the check sees only the text from this failure.
    g_logFile.ResetUserMessage();
    EXPECT_THROW(plan.AddTract("T1", "", "Brennock", "", "not specified", 2), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(),
              "There is already a tract defined in the farm named T1. New tracts must have unique names.");
    // The logged line carries the "CPlan.AddTract error = " prefix in front of the same message
    // shown to the user.
    const auto log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "CPlan.AddTract error = There is already a tract defined in the farm "
                        "named T1. New tracts must have unique names."),
              log.end());
    std::vector<std::string> names;
    std::int32_t count = 0;
    plan.GetTractNames(names, count);
    // The failed add leaves the tract count at one.
    EXPECT_EQ(count, 1);
    // Name lookups for fields and animal manures answer nullptr when nothing matches, while
    // GetManureStorage below throws instead.
    EXPECT_EQ(plan.GetField("T1", "none"), nullptr);
    EXPECT_EQ(plan.GetAnimalManure("Lagoon"), nullptr);

    // A storage that must be there.
    g_logFile.ResetUserMessage();
    EXPECT_THROW(plan.GetManureStorage("Lagoon"), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Lagoon is not defined in the farm.");
}

TEST_F(PlanTest, FieldsWithDeprecatedSoilsAreListedOnceByName) {
    CPlan plan;
    const auto addField = [&](const std::string& tract, const std::string& name, const char* muSym) {
        auto field = testsupport::SampleField({.farmName = "New Farm",
                                               .planName = "New Plan",
                                               .fieldName = name,
                                               .tractName = tract,
                                               .county = "Brennock"});
        field->AddSoil(muSym, 100);
        return field;
    };
    // The child field is attached to its parent before the parent is added to the plan.
    auto parent = addField("T1", "F1", "38B");
    testsupport::AddChildField(*parent, addField("T1", "Child", "38B"));
    plan.AddField(std::move(parent));
    plan.AddField(addField("T2", "F1", "38B"));
    plan.AddField(addField("T2", "F2", "31B"));
    std::vector<std::string> names;
    std::int32_t count = 0;
    plan.ListFieldsWithDeprecatedSoils(names, count);
    // F1 is listed once even though two tracts each have a field named F1, the child is listed
    // too, and F2 with its other soil is not.
    EXPECT_THAT(names, testing::ElementsAre("F1", "Child"));
    EXPECT_EQ(count, 2);
}
