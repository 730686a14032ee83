/*
 * Works out the plan's span of seasons and, within it, how much manure each storage holds. Dates
 * are pairs of a year and a season name, compared and stepped with the Globals date helpers. A
 * season count packs both into one number, which YearOf and SeasonOf unpack. CalcAvailManureAtDate
 * runs a storage's level season by season from its set point, clamping each running level between
 * 0 and the capacity. CalcAvailManureOverPlan gives the same figure for every plan season in one
 * pass and falls back to the single-date path wherever that pass cannot finish.
 */
#include "Plan.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "refdata/PIndexTables.h"
#include "sources/FiniteResult.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

using Globals::g_logFile;

namespace {

// The season names in the order a season count cycles through them; the first-season searches also
// try them in this order.
const std::array<std::string, 4> kSeasons = {"Spring", "Summer", "Fall", "Winter"};

// A count is read as year times 4 plus the season's place in kSeasons, so count 8081 gives year
// 2020 (8081 / 4) and kSeasons[1], Summer.
std::int32_t YearOf(std::int32_t seasonCount) { return seasonCount / 4; }
const std::string& SeasonOf(std::int32_t seasonCount) { return kSeasons[static_cast<std::size_t>(seasonCount % 4)]; }

// The storage names of the farm, in which each of its manure applications
// looks up its storage when its amount is read.
std::optional<std::vector<std::string>> FarmStorageNames(const CFarm& farm) {
    // Every storage of the farm is listed, so an application that names any other storage makes
    // TryManureAppliedInField fail.
    std::vector<std::string> names;
    for (const CManureStorage* storage : farm.GetAllManures()) names.push_back(storage->GetName());
    return names;
}

// The manure of a storage that a field applies at a date on its acres, child
// fields included, as CField.CalcManureAppliedAtDate works it out; false where
// that would fail.
bool TryManureAppliedInField(const CField& field, const std::string& storageName, std::int32_t year,
                             const std::string& season, const std::optional<std::vector<std::string>>& storages,
                             double& amount) {
    const std::int32_t slot = Globals::ConvertDateToSeasonPlanNo(year, season);
    // A date whose season-plan slot falls outside the slot table fails.
    if (slot < 0 || slot >= FieldApplications::kNumSeasonPlanSlots) return false;
    const CSeasonPlan* seasonPlan = field.GetSeasonPlan(year, season);
    // A field with no season plan at the date gives 0, and its child fields are not visited.
    if (seasonPlan == nullptr) {
        amount = 0;
        return true;
    }
    double perAcre = 0;
    for (const auto& app : seasonPlan->ManureApps()) {
        const std::string& appStorage = app->GetManureName();
        // The storage check runs before the name filter, so an application from an unlisted
        // storage fails the date even when it is not the storage asked for.
        if (!storages || std::find(storages->begin(), storages->end(), appStorage) == storages->end()) return false;
        if (appStorage != storageName) continue;
        perAcre = perAcre + app->GetAppAmount();
        if (!std::isfinite(perAcre)) return false;
    }
    // Per-acre amounts from this storage are summed and then scaled by the field's total acres.
    // Applications of 3 and 2 on 10 acres give 50, and each child field's own total is added to
    // that. Any sum that is not finite fails.
    double total = perAcre * field.GetTotalAcres();
    if (!std::isfinite(total)) return false;
    for (const auto& child : field.ChildFields()) {
        double childAmount = 0;
        if (!TryManureAppliedInField(*child, storageName, year, season, storages, childAmount)) return false;
        total = total + childAmount;
        if (!std::isfinite(total)) return false;
    }
    amount = total;
    return true;
}

// The same summed over the farm's fields for each date from `first` on, as
// CFarm.CalcManureAppliedAtDate sums them: field by field in list order.
// None for a date where that would fail.
std::vector<std::optional<double>> ManureAppliedOnFarm(const CFarm& farm, const std::string& storageName,
                                                       std::int32_t first, std::size_t numDates) {
    const auto storages = FarmStorageNames(farm);
    // Slot i holds count first + i and starts at 0. Once a date fails for any field, its slot
    // stays empty and later fields skip it.
    std::vector<std::optional<double>> totals(numDates, 0.0);
    // Field by field, so that each field's season plans are visited together.
    for (const auto& field : farm.Fields()) {
        for (std::size_t i = 0; i < numDates; ++i) {
            std::optional<double>& total = totals[i];
            if (!total) continue;
            const std::int32_t count = first + static_cast<std::int32_t>(i);
            double fieldAmount = 0;
            if (!TryManureAppliedInField(*field, storageName, YearOf(count), SeasonOf(count), storages, fieldAmount)) {
                total.reset();
                continue;
            }
            const double sum = *total + fieldAmount;
            // A sum that overflows to infinity empties the slot, as a failed field does.
            if (std::isfinite(sum)) {
                total = sum;
            } else {
                total.reset();
            }
        }
    }
    return totals;
}

}  // namespace

std::vector<std::int32_t> CPlan::PlanSeasonCounts() const {
    std::vector<std::int32_t> counts;
    // An inverted span gives no counts.
    if (Globals::Is1stDateLaterThan2ndDate(m_StartYear, m_StartSeason, m_LastYear, m_LastSeason)) return counts;
    const std::int32_t first = Globals::ConvertYearAndSeasonToNumSeasons(m_StartYear, m_StartSeason);
    const std::int32_t last = Globals::ConvertYearAndSeasonToNumSeasons(m_LastYear, m_LastSeason);
    counts.reserve(static_cast<std::size_t>(last - first) + 1);
    // The counts run up by one from start to last, both included; CalcAvailManureOverPlan relies
    // on this order.
    for (std::int32_t count = first; count <= last; ++count) counts.push_back(count);
    return counts;
}

bool CPlan::IsDateInPlanTimeSpan(std::int32_t year, const std::string& season) const {
    try {
        return Globals::IsDateWithinBounds(year, season, m_StartYear, m_StartSeason, m_LastYear, m_LastSeason);
    } catch (...) {
        Rethrow("CPlan.IsDateInPlanTimeSpan",
                "There was a problem checking the validity of date " + season + "-" + std::to_string(year),
                {"year", year, "season", season});
    }
}

std::string CPlan::GetFirstValidSeasonInYear(std::int32_t year) const {
    constexpr const char* kProc = "CPlan.GetFirstValidSeasonInYear";
    try {
        // Spring, Summer, Fall and Winter are tried in turn. In a plan from Fall 2020 to Summer
        // 2022, year 2020 gives Fall and 2022 gives Spring; a year with no season in the span
        // raises the error below.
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
            // The same search as GetFirstValidSeasonInYear, reported under this method's own
            // procedure name and message.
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
        // Walks from the plan start one season at a time and stops past the plan's last date. A
        // plan from Summer 2020 to Fall 2020 has no Spring and ends in the error below, as does a
        // name that is not a season.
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
        // The date must lie within the span, both ends included.
        if (!Globals::CompareDates(year, season, Globals::kDateGreaterOrEqual, m_StartYear, m_StartSeason) ||
            !Globals::CompareDates(year, season, Globals::kDateLessOrEqual, m_LastYear, m_LastSeason)) {
            g_logFile.RaiseRunTimeError(kProc,
                                        season + " " + std::to_string(year) + " is not within the plan's time span.");
        }
        std::int32_t curYear = 0;
        std::string curSeason;
        // The search starts one season after the date, so a Summer date gives the following
        // Summer. Summer 2021 gives Summer 2022 in a plan ending Fall 2022, but gives the last
        // date, Spring 2022, in a plan ending Spring 2022.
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
        // An inverted span has no seasons. Adding one to the delta counts both ends.
        if (Globals::Is1stDateLaterThan2ndDate(m_StartYear, m_StartSeason, m_LastYear, m_LastSeason)) return 0;
        const std::int32_t delta = Globals::CalcDateDelta(m_LastYear, m_LastSeason, m_StartYear, m_StartSeason);
        // A delta at the int32 maximum is refused because adding one would overflow.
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
        // The same count, wrapped with this method's own error context.
        return NumSeasonsInPlan();
    } catch (...) {
        Rethrow("CPlan.GetNumSeasonsInPlan", "Failed counting the number of seasons in the plan");
    }
}

std::int32_t CPlan::NumCalendarYearsInPlan() const {
    // The difference is taken in 64 bits so that extreme years cannot overflow before the range
    // check. It counts the calendar years touched, not whole years, so Fall 2020 to Spring 2021
    // gives 2. A last year before the start year still gives 1.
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
        // The history start only moves earlier. With history from Spring 2019, a new start of Fall
        // 2020 leaves it alone, while a new start of Fall 2018 replaces it.
        if (Globals::CompareDates(plan1stYear, plan1stSeason, Globals::kDateLess, m_HistoryStartYear,
                                  m_HistoryStartSeason)) {
            m_HistoryStartYear = plan1stYear;
            m_HistoryStartSeason = plan1stSeason;
        }
        // The farm is given the same span.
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
        // The season's production is added and its applications are taken away. With level 100,
        // production 40, applied 150 and capacity 200 the sum is -10, stored as 0; a sum above 200
        // is stored as 200.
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
        // A missing storage raises an error before the storage is used.
        if (storage == nullptr) g_logFile.RaiseRunTimeError(kProc, "No manure named " + storageName + " is defined.");
        std::int32_t setYear = 0;
        std::string setSeason;
        double level = 0;
        // Each walk starts from the set point's stored level.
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
            // The walk stops before the target. A target further back, such as Fall 2019 with a
            // set point of Spring 2021, lies before the start of Spring 2020, so no season is run
            // and the set level is used as is.
            while (Globals::Is1stDateLaterThan2ndDate(targetYear, targetSeason, year, season)) {
                ApplySeasonEffectsToManureLevel(storageName, capacity, year, season, production, level);
                Globals::AddSeasonsToDate(year, season, 1, year, season);
            }
        } else {
            // Otherwise the walk runs from the set point up to, but not including, the target; a
            // target at the set point uses the set level directly.
            year = setYear;
            season = setSeason;
            while (Globals::CompareDates(year, season, Globals::kDateLess, targetYear, targetSeason)) {
                ApplySeasonEffectsToManureLevel(storageName, capacity, year, season, production, level);
                Globals::AddSeasonsToDate(year, season, 1, year, season);
            }
        }
        // The target season adds its production and takes away its applications without clamping,
        // so the figure can be negative or exceed the capacity.
        const auto index = static_cast<std::size_t>(Globals::ConvertSeasonToIndex(targetSeason));
        double applied = 0;
        m_farm->CalcManureAppliedAtDate(storageName, targetYear, targetSeason, applied);
        return FiniteResult(level + production[index] - applied, kProc);
    } catch (...) {
        RethrowAvailManure(storageName, targetYear, targetSeason);
    }
}

void CPlan::RethrowAvailManure(const std::string& storageName, std::int32_t targetYear,
                               const std::string& targetSeason) {
    // Shared so that CalcAvailManureOverPlan reports a failure under the same procedure name and
    // message as a single-date call.
    Rethrow("CPlan.CalcAvailManureAtDate", "There was a problem calculating available manure  for " + storageName,
            {"storageName", storageName, "targetYear", targetYear, "targetSeason", targetSeason});
}

std::vector<double> CPlan::CalcAvailManureOverPlan(const std::string& storageName) const {
    try {
        // Gives, for each plan season in order, the figure CalcAvailManureAtDate would give, but
        // walks each storage level once rather than once per date.
        const std::vector<std::int32_t> dates = PlanSeasonCounts();
        std::vector<double> figures;
        figures.reserve(dates.size());
        // From a date the pass cannot vouch for on, each date is worked out
        // on its own, which fails where it fails.
        auto oneByOne = [&](std::size_t from) {
            for (std::size_t i = from; i < dates.size(); ++i) {
                figures.push_back(CalcAvailManureAtDate(storageName, YearOf(dates[i]), SeasonOf(dates[i])));
            }
            // The figures already pushed are kept, so the list stays in date order.
            return figures;
        };
        // A span with no seasons, such as an inverted one, gives an empty list.
        if (dates.empty()) return figures;
        const CManureStorage* storage = m_farm->GetManureStorage(storageName);
        // Without the storage, the single-date path raises its own error at the first date.
        if (storage == nullptr) return oneByOne(0);
        // The set point, production and capacity are the same for every date;
        // failing, they fail the first date.
        std::int32_t setYear = 0;
        std::string setSeason;
        double setLevel = 0;
        SeasonAmounts production{};
        double capacity = 0;
        try {
            storage->GetSetPointInfo(setYear, setSeason, setLevel);
            storage->CalcAmountProducedEachSeason(production);
            capacity = storage->GetCapacity();
        } catch (...) {
            // A failure here is reported as if the first plan date had failed.
            RethrowAvailManure(storageName, YearOf(dates.front()), SeasonOf(dates.front()));
        }
        const std::int32_t setPoint = Globals::ConvertYearAndSeasonToNumSeasons(setYear, setSeason);

        // What the farm applies from the storage at each date the walks can
        // reach, summed once.
        const std::int32_t base = std::min(setPoint - 4, dates.front());
        const std::vector<std::optional<double>> appliedAt = ManureAppliedOnFarm(
            *m_farm, storageName, base, static_cast<std::size_t>(std::max(setPoint, dates.back()) - base) + 1);
        auto applied = [&](std::int32_t count, double& amount) {
            // Returns false where the farm-wide sum failed for that count.
            const std::optional<double>& known = appliedAt[static_cast<std::size_t>(count - base)];
            if (!known) return false;
            amount = *known;
            return true;
        };

        // A date before the set point is reached from four seasons before it,
        // any other from the set point, both with the set point's level; the
        // level of each running season is kept within 0 and the capacity.
        struct Walk {
            std::int32_t next;
            double level;
        };
        // Plan dates ascend, so each walk only moves forward, and a later target reuses the level
        // reached for the earlier one. Stepping from the same start through the same seasons gives
        // the levels a separate CalcAvailManureAtDate call would reach. Targets four or more
        // seasons before the set point get no steps.
        Walk beforeSetPoint{setPoint - 4, setLevel};
        Walk fromSetPoint{setPoint, setLevel};
        auto runTo = [&](Walk& walk, std::int32_t target) {
            for (; walk.next < target; ++walk.next) {
                double amount = 0;
                if (!applied(walk.next, amount)) return false;
                // Production is indexed by count % 4.
                double level = walk.level + production[static_cast<std::size_t>(walk.next % 4)] - amount;
                if (!std::isfinite(level)) return false;
                if (level < 0) level = 0;
                if (level > capacity) level = capacity;
                walk.level = level;
            }
            return true;
        };
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const std::int32_t target = dates[i];
            // Targets before the set point use the walk from four seasons before it; all others
            // use the walk from the set point.
            Walk& walk = target < setPoint ? beforeSetPoint : fromSetPoint;
            double amount = 0;
            // Where a step or the target's applications cannot be worked out, this date and every
            // later one go to the single-date path. That path either raises the underlying error
            // or returns a figure.
            if (!runTo(walk, target) || !applied(target, amount)) return oneByOne(i);
            // As in CalcAvailManureAtDate, the target's own figure is not clamped.
            const double figure = walk.level + production[static_cast<std::size_t>(target % 4)] - amount;
            if (!std::isfinite(figure)) return oneByOne(i);
            figures.push_back(figure);
        }
        return figures;
    } catch (...) {
        Rethrow("CPlan.CalcAvailManureOverPlan",
                "There was a problem calculating available manure over the plan for " + storageName,
                {"storageName", storageName});
    }
}

double CPlan::GetUnitAppP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                             const std::string& appMethod) const {
    constexpr const char* kProc = "CPlan.GetUnitAppP2O5";
    try {
        // The source's NPK is worked out for an amount of 1.0, and only the P2O5 is returned.
        // Manure uses the year as well as the season and method, while biosolids use only the
        // season and method.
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
            // A name that is neither a manure nor a biosolid raises an error.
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
        // The coefficient is looked up from the PI fertilizer type of the manure storage or
        // biosolid with that name; any other kind raises an error that shows the kind's number.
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
        // The farm's own method does the work; this adds only the error context, as do the
        // summaries below.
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
