/*
 * Decides how P2O5 may go onto a field from a phosphorus index, and turns index targets into
 * manure or biosolid amounts. PIScreen classifies the field by region and soil test P. Only the
 * category that asks for a calculation leads on to CalcAvgPIndex, which adds the averaged erosion,
 * runoff and subsurface factors and multiplies the sum by 8.5. The limit methods solve that same
 * formula backwards for the P2O5 that would bring the index to 30, 60 or 100, cap those amounts by
 * crop removal, and divide by the P2O5 in one unit of the source. Each step writes to, or
 * replaces, the field's m_PIndexMemLog, which DumpPIMemLog later writes to a report window.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/LabConversions.h"
#include "plan/Plan.h"
#include "refdata/PIndexTables.h"
#include "refdata/ValuesDb.h"
#include "sources/BiosolidApp.h"
#include "sources/ManureApp.h"
#include "sources/SourceKind.h"

#include <array>

using Globals::g_logFile;
using TextFormat::Num;

namespace {

// These four mode texts are what CalcP2O5ModeFromPI stores and what PIndexToMode returns.
constexpr const char* kNBased = "N-based";
constexpr const char* kPBased10 = "P-based(1.0)";
constexpr const char* kPBased15 = "P-based(1.5)";
constexpr const char* kZeroP = "Zero-P";

// The amount of a source whose one unit brings unitP2O5; a unit without P2O5
// leaves no amount.
double AmountForP2O5(double targetP2O5, double unitP2O5, const char* source) {
    // A unit without P2O5 would divide by zero, so it is raised as kDivisionByZero under the
    // caller's name instead. Example: a target of 50 with 2.5 per unit gives 20 units.
    if (unitP2O5 == 0) RaiseRuntimeFailure(ErrorNumber::kDivisionByZero, source);
    return targetP2O5 / unitP2O5;
}

}  // namespace

// Screening and index.

FieldIndices::~FieldIndices() = default;

// Returns the screening category as an integer. Soil test P comes from the last soil test in the
// field's list. When there is none, it comes from the plan's default P level converted to ppm. The
// region is looked up from the field's location.
std::int32_t FieldIndices::PIScreen() {
    constexpr const char* kProc = "CField.PIScreen";
    std::string region;
    double jqPppm = 0;
    try {
        if (Field().SoilTests().empty()) {
            double soilpH = 0;
            std::string pLevel, kLevel;
            Field().OwnerPlan(kProc).GetDefaultSoilTestInfo(soilpH, pLevel, kLevel);
            jqPppm = Globals::JQSoilTestLevelToJQPppm(pLevel);
        } else {
            jqPppm = Field().SoilTests().back()->GetJQPppm();
        }
        region = Globals::OpenValuesDb(kProc).LookupRegion(Field().GetLocation());
        const PIndex::PIScreenCategory category = PIndex::LookupPIScreen(region, jqPppm);
        // A category of kScreenCalcPIndex leaves m_PIndexMemLog as it was. Every other category
        // replaces it with a short log of the criteria.
        if (category != PIndex::kScreenCalcPIndex) {
            auto log = std::make_unique<CMemLog>();
            log->Init(1000);
            log->AddLine("Table 5-1 Screening Criteria", false, true);
            log->AddLine("pysiographic region = " + region, false, false);
            log->AddLine("Soil test P ppm = " + Num(jqPppm), false, false);
            log->AddLine("Therefore " + PIndex::PIScreenCategoryToStr(category), false, false);
            // Moving the new log in discards the log of any earlier calculation on this field.
            m_PIndexMemLog = std::move(log);
        }
        return category;
    } catch (...) {
        // region and jqPppm are declared outside the try so the error report carries whatever
        // values they had reached when the failure happened.
        Rethrow(kProc, "Failed determine PI screening criteria for field",
                {"m_FieldName", Field().GetFieldName(), "m_TractName", Field().GetTractName(), "region", region,
                 "jqPppm", jqPppm});
    }
}

// Starts a fresh log, dropping all earlier lines, and then lets the three averages append their
// year-by-year working before the summary lines. Example: averages of 1.0, 2.0 and 0.5 give 8.5 ×
// 3.5 = 29.75.
double FieldIndices::CalcAvgPIndex() {
    constexpr const char* kProc = "CField.CalcAvgPIndex";
    double avgERF = 0, avgRRF = 0, avgSRF = 0;
    try {
        auto log = std::make_unique<CMemLog>();
        log->Init(1500);
        log->AddLine("P-Index Calculations", false, true);
        m_PIndexMemLog = std::move(log);
        // The order of these three calls is the order of the ERF, RRF and SRF sections in the log.
        avgERF = CalcAvgERF();
        avgRRF = CalcAvgRRF();
        avgSRF = CalcAvgSRF();
        const double pIndex = (avgERF + avgRRF + avgSRF) * 8.5;
        CMemLog& out = *m_PIndexMemLog;
        out.AddLine(" ", false, false);
        out.AddLine("P-Index", false, true);
        out.AddLine("avg ERF = " + Num(avgERF), false, false);
        out.AddLine("avg RRF = " + Num(avgRRF), false, false);
        out.AddLine("avg SRF = " + Num(avgSRF), false, false);
        out.AddLine("P-Index = 8.5 * (ERF + RRF + SRF) = " + Num(pIndex), false, false);
        return pIndex;
    } catch (...) {
        Rethrow(kProc, "Failed calculating average P-Index", {"avgERF", avgERF, "avgRRF", avgRRF, "avgSRF", avgSRF});
    }
}

// Computes the index for one year from that year's factors rather than from averages. The factor
// methods append to m_PIndexMemLog and throw when no log has been started, so a caller must create
// one first.
double FieldIndices::CalcPIndexForYear(std::int32_t year) {
    double erf = 0, rrf = 0, srf = 0;
    try {
        erf = CalcERF(year);
        rrf = CalcRRF(year);
        srf = CalcSRF(year);
        return 8.5 * (erf + rrf + srf);
    } catch (...) {
        Rethrow("CField.CalcPIndexForYear", "Failed calculating P-Index",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "ERF", erf, "RRF", rrf,
                 "SRF", srf, "year", year});
    }
}

// Sets mode from the screening. N-based and Zero-P come straight from the category; otherwise the
// averaged index goes through PIndexToMode. An unknown category raises an error, and mode then
// keeps its old value.
void FieldIndices::CalcP2O5ModeFromPI(std::string& mode) {
    constexpr const char* kProc = "CField.CalcP2O5ModeFromPI";
    double avgPI = 0;
    std::int32_t category = -1;
    try {
        category = PIScreen();
        switch (category) {
            case PIndex::kScreenNBased:
                mode = kNBased;
                break;
            case PIndex::kScreenNoPApps:
                mode = kZeroP;
                break;
            case PIndex::kScreenCalcPIndex:
                avgPI = CalcAvgPIndex();
                mode = PIndexToMode(avgPI);
                break;
            default:
                g_logFile.RaiseRunTimeError(kProc, "Unrecognized PI screening category = " + Num(category));
        }
    } catch (...) {
        Rethrow(kProc, "Failed calculating P2O5 mode from PI",
                {"avgPI", avgPI, "m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(),
                 "PIScreenCat", category});
    }
}

// Each bound is inclusive. For example, 30 gives N-based, 30.5 and 60 give P-based(1.5), 80 gives
// P-based(1.0), and anything above 100 gives Zero-P.
std::string FieldIndices::PIndexToMode(double pIndex) {
    if (pIndex <= 30) return kNBased;
    if (pIndex <= 60) return kPBased15;
    if (pIndex <= 100) return kPBased10;
    return kZeroP;
}

// Limits of an application.

double FieldIndices::CalcP2O5toFitPI(const PIFitInputs& in) {
    double temp1 = 0, temp2 = 0, temp3 = 0;
    try {
        // Inverts PI = 8.5 × (ERF + RRF + SRF). The target divided by 8.5, minus the averaged ERF
        // and SRF, is the allowed average RRF; times the number of years, it is the allowed RRF
        // sum over the plan. Example: target 60, ERF 0.5, SRF 0.5 and 3 years give (7.059 − 1) × 3
        // = 18.18.
        temp1 = (in.targetPI / 8.5 - in.avgERF - in.avgSRF) * in.numYears;
        // Subtracts what the RRF sum already holds: the other years' RRF, plus this year's runoff
        // part and existing application part. With other years at 10, RRF0 at 2 and AFDRPF at 1,
        // 18.18 leaves 5.18 of room. The room turns negative once the field is already past the
        // target.
        temp2 = temp1 - in.RRFSumOtherYears - in.RRF0 - in.AFDRPF;
        // This is the RRF added per unit of P2O5 by the new application, taken from the source
        // coefficient and the method factor. With PSC 1 and MAF 0.5 it is 0.2185, so the example
        // above allows 5.18 / 0.2185 ≈ 23.7.
        temp3 = in.PSC * 0.437 * in.MAF;
        // A zero coefficient or method factor would divide by zero, so it is raised as
        // kDivisionByZero.
        if (temp3 == 0) RaiseRuntimeFailure(ErrorNumber::kDivisionByZero, "CField.CalcP2O5toFitPI");
        return temp2 / temp3;
    } catch (...) {
        Rethrow("CField.CalcP2O5toFitPI", "Failed calculating P2O5 to fit PI value",
                {"targetPI", in.targetPI, "ERFavg",  in.avgERF, "RRF0",  in.RRF0, "AFDRPFcur",
                 in.AFDRPF,  "SRFavg",    in.avgSRF, "PSC",     in.PSC,  "MAF",   in.MAF,
                 "temp1",    temp1,       "temp2",   temp2,     "temp3", temp3});
    }
}

void FieldIndices::CalcPICritcalP2O5Amts(const std::string& sourceName, std::int32_t year, const std::string& appMethod,
                                         double& p2o5At30, double& p2o5At60, double& p2o5At100) {
    // Fills the inputs that do not depend on the target once, then solves for 30, 60 and 100 in
    // turn. CalcAvgERF runs before the other factor methods because it creates m_PIndexMemLog when
    // none exists. The others only append to the log and would throw without it.
    constexpr const char* kProc = "CField.CalcPICritcalP2O5Amts";
    PIFitInputs in;
    double at30 = 0, at60 = 0, at100 = 0;
    try {
        in.PSC = Field().OwnerPlan(kProc).GetPSourceCoef(sourceName);
        in.MAF = PIndex::LookupMethodOfApplicationFactor(appMethod);
        in.avgERF = CalcAvgERF();
        in.RRF0 = CalcRRF0(year);
        in.AFDRPF = CalcAFDRPF(year);
        in.avgSRF = CalcAvgSRF();
        in.RRFSumOtherYears = CalcRRFSumExcludingYear(year);
        in.numYears = Field().OwnerPlan(kProc).NumCalendarYearsInPlan();
        in.targetPI = 30;
        at30 = CalcP2O5toFitPI(in);
        in.targetPI = 60;
        at60 = CalcP2O5toFitPI(in);
        in.targetPI = 100;
        at100 = CalcP2O5toFitPI(in);
        // The outputs are written only after all three solves succeed, so a failure leaves the
        // caller's variables untouched.
        p2o5At30 = at30;
        p2o5At60 = at60;
        p2o5At100 = at100;
    } catch (...) {
        Rethrow(
            kProc, "Failed calculating critical P2O5 amounts",
            {"manureOrBioName", sourceName,          "year",    year,    "method",    appMethod, "PSC",      in.PSC,
             "ERFavg",          in.avgERF,           "RRF0",    in.RRF0, "AFDRPFcur", in.AFDRPF, "SRFavg",   in.avgSRF,
             "RRFSum",          in.RRFSumOtherYears, "P2O5_30", at30,    "P2O5_60",   at60,      "P2O5_100", at100});
    }
}

// Returns two caps from crop removal: removal minus what is already applied, and 1.5 times removal
// minus it. Example: 40 removed and 10 applied give 30 and 50. Either cap is negative when more
// has been applied than it allows.
void FieldIndices::CalcPIP2O5Limits(double& removalLimit, double& removalLimit15) const {
    double removed = 0, applied = 0;
    try {
        removed = CalcP2O5RemovalSum();
        applied = CalcAppliedP2O5();
        removalLimit = removed - applied;
        removalLimit15 = 1.5 * removed - applied;
    } catch (...) {
        Rethrow("CField.CalcPIP2O5Limits", "failed calculating PI-based P2O5 limits",
                {"removedP2O5", removed, "appliedP2O5", applied});
    }
}

double FieldIndices::CalcMaxManureOrBioAmtBasedOnPI(const std::string& sourceName, std::int32_t year,
                                                    const std::string& season, const std::string& appMethod) {
    try {
        double p30 = 0, p60 = 0, p100 = 0;
        CalcPICritcalP2O5Amts(sourceName, year, appMethod, p30, p60, p100);
        double lim1 = 0, lim15 = 0;
        CalcPIP2O5Limits(lim1, lim15);
        // The 30 point is always allowed. Up to the 60 point the amount is capped by 1.5 ×
        // removal, up to the 100 point by removal, and the largest of the three candidates wins.
        // Example: points 20, 50 and 90 with caps 30 and 50 give max(20, min(50, 50), min(90, 30))
        // = 50.
        const std::array<double, 2> upTo60 = {p60, lim15};
        const std::array<double, 2> upTo100 = {p100, lim1};
        const std::array<double, 3> candidates = {p30, Globals::GetMinDouble(upTo60), Globals::GetMinDouble(upTo100)};
        const double targetP2O5 = Globals::GetMaxDbl(candidates);
        return CalcManureOrBiosolidAmtToApplyP2O5(sourceName, year, season, appMethod, targetP2O5);
    } catch (...) {
        Rethrow("CField.CalcMaxManureOrBioAmtBasedOnPI", "Failed calculating max P2O5 based on PI",
                {"manureOrBioName", sourceName, "appYear", year, "appSeason", season, "appMethod", appMethod});
    }
}

double FieldIndices::CalcManureOrBiosolidAmtToApplyP2O5(const std::string& sourceName, std::int32_t year,
                                                        const std::string& season, const std::string& appMethod,
                                                        double targetP2O5) const {
    constexpr const char* kProc = "CField.CalcManureOrBiosolidAmtToApplyP2O5";
    try {
        // Sends the target to the manure or biosolid solver according to the kind the plan gives
        // for the name. Any other kind raises an error.
        const SourceKind kind = Field().OwnerPlan(kProc).IDManureOrBiosolid(sourceName);
        if (kind == kManureSource) {
            return CalcManureAmtToApplyP2O5(sourceName, year, season, appMethod, targetP2O5);
        }
        if (kind == kBiosolidSource) return CalcBiosolidAmtToApplyP2O5(sourceName, appMethod, targetP2O5);
        g_logFile.RaiseRunTimeError(kProc, "Invalid nutrient type " + Num(static_cast<std::int32_t>(kind)));
    } catch (...) {
        Rethrow(kProc, "Failed calculating manure or biosolid amt to apply P2O5",
                {"manureOrBioName", sourceName, "appYear", year, "appSeason", season, "appMethod", appMethod,
                 "targetP2O5", targetP2O5});
    }
}

double FieldIndices::CalcManureAmtToApplyP2O5(const std::string& manureName, std::int32_t year,
                                              const std::string& season, const std::string& appMethod,
                                              double targetP2O5) const {
    constexpr const char* kProc = "CField.CalcManureAmtToApplyP2O5";
    try {
        CManureApp unit;
        // Applies one unit of the manure under the given method and timing, so the P2O5 it reports
        // is P2O5 per unit. The year and season matter here because they go into CalcNPK.
        unit.SetData(manureName, appMethod, 1.0);
        unit.CalcNPK(Field().OwnerPlan(kProc), year, season);
        double n = 0, p2o5 = 0, k2o = 0;
        unit.GetAppliedNPK(n, p2o5, k2o);
        return AmountForP2O5(targetP2O5, p2o5, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating amt needed to apply P2O5",
                {"manureName", manureName, "appMethod", appMethod, "appYear", year, "appSeason", season, "targetP2O5",
                 targetP2O5});
    }
}

double FieldIndices::CalcBiosolidAmtToApplyP2O5(const std::string& biosolidName, const std::string& appMethod,
                                                double targetP2O5) const {
    constexpr const char* kProc = "CField.CalcBiosolidAmtToApplyP2O5";
    try {
        CBiosolidApp unit;
        // Uses the same per-unit approach for biosolids. Their CalcNPK takes only the plan, so
        // year and season play no part.
        unit.SetAppData(biosolidName, appMethod, 1.0);
        unit.CalcNPK(Field().OwnerPlan(kProc));
        double n = 0, p2o5 = 0, k2o = 0;
        unit.GetAppliedNPK(n, p2o5, k2o);
        return AmountForP2O5(targetP2O5, p2o5, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating biosolid amount to apply P2O5",
                {"biosolidName", biosolidName, "targetP2O5", targetP2O5, "m_TractName", Field().GetTractName(),
                 "m_fieldName", Field().GetFieldName(), "appMethod", appMethod});
    }
}

double FieldIndices::CalcNBasedP2O5Max(const std::string& sourceName, std::int32_t year, const std::string& season,
                                       const std::string& appMethod) const {
    constexpr const char* kProc = "CField.CalcNBasedP2O5Max";
    double amountToMeetN = 0;
    try {
        // First finds the amount needed to meet the N requirement. Then the P2O5 that this amount
        // would carry is returned through a temporary application.
        amountToMeetN = Applications().CalcNeededManureOrBiosolidAmt(sourceName, year, season, appMethod);
        const SourceKind kind = Field().OwnerPlan(kProc).IDManureOrBiosolid(sourceName);
        if (kind == kManureSource) {
            return CalcManureAppliedP2O5(sourceName, year, season, appMethod, amountToMeetN);
        }
        if (kind == kBiosolidSource) return CalcBiosolidAppliedP2O5(sourceName, appMethod, amountToMeetN);
        g_logFile.RaiseRunTimeError(kProc, "Invalid application type: " + Num(static_cast<std::int32_t>(kind)));
    } catch (...) {
        Rethrow(kProc, "Failed calculating N-based P2O5 max",
                {"manureOrBioName", sourceName, "appYear", year, "appSeason", season, "appMethod", appMethod,
                 "amountToMeetN", amountToMeetN});
    }
}

double FieldIndices::CalcManureAppliedP2O5(const std::string& manureName, std::int32_t year, const std::string& season,
                                           const std::string& appMethod, double amount) const {
    double n = 0, p2o5 = 0, k2o = 0;
    try {
        CManureApp app;
        // A local application object that only turns an amount into applied P2O5; nothing here
        // adds it to a season plan.
        app.SetData(manureName, appMethod, amount);
        app.CalcNPK(Field().OwnerPlan("CField.CalcManureAppliedP2O5"), year, season);
        app.GetAppliedNPK(n, p2o5, k2o);
        return p2o5;
    } catch (...) {
        Rethrow("CField.CalcManureAppliedP2O5", "Failed calculating applied P2O5",
                {"appYear", year, "appSeason", season, "appAmt", amount, "appMethod", appMethod, "appliedN", n,
                 "appliedP", p2o5, "appliedK", k2o});
    }
}

double FieldIndices::CalcBiosolidAppliedP2O5(const std::string& biosolidName, const std::string& appMethod,
                                             double amount) const {
    try {
        CBiosolidApp app;
        app.SetAppData(biosolidName, appMethod, amount);
        app.CalcNPK(Field().OwnerPlan("CField.CalcBiosolidAppliedP2O5"));
        double n = 0, p2o5 = 0, k2o = 0;
        app.GetAppliedNPK(n, p2o5, k2o);
        return p2o5;
    } catch (...) {
        Rethrow("CField.CalcBiosolidAppliedP2O5", "Failed calculating applied P2O5",
                {"biosolidName", biosolidName, "appMethod", appMethod, "appAmt", amount});
    }
}

double FieldIndices::CalcP2O5RemovalForYear(std::int32_t year) const {
    double removalSum = 0;
    try {
        std::vector<CCrop*> crops;
        // Adds the removal credit of the crops planted in the year. A year without crops gives 0.
        Rotation().GetCropsPlantedInYear(year, crops);
        for (const CCrop* crop : crops) removalSum += crop->GetP2O5RemovalCredit();
        return removalSum;
    } catch (...) {
        Rethrow("CField.CalcP2O5RemovalForYear", "Failed calculating P2O5 removal for year " + Num(year),
                {"year", year, "removalSum", removalSum});
    }
}

// The log in a report window.

void FieldIndices::DumpPIMemLog(IRichTextTarget& window) {
    constexpr const char* kProc = "CField.DumpPIMemLog";
    try {
        // Writes a heading with the tract and field names, centered and in bold, underline and
        // italic. The styles are switched back off so the log text that follows is plain and
        // left-aligned.
        window.CenterAlign();
        window.SetBold(true);
        window.SetUnderline(true);
        window.SetItalic(true);
        window.WriteText(Field().GetTractName() + ": " + Field().GetFieldName() + "\r\n");
        window.LeftAlign();
        window.SetBold(false);
        window.SetUnderline(false);
        window.SetItalic(false);
        // The calculation is made anew: the log a field keeps is that of
        // whatever last ran on it (a screening, the farm summary's index, an
        // application's limits).
        if (m_PIndexMethod != 0) {
            // The screening, where it decides the mode, then the index, which
            // the farm summary shows for every such field.
            if (PIScreen() != PIndex::kScreenCalcPIndex) {
                // PIScreen has just replaced the log with its screening lines, so they are written
                // out here before CalcAvgPIndex replaces the log again.
                m_PIndexMemLog->DumpRTF(window);
                window.WriteText("\r\n");
            }
            // When screening returned kScreenCalcPIndex, it left the log alone and nothing was
            // written above. Either way, the index log is what the final dump shows.
            CalcAvgPIndex();
        } else {
            std::string mode;
            // The mode found here is thrown away; only the log written below is kept.
            CalcP2O5ModeFromPET(mode);
        }
        // Writes whatever m_PIndexMemLog holds after the branch above.
        m_PIndexMemLog->DumpRTF(window);
    } catch (...) {
        Rethrow(kProc, "Failed displaying P-Index calculation log",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName()});
    }
}
