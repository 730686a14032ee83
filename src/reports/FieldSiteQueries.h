#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field/Field.h"

// A field's erosion factors in the order the field gives them out.
using FieldErosionFactors = ErosionFactors;

// What the farm summary and the productivity report ask a field about its
// site, soil loss, phosphorus index and environmental sensitivity. The
// reports ask the field model through the installed queries; tests install
// their own.
class IFieldSiteQueries {
public:
    virtual ~IFieldSiteQueries() = default;
    // The field's slope class ("A" to "F").
    virtual std::string CalcFieldSlopeInfo(const CField& field) = 0;
    virtual double CalcAvgLeachingIndex(const CField& field) = 0;
    // The hydrologic group letter nearest to the county's leaching indexes.
    virtual std::string ConvertLIToHydroGroup(double leachingIndex, const std::string& countyName) = 0;
    virtual std::vector<std::string> BuildConservationPracticeList(const CField& field) = 0;
    virtual double GetRiparianBuffWidth(const CField& field) = 0;
    virtual double GetDistToStream(const CField& field) = 0;
    // Renews the field's phosphorus-index calculation log.
    virtual double CalcAvgPIndex(CField& field) = 0;
    virtual FieldErosionFactors GetErosionFactors(const CField& field) = 0;
    // Empty for a field that is not sensitive; else the heading sentence
    // followed by the reasons.
    virtual std::vector<std::string> CheckWarnings(const CField& field) = 0;
    // Field risk codes 0 to 6.
    virtual std::vector<std::int32_t> BuildProdReportRisks(const CField& field) = 0;
    virtual std::string GetPredominantSoilSeries(const CField& field) = 0;
};

namespace Reports {
// The queries in force.
IFieldSiteQueries& FieldSiteQueries();
// Installs queries (not owned); nullptr restores the field model's own.
void InstallFieldSiteQueries(IFieldSiteQueries* queries);
}  // namespace Reports
