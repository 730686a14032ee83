#pragma once

#include <cstdint>
#include <string>

class CPlan;

// What one application of a source of the given plan would supply, in
// pounds per acre, without adding it to any season plan.
namespace Globals {

// An application not made: when, of which manure storage or biosolid, how,
// and how much per acre.
struct SourceApplication {
    std::int32_t year = 0;
    std::string season;
    std::string source;
    std::string method;
    double amount = 0;
};

// Pounds per acre of each nutrient.
struct AppliedNPK {
    double n = 0;
    double p2o5 = 0;
    double k2o = 0;
};

AppliedNPK CalcManureAppliedNPK(const CPlan& plan, const SourceApplication& app);
// No date enters a biosolid's nutrients.
AppliedNPK CalcBiosolidAppliedNPK(const CPlan& plan, const SourceApplication& app);
// Either of the two, by what the source is in the plan.
AppliedNPK CalcAppliedNPK(const CPlan& plan, const SourceApplication& app);

}  // namespace Globals
