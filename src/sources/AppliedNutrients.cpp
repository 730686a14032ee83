#include "AppliedNutrients.h"

#include "core/LogFile.h"
#include "plan/Plan.h"
#include "sources/BiosolidApp.h"
#include "sources/ManureApp.h"

namespace Globals {

void CalcManureAppliedNPK(const CPlan& plan, std::int32_t year, const std::string& season,
                          const std::string& manureName, const std::string& method, double amount, double& n,
                          double& p2o5, double& k2o) {
    try {
        CManureApp app;
        app.SetData(manureName, method, amount);
        app.CalcNPK(plan, year, season);
        app.GetAppliedNPK(n, p2o5, k2o);
    } catch (...) {
        Rethrow("Globals.CalcManureAppliedNPK", "There was a problem calculating the nutrient value of an application",
                {"manureName", manureName, "method", method, "amount", amount, "year", year, "season", season});
    }
}

void CalcBiosolidAppliedNPK(const CPlan& plan, const std::string& biosolidName, const std::string& method,
                            double amount, double& n, double& p2o5, double& k2o) {
    try {
        CBiosolidApp app;
        app.SetAppData(biosolidName, method, amount);
        app.CalcNPK(plan);
        app.GetAppliedNPK(n, p2o5, k2o);
    } catch (...) {
        Rethrow("Globals.CalcBiosolidAppliedNPK",
                "There was a problem calculating a biosolid application's nutrient values",
                {"biosolidName", biosolidName, "method", method, "amount", amount});
    }
}

void CalcAppliedNPK(const CPlan& plan, std::int32_t year, const std::string& season,
                    const std::string& manureOrBiosolidName, const std::string& method, double amount, double& n,
                    double& p2o5, double& k2o) {
    constexpr const char* kProc = "Globals.CalcAppliedNPK";
    try {
        const SourceKind kind = plan.IDManureOrBiosolid(manureOrBiosolidName);
        if (kind == kManureSource) {
            CalcManureAppliedNPK(plan, year, season, manureOrBiosolidName, method, amount, n, p2o5, k2o);
        } else if (kind == kBiosolidSource) {
            CalcBiosolidAppliedNPK(plan, manureOrBiosolidName, method, amount, n, p2o5, k2o);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the nutrient value of an application",
                {"manureOrBiosolidName", manureOrBiosolidName, "method", method, "amount", amount, "year", year,
                 "season", season});
    }
}

}  // namespace Globals
