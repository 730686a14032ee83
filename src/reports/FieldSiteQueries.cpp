/*
 * Adapts the field model to IFieldSiteQueries and lets another implementation take its place. Each
 * query of the adapter forwards to CField or to Values. For the field calls that fill a vector
 * together with a count, the adapter cuts the vector to that count before returning it.
 * FieldSiteQueries() hands out the installed object when one is set and the built-in adapter
 * otherwise. InstallFieldSiteQueries only stores the pointer, so the installed object must outlive
 * every report that asks through it.
 */
#include "FieldSiteQueries.h"

#include "refdata/Values.h"

namespace {

// The field model's own answers.
class CFieldModelSiteQueries final : public IFieldSiteQueries {
public:
    std::string CalcFieldSlopeInfo(const CField& field) override { return field.CalcFieldSlopeInfo(); }
    double CalcAvgLeachingIndex(const CField& field) override { return field.CalcAvgLeachingIndex(); }
    std::string ConvertLIToHydroGroup(double leachingIndex, const std::string& countyName) override {
        return Values::ConvertLIToHydroGroup(leachingIndex, countyName);
    }
    std::vector<std::string> BuildConservationPracticeList(const CField& field) override {
        // The field fills the vector and reports in count how many entries hold practices; the
        // resize below makes the returned size equal that count.
        std::vector<std::string> names;
        std::int32_t count = 0;
        field.BuildConservationPracticeList(names, count);
        names.resize(static_cast<std::size_t>(count));
        return names;
    }
    double GetRiparianBuffWidth(const CField& field) override { return field.GetRiparianBuffWidth(); }
    double GetDistToStream(const CField& field) override { return field.GetDistToStream(); }
    double CalcAvgPIndex(CField& field) override { return field.CalcAvgPIndex(); }
    FieldErosionFactors GetErosionFactors(const CField& field) override { return field.GetErosionFactors(); }
    std::vector<std::string> CheckWarnings(const CField& field) override {
        std::vector<std::string> reasons;
        std::int32_t count = 0;
        field.CheckWarnings(reasons, count);
        reasons.resize(static_cast<std::size_t>(count));
        return reasons;
    }
    std::vector<std::int32_t> BuildProdReportRisks(const CField& field) override {
        std::vector<std::int32_t> codes;
        std::int32_t count = 0;
        field.BuildProdReportRisks(codes, count);
        codes.resize(static_cast<std::size_t>(count));
        return codes;
    }
    std::string GetPredominantSoilSeries(const CField& field) override { return field.GetPredominantSoilSeries(); }
};

// The default answers, alive for the whole program, so FieldSiteQueries() can always return a
// reference.
CFieldModelSiteQueries g_fieldModelQueries;
// Null means nothing is installed and the default adapter is in force; it is never owned or
// deleted here.
IFieldSiteQueries* g_installed = nullptr;

}  // namespace

namespace Reports {

// Looked up on every call, so an install or a reset takes effect at the next query.
IFieldSiteQueries& FieldSiteQueries() { return g_installed != nullptr ? *g_installed : g_fieldModelQueries; }

void InstallFieldSiteQueries(IFieldSiteQueries* queries) { g_installed = queries; }

}  // namespace Reports
