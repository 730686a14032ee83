/*
 * Converts between season dates, season counts and calendar dates, and compares and measures
 * season dates. A date (year, season) becomes one number, year * 4 + season index with Spring 0
 * through Winter 3, and most comparisons, differences and shifts work on those numbers and convert
 * back. Season names and abbreviations must match exactly, case included, and an unknown one
 * raises a failure. Each public function wraps its body in a trap that rethrows under its own name
 * with its arguments, so one bad season inside a date comparison logs one block per function it
 * passed through.
 */
#include "PlanDates.h"

#include "LogFile.h"
#include "RunTimeError.h"
#include "SharedState.h"

#include <array>
#include <limits>

namespace Globals {

namespace {

// The two tables are parallel: index i is the same season in both, and their order fixes the
// season index used in season counts.
constexpr std::array<const char*, 4> kSeasons = {"Spring", "Summer", "Fall", "Winter"};
constexpr std::array<const char*, 4> kAbbrevs = {"Sp", "Su", "Fa", "Wi"};

// Exact, case-sensitive match; -1 when the name is absent.
int FindIndex(const std::array<const char*, 4>& names, const std::string& name) {
    for (int i = 0; i < 4; ++i) {
        if (name == names[static_cast<std::size_t>(i)]) return i;
    }
    return -1;
}

std::string Y(std::int32_t year) { return std::to_string(year); }

}  // namespace

// Unlike the other lookups, the failure is thrown directly rather than through the log, so no
// message is pending until the trap below sets its own.
int ConvertSeasonToIndex(const std::string& season) {
    try {
        const int index = FindIndex(kSeasons, season);
        if (index < 0) {
            throw RunTimeError(ErrorNumber::kProgramError, "Globals.ConvertSeasonToIndex",
                               season + " is not a valid season String.");
        }
        return index;
    } catch (...) {
        Rethrow("Globals.ConvertSeasonToIndex",
                "There was an unexpected error while converting season " + season + " to an index", {"season", season});
    }
}

// An index outside 0 ... 3, negative included, gives "" rather than a failure.
std::string ConvertIndexToSeason(int index) {
    return index >= 0 && index < 4 ? kSeasons[static_cast<std::size_t>(index)] : "";
}

std::string ConvertSeasonToAbbrev(const std::string& season) {
    try {
        const int index = FindIndex(kSeasons, season);
        if (index < 0) {
            g_logFile.RaiseRunTimeError("Globals.ConvertSeasonToAbbrev", season + " is not a valid season string.");
        }
        return kAbbrevs[static_cast<std::size_t>(index)];
    } catch (...) {
        Rethrow("Globals.ConvertSeasonToAbbrev", "There was an unexpected problem abbreviating " + season,
                {"season", season});
    }
}

// Reverses ConvertSeasonToAbbrev through the parallel tables: "Fa" gives "Fall", while "fa" fails.
std::string UnabbrevSeason(const std::string& seasonAbbrev) {
    try {
        const int index = FindIndex(kAbbrevs, seasonAbbrev);
        if (index < 0) {
            g_logFile.RaiseRunTimeError("Globals.UnabbrevSeason",
                                        seasonAbbrev + " is not a valid season abbreviation.");
        }
        return kSeasons[static_cast<std::size_t>(index)];
    } catch (...) {
        Rethrow("Globals.UnabbrevSeason", "There was an unexpect problem reading " + seasonAbbrev + " as a season",
                {"seasonAbbrev", seasonAbbrev});
    }
}

std::int32_t ConvertYearAndSeasonToNumSeasons(std::int32_t year, const std::string& season) {
    try {
        // Fall 2020 is 2020 * 4 + 2 = 8082, and Winter 2020 (8083) is followed by Spring 2021
        // (8084). The product is taken in 64 bits, so a year near the int32 limits is reported as
        // an overflow instead of wrapping.
        const std::int64_t num = static_cast<std::int64_t>(year) * 4 + ConvertSeasonToIndex(season);
        if (num < std::numeric_limits<std::int32_t>::min() || num > std::numeric_limits<std::int32_t>::max()) {
            RaiseRuntimeFailure(ErrorNumber::kOverflow, "Globals.ConvertYearAndSeasonToNumSeasons");
        }
        return static_cast<std::int32_t>(num);
    } catch (...) {
        Rethrow("Globals.ConvertYearAndSeasonToNumSeasons",
                "There was an unexpected error while converting " + season + "-" + Y(year) + " to a time index",
                {"year", year, "season", season});
    }
}

void ConvertNumSeasonsToYearAndSeason(std::int32_t numSeasons, std::int32_t& year, std::string& season) {
    try {
        // Reverses the count: 8082 / 4 = 2020 and 8082 % 4 = 2, which gives Fall 2020.
        year = numSeasons / 4;
        season = ConvertIndexToSeason(numSeasons % 4);
    } catch (...) {
        Rethrow("Globals.ConvertNumSeasonsToYearAndSeason",
                "There was an unexpected error converting season count " + Y(numSeasons) + " to a year and season",
                {"numSeasons", numSeasons});
    }
}

bool CompareDates(std::int32_t year1, const std::string& season1, int compareOp, std::int32_t year2,
                  const std::string& season2) {
    try {
        const std::int32_t a = ConvertYearAndSeasonToNumSeasons(year1, season1);
        const std::int32_t b = ConvertYearAndSeasonToNumSeasons(year2, season2);
        // compareOp must be one of the kDate constants; both dates compare as season counts, so
        // the year outweighs any season.
        switch (compareOp) {
            case kDateEqual:
                return a == b;
            case kDateLess:
                return a < b;
            case kDateLessOrEqual:
                return a <= b;
            case kDateGreater:
                return a > b;
            case kDateGreaterOrEqual:
                return a >= b;
            default:
                // Any other operator fails, and the trap below reports it together with both
                // dates.
                g_logFile.RaiseRunTimeError("Globals.CompareDates", "Did not recognize date operation.");
        }
    } catch (...) {
        Rethrow("Globals.CompareDates",
                "There was a problem comparing dates " + season1 + " " + Y(year1) + " and " + season2 + " " + Y(year2),
                {"year1", year1, "season1", season1, "compareOp", compareOp, "year2", year2, "season2", season2});
    }
}

// Strictly later: equal dates give false.
bool Is1stDateLaterThan2ndDate(std::int32_t year1, const std::string& season1, std::int32_t year2,
                               const std::string& season2) {
    try {
        return ConvertYearAndSeasonToNumSeasons(year1, season1) > ConvertYearAndSeasonToNumSeasons(year2, season2);
    } catch (...) {
        Rethrow("Globals.Is1stDateLaterThan2ndDate", "There was an unexpected error while comparing dates",
                {"year1", year1, "season1", season1, "year2", year2, "season2", season2});
    }
}

bool IsDateWithinBounds(std::int32_t testYear, const std::string& testSeason, std::int32_t minYear,
                        const std::string& minSeason, std::int32_t maxYear, const std::string& maxSeason) {
    try {
        const std::int32_t t = ConvertYearAndSeasonToNumSeasons(testYear, testSeason);
        const std::int32_t lo = ConvertYearAndSeasonToNumSeasons(minYear, minSeason);
        const std::int32_t hi = ConvertYearAndSeasonToNumSeasons(maxYear, maxSeason);
        // Both bounds are inclusive; when the minimum is after the maximum, no date is within
        // them.
        return lo <= t && t <= hi;
    } catch (...) {
        Rethrow("Globals.IsDateWithinBounds", "There was an unexpected error comparing year and season dates",
                {"testYear", testYear, "testSeason", testSeason, "minYear", minYear, "minSeason", minSeason, "maxYear",
                 maxYear, "maxSeason", maxSeason});
    }
}

std::int32_t CalcDateDelta(std::int32_t year1, const std::string& season1, std::int32_t year2,
                           const std::string& season2) {
    try {
        // The result is first minus second, positive when the first date is later: Fall 2021
        // (8086) minus Spring 2020 (8080) gives 6. The subtraction runs in 64 bits, so dates too
        // far apart fail with an overflow instead of wrapping.
        const std::int64_t delta = static_cast<std::int64_t>(ConvertYearAndSeasonToNumSeasons(year1, season1)) -
                                   ConvertYearAndSeasonToNumSeasons(year2, season2);
        if (delta < std::numeric_limits<std::int32_t>::min() || delta > std::numeric_limits<std::int32_t>::max()) {
            RaiseRuntimeFailure(ErrorNumber::kOverflow, "Globals.CalcDateDelta");
        }
        return static_cast<std::int32_t>(delta);
    } catch (...) {
        Rethrow("Globals.CalcDateDelta",
                "There was a problem calculating the difference between " + season1 + "-" + Y(year1) + " and " +
                    season2 + "-" + Y(year2),
                {"year1", year1, "season1", season1, "year2", year2, "season2", season2});
    }
}

void GetMinOfThreeDates(std::int32_t year1, const std::string& season1, std::int32_t year2, const std::string& season2,
                        std::int32_t year3, const std::string& season3, std::int32_t& year, std::string& season) {
    try {
        const std::int32_t d1 = ConvertYearAndSeasonToNumSeasons(year1, season1);
        const std::int32_t d2 = ConvertYearAndSeasonToNumSeasons(year2, season2);
        const std::int32_t d3 = ConvertYearAndSeasonToNumSeasons(year3, season3);
        // The strict comparisons settle ties: equal dates 1 and 2 return date 2, equal dates 1 and
        // 3 return date 1, and equal dates 2 and 3 return date 2. The chosen pair is copied as
        // given, not rebuilt from its count.
        if (d1 < d2) {
            if (d3 < d1) {
                year = year3;
                season = season3;
            } else {
                year = year1;
                season = season1;
            }
        } else if (d3 < d2) {
            year = year3;
            season = season3;
        } else {
            year = year2;
            season = season2;
        }
    } catch (...) {
        Rethrow("Globals.GetMinOfThreeDates", "There was a problem selecting the minimum of three dates",
                {"year1", year1, "season1", season1, "year2", year2, "season2", season2, "year3", year3, "season3",
                 season3});
    }
}

void AddSeasonsToDate(std::int32_t oldYear, const std::string& oldSeason, std::int32_t numSeasons, std::int32_t& year,
                      std::string& season) {
    try {
        // Winter 2020 plus one season is 8083 + 1 = 8084, which converts back to Spring 2021; a
        // negative numSeasons moves backwards.
        const std::int64_t num =
            static_cast<std::int64_t>(ConvertYearAndSeasonToNumSeasons(oldYear, oldSeason)) + numSeasons;
        if (num < std::numeric_limits<std::int32_t>::min() || num > std::numeric_limits<std::int32_t>::max()) {
            RaiseRuntimeFailure(ErrorNumber::kOverflow, "Globals.AddSeasonsToDate");
        }
        ConvertNumSeasonsToYearAndSeason(static_cast<std::int32_t>(num), year, season);
    } catch (...) {
        Rethrow("Globals.AddSeasonsToDate", "There was an unexpected error",
                {"oldYear", oldYear, "oldSeason", oldSeason, "numSeasons", numSeasons});
    }
}

void IncrementSeason(std::string& season) {
    // The input is copied so that the trap reports the season as the caller passed it.
    const std::string original = season;
    try {
        const int index = FindIndex(kSeasons, season);
        if (index < 0) g_logFile.RaiseRunTimeError("Globals.IncrementSeason", season + " is not a valid season.");
        season = kSeasons[static_cast<std::size_t>((index + 1) % 4)];
    } catch (...) {
        Rethrow("Globals.IncrementSeason", "There was a problem incrementing " + original, {"season", original});
    }
}

std::int32_t ConvertDateToSeasonPlanNo(std::int32_t year, const std::string& season) {
    try {
        // Plan numbers count seasons from Spring of kFirstPlanYear, which is plan 0; each later
        // season adds one, and earlier dates give negative numbers.
        return ConvertYearAndSeasonToNumSeasons(year, season) - kFirstPlanYear * 4;
    } catch (...) {
        Rethrow("Globals.ConvertDateToSeasonPlanNo", "There was an unexpected problem ",
                {"year", year, "season", season});
    }
}

void GetPlanYearLimits(std::int32_t& firstYear, std::int32_t& lastYear) {
    firstYear = kFirstPlanYear;
    // lastYear adds to the first year the whole years that kNumSeasonPlans seasons span, the
    // quarter rounded down.
    lastYear = kFirstPlanYear + kNumSeasonPlans / 4;
}

// March to May is Spring, June to August Summer, September to November Fall, and December to
// February Winter.
void ConvertDateToYearAndSeason(const TextFormat::CalendarDate& date, std::int32_t& year, std::string& season) {
    const unsigned month = static_cast<unsigned>(date.month());
    year = static_cast<int>(date.year());
    if (month >= 3 && month <= 5) {
        season = "Spring";
    } else if (month >= 6 && month <= 8) {
        season = "Summer";
    } else if (month >= 9 && month <= 11) {
        season = "Fall";
    } else {
        season = "Winter";
        // January and February belong to the Winter that began the previous December, so 15
        // February 2021 is Winter 2020.
        if (month <= 2) --year;
    }
}

// Each season ends in its last month; Winter ends in February of the following year, which agrees
// with ConvertDateToYearAndSeason.
TextFormat::CalendarDate GetSeasonEndDate(const std::string& season, std::int32_t year) {
    using namespace std::chrono;
    try {
        switch (FindIndex(kSeasons, season)) {
            case 0:
                return year_month_day{std::chrono::year(year), May, day(31)};
            case 1:
                return year_month_day{std::chrono::year(year), August, day(31)};
            case 2:
                return year_month_day{std::chrono::year(year), November, day(30)};
            case 3:
                return year_month_day{std::chrono::year(year + 1), February, day(28)};
            default:
                g_logFile.RaiseRunTimeError("Globals.GetSeasonEndDate", season + " is not a valid date.");
        }
    } catch (...) {
        Rethrow("Globals.GetSeasonEndDate",
                "There was a problem converting " + season + "-" + Y(year) + "to an ending date",
                {"season", season, "year", year});
    }
}

void CountSeasonsInDateSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                            const std::string& lastSeason, std::int32_t& numSpring, std::int32_t& numSummer,
                            std::int32_t& numFall, std::int32_t& numWinter) {
    try {
        numSpring = numSummer = numFall = numWinter = 0;
        const std::int32_t first = ConvertYearAndSeasonToNumSeasons(firstYear, firstSeason);
        const std::int32_t last = ConvertYearAndSeasonToNumSeasons(lastYear, lastSeason);
        // A span that ends before it starts counts nothing and leaves all four counts at zero.
        if (first > last) return;
        // Every full year holds one season of each name; the rest is walked.
        const std::int64_t span = static_cast<std::int64_t>(last) - first + 1;
        const auto fullYears = static_cast<std::int32_t>(span / 4);
        std::int32_t counts[4] = {fullYears, fullYears, fullYears, fullYears};
        const int firstIndex = ConvertSeasonToIndex(firstSeason);
        // The first span % 4 seasons from the starting one each get one more. Fall 2020 to Spring
        // 2021 spans 3 seasons and no full year, so Fall, Winter and Spring get one each; Summer
        // 2020 to Spring 2022 spans 8, two of each.
        for (int k = 0; k < span % 4; ++k) ++counts[(firstIndex + k) % 4];
        numSpring = counts[0];
        numSummer = counts[1];
        numFall = counts[2];
        numWinter = counts[3];
    } catch (...) {
        Rethrow("Globals.CountSeasonsInDateSpan", "Failed while counting seasons in date span",
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason});
    }
}

std::int32_t CalcYearSinceApplication(std::int32_t appYear, const std::string& appSeason, std::int32_t targetYear,
                                      const std::string& targetSeason) {
    try {
        const std::int64_t a = ConvertYearAndSeasonToNumSeasons(appYear, appSeason);
        const std::int64_t t = ConvertYearAndSeasonToNumSeasons(targetYear, targetSeason);
        // The target must be strictly later, so equal dates fail.
        if (t <= a) {
            g_logFile.RaiseRunTimeError(
                "Globals.CalcYearSinceApplication",
                Y(targetYear) + "-" + targetSeason + " is not later than " + Y(appYear) + "-" + appSeason);
        }
        // Counts the years begun since the application, rounded up: from Spring 2020, Summer 2020
        // (1 season) gives 1, Spring 2021 (4) gives 1 and Summer 2021 (5) gives 2.
        return static_cast<std::int32_t>((t - a + 3) / 4);
    } catch (...) {
        Rethrow("Globals.CalcYearSinceApplication", "There was a problem calculating the years since an application",
                {"appYear", appYear, "appSeason", appSeason, "targetYear", targetYear, "targetSeason", targetSeason});
    }
}

std::int32_t GetYearOfNextSpring(std::int32_t startYear, const std::string& startSeason) {
    try {
        // The first Spring strictly after any season of year Y is in Y + 1.
        ConvertSeasonToIndex(startSeason);
        // The largest int32 year has no successor, so it fails with an overflow instead of
        // wrapping.
        if (startYear == std::numeric_limits<std::int32_t>::max()) {
            RaiseRuntimeFailure(ErrorNumber::kOverflow, "Globals.GetYearOfNextSpring");
        }
        return startYear + 1;
    } catch (...) {
        Rethrow(
            "Globals.GetYearOfNextSpring",
            "There was a problem calculating the year of the 1st spring date after " + startSeason + "-" + Y(startYear),
            {"startYear", startYear, "startSeason", startSeason});
    }
}

}  // namespace Globals
