#include "Plan.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "sources/FiniteResult.h"
#include "core/SharedState.h"

using Globals::g_logFile;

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
        if (biosolid == nullptr) g_logFile.RaiseRunTimeError(kProc, biosolidName + " is not defined for this farm.");
        return *biosolid;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem looking up " + biosolidName, {"biosolidName", biosolidName});
    }
}

bool CPlan::ExceedsBiosolidLimit(const std::string& biosolidName, double appAmount) const {
    try {
        const double dryTons = GetBiosolid(biosolidName).ConvertWetAmountToDryTons(appAmount);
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
        if (!biosolid.IsLimited()) return available;
        std::int32_t year = targetYear;
        std::string season = Get1stPlanSeasonInYear(targetYear);
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, targetYear, targetSeason)) {
            double applied = 0;
            m_farm->CalcBiosolidAppliedAtDate(biosolidName, year, season, applied);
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

void CPlan::PurgeManureBioAndCommercialApps() {
    try {
        m_farm->PurgeManureBioAndCommApps(m_StartYear, m_StartSeason, m_LastYear, m_LastSeason);
    } catch (...) {
        Rethrow("CPlan.PurgeManureBioAndCommercialApps", "Failed purging applications from plan");
    }
}

void CPlan::CalcAllNutrientsAndBalances() {
    try {
        m_farm->CalcAllManureAndBiosolidAppNutrients();
        m_farm->CalcAllCropBalances();
    } catch (...) {
        Rethrow("CPlan.CalcAllNutrientsAndBalances",
                "There was a problem calculating all manure and biosolid nutrients and crop balances in the plan");
    }
}
