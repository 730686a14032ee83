/*
 * Converts a laboratory's soil-test P and K values to ppm on the reference laboratory's scale,
 * then to levels from L- to VH. P takes one of three paths chosen by laboratory name: a direct
 * factor, a pH-dependent weak-Bray factor, or Mehlich-III ppm followed by a linear fit. K uses a
 * single factor per laboratory. ConvertLabTestToJqLevels chains both paths, and the Globals
 * functions map a level back to a representative P ppm and give each laboratory's units.
 */
#include "LabConversions.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

#include <array>
#include <string_view>

using Globals::g_logFile;

namespace {

// One row of a level table: the level's name and the highest ppm, inclusive, that still falls in
// it; rows are ordered by rising bound.
struct LevelBound {
    const char* level;
    double upTo;
};

// The first level whose upper bound is not exceeded; above the last bound
// the level is "VH".
std::string LevelOf(double ppm, const std::array<LevelBound, 9>& bounds) {
    for (const auto& bound : bounds) {
        // Bounds are inclusive, so exactly 4 ppm of P is "L" and 4.01 is "L+"; negative ppm lands
        // in "L-".
        if (ppm <= bound.upTo) return bound.level;
    }
    return "VH";
}

constexpr std::array<LevelBound, 9> kPLevelBounds = {
    {{"L-", 2}, {"L", 4}, {"L+", 6}, {"M-", 10}, {"M", 15}, {"M+", 18}, {"H-", 28}, {"H", 43}, {"H+", 55}}};

constexpr std::array<LevelBound, 9> kKLevelBounds = {
    {{"L-", 8.5}, {"L", 28}, {"L+", 38}, {"M-", 50}, {"M", 75}, {"M+", 88}, {"H-", 105}, {"H", 140}, {"H+", 155}}};

}  // namespace

namespace Values {

double ConvertSoilTestPvalToJQPppm(const std::string& labName, double pVal, double pH) {
    try {
        // Two laboratory names are halved straight to reference ppm; the weak-Bray laboratory also
        // needs the soil pH.
        if (labName == "Jarquell" || labName == "Waters") return pVal * 0.5;
        if (labName == "A&L (Weak Bray)") return ConvertWeakBrayPToJQPppm(pVal, pH);
        // Any other name goes through Mehlich-III ppm, unknown ones included; an unknown name
        // takes the halving default there and does not fail.
        return ConvertMIIIppmToJQPppm(ConvertMIIIPvalToMIIIppm(labName, pVal));
    } catch (...) {
        Rethrow("ConvertSoilTestPvalToJQPppm", "Failed converting soil test P-value to JQ ppm",
                {"labName", labName, "pVal", pVal, "pH", pH});
    }
}

double ConvertMIIIPvalToMIIIppm(const std::string& labName, double pVal) {
    constexpr const char* kProc = "Values.ConvertMIIIPvalToMIIIppm";
    try {
        if (labName == "A&L MIII" || labName == "Agri Analysis") return pVal;
        // These two report P2O5 in lbs/acre, and the 0.22 factor takes them to Mehlich-III ppm.
        if (labName == "Brookside" || labName == "Logan Labs") return pVal * 0.22;
        if (labName == "Waters" || labName == "Jarquell") {
            g_logFile.RaiseRunTimeError(kProc, "JQ Lab doesn't convert to mehlich III");
        }
        return pVal * 0.5;
    } catch (...) {
        Rethrow(kProc, "Failed converting P value to M-III", {"labName", labName, "pVal", pVal});
    }
}

double ConvertMIIIppmToJQPppm(double mIIIppm) {
    // Two straight-line pieces that nearly meet at 206 (91.09 below, 91.17 above). For example,
    // 100 Mehlich-III ppm gives 42.54 reference ppm, which is level "H".
    if (mIIIppm < 206) return 0.458 * mIIIppm - 3.26;
    return 0.945 * mIIIppm - 103.5;
}

double ConvertWeakBrayPToJQPppm(double pVal, double pH) {
    // At 201 and above the result is 999 whatever the pH, and 999 converts to "VH".
    if (pVal >= 201) return 999;
    // The factor rises with the pH band. For example, 20 at pH 6.0 gives 14 ppm, which is level
    // "M".
    if (pH < 5.6) return pVal * 0.6;
    if (pH < 6.3) return pVal * 0.7;
    if (pH < 6.9) return pVal * 0.8;
    return pVal * 1.2;
}

double ConvertSoilTestKvalToJQKppm(const std::string& labName, double kVal) {
    constexpr const char* kProc = "Values.ConvertSoilTestKvalToJQKppm";
    try {
        // Unlike P, K has no fallback, and an unrecognised laboratory name raises an error. For
        // example, 100 from a Mehlich-III laboratory gives 71 ppm, which is level "M".
        if (labName == "Jarquell") return kVal * 0.5;
        if (labName == "A&L (Weak Bray)" || labName == "A&L MIII" || labName == "Agri Analysis") return kVal * 0.71;
        if (labName == "Spectrum") return kVal * 0.218;
        if (labName == "Waters") return kVal * 0.53;
        if (labName == "Brookside" || labName == "Logan Labs") return kVal * 0.36;
        g_logFile.RaiseRunTimeError(kProc, "unrecognized lab name: " + labName);
    } catch (...) {
        Rethrow(kProc, "Failed converting soil test K value", {"labName", labName, "kVal", kVal});
    }
}

std::string ConvertJQPppmToLevel(double pPpm) { return LevelOf(pPpm, kPLevelBounds); }

std::string ConvertJQKppmToLevel(double kPpm) { return LevelOf(kPpm, kKLevelBounds); }

// Both ppm values are computed before either level is assigned, so a failure leaves both outputs
// untouched.
void ConvertLabTestToJqLevels(const std::string& labName, double pVal, double kVal, double pH, std::string& pLevel,
                              std::string& kLevel) {
    try {
        const double pPpm = ConvertSoilTestPvalToJQPppm(labName, pVal, pH);
        const double kPpm = ConvertSoilTestKvalToJQKppm(labName, kVal);
        pLevel = ConvertJQPppmToLevel(pPpm);
        kLevel = ConvertJQKppmToLevel(kPpm);
    } catch (...) {
        Rethrow("Values.ConvertLabTestToJqLevels", "Failed converting lab test to JQ soil test levels",
                {"labName", labName, "pVal", pVal, "kVal", kVal, "pH", pH});
    }
}

}  // namespace Values

namespace Globals {

// Each representative ppm lies inside its own level's band in kPLevelBounds, so
// ConvertJQPppmToLevel turns it back into the same level; 60 lies above the top bound of 55 and
// gives "VH".
double JQSoilTestLevelToJQPppm(const std::string& level) {
    static const std::array<std::pair<std::string_view, double>, 10> kPpm = {{{"L-", 1},
                                                                              {"L", 3},
                                                                              {"L+", 6},
                                                                              {"M-", 8},
                                                                              {"M", 13},
                                                                              {"M+", 17},
                                                                              {"H-", 23},
                                                                              {"H", 36},
                                                                              {"H+", 49},
                                                                              {"VH", 60}}};
    constexpr const char* kProc = "Globals.JQSoilTestLevelToJQPppm";
    try {
        for (const auto& [name, ppm] : kPpm) {
            if (level == name) return ppm;
        }
        g_logFile.RaiseRunTimeError(kProc, "Unrecognized soil test level: " + level);
    } catch (...) {
        Rethrow(kProc, "Failed converting soil test level to ppm", {"level", level});
    }
}

// Lists the same eight laboratory names as kSoilTestLabs. An unmatched name raises an error and
// leaves both outputs unchanged.
void GetSoilTestLabUnits(const std::string& labName, std::string& pUnits, std::string& kUnits) {
    struct LabUnits {
        std::string_view lab, pUnits, kUnits;
    };
    static const std::array<LabUnits, 8> kLabUnits = {{{"Jarquell", "P lbs/acre", "K lbs/acre"},
                                                       {"A&L MIII", "P ppm", "K ppm"},
                                                       {"Brookside", "P2O5 lbs/acre", "K lbs/acre"},
                                                       {"Spectrum", "P lbs/acre", "K lbs/acre"},
                                                       {"Waters", "P lbs/acre", "K lbs/acre"},
                                                       {"A&L (Weak Bray)", "P ppm", "K ppm"},
                                                       {"Agri Analysis", "P ppm", "K ppm"},
                                                       {"Logan Labs", "P2O5 lbs/acre", "K lbs/acre"}}};
    constexpr const char* kProc = "Globals.GetSoilTestLabUnits";
    try {
        for (const auto& units : kLabUnits) {
            if (labName == units.lab) {
                pUnits = units.pUnits;
                kUnits = units.kUnits;
                return;
            }
        }
        g_logFile.RaiseRunTimeError(kProc, "Unrecognized soil test lab name: " + labName);
    } catch (...) {
        Rethrow(kProc, "Failed determining soil test lab units", {"labName", labName});
    }
}

}  // namespace Globals
