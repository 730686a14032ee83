#pragma once

#include "platform/db/Database.h"

#include <cstdint>
#include <string>
#include <vector>

class CMemLog;

// One call per reference look-up on the values and manures databases. Each
// returns its value or raises; a look-up that finds nothing leaves the
// gateway's sentence pending for the user.
namespace Values {

void GetCountyNames(std::vector<std::string>& names, std::int32_t& count);
void GetMuSymsForCounty(const std::string& countyName, std::vector<std::string>& muSyms, std::int32_t& count);
void GetSoilSeries(const std::string& countyName, const std::string& muSym, std::vector<std::string>& seriesNames,
                   std::vector<double>& percents, std::int32_t& count);
void GetCropNames(std::vector<std::string>& names, std::int32_t& count);
std::string GetShortCropName(const std::string& cropName);
void GetSoilTexturesAndFeatures(const std::string& countyName, const std::string& muSym, std::string& texture,
                                std::string& coarseFragments, std::string& erosion, std::string& rockOutcrop,
                                std::string& hydrologicGroup, std::string& slopeClass);
std::int32_t GetNumSeasons(const std::string& cropName, const std::string& plantSeason);
void GetCropsPlantedInSeason(const std::string& season, std::vector<std::string>& crops, std::int32_t& count);
double GetLegumePct(const std::string& cropName);
std::string GetAnimalType(const std::string& animal);
std::string GetAcreageCategory(const std::string& cropName);
void GetManureTest(const std::string& animal, const std::string& manureType, double& tkn, double& nh4, double& p2o5,
                   double& k2o, std::string& units);
void GetManureTypes(std::vector<std::string>& types, std::int32_t& count);
void GetStorageTypes(std::vector<std::string>& types, std::int32_t& count);
void GetAnimals(std::vector<std::string>& animals, std::int32_t& count);
std::string GetUnitsForManureType(const std::string& manureType);
void GetManureProductionDefaults(const std::string& animal, const std::string& manureType, double& avgSize,
                                 double& prodFactor, double& cycles);
std::int32_t GetDefaultNumAnimals(const std::string& animal, const std::string& manureType);
std::string AbbrevAppMethod(const std::string& appMethod);
void GetPrecipAndEvap(const std::string& countyName, double& precip, double& evap);
void GetBiosolidDigestionTypes(std::vector<std::string>& types, std::int32_t& count);
std::string GetMaintCrop(const std::string& cropName);
// Whether a row of the result set (rows with CropName) names the crop exactly.
bool IsCropInRecordSet(const std::string& cropName, db::Recordset& resultSet);
bool IsCropOfType(const std::string& cropName, std::int32_t cropType);
std::string GetSoilMgtGroup(const std::string& soilSeries, bool drained);
// True when the crop holds the field 4, 3 and 2 seasons planted in Spring,
// Summer and Fall, and is not planted in Winter.
bool IsRepeatableCrop(const std::string& cropName);

// The inputs of the soil-loss equation: the slope length (feet), the slope
// as a fraction and the factors R, K, T, C, P and N.
struct SoilLossInputs {
    double slopeLen = 0;
    double pctSlope = 0;
    double rFactor = 0;
    double kFactor = 0;
    double tFactor = 0;
    double cFactor = 0;
    double pFactor = 0;
    double maxErosionFactor = 0;
};

// The allowable cover factor Cmax, the erosion (tons per acre per year) and LS.
struct SoilLossResult {
    double cmax = 0;
    double erosion = 0;
    double lS = 0;
};

// The soil-loss equation; every step is appended to the log. R, K, P or a
// slope length of 0 fails with "Division by zero".
SoilLossResult CalcCmaxAndErosion(const SoilLossInputs& in, CMemLog& log);
// The slope-length exponent m of a slope given as a fraction.
double CalcSlopeLengthExponent(double pctSlope);
// The hydrologic group "A" to "D" whose county leaching index is nearest the
// given one; ties go to the earlier letter.
std::string ConvertLIToHydroGroup(double leachingIndex, const std::string& countyName);

}  // namespace Values

// Crop look-ups that answer for a user-defined crop before asking the values
// database.
namespace Globals {

std::string GetMaintCrop(const std::string& cropName);
std::string GetDoubleCrop(const std::string& cropName);
bool IsDoubleCrop(const std::string& cropName);
double GetLegumePct(const std::string& cropName);
std::string GetShortCropName(const std::string& cropName);
std::string GetAcreageCategory(const std::string& cropName);

}  // namespace Globals
