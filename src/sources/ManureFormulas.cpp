/*
 * Computes what a manure or biosolid application supplies per acre from its analysis, its amount
 * and coefficients held in the global manures database. For manure that is applied N, P2O5, K2O
 * and four years of N residuals; for biosolids it is the same with three residual years plus lime.
 * Each step function logs a line and returns false when a coefficient lookup fails or an exception
 * is caught, and does not throw. The aggregate functions call the steps in a fixed order and stop
 * at the first false. CalcNutrientsFromManureMix instead passes failures to Rethrow. Each result
 * goes through FiniteResult before it is stored.
 */
#include "ManureFormulas.h"

#include "FiniteResult.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/ManuresDb.h"

#include <array>
#include <cmath>

using Globals::g_logFile;

namespace {

// This converts a concentration in ppm of dry matter to lbs per dry ton: 1000 ppm × 0.002 = 2 lbs
// per dry ton.
constexpr double kLbsPerDryTonPerPpm = 0.002;
constexpr double kTonsPerKgal = 4.17;

// This throws when the global database is missing. Every caller calls it inside its own try, so a
// closed database ends as a logged false, or as a Rethrow in the mix function.
CManuresDb& ManuresDb(const char* source) {
    if (!Globals::g_manuresDb) {
        throw RunTimeError(ErrorNumber::kProgramError, source, "The manures database is not open.");
    }
    return *Globals::g_manuresDb;
}

// A number for a log line; the log never receives an infinite value.
std::string LogNum(double value) {
    return std::isfinite(value) ? TextFormat::Num(value) : RuntimeErrorText(ErrorNumber::kOverflow);
}

// The log line of a failure trapped inside a procedure, with its inputs.
void LogRuntimeException(const std::string& logName, const std::string& inputs = "") {
    g_logFile.LogMsg(logName + ": runtime exception = " + CurrentErrorDescription() + inputs);
}

}  // namespace

namespace Values {

// appliedN is written only after both coefficient lookups succeed, so a failed lookup leaves the
// caller's value unchanged.
bool CalcAppliedNitrogen(const std::string& appMethod, const std::string& animalType, const std::string& manureType,
                         double tkn, double nh4, double amount, const std::string& season, double& appliedN) {
    constexpr const char* kProc = "Values.CalcAppliedNitrogen";
    try {
        CManuresDb& db = ManuresDb(kProc);
        double ammoniumCoef = 0;
        if (!db.GetAmmoniumAvailabilityCoef(appMethod, manureType, ammoniumCoef)) {
            g_logFile.LogMsg(std::string(kProc) + ": error getting ammonium coefficient for " + appMethod + ", " +
                             manureType);
            return false;
        }
        double organicCoef = 0;
        if (!db.GetOrganicNCoef(animalType, season, organicCoef)) {
            g_logFile.LogMsg(std::string(kProc) + ": error getting organic N availability coef for " + animalType +
                             ", " + season);
            return false;
        }
        // Ammonium N is scaled by the ammonium coefficient for the method and manure type, and
        // organic N (TKN minus NH4) by the coefficient for the animal type and season. For
        // example, coefficients 0.5 and 0.3 with TKN 25, NH4 10 and amount 20 give 100 + 90 = 190.
        appliedN = FiniteResult(ammoniumCoef * nh4 * amount + (tkn - nh4) * organicCoef * amount, kProc);
        return true;
    } catch (...) {
        LogRuntimeException(kProc);
        return false;
    }
}

// Both products are checked before either output is assigned, so the two outputs are written
// together or not at all.
bool CalcAppliedPandK(double p2o5, double k2o, double amount, double& appliedP2O5, double& appliedK2O) {
    constexpr const char* kProc = "Values.CalcAppliedPandK";
    try {
        const double p = FiniteResult(p2o5 * amount, kProc);
        const double k = FiniteResult(k2o * amount, kProc);
        appliedP2O5 = p;
        appliedK2O = k;
        return true;
    } catch (...) {
        LogRuntimeException(kProc);
        return false;
    }
}

// Residuals come only from organic N. The three database coefficients cover three consecutive
// years, and a winter application shifts them one year later.
bool CalcNitrogenResiduals(double tkn, double nh4, double amount, const std::string& season,
                           const std::string& animalType, NitrogenResiduals& residuals) {
    constexpr const char* kProc = "Values.CalcNitrogenResiduals";
    try {
        CManuresDb& db = ManuresDb(kProc);
        std::array<double, 3> coefs{};
        if (!db.GetManureResidualCoefs(coefs)) {
            g_logFile.LogMsg(std::string(kProc) + ": error getting manure residual coefs from the manures db");
            return false;
        }
        const double organicN = FiniteResult((tkn - nh4) * amount, kProc);
        std::array<double, 4> years{};
        // With organic N of 300 and coefficients 0.1, 0.05 and 0.02, a winter delta of 0.2 gives
        // 60, 30, 15 and 6. Any other season gives 30, 15, 6 and 0, so year 4 is nonzero only for
        // winter.
        if (season == "Winter") {
            double winterDelta = 0;
            if (!db.GetWinterDeltaCoef(animalType, winterDelta)) {
                g_logFile.LogMsg(std::string(kProc) +
                                 ": failed to get the winter delta residual coefficent from the manures db for " +
                                 animalType);
                return false;
            }
            years = {organicN * winterDelta, organicN * coefs[0], organicN * coefs[1], organicN * coefs[2]};
        } else {
            years = {organicN * coefs[0], organicN * coefs[1], organicN * coefs[2], 0.0};
        }
        // The return values are discarded here, because the loop only makes each of the four
        // values pass the FiniteResult check.
        for (double residual : years) FiniteResult(residual, kProc);
        // The output is assigned only after all four values are checked.
        residuals = {years[0], years[1], years[2], years[3]};
        return true;
    } catch (...) {
        LogRuntimeException(kProc);
        return false;
    }
}

// Traps nothing: every step traps its own failures.
bool CalcNutrientsFromManure(const std::string& animalType, const ManureSpreading& spreading,
                             ManureNutrients& nutrients) {
    const ManureAnalysis& a = spreading.analysis;
    // The outputs are filled step by step, so a failure in P and K or in the residuals leaves the
    // applied N already written into nutrients.
    if (!CalcAppliedNitrogen(spreading.appMethod, animalType, spreading.manureType, a.tkn, a.nh4, spreading.amount,
                             spreading.season, nutrients.n)) {
        g_logFile.LogMsg("Values.CalcNutrientsFromManure: error calculating applied nitrogen");
        return false;
    }
    if (!CalcAppliedPandK(a.p2o5, a.k2o, spreading.amount, nutrients.p2o5, nutrients.k2o)) {
        g_logFile.LogMsg("Values.CalcNutrientsFromManure: error calculating applied P and K");
        return false;
    }
    NitrogenResiduals residuals;
    if (!CalcNitrogenResiduals(a.tkn, a.nh4, spreading.amount, spreading.season, animalType, residuals)) {
        g_logFile.LogMsg("Values.CalcNutrientsFromManure: error calculating nitrogen residuals");
        return false;
    }
    nutrients.residual1 = residuals.residual1;
    nutrients.residual2 = residuals.residual2;
    nutrients.residual3 = residuals.residual3;
    nutrients.residual4 = residuals.residual4;
    return true;
}

// This gives a weighted sum over the first numTypes animal types. Each type is run through
// CalcNutrientsFromManure with the same spreading (method, manure type, analysis, amount and
// season) and weighted by its fraction. With fractions 0.6 and 0.4 and applied N of 100 and 50,
// the total N is 60 + 20 = 80.
void CalcNutrientsFromManureMix(const std::vector<std::string>& animalTypes, const std::vector<double>& fractions,
                                std::int32_t numTypes, const ManureSpreading& spreading, ManureNutrients& nutrients) {
    constexpr const char* kProc = "Values.CalcNutrientsFromManureMix";
    try {
        std::array<double*, 7> sums{&nutrients.n,         &nutrients.p2o5,      &nutrients.k2o,
                                    &nutrients.residual1, &nutrients.residual2, &nutrients.residual3,
                                    &nutrients.residual4};
        // All seven totals start at zero, so earlier contents of nutrients are discarded.
        for (double* sum : sums) *sum = 0;
        for (std::int32_t i = 0; i < numTypes; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // at() throws when numTypes exceeds either vector's size, and the catch below passes
            // that to Rethrow.
            const std::string& animalType = animalTypes.at(index);
            const double fraction = fractions.at(index);
            ManureNutrients single;
            // A failed type raises an error, not a partial total. The totals keep the sum of the
            // types before it.
            if (!CalcNutrientsFromManure(animalType, spreading, single)) {
                g_logFile.RaiseRunTimeError(kProc, "There was an error calculating nutrients from manure.");
            }
            const std::array<double, 7> part{single.n,         single.p2o5,      single.k2o,      single.residual1,
                                             single.residual2, single.residual3, single.residual4};
            // Each type's new totals are all computed and checked first and only then copied in,
            // so a check that throws leaves the totals of the earlier types intact.
            std::array<double, 7> next{};
            for (std::size_t k = 0; k < sums.size(); ++k) {
                next[k] = FiniteResult(*sums[k] + fraction * part[k], kProc);
            }
            for (std::size_t k = 0; k < sums.size(); ++k) *sums[k] = next[k];
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem calculating nutrients from manure");
    }
}

// This gives available ammonium N in lbs per dry ton. For example, a coefficient of 0.5 for the
// method and pH with NH4 of 1000 ppm gives 0.5 × 1000 × 0.002 = 1.
bool CalcBiosolidAmmoniumNitrogen(const std::string& appMethod, double pH, double nh4, double& ammoniumN) {
    constexpr const char* kProc = "Values.CalcBiosolidAmmoniumNitrogen";
    // coef is declared outside the try so that the catch can log it. It is 0 if the failure came
    // before the lookup.
    double coef = 0;
    try {
        if (!ManuresDb(kProc).GetBiosolidAmmoniumCoef(appMethod, pH, coef)) {
            g_logFile.LogMsg(std::string(kProc) +
                             ": error getting the ammonium availability coef from the manures database.");
            return false;
        }
        ammoniumN = FiniteResult(coef * nh4 * kLbsPerDryTonPerPpm, kProc);
        return true;
    } catch (...) {
        LogRuntimeException(kProc, ", NH4 = " + LogNum(nh4) + ", coef = " + LogNum(coef));
        return false;
    }
}

// This gives mineralised organic N in lbs per dry ton for one year. The applied-N calculation uses
// year 0, and years 1 to 3 give the residuals. With TKN 2500, NH4 1000 and coefficient 0.2, the
// result is 1500 × 0.2 × 0.002 = 0.6.
bool CalcBiosolidOrganicNitrogen(const std::string& biosolidType, double tkn, double nh4, double no3, std::int32_t year,
                                 double& organicN) {
    constexpr const char* kProc = "Values.CalcBiosolidOrganicNitrogen";
    try {
        double coef = 0;
        if (!ManuresDb(kProc).GetBiosolidMineralizationCoef(biosolidType, year, coef)) {
            g_logFile.LogMsg(std::string(kProc) + ": error getting mineralization coef from the manures database for " +
                             biosolidType + ", year " + std::to_string(year));
            return false;
        }
        organicN = FiniteResult((tkn - nh4) * coef * kLbsPerDryTonPerPpm, kProc);
        return true;
    } catch (...) {
        LogRuntimeException("Values.CalcBiosolidOrgainicNitrogen", ", TKN = " + LogNum(tkn) + ", NH4 = " + LogNum(nh4) +
                                                                       ", NO3 = " + LogNum(no3) +
                                                                       ", bioType = " + biosolidType);
        return false;
    }
}

// The per-dry-ton sum of available ammonium, year-0 organic N and nitrate is scaled by the dry
// tons per acre. For example, 1 + 3 + 500 ppm × 0.002 = 5 lbs per dry ton, and at 2 dry tons per
// acre that gives 10.
bool CalcBiosolidAppliedNitrogen(const std::string& appMethod, double dryTonsPerAcre, double pH,
                                 const std::string& biosolidType, double tkn, double nh4, double no3,
                                 double& appliedN) {
    constexpr const char* kProc = "Values.CalcBiosolidAppliedNitrogen";
    // These are declared before the try so that the log line in the catch can show how far the
    // calculation got.
    double ammoniumN = 0;
    double organicN = 0;
    try {
        if (!CalcBiosolidAmmoniumNitrogen(appMethod, pH, nh4, ammoniumN)) {
            g_logFile.LogMsg(std::string(kProc) + ": error calculating ammonium nitrogen");
            return false;
        }
        if (!CalcBiosolidOrganicNitrogen(biosolidType, tkn, nh4, no3, 0, organicN)) {
            g_logFile.LogMsg(std::string(kProc) + ": error calculating year 0 organic N");
            return false;
        }
        appliedN = FiniteResult((ammoniumN + organicN + no3 * kLbsPerDryTonPerPpm) * dryTonsPerAcre, kProc);
        return true;
    } catch (...) {
        LogRuntimeException("Values.CalcBiosolidAppliedNitroge",
                            ", ammonium N = " + LogNum(ammoniumN) + ", organic N = " + LogNum(organicN));
        return false;
    }
}

// Each residual year is computed per dry ton, and then all three are scaled by dry tons per acre.
// The outputs are written only after every lookup and check succeeds.
bool CalcBiosolidResidualNitrogen(const std::string& biosolidType, double dryTonsPerAcre, double tkn, double nh4,
                                  double no3, double& residual1, double& residual2, double& residual3) {
    constexpr const char* kProc = "Values.CalcBiosolidResidualNitrogen";
    std::array<double, 3> perDryTon{};
    try {
        for (std::int32_t year = 1; year <= 3; ++year) {
            if (!CalcBiosolidOrganicNitrogen(biosolidType, tkn, nh4, no3, year,
                                             perDryTon[static_cast<std::size_t>(year - 1)])) {
                g_logFile.LogMsg(std::string(kProc) + ": error calculating year " + std::to_string(year) + " residual");
                return false;
            }
        }
        const double r1 = FiniteResult(perDryTon[0] * dryTonsPerAcre, kProc);
        const double r2 = FiniteResult(perDryTon[1] * dryTonsPerAcre, kProc);
        const double r3 = FiniteResult(perDryTon[2] * dryTonsPerAcre, kProc);
        residual1 = r1;
        residual2 = r2;
        residual3 = r3;
        return true;
    } catch (...) {
        LogRuntimeException(kProc,
                            ", year1 lbs/dt = " + LogNum(perDryTon[0]) + ", year2 lbs/dt = " + LogNum(perDryTon[1]));
        return false;
    }
}

bool CalcBiosolidAppliedPandK(double p2o5, double k2o, double dryTonsPerAcre, double& appliedP2O5, double& appliedK2O) {
    constexpr const char* kProc = "Values.CalcBiosolidAppliedPandK";
    try {
        const double p = FiniteResult(p2o5 * kLbsPerDryTonPerPpm * dryTonsPerAcre, kProc);
        const double k = FiniteResult(k2o * kLbsPerDryTonPerPpm * dryTonsPerAcre, kProc);
        appliedP2O5 = p;
        appliedK2O = k;
        return true;
    } catch (...) {
        LogRuntimeException(kProc, ", P205 = " + LogNum(p2o5) + ", K2O = " + LogNum(k2o) + ", dryTonsPerAcre " +
                                       LogNum(dryTonsPerAcre));
        return false;
    }
}

// Solid amounts are tons and liquid amounts are thousands of gallons, converted to tons first. For
// example, 10 tons at 25% solids gives 2.5 dry tons, and 10 kgals at 5% gives 10 × 4.17 × 0.05 =
// 2.085.
bool CalcDryTonsPerAcre(double amount, double pctSolid, bool isSolid, double& dryTonsPerAcre) {
    constexpr const char* kProc = "Values.CalcDryTonsPerAcre";
    try {
        dryTonsPerAcre =
            FiniteResult(isSolid ? pctSolid / 100 * amount : amount * kTonsPerKgal * pctSolid / 100, kProc);
        return true;
    } catch (...) {
        LogRuntimeException(kProc, ", amount = " + LogNum(amount) + ", pctSolid = " + LogNum(pctSolid) +
                                       ", isSolid = " + TextFormat::BoolToText(isSolid));
        return false;
    }
}

// Dry tons per acre is computed first because every later step scales by it. The remaining steps
// fill nutrients in order, so a failure leaves the fields of earlier steps already written.
bool CalcNutrientsFromBiosolids(const BiosolidData& biosolid, const std::string& appMethod, double amount,
                                BiosolidNutrients& nutrients) {
    constexpr const char* kProc = "Values.CalcNutrientsFromBiosolids";
    const std::string failed = std::string(kProc) + ": error calculating ";
    try {
        double dryTonsPerAcre = 0;
        const BiosolidData& b = biosolid;
        if (!CalcDryTonsPerAcre(amount, b.percentSolid, b.solid, dryTonsPerAcre)) {
            g_logFile.LogMsg(failed + "dry tons per acre");
            return false;
        }
        if (!CalcBiosolidAppliedNitrogen(appMethod, dryTonsPerAcre, b.pH, b.biosolidType, b.tkn, b.nh4mN, b.no3,
                                         nutrients.n)) {
            g_logFile.LogMsg(failed + "applied nitrogen");
            return false;
        }
        if (!CalcBiosolidAppliedPandK(b.p2o5, b.k2o, dryTonsPerAcre, nutrients.p2o5, nutrients.k2o)) {
            g_logFile.LogMsg(failed + "applied P and K");
            return false;
        }
        if (!CalcBiosolidResidualNitrogen(b.biosolidType, dryTonsPerAcre, b.tkn, b.nh4mN, b.no3, nutrients.residual1,
                                          nutrients.residual2, nutrients.residual3)) {
            g_logFile.LogMsg(failed + "residual nitrogen");
            return false;
        }
        // Lime is the last step, so it is written only when every nutrient step has succeeded.
        if (!CalcLimeAmount(b.percentCCE, dryTonsPerAcre, nutrients.lime)) {
            g_logFile.LogMsg(failed + "lime amount");
            return false;
        }
        return true;
    } catch (...) {
        LogRuntimeException(kProc);
        return false;
    }
}

// Lime follows the calcium carbonate equivalent of the dry matter. For example, 40% CCE at 2.5 dry
// tons per acre gives 1.0.
bool CalcLimeAmount(double pctCCE, double dryTonsPerAcre, double& lime) {
    constexpr const char* kProc = "Values.CalcLimeAmount";
    try {
        lime = FiniteResult(pctCCE / 100 * dryTonsPerAcre, kProc);
        return true;
    } catch (...) {
        LogRuntimeException(kProc, ", pctCCE = " + LogNum(pctCCE) + ", dta = " + LogNum(dryTonsPerAcre));
        return false;
    }
}

}  // namespace Values
