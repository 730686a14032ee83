#include "support/ModelFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/Plan.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;

namespace {

class PlanSpanTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2027, "Fall", 2030, "Summer");
    }
    CPlan& Plan() { return *Globals::g_curPlan; }
    std::string FailureOf(const std::function<void()>& f) {
        g_logFile.ResetUserMessage();
        try {
            f();
        } catch (const RunTimeError& e) {
            EXPECT_EQ(g_logFile.UserMessage(), e.Description()) << "the refusal is what the user sees";
            return e.Description();
        }
        ADD_FAILURE() << "no failure";
        return {};
    }
    // A storage of capacity 100 at 50 in Spring 2028, 30 coming in a season.
    void AddSetPointStorage() {
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData("Pit", "Pit", "Dry", 100, 0, 1, 50, "Winter", false, 0, 0, 0, 0, 0, 120, 0, 0, "Poultry", 0);
        Plan().GetFarm().AddAnimalManure(std::move(storage));
    }
    void HistoryStart(std::int32_t& year, std::string& season) {
        std::string s;
        double d = 0;
        std::int32_t i = 0;
        bool b = false;
        TextFormat::CalendarDate date;
        std::string farmName, planName, plannerName, startSeason, lastSeason;
        std::int32_t startYear = 0, lastYear = 0;
        Plan().GetPlanData(farmName, planName, plannerName, d, startYear, startSeason, lastYear, lastSeason, year,
                           season, d, s, s, s, s, s, s, s, s, i, s, s, s, b, s, date, date, s, s, s, b, b, b, b, b);
    }
};

}  // namespace

TEST_F(PlanSpanTest, SeasonsAndYearsOfTheSpan) {
    EXPECT_EQ(Plan().GetFirstValidSeasonInYear(2027), "Fall");
    EXPECT_EQ(Plan().GetFirstValidSeasonInYear(2030), "Spring");
    EXPECT_EQ(Plan().Get1stPlanSeasonInYear(2027), "Fall");
    EXPECT_EQ(FailureOf([&] { Plan().GetFirstValidSeasonInYear(2031); }),
              "Year 2031 lies outside the plan's defined time-span.");
    EXPECT_EQ(FailureOf([&] { Plan().Get1stPlanSeasonInYear(2026); }),
              "Year 2026 lies outside the plan's defined time span.");
    EXPECT_EQ(Plan().GetFirstValidYearWithSeason("Spring"), 2028);
    EXPECT_EQ(Plan().GetFirstValidYearWithSeason("Winter"), 2027);
    EXPECT_EQ(Plan().NumSeasonsInPlan(), 12);
    EXPECT_EQ(Plan().GetNumSeasonsInPlan(), 12);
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
    EXPECT_EQ(FailureOf([&] { Plan().GetFirstValidYearWithSeason("Fall"); }),
              "The plan does not contain any Fall seasons.");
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
    for (const Case& c : {Case{2029, "Summer", 2030, "Summer"}, Case{2029, "Fall", 2030, "Summer"},
                          Case{2030, "Summer", 2030, "Summer"}, Case{2027, "Fall", 2028, "Summer"},
                          Case{2028, "Spring", 2028, "Summer"}}) {
        std::int32_t year = 0;
        std::string season;
        Plan().GetNextSummerOrLastDate(c.year, c.season, year, season);
        EXPECT_EQ(year, c.nextYear) << c.season << " " << c.year;
        EXPECT_EQ(season, c.nextSeason) << c.season << " " << c.year;
    }
    SetPlanSpan(2027, "Fall", 2028, "Spring");
    std::int32_t year = 0;
    std::string season;
    Plan().GetNextSummerOrLastDate(2027, "Fall", year, season);
    EXPECT_EQ(season + " " + std::to_string(year), "Spring 2028");
    EXPECT_EQ(FailureOf([&] { Plan().GetNextSummerOrLastDate(2027, "Summer", year, season); }),
              "Summer 2027 is not within the plan's time span.");
}

TEST_F(PlanSpanTest, AdjustingTheSpanMovesTheHistoryStartOnlyBack) {
    auto field = std::make_unique<CField>();
    field->InitNewFieldData("Home Farm", "2006 Plan", "F1", "T1", "Tidemoor", "", 0, "", 0, 0, 0, 0);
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

    Plan().AdjustPlanDates(2019, "Summer", 2030, "Winter");
    HistoryStart(year, season);
    EXPECT_EQ(season + " " + std::to_string(year), "Summer 2019");
}

TEST_F(PlanSpanTest, DateInPlanNeedsACurrentPlan) {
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
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", c.year, c.season), c.available)
            << c.season << " " << c.year;
    }
    EXPECT_EQ(FailureOf([&] { Plan().CalcAvailManureAtDate("Stack", 2028, "Spring"); }),
              "No manure named Stack is defined.");
}

TEST_F(PlanSpanTest, RunningLevelStopsAtZero) {
    auto storage = std::make_unique<CManureStorage>();
    // 40 % of 100 at Spring 2028, 30 sold more than made each season.
    storage->SetData("Pit", "Pit", "Dry", 100, 0, 1, 40, "Spring", true, 0, 0, 0, 0, 0, 0, 120, 0, "Poultry", 0);
    Plan().GetFarm().AddAnimalManure(std::move(storage));
    EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", 2028, "Spring"), 10);
    EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", 2028, "Summer"), -20);
    EXPECT_DOUBLE_EQ(Plan().CalcAvailManureAtDate("Pit", 2028, "Fall"), -30);
}

TEST_F(PlanSpanTest, UnitP2O5AndPhosphorusSourceCoefficient) {
    auto dairy = std::make_unique<CManureStorage>();
    dairy->SetData("Stack", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0);
    dairy->AddAnimalGroup("Cows", "Dairy Cow", 100, 100, 25, 25, 25, 25, 0, 1, 1400, 80);
    dairy->AddManureTest(2028, "Spring", 10, 4, 5, 10);
    Plan().GetFarm().AddAnimalManure(std::move(dairy));
    auto hens = std::make_unique<CManureStorage>();
    hens->SetData("Litter", "None", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 10, "Poultry", 0.5);
    Plan().GetFarm().AddAnimalManure(std::move(hens));

    EXPECT_DOUBLE_EQ(Plan().GetUnitAppP2O5("Stack", 2028, "Summer", "Injection"), 5);
    EXPECT_DOUBLE_EQ(Plan().GetUnitAppP2O5("Stack", 2027, "Fall", "Injection"), 5);      // the dairy cow default
    EXPECT_DOUBLE_EQ(Plan().GetUnitAppP2O5("Litter", 2028, "Summer", "Injection"), 50);  // the pullet default
    EXPECT_DOUBLE_EQ(Plan().GetPSourceCoef("Stack"), 0.2);
    EXPECT_DOUBLE_EQ(Plan().GetPSourceCoef("Litter"), 0.15);
    EXPECT_EQ(FailureOf([&] { Plan().GetUnitAppP2O5("Ghost", 2028, "Summer", "Injection"); }),
              "Ghost is not a manure store or biosolid.");
    EXPECT_EQ(FailureOf([&] { Plan().GetPSourceCoef("Ghost"); }), "Ghost is not a manure store or biosolid.");
}
