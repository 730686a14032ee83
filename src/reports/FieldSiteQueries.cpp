#include "FieldSiteQueries.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "field/Field.h"

namespace {

// The field model answers these through its site, erosion and
// phosphorus-index operations; until they are in place every question fails
// with a clear sentence, so no report shows invented figures.
class CFieldModelSiteQueries final : public IFieldSiteQueries {
public:
    std::string CalcFieldSlopeInfo(const CField& field) override { Missing("CalcFieldSlopeInfo", field); }
    double CalcAvgLeachingIndex(const CField& field) override { Missing("CalcAvgLeachingIndex", field); }
    std::string ConvertLIToHydroGroup(double, const std::string&) override {
        Unavailable("Values.ConvertLIToHydroGroup");
    }
    std::vector<std::string> BuildConservationPracticeList(const CField& field) override {
        Missing("BuildConservationPracticeList", field);
    }
    double GetRiparianBuffWidth(const CField& field) override { Missing("GetRiparianBuffWidth", field); }
    double GetDistToStream(const CField& field) override { Missing("GetDistToStream", field); }
    double CalcAvgPIndex(CField& field) override { Missing("CalcAvgPIndex", field); }
    FieldErosionFactors GetErosionFactors(const CField& field) override { Missing("GetErosionFactors", field); }
    std::vector<std::string> CheckWarnings(const CField& field) override { Missing("CheckWarnings", field); }
    std::vector<std::int32_t> BuildProdReportRisks(const CField& field) override {
        Missing("BuildProdReportRisks", field);
    }
    std::string GetPredominantSoilSeries(const CField& field) override { Missing("GetPredominantSoilSeries", field); }

private:
    [[noreturn]] static void Missing(const std::string& operation, const CField& field) {
        Unavailable("CField." + operation + " (" + field.GetFieldName() + ")");
    }
    [[noreturn]] static void Unavailable(const std::string& operation) {
        Globals::g_logFile.RaiseRunTimeError(
            "Reports.FieldSiteQueries",
            "The site and environmental data of fields are not available yet: " + operation);
    }
};

CFieldModelSiteQueries g_fieldModelQueries;
IFieldSiteQueries* g_installed = nullptr;

}  // namespace

namespace Reports {

IFieldSiteQueries& FieldSiteQueries() { return g_installed != nullptr ? *g_installed : g_fieldModelQueries; }

void InstallFieldSiteQueries(IFieldSiteQueries* queries) { g_installed = queries; }

}  // namespace Reports
