/*
 * Chooses and applies a field's P2O5 removal mode and balances P2O5 across its rotation. A mode
 * comes from the P index method when one is set, otherwise from the phosphorus environmental
 * threshold. That threshold is picked from soil-test ppm and the field's region, and it leaves a
 * memory log of how it was decided. The stored mode text maps to a multiplier that scales the
 * rotation's removal credit. The balance and application-amount methods combine per-crop need and
 * removal credits with P2O5 already applied from the season plans, and turn a remaining P2O5
 * amount into units of a source.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/LabConversions.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "refdata/ValuesDb.h"
#include "sources/FiniteResult.h"

#include <cmath>
#include <variant>

using Globals::g_logFile;

namespace {

// These four texts are the only valid values of m_P2O5RemovalMode. ModeMultiplier and
// GetFieldModeText both match against them exactly.
constexpr const char* kNBased = "N-based";
constexpr const char* kPBased10 = "P-based(1.0)";
constexpr const char* kPBased15 = "P-based(1.5)";
constexpr const char* kZeroP = "Zero-P";

// Soil-test P (reference ppm) below which every region is N-based.
constexpr double kPETNBasedBelow = 55;

bool IsEasternShoreRegion(const std::string& region) { return region == "Eastern Shore and Lower Coastal Plain"; }
bool IsPiedmontRegion(const std::string& region) { return region == "Piedmont and Upper Coastal Plain"; }
bool IsRidgeAndValleyRegion(const std::string& region) { return region == "Ridge and Valley"; }

// The multiplier of a mode text; false for a text that is not a mode.
bool ModeMultiplier(const std::string& mode, double& multiplier) {
    if (mode == kNBased) {
        // N-based is marked by a negative multiplier, so any credit it scales comes out negative
        // rather than zero.
        multiplier = -1.0;
    } else if (mode == kPBased10) {
        multiplier = 1.0;
    } else if (mode == kPBased15) {
        multiplier = 1.5;
    } else if (mode == kZeroP) {
        multiplier = 0;
    } else {
        return false;
    }
    return true;
}

// Units of a source per acre; -1 when the unit P2O5 leaves no finite amount.
double AmountOrMinusOne(double p2o5, double unitP2O5) {
    // A source with no P2O5 per unit gives -1, the same as a non-finite quotient. A negative
    // remainder stays a finite negative amount: -20 / 40 gives -0.5. For example, 120 / 40 gives 3
    // units.
    if (unitP2O5 == 0) return -1;
    const double amount = p2o5 / unitP2O5;
    return std::isfinite(amount) ? amount : -1;
}

// Calls f(year, season) for every season of the span, both ends included.
template <typename F>
void ForEachSeason(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                   const std::string& lastSeason, F f) {
    std::int32_t year = firstYear;
    std::string season = firstSeason;
    // IsDateWithinBounds is tested before each call, so a first date after the last date calls f
    // no times.
    while (Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason)) {
        f(year, season);
        Globals::AddSeasonsToDate(year, season, 1, year, season);
    }
}

}  // namespace

void FieldIndices::SetP2O5RemovalMode(const std::string& mode) {
    constexpr const char* kProc = "CField.SetP2O5RemovalMode";
    try {
        double multiplier = 0;
        if (!ModeMultiplier(mode, multiplier)) {
            g_logFile.RaiseRunTimeError(kProc, mode + " is not a valid P2O5 removal mode");
        }
        // The text is validated but stored as given, so later lookups by exact text succeed.
        m_P2O5RemovalMode = mode;
    } catch (...) {
        Rethrow(kProc, "Failed setting P2O5 removal mode", {"mode", mode, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldIndices::UpdateP2O5RemovalMode() {
    try {
        std::string mode;
        // A nonzero P index method takes the mode from CalcP2O5ModeFromPI; zero falls back to the
        // threshold lookup.
        if (m_PIndexMethod != 0) {
            CalcP2O5ModeFromPI(mode);
        } else {
            CalcP2O5ModeFromPET(mode);
        }
        m_P2O5RemovalMode = mode;
    } catch (...) {
        Rethrow("CField.UpdateP2O5RemovalMode", "Failed updating P2O5 removal mode",
                {"m_FieldName", Field().GetFieldName(), "m_TractName", Field().GetTractName(), "m_PIndexMethod",
                 m_PIndexMethod});
    }
}

void FieldIndices::CalcP2O5ModeFromPET(std::string& mode) {
    constexpr const char* kProc = "CField.CalcP2O5ModeFromPET";
    try {
        double ppm = 0;
        // Uses the last entry of the field's soil-test list. With no tests, the plan's default P
        // level is converted to ppm instead.
        if (!Field().SoilTests().empty()) {
            ppm = Field().SoilTests().back()->GetJQPppm();
        } else {
            double soilpH = 0;
            std::string pLevel, kLevel;
            Field().OwnerPlan(kProc).GetDefaultSoilTestInfo(soilpH, pLevel, kLevel);
            ppm = Globals::JQSoilTestLevelToJQPppm(pLevel);
        }
        mode = LookupPET(ppm);
    } catch (...) {
        Rethrow(kProc, "Failed Calculating PET",
                {"m_FieldName", Field().GetFieldName(), "m_TractName", Field().GetTractName()});
    }
}

std::string FieldIndices::LookupPET(double ppm) {
    constexpr const char* kProc = "CField.LookupPET";
    try {
        FiniteResult(ppm, kProc);
        const std::string region = Globals::OpenValuesDb(kProc).LookupRegion(Field().GetLocation());
        double zeroPAbove = 0;
        if (IsEasternShoreRegion(region)) {
            zeroPAbove = 135;
        } else if (IsPiedmontRegion(region)) {
            zeroPAbove = 136;
        } else if (IsRidgeAndValleyRegion(region)) {
            zeroPAbove = 162;
        } else {
            g_logFile.RaiseRunTimeError(kProc, "Invalid region: " + region);
        }
        // Below 55 ppm every region is N-based. Up to and including the region threshold it is
        // P-based(1.0), and above it Zero-P. For the Piedmont region, 50 gives N-based, 136 gives
        // P-based(1.0) and 140 gives Zero-P.
        const std::string mode = ppm < kPETNBasedBelow ? kNBased : ppm <= zeroPAbove ? kPBased10 : kZeroP;

        auto log = std::make_unique<CMemLog>();
        log->Init(1000);
        log->AddLine("Phosphorus Environmental Threshold Calculation", false, true);
        log->AddLine(" ", false, false);
        log->AddLine("Last soil test P ppm = " + TextFormat::NumberToText(ppm), false, false);
        log->AddLine("Region = " + region, false, false);
        log->AddLine("PET result = " + mode, false, false);
        // Each lookup replaces the previous memory log, so it only ever describes the latest
        // threshold calculation.
        m_PIndexMemLog = std::move(log);
        return mode;
    } catch (...) {
        Rethrow(kProc, "Failed looking up PET phosphorus limit",
                {"ppm", ppm, "m_Location", Field().GetLocation(), "m_FieldName", Field().GetFieldName()});
    }
}

double FieldIndices::PRemovalModeToMultiplier(const std::string& mode) const {
    constexpr const char* kProc = "CField.PRemovalModeToMultiplier";
    try {
        double multiplier = 0;
        if (!ModeMultiplier(mode, multiplier)) {
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized P2O5 removal mode: " + mode);
        }
        return multiplier;
    } catch (...) {
        Rethrow(kProc, "Failed converting P2O5 removal mode to a multiplier", {"mode", mode});
    }
}

double FieldIndices::GetP2O5RemovalMultiplier() const {
    constexpr const char* kProc = "CField.GetP2O5RemovalMultiplier";
    try {
        double multiplier = 0;
        // Reads the stored mode, so a mode that was never set or validated is raised here as an
        // unrecognized mode.
        if (!ModeMultiplier(m_P2O5RemovalMode, multiplier)) {
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized P2O5 removal mode: " + m_P2O5RemovalMode);
        }
        return multiplier;
    } catch (...) {
        Rethrow(kProc, "Failed getting a P2O5 removal multiplier for a field",
                {"m_P2O5RemovalMode", m_P2O5RemovalMode, "m_FieldName", Field().GetFieldName()});
    }
}

std::string FieldIndices::GetFieldModeText() const {
    constexpr const char* kProc = "CField.GetFieldModeText";
    try {
        // Short labels of the four modes, in the same order as the constants above.
        if (m_P2O5RemovalMode == kNBased) return "N";
        if (m_P2O5RemovalMode == kPBased10) return "1P";
        if (m_P2O5RemovalMode == kPBased15) return "1.5P";
        if (m_P2O5RemovalMode == kZeroP) return "0P";
        g_logFile.RaiseRunTimeError(kProc, m_P2O5RemovalMode + " is not a valid P2O5 removal mode.");
    } catch (...) {
        Rethrow(kProc,
                "Failed getting P2O5 removal mode text abbrev. for field " + Field().GetTractName() + ":" +
                    Field().GetFieldName(),
                {"m_P2O5RemovalMode", m_P2O5RemovalMode});
    }
}

void FieldIndices::SetDefaultP2O5RemovalMode() {
    try {
        const CPlan* plan = Field().GetPlan();
        // P-based(1.0) is the default only when the field has a plan, that plan is for QRM and its
        // farm has poultry. Every other case, including a field with no plan, defaults to N-based.
        m_P2O5RemovalMode = plan != nullptr && plan->IsForQRM() && plan->GetFarm().HasPoultry() ? kPBased10 : kNBased;
    } catch (...) {
        Rethrow("CField.SetDefaultP2O5RemovalMode",
                "Failed setting the P removal mode of field " + Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

void FieldIndices::CalcCropP2O5Removals() {
    try {
        // Asks every crop to compute its removal credit; the sums below read that back through
        // GetP2O5RemovalCredit.
        for (const auto& crop : Rotation().Crops()) crop->CalcP2O5RemovalCredit();
    } catch (...) {
        Rethrow("CField.CalcCropP2O5Removals",
                "Failed calculating P2O5 removals for " + Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

double FieldIndices::CalcP2O5RemovalSum() const {
    try {
        double sum = 0;
        // Unlike CalcP2O5RemovalCredit, this sums all crops regardless of plan dates and applies
        // no mode multiplier.
        for (const auto& crop : Rotation().Crops()) sum += crop->GetP2O5RemovalCredit();
        return sum;
    } catch (...) {
        Rethrow("CField.CalcP2O5RemovalSum", "Failed calculating P2O5 removal sum",
                {"m_FieldName", Field().GetFieldName()});
    }
}

double FieldIndices::CalcP2O5RemovalCredit() const {
    try {
        double sum = 0;
        for (const auto& crop : Rotation().Crops()) {
            if (crop->IsWithinPlanDates()) sum += crop->GetP2O5RemovalCredit();
        }
        // Only crops within the plan dates count, and the sum is scaled by the field's mode, so a
        // Zero-P field always yields 0.
        return sum * GetP2O5RemovalMultiplier();
    } catch (...) {
        Rethrow("CField.CalcP2O5RemovalCredit", "Failed calculating P2O5 removal total in field " +
                                                    Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

double FieldIndices::CalcRotationP2O5Need() const {
    try {
        double sum = 0;
        for (const auto& crop : Rotation().Crops()) {
            if (crop->IsWithinPlanDates()) sum += crop->GetP2O5Need();
        }
        return sum;
    } catch (...) {
        Rethrow("CField.CalcRotationP2O5Need",
                "Failed calculating the P2O5 needed by field " + Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

double FieldIndices::CalcAppliedP2O5() const {
    constexpr const char* kProc = "CField.CalcAppliedP2O5";
    try {
        const CPlan& plan = Field().OwnerPlan(kProc);
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        plan.GetStartDate(firstYear, firstSeason);
        plan.GetLastDate(lastYear, lastSeason);
        double sum = 0;
        ForEachSeason(firstYear, firstSeason, lastYear, lastSeason, [&](std::int32_t year, const std::string& season) {
            const CSeasonPlan* seasonPlan = Applications().GetSeasonPlan(year, season);
            if (seasonPlan == nullptr) return;
            for (const auto& app : seasonPlan->GetAllApplications()) {
                double n = 0, p2o5 = 0, k2o = 0;
                // Each application is visited through the variant whatever its type. Only the P2O5
                // part is kept, summed over every season from plan start to plan end.
                std::visit([&](auto* application) { application->GetAppliedNPK(n, p2o5, k2o); }, app);
                sum += p2o5;
            }
        });
        return sum;
    } catch (...) {
        Rethrow(kProc,
                "Failed calculating the P2O5 applied in " + Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

double FieldIndices::CalcRotationNetP2O5() const {
    try {
        if (Rotation().Crops().empty()) return 0;
        // Only the last crop of the rotation is used. Its P2O5 balance is reduced by the
        // commercial P2O5 over that crop's own span.
        const CCrop& last = *Rotation().Crops().back();
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        last.GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
        double comN = 0, comP2O5 = 0, comK2O = 0;
        Applications().CalcComNutrientsForTimePeriod(firstYear, firstSeason, lastYear, lastSeason, comN, comP2O5,
                                                     comK2O);
        return last.GetP2O5Balance() - comP2O5;
    } catch (...) {
        Rethrow("CField.CalcRotationNetP2O5",
                "Failed calculating net rotation P2O5 in " + Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

void FieldIndices::CalcP2O5RotationBalance(double& removalBalance, double& netBalance) const {
    try {
        // N-based fields and empty rotations report both balances as 0 without computing anything.
        if (IsNbased() || Rotation().Crops().empty()) {
            removalBalance = 0;
            netBalance = 0;
            return;
        }
        const double removal = CalcP2O5RemovalCredit();
        const double need = CalcRotationP2O5Need();
        const double applied = CalcAppliedP2O5();
        // Exactly one balance is nonzero. Removal 150, need 100 and applied 120 give a removal
        // balance of 30 and a net balance of 0. When need is at least removal, the net rotation
        // figure is used instead.
        if (need < removal) {
            removalBalance = removal - applied;
            netBalance = 0;
        } else {
            removalBalance = 0;
            netBalance = CalcRotationNetP2O5();
        }
    } catch (...) {
        Rethrow("CField.CalcP2O5RotationBalance", "Failed calculating the P2O5 rotation balance for " +
                                                      Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

void FieldIndices::CalcNutrientAmtsForP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                                           const std::string& appMethod, double& amtForRotationNeed,
                                           double& amtForRotationRemoval, double& amtForCropNeed,
                                           double& amtForCropRemoval) const {
    constexpr const char* kProc = "CField.CalcNutrientAmtsForP2O5";
    try {
        // One unit of the source, at that date and by that method, supplies unitP2O5. Every amount
        // below is remaining P2O5 divided by it, or -1 when no finite amount exists.
        const double unitP2O5 = Field().OwnerPlan(kProc).GetUnitAppP2O5(sourceName, year, season, appMethod);
        const double applied = CalcAppliedP2O5();
        // The rotation amounts subtract P2O5 applied across the whole plan. The crop amounts
        // subtract only what is applied to the crop at the given date.
        amtForRotationNeed = CalcAppAmtEqualP2O5Need(unitP2O5, applied);
        amtForRotationRemoval = CalcAppAmtEqualP2O5Removal(unitP2O5, applied);
        amtForCropNeed = CalcAppAmtEqualCropP2O5Need(unitP2O5, year, season);
        amtForCropRemoval = CalcAppAmtEqualCropP2O5Removal(unitP2O5, year, season);
    } catch (...) {
        Rethrow(kProc, "Failed calculating the nutrient ammouts needed to balance P2O5",
                {"sourceName", sourceName, "year", year, "season", season, "appMethod", appMethod, "m_FieldName",
                 Field().GetFieldName()});
    }
}

double FieldIndices::CalcAppAmtEqualP2O5Need(double unitP2O5, double applied) const {
    try {
        return AmountOrMinusOne(CalcRotationP2O5Need() - applied, unitP2O5);
    } catch (...) {
        Rethrow("CField.CalcAppAmtEqualP2O5Need",
                "Failed calculating the application amount to meet P need in field " + Field().GetTractName() + ":" +
                    Field().GetFieldName(),
                {"unitP2O5", unitP2O5, "applied", applied});
    }
}

double FieldIndices::CalcAppAmtEqualP2O5Removal(double unitP2O5, double applied) const {
    try {
        return AmountOrMinusOne(CalcP2O5RemovalSum() - applied, unitP2O5);
    } catch (...) {
        Rethrow("CField.CalcAppAmtEqualP2O5Removal",
                "Failed calculating the amount of manure to match P2O5 removal in field " + Field().GetTractName() +
                    ":" + Field().GetFieldName(),
                {"unitP2O5", unitP2O5, "applied", applied});
    }
}

double FieldIndices::CalcAppAmtEqualCropP2O5Need(double unitP2O5, std::int32_t year, const std::string& season) const {
    try {
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        // No crop at the date gives 0, which is different from the -1 returned when no finite
        // amount exists.
        if (crop == nullptr) return 0;
        double n = 0, p2o5 = 0, k2o = 0;
        Applications().CalcAppliedNPKToCropAtDate(year, season, n, p2o5, k2o);
        return AmountOrMinusOne(crop->GetP2O5Need() - p2o5, unitP2O5);
    } catch (...) {
        Rethrow("CField.CalcAppAmtEqualCropP2O5Need",
                "Failed calculating the amount of manure to zero out crop P2O5 need",
                {"unitP2O5", unitP2O5, "year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

double FieldIndices::CalcAppAmtEqualCropP2O5Removal(double unitP2O5, std::int32_t year,
                                                    const std::string& season) const {
    try {
        const CCrop* crop = Rotation().GetCropAtDate(year, season);
        // Same pattern as the crop need above, but the target is the crop's removal credit without
        // the field's mode multiplier.
        if (crop == nullptr) return 0;
        double n = 0, p2o5 = 0, k2o = 0;
        Applications().CalcAppliedNPKToCropAtDate(year, season, n, p2o5, k2o);
        return AmountOrMinusOne(crop->GetP2O5RemovalCredit() - p2o5, unitP2O5);
    } catch (...) {
        Rethrow("CField.CalcAppAmtEqualCropP2O5Removal",
                "Failed calculating application amount to match crop P2O5 removal",
                {"unitP2O5", unitP2O5, "year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}
