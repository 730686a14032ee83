/*
 * Works out an application's N, P2O5 and K2O by building a throwaway application of the right
 * kind, letting it calculate against the plan and reading its results back, so no season plan is
 * touched.
 */
#include "AppliedNutrients.h"

#include "core/LogFile.h"
#include "plan/Plan.h"
#include "sources/BiosolidApp.h"
#include "sources/ManureApp.h"

namespace Globals {

AppliedNPK CalcManureAppliedNPK(const CPlan& plan, const SourceApplication& app) {
    try {
        // The object lives only in this call and belongs to no season plan, so everything it needs
        // comes from app and plan.
        CManureApp manure;
        manure.SetData(app.source, app.method, app.amount);
        manure.CalcNPK(plan, app.year, app.season);
        AppliedNPK npk;
        manure.GetAppliedNPK(npk.n, npk.p2o5, npk.k2o);
        return npk;
    } catch (...) {
        Rethrow("Globals.CalcManureAppliedNPK", "There was a problem calculating the nutrient value of an application",
                {"manureName", app.source, "method", app.method, "amount", app.amount, "year", app.year, "season",
                 app.season});
    }
}

AppliedNPK CalcBiosolidAppliedNPK(const CPlan& plan, const SourceApplication& app) {
    try {
        // CalcNPK(plan) is the form that needs no season plan, which this unattached object lacks.
        CBiosolidApp biosolid;
        biosolid.SetAppData(app.source, app.method, app.amount);
        biosolid.CalcNPK(plan);
        AppliedNPK npk;
        biosolid.GetAppliedNPK(npk.n, npk.p2o5, npk.k2o);
        return npk;
    } catch (...) {
        Rethrow("Globals.CalcBiosolidAppliedNPK",
                "There was a problem calculating a biosolid application's nutrient values",
                {"biosolidName", app.source, "method", app.method, "amount", app.amount});
    }
}

AppliedNPK CalcAppliedNPK(const CPlan& plan, const SourceApplication& app) {
    constexpr const char* kProc = "Globals.CalcAppliedNPK";
    try {
        const SourceKind kind = plan.IDManureOrBiosolid(app.source);
        if (kind == kManureSource) return CalcManureAppliedNPK(plan, app);
        if (kind == kBiosolidSource) return CalcBiosolidAppliedNPK(plan, app);
        // A source that is neither a manure storage nor a biosolid of the plan supplies zero of
        // each nutrient.
        return {};
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the nutrient value of an application",
                {"manureOrBiosolidName", app.source, "method", app.method, "amount", app.amount, "year", app.year,
                 "season", app.season});
    }
}

}  // namespace Globals
