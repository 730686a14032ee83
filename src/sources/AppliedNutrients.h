#pragma once

#include <cstdint>
#include <string>

// What one application of a source of the current plan would supply, in
// pounds per acre, without adding it to any season plan.
namespace Globals {

void CalcManureAppliedNPK(std::int32_t year, const std::string& season, const std::string& manureName,
                          const std::string& method, double amount, double& n, double& p2o5, double& k2o);
// No date enters a biosolid's nutrients.
void CalcBiosolidAppliedNPK(const std::string& biosolidName, const std::string& method, double amount, double& n,
                            double& p2o5, double& k2o);
// Either of the two, by what the name is in the current plan.
void CalcAppliedNPK(std::int32_t year, const std::string& season, const std::string& manureOrBiosolidName,
                    const std::string& method, double amount, double& n, double& p2o5, double& k2o);

}  // namespace Globals
