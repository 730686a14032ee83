/*
 * Tests how a CPlan handles its time span and how it works out manure and biosolid availability
 * over that span. PlanSpanTest makes the current plan run from Fall 2027 to Summer 2030. Its tests
 * cover which seasons and years lie in the span, the next Summer, moving the plan dates with the
 * history start, and the available amount of a storage at one date. AvailabilityOverPlanTest adds
 * storages, biosolids, fields and applications. It requires that the over-plan calculations give,
 * date by date, exactly the per-date figures. When a date fails, the pass must fail the same way,
 * adding one log block of its own.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using Globals::g_logFile;
using testsupport::RefusalOf;

namespace {

class PlanSpanTest : public testsupport::ModelTest {
protected:
    // Every test starts from the span Fall 2027 to Summer 2030, which holds 12 season plans. Those
    // are Fall and Winter 2027, four seasons each in 2028 and 2029, and Spring and Summer 2030.
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2027, "Fall", 2030, "Summer");
    }
    // Dereferences g_curPlan, so it must not be called while DateInPlanNeedsACurrentPlan has moved
    // the plan out.
    CPlan& Plan() { return *Globals::g_curPlan; }
    // A storage of capacity 100 at 50 in Spring 2028, 30 coming in a season.
    void AddSetPointStorage() {
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Pit", "Pit", "Dry", 100, 0, 1, 50, "Winter", false, 0, 0, 0, 0, 0, 120, 0, 0, "Poultry", 0});
        Plan().GetFarm().AddAnimalManure(std::move(storage));
    }
    // Reads a copy of the plan data, so the values reflect the plan only as of this call.
    void HistoryStart(std::int32_t& year, std::string& season) {
        const PlanAndFarmData data = Plan().GetPlanData();
        year = data.historyStartYear;
        season = data.historyStartSeason;
    }
};

}  // namespace

TEST_F(PlanSpanTest, SeasonsAndYearsOfTheSpan) {
    // Seasons run Spring, Summer, Fall, Winter within a year. The first season in 2027 is
    // therefore Fall, and in 2030 it is Spring.
    EXPECT_EQ(Plan().GetFirstValidSeasonInYear(2027), "Fall");
    EXPECT_EQ(Plan().GetFirstValidSeasonInYear(2030), "Spring");
    EXPECT_EQ(Plan().Get1stPlanSeasonInYear(2027), "Fall");
    // The two methods refuse out-of-span years with their own wording, and both texts are pinned.
    EXPECT_EQ(RefusalOf([&] { Plan().GetFirstValidSeasonInYear(2031); }),
              "Year 2031 lies outside the plan's defined time-span.");
    EXPECT_EQ(RefusalOf([&] { Plan().Get1stPlanSeasonInYear(2026); }),
              "Year 2026 lies outside the plan's defined time span.");
    EXPECT_EQ(Plan().GetFirstValidYearWithSeason("Spring"), 2028);
    // Winter 2027 follows Fall 2027 in the span, so the first year with Winter is 2027, while
    // Spring first occurs in 2028.
    EXPECT_EQ(Plan().GetFirstValidYearWithSeason("Winter"), 2027);
    EXPECT_EQ(Plan().NumSeasonsInPlan(), 12);
    EXPECT_EQ(Plan().GetNumSeasonsInPlan(), 12);
    // Calendar years 2027 to 2030 make 4.
    EXPECT_EQ(Plan().NumCalendarYearsInPlan(), 4);

    struct Case {
        std::int32_t year;
        const char* season;
        bool inPlan;
    };
    for (const Case& c : {Case{2027, "Fall", true}, Case{2030, "Summer", true}, Case{2027, "Summer", false},
                          Case{2030, "Fall", false}}) {
        EXPECT_EQ(Plan().IsDateInPlanTimeSpan(c.year, c.season), c.inPlan) << c.season << " " << c.year;
        EXPECT_EQ(Globals::IsDateInPlan(c.year, c.season), c.inPlan) << c.season << " " << c.year;
    }

    SetPlanSpan(2027, "Spring", 2027, "Summer");
    EXPECT_EQ(RefusalOf([&] { Plan().GetFirstValidYearWithSeason("Fall"); }),
              "The plan does not contain any Fall seasons.");
    // A span whose start is later than its end gives zero seasons and still one calendar year.
    SetPlanSpan(2028, "Spring", 2027, "Summer");
    EXPECT_EQ(Plan().NumSeasonsInPlan(), 0);
    EXPECT_EQ(Plan().NumCalendarYearsInPlan(), 1);
}

TEST_F(PlanSpanTest, NextSummerOrTheLastDate) {
    struct Case {
        std::int32_t year;
        const char* season;
        std::int32_t nextYear;
        const char* nextSeason;
    };
    // The result is the first Summer strictly after the date, so Summer 2029 gives Summer 2030.
    // When that Summer would lie past the end, the last date is given, so Summer 2030 gives
    // itself.
    for (const Case& c : {Case{2029, "Summer", 2030, "Summer"}, Case{2029, "Fall", 2030, "Summer"},
                          Case{2030, "Summer", 2030, "Summer"}, Case{2027, "Fall", 2028, "Summer"},
                          Case{2028, "Spring", 2028, "Summer"}}) {
        std::int32_t year = 0;
        std::string season;
        Plan().GetNextSummerOrLastDate(c.year, c.season, year, season);
        EXPECT_EQ(year, c.nextYear) << c.season << " " << c.year;
        EXPECT_EQ(season, c.nextSeason) << c.season << " " << c.year;
    }
    // This span ends in Spring 2028, before any later Summer, so the last date is returned.
    SetPlanSpan(2027, "Fall", 2028, "Spring");
    std::int32_t year = 0;
    std::string season;
    Plan().GetNextSummerOrLastDate(2027, "Fall", year, season);
    EXPECT_EQ(season + " " + std::to_string(year), "Spring 2028");
    // A date outside the span is refused instead of being moved into it.
    EXPECT_EQ(RefusalOf([&] { Plan().GetNextSummerOrLastDate(2027, "Summer", year, season); }),
              "Summer 2027 is not within the plan's time span.");
}

TEST_F(PlanSpanTest, AdjustingTheSpanMovesTheHistoryStartOnlyBack) {
    // A field in the plan lets AdjustPlanDates be checked to extend that field's season plans to
    // the new start and end.
    auto field = std::make_unique<CField>();
    field->SetOwner(testsupport::CurrentFarm());
    field->InitNewFieldData("Home Farm", "2006 Plan", "F1", "T1", "Tidemoor", {});
    Plan().GetFarm().AddField(std::move(field));
    std::int32_t year = 0;
    std::string season;

    Plan().AdjustPlanDates(2020, "Spring", 2030, "Winter");
    HistoryStart(year, season);
    EXPECT_EQ(season + " " + std::to_string(year), "Spring 2020");
    std::int32_t lastYear = 0;
    std::string lastSeason;
    Plan().GetLastDate(lastYear, lastSeason);
    EXPECT_EQ(lastSeason + " " + std::to_string(lastYear), "Winter 2030");
    const CField* adjusted = Plan().GetFarm().GetField("T1", "F1");
    EXPECT_NE(adjusted->GetSeasonPlan(2020, "Spring"), nullptr);
    EXPECT_NE(adjusted->GetSeasonPlan(2030, "Winter"), nullptr);

    // A later start leaves the history start where it was.
    Plan().AdjustPlanDates(2022, "Fall", 2030, "Winter");
    HistoryStart(year, season);
    EXPECT_EQ(season + " " + std::to_string(year), "Spring 2020");
    Plan().GetStartDate(year, season);
    EXPECT_EQ(season + " " + std::to_string(year), "Fall 2022");

    // An earlier start moves the history start back with it.
    Plan().AdjustPlanDates(2019, "Summer", 2030, "Winter");
    HistoryStart(year, season);
    EXPECT_EQ(season + " " + std::to_string(year), "Summer 2019");
}

TEST_F(PlanSpanTest, DateInPlanNeedsACurrentPlan) {
    // The plan is moved out to leave g_curPlan empty and restored at the end, so later tests still
    // find it.
    auto saved = std::move(Globals::g_curPlan);
    g_logFile.ResetUserMessage();
    EXPECT_THROW(Globals::IsDateInPlan(2028, "Spring"), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "No plan is open.");
    Globals::g_curPlan = std::move(saved);
}

TEST_F(PlanSpanTest, ManureAvailableInAStorageAtADate) {
    AddSetPointStorage();
    struct Case {
        std::int32_t year;
        const char* season;
        double available;
    };
    const Case cases[] = {
        {2028, "Spring", 80},                          // the set point's level and its season's production
        {2028, "Summer", 110},                         // 80 after Spring; the result is not clamped
        {2028, "Fall", 130},                           // the running level stops at the capacity
        {2029, "Spring", 130}, {2027, "Winter", 130},  // runs Spring to Fall 2027 from 50: 80, 100, 100
        {2027, "Summer", 110}, {2027, "Spring", 80},   // four seasons before: nothing is applied
        {2026, "Fall", 80},
    };
    // Each figure is the running level entering the season plus that season's 30. The running
    // level is held within 0 to the capacity of 100, but the figure is not. No field applies Pit
    // in this test, so only production and that clamp move the level.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", c.year, c.season), c.available)
            << c.season << " " << c.year;
    }
    EXPECT_EQ(RefusalOf([&] { Plan().CalcAvailManureAtDate("Stack", 2028, "Spring"); }),
              "No manure named Stack is defined.");
}

TEST_F(PlanSpanTest, RunningLevelStopsAtZero) {
    auto storage = std::make_unique<CManureStorage>();
    // 40 % of 100 at Spring 2028, 30 sold more than made each season.
    storage->SetData({"Pit", "Pit", "Dry", 100, 0, 1, 40, "Spring", true, 0, 0, 0, 0, 0, 0, 120, 0, "Poultry", 0});
    Plan().GetFarm().AddAnimalManure(std::move(storage));
    // The set point gives 40. Spring 2028 is 40 - 30 = 10. Summer is 10 - 30 = -20, since 10 needs
    // no clamp. Fall is max(-20, 0) - 30 = -30, because the level is clamped at zero but the
    // figure is not.
    EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", 2028, "Spring"), 10);
    EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", 2028, "Summer"), -20);
    EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", 2028, "Fall"), -30);
}

TEST_F(PlanSpanTest, UnitP2O5AndPhosphorusSourceCoefficient) {
    auto dairy = std::make_unique<CManureStorage>();
    dairy->SetData({"Stack", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
    dairy->AddAnimalGroup({"Cows", "Dairy Cow", 100, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    dairy->AddManureTest(2028, "Spring", 10, 4, 5, 10);
    Plan().GetFarm().AddAnimalManure(std::move(dairy));
    auto hens = std::make_unique<CManureStorage>();
    hens->SetData({"Litter", "None", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 10, "Poultry", 0.5});
    Plan().GetFarm().AddAnimalManure(std::move(hens));

    // Stack uses its manure test value for Summer 2028. For Fall 2027, before that test, it uses
    // its animal type's default, which here is also 5.
    EXPECT_DOUBLE_EQ(Plan().GetUnitAppP2O5("Stack", 2028, "Summer", "Injection"), 5);
    EXPECT_DOUBLE_EQ(Plan().GetUnitAppP2O5("Stack", 2027, "Fall", "Injection"), 5);      // the dairy cow default
    EXPECT_DOUBLE_EQ(Plan().GetUnitAppP2O5("Litter", 2028, "Summer", "Injection"), 50);  // the pullet default
    EXPECT_DOUBLE_EQ(Plan().GetPSourceCoef("Stack"), 0.2);
    EXPECT_DOUBLE_EQ(Plan().GetPSourceCoef("Litter"), 0.15);
    // An unknown name gets the same refusal from both methods.
    EXPECT_EQ(RefusalOf([&] { Plan().GetUnitAppP2O5("Ghost", 2028, "Summer", "Injection"); }),
              "Ghost is not a manure store or biosolid.");
    EXPECT_EQ(RefusalOf([&] { Plan().GetPSourceCoef("Ghost"); }), "Ghost is not a manure store or biosolid.");
}

namespace {

// A plan (Fall 2027 to Summer 2030) whose storages and biosolids are applied
// across it by two fields, one with a child field.
class AvailabilityOverPlanTest : public PlanSpanTest {
protected:
    void SetUp() override {
        PlanSpanTest::SetUp();
        AddSetPointStorage();  // "Pit": set point Spring 2028
        auto lagoon = std::make_unique<CManureStorage>();
        lagoon->SetData(
            {"Lagoon", "Lagoon", "Liquid Lagoon", 40, 0, 1, 25, "Fall", true, 0, 0, 0, 0, 0, 0, 0, 0, "Swine", 0});
        lagoon->AddAnimalGroup({"Sows", "Sow and Litter", 20, 100, 10, 20, 30, 40, 0, 1, 400, 5.2});
        // Works out the lagoon's production from its sow group before the farm takes ownership of
        // the storage.
        lagoon->CalcAnnualProduction();
        Plan().GetFarm().AddAnimalManure(std::move(lagoon));
        auto tank = std::make_unique<CManureStorage>();
        tank->SetData(
            {"Tank", "Pit", "Liquid Slurry", 1000, 0, 1, 80, "Summer", true, 0, 0, 0, 0, 0, 0, 200, 0, "Dairy", 0});
        Plan().GetFarm().AddAnimalManure(std::move(tank));
        Plan().GetFarm().AddBiosolid(
            {"Cake", "Aerobic Digestion", true, 40000, 4000, 300, 20000, 3000, 20, 7, 10, true, 10, false});
        Plan().GetFarm().AddBiosolid(
            {"Free", "Composted", true, 30000, 3000, 300, 20000, 3000, 50, 7, 10, false, 4, false});

        // Acres weight each application: an amount per acre times the field's acres is taken from
        // the source. F1 has 10 acres, its child C1 2 acres and F2 5 acres.
        CField& f1 = AddField("F1", 10);
        auto child = NewField("C1", 2);
        CField& c1 = *child;
        testsupport::AddChildField(f1, std::move(child));
        CField& f2 = AddField("F2", 5);
        const char* method = "Incorporated within 24 hours";
        f1.AddManureApp(2027, "Fall", "Pit", method, 3);
        f1.AddManureApp(2028, "Spring", "Pit", method, 2);
        f1.AddManureApp(2028, "Summer", "Pit", method, 9);  // more than the pit holds
        f1.AddManureApp(2027, "Winter", "Lagoon", method, 1);
        f1.AddManureApp(2029, "Summer", "Tank", method, 5);
        c1.AddManureApp(2028, "Summer", "Pit", method, 1);
        c1.AddManureApp(2030, "Spring", "Lagoon", method, 4);
        f2.AddManureApp(2029, "Fall", "Pit", method, 6);
        f2.AddManureApp(2027, "Fall", "Tank", method, 10);
        f1.AddBiosolidApp(2028, "Spring", "Cake", 0.4, method);
        f1.AddBiosolidApp(2028, "Fall", "Cake", 0.5, method);
        f1.AddBiosolidApp(2029, "Spring", "Cake", 0.3, method);
        f1.AddBiosolidApp(2028, "Summer", "Free", 1, method);
        c1.AddBiosolidApp(2028, "Fall", "Cake", 0.2, method);
        f2.AddBiosolidApp(2028, "Winter", "Cake", 0.3, method);
    }
    // Owner, initial data and full data are set in this order. Every field is placed in tract T1,
    // which is how AddField and the tests look them up.
    static std::unique_ptr<CField> NewField(const std::string& name, double acres) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2006 Plan", name, "T1", "Tidemoor", {});
        field->SetData({.fieldName = name,
                        .fieldNumber = "1",
                        .farmName = "Home Farm",
                        .planName = "2006 Plan",
                        .tractName = "T1",
                        .location = "Tidemoor",
                        .acres = acres,
                        .usableAcres = acres,
                        .artificiallyDrained = false,
                        .floodPlain = false,
                        .adjacentToWaterways = false,
                        .irrigated = false,
                        .sinkHoles = false,
                        .prevManure = {},
                        .prevCropName = "None",
                        .prevCropLegumePct = 0,
                        .prevCropTillage = "Tilled"});
        return field;
    }
    CField& AddField(const std::string& name, double acres) {
        // The field is looked up again after adding, because the unique_ptr passed to AddField no
        // longer holds it.
        Plan().GetFarm().AddField(NewField(name, acres));
        return *Plan().GetFarm().GetField("T1", name);
    }
    // The plan's dates, first to last.
    static std::vector<std::pair<std::int32_t, std::string>> Dates(const CPlan& plan) {
        // Steps one season at a time from the start to the last date inclusive. For this plan that
        // gives 12 pairs, index 0 being Fall 2027.
        std::vector<std::pair<std::int32_t, std::string>> dates;
        std::int32_t year = 0, lastYear = 0;
        std::string season, lastSeason;
        plan.GetStartDate(year, season);
        plan.GetLastDate(lastYear, lastSeason);
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            dates.emplace_back(year, season);
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        return dates;
    }
    // What a failing call raised, the message it left for the user and the
    // log lines it added.
    struct Failed {
        std::string description;
        std::string message;
        std::vector<std::string> log;
    };
    Failed Failure(const std::function<void()>& f) {
        // Counts the log lines before the call so that only the lines the failure added are
        // returned.
        const std::size_t before = LogLines().size();
        const testsupport::Failure failure = testsupport::FullFailureOf(f);
        const auto lines = LogLines();
        return {failure.description, failure.userMessage,
                std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end())};
    }
    // The pass fails as the date alone does, then adds its own block.
    static void ExpectSameFailure(const Failed& date, const Failed& pass, const char* passName) {
        EXPECT_EQ(pass.description, date.description);
        EXPECT_EQ(pass.message, date.message);
        // The pass's error line is the second line of its block, right after the date's own lines.
        ASSERT_EQ(pass.log.size(), date.log.size() + 3);  // its block: a rule, the error and the name
        EXPECT_TRUE(std::equal(date.log.begin(), date.log.end(), pass.log.begin()));
        EXPECT_THAT(pass.log[date.log.size() + 1], testing::HasSubstr(std::string(passName) + " error = "));
    }
};

}  // namespace

TEST_F(AvailabilityOverPlanTest, OnePassGivesTheFigureOfEveryDate) {
    // A clone that is not current must give the same figures, so the calculations must not read
    // g_curPlan.
    const auto copy = Plan().Clone();  // a plan that is not the current one
    for (const CPlan* plan : {static_cast<const CPlan*>(&Plan()), static_cast<const CPlan*>(copy.get())}) {
        const auto dates = Dates(*plan);
        ASSERT_EQ(dates.size(), 12u);
        for (const char* storage : {"Pit", "Lagoon", "Tank"}) {
            const std::vector<double> figures = plan->CalcAvailManureOverPlan(storage);
            ASSERT_EQ(figures.size(), dates.size()) << storage;
            for (std::size_t i = 0; i < dates.size(); ++i) {
                // Compared with EXPECT_EQ, not EXPECT_DOUBLE_EQ, so the single pass must reproduce
                // each per-date figure exactly.
                EXPECT_EQ(figures[i], plan->CalcAvailManureAtDate(storage, dates[i].first, dates[i].second))
                    << storage << " " << dates[i].second << " " << dates[i].first;
            }
        }
        for (const char* biosolid : {"Cake", "Free"}) {
            const std::vector<double> figures = plan->CalcAvailBiosolidOverPlan(biosolid);
            ASSERT_EQ(figures.size(), dates.size()) << biosolid;
            for (std::size_t i = 0; i < dates.size(); ++i) {
                EXPECT_EQ(figures[i], plan->CalcAvailBiosolidAtDate(biosolid, dates[i].first, dates[i].second))
                    << biosolid << " " << dates[i].second << " " << dates[i].first;
            }
        }
    }
    // The cases the figures pass through: the set point, a level clamped at 0
    // and at the capacity, a biosolid used up and the next year's amount.
    const std::vector<double> pit = Plan().CalcAvailManureOverPlan("Pit");
    EXPECT_DOUBLE_EQ(pit[2], 80 - 2 * 10);               // Spring 2028, the set point
    EXPECT_DOUBLE_EQ(pit[3], 60 + 30 - 9 * 10 - 1 * 2);  // Summer 2028, not clamped
    EXPECT_DOUBLE_EQ(pit[4], 0 + 30);                    // Fall 2028: the running level stopped at 0
    // Free stays at 4 at every date, even in Summer 2028 when F1 applies it.
    EXPECT_THAT(Plan().CalcAvailBiosolidOverPlan("Free"), testing::Each(4.0));
    const std::vector<double> cake = Plan().CalcAvailBiosolidOverPlan("Cake");
    EXPECT_DOUBLE_EQ(cake[2], 10 - 0.4 * 10);                // Spring 2028
    EXPECT_DOUBLE_EQ(cake[4], 10 - 4 - 0.5 * 10 - 0.2 * 2);  // Fall 2028
    // Winter 2028 starts with 0.6 left, and F2's 0.3 on 5 acres asks for 1.5, so the figure is 0.
    EXPECT_DOUBLE_EQ(cake[5], 0);                            // Winter 2028: used up
    EXPECT_DOUBLE_EQ(cake[6], 10 - 0.3 * 10);                // Spring 2029: a new year
}

TEST_F(AvailabilityOverPlanTest, ADateThatFailsFailsAsItDoesAlone) {
    // An unknown source fails the first date.
    const Failed ghost = Failure([&] { Plan().CalcAvailManureOverPlan("Ghost"); });
    EXPECT_EQ(ghost.description, "No manure named Ghost is defined.");
    ExpectSameFailure(Failure([&] { Plan().CalcAvailManureAtDate("Ghost", 2027, "Fall"); }), ghost,
                      "CPlan.CalcAvailManureOverPlan");
    ExpectSameFailure(Failure([&] { Plan().CalcAvailBiosolidAtDate("Ghost", 2027, "Fall"); }),
                      Failure([&] { Plan().CalcAvailBiosolidOverPlan("Ghost"); }), "CPlan.CalcAvailBiosolidOverPlan");

    // An amount on a field's acres too large for a number fails from Spring
    // 2029 on.
    AddField("Vast", 1e300).AddManureApp(2029, "Spring", "Pit", "Incorporated within 24 hours", 1e10);
    ExpectSameFailure(Failure([&] { Plan().CalcAvailManureAtDate("Pit", 2029, "Spring"); }),
                      Failure([&] { Plan().CalcAvailManureOverPlan("Pit"); }), "CPlan.CalcAvailManureOverPlan");

    // A field without season plans fails every date of a limited biosolid.
    Plan().GetFarm().AddField(std::make_unique<CField>());
    // It is expected to make Cake fail from the first date, with the per-date failure and the
    // pass's log block matching as in the other cases.
    ExpectSameFailure(Failure([&] { Plan().CalcAvailBiosolidAtDate("Cake", 2027, "Fall"); }),
                      Failure([&] { Plan().CalcAvailBiosolidOverPlan("Cake"); }), "CPlan.CalcAvailBiosolidOverPlan");
}
