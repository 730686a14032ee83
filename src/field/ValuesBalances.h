#pragma once

#include <cstdint>
#include <string>

// Credits, P2O5 removal values and the older lime equations of the Values
// module.
namespace Values {

// N the crop credits to the next crop, by the crop's legume policy; a
// negative yield stands for a crop grown before the plan.
double LookupLegumeValue(const std::string& cropName, double pctLegume, double yield);
// Residual N of manure applied before the plan; 0 after the third year.
double CalcResidualNFromFieldHistory(double tkn, double nh4, const std::string& frequency, double avgRate,
                                     std::int32_t yearsSinceApp);
// Removal value and code of a crop: a user-defined crop gives its removal
// multiplier with code "Y".
void GetP2O5Removal(const std::string& cropName, double& removal, std::string& removalCode);

// Lime class of a target pH: 0 nearest 6.8, 1 nearest 6.2, 2 nearest 5.8.
std::int32_t ClassifyTargetpH(double targetpH);
// "Clayey" 0, "Sandy" 1, "Loamy" 2.
std::int32_t TextureType(const std::string& limeTexture);
// Tons of lime per acre by soil pH, texture type and lime class; 0 for
// another class.
double CalcNeededLime(double soilpH, std::int32_t textureType, std::int32_t limeClass);

}  // namespace Values
