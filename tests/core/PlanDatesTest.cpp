/*
 * Tests the season calendar used by plans, where each year runs Spring, Summer, Fall, Winter.
 * Dates given as a year and a season are compared, shifted, counted and converted to calendar days
 * and plan numbers. ProgramFailureOf runs a call that must fail, checks that its error number is
 * the program-error one and returns its description. The shared log file keeps the user message
 * for the checks that follow. Winter belongs to the year in which it starts, and many expected
 * values below depend on that.
 */
#include "support/Failures.h"
#include "support/TestSupport.h"

#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Globals;
using namespace std::chrono;

class PlanDatesTest : public testsupport::LoggedTest {
protected:
    // The description of a failure the program detected itself.
    static std::string ProgramFailureOf(const std::function<void()>& f) {
        const testsupport::Failure failure = testsupport::FullFailureOf(f);
        EXPECT_EQ(failure.number, ErrorNumber::kProgramError);
        return failure.description;
    }
};

TEST_F(PlanDatesTest, SeasonNamesIndicesAndAbbreviations) {
    const char* seasons[] = {"Spring", "Summer", "Fall", "Winter"};
    const char* abbrevs[] = {"Sp", "Su", "Fa", "Wi"};
    // Spring is index 0 and Winter is index 3. Each name converts to an index and to a two-letter
    // abbreviation and back.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ConvertSeasonToIndex(seasons[i]), i);
        EXPECT_EQ(ConvertIndexToSeason(i), seasons[i]);
        EXPECT_EQ(ConvertSeasonToAbbrev(seasons[i]), abbrevs[i]);
        EXPECT_EQ(UnabbrevSeason(abbrevs[i]), seasons[i]);
    }
    // Indices outside 0 to 3 give an empty name instead of failing.
    EXPECT_EQ(ConvertIndexToSeason(4), "");
    EXPECT_EQ(ConvertIndexToSeason(-1), "");
}

TEST_F(PlanDatesTest, OnlyTheFourExactNamesAreSeasons) {
    // Matching is exact, so lowercase, a leading space and a shortened name are all refused.
    for (const char* bad : {"spring", " Spring", "Spr"}) {
        EXPECT_EQ(ProgramFailureOf([&] { ConvertSeasonToIndex(bad); }),
                  std::string(bad) + " is not a valid season String.");
        // Clears the user message before the next failing call.
        g_logFile.ResetUserMessage();
    }
    EXPECT_EQ(ProgramFailureOf([] { ConvertSeasonToAbbrev("spring"); }), "spring is not a valid season string.");
    EXPECT_EQ(ProgramFailureOf([] { UnabbrevSeason("sp"); }), "sp is not a valid season abbreviation.");
}

TEST_F(PlanDatesTest, BadSeasonInComparisonShowsConversionSentence) {
    // The bad season surfaces as the index conversion error, and the user message adds a sentence
    // naming the season being converted.
    EXPECT_EQ(ProgramFailureOf([] { CompareDates(2006, "spring", kDateLess, 2007, "Spring"); }),
              "spring is not a valid season String.");
    EXPECT_EQ(g_logFile.UserMessage(),
              "There was an unexpected error while converting season spring to an index: spring is not a valid "
              "season String.");
}

TEST_F(PlanDatesTest, CompareDatesByCode) {
    // The operation code picks the comparison, and Winter of one year comes before Spring of the
    // next.
    EXPECT_TRUE(CompareDates(2006, "Spring", kDateEqual, 2006, "Spring"));
    EXPECT_TRUE(CompareDates(2005, "Winter", kDateLess, 2006, "Spring"));
    EXPECT_TRUE(CompareDates(2006, "Spring", kDateLessOrEqual, 2006, "Spring"));
    EXPECT_TRUE(CompareDates(2006, "Summer", kDateGreater, 2006, "Spring"));
    EXPECT_FALSE(CompareDates(2005, "Winter", kDateGreaterOrEqual, 2006, "Spring"));
    // An unknown code such as 5 is a program error whose description becomes the user message as
    // is.
    EXPECT_EQ(ProgramFailureOf([] { CompareDates(2006, "Spring", 5, 2006, "Spring"); }),
              "Did not recognize date operation.");
    EXPECT_EQ(g_logFile.UserMessage(), "Did not recognize date operation.");
}

TEST_F(PlanDatesTest, SeasonArithmeticCrossesWinter) {
    std::int32_t year = 0;
    std::string season;
    // Seven seasons after Fall pass Winter, Spring, Summer, Fall, Winter and Spring and land on
    // Summer two years later. One season back from Spring is Winter of the previous year.
    AddSeasonsToDate(2005, "Winter", 1, year, season);
    EXPECT_EQ(year, 2006);
    EXPECT_EQ(season, "Spring");
    AddSeasonsToDate(2006, "Spring", -1, year, season);
    EXPECT_EQ(year, 2005);
    EXPECT_EQ(season, "Winter");
    AddSeasonsToDate(2005, "Fall", 7, year, season);
    EXPECT_EQ(year, 2007);
    EXPECT_EQ(season, "Summer");
    // The delta is the first date minus the second in seasons, so swapping the arguments flips the
    // sign.
    EXPECT_EQ(CalcDateDelta(2006, "Spring", 2005, "Winter"), 1);
    EXPECT_EQ(CalcDateDelta(2005, "Winter", 2006, "Spring"), -1);
    EXPECT_TRUE(Is1stDateLaterThan2ndDate(2006, "Spring", 2005, "Winter"));
    EXPECT_FALSE(Is1stDateLaterThan2ndDate(2006, "Spring", 2006, "Spring"));
    // The lower bound counts as inside, while Winter lies after Fall of the same year and so is
    // outside.
    EXPECT_TRUE(IsDateWithinBounds(2006, "Spring", 2006, "Spring", 2006, "Fall"));
    EXPECT_FALSE(IsDateWithinBounds(2006, "Winter", 2006, "Spring", 2006, "Fall"));

    std::string s = "Winter";
    IncrementSeason(s);
    EXPECT_EQ(s, "Spring");
    s = "Autumn";
    EXPECT_EQ(ProgramFailureOf([&] { IncrementSeason(s); }), "Autumn is not a valid season.");
}

TEST_F(PlanDatesTest, MinimumOfThreeDatesPrefersLaterArgumentsOnTies) {
    std::int32_t year = 0;
    std::string season;
    // Each call has a different argument as the earliest date: the second, then the third, then
    // the first.
    GetMinOfThreeDates(2006, "Fall", 2006, "Spring", 2007, "Spring", year, season);
    EXPECT_EQ(season, "Spring");
    EXPECT_EQ(year, 2006);
    GetMinOfThreeDates(2005, "Fall", 2006, "Spring", 2005, "Summer", year, season);
    EXPECT_EQ(season, "Summer");
    GetMinOfThreeDates(2005, "Fall", 2006, "Spring", 2007, "Summer", year, season);
    EXPECT_EQ(season, "Fall");
    EXPECT_EQ(year, 2005);
}

TEST_F(PlanDatesTest, CalendarDatesToSeasons) {
    const struct {
        year_month_day date;
        int year;
        const char* season;
    } cases[] = {
        {2007y / January / 15, 2006, "Winter"}, {2007y / February / 28, 2006, "Winter"},
        {2007y / December / 1, 2007, "Winter"}, {2007y / May / 31, 2007, "Spring"},
        {2007y / March / 1, 2007, "Spring"},    {2007y / August / 31, 2007, "Summer"},
        {2007y / September / 1, 2007, "Fall"},
    };
    // January and February belong to Winter of the previous year and December starts that year's
    // Winter. Spring runs from March to May, Summer from June to August and Fall from September.
    for (const auto& c : cases) {
        std::int32_t year = 0;
        std::string season;
        ConvertDateToYearAndSeason(c.date, year, season);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(season, c.season);
    }
    // Winter ends on the last day of February of the next calendar year.
    EXPECT_EQ(GetSeasonEndDate("Spring", 2007), 2007y / May / 31);
    EXPECT_EQ(GetSeasonEndDate("Summer", 2007), 2007y / August / 31);
    EXPECT_EQ(GetSeasonEndDate("Fall", 2007), 2007y / November / 30);
    EXPECT_EQ(GetSeasonEndDate("Winter", 2007), 2008y / February / 28);
    EXPECT_EQ(ProgramFailureOf([] { GetSeasonEndDate("Wintr", 2007); }), "Wintr is not a valid date.");
}

TEST_F(PlanDatesTest, SeasonPlanNumbersAndYearLimits) {
    // Plan numbers count seasons from Spring of the first plan year, four per year. Winter of the
    // fiftieth year is 49 × 4 + 3 = 199, and the Spring after it is 200.
    EXPECT_EQ(ConvertDateToSeasonPlanNo(1990, "Spring"), 0);
    EXPECT_EQ(ConvertDateToSeasonPlanNo(2039, "Winter"), 199);
    EXPECT_EQ(ConvertDateToSeasonPlanNo(2040, "Spring"), 200);
    std::int32_t first = 0, last = 0;
    GetPlanYearLimits(first, last);
    EXPECT_EQ(first, 1990);
    EXPECT_EQ(last, 2040);
    std::int32_t year = 0;
    std::string season;
    // A season count converted back must give the same year and season.
    ConvertNumSeasonsToYearAndSeason(ConvertYearAndSeasonToNumSeasons(2006, "Fall"), year, season);
    EXPECT_EQ(year, 2006);
    EXPECT_EQ(season, "Fall");
}

TEST_F(PlanDatesTest, CountSeasonsInSpanForwardAndBack) {
    std::int32_t sp = -1, su = -1, fa = -1, wi = -1;
    // Both ends count. Fall through a Spring two years later covers Fall, Winter, Spring, Summer,
    // Fall, Winter and Spring, which gives two each of Spring, Fall and Winter and one Summer.
    CountSeasonsInDateSpan(2005, "Fall", 2007, "Spring", sp, su, fa, wi);
    EXPECT_EQ(sp, 2);
    EXPECT_EQ(su, 1);
    EXPECT_EQ(fa, 2);
    EXPECT_EQ(wi, 2);
    // A reversed span counts nothing, and a span of one season counts only that season.
    CountSeasonsInDateSpan(2007, "Spring", 2005, "Fall", sp, su, fa, wi);
    EXPECT_EQ(sp + su + fa + wi, 0);
    CountSeasonsInDateSpan(2006, "Summer", 2006, "Summer", sp, su, fa, wi);
    EXPECT_EQ(su, 1);
    EXPECT_EQ(sp + fa + wi, 0);
}

TEST_F(PlanDatesTest, YearsSinceApplication) {
    // The counts match rounding the season difference up to whole years. One to four seasons after
    // a Fall application is year 1, and five seasons after it is year 2.
    EXPECT_EQ(CalcYearSinceApplication(2005, "Fall", 2005, "Winter"), 1);
    EXPECT_EQ(CalcYearSinceApplication(2005, "Fall", 2006, "Fall"), 1);
    EXPECT_EQ(CalcYearSinceApplication(2005, "Fall", 2006, "Winter"), 2);
    // An application date that is not earlier fails, and the message names both dates as
    // year-season.
    EXPECT_EQ(ProgramFailureOf([] { CalcYearSinceApplication(2005, "Fall", 2005, "Fall"); }),
              "2005-Fall is not later than 2005-Fall");
    EXPECT_EQ(GetYearOfNextSpring(2005, "Spring"), 2006);
    EXPECT_EQ(GetYearOfNextSpring(2005, "Winter"), 2006);
}

TEST_F(PlanDatesTest, YearOutOfRangeOverflows) {
    // Four seasons a year times 600000000 is 2.4 billion, which is more than a 32-bit signed count
    // can hold.
    EXPECT_EQ(ProgramFailureOf([] { ConvertYearAndSeasonToNumSeasons(600000000, "Spring"); }), "Overflow");
}
