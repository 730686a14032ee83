#pragma once

#include <cstdint>
#include <string>

class CPlan;

// What one application of a source of the given plan would supply, in
// pounds per acre, without adding it to any season plan.
namespace Globals {

void CalcManureAppliedNPK(const CPlan& plan, std::int32_t year, const std::string& season,
                          const std::string& manureName, const std::string& method, double amount, double& n,
                          double& p2o5, double& k2o);
// No date enters a biosolid's nutrients.
void CalcBiosolidAppliedNPK(const CPlan& plan, const std::string& biosolidName, const std::string& method,
                            double amount, double& n, double& p2o5, double& k2o);
// Either of the two, by what the name is in the plan.
void CalcAppliedNPK(const CPlan& plan, std::int32_t year, const std::string& season,
                    const std::string& manureOrBiosolidName, const std::string& method, double amount, double& n,
                    double& p2o5, double& k2o);

}  // namespace Globals
