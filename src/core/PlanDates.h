#pragma once

#include "TextFormat.h"

#include <cstdint>
#include <string>

// Globals: plan dates. A plan date is a year and one of the season names
// "Spring", "Summer", "Fall", "Winter" (indices 0 to 3, compared exactly).
namespace Globals {

// Codes of CompareDates: date 1 against date 2.
enum DateCompareOp : int {
    kDateEqual = 0,
    kDateLess = 1,
    kDateLessOrEqual = 2,
    kDateGreater = 3,
    kDateGreaterOrEqual = 4
};

inline constexpr std::int32_t kFirstPlanYear = 1990;
inline constexpr std::int32_t kNumSeasonPlans = 200;

int ConvertSeasonToIndex(const std::string& season);
// "" for an index other than 0 to 3.
std::string ConvertIndexToSeason(int index);
std::string ConvertSeasonToAbbrev(const std::string& season);
std::string UnabbrevSeason(const std::string& seasonAbbrev);
// year * 4 + season index.
std::int32_t ConvertYearAndSeasonToNumSeasons(std::int32_t year, const std::string& season);
void ConvertNumSeasonsToYearAndSeason(std::int32_t numSeasons, std::int32_t& year, std::string& season);
bool CompareDates(std::int32_t year1, const std::string& season1, int compareOp, std::int32_t year2,
                  const std::string& season2);
bool Is1stDateLaterThan2ndDate(std::int32_t year1, const std::string& season1, std::int32_t year2,
                               const std::string& season2);
bool IsDateWithinBounds(std::int32_t testYear, const std::string& testSeason, std::int32_t minYear,
                        const std::string& minSeason, std::int32_t maxYear, const std::string& maxSeason);
// Seasons from date 2 to date 1 (signed).
std::int32_t CalcDateDelta(std::int32_t year1, const std::string& season1, std::int32_t year2,
                           const std::string& season2);
void GetMinOfThreeDates(std::int32_t year1, const std::string& season1, std::int32_t year2, const std::string& season2,
                        std::int32_t year3, const std::string& season3, std::int32_t& year, std::string& season);
void AddSeasonsToDate(std::int32_t oldYear, const std::string& oldSeason, std::int32_t numSeasons, std::int32_t& year,
                      std::string& season);
// The next season name; the year is the caller's to advance past Winter.
void IncrementSeason(std::string& season);
// (year - 1990) * 4 + season index; no range check.
std::int32_t ConvertDateToSeasonPlanNo(std::int32_t year, const std::string& season);
void GetPlanYearLimits(std::int32_t& firstYear, std::int32_t& lastYear);
void ConvertDateToYearAndSeason(const TextFormat::CalendarDate& date, std::int32_t& year, std::string& season);
TextFormat::CalendarDate GetSeasonEndDate(const std::string& season, std::int32_t year);
void CountSeasonsInDateSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                            const std::string& lastSeason, std::int32_t& numSpring, std::int32_t& numSummer,
                            std::int32_t& numFall, std::int32_t& numWinter);
// Whole years from an application to a later date: 1 to 4 seasons later is
// year 1, 5 to 8 seasons later year 2.
std::int32_t CalcYearSinceApplication(std::int32_t appYear, const std::string& appSeason, std::int32_t targetYear,
                                      const std::string& targetSeason);
std::int32_t GetYearOfNextSpring(std::int32_t startYear, const std::string& startSeason);

}  // namespace Globals
