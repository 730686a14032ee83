/*
 * Works out and checks lime for one field. A newer road looks up a recommendation from the most
 * recent soil test's buffer pH and the crop's target pH. An older road (the _Old methods) takes
 * the crop's lime need from soil pH and the field's soil mix, then subtracts lime already applied.
 * Both roads read applied lime from the field's season plans, walked season by season with
 * AddSeasonsToDate. The biosolid checks turn a biosolid amount into equivalent lime and compare it
 * with a recommendation. Every method catches any exception and rethrows it with its own name and
 * its arguments as context.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"
#include "sources/Biosolid.h"

#include <algorithm>

using Globals::g_logFile;

namespace {

// Lime above this much in one season of a no-till, hay or pasture crop gets
// the job sheet's lime warning (tons per acre).
constexpr double kLimeWarningTons = 2.0;
// Lime recommendations of the older road below this are not worth spreading.
constexpr double kSmallestLimeRec = 1.0;

}  // namespace

void FieldApplications::CalcLimeRecommendation(const std::string& cropName, std::int32_t plantYear,
                                               const std::string& plantSeason, double& limeRec) const {
    constexpr const char* kProc = "CField.CalcLimeRecommendation";
    try {
        // Only the soil test current at the planting date counts, so a later test never changes an
        // earlier crop's recommendation. With no test the recommendation is 0, not an error.
        const CSoilTest* test = Field().GetMostRecentSoilTest(plantYear, plantSeason);
        if (test == nullptr) {
            limeRec = 0;
            return;
        }
        // The lab name and buffer pH select the table value, and the crop's target pH from the
        // values database picks the column.
        CValuesDb& values = Globals::OpenValuesDb(kProc);
        limeRec = values.LookupLimeRecommendation(test->GetLabName(), test->GetBufferpH(), values.GetCropPH(cropName));
    } catch (...) {
        Rethrow(kProc, "",
                {"cropName", cropName, "plantYear", plantYear, "plantSeason", plantSeason, "m_FieldName",
                 Field().GetFieldName()});
    }
}

void FieldApplications::CalcLimeRecForDate(std::int32_t year, const std::string& season, double& limeRec) const {
    try {
        // Resolves the crop growing at the given date and uses its planting date, so any season of
        // a crop's span yields the same recommendation.
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        if (crop == nullptr) {
            limeRec = 0;
            return;
        }
        std::int32_t plantYear = 0;
        std::string plantSeason;
        crop->GetPlantDate(plantYear, plantSeason);
        CalcLimeRecommendation(crop->GetCropName(), plantYear, plantSeason, limeRec);
    } catch (...) {
        Rethrow("CField.CalcLimeRecForDate", "",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::GetLimeRecForDate(std::int32_t year, const std::string& season, double& limeRec) const {
    try {
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        // Reads the value stored on the crop instead of recalculating it, so it reflects whatever
        // was last saved there; no crop at the date gives 0.
        limeRec = crop == nullptr ? 0 : crop->GetLimeRec();
    } catch (...) {
        Rethrow("CField.GetLimeRecForDate", "",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

double FieldApplications::GetLimeAppliedInDateSpan(std::int32_t firstYear, const std::string& firstSeason,
                                                   std::int32_t lastYear, const std::string& lastSeason) const {
    constexpr const char* kProc = "CField.GetLimeAppliedInDateSpan";
    try {
        double total = 0;
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        // Both ends of the span are included, for example Fall of one year through Spring of the
        // next.
        while (Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason)) {
            const CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
            if (seasonPlan == nullptr) {
                // Unlike the other scans in this file, a season with no plan is reported as a
                // run-time error rather than skipped, so the span must lie inside the plan's
                // seasons.
                g_logFile.RaiseRunTimeError(kProc, "There is no plan data for " + season + " " + std::to_string(year));
            }
            double tons = 0;
            seasonPlan->GetAppliedLime(tons);
            total += tons;
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        return total;
    } catch (...) {
        Rethrow(kProc, "There was a problem calulating the amount of lime already applied",
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason,
                 "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::GetLastLime(std::int32_t& year, std::string& season, double& amount) const {
    constexpr const char* kProc = "CField.GetLastLime";
    try {
        const CPlan& plan = Field().OwnerPlan(kProc);
        std::int32_t firstYear = 0, curYear = 0;
        std::string firstSeason, curSeason;
        plan.GetStartDate(firstYear, firstSeason);
        plan.GetLastDate(curYear, curSeason);
        // Walks backwards from the plan's last season to its start, so the first season with any
        // lime is the latest one. If none is found, all three outputs are left exactly as the
        // caller passed them.
        while (Globals::CompareDates(curYear, curSeason, Globals::kDateGreaterOrEqual, firstYear, firstSeason)) {
            const CSeasonPlan* seasonPlan = GetSeasonPlan(curYear, curSeason);
            if (seasonPlan != nullptr) {
                double tons = 0;
                seasonPlan->GetAppliedLime(tons);
                if (tons > 0) {
                    year = curYear;
                    season = curSeason;
                    amount = tons;
                    return;
                }
            }
            Globals::AddSeasonsToDate(curYear, curSeason, -1, curYear, curSeason);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem finding the last lime applied to " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

bool FieldApplications::NeedsLimeWarning(const CCrop& crop) const {
    constexpr const char* kProc = "CField.NeedsLimeWarning";
    try {
        if (!Globals::g_userCrops) g_logFile.RaiseRunTimeError(kProc, "The user-defined crops are not loaded.");
        if (Globals::g_userCrops->IsUserDefined(crop.GetCropName())) return false;
        // Only no-till, hay or pasture crops qualify, and crops defined by the user are excluded
        // before this. For any other tillage the answer is false without looking at any
        // applications.
        if (crop.GetTillage() != "No Till" && !crop.IsHay() && !crop.IsPasture()) return false;
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        crop.GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
        double largest = 0;
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        // Tracks the largest single-season amount over the crop's span, not the total. Seasons of
        // 1.5 and 2.5 tons give 2.5, which is above 2.0, so the result is true. Exactly 2.0 in
        // every season gives false.
        while (Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason)) {
            const CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
            if (seasonPlan != nullptr) {
                double tons = 0;
                seasonPlan->GetAppliedLime(tons);
                largest = std::max(largest, tons);
            }
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        return largest > kLimeWarningTons;
    } catch (...) {
        Rethrow(kProc, "Failed determining if field crop needs lime warning",
                {"cropName", crop.GetCropName(), "m_FieldName", Field().GetFieldName()});
    }
}

bool FieldApplications::AppExceedsBiosolidLimeLimits(const std::string& sourceName, double amount, std::int32_t year,
                                                     const std::string& season) const {
    constexpr const char* kProc = "CField.AppExceedsBiosolidLimeLimits";
    try {
        const CPlan& plan = Field().OwnerPlan(kProc);
        // Manure sources and unknown names are never limited here, so the check applies only to
        // biosolids.
        if (plan.IDManureOrBiosolid(sourceName) != kBiosolidSource) return false;
        const double equivalentLime = plan.GetBiosolid(sourceName).CalcEquivalentLime(amount);
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        if (crop == nullptr) return false;
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        crop->GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
        // Lime already applied over the whole span of the crop at that date, plus this
        // application's equivalent lime, is compared with the crop's stored recommendation. For
        // example, 1.0 applied plus 1.5 equivalent is 2.5, which exceeds a recommendation of 2.0,
        // so the result is true.
        const double applied = GetLimeAppliedInDateSpan(firstYear, firstSeason, lastYear, lastSeason);
        return applied + equivalentLime > crop->GetLimeRec();
    } catch (...) {
        Rethrow(kProc, "",
                {"sourceName", sourceName, "amount", amount, "year", year, "season", season, "m_FieldName",
                 Field().GetFieldName()});
    }
}

double FieldApplications::GetTargetpHForBiosolidLimits() const {
    constexpr const char* kProc = "CField.GetTargetpHForBiosolidLimits";
    try {
        // The target pH depends only on the erosion region of the field's location: 6.5 for
        // "Coastal Plain" and 6.8 for every other region.
        return Globals::OpenValuesDb(kProc).LookupErosionRegion(Field().GetLocation()) == "Coastal Plain" ? 6.5 : 6.8;
    } catch (...) {
        Rethrow(kProc, "", {"m_Location", Field().GetLocation(), "m_FieldName", Field().GetFieldName()});
    }
}

bool FieldApplications::AppExceedsBiosolidLimeLimits_Old(const std::string& sourceName, double amount,
                                                         std::int32_t year, const std::string& season) const {
    constexpr const char* kProc = "CField.AppExceedsBiosolidLimeLimits_Old";
    try {
        const CPlan& plan = Field().OwnerPlan(kProc);
        if (plan.IDManureOrBiosolid(sourceName) != kBiosolidSource) return false;
        const double equivalentLime = plan.GetBiosolid(sourceName).CalcEquivalentLime(amount);
        const CSoilTest* test = Field().GetMostRecentSoilTest(year, season);
        // With no soil test, or a test from the lab named "Waters", the application is never
        // counted as exceeding the limit.
        if (test == nullptr || test->GetLabName() == "Waters") return false;
        // Unlike the newer check, this ignores lime already applied and compares only this
        // application against the table recommendation at the region target pH.
        return equivalentLime > Globals::OpenValuesDb(kProc).LookupLimeRecommendation(
                                    test->GetLabName(), test->GetBufferpH(), GetTargetpHForBiosolidLimits());
    } catch (...) {
        Rethrow(kProc, "",
                {"sourceName", sourceName, "amount", amount, "year", year, "season", season, "m_FieldName",
                 Field().GetFieldName()});
    }
}

void FieldApplications::CalcLimeRecommendation_Old(const std::string& cropName, std::int32_t plantYear,
                                                   const std::string& plantSeason, std::int32_t harvestYear,
                                                   const std::string& harvestSeason, double& limeRec) const {
    constexpr const char* kProc = "CField.CalcLimeRecommendation";
    try {
        std::int32_t testYear = 0;
        std::string testSeason;
        double soilpH = 0;
        GetMostRecentSoilpHData(plantYear, plantSeason, testYear, testSeason, soilpH);
        std::int32_t firstYear = 0;
        std::string firstSeason;
        Field().OwnerPlan(kProc).GetStartDate(firstYear, firstSeason);
        // A soil test dated before the plan start is moved up to the start, so the applied-lime
        // span never begins before the plan's first season.
        if (Globals::CompareDates(testYear, testSeason, Globals::kDateLess, firstYear, firstSeason)) {
            testYear = firstYear;
            testSeason = firstSeason;
        }
        const double need = CalcCropLimeNeed(cropName, soilpH);
        const double applied = GetLimeAppliedInDateSpan(testYear, testSeason, plantYear, plantSeason);
        // Need minus lime applied since the test. Results below 1.0 ton become 0 before rounding,
        // so need 1.6 with 0.8 applied gives 0.8, which becomes 0. The rest is rounded to a 0.25
        // step by RoundToIncrement.
        double rec = need - applied;
        if (rec < kSmallestLimeRec) rec = 0;
        limeRec = Globals::RoundToIncrement(rec, 0.25);
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the recommended lime",
                {"cropName", cropName, "plantYear", plantYear, "plantSeason", plantSeason, "harvestYear", harvestYear,
                 "harvestSeason", harvestSeason, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::GetMostRecentSoilpHData(std::int32_t plantYear, const std::string& plantSeason,
                                                std::int32_t& year, std::string& season, double& soilpH) const {
    constexpr const char* kProc = "CField.GetMostRecentSoilpHData";
    try {
        // With no soil test up to planting, the plan's default soil pH dated at the plan start
        // stands in, so callers always get a date and a pH.
        const CSoilTest* test = Field().GetMostRecentSoilTest(plantYear, plantSeason);
        if (test != nullptr) {
            test->GetTestDate(year, season);
            soilpH = test->GetSoilpH();
            return;
        }
        const CPlan& plan = Field().OwnerPlan(kProc);
        soilpH = plan.GetDefaultSoilpH();
        plan.GetStartDate(year, season);
    } catch (...) {
        Rethrow(kProc, "There was a problem finding the most recent soil test pH for field " + Field().GetFieldName(),
                {"plantYear", plantYear, "plantSeason", plantSeason, "m_FieldName", Field().GetFieldName()});
    }
}

double FieldApplications::CalcCropLimeNeed(const std::string& cropName, double soilpH) const {
    constexpr const char* kProc = "CField.CalcCropLimeNeed";
    try {
        const double targetpH = Globals::OpenValuesDb(kProc).GetCropPH(cropName);
        // A soil already at or above the crop's target pH needs no lime.
        if (targetpH <= soilpH) return 0;
        double need = 0;
        for (const auto& soil : Field().Soils()) {
            // Each soil's need is weighted by its share of the field. Soils at 60% needing 2.0 and
            // 40% needing 3.0 give 1.2 + 1.2 = 2.4. Percentages totalling less than 100 shrink the
            // need.
            need += soil->CalcNeededLime(soilpH, targetpH, Field().GetLocation()) * soil->GetSoilPercent() / 100;
        }
        return need;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating lime need for " + cropName,
                {"cropName", cropName, "soilpH", soilpH, "m_FieldName", Field().GetFieldName()});
    }
}
