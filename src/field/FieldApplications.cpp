/*
 * Keeps a field's nutrient applications (manure, biosolid, commercial fertilizer and lime) in a
 * fixed array of per-season plans, m_SeasonPlans, with one slot per year and season. Most calls
 * first resolve a season plan through SeasonPlanOrFail and then delegate to it. Calls that change
 * manure, biosolid or commercial applications then refresh crop balances, the P2O5 removal mode,
 * or both, in the order each method shows. Plan-wide totals and searches walk every season of the
 * owning plan from its start date to its last date, scale per-acre figures by field acreage, and
 * in several cases recurse into child fields. Slots must be filled first by InitSeasonPlans,
 * AdjustPlanDates or CopySeasonPlans, and the methods catch every failure and hand it to Rethrow
 * with the procedure name and argument values as context.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "refdata/RecalcScope.h"
#include "sources/AppliedNutrients.h"
#include "sources/FiniteResult.h"

using Globals::g_logFile;

namespace {

// Turns a year into decimal text for the messages and context below, so 2021 gives "2021".
std::string Year(std::int32_t year) { return std::to_string(year); }

// Every date of the current plan's span, first to last.
template <class Visit>
void ForEachPlanDate(const CPlan& plan, Visit visit) {
    // Both ends of the span are visited and the date advances one season per step. A span whose
    // start date is later than its last date visits nothing.
    std::int32_t year = 0, lastYear = 0;
    std::string season, lastSeason;
    plan.GetStartDate(year, season);
    plan.GetLastDate(lastYear, lastSeason);
    // The comparison is made again after each advance, so the last date itself is still visited
    // before the loop stops.
    while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
        visit(year, season);
        Globals::AddSeasonsToDate(year, season, 1, year, season);
    }
}

// The parallel lists of a season plan's source summary as one entry per
// application.
std::vector<SourceAppSummary> SummaryRows(const std::vector<std::string>& names,
                                          const std::vector<std::string>& methods, const std::vector<double>& amounts,
                                          const std::vector<std::string>& units,
                                          const std::vector<std::int32_t>& appIds, std::int32_t count) {
    // Only the first count entries of each list are read, so every list must hold at least count
    // elements. A count of zero returns an empty vector.
    std::vector<SourceAppSummary> rows;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        rows.push_back({names[i], methods[i], amounts[i], units[i], appIds[i]});
    }
    return rows;
}

}  // namespace

FieldApplications::~FieldApplications() = default;

// Looks up the season plan for a date and turns an empty slot into a runtime error. The error is
// reported under the caller's procedure name with the caller's own message, so callers can chain a
// call on the returned reference. Dates outside the slot range already fail inside GetSeasonPlan.
CSeasonPlan& FieldApplications::SeasonPlanOrFail(std::int32_t year, const std::string& season, const char* source,
                                                 const std::string& missingText) const {
    CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
    if (seasonPlan == nullptr) g_logFile.RaiseRunTimeError(source, missingText);
    return *seasonPlan;
}

// Works like the overload above but builds the standard "No season plan found for <season>-<year>"
// message. The plan-wide walks use this form.
CSeasonPlan& FieldApplications::SeasonPlanOrFail(std::int32_t year, const std::string& season,
                                                 const char* source) const {
    CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
    if (seasonPlan == nullptr)
        g_logFile.RaiseRunTimeError(source, "No season plan found for " + season + "-" + Year(year));
    return *seasonPlan;
}

// Season operations.

void FieldApplications::AddManureApp(std::int32_t year, const std::string& season, const std::string& manureStorageName,
                                     const std::string& appMethod, double appAmount) {
    constexpr const char* kProc = "CField.AddManureApp";
    try {
        // The date must already have a season plan. After the manure application is added only the
        // P2O5 removal mode is refreshed, and crop balances are not recalculated here.
        SeasonPlanOrFail(year, season, kProc, season + "-" + Year(year) + " is not within the plan's time span.")
            .AddManureApp(manureStorageName, appMethod, appAmount);
        Indices().UpdateP2O5RemovalMode();
    } catch (...) {
        // The catch-all rewraps any failure, including the missing-plan error raised above. It
        // passes every argument and the field name as name/value context.
        Rethrow(kProc, "There was an unexpected problem adding the manure application",
                {"year", year, "season", season, "manureStorageName", manureStorageName, "appMethod", appMethod,
                 "appAmount", appAmount, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::AddBiosolidApp(std::int32_t year, const std::string& season, const std::string& biosolidName,
                                       double appAmount, const std::string& appMethod) {
    constexpr const char* kProc = "CField.AddBiosolidApp";
    try {
        // This method takes the amount before the method, but the season plan's call takes the
        // method before the amount.
        SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .AddBiosolidApp(biosolidName, appMethod, appAmount);
        Indices().UpdateP2O5RemovalMode();
    } catch (...) {
        Rethrow(kProc, "There was a problem adding the biosolid application",
                {"year", year, "season", season, "biosolidName", biosolidName, "appAmount", appAmount, "appMethod",
                 appMethod, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::AddCommercialApp(std::int32_t year, const std::string& season, const std::string& method,
                                         double n, double p2o5, double k2o) {
    constexpr const char* kProc = "CField.AddCommercialApp";
    try {
        SeasonPlanOrFail(year, season, kProc,
                         Year(year) + "-" + season + " is beyond the defined time span for this plan.")
            .AddCommercialApp(method, n, p2o5, k2o);
        // The removal mode is refreshed first and the crop balances are recalculated second.
        // Balances read by later calls therefore include this application's N, P2O5 and K2O.
        Indices().UpdateP2O5RemovalMode();
        CalcCropBalances();
    } catch (...) {
        Rethrow(kProc, "There was a problem adding the commercial application to the plan",
                {"year", year, "season", season, "method", method, "n", n, "p2o5", p2o5, "k2o", k2o, "m_FieldName",
                 Field().GetFieldName()});
    }
}

void FieldApplications::AddLimeApplication(std::int32_t year, const std::string& season, double amount,
                                           bool fromBiosolid) {
    constexpr const char* kProc = "CField.AddLimeApplication";
    try {
        // Lime applications change neither the P2O5 removal mode nor the crop balances, so no
        // follow-up step runs after the add.
        SeasonPlanOrFail(year, season, kProc, "There is no plan data defined for " + season + " " + Year(year))
            .AddLimeApplication(amount, fromBiosolid);
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a lime application",
                {"year", year, "season", season, "amount", amount, "fromBiosolid", fromBiosolid, "m_FieldName",
                 Field().GetFieldName()});
    }
}

void FieldApplications::RemoveManureApp(std::int32_t year, const std::string& season, std::int32_t manureAppId) {
    constexpr const char* kProc = "CField.RemoveManureApp";
    try {
        SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .RemoveManureApp(manureAppId);
        // Removals recalculate crop balances before they refresh the removal mode, the opposite
        // order to AddCommercialApp.
        CalcCropBalances();
        Indices().UpdateP2O5RemovalMode();
    } catch (...) {
        Rethrow(kProc, "There was a problem removing the manure application",
                {"year", year, "season", season, "manureAppId", manureAppId, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::RemoveBiosolidApp(std::int32_t year, const std::string& season, std::int32_t biosolidAppId) {
    constexpr const char* kProc = "CField.RemoveBiosolidApp";
    try {
        SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .RemoveBiosolidApp(biosolidAppId);
        // Follows the same order as the manure removal: the balances are recalculated first, then
        // the removal mode is refreshed.
        CalcCropBalances();
        Indices().UpdateP2O5RemovalMode();
    } catch (...) {
        Rethrow(
            kProc, "There was a problem removing the biosolid application",
            {"year", year, "season", season, "biosolidAppId", biosolidAppId, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::RemoveCommercialApp(std::int32_t year, const std::string& season,
                                            std::int32_t commercialAppId) {
    constexpr const char* kProc = "CField.RemoveCommercialApp";
    try {
        SeasonPlanOrFail(year, season, kProc, season + "-" + Year(year) + " is outside the defined data for this plan.")
            .RemoveCommercialApp(commercialAppId);
        // After a commercial removal the crop balances are recalculated first, then the P2O5
        // removal mode is refreshed.
        CalcCropBalances();
        Indices().UpdateP2O5RemovalMode();
    } catch (...) {
        Rethrow(kProc, "There was a problem removing the commercial application",
                {"year", year, "season", season, "commercialAppId", commercialAppId, "m_FieldName",
                 Field().GetFieldName()});
    }
}

void FieldApplications::RemoveLimeApp(std::int32_t year, const std::string& season, std::int32_t limeAppId) {
    constexpr const char* kProc = "CField.RemoveLimeApp";
    try {
        // Like the lime add, a lime removal triggers no recalculation afterwards.
        SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .RemoveLimeApp(limeAppId);
    } catch (...) {
        Rethrow(kProc, "There was a problem removing the lime application",
                {"year", year, "season", season, "limeAppId", limeAppId, "m_FieldName", Field().GetFieldName()});
    }
}

CManureApp* FieldApplications::GetManureApp(std::int32_t year, const std::string& season, std::int32_t appId) const {
    constexpr const char* kProc = "CField.GetManureApp";
    try {
        // A missing season plan raises an error instead of returning null. The returned pointer is
        // whatever the season plan gives for appId.
        return SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .GetManureApp(appId);
    } catch (...) {
        Rethrow(kProc, "There was a problem getting the manure application",
                {"year", year, "season", season, "appId", appId, "m_FieldName", Field().GetFieldName()});
    }
}

CBiosolidApp* FieldApplications::GetBiosolidApp(std::int32_t year, const std::string& season,
                                                std::int32_t appId) const {
    constexpr const char* kProc = "CField.GetBiosolidApp";
    try {
        // Shares the lookup and error path of GetManureApp, but it returns the biosolid
        // application for appId.
        return SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .GetBiosolidApp(appId);
    } catch (...) {
        Rethrow(kProc, "There was a problem getting the biosolid application",
                {"year", year, "season", season, "appId", appId, "m_FieldName", Field().GetFieldName()});
    }
}

CComFertilizerApp* FieldApplications::GetCommercialApp(std::int32_t year, const std::string& season,
                                                       std::int32_t appId) const {
    constexpr const char* kProc = "CField.GetCommercialApp";
    try {
        return SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .GetCommercialApp(appId);
    } catch (...) {
        Rethrow(kProc, "There was a problem finding the commercial application",
                {"year", year, "season", season, "appId", appId, "m_FieldName", Field().GetFieldName()});
    }
}

ManureAndBiosolidAppSummaries FieldApplications::GetManureAndBiosolidAppSummaries(std::int32_t year,
                                                                                  const std::string& season) const {
    constexpr const char* kProc = "CField.GetManureAndBiosolidAppSummaries";
    try {
        // The reference is const because this method only reads the season plan's two summaries.
        const CSeasonPlan& seasonPlan =
            SeasonPlanOrFail(year, season, kProc, season + "-" + Year(year) + " is not within the plan's time span.");
        std::vector<std::string> names, methods, units;
        std::vector<double> amounts;
        std::vector<std::int32_t> appIds;
        std::int32_t count = 0;
        ManureAndBiosolidAppSummaries summaries;
        // The same five lists and count are reused for the biosolid call. SummaryRows reads only
        // as many entries as count gives, so each call's count decides how many rows are built
        // from the shared lists.
        seasonPlan.GetManureAppSummary(names, methods, amounts, units, appIds, count);
        summaries.manure = SummaryRows(names, methods, amounts, units, appIds, count);
        seasonPlan.GetBiosolidAppSummary(names, methods, amounts, units, appIds, count);
        summaries.biosolid = SummaryRows(names, methods, amounts, units, appIds, count);
        return summaries;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem reading manure and biosolid application data",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::GetCommercialAppSummary(std::int32_t year, const std::string& season,
                                                std::vector<std::string>& methods, std::vector<double>& n,
                                                std::vector<double>& p2o5, std::vector<double>& k2o,
                                                std::vector<std::int32_t>& appIds, std::int32_t& count) const {
    constexpr const char* kProc = "CField.GetCommercialAppSummary";
    try {
        // The caller's lists and count are filled directly by the season plan as parallel arrays,
        // not converted into row structs as the manure and biosolid summaries are.
        SeasonPlanOrFail(year, season, kProc,
                         Year(year) + "-" + season + " is outside the current plan's defined date span.")
            .GetCommercialAppSummary(methods, n, p2o5, k2o, appIds, count);
    } catch (...) {
        Rethrow(kProc, "There was a problem reading commercial application data for " + season + ", " + Year(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::GetLimeAppSummary(std::int32_t year, const std::string& season,
                                          std::vector<std::int32_t>& appIds, std::vector<double>& amounts,
                                          std::vector<bool>& fromBiosolid, std::int32_t& count) const {
    constexpr const char* kProc = "CField.GetLimeAppSummary";
    try {
        // Lime summaries are also returned as parallel lists: ids, amounts and whether each came
        // from a biosolid.
        SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .GetLimeAppSummary(appIds, amounts, fromBiosolid, count);
    } catch (...) {
        Rethrow(kProc, "There was a problem reading lime application data",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::GetAppClue(std::int32_t year, const std::string& season, std::string& clue) const {
    constexpr const char* kProc = "CField.GetAppClue";
    try {
        // clue is assigned only once the season plan has produced its text. On failure the
        // caller's string is left as it was.
        clue = SeasonPlanOrFail(year, season, kProc, "There is no valid data for" + season + " " + Year(year))
                   .GetAppClue();
    } catch (...) {
        Rethrow(kProc,
                "There was a problem getting application clue text for " + Field().GetTractName() + "-" +
                    Field().GetFieldName(),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::GetCommercialClue(std::int32_t year, const std::string& season, std::string& text) const {
    constexpr const char* kProc = "CField.GetCommercialClue";
    try {
        double n = 0, p2o5 = 0, k2o = 0;
        // Reads the season's total commercial N, P2O5 and K2O from the season plan.
        SeasonPlanOrFail(year, season, kProc,
                         Year(year) + "-" + season + " is outside the date range of valid data for this plan.")
            .GetComAppliedNPK(n, p2o5, k2o);
        // Each total is formatted with the "###0" pattern and the three are joined with hyphens in
        // N-P2O5-K2O order. Totals of 120, 40 and 60 give "120-40-60".
        text = TextFormat::Format(n, "###0") + "-" + TextFormat::Format(p2o5, "###0") + "-" +
               TextFormat::Format(k2o, "###0");
    } catch (...) {
        Rethrow(kProc, "Failed building the commercial nutrients text for field " + Field().GetFieldName(),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

std::vector<ManureOrBiosolidApp> FieldApplications::GetManureAndBiosolidAppsAtDate(std::int32_t year,
                                                                                   const std::string& season) const {
    constexpr const char* kProc = "CField.GetManureAndBiosolidAppsAtDate";
    try {
        // Returns the season plan's combined manure and biosolid list for one date. A missing plan
        // fails.
        return SeasonPlanOrFail(year, season, kProc, season + "-" + Year(year) + " is not within the plan's date span.")
            .GetManureAndBiosolidApps();
    } catch (...) {
        Rethrow(kProc,
                "There was a problem collecting manure and biosolid application data at " + season + "-" + Year(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

std::vector<NutrientApp> FieldApplications::GetApplicationsAtDate(std::int32_t year, const std::string& season) const {
    constexpr const char* kProc = "CField.GetApplicationsAtDate";
    try {
        // Returns every application of every kind in the season. Callers that need only manure and
        // biosolid use the method above.
        return SeasonPlanOrFail(year, season, kProc,
                                season + "-" + Year(year) + " is outside the defined dates for this plan.")
            .GetAllApplications();
    } catch (...) {
        Rethrow(kProc,
                "There was a problem finding all the applications in field " + Field().GetFieldName() + " in " +
                    season + "-" + Year(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

// Amounts.

void FieldApplications::CalcManureAppliedAtDate(const std::string& manureStorageName, std::int32_t year,
                                                const std::string& season, double& amount) const {
    constexpr const char* kProc = "CField.CalcManureAppliedAtDate";
    try {
        // A missing season plan is not an error here, unlike in CalcBiosolidAppliedAtDate. The
        // amount is 0, and child fields are not visited for that date.
        const CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
        if (seasonPlan == nullptr) {
            amount = 0;
            return;
        }
        double perAcre = 0;
        seasonPlan->GetManureAmountApplied(manureStorageName, perAcre);
        // The per-acre amount is scaled by the field's total acres, then each child field's own
        // total for the same date is added recursively. For example, 3 per acre on 20 acres plus a
        // child reporting 15 gives 75.
        double total = FiniteResult(perAcre * Field().GetTotalAcres(), kProc);
        for (const auto& child : Field().ChildFields()) {
            double childAmount = 0;
            child->CalcManureAppliedAtDate(manureStorageName, year, season, childAmount);
            // FiniteResult is applied after each multiplication and addition, so a non-finite
            // value fails at the step that produced it under this procedure name.
            total = FiniteResult(total + childAmount, kProc);
        }
        amount = total;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem calculating the amount of " + manureStorageName + " applied in field " +
                    Field().GetFieldName() + " on " + season + " " + Year(year) + " in field " + Field().GetFieldName(),
                {"manureStorageName", manureStorageName, "year", year, "season", season, "m_FieldName",
                 Field().GetFieldName()});
    }
}

void FieldApplications::CalcBiosolidAppliedAtDate(const std::string& biosolidName, std::int32_t year,
                                                  const std::string& season, double& amount) const {
    constexpr const char* kProc = "CField.CalcBiosolidAppliedAtDate";
    try {
        double perAcre = 0;
        // This uses the same scaling and child recursion as the manure amount, but a date with no
        // season plan fails instead of giving 0.
        SeasonPlanOrFail(year, season, kProc, "There is no plan data for " + season + " " + Year(year))
            .GetBiosolidAmountApplied(biosolidName, perAcre);
        double total = FiniteResult(perAcre * Field().GetTotalAcres(), kProc);
        for (const auto& child : Field().ChildFields()) {
            double childAmount = 0;
            child->CalcBiosolidAppliedAtDate(biosolidName, year, season, childAmount);
            total = FiniteResult(total + childAmount, kProc);
        }
        amount = total;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem calculating the amount of biosolid " + biosolidName + " applied on " + season +
                    " " + Year(year) + " in field " + Field().GetFieldName(),
                {"biosolidName", biosolidName, "year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::CalcTotalApplied(const std::string& manureStorageName, double& total) const {
    constexpr const char* kProc = "CField.CalcTotalApplied";
    try {
        double sum = 0;
        // Sums every season of the plan, scaling each per-acre figure by the usable acres. Child
        // fields are not included. For example, 2 per acre in one season and 3 in another on 10
        // usable acres gives 50.
        ForEachPlanDate(Field().OwnerPlan(kProc), [&](std::int32_t year, const std::string& season) {
            double perAcre = 0;
            SeasonPlanOrFail(year, season, kProc).CalcTotalApplied(manureStorageName, perAcre);
            sum = FiniteResult(sum + perAcre * Field().GetUsableAcres(), kProc);
        });
        total = sum;
    } catch (...) {
        Rethrow(kProc, "Failed calculating total " + manureStorageName + " applied in field " + Field().GetFieldName(),
                {"manureStorageName", manureStorageName, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::CalcLiquidAndSolidManureUsed(double& liquid, double& solid) const {
    constexpr const char* kProc = "CField.CalcLiquidAndSolidManureUsed";
    try {
        double liquidSum = 0, solidSum = 0;
        // Liquid and solid manure are summed separately over every plan date. Each is scaled by
        // usable acres as it is added, and child fields are not included.
        ForEachPlanDate(Field().OwnerPlan(kProc), [&](std::int32_t year, const std::string& season) {
            double l = 0, s = 0;
            SeasonPlanOrFail(year, season, kProc).CalcLiquidAndSolidManureUsed(l, s);
            liquidSum = FiniteResult(liquidSum + l * Field().GetUsableAcres(), kProc);
            solidSum = FiniteResult(solidSum + s * Field().GetUsableAcres(), kProc);
        });
        liquid = liquidSum;
        solid = solidSum;
    } catch (...) {
        Rethrow(kProc, "Failed calculating liquid and solid manure used on field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

ManureUseBySeason FieldApplications::CalcLiquidAndSolidManureUsedBySeason() const {
    // The default split classes a manure application as liquid by its own IsLiquid flag.
    return CalcLiquidAndSolidManureUsedBySeason([](const CManureApp& app) { return app.IsLiquid(); });
}

ManureUseBySeason FieldApplications::CalcLiquidAndSolidManureUsedBySeason(
    const std::function<bool(const CManureApp& app)>& isLiquid) const {
    constexpr const char* kProc = "CField.CalcLiquidAndSolidManureUsedBySeason";
    try {
        ManureUseBySeason used;
        // Per-acre amounts are collected per season first and scaled by acreage only after the
        // walk.
        ForEachPlanDate(Field().OwnerPlan(kProc), [&](std::int32_t year, const std::string& season) {
            double l = 0, s = 0;
            SeasonPlanOrFail(year, season, kProc).CalcLiquidAndSolidManureUsed(isLiquid, l, s);
            // Season names map to fixed array positions: Spring to 0, Summer to 1, Fall to 2 and
            // any other name to 3. The same season in different years therefore adds into one
            // position.
            const int index = season == "Spring" ? 0 : season == "Summer" ? 1 : season == "Fall" ? 2 : 3;
            used.liquid[index] = FiniteResult(used.liquid[index] + l, kProc);
            used.solid[index] = FiniteResult(used.solid[index] + s, kProc);
        });
        // Acreage is applied once after the sums, which gives the same result as scaling each
        // season. For example, 2 and 3 per acre in two Springs on 10 usable acres give 50 in
        // position 0.
        for (double& amount : used.liquid) amount = FiniteResult(amount * Field().GetUsableAcres(), kProc);
        for (double& amount : used.solid) amount = FiniteResult(amount * Field().GetUsableAcres(), kProc);
        return used;
    } catch (...) {
        Rethrow(kProc, "Failed calculating manure used in field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Nitrogen.

FieldApplications::UnitNitrogen FieldApplications::CalcNForUnitManure(std::int32_t year, const std::string& season,
                                                                      const std::string& manureStorageName,
                                                                      const std::string& appMethod) const {
    try {
        // A standalone application of exactly 1.0 unit is built, so the N values it reports are
        // per unit of the source. It is not added to any season plan.
        CManureApp app;
        app.SetData(manureStorageName, appMethod, 1.0);
        // The manure N calculation takes the year and season. The biosolid calculation below takes
        // only the plan.
        app.CalcNPK(Field().OwnerPlan("CField.CalcNForUnitManure"), year, season);
        UnitNitrogen unit;
        // Reads the available N and four residual values into the returned struct.
        app.GetNValues(unit.n, unit.residual1, unit.residual2, unit.residual3, unit.residual4);
        return unit;
    } catch (...) {
        Rethrow("CField.CalcNForUnitManure",
                "There was a problem calculating the Nitrogen value of a unit manure application",
                {"year", year, "season", season, "manureStorageName", manureStorageName, "appMethod", appMethod});
    }
}

FieldApplications::UnitNitrogen FieldApplications::CalcNForUnitBiosolid(const std::string& biosolidName,
                                                                        const std::string& appMethod) const {
    try {
        CBiosolidApp app;
        app.SetAppData(biosolidName, appMethod, 1.0);
        app.CalcNPK(Field().OwnerPlan("CField.CalcNForUnitBiosolid"));
        UnitNitrogen unit;
        // The biosolid call fills the available N and three residual values. residual4 is not
        // written by this call.
        app.GetNValues(unit.n, unit.residual1, unit.residual2, unit.residual3);
        return unit;
    } catch (...) {
        Rethrow("CField.CalcNForUnitBiosolid",
                "There was a problem calculating the Nitrogen value of a unit biosolid application",
                {"biosolidName", biosolidName, "appMethod", appMethod});
    }
}

double FieldApplications::CalcNeededManureOrBiosolidAmt(const std::string& sourceName, std::int32_t year,
                                                        const std::string& season, const std::string& appMethod) const {
    constexpr const char* kProc = "CField.CalcNeededManureOrBiosolidAmt";
    try {
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        // When no crop is growing at the date the needed amount is 0, and no error is raised.
        if (crop == nullptr) return 0;
        // The farm identifies the source by name. Only kBiosolidSource takes the biosolid path,
        // and any other identification is treated as manure.
        const UnitNitrogen unit = Field().OwnerPlan(kProc).GetFarm().IDManureOrBiosolid(sourceName) == kBiosolidSource
                                      ? CalcNForUnitBiosolid(sourceName, appMethod)
                                      : CalcNForUnitManure(year, season, sourceName, appMethod);
        double nBal = 0, pBal = 0, kBal = 0, nBalAfterCom = 0, pBalAfterCom = 0, kBalAfterCom = 0;
        crop->GetBalanceData(nBal, pBal, kBal, nBalAfterCom, pBalAfterCom, kBalAfterCom);
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        crop->GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
        const std::int32_t nextSpringYear = Globals::GetYearOfNextSpring(year, season);
        // The first residual year counts only when the next spring falls on or before the crop's
        // last date. For example, with unit N 4, residual1 1 and an N balance after commercial
        // fertilizer of 120, the result is 120/5 = 24 units. If the crop ends before next spring,
        // the result is 120/4 = 30.
        const bool takesResidual =
            Globals::CompareDates(nextSpringYear, "Spring", Globals::kDateLessOrEqual, lastYear, lastSeason);
        const double unitSupply = takesResidual ? unit.n + unit.residual1 : unit.n;
        // A source whose unit supplies no N gives no finite amount and fails.
        return FiniteResult(nBalAfterCom / unitSupply, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the needed application amount",
                {"sourceName", sourceName, "year", year, "season", season, "appMethod", appMethod, "m_FieldName",
                 Field().GetFieldName()});
    }
}

void FieldApplications::AppExceedsN(const std::string& yearText, const std::string& season,
                                    const std::string& sourceName, const std::string& appMethod, double amount,
                                    bool& result) const {
    constexpr const char* kProc = "CField.AppExceedsN";
    try {
        // The year arrives as text and is parsed before any lookup.
        const std::int32_t year = TextFormat::TextToLong(yearText);
        double balance = 0;
        // Without a crop at the date the N balance stays 0, so any application that adds positive
        // N counts as exceeding the need.
        if (const CCrop* crop = Rotation().GetCropAtDate(year, season)) {
            double nBal = 0, pBal = 0, kBal = 0, pBalAfterCom = 0, kBalAfterCom = 0;
            // Only the N balance after commercial fertilizer is kept, written into balance. The
            // other five outputs are discarded.
            crop->GetBalanceData(nBal, pBal, kBal, balance, pBalAfterCom, kBalAfterCom);
        }
        const Globals::AppliedNPK applied =
            Globals::CalcAppliedNPK(Field().OwnerPlan(kProc), {year, season, sourceName, appMethod, amount});
        // For example, a balance of 50 and applied N of 60 gives -10, so the result is true.
        // Applied N of exactly 50 gives 0, so the result is false.
        result = balance - applied.n < 0;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem determining if an application would exceed the Nitrogen need in field " +
                    Field().GetFieldName(),
                {"yearText", yearText, "season", season, "sourceName", sourceName, "appMethod", appMethod, "amount",
                 amount, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::CalcAppliedNPKToCropAtDate(std::int32_t year, const std::string& season, double& n,
                                                   double& p2o5, double& k2o) const {
    constexpr const char* kProc = "CField.CalcAppliedNPKToCropAtDate";
    try {
        double nSum = 0, pSum = 0, kSum = 0;
        // With no crop at the date all three outputs are set to 0.
        if (const CCrop* crop = Rotation().GetCropAtDate(year, season)) {
            std::int32_t curYear = 0, harvestYear = 0;
            std::string curSeason, harvestSeason;
            crop->GetPlantAndHarvestDates(curYear, curSeason, harvestYear, harvestSeason);
            // Sums from the planting season up to, but not including, the harvest season. For
            // example, a crop planted Spring 2020 and harvested Fall 2020 sums Spring and Summer
            // 2020. Every season in that range must have a plan.
            while (Globals::CompareDates(curYear, curSeason, Globals::kDateLess, harvestYear, harvestSeason)) {
                double an = 0, ap = 0, ak = 0;
                SeasonPlanOrFail(curYear, curSeason, kProc,
                                 "No season plan found for " + curSeason + "-" + Year(curYear))
                    .CalcAppliedNPK(an, ap, ak);
                nSum = FiniteResult(nSum + an, kProc);
                pSum = FiniteResult(pSum + ap, kProc);
                kSum = FiniteResult(kSum + ak, kProc);
                Globals::AddSeasonsToDate(curYear, curSeason, 1, curYear, curSeason);
            }
        }
        n = nSum;
        p2o5 = pSum;
        k2o = kSum;
    } catch (...) {
        Rethrow(kProc, "Failed calculating the total nutrients applied to a crop",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

// Bulk operations.

void FieldApplications::CalcAllManureAndBiosolidAppNutrients() {
    constexpr const char* kProc = "CField.CalcAllManureAndBiosolidAppNutrients";
    try {
        // The recalc scope object lives until the try block is left. It therefore spans this
        // field's walk and the recursive calls for child fields.
        const CRecalcScope recalc;
        ForEachPlanDate(Field().OwnerPlan(kProc), [&](std::int32_t year, const std::string& season) {
            CSeasonPlan& seasonPlan =
                SeasonPlanOrFail(year, season, kProc, "There is no plan data defined for " + season + " " + Year(year));
            // In each season the manure applications are recalculated before the biosolid ones.
            seasonPlan.CalcAllManureAppNutrients();
            seasonPlan.CalcAllBiosolidAppNutrients();
        });
        // Child fields are recalculated only after all of this field's own seasons.
        for (const auto& child : Field().ChildFields()) child->CalcAllManureAndBiosolidAppNutrients();
    } catch (...) {
        Rethrow(kProc,
                "There was a problem calculating the manure and biosolid application nutrients for field " +
                    Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::RemoveAllAppsInDateSpan(std::int32_t firstYear, const std::string& firstSeason,
                                                std::int32_t lastYear, const std::string& lastSeason) {
    try {
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            // Seasons whose slot is empty are skipped. Dates outside the slot range still fail
            // inside GetSeasonPlan.
            if (CSeasonPlan* seasonPlan = GetSeasonPlan(year, season)) seasonPlan->RemoveAllNutrientApps();
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
    } catch (...) {
        Rethrow("CField.RemoveAllAppsInDateSpan",
                "Failed removing applications from " + Field().GetTractName() + ":" + Field().GetFieldName(),
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason,
                 "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::RemoveAllAppsOnCrop(const CCrop& crop) {
    try {
        std::int32_t plantYear = 0, harvestYear = 0, lastYear = 0;
        std::string plantSeason, harvestSeason, lastSeason;
        crop.GetPlantAndHarvestDates(plantYear, plantSeason, harvestYear, harvestSeason);
        // The span ends one season before harvest, so the inclusive removal covers the seasons
        // that CalcAppliedNPKToCropAtDate sums. A crop planted in Spring and harvested in Fall
        // loses its Spring and Summer applications.
        Globals::AddSeasonsToDate(harvestYear, harvestSeason, -1, lastYear, lastSeason);
        RemoveAllAppsInDateSpan(plantYear, plantSeason, lastYear, lastSeason);
    } catch (...) {
        Rethrow("CField.RemoveAllAppsOnCrop", "Failed removing all applications to a crop",
                {"m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::PurgeManureBioAndCommApps(std::int32_t firstYear, const std::string& firstSeason,
                                                  std::int32_t lastYear, const std::string& lastSeason) {
    constexpr const char* kProc = "CField.PurgeManureBioAndCommApps";
    try {
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            // Unlike RemoveAllAppsInDateSpan, every season in the span must have a plan, and the
            // purge stops at the first one missing. Balances and the removal mode are refreshed
            // once, after the whole span.
            SeasonPlanOrFail(year, season, kProc).PurgeManureBioAndCommApps();
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        CalcCropBalances();
        Indices().UpdateP2O5RemovalMode();
    } catch (...) {
        Rethrow(kProc, "Failed removing applications",
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason,
                 "m_FieldName", Field().GetFieldName()});
    }
}

// Use of a source.

bool FieldApplications::IsManureUsed(const std::string& manureStorageName) const {
    constexpr const char* kProc = "CField.IsManureUsed";
    try {
        bool used = false;
        ForEachPlanDate(Field().OwnerPlan(kProc), [&](std::int32_t year, const std::string& season) {
            // After a hit the remaining dates are still visited, but each returns at once, because
            // ForEachPlanDate has no early exit.
            if (used) return;
            used = SeasonPlanOrFail(year, season, kProc).IsManureUsed(manureStorageName);
        });
        // Child fields are searched only when none of this field's own seasons uses the storage.
        return used || IsManureUsedInChildFields(manureStorageName);
    } catch (...) {
        Rethrow(kProc,
                "There was a problem checking if manure " + manureStorageName + " is used in field " +
                    Field().GetFieldName(),
                {"manureStorageName", manureStorageName, "m_FieldName", Field().GetFieldName()});
    }
}

bool FieldApplications::IsManureUsedInChildFields(const std::string& manureStorageName) const {
    try {
        for (const auto& child : Field().ChildFields()) {
            // Each child is asked through IsManureUsed, so the search continues into the
            // children's own child fields.
            if (child->IsManureUsed(manureStorageName)) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.IsManureUsedInChildFields",
                "There was a problem checking if manure " + manureStorageName + " is used in child fields of " +
                    Field().GetFieldName(),
                {"manureStorageName", manureStorageName, "m_FieldName", Field().GetFieldName()});
    }
}

bool FieldApplications::IsBiosolidUsed(const std::string& biosolidName) const {
    constexpr const char* kProc = "CField.IsBiosolidUsed";
    try {
        bool used = false;
        ForEachPlanDate(Field().OwnerPlan(kProc), [&](std::int32_t year, const std::string& season) {
            // Once a use is found the rest of the walk skips its lookups. Child fields are
            // searched only when this field has no use.
            if (used) return;
            used = SeasonPlanOrFail(year, season, kProc).IsBiosolidUsed(biosolidName);
        });
        return used || IsBiosolidUsedInChildFields(biosolidName);
    } catch (...) {
        Rethrow(kProc, "There was a problem checking if " + biosolidName + " is used in " + Field().GetFieldName(),
                {"biosolidName", biosolidName, "m_FieldName", Field().GetFieldName()});
    }
}

bool FieldApplications::IsBiosolidUsedInChildFields(const std::string& biosolidName) const {
    try {
        for (const auto& child : Field().ChildFields()) {
            // Recurses through IsBiosolidUsed, so deeper child fields are covered, and it stops at
            // the first child that uses the biosolid.
            if (child->IsBiosolidUsed(biosolidName)) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.IsBiosolidUsedInChildFields",
                "There was a problem checking if biosolid " + biosolidName + " is used in child fields of " +
                    Field().GetFieldName(),
                {"biosolidName", biosolidName, "m_FieldName", Field().GetFieldName()});
    }
}

std::int32_t FieldApplications::MakeSeasonPlan(std::int32_t year, const std::string& season) {
    // slot starts at -1, so the error context shows -1 when the index conversion itself fails.
    std::int32_t slot = -1;
    try {
        // The slot comes from CField's year-and-season converter, not from the Globals converter
        // used by GetSeasonPlan.
        slot = CField::ConvertYearAndSeasonToPlanIndex(year, season);
        auto seasonPlan = std::make_unique<CSeasonPlan>();
        seasonPlan->SetData(year, season);
        seasonPlan->SetOwner(&Field());
        // Any plan already in the slot is replaced and destroyed, together with its applications.
        m_SeasonPlans[static_cast<std::size_t>(slot)] = std::move(seasonPlan);
        return slot;
    } catch (...) {
        Rethrow("CField.MakeSeasonPlan",
                "There was an unexpected error while loading application data from the farm file",
                {"year", year, "season", season, "slot", slot, "m_FieldName", Field().GetFieldName(), "m_PlanName",
                 Field().GetPlanName()});
    }
}

void FieldApplications::MakeSeasonPlanIfNeeded(std::int32_t year, const std::string& season) {
    try {
        const std::int32_t slot = CField::ConvertYearAndSeasonToPlanIndex(year, season);
        // An existing plan is kept as it is, so its applications survive. Only an empty slot gets
        // a new plan.
        if (m_SeasonPlans[static_cast<std::size_t>(slot)]) return;
        auto seasonPlan = std::make_unique<CSeasonPlan>();
        seasonPlan->SetData(year, season);
        seasonPlan->SetOwner(&Field());
        m_SeasonPlans[static_cast<std::size_t>(slot)] = std::move(seasonPlan);
    } catch (...) {
        Rethrow("CField.MakeSeasonPlanIfNeeded",
                "There was a problem making a season plan in field " + Field().GetFieldName() + " at " + season + " " +
                    std::to_string(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

CSeasonPlan* FieldApplications::GetSeasonPlan(std::int32_t year, const std::string& season) const {
    try {
        // Slots outside 0 to kNumSeasonPlanSlots - 1 raise a subscript error. An in-range empty
        // slot returns null, which SeasonPlanOrFail turns into an error and the tolerant callers
        // treat as having no data.
        const std::int32_t slot = Globals::ConvertDateToSeasonPlanNo(year, season);
        if (slot < 0 || slot >= kNumSeasonPlanSlots) {
            RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CField.GetSeasonPlan");
        }
        return m_SeasonPlans[static_cast<std::size_t>(slot)].get();
    } catch (...) {
        Rethrow("CField.GetSeasonPlan",
                "There was an unexpected problem looking up nutrient data for " + season + " " + std::to_string(year),
                {"year", year, "season", season});
    }
}

void FieldApplications::InitSeasonPlans() {
    try {
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        const CPlan& plan = Field().OwnerPlan("CField.InitSeasonPlans");
        plan.GetStartDate(firstYear, firstSeason);
        plan.GetLastDate(lastYear, lastSeason);
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        // Every slot in the plan's span is rebuilt through MakeSeasonPlan. Calling this again
        // therefore discards all earlier applications in that span.
        while (Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason)) {
            MakeSeasonPlan(year, season);
            // The input season is passed as a separate copy, so it is not the same string as the
            // output parameter that AddSeasonsToDate writes.
            Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
        }
    } catch (...) {
        Rethrow("CField.InitSeasonPlans", "There was a problem initializing season info",
                {"m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                        const std::string& lastSeason) {
    try {
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            // Only empty slots in the new span get a plan. Slots outside the span are left
            // untouched.
            MakeSeasonPlanIfNeeded(year, season);
            Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
        }
        // Each child field gets the same span, so its slots are filled the same way.
        for (auto& child : Field().ChildFields()) child->AdjustPlanDates(firstYear, firstSeason, lastYear, lastSeason);
    } catch (...) {
        Rethrow("CField.AdjustPlanDates",
                "There was a problem adjusting the plan dates in field " + Field().GetFieldName(),
                {"plan1stYear", firstYear, "plan1stSeason", firstSeason, "planLastYear", lastYear, "planLastSeason",
                 lastSeason});
    }
}

void FieldApplications::CopySeasonPlans(
    const std::array<std::unique_ptr<CSeasonPlan>, kNumSeasonPlanSlots>& seasonPlans) {
    try {
        for (std::size_t slot = 0; slot < seasonPlans.size(); ++slot) {
            // Each source plan is deep-copied with Clone and then re-owned by this field. An empty
            // source slot empties the matching slot here, so the previous contents are fully
            // replaced.
            m_SeasonPlans[slot] = seasonPlans[slot] ? seasonPlans[slot]->Clone() : nullptr;
            if (m_SeasonPlans[slot]) m_SeasonPlans[slot]->SetOwner(&Field());
        }
    } catch (...) {
        Rethrow("CField.CopySeasonPlans", "There was a problem copying a season plan array");
    }
}
