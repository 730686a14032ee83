/*
 * Works out the N, P2O5 and K2O balances of each crop in a field's rotation, along with the inputs
 * those balances are built from. CalcCropBalances walks the crops in rotation order and carries
 * forward the previous crop's balances, commercial nutrients and P2O5 removal sum. For each crop
 * it sums manure, residual and commercial nutrients over the crop's date span, then passes all
 * terms to CalcNutrientBalances. Residual N comes from three sources: the field's manure history,
 * historical biosolid applications and planned manure applications, and each counts only at a
 * Spring season. Results are stored on the crops, where GetCropBalanceAtDate reads them back, and
 * child fields are balanced after their parent.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "field/ValuesBalances.h"

#include <algorithm>

namespace {

// Residual N of earlier manure and biosolid applications reaches a crop at
// Spring only, from the applications of the four years before.
constexpr std::int32_t kManureResidualLookBack = 16;
// Seasons looked back from a Spring date for historical biosolid applications, half the window
// used for planned manure; only applications dated before the field's effective start are counted.
constexpr std::int32_t kBiosolidHistoryLookBack = 8;

// Whether a date lies before the first season-plan slot (Spring 1990).
bool IsBeforeFirstSlot(std::int32_t year, const std::string& season) {
    return Globals::ConvertDateToSeasonPlanNo(year, season) < 0;
}

}  // namespace

// Each pass reads what the preceding pass stored on the previous crop, so the crops must be
// visited in rotation order and their needs and season plans must already be in place.
void FieldApplications::CalcCropBalances() {
    try {
        // prevCrop is the crop just before in the rotation, fallow or not; prevNonFallowCrop skips
        // fallow crops and supplies the legume credit.
        CCrop* prevCrop = nullptr;
        CCrop* prevNonFallowCrop = nullptr;
        for (const auto& cropPtr : Rotation().Crops()) {
            CCrop& crop = *cropPtr;

            // Legume credit from the non-fallow crop before; a fallow crop
            // passes the earlier crop's value on.
            double legumeCredit = 0;
            // Example: for a legume crop, then a fallow crop, then a non-legume crop, the legume
            // gets 0 and the fallow crop gets 0 without replacing prevNonFallowCrop. The
            // non-legume crop then takes the legume crop's GetLegumeValue.
            if (crop.IsNonFallowCrop()) {
                if (crop.IsLegumeCrop()) {
                    legumeCredit = 0;
                } else if (prevNonFallowCrop == nullptr) {
                    // The first non-fallow crop takes its credit from the crop recorded on the
                    // field as grown before the plan, by its name and legume percent.
                    legumeCredit =
                        Values::LookupLegumeValue(Field().PrevCrop().name, Field().PrevCrop().legumePct, -1.0);
                } else {
                    legumeCredit = prevNonFallowCrop->GetLegumeValue();
                }
                prevNonFallowCrop = &crop;
            }

            // What the previous crop carries over; nothing from a crop
            // outside the plan.
            double prevNbal = 0, prevPbal = 0, prevKbal = 0;
            double prevComN = 0, prevComP2O5 = 0, prevComK2O = 0;
            double prevRemovalSum = 0;
            double trapNbal = 0;
            // A previous crop outside the plan dates contributes nothing, so the first crop, and
            // any crop following an out-of-plan crop, starts from zero carry-over.
            if (prevCrop != nullptr && prevCrop->IsWithinPlanDates()) {
                prevCrop->GetBalance(prevNbal, prevPbal, prevKbal);
                std::int32_t firstYear = 0, lastYear = 0;
                std::string firstSeason, lastSeason;
                prevCrop->GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
                // The previous crop's commercial P2O5 and K2O are summed over its own span;
                // CalcNutrientBalances subtracts them from this crop's plain P and K balances.
                CalcComNutrientsForTimePeriod(firstYear, firstSeason, lastYear, lastSeason, prevComN, prevComP2O5,
                                              prevComK2O);
                // The P2O5 removal sum runs through the rotation: each crop adds the previous
                // crop's total, which already includes the crops before that.
                prevRemovalSum = prevCrop->GetP2O5RemovalSum();
                // Only a trap crop passes its N balance to the next crop; the N balances of other
                // crops are not carried forward.
                if (prevCrop->IsTrapCrop()) trapNbal = prevNbal;
            }

            double nReq = 0, pReq = 0, kReq = 0;
            crop.GetNeeds(nReq, pReq, kReq);
            std::int32_t firstYear = 0, lastYear = 0;
            std::string firstSeason, lastSeason;
            crop.GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
            double manureN = 0, residualN = 0, manureP2O5 = 0, manureK2O = 0;
            // Manure and residual N are summed over this crop's own span, one season at a time.
            CalcManureNutrientsForTimePeriod(firstYear, firstSeason, lastYear, lastSeason, manureN, residualN,
                                             manureP2O5, manureK2O);
            double comN = 0, comP2O5 = 0, comK2O = 0;
            CalcComNutrientsForTimePeriod(firstYear, firstSeason, lastYear, lastSeason, comN, comP2O5, comK2O);

            const CropBalances balances =
                CalcNutrientBalances({prevPbal, prevKbal, legumeCredit, residualN, prevComP2O5, prevComK2O, nReq, pReq,
                                      kReq, manureN, manureP2O5, manureK2O, comN, comP2O5, comK2O, trapNbal});
            crop.SetBalanceData(balances.nBal, balances.pBal, balances.kBal, balances.nBalAfterCom,
                                balances.pBalAfterCom, balances.kBalAfterCom, legumeCredit, residualN);
            crop.IncrementP2O5RemovalSum(prevRemovalSum);
            prevCrop = &crop;
        }
        // Child fields are balanced after the parent's crops, and each one recurses into its own
        // children.
        for (const auto& child : Field().ChildFields()) child->CalcCropBalances();
    } catch (...) {
        Rethrow("CField.CalcCropBalances",
                "There was a problem calculating crop balances in field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName(), "m_TractName", Field().GetTractName()});
    }
}

FieldApplications::CropBalances FieldApplications::CalcNutrientBalances(const BalanceTerms& t) {
    try {
        // N uses no carried balance apart from the trap-crop term, while P and K add the previous
        // crop's balance and subtract its commercial inputs; this crop's own commercial inputs
        // appear only in the AfterCom values.
        CropBalances balances;
        // A trap crop's surplus lowers the next crop's N need, never below 30.
        double trapCorrection = 0;
        // Example: nReq 100 and trapNbal -90 give max(-70, -90) = -70, bringing the need down to
        // 30; trapNbal -20 gives -20. When nReq is 30 or less, or the trap balance is zero or
        // more, no correction applies.
        if (t.trapNbal < 0 && t.nReq > 30) trapCorrection = std::max(30 - t.nReq, t.trapNbal);
        balances.nBal = t.nReq - t.legumeCredit - t.residualN - t.manureN + trapCorrection;
        balances.nBalAfterCom = balances.nBal - t.comN;
        // Example: prevPbal 10, pReq 50, manureP2O5 20 and prevComP2O5 15 give pBal 25, and
        // comP2O5 10 then gives pBalAfterCom 15. A negative balance means more was supplied than
        // required.
        balances.pBal = t.prevPbal + t.pReq - t.manureP2O5 - t.prevComP2O5;
        balances.pBalAfterCom = balances.pBal - t.comP2O5;
        balances.kBal = t.prevKbal + t.kReq - t.manureK2O - t.prevComK2O;
        balances.kBalAfterCom = balances.kBal - t.comK2O;
        return balances;
    } catch (...) {
        Rethrow("CField.CalcNutrientBalances", "There was a problem calculating crop nutrient balances",
                {"prevPbal", t.prevPbal, "prevKbal", t.prevKbal, "legumeCredit", t.legumeCredit, "residualN",
                 t.residualN, "nReq", t.nReq, "pReq", t.pReq, "kReq", t.kReq, "trapNbal", t.trapNbal});
    }
}

void FieldApplications::GetCropBalanceAtDate(std::int32_t year, const std::string& season, double& nBal, double& pBal,
                                             double& kBal, double& nBalAfterCom, double& pBalAfterCom,
                                             double& kBalAfterCom) const {
    try {
        // Outputs are zeroed first, so a date that no crop covers reports all zeros rather than
        // whatever values the caller passed in.
        nBal = pBal = kBal = nBalAfterCom = pBalAfterCom = kBalAfterCom = 0;
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        if (crop != nullptr) crop->GetBalanceData(nBal, pBal, kBal, nBalAfterCom, pBalAfterCom, kBalAfterCom);
    } catch (...) {
        Rethrow("CField.GetCropBalanceAtDate",
                "There was a problem looking up the crop balance at " + season + "-" + std::to_string(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::CalcManureAppliedNPK(std::int32_t year, const std::string& season, double& n, double& p2o5,
                                             double& k2o) const {
    try {
        // A season without a season plan reports no applied manure.
        n = p2o5 = k2o = 0;
        const CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
        if (seasonPlan != nullptr) seasonPlan->GetManureAppliedNPK(n, p2o5, k2o);
    } catch (...) {
        Rethrow("CField.CalcManureAppliedNPK",
                "There was a problem calculating the applied nutrients for " + season + "-" + std::to_string(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

bool FieldApplications::CropWillGetResidual(std::int32_t year, const std::string& season) const {
    try {
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        // A date that no crop covers gets no residual credit.
        return crop != nullptr && crop->WillGetResidual(year, season);
    } catch (...) {
        Rethrow("CField.CropWillGetResidual",
                "Failed determining if the crop in field " + Field().GetFieldName() +
                    " will get residual credit for an application in " + season + "-" + std::to_string(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::CalcManureNutrientsForTimePeriod(std::int32_t firstYear, const std::string& firstSeason,
                                                         std::int32_t lastYear, const std::string& lastSeason,
                                                         double& manureN, double& residualN, double& manureP2O5,
                                                         double& manureK2O) const {
    try {
        // Totals are kept in locals and written to the outputs only after the whole span is
        // walked, so a failure partway through leaves the outputs as they were.
        double sumN = 0, sumResidual = 0, sumP2O5 = 0, sumK2O = 0;
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        // The span is inclusive, so both the first and the last season are counted, advancing one
        // season per pass.
        while (Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason)) {
            // Each residual source returns 0 for any season but Spring, so a span that holds no
            // Spring gets no residual N.
            sumResidual += CalcResidualNFromFieldHistory(year, season);
            sumResidual += CalcResidualNFromBiosolidHistory(year, season);
            sumResidual += CalcNResidFromManureApps(year, season);
            double n = 0, p2o5 = 0, k2o = 0;
            CalcManureAppliedNPK(year, season, n, p2o5, k2o);
            sumN += n;
            sumP2O5 += p2o5;
            sumK2O += k2o;
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        manureN = sumN;
        residualN = sumResidual;
        manureP2O5 = sumP2O5;
        manureK2O = sumK2O;
    } catch (...) {
        Rethrow("CField.CalcManureNutrientsForTimePeriod",
                "There was a problem calculating nutrient balances in field " + Field().GetFieldName(),
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason,
                 "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::CalcComNutrientsForTimePeriod(std::int32_t firstYear, const std::string& firstSeason,
                                                      std::int32_t lastYear, const std::string& lastSeason, double& n,
                                                      double& p2o5, double& k2o) const {
    try {
        // A season without a season plan adds no commercial nutrients.
        double sumN = 0, sumP2O5 = 0, sumK2O = 0;
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        while (Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason)) {
            const CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
            if (seasonPlan != nullptr) {
                double seasonN = 0, seasonP2O5 = 0, seasonK2O = 0;
                seasonPlan->GetComAppliedNPK(seasonN, seasonP2O5, seasonK2O);
                sumN += seasonN;
                sumP2O5 += seasonP2O5;
                sumK2O += seasonK2O;
            }
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        n = sumN;
        p2o5 = sumP2O5;
        k2o = sumK2O;
    } catch (...) {
        Rethrow("CField.CalcComNutrientsForTimePeriod",
                "There was a problem calculating commercial application nutrients",
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason,
                 "m_FieldName", Field().GetFieldName()});
    }
}

double FieldApplications::CalcNResidFromManureApps(std::int32_t year, const std::string& season) const {
    try {
        if (season != "Spring") return 0;
        double residual = 0;
        // Walks from the oldest season in the window to the season just before this Spring. Each
        // season plan found contributes its residual for the years elapsed between its application
        // and this Spring.
        for (std::int32_t back = kManureResidualLookBack; back >= 1; --back) {
            std::int32_t appYear = 0;
            std::string appSeason;
            Globals::AddSeasonsToDate(year, season, -back, appYear, appSeason);
            // Seasons before the calendar's first slot hold no season plan.
            if (IsBeforeFirstSlot(appYear, appSeason)) continue;
            const CSeasonPlan* seasonPlan = GetSeasonPlan(appYear, appSeason);
            if (seasonPlan == nullptr) continue;
            double seasonResidual = 0;
            seasonPlan->GetResidualForYear(Globals::CalcYearSinceApplication(appYear, appSeason, year, season),
                                           seasonResidual);
            residual += seasonResidual;
        }
        return residual;
    } catch (...) {
        Rethrow("CField.CalcNResidFromManureApps", "There was a problem calculating residual nitrogen credits",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

double FieldApplications::CalcResidualNFromFieldHistory(std::int32_t year, const std::string& season) const {
    try {
        if (season != "Spring") return 0;
        // The manure history counts as applied in the season before the
        // field's effective start.
        std::int32_t startYear = 0;
        std::string startSeason;
        Rotation().GetEffectiveStartDate(startYear, startSeason);
        std::int32_t appYear = 0;
        std::string appSeason;
        Globals::AddSeasonsToDate(startYear, startSeason, -1, appYear, appSeason);
        // Years are counted from that assumed application season to the queried Spring. They are
        // passed, with the previous manure's TKN, NH4, frequency and rate, to the reference
        // calculation.
        const std::int32_t years = Globals::CalcYearSinceApplication(appYear, appSeason, year, season);
        return Values::CalcResidualNFromFieldHistory(Field().PrevManure().tkn, Field().PrevManure().nh4,
                                                     Field().PrevManure().freq, Field().PrevManure().rate, years);
    } catch (...) {
        Rethrow("CField.CalcResidualNFromFieldHistory", "There was a problem calculating residual N from field history",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName(), "m_PrevManureFreq",
                 Field().PrevManure().freq});
    }
}

double FieldApplications::CalcResidualNFromBiosolidHistory(std::int32_t year, const std::string& season) const {
    try {
        // Biosolid history gives residual N only at Spring.
        if (season != "Spring") return 0;
        std::int32_t startYear = 0;
        std::string startSeason;
        Rotation().GetEffectiveStartDate(startYear, startSeason);
        std::int32_t lastYear = 0;
        std::string lastSeason;
        // The window ends at the season before the field's effective start, so only applications
        // dated before the plan begins are counted.
        Globals::AddSeasonsToDate(startYear, startSeason, -1, lastYear, lastSeason);
        std::int32_t appYear = 0;
        std::string appSeason;
        Globals::AddSeasonsToDate(year, season, -kBiosolidHistoryLookBack, appYear, appSeason);
        double residual = 0;
        // Example: for a query at Spring 2001 with effective start Spring 2000, the walk runs from
        // 8 seasons before Spring 2001 through the season before Spring 2000. If the window's
        // first season already lies past that end, the loop never runs and the credit is 0. The
        // second test keeps the walk before the queried date.
        while (Globals::CompareDates(appYear, appSeason, Globals::kDateLessOrEqual, lastYear, lastSeason) &&
               Globals::CompareDates(appYear, appSeason, Globals::kDateLess, year, season)) {
            // A season with no historical biosolid application adds nothing.
            const CHistBioApp* app = GetHistoricalBioAppAtDate(appYear, appSeason);
            if (app != nullptr) {
                double credit = 0;
                app->CalcResidNitrogenCredit(Globals::CalcYearSinceApplication(appYear, appSeason, year, season),
                                             credit);
                residual += credit;
            }
            Globals::AddSeasonsToDate(appYear, appSeason, 1, appYear, appSeason);
        }
        return residual;
    } catch (...) {
        Rethrow("CField.CalcResidualNFromBiosolidHistory", "Failed calculating residual N from historical biosolids",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}
