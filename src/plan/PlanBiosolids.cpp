/*
 * Handles the plan's biosolid work: looking up one of the farm's biosolids, checking an
 * application against the plan's dry-ton limit, and working out how much of a limited biosolid is
 * left at plan dates. The amount left resets to the annual amount at the first plan season of each
 * year. It then drops by what the farm applies each season up to the target.
 * CalcAvailBiosolidOverPlan sums field applications itself through TryBiosolidAppliedInField. From
 * the first date it cannot work out with finite numbers, it hands off to CalcAvailBiosolidAtDate,
 * so errors come out as they would from single-date calls.
 */
#include "Plan.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "refdata/RecalcScope.h"
#include "sources/FiniteResult.h"

#include <cmath>
#include <optional>

using Globals::g_logFile;

namespace {

// The biosolid a field applies at a date on its acres, child fields
// included, as CField.CalcBiosolidAppliedAtDate works it out; false where that
// would fail.
bool TryBiosolidAppliedInField(const CField& field, const std::string& biosolidName, std::int32_t year,
                               const std::string& season, double& amount) {
    const std::int32_t slot = Globals::ConvertDateToSeasonPlanNo(year, season);
    // A date with no season-plan slot gives false, so the caller falls back to the single-date
    // method and gets that method's error.
    if (slot < 0 || slot >= FieldApplications::kNumSeasonPlanSlots) return false;
    const CSeasonPlan* seasonPlan = field.GetSeasonPlan(year, season);
    if (seasonPlan == nullptr) return false;
    double perAcre = 0;
    // Adds the per-acre amounts of every application of this biosolid in the season; a running sum
    // that is not finite gives false.
    for (const auto& app : seasonPlan->BiosolidApps()) {
        if (app->GetBiosolidName() != biosolidName) continue;
        perAcre = perAcre + app->GetAmount();
        if (!std::isfinite(perAcre)) return false;
    }
    // For example, two applications of 1.5 and 0.5 on a 10-acre field give 2 × 10 = 20.
    double total = perAcre * field.GetTotalAcres();
    if (!std::isfinite(total)) return false;
    // Child fields are added recursively; if any child fails, the whole field fails.
    for (const auto& child : field.ChildFields()) {
        double childAmount = 0;
        if (!TryBiosolidAppliedInField(*child, biosolidName, year, season, childAmount)) return false;
        total = total + childAmount;
        if (!std::isfinite(total)) return false;
    }
    amount = total;
    return true;
}

}  // namespace

void CPlan::GetBiosolidNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        m_farm->GetBiosolidNames(names, count);
    } catch (...) {
        Rethrow("CPlan.GetBiosolidNames", "There was an unexpected problem getting the biosolid names");
    }
}

CBiosolid& CPlan::GetBiosolid(const std::string& biosolidName) const {
    constexpr const char* kProc = "CPlan.GetBiosolid";
    try {
        CBiosolid* biosolid = m_farm->GetBiosolid(biosolidName);
        // A missing name goes to RaiseRunTimeError; any exception from this block is rethrown
        // below with the biosolid name attached.
        if (biosolid == nullptr) g_logFile.RaiseRunTimeError(kProc, biosolidName + " is not defined for this farm.");
        return *biosolid;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem looking up " + biosolidName, {"biosolidName", biosolidName});
    }
}

bool CPlan::ExceedsBiosolidLimit(const std::string& biosolidName, double appAmount) const {
    try {
        const double dryTons = GetBiosolid(biosolidName).ConvertWetAmountToDryTons(appAmount);
        // The comparison is strict, so an amount exactly at the limit does not exceed it.
        return dryTons > m_MaxBiosolid;
    } catch (...) {
        Rethrow("CPlan.ExceedsBiosolidLimit", "Failed determining if an application exceeds biosolid limits",
                {"biosolidName", biosolidName, "appAmount", appAmount});
    }
}

double CPlan::CalcAvailBiosolidAtDate(const std::string& biosolidName, std::int32_t targetYear,
                                      const std::string& targetSeason) const {
    constexpr const char* kProc = "CPlan.CalcAvailBiosolidAtDate";
    try {
        const CBiosolid& biosolid = GetBiosolid(biosolidName);
        double available = biosolid.GetAnnualAvailAmount();
        // An unlimited biosolid skips the date walk and always reports the full annual amount.
        if (!biosolid.IsLimited()) return available;
        std::int32_t year = targetYear;
        // The walk starts at the year's first plan season, so seasons before the plan start are
        // not counted in the plan's first year.
        std::string season = Get1stPlanSeasonInYear(targetYear);
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, targetYear, targetSeason)) {
            double applied = 0;
            m_farm->CalcBiosolidAppliedAtDate(biosolidName, year, season, applied);
            // Only the final result is clamped at 0, so a negative running amount carries forward
            // to later seasons of the year.
            available = FiniteResult(available - applied, kProc);
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        return available < 0 ? 0 : available;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem calculating the available amount of biosolid " + biosolidName + " in " +
                    targetSeason + " " + std::to_string(targetYear),
                {"biosolidName", biosolidName, "targetYear", targetYear, "targetSeason", targetSeason});
    }
}

std::vector<double> CPlan::CalcAvailBiosolidOverPlan(const std::string& biosolidName) const {
    try {
        // Season counts are year × 4 + season index, so dates[i] / 4 is the year.
        const std::vector<std::int32_t> dates = PlanSeasonCounts();
        std::vector<double> figures;
        figures.reserve(dates.size());
        // From a date the pass cannot vouch for on, each date is worked out
        // on its own, which fails where it fails.
        auto oneByOne = [&](std::size_t from) {
            for (std::size_t i = from; i < dates.size(); ++i) {
                std::int32_t year = 0;
                std::string season;
                Globals::ConvertNumSeasonsToYearAndSeason(dates[i], year, season);
                figures.push_back(CalcAvailBiosolidAtDate(biosolidName, year, season));
            }
            return figures;
        };
        const CBiosolid* biosolid = m_farm->GetBiosolid(biosolidName);
        // A missing biosolid makes every date go through CalcAvailBiosolidAtDate, which reports
        // the same error it would on its own.
        if (biosolid == nullptr) return oneByOne(0);
        const double annual = biosolid->GetAnnualAvailAmount();
        if (!biosolid->IsLimited()) return std::vector<double>(dates.size(), annual);
        // What the farm applies at each date, summed field by field in list
        // order as CFarm.CalcBiosolidAppliedAtDate sums it; none where that
        // would fail.
        std::vector<std::optional<double>> appliedAt(dates.size(), 0.0);
        std::vector<std::string> seasons(dates.size());
        for (std::size_t i = 0; i < dates.size(); ++i) {
            std::int32_t year = 0;
            Globals::ConvertNumSeasonsToYearAndSeason(dates[i], year, seasons[i]);
        }
        // Fields form the outer loop, so each date's sum is added field by field in list order,
        // matching the farm's own summing.
        for (const auto& field : m_farm->Fields()) {
            for (std::size_t i = 0; i < dates.size(); ++i) {
                std::optional<double>& applied = appliedAt[i];
                if (!applied) continue;
                double fieldAmount = 0;
                if (!TryBiosolidAppliedInField(*field, biosolidName, dates[i] / 4, seasons[i], fieldAmount)) {
                    applied.reset();
                    continue;
                }
                const double sum = *applied + fieldAmount;
                if (std::isfinite(sum)) {
                    applied = sum;
                } else {
                    applied.reset();
                }
            }
        }
        // The annual amount less what the farm applies from the first plan
        // season of the date's year up to the date.
        double available = annual;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            // The amount resets when the year changes. With an annual amount of 100 and
            // applications of 30 then 80 in one year, the figures are 70, then 0, while the
            // running value is -10.
            if (i == 0 || dates[i] / 4 != dates[i - 1] / 4) available = annual;
            // From the first date that cannot be worked out, all remaining dates are worked out
            // one by one.
            if (!appliedAt[i]) return oneByOne(i);
            available = available - *appliedAt[i];
            if (!std::isfinite(available)) return oneByOne(i);
            figures.push_back(available < 0 ? 0 : available);
        }
        return figures;
    } catch (...) {
        Rethrow("CPlan.CalcAvailBiosolidOverPlan",
                "There was a problem calculating the available amount of biosolid " + biosolidName + " over the plan",
                {"biosolidName", biosolidName});
    }
}

void CPlan::PurgeManureBioAndCommercialApps() {
    try {
        // The purge covers the plan's span from its start date to its last date.
        m_farm->PurgeManureBioAndCommApps(m_StartYear, m_StartSeason, m_LastYear, m_LastSeason);
    } catch (...) {
        Rethrow("CPlan.PurgeManureBioAndCommercialApps", "Failed purging applications from plan");
    }
}

void CPlan::CalcAllNutrientsAndBalances() {
    try {
        // The recalculation scope stays alive through both farm calls; nutrients are recalculated
        // before crop balances.
        const CRecalcScope recalc;
        m_farm->CalcAllManureAndBiosolidAppNutrients();
        m_farm->CalcAllCropBalances();
    } catch (...) {
        Rethrow("CPlan.CalcAllNutrientsAndBalances",
                "There was a problem calculating all manure and biosolid nutrients and crop balances in the plan");
    }
}
