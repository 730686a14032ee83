// Yields and nutrient needs of the crops of a field.
#include "Field.h"
#include "FieldLinks.h"

#include "ValuesYields.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

using Globals::g_logFile;

// Reads the field's most recent soil test as of the given year and season and keeps only its P and
// K levels; pH, buffer pH and the estimated flag are dropped. When the field has no such test, the
// owning plan's default levels are used instead.
void FieldRotation::GetSoilTestLevelsAtDate(std::int32_t year, const std::string& season, std::string& pLevel,
                                            std::string& kLevel) const {
    double pH = 0, bufferpH = 0;
    bool estimated = false, found = false;
    Field().GetMostRecentSoilTestInfo(year, season, pH, pLevel, kLevel, estimated, bufferpH, found);
    if (!found) Field().OwnerPlan("CField.GetSoilTestLevelsAtDate").GetDefaultSoilTestInfo(pH, pLevel, kLevel);
}

// Combines the field's whole soil make-up with the soil-test levels in force at the given date.
// Both go to the values code, which returns yield and N, P and K needs in one result; the four
// outputs are unpacked from it.
void FieldRotation::CalcCropYieldAndNeedsAtDate(const std::string& cropName, const std::string& tillage,
                                                std::int32_t year, const std::string& season, double& yield,
                                                double& nReq, double& pReq, double& kReq) const {
    FieldSoils soils;
    Field().GetSoilsInfo(soils.muSyms, soils.percents, soils.drained, soils.numSoils, soils.countyName);
    std::string pLevel, kLevel;
    GetSoilTestLevelsAtDate(year, season, pLevel, kLevel);
    const CropYieldAndNeeds result =
        Values::CalcCropYieldAndNutrientsForField(soils, cropName, tillage, pLevel, kLevel);
    yield = result.yield;
    nReq = result.needs.nReq;
    pReq = result.needs.pReq;
    kReq = result.needs.kReq;
}

// Recomputes every crop that is not user-defined at its own planting date, so crops of different
// years can see different soil tests. Any failure stops the loop and is rethrown with farm, field
// and location; crops handled before it keep their new values.
void FieldRotation::CalcCropYieldsAndNeeds() {
    try {
        for (const auto& crop : m_Crops) {
            // A user-defined crop keeps the yield and needs entered for it.
            if (Globals::IsUserDefinedCrop(crop->GetCropName())) continue;
            std::int32_t plantYear = 0;
            std::string plantSeason;
            crop->GetPlantDate(plantYear, plantSeason);
            double yield = 0, nReq = 0, pReq = 0, kReq = 0;
            CalcCropYieldAndNeedsAtDate(crop->GetCropName(), crop->GetTillage(), plantYear, plantSeason, yield, nReq,
                                        pReq, kReq);
            crop->SetYieldAndNeeds(yield, nReq, pReq, kReq);
        }
    } catch (...) {
        Rethrow("CField.CalcCropYieldsAndNeeds",
                "There was a problem calculating the crop yields and needs for field " + Field().GetFieldName(),
                {"m_FarmName", Field().GetFarmName(), "m_FieldName", Field().GetFieldName(), "m_Location",
                 Field().GetLocation()});
    }
}

// Yield is each map unit's yield weighted by its percent, then divided by the summed percents so
// they need not total 100. For example, 60% at 150 and 30% at 100 give 120 / 90 * 100 = 133.3.
void FieldRotation::CalcYieldAndEffProdClass(const std::string& cropName, const std::string& tillage, double& yield,
                                             std::string& prodClass) const {
    constexpr const char* kProc = "CField.CalcYieldAndEffProdClass";
    try {
        double weightedSum = 0, percentSum = 0;
        for (const auto& soil : Field().Soils()) {
            std::string muSym;
            double percent = 0;
            soil->GetSoilData(muSym, percent);
            const double muYield = Values::CalcCropYield(cropName, Field().GetLocation(), muSym, tillage,
                                                         Field().Site().artificiallyDrained);
            weightedSum += percent * muYield / 100;
            percentSum += percent;
        }
        // With no soils, or with all percents zero, yield keeps the caller's value, and that value
        // is used for the productivity-class lookup below; a failed lookup raises an error.
        if (percentSum > 0) yield = weightedSum * 100 / percentSum;
        if (!Globals::OpenValuesDb(kProc).GetEffProdClass(cropName, yield, prodClass)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed looking up effective productivity class for " + cropName +
                                                   " yield = " + TextFormat::NumberToText(yield));
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating yield for " + cropName,
                {"cropName", cropName, "tillage", tillage, "m_FieldName", Field().GetFieldName(), "m_Location",
                 Field().GetLocation()});
    }
}
