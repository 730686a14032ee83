#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCrop;
class CField;

// The soils of a field as the yield calculations take them: the county, the
// map units with their percents of the field, the drained flag and the
// number of soils.
struct FieldSoils {
    std::string countyName;
    std::vector<std::string> muSyms;
    std::vector<double> percents;
    bool drained = false;
    std::int32_t numSoils = 0;
};

// N, P2O5 and K2O needs, lb per acre.
struct NutrientNeeds {
    double nReq = 0;
    double pReq = 0;
    double kReq = 0;
};

// A crop's yield on a field's soils, its yield units and the needs looked up
// for that yield.
struct CropYieldAndNeeds {
    double yield = 0;
    std::string yieldUnits;
    NutrientNeeds needs;
};

// Expected yields of crops on a field's soils, the effective productivity
// class of a yield, and the N, P2O5 and K2O needs (lb/acre) of a crop from
// its crop group, productivity class and soil-test levels.
//
// The procedures that answer True or False log why they failed and let a
// failure raised inside a look-up pass on to the caller.
namespace Values {

// Yield of the crop on the field's soils: the sum over the soils of
// percent / 100 x the reduced yield of the map unit (not normalised).
void CalcYieldForField(const FieldSoils& soils, const std::string& cropName, const std::string& tillage, double& yield,
                       std::string& yieldUnits, std::string& effProdClass);
// The yield of CalcYieldForField and the needs looked up for it.
CropYieldAndNeeds CalcCropYieldAndNutrientsForField(const FieldSoils& soils, const std::string& cropName,
                                                    const std::string& tillage, const std::string& pLevel,
                                                    const std::string& kLevel);
// Needs of an entered yield; corn above its class-"Ia" yield gets the
// high-yield N need.
void CalculateNutrientNeedsFromYield(const std::string& cropName, double yield, const std::string& pLevel,
                                     const std::string& kLevel, double& nReq, double& pReq, double& kReq);
// Reduced yield of the crop on one map unit.
double CalcCropYield(const std::string& cropName, const std::string& countyName, const std::string& muSym,
                     const std::string& tillage, bool drained);
// Unreduced yield of the map unit: its series' yields weighted by their
// shares.
bool CalcAvgYield(const std::string& countyName, const std::string& muSym, bool drained, const std::string& cropName,
                  const std::string& cropGroup, double& yield);
bool LookupYield(const std::string& cropName, const std::string& cropGroup, const std::string& soilSeries, bool drained,
                 double& yield);
// The smallest of 1 and the erosion, coarse-fragment and slope factors.
bool CalculateYieldReduction(const std::string& countyName, const std::string& muSym, const std::string& tillage,
                             bool drained, double& factor);
// Reduces the yield in place (divides it for crops measured in "acres/AU");
// the yield is written only on success.
bool ReduceYield(const std::string& cropName, const std::string& countyName, const std::string& muSym, double& yield,
                 const std::string& tillage, bool drained);
// Share of the map unit whose management group is "GG".
double CalcPctGGForLocation(const std::string& countyName, const std::string& muSym, bool drained);
// The needs found are written as they are found.
bool LookupNeeds(const std::string& prodClass, double yield, const std::string& cropName, const std::string& cropGroup,
                 const std::string& pLevel, const std::string& kLevel, NutrientNeeds& needs);
// Rounded to a multiple of 5 (halves to even).
double GetIrrigatedCornNitrogenNeed(const std::string& cropName, double yield);
bool ShouldUseCornHiYieldNitrogen(const std::string& cropName, double yield, const std::string& effProdClass);
double CalcHiYieldCornNitrogenNeed(const std::string& cropName, double yield);
// A user-defined crop's units first, then the values database's.
std::string GetYieldUnitsForCrop(const std::string& cropName);

}  // namespace Values

namespace Globals {

bool IsIrrigatedCorn(const std::string& cropName);
// The crop's yield on the field's soils; 0 for a user-defined crop.
double CalcStandardYield(const CField& field, const CCrop& crop);
// The crop dialog keeps a crop's yield and lime recommendation to two
// decimals. True when such a kept figure is the planner's own: it differs
// from the computed figure (the standard yield, the recommendation) at that
// precision.
bool IsChangedByPlanner(double kept, double computed);

}  // namespace Globals
