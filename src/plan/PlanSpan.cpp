#include "Plan.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "field/PIndexTables.h"
#include "sources/FiniteResult.h"

#include <array>
#include <limits>

using Globals::g_logFile;

namespace {

const std::array<std::string, 4> kSeasons = {"Spring", "Summer", "Fall", "Winter"};

}  // namespace

bool CPlan::IsDateInPlanTimeSpan(std::int32_t year, const std::string& season) const {
    try {
        return Globals::IsDateWithinBounds(year, season, m_StartYear, m_StartSeason, m_LastYear, m_LastSeason);
    } catch (...) {
        Rethrow("CPlan.IsDateInPlanTimeSpan",
                "There was a problem checking the validity of date " + season + "-" + std::to_string(year),
                {"year", year, "season", season});
    }
}

bool Globals::IsDateInPlan(std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "Globals.IsDateInPlan";
    try {
        const CPlan& plan = CurrentPlan(kProc);
        std::int32_t startYear = 0;
        std::string startSeason;
        plan.GetStartDate(startYear, startSeason);
        if (!CompareDates(year, season, kDateGreaterOrEqual, startYear, startSeason)) return false;
        std::int32_t lastYear = 0;
        std::string lastSeason;
        plan.GetLastDate(lastYear, lastSeason);
        return CompareDates(year, season, kDateLessOrEqual, lastYear, lastSeason);
    } catch (...) {
        Rethrow(kProc, "Failed deterining if date is within plan dates", {"year", year, "season", season});
    }
}

std::string CPlan::GetFirstValidSeasonInYear(std::int32_t year) const {
    constexpr const char* kProc = "CPlan.GetFirstValidSeasonInYear";
    try {
        for (const std::string& season : kSeasons) {
            if (IsDateInPlanTimeSpan(year, season)) return season;
        }
        g_logFile.RaiseRunTimeError(kProc,
                                    "Year " + std::to_string(year) + " lies outside the plan's defined time-span.");
    } catch (...) {
        Rethrow(kProc, "There was a problem finding a valid plan date in " + std::to_string(year), {"year", year});
    }
}

std::string CPlan::Get1stPlanSeasonInYear(std::int32_t year) const {
    constexpr const char* kProc = "CPlan.Get1stPlanSeasonInYear";
    try {
        for (const std::string& season : kSeasons) {
            if (IsDateInPlanTimeSpan(year, season)) return season;
        }
        g_logFile.RaiseRunTimeError(kProc,
                                    "Year " + std::to_string(year) + " lies outside the plan's defined time span.");
    } catch (...) {
        Rethrow(kProc, "There was a problem finding the first season in year " + std::to_string(year), {"year", year});
    }
}

std::int32_t CPlan::GetFirstValidYearWithSeason(const std::string& season) const {
    constexpr const char* kProc = "CPlan.GetFirstValidYearWithSeason";
    try {
        std::int32_t year = m_StartYear;
        std::string curSeason = m_StartSeason;
        // Within four seasons every name has come round once.
        for (int step = 0; step < 4; ++step) {
            if (!Globals::CompareDates(year, curSeason, Globals::kDateLessOrEqual, m_LastYear, m_LastSeason)) break;
            if (curSeason == season) return year;
            Globals::AddSeasonsToDate(year, curSeason, 1, year, curSeason);
        }
        g_logFile.RaiseRunTimeError(kProc, "The plan does not contain any " + season + " seasons.");
    } catch (...) {
        Rethrow(kProc, "There was a problem finding the first year with a " + season + " in the plan",
                {"season", season});
    }
}

void CPlan::GetNextSummerOrLastDate(std::int32_t year, const std::string& season, std::int32_t& nextYear,
                                    std::string& nextSeason) const {
    constexpr const char* kProc = "CPlan.GetNextSummerOrLastDate";
    try {
        if (!Globals::CompareDates(year, season, Globals::kDateGreaterOrEqual, m_StartYear, m_StartSeason) ||
            !Globals::CompareDates(year, season, Globals::kDateLessOrEqual, m_LastYear, m_LastSeason)) {
            g_logFile.RaiseRunTimeError(kProc,
                                        season + " " + std::to_string(year) + " is not within the plan's time span.");
        }
        std::int32_t curYear = 0;
        std::string curSeason;
        Globals::AddSeasonsToDate(year, season, 1, curYear, curSeason);
        // A Summer comes within four seasons, or the plan ends first.
        for (int step = 0; step < 4; ++step) {
            if (!Globals::CompareDates(curYear, curSeason, Globals::kDateLessOrEqual, m_LastYear, m_LastSeason)) break;
            if (curSeason == "Summer") {
                nextYear = curYear;
                nextSeason = curSeason;
                return;
            }
            Globals::AddSeasonsToDate(curYear, curSeason, 1, curYear, curSeason);
        }
        nextYear = m_LastYear;
        nextSeason = m_LastSeason;
    } catch (...) {
        Rethrow(kProc, "There was a problem finding the summer date following " + season + " " + std::to_string(year),
                {"year", year, "season", season});
    }
}

std::int32_t CPlan::NumSeasonsInPlan() const {
    try {
        if (Globals::Is1stDateLaterThan2ndDate(m_StartYear, m_StartSeason, m_LastYear, m_LastSeason)) return 0;
        const std::int32_t delta = Globals::CalcDateDelta(m_LastYear, m_LastSeason, m_StartYear, m_StartSeason);
        if (delta == std::numeric_limits<std::int32_t>::max()) {
            RaiseRuntimeFailure(ErrorNumber::kOverflow, "CPlan.NumSeasonsInPlan");
        }
        return delta + 1;
    } catch (...) {
        Rethrow("CPlan.NumSeasonsInPlan", "Failed counting the number of seasons in the plan");
    }
}

std::int32_t CPlan::GetNumSeasonsInPlan() const {
    try {
        return NumSeasonsInPlan();
    } catch (...) {
        Rethrow("CPlan.GetNumSeasonsInPlan", "Failed counting the number of seasons in the plan");
    }
}

std::int32_t CPlan::NumCalendarYearsInPlan() const {
    const std::int64_t years = static_cast<std::int64_t>(m_LastYear) - m_StartYear + 1;
    if (years < 1) return 1;
    if (years > std::numeric_limits<std::int32_t>::max()) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, "CPlan.NumCalendarYearsInPlan");
    }
    return static_cast<std::int32_t>(years);
}

void CPlan::AdjustPlanDates(std::int32_t plan1stYear, const std::string& plan1stSeason, std::int32_t planLastYear,
                            const std::string& planLastSeason) {
    try {
        m_StartYear = plan1stYear;
        m_StartSeason = plan1stSeason;
        m_LastYear = planLastYear;
        m_LastSeason = planLastSeason;
        if (Globals::CompareDates(plan1stYear, plan1stSeason, Globals::kDateLess, m_HistoryStartYear,
                                  m_HistoryStartSeason)) {
            m_HistoryStartYear = plan1stYear;
            m_HistoryStartSeason = plan1stSeason;
        }
        m_farm->AdjustPlanDates(plan1stYear, plan1stSeason, planLastYear, planLastSeason);
    } catch (...) {
        Rethrow("CPlan.AdjustPlanDates", "There was a problem updating the plan's date span",
                {"plan1stYear", plan1stYear, "plan1stSeason", plan1stSeason, "planLastYear", planLastYear,
                 "planLastSeason", planLastSeason});
    }
}

void CPlan::ApplySeasonEffectsToManureLevel(const std::string& storageName, double capacity, std::int32_t year,
                                            const std::string& season, const SeasonAmounts& production,
                                            double& level) const {
    constexpr const char* kProc = "CPlan.ApplySeasonEffectsToManureLevel";
    try {
        const auto index = static_cast<std::size_t>(Globals::ConvertSeasonToIndex(season));
        double applied = 0;
        m_farm->CalcManureAppliedAtDate(storageName, year, season, applied);
        double newLevel = FiniteResult(level + production[index] - applied, kProc);
        if (newLevel < 0) newLevel = 0;
        if (newLevel > capacity) newLevel = capacity;
        level = newLevel;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem calculating manure level changes for " + season + " " + std::to_string(year),
                {"storageName", storageName, "capacity", capacity, "year", year, "season", season, "level", level});
    }
}

double CPlan::CalcAvailManureAtDate(const std::string& storageName, std::int32_t targetYear,
                                    const std::string& targetSeason) const {
    constexpr const char* kProc = "CPlan.CalcAvailManureAtDate";
    try {
        const CManureStorage* storage = m_farm->GetManureStorage(storageName);
        if (storage == nullptr) g_logFile.RaiseRunTimeError(kProc, "No manure named " + storageName + " is defined.");
        std::int32_t setYear = 0;
        std::string setSeason;
        double level = 0;
        storage->GetSetPointInfo(setYear, setSeason, level);
        SeasonAmounts production{};
        storage->CalcAmountProducedEachSeason(production);
        const double capacity = storage->GetCapacity();

        std::int32_t year = 0;
        std::string season;
        if (Globals::CompareDates(targetYear, targetSeason, Globals::kDateLess, setYear, setSeason)) {
            // Within the year before the set point, run forward from one year
            // before it with the set point's level.
            Globals::AddSeasonsToDate(setYear, setSeason, -4, year, season);
            while (Globals::Is1stDateLaterThan2ndDate(targetYear, targetSeason, year, season)) {
                ApplySeasonEffectsToManureLevel(storageName, capacity, year, season, production, level);
                Globals::AddSeasonsToDate(year, season, 1, year, season);
            }
        } else {
            year = setYear;
            season = setSeason;
            while (Globals::CompareDates(year, season, Globals::kDateLess, targetYear, targetSeason)) {
                ApplySeasonEffectsToManureLevel(storageName, capacity, year, season, production, level);
                Globals::AddSeasonsToDate(year, season, 1, year, season);
            }
        }
        const auto index = static_cast<std::size_t>(Globals::ConvertSeasonToIndex(targetSeason));
        double applied = 0;
        m_farm->CalcManureAppliedAtDate(storageName, targetYear, targetSeason, applied);
        return FiniteResult(level + production[index] - applied, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating available manure  for " + storageName,
                {"storageName", storageName, "targetYear", targetYear, "targetSeason", targetSeason});
    }
}

double CPlan::GetUnitAppP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                             const std::string& appMethod) const {
    constexpr const char* kProc = "CPlan.GetUnitAppP2O5";
    try {
        const SourceKind kind = m_farm->IDManureOrBiosolid(sourceName);
        double n = 0, p2o5 = 0, k2o = 0;
        if (kind == kManureSource) {
            const CManureStorage* storage = m_farm->GetManureStorage(sourceName);
            if (storage == nullptr) {
                g_logFile.RaiseRunTimeError(kProc, "Failed to find manure source named " + sourceName);
            }
            storage->CalcAppliedNPK(year, season, appMethod, 1.0, n, p2o5, k2o);
        } else if (kind == kBiosolidSource) {
            const CBiosolid* biosolid = m_farm->GetBiosolid(sourceName);
            if (biosolid == nullptr) {
                g_logFile.RaiseRunTimeError(kProc, "Failed to find biosolid source named " + sourceName);
            }
            biosolid->CalcAppliedNPK(season, appMethod, 1.0, n, p2o5, k2o);
        } else {
            g_logFile.RaiseRunTimeError(kProc, "Failed to find nutrient source named " + sourceName);
        }
        return p2o5;
    } catch (...) {
        Rethrow(kProc, "Failed calculating P2O5 value of unit application of " + sourceName,
                {"sourceName", sourceName, "year", year, "season", season, "appMethod", appMethod});
    }
}

double CPlan::GetPSourceCoef(const std::string& sourceName) const {
    constexpr const char* kProc = "CPlan.GetPSourceCoef";
    try {
        const SourceKind kind = m_farm->IDManureOrBiosolid(sourceName);
        if (kind == kManureSource) {
            return PIndex::LookupPhosphorusSourceCoef(GetManureStorage(sourceName).GetPIFertilizerType());
        }
        if (kind == kBiosolidSource) {
            return PIndex::LookupPhosphorusSourceCoef(GetBiosolid(sourceName).GetPIFertilizerType());
        }
        g_logFile.RaiseRunTimeError(kProc, "Invalid application type: " + std::to_string(kind));
    } catch (...) {
        Rethrow(kProc, "Failed getting P source coef", {"sourceName", sourceName});
    }
}

void CPlan::GetLivestockSummary(std::int32_t& beef, std::int32_t& dairy, std::int32_t& poultry, std::int32_t& swine,
                                std::int32_t& other) const {
    try {
        m_farm->GetLivestockSummary(beef, dairy, poultry, swine, other);
    } catch (...) {
        Rethrow("CPlan.GetLivestockSummary",
                "There was an unexpected error calculating the farm's confined livestock totals");
    }
}

void CPlan::GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const {
    try {
        m_farm->GetAcreageSummary(cropAcres, hayAcres, pastureAcres, otherAcres);
    } catch (...) {
        Rethrow("CPlan.GetAcreageSummary", "There was an unexpected error while calculating the acreage use summary");
    }
}

void CPlan::GetCounties(std::vector<std::string>& counties, std::int32_t& count) const {
    try {
        m_farm->GetCounties(counties, count);
    } catch (...) {
        Rethrow("CPlan.GetCounties", "There was an unexpected error while listing counties in the farm");
    }
}

void CPlan::GetWatershedCodes(std::vector<std::string>& codes, std::int32_t& count) const {
    try {
        m_farm->GetWatershedCodes(codes, count);
    } catch (...) {
        Rethrow("CPlan.GetWatershedCodes",
                "There was an unexpected error while listing the watershed codes used in the farm");
    }
}
