/*
 * Estimates crop yields on a field's soils from the values database and turns a yield into N, P2O5
 * and K2O needs. CalcYieldForField walks the field's map units. For each one, CalcAvgYield weights
 * the LookupYield result of each soil series by its share, and ReduceYield scales that by the
 * smallest of the erosion, coarse-fragment and slope factors from CalculateYieldReduction. The
 * summed yield then selects an effective productivity class, which LookupNeeds uses with the crop
 * group and soil-test levels. The bool helpers log and return false. Their callers turn false into
 * RaiseRunTimeError inside their own try block, which Rethrow reports with the arguments.
 */
#include "ValuesYields.h"

#include "Field.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/UserCropsFile.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

#include <algorithm>

using Globals::g_logFile;

namespace {

// The yield-units text for which ReduceYield divides by the factor instead of multiplying by it.
constexpr const char* kAcresPerAnimalUnit = "acres/AU";

// Renders the drained flag for log messages in the shared text form.
std::string BoolText(bool value) { return TextFormat::BoolToText(value); }

}  // namespace

namespace Values {

// Writes the three outputs only after every look-up has succeeded, so a failure leaves the
// caller's yield, units and class as they were.
void CalcYieldForField(const FieldSoils& soils, const std::string& cropName, const std::string& tillage, double& yield,
                       std::string& yieldUnits, std::string& effProdClass) {
    constexpr const char* kProc = "Values.CalcYieldForField";
    const std::string& countyName = soils.countyName;
    const std::vector<std::string>& muSyms = soils.muSyms;
    const std::vector<double>& percents = soils.percents;
    const bool drained = soils.drained;
    const std::int32_t numSoils = soils.numSoils;
    // Declared outside the try block so the rethrown context can report the partial sum reached
    // before a failure.
    double fieldYield = 0;
    try {
        CValuesDb& values = Globals::OpenValuesDb(kProc);
        std::string cropGroup;
        if (!values.GetCropGroup(cropName, cropGroup)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed looking up crop group for " + cropName);
        }
        // Uses the smallest of numSoils, the map-unit count and the percent count, and treats a
        // negative numSoils as 0, so mismatched inputs never index past a vector.
        const std::size_t count =
            std::min({static_cast<std::size_t>(std::max(numSoils, 0)), muSyms.size(), percents.size()});
        for (std::size_t i = 0; i < count; ++i) {
            double muYield = 0;
            if (!CalcAvgYield(countyName, muSyms[i], drained, cropName, cropGroup, muYield)) {
                g_logFile.RaiseRunTimeError(kProc, "Failed calculating the yield in " + muSyms[i]);
            }
            if (!ReduceYield(cropName, countyName, muSyms[i], muYield, tillage, drained)) {
                g_logFile.RaiseRunTimeError(
                    kProc, "Failed calculating the yield reduction for slope and tillage in " + muSyms[i]);
            }
            // Soils of 60% at 150 and 40% at 100 give 0.6 x 150 + 0.4 x 100 = 130. Percents
            // summing to 90 would give 90% of the weighted yield.
            fieldYield += percents[i] / 100 * muYield;
        }
        std::string prodClass;
        // The class depends on the summed field yield, not on any single map unit.
        if (!values.GetEffProdClass(cropName, fieldYield, prodClass)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed looking up effective productivity class for " + cropName +
                                                   " with yield = " + TextFormat::Format(fieldYield, "##0.0"));
        }
        std::string units;
        if (!values.GetYieldUnits(cropName, units)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed lookup up yield units for " + cropName);
        }
        yield = fieldYield;
        yieldUnits = units;
        effProdClass = prodClass;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while calculating the crop yield",
                {"countyName", countyName, "numSoils", numSoils, "drained", drained, "cropName", cropName, "tillage",
                 tillage, "yield", fieldYield});
    }
}

CropYieldAndNeeds CalcCropYieldAndNutrientsForField(const FieldSoils& soils, const std::string& cropName,
                                                    const std::string& tillage, const std::string& pLevel,
                                                    const std::string& kLevel) {
    constexpr const char* kProc = "Values.CalcCropYieldAndNutrientsForField";
    try {
        CropYieldAndNeeds result;
        std::string effProdClass;
        // The productivity class comes back from the yield calculation and is what selects the
        // needs below.
        CalcYieldForField(soils, cropName, tillage, result.yield, result.yieldUnits, effProdClass);
        std::string cropGroup;
        // The crop group found inside CalcYieldForField stays local to it, so it is looked up
        // again here.
        if (!Globals::OpenValuesDb(kProc).GetCropGroup(cropName, cropGroup)) {
            g_logFile.RaiseRunTimeError(kProc, "Found no crop group for " + cropName);
        }
        if (!LookupNeeds(effProdClass, result.yield, cropName, cropGroup, pLevel, kLevel, result.needs)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed looking up nutrients for " + cropName + "-" + effProdClass +
                                                   " P = " + pLevel + " K = " + kLevel);
        }
        return result;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while calculating the crop yield and nutrient needs",
                {"countyName", soils.countyName, "numSoils", soils.numSoils, "drained", soils.drained, "cropName",
                 cropName, "tillage", tillage, "pLevel", pLevel, "kLevel", kLevel});
    }
}

void CalculateNutrientNeedsFromYield(const std::string& cropName, double yield, const std::string& pLevel,
                                     const std::string& kLevel, double& nReq, double& pReq, double& kReq) {
    constexpr const char* kProc = "Values.CalculateNutrientNeedsFromYield";
    try {
        CValuesDb& values = Globals::OpenValuesDb(kProc);
        std::string effProdClass;
        if (!values.GetEffProdClass(cropName, yield, effProdClass)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed to find productivity class for " + cropName +
                                                   " matching yield = " + TextFormat::NumberToText(yield));
        }
        std::string cropGroup;
        if (!values.GetCropGroup(cropName, cropGroup)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed to find a crop group for " + cropName);
        }
        // Seeded with the caller's values, so a need that LookupNeeds does not reach keeps what
        // the caller passed in.
        NutrientNeeds needs{nReq, pReq, kReq};
        const bool found = LookupNeeds(effProdClass, yield, cropName, cropGroup, pLevel, kLevel, needs);
        // Copied back before the found check, so needs found before a failure still reach the
        // caller even though an error is then raised.
        nReq = needs.nReq;
        pReq = needs.pReq;
        kReq = needs.kReq;
        // Overrides the table N for corn above its class-Ia yield, and does so before the found
        // check. For example, grain corn at 200 in class Ia, with a class-Ia yield of 180, gets an
        // nReq of 200.
        if (ShouldUseCornHiYieldNitrogen(cropName, yield, effProdClass)) {
            nReq = CalcHiYieldCornNitrogenNeed(cropName, yield);
        }
        if (!found) {
            g_logFile.RaiseRunTimeError(kProc, "Failed to find nutrient needs for " + cropName + ", " + effProdClass);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the nutrient needs for " + cropName,
                {"cropName", cropName, "yield", yield, "pLevel", pLevel, "kLevel", kLevel});
    }
}

// Does the same steps as one pass of the per-soil loop in CalcYieldForField, for a single map unit
// and without percent weighting.
double CalcCropYield(const std::string& cropName, const std::string& countyName, const std::string& muSym,
                     const std::string& tillage, bool drained) {
    constexpr const char* kProc = "Values.CalcCropYield";
    try {
        std::string cropGroup;
        if (!Globals::OpenValuesDb(kProc).GetCropGroup(cropName, cropGroup)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed looking up crop group for " + cropName);
        }
        double yield = 0;
        if (!CalcAvgYield(countyName, muSym, drained, cropName, cropGroup, yield)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed calculating yield.");
        }
        if (!ReduceYield(cropName, countyName, muSym, yield, tillage, drained)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed reducing yield estimate for tillage and slope.");
        }
        return yield;
    } catch (...) {
        Rethrow(
            kProc, "There was a problem calculating the yield for crop " + cropName,
            {"cropName", cropName, "countyName", countyName, "muSym", muSym, "tillage", tillage, "drained", drained});
    }
}

bool CalcAvgYield(const std::string& countyName, const std::string& muSym, bool drained, const std::string& cropName,
                  const std::string& cropGroup, double& yield) {
    // Zeroed first. On a failed series look-up the sum reached so far remains in yield.
    yield = 0;
    std::vector<std::string> series;
    std::vector<double> shares;
    std::int32_t count = 0;
    if (!Globals::OpenValuesDb("Values.CalcAvgYield").GetSoilSeries(countyName, muSym, series, shares, count)) {
        g_logFile.LogMsg("Values.CalcAvgYield: failed to get the list of series names for " + countyName + " - " +
                         muSym);
        return false;
    }
    // As in CalcYieldForField, the loop stops at the shortest of count, series and shares.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), series.size(), shares.size()});
    for (std::size_t i = 0; i < n; ++i) {
        double seriesYield = 0;
        if (!LookupYield(cropName, cropGroup, series[i], drained, seriesYield)) {
            g_logFile.LogMsg("Values.CalcAvgYield: failed to get a yield estimate for " + cropName + ", " + series[i] +
                             ", drained = " + BoolText(drained));
            return false;
        }
        // Series shares of 0.7 at 160 and 0.3 at 120 give 112 + 36 = 148.
        yield += seriesYield * shares[i];
    }
    return true;
}

bool LookupYield(const std::string& cropName, const std::string& cropGroup, const std::string& soilSeries, bool drained,
                 double& yield) {
    CValuesDb& values = Globals::OpenValuesDb("Values.LookupYield");
    std::string mgtGroup;
    if (!values.GetMgtGroup(soilSeries, drained, mgtGroup)) {
        g_logFile.LogMsg("Values.LookupYield: found no management group for soil series " + soilSeries);
        return false;
    }
    // Crops other than the two irrigated corn names make one non-irrigated query.
    if (!Globals::IsIrrigatedCorn(cropName)) {
        if (!values.LookupNonIrrigatedYield(cropName, cropGroup, mgtGroup, yield)) {
            g_logFile.LogMsg("Values.LookupYield: failed to get  non-irrigated yield for " + cropName + " from VALUES");
            return false;
        }
        return true;
    }
    // Irrigated corn tries the irrigated table first and falls back to the non-irrigated one for
    // the same management group.
    if (values.LookupIrrigatedYield(cropName, mgtGroup, yield)) return true;
    if (values.LookupNonIrrigatedYield(cropName, cropGroup, mgtGroup, yield)) return true;
    g_logFile.LogMsg("Values.LookupYield: failed both irrigated and non-irrigated yield queries");
    return false;
}

bool CalculateYieldReduction(const std::string& countyName, const std::string& muSym, const std::string& tillage,
                             bool drained, double& factor) {
    CValuesDb& values = Globals::OpenValuesDb("Values.CalculateYieldReduction");
    std::string erosion, coarseFragments, slopeClass;
    if (!values.GetYieldReductionData(countyName, muSym, erosion, coarseFragments, slopeClass)) {
        g_logFile.LogMsg("Values.CalculateYieldReduction: failed to get yield reduction data for " + countyName + ", " +
                         muSym);
        return false;
    }
    // Starting at 1 and taking minimums means a factor above 1 never raises a yield. The factors
    // do not multiply; the worst one wins.
    double result = 1.0;
    double erosionFactor = 0;
    if (!values.GetErosionYieldReduction(erosion, erosionFactor)) {
        g_logFile.LogMsg("Values.CalculateYieldReduction: failed to get yield reduction for erosion = " + erosion);
        return false;
    }
    result = std::min(result, erosionFactor);
    double coarseFactor = 0;
    if (!values.GetCoarseFragYieldReduction(coarseFragments, coarseFactor)) {
        g_logFile.LogMsg("Values.CalculateYieldReduction: failed to get yield reduction factor for coarse frag = " +
                         coarseFragments);
        return false;
    }
    // The "GG" share of the map unit is not reduced for coarse fragments.
    const double ggShare = CalcPctGGForLocation(countyName, muSym, drained);
    // The GG share keeps full yield while the rest takes the coarse factor. A share of 0.25 with a
    // coarse factor of 0.8 gives 0.75 x 0.8 + 0.25 = 0.85.
    result = std::min(result, (1 - ggShare) * coarseFactor + ggShare);
    double slopeFactor = 0;
    // The slope factor depends on the tillage as well as the slope class.
    if (!values.GetSlopeYieldReduction(slopeClass, tillage, slopeFactor)) {
        g_logFile.LogMsg("Values.CalculateYieldReduction: failed to get yield reduction factor for slope = " +
                         slopeClass);
        return false;
    }
    // The factor is written only here, so every failed look-up above leaves the caller's factor as
    // it was.
    factor = std::min(result, slopeFactor);
    return true;
}

bool ReduceYield(const std::string& cropName, const std::string& countyName, const std::string& muSym, double& yield,
                 const std::string& tillage, bool drained) {
    // GetYieldUnitsForCrop below raises on a crop with no units; that error passes out of this
    // function instead of returning false.
    double factor = 1;
    if (!CalculateYieldReduction(countyName, muSym, tillage, drained, factor)) {
        g_logFile.LogMsg("Values.ReduceYield: failed to get reduction factor for " + countyName + ", " + muSym);
        return false;
    }
    if (GetYieldUnitsForCrop(cropName) == kAcresPerAnimalUnit) {
        // Fewer animal units per acre means more acres per animal unit.
        if (factor <= 0) {
            g_logFile.LogMsg("Values.ReduceYield: a reduction factor of 0 leaves no acres per animal unit for " +
                             countyName + ", " + muSym);
            return false;
        }
        // For example, 2 acres/AU with a factor of 0.8 becomes 2.5.
        yield = yield / factor;
    } else {
        // For example, 150 with a factor of 0.85 becomes 127.5.
        yield = yield * factor;
    }
    return true;
}

double CalcPctGGForLocation(const std::string& countyName, const std::string& muSym, bool drained) {
    try {
        std::vector<std::string> series;
        std::vector<double> shares;
        std::int32_t count = 0;
        // Its return value is not checked; a failed series look-up leaves no series and so a share
        // of 0.
        GetSoilSeries(countyName, muSym, series, shares, count);
        double ggShare = 0;
        const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), series.size(), shares.size()});
        for (std::size_t i = 0; i < n; ++i) {
            // Adds the shares of series whose management group is "GG", judged with the same
            // drained flag.
            if (GetSoilMgtGroup(series[i], drained) == "GG") ggShare += shares[i];
        }
        return ggShare;
    } catch (...) {
        Rethrow("Values.CalcPctGGForLocation",
                "Failed calculating the percentage of soils that are management group GG",
                {"countyName", countyName, "muSym", muSym, "drained", drained});
    }
}

bool LookupNeeds(const std::string& prodClass, double yield, const std::string& cropName, const std::string& cropGroup,
                 const std::string& pLevel, const std::string& kLevel, NutrientNeeds& needs) {
    CValuesDb& values = Globals::OpenValuesDb("Values.LookupNeeds");
    bool nFound = true;
    // Irrigated corn takes its N from the yield, not from the productivity-class table, so
    // prodClass affects only its P and K.
    if (Globals::IsIrrigatedCorn(cropName)) {
        needs.nReq = GetIrrigatedCornNitrogenNeed(cropName, yield);
    } else {
        nFound = values.GetNitrogenNeed(cropGroup, prodClass, needs.nReq);
    }
    if (!nFound) {
        g_logFile.LogMsg("Values.LookupNeeds: error getting N needs for " + cropGroup + ", prodClass = " + prodClass);
        return false;
    }
    // N, then P, then K are written in turn; a failure leaves the needs written before it in
    // place.
    if (!values.GetPKNeed("Phosphorus", cropGroup, prodClass, pLevel, needs.pReq)) {
        g_logFile.LogMsg("Values.LookupNeeds: error getting P needs for " + cropGroup + ", prodClass = " + prodClass +
                         ", soil test = " + pLevel);
        return false;
    }
    if (!values.GetPKNeed("Potassium", cropGroup, prodClass, kLevel, needs.kReq)) {
        g_logFile.LogMsg("Values.LookupNeeds: error getting K needs for " + cropGroup + ", prodClass = " + prodClass +
                         ", soil test = " + kLevel);
        return false;
    }
    return true;
}

double GetIrrigatedCornNitrogenNeed(const std::string& cropName, double yield) {
    constexpr const char* kProc = "Values.GetIrrigatedCornNitrogenNeed";
    try {
        // Grain N equals the yield rounded to a multiple of 5, so 182 gives 180.
        if (cropName == "Irrigated Corn (grain)") return Globals::RoundToIncrement(yield, 5);
        if (cropName == "Irrigated Corn (silage)") {
            // A silage yield of 25 gives 1.1 x 17.3036 / 0.0985 = 193.24, which rounds to 195.
            return Globals::RoundToIncrement(1.1 * (yield - 7.6964) / 0.0985, 5);
        }
        g_logFile.RaiseRunTimeError(kProc, cropName + " is not irrigated corn");
    } catch (...) {
        Rethrow(kProc, "", {"cropName", cropName, "yield", yield});
    }
}

bool ShouldUseCornHiYieldNitrogen(const std::string& cropName, double yield, const std::string& effProdClass) {
    constexpr const char* kProc = "Values.ShouldUseCornHiYieldNitrogen";
    try {
        // Only the two non-irrigated corn names qualify; irrigated corn has its own N rule in
        // LookupNeeds.
        if (cropName != "Corn (grain)" && cropName != "Corn (silage)") return false;
        if (effProdClass != "Ia") return false;
        double classYield = 0;
        // Without a class-"Ia" yield there is nothing to exceed.
        if (!Globals::OpenValuesDb(kProc).GetYield(cropName, "Ia", classYield)) return false;
        // A yield equal to the class-Ia yield does not qualify.
        return yield > classYield;
    } catch (...) {
        Rethrow(kProc, "Failed while deciding if Tilvar should use corn high yield N calculation",
                {"cropName", cropName, "yield", yield, "effProdClass", effProdClass});
    }
}

double CalcHiYieldCornNitrogenNeed(const std::string& cropName, double yield) {
    constexpr const char* kProc = "CalcHiYieldCornNitrogenNeed";
    try {
        if (cropName == "Corn (grain)") return yield;
        // The same equation as for irrigated silage but unrounded, so 25 gives about 193.24 here.
        if (cropName == "Corn (silage)") return 1.1 * (yield - 7.6964) / 0.0985;
        g_logFile.RaiseRunTimeError(kProc, cropName +
                                               " is not a corn crop so we cannot calculate high yield corn Nitrogen "
                                               "needs for it.");
    } catch (...) {
        Rethrow(kProc, "Failed calculating high yield corn Nitrogen need", {"cropName", cropName, "yield", yield});
    }
}

std::string GetYieldUnitsForCrop(const std::string& cropName) {
    constexpr const char* kProc = "Values.GetYieldUnitsForCrop";
    try {
        // Unlike GetP2O5Removal, an unloaded user-crop file is allowed here and falls through to
        // the database.
        if (Globals::g_userCrops && Globals::g_userCrops->FindCrop(cropName) >= 0) {
            return Globals::g_userCrops->GetUnits(cropName);
        }
        std::string units;
        if (!Globals::OpenValuesDb(kProc).GetYieldUnits(cropName, units)) {
            g_logFile.RaiseRunTimeError(kProc, "No yield units for crop " + cropName +
                                                   " were found in the VALUES database or the user defined crop file.");
        }
        return units;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while looking up the yield units for " + cropName,
                {"cropName", cropName});
    }
}

}  // namespace Values

namespace Globals {

bool IsIrrigatedCorn(const std::string& cropName) {
    // An exact, case-sensitive match on the two names.
    return cropName == "Irrigated Corn (grain)" || cropName == "Irrigated Corn (silage)";
}

double CalcStandardYield(const CField& field, const CCrop& crop) {
    try {
        // A user-defined crop returns before the field's soils are read.
        if (Globals::IsUserDefinedCrop(crop.GetCropName())) return 0;
        FieldSoils soils;
        // Fills the soils from the field in the order that GetSoilsInfo takes its outputs.
        field.GetSoilsInfo(soils.muSyms, soils.percents, soils.drained, soils.numSoils, soils.countyName);
        double yield = 0;
        std::string units, prodClass;
        Values::CalcYieldForField(soils, crop.GetCropName(), crop.GetTillage(), yield, units, prodClass);
        // The units and productivity class found alongside the yield are dropped.
        return yield;
    } catch (...) {
        Rethrow("Globals.CalcStandardYield", "", {"cropName", crop.GetCropName(), "fieldName", field.GetFieldName()});
    }
}

bool IsChangedByPlanner(double kept, double computed) {
    // Rounded as the dialog shows them, from their 15-digit form, so a figure
    // written to a plan file and read back compares as it did before.
    return TextFormat::Format(kept, "0.00") != TextFormat::Format(computed, "0.00");
}

}  // namespace Globals
