/*
 * Works out how much manure a storage takes in per season, per year and over the plan's seasons.
 * Each amount starts from animal-group production plus m_NPE and m_FeedlotRunoff, and bought
 * manure is added and sold manure removed in equal quarters per season. Plan-wide totals walk the
 * seasons from the plan's start date to its last date through ForEachPlanSeason, which needs the
 * storage to belong to a farm through OwnerPlan. The file also gives the starting set point, a
 * storage summary, the NPE and runoff factors, and a clamp on the storage level.
 */
#include "ManureStorage.h"

#include "FiniteResult.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "plan/Plan.h"
#include "refdata/Values.h"

#include <functional>

namespace {

// This order fixes the index of each season in SeasonAmounts: Spring is 0 and Winter is 3.
const std::array<std::string, 4> kSeasons = {"Spring", "Summer", "Fall", "Winter"};

// Calls visit with each season of the plan, first to last.
void ForEachPlanSeason(const CPlan& plan, const std::function<void(const std::string&)>& visit) {
    // The last date is included, and only the season name is passed on. A plan from Spring 2020 to
    // Winter 2021 therefore makes eight calls, each with a season name that recurs every year.
    std::int32_t year = 0, lastYear = 0;
    std::string season, lastSeason;
    plan.GetStartDate(year, season);
    plan.GetLastDate(lastYear, lastSeason);
    while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
        visit(season);
        Globals::AddSeasonsToDate(year, season, 1, year, season);
    }
}

}  // namespace

// Raises an error when the storage belongs to no farm. Otherwise it hands the lookup to the farm,
// passing source on so that any error names the caller.
CPlan& CManureStorage::OwnerPlan(const char* source) const {
    if (m_farm == nullptr) {
        Globals::g_logFile.RaiseRunTimeError(source,
                                             "The manure storage " + m_ManureStoreName + " belongs to no plan.");
    }
    return m_farm->OwnerPlan(source);
}

// Each group's production for this manure type is recalculated first, so that the total worked out
// next uses the new figures.
StorageInfo CManureStorage::GetStorageInfo() {
    for (auto& group : m_AnimalGroups) group->CalcManureProduction(m_ManureType);
    const double production = CalcTotalAnnualProduction();
    return {m_ManureStoreName,
            m_ManureType,
            m_StorageType,
            m_TopSurfaceArea,
            m_Capacity,
            m_CleanOutFrequency,
            static_cast<double>(m_StartingManurePct),
            m_StartingManureSeason,
            m_BeforeSeason,
            m_AmtToSell,
            m_AmtToBuy,
            m_PurchasedManureAnimalType,
            production,
            m_AlumPRatio};
}

// The set level is m_StartingManurePct percent of m_Capacity; for example, 50 percent of 200 gives
// 100. When m_BeforeSeason is false, the start moves on one season. The year is the plan's first
// valid year that has that season.
void CManureStorage::GetSetPointInfo(std::int32_t& year, std::string& season, double& level) const {
    constexpr const char* kProc = "CManureStorage.GetSetPointInfo";
    try {
        const double setLevel = FiniteResult(static_cast<double>(m_StartingManurePct) * m_Capacity / 100, kProc);
        std::string setSeason = m_StartingManureSeason;
        if (!m_BeforeSeason) Globals::IncrementSeason(setSeason);
        const std::int32_t setYear = OwnerPlan(kProc).GetFirstValidYearWithSeason(setSeason);
        year = setYear;
        season = setSeason;
        level = setLevel;
    } catch (...) {
        Rethrow(kProc, "There was a problem figuring out the manure production starting point",
                {"m_Capacity", m_Capacity, "m_StartingManurePct", m_StartingManurePct, "m_StartingManureSeason",
                 m_StartingManureSeason, "m_BeforeSeason", m_BeforeSeason});
    }
}

// Neither sum is checked for finiteness here; the callers check their final results.
double CManureStorage::SumGroupsInSeason(const std::string& season) const {
    double sum = 0;
    for (const auto& group : m_AnimalGroups) sum += group->CalcAmountProducedInSeason(season, m_ManureType);
    return sum;
}

double CManureStorage::SumGroupsAnnualProduction() const {
    double sum = 0;
    for (const auto& group : m_AnimalGroups) sum += group->AnnualManureProduction(m_ManureType);
    return sum;
}

// Each season gets its groups' production plus a quarter of the bought, NPE and runoff amounts,
// minus a quarter of the sold amount. For example, 50 from the groups in Spring with 40 bought, 20
// sold, NPE of 8 and runoff of 4 gives 50 + 10 − 5 + 2 + 1 = 58.
void CManureStorage::CalcAmountProducedEachSeason(SeasonAmounts& amounts) const {
    constexpr const char* kProc = "CManureStorage.CalcAmountProducedEachSeason";
    try {
        SeasonAmounts result{};
        for (std::size_t i = 0; i < kSeasons.size(); ++i) {
            double amount = SumGroupsInSeason(kSeasons[i]);
            amount = amount + m_AmtToBuy * 0.25 - m_AmtToSell * 0.25;
            amount = amount + m_NPE * 0.25 + m_FeedlotRunoff * 0.25;
            result[i] = FiniteResult(amount, kProc);
        }
        amounts = result;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating manure produced for " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

double CManureStorage::CalcAmountProducedInSeason(const std::string& season) const {
    constexpr const char* kProc = "CManureStorage.CalcAmountProducedInSeason";
    try {
        const double groups = SumGroupsInSeason(season);
        return FiniteResult(groups + (m_NPE + m_FeedlotRunoff) * 0.25 + m_AmtToBuy * 0.25 - m_AmtToSell * 0.25, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating the amount of manure " + m_ManureStoreName + " produced in " + season,
                {"m_ManureStoreName", m_ManureStoreName, "season", season});
    }
}

// Unlike CalcTotalAnnualProduction below, this figure leaves out bought and sold manure.
double CManureStorage::CalcAnnualProduction() const {
    constexpr const char* kProc = "CManureStorage.CalcAnnualProduction";
    try {
        return FiniteResult(SumGroupsAnnualProduction() + m_NPE + m_FeedlotRunoff, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating annual production for manure " + m_ManureStoreName,
                {"m_manureStoreName", m_ManureStoreName});
    }
}

double CManureStorage::CalcTotalAnnualProduction() const {
    constexpr const char* kProc = "CManureStorage.CalcTotalAnnualProduction";
    try {
        return FiniteResult(SumGroupsAnnualProduction() + m_NPE + m_FeedlotRunoff + m_AmtToBuy - m_AmtToSell, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the annual production of " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Adds CalcAmountProducedInSeason for each plan season, so the quarters of bought and sold manure
// are included.
double CManureStorage::CalcTotalProduction() const {
    constexpr const char* kProc = "CManureStorage.CalcTotalProduction";
    try {
        double total = 0;
        ForEachPlanSeason(OwnerPlan(kProc),
                          [&](const std::string& season) { total += CalcAmountProducedInSeason(season); });
        return FiniteResult(total, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating the total production over the plan of " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

void CManureStorage::GetProductionData(SeasonAmounts& amounts, double& amtBought, double& amtSold,
                                       std::string& units) const {
    constexpr const char* kProc = "CManureStorage.GetProductionData";
    try {
        SeasonAmounts seasonal{};
        CalcAmountProducedEachSeason(seasonal);
        // Takes the quarters of bought and sold manure back out, since those amounts are reported
        // separately as annual figures. In the example above, 58 − 10 + 5 gives 53.
        for (double& amount : seasonal) amount = FiniteResult(amount - m_AmtToBuy / 4 + m_AmtToSell / 4, kProc);
        const std::string unitsText = Values::GetUnitsForManureType(m_ManureType);
        amounts = seasonal;
        amtBought = m_AmtToBuy;
        amtSold = m_AmtToSell;
        units = unitsText;
    } catch (...) {
        Rethrow(kProc, "There was a problem getting the manure production factor for " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// The storage type is matched exactly; any other type, or an empty one, gives a factor of zero.
double CManureStorage::LookupNPEfactor() const {
    if (m_StorageType == "Lagoon") return 0.9;
    if (m_StorageType == "Pit") return 0.3;
    return 0;
}

// The factor rises with the paved percentage, starting from 0.25.
double CManureStorage::CalcFeedlotRunoffFactor() const { return m_FeedlotPctPaved / 100 * 0.35 + 0.25; }

// Adds group production and a quarter of NPE and runoff for each plan season, leaving out bought
// and sold manure. totalProd is declared outside the try block so that the catch reports the
// partial sum.
double CManureStorage::CalcLifeOfPlanProduction() const {
    constexpr const char* kProc = "CManureStorage.CalcLifeOfPlanProduction";
    double totalProd = 0;
    try {
        ForEachPlanSeason(OwnerPlan(kProc), [&](const std::string& season) {
            totalProd += SumGroupsInSeason(season) + (m_NPE + m_FeedlotRunoff) * 0.25;
        });
        return FiniteResult(totalProd, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating the production over the life of the plan of manure " + m_ManureStoreName,
                {"totalProd", totalProd});
    }
}

// Adds a quarter of the annual bought amount for each plan season; for example, 8 seasons with 40
// bought gives 80. CalcLifeOfPlanSoldAmt does the same for sold manure.
double CManureStorage::CalcLifeOfPlanPurchasedAmt() const {
    constexpr const char* kProc = "CManureStorage.CalcLifeOfPlanPurchasedAmt";
    double totalPurchasedAmt = 0;
    try {
        ForEachPlanSeason(OwnerPlan(kProc), [&](const std::string&) { totalPurchasedAmt += m_AmtToBuy * 0.25; });
        return FiniteResult(totalPurchasedAmt, kProc);
    } catch (...) {
        Rethrow(kProc,
                "Failed calculating the amount of manure " + m_ManureStoreName + " purchased over the life of the plan",
                {"totalPurchasedAmt", totalPurchasedAmt});
    }
}

double CManureStorage::CalcLifeOfPlanSoldAmt() const {
    constexpr const char* kProc = "CManureStorage.CalcLifeOfPlanSoldAmt";
    double totalSoldAmt = 0;
    try {
        ForEachPlanSeason(OwnerPlan(kProc), [&](const std::string&) { totalSoldAmt += m_AmtToSell * 0.25; });
        return FiniteResult(totalSoldAmt, kProc);
    } catch (...) {
        Rethrow(kProc,
                "Failed calculating the amount of manure " + m_ManureStoreName + " sold over the life of the plan",
                {"totalSoldAmt", totalSoldAmt});
    }
}

// Limits the level to the range from zero up to m_Capacity.
void CManureStorage::ApplyMinMaxToLevel(double& level) const {
    if (level < 0) level = 0;
    if (level > m_Capacity) level = m_Capacity;
}
