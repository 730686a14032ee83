/*
 * Computes soil-loss figures from a slope's length and steepness and a set of factors, and maps a
 * leaching index onto one of four hydrologic groups by a county's values. CalcCmaxAndErosion gets
 * its length exponent from CalcSlopeLengthExponent, divides through the local Divide helper and
 * logs each input, intermediate and result as worked equations in the caller's CMemLog.
 * ConvertLIToHydroGroup reads the county's four reference values from the shared values database,
 * which must already be open. Both functions rethrow any failure with their own name, a message
 * and the inputs that matter.
 */
#include "Values.h"

#include "ValuesDb.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/MemLog.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <array>
#include <cmath>

namespace {

using TextFormat::NumberToText;

// The quotient, or "Division by zero" from `source` when the divisor is 0.
double Divide(double dividend, double divisor, const char* source) {
    // An exact zero test: any denominator that is not exactly zero is divided, however small it
    // is.
    if (divisor == 0) RaiseRuntimeFailure(ErrorNumber::kDivisionByZero, source);
    return dividend / divisor;
}

}  // namespace

namespace Values {

// The thresholds compare a fraction, so 0.03 falls in the second band and gives 0.3; 0.05 and
// anything above give 0.5.
double CalcSlopeLengthExponent(double pctSlope) {
    if (pctSlope < 0.01) return 0.2;
    if (pctSlope < 0.035) return 0.3;
    if (pctSlope < 0.05) return 0.4;
    return 0.5;
}

// Cmax is N*T over R*K*l*S*P, and erosion is R*K*l*S*C*P, so erosion equals N*T*C/Cmax whenever
// Cmax is nonzero.
SoilLossResult CalcCmaxAndErosion(const SoilLossInputs& in, CMemLog& log) {
    constexpr const char* kProc = "Values.CalcCmaxAndErosion";
    const auto& [slopeLen, pctSlope, rFactor, kFactor, tFactor, cFactor, pFactor, maxErosionFactor] = in;
    double newCmax = 0;
    try {
        const double m = CalcSlopeLengthExponent(pctSlope);
        // A slope length of 72.6 gives l = 1 for any exponent; a length of 0 gives l = 0, which
        // makes the Cmax divisor zero.
        const double l = std::pow(slopeLen / 72.6, m);
        // Quadratic in the slope fraction: 0.1 gives 0.6541 + 0.456 + 0.065 = 1.1751.
        const double s = 65.41 * pctSlope * pctSlope + 4.56 * pctSlope + 0.065;
        // A zero in R, K, P or l raises the division error, which goes to the catch; no log line
        // has been written by then.
        newCmax = Divide(maxErosionFactor * tFactor, rFactor * kFactor * l * s * pFactor, kProc);
        const double newErosion = rFactor * kFactor * l * s * cFactor * pFactor;

        const auto n = [](double value) { return NumberToText(value); };
        // The log is written only after both results exist, so a failed calculation adds nothing
        // to it.
        log.AddLine("ORMEK Erosion Calculations", false, true);
        log.AddLine("Slope Len (ft) = " + n(slopeLen), false, false);
        log.AddLine("%Slope (0-100) = " + n(pctSlope), false, false);
        log.AddLine("R factor = " + n(rFactor), false, false);
        log.AddLine("K factor = " + n(kFactor), false, false);
        log.AddLine("T factor = " + n(tFactor), false, false);
        log.AddLine("C factor = " + n(cFactor), false, false);
        log.AddLine("P factor = " + n(pFactor), false, false);
        log.AddLine("Max erosion factor (N) = " + n(maxErosionFactor), false, false);
        log.AddLine("m = " + n(m), false, false);
        log.AddLine("l = (slopeLen/72.6)^m = (" + n(slopeLen) + "/72.6)^" + n(m) + " = " + n(l), false, false);
        log.AddLine("S = 65.41 * (pctSlope ^ 2) + 4.56 * pctSlope + 0.065", false, false);
        log.AddLine(" S = 65.41 * (" + n(pctSlope) + "^2) +4.56 * " + n(pctSlope) + " + 0.065 = " + n(s), false, false);
        log.AddLine("Cmax = (N * tFactor) / (rFactor * kfactor * l * S * P)", false, false);
        log.AddLine("Cmax = (" + n(maxErosionFactor) + " * " + n(tFactor) + ") / (" + n(rFactor) + " * " + n(kFactor) +
                        " * " + n(l) + " * " + n(s) + " * " + n(pFactor) + ") = " + n(newCmax),
                    false, false);
        log.AddLine("erosion = rFactor * kfactor * l * S * c * P", false, false);
        log.AddLine("erosion = " + n(rFactor) + " * " + n(kFactor) + " * " + n(l) + " * " + n(s) + " * " + n(cFactor) +
                        " * " + n(pFactor) + " = " + n(newErosion),
                    false, false);
        // lS is the combined length-slope term l*S that both formulas share.
        return {.cmax = newCmax, .erosion = newErosion, .lS = s * l};
    } catch (...) {
        // Cmax is reported as 0 when the division itself failed.
        Rethrow(kProc, "There was a problem calculating Cmax and Erosion",
                {"pctSlope", pctSlope, "Cmax", newCmax, "rFactor", rFactor, "tFactor", tFactor, "kFactor", kFactor});
    }
}

std::string ConvertLIToHydroGroup(double leachingIndex, const std::string& countyName) {
    constexpr const char* kProc = "Values.ConvertLIToHydroGroup";
    try {
        // Checked inside the try so that a closed database is reported with this function's
        // context as well.
        if (!Globals::g_valuesDb) {
            throw RunTimeError(ErrorNumber::kProgramError, kProc, "The values database is not open.");
        }
        double a = 0, b = 0, c = 0, d = 0;
        Globals::g_valuesDb->GetLIValuesForCounty(countyName, a, b, c, d);
        // Distances are absolute, so a county value above or below the index counts the same: with
        // values 1, 3, 5, 7 and index 4 the distances are 3, 1, 1, 3.
        const std::array<double, 4> distances = {std::fabs(a - leachingIndex), std::fabs(b - leachingIndex),
                                                 std::fabs(c - leachingIndex), std::fabs(d - leachingIndex)};
        const double nearest = Globals::GetMinDouble(distances);
        // The checks run in A-to-D order, so a tie goes to the earlier letter; the example above
        // gives "B", not "C".
        if (distances[0] == nearest) return "A";
        if (distances[1] == nearest) return "B";
        if (distances[2] == nearest) return "C";
        return "D";
    } catch (...) {
        Rethrow(kProc, "There was a problem converting a leaching index to a hydrologic group",
                {"countyName", countyName, "leachingIndex", leachingIndex});
    }
}

}  // namespace Values
