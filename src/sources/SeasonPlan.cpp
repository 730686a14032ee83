/*
 * Keeps a field's plan for one year and season as four owned lists of applications, plus one id
 * counter shared by all four. The Add methods build an application, take the next id, link manure
 * and biosolid applications back to this plan and compute their nutrients. The Add...Object
 * methods adopt ready-made objects instead, as Clone does. Queries walk the lists in insertion
 * order to find by id, sum amounts and nutrients with each running total checked by FiniteResult,
 * or build the pointer lists and parallel summary arrays used by callers. Most methods wrap their
 * body and rethrow any failure with the method name, year and season.
 */
#include "SeasonPlan.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "sources/FiniteResult.h"

#include <algorithm>
#include <limits>

using Globals::g_logFile;

namespace {

// Removes the first application of the list with the id; false when none has it.
template <class List>
bool RemoveFirstWithId(List& apps, std::int32_t appId) {
    // find_if stops at the first match, so if ids repeat (the Add...Object methods keep whatever
    // id an object carries), only the earliest one is erased.
    const auto it = std::find_if(apps.begin(), apps.end(), [&](const auto& app) { return app->GetAppId() == appId; });
    if (it == apps.end()) return false;
    // Erasing destroys the owned object, so any raw pointer handed out earlier for it by the
    // getters below no longer points to a live application.
    apps.erase(it);
    return true;
}

// The return type is the list's raw element pointer, e.g. CManureApp* for a ManureAppList. It is
// found by a linear scan, and null comes back when no id matches.
template <class List>
auto FindFirstWithId(const List& apps, std::int32_t appId) -> decltype(apps.front().get()) {
    for (const auto& app : apps) {
        if (app->GetAppId() == appId) return app.get();
    }
    return nullptr;
}

}  // namespace

// The season is stored as given. Stored application nutrients are not recomputed here;
// CalcAllManureAppNutrients and CalcAllBiosolidAppNutrients do that.
void CSeasonPlan::SetData(std::int32_t year, const std::string& season) {
    m_Year = year;
    m_Season = season;
}

void CSeasonPlan::GetDate(std::int32_t& year, std::string& season) const {
    year = m_Year;
    season = m_Season;
}

std::int32_t CSeasonPlan::GetNextAppId() {
    // Checked before the increment because incrementing the signed maximum would overflow. Below
    // it, a counter of 5 returns 5 and leaves 6.
    if (m_NextAppId == std::numeric_limits<std::int32_t>::max()) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, "CSeasonPlan.GetNextAppId");
    }
    return m_NextAppId++;
}

void CSeasonPlan::AddManureApp(const std::string& manureStorageName, const std::string& appMethod, double appAmount) {
    try {
        // The application is pushed only after SetData, the id, the owner link and CalcNPK all
        // succeed. A failure therefore leaves the list unchanged, though the id it took is not
        // given back.
        auto app = std::make_unique<CManureApp>();
        app->SetData(manureStorageName, appMethod, appAmount);
        app->SetId(GetNextAppId());
        app->SetOwner(this);
        // Nutrients are computed for this plan's current year and season, after the owner link is
        // set.
        app->CalcNPK(m_Year, m_Season);
        m_ManureApps.push_back(std::move(app));
    } catch (...) {
        Rethrow("CSeasonPlan.AddManureApp", "There was an unexpected problem adding the manure application ",
                {"manureStorageName", manureStorageName, "appMethod", appMethod, "appAmount", appAmount, "m_Year",
                 m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::AddBiosolidApp(const std::string& biosolidName, const std::string& appMethod, double appAmount) {
    try {
        auto app = std::make_unique<CBiosolidApp>();
        app->SetAppData(biosolidName, appMethod, appAmount);
        app->SetId(GetNextAppId());
        app->SetOwner(this);
        app->CalcNPK();
        // Read before the move on the next line, which leaves app empty.
        const double lime = app->GetAppliedLime();
        m_BiosolidApps.push_back(std::move(app));
        // The lime application is added after the biosolid one, so it takes the following id. For
        // example, a biosolid application with id 7 and applied lime 1.5 adds a lime application
        // of 1.5 flagged as from a biosolid with id 8. If this call fails, the biosolid
        // application stays in the list.
        if (lime > 0) AddLimeApplication(lime, true);
    } catch (...) {
        Rethrow("CSeasonPlan.AddBiosolidApp", "There was a problem adding the biosolid application to " + DateText(),
                {"biosolidName", biosolidName, "appMethod", appMethod, "appAmount", appAmount, "m_Year", m_Year,
                 "m_Season", m_Season});
    }
}

void CSeasonPlan::AddCommercialApp(const std::string& method, double n, double p2o5, double k2o) {
    try {
        auto app = std::make_unique<CComFertilizerApp>();
        // Commercial applications get an id but no owner link and no nutrient calculation; their
        // N, P2O5 and K2O are stored as given.
        app->SetData(method, n, p2o5, k2o);
        app->SetId(GetNextAppId());
        m_CommercialApps.push_back(std::move(app));
    } catch (...) {
        Rethrow(
            "CSeasonPlan.AddCommercialApp",
            "There was a problem adding the new commercial application at " + std::to_string(m_Year) + "-" + m_Season,
            {"method", method, "n", n, "p2o5", p2o5, "k2o", k2o, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::AddLimeApplication(double amount, bool fromBiosolid) {
    try {
        auto app = std::make_unique<CLimeApp>();
        // The lime application also gets no owner link; fromBiosolid only marks its origin.
        app->SetData(amount, fromBiosolid);
        app->SetId(GetNextAppId());
        m_LimeApps.push_back(std::move(app));
    } catch (...) {
        Rethrow("CSeasonPlan.AddLimeApplication", "There was a problem adding the lime application",
                {"amount", amount, "fromBiosolid", fromBiosolid, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::AddManureAppObject(std::unique_ptr<CManureApp> app) {
    if (!app) g_logFile.RaiseRunTimeError("CSeasonPlan.AddManureAppObject", "There is no manure application to add.");
    // The owner is reset to this plan, so a clone taken from another plan points here.
    app->SetOwner(this);
    m_ManureApps.push_back(std::move(app));
}

void CSeasonPlan::AddBiosolidAppObject(std::unique_ptr<CBiosolidApp> app) {
    if (!app) {
        g_logFile.RaiseRunTimeError("CSeasonPlan.AddBiosolidAppObject", "There is no biosolid application to add.");
    }
    app->SetOwner(this);
    m_BiosolidApps.push_back(std::move(app));
}

void CSeasonPlan::AddCommercialAppObject(std::unique_ptr<CComFertilizerApp> app) {
    if (!app) {
        g_logFile.RaiseRunTimeError("CSeasonPlan.AddCommercialAppObject", "There is no commercial application to add.");
    }
    // Unlike manure and biosolid objects, a commercial object gets no owner link.
    m_CommercialApps.push_back(std::move(app));
}

void CSeasonPlan::AddLimeAppObject(std::unique_ptr<CLimeApp> app) {
    if (!app) g_logFile.RaiseRunTimeError("CSeasonPlan.AddLimeAppObject", "There is no lime application to add.");
    m_LimeApps.push_back(std::move(app));
}

void CSeasonPlan::RemoveManureApp(std::int32_t appId) {
    // Kept in one constant so the inner error and the rethrow name the same method.
    constexpr const char* kProc = "CSeasonPlan.RemoveManureApp";
    try {
        if (!RemoveFirstWithId(m_ManureApps, appId)) {
            // This is raised inside the try, so the catch below rethrows it with the id and date
            // added.
            g_logFile.RaiseRunTimeError(kProc, "There is no matching manure application to remove.");
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem removing a manure application",
                {"appId", appId, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::RemoveBiosolidApp(std::int32_t appId) {
    constexpr const char* kProc = "CSeasonPlan.RemoveBiosolidApp";
    try {
        if (!RemoveFirstWithId(m_BiosolidApps, appId)) {
            g_logFile.RaiseRunTimeError(kProc, "There is no matching biosolid application to remove.");
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem removing a biosolid application",
                {"appId", appId, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::RemoveCommercialApp(std::int32_t appId) {
    try {
        // The result is ignored, so an unknown id removes nothing without failing.
        RemoveFirstWithId(m_CommercialApps, appId);
    } catch (...) {
        Rethrow("CSeasonPlan.RemoveCommercialApp",
                "There was a problem removing the commercial application from the plan",
                {"appId", appId, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::RemoveLimeApp(std::int32_t appId) {
    constexpr const char* kProc = "CSeasonPlan.RemoveLimeApp";
    try {
        // A lime application that came from a biosolid can be removed by itself; its biosolid
        // application stays.
        if (!RemoveFirstWithId(m_LimeApps, appId)) {
            g_logFile.RaiseRunTimeError(kProc, "No matching lime application was found in " + DateText());
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem removing the lime application",
                {"appId", appId, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::RemoveAllNutrientApps() {
    try {
        // The counter is left as it is, so applications added afterwards still get new, higher
        // ids.
        m_ManureApps.clear();
        m_BiosolidApps.clear();
        m_CommercialApps.clear();
        m_LimeApps.clear();
    } catch (...) {
        Rethrow("CSeasonPlan.RemoveAllNutrientApps", "Failed removing all nutrient applications from a season plan",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::PurgeManureBioAndCommApps() {
    try {
        // Lime stays, including lime applications added for biosolids that are removed here.
        m_ManureApps.clear();
        m_BiosolidApps.clear();
        m_CommercialApps.clear();
    } catch (...) {
        Rethrow("CSeasonPlan.PurgeManureBioAndCommApps", "Failed removing applications",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

CManureApp* CSeasonPlan::GetManureApp(std::int32_t manureAppId) const {
    try {
        // The pointer stays owned by this plan; it can change the application but must not outlive
        // its removal.
        return FindFirstWithId(m_ManureApps, manureAppId);
    } catch (...) {
        Rethrow("CSeasonPlan.GetManureApp", "There was a problem finding the manure application",
                {"manureAppId", manureAppId, "m_Year", m_Year, "m_Season", m_Season});
    }
}

CComFertilizerApp* CSeasonPlan::GetCommercialApp(std::int32_t commercialAppId) const {
    try {
        return FindFirstWithId(m_CommercialApps, commercialAppId);
    } catch (...) {
        Rethrow("CSeasonPlan.GetCommercialApp", "There was a problem finding the commercial application",
                {"commercialAppId", commercialAppId, "m_Year", m_Year, "m_Season", m_Season});
    }
}

CBiosolidApp* CSeasonPlan::GetBiosolidApp(std::int32_t biosolidAppId) const {
    try {
        return FindFirstWithId(m_BiosolidApps, biosolidAppId);
    } catch (...) {
        Rethrow("CSeasonPlan.GetBiosolidApp", "There was a problem getting the biosolid application",
                {"biosolidAppId", biosolidAppId, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetResidualForYear(std::int32_t yearAfterApp, double& residualN) const {
    constexpr const char* kProc = "CSeasonPlan.GetResidualForYear";
    try {
        // Manure and biosolid residuals are summed; commercial and lime applications are not
        // included.
        double sum = 0;
        for (const auto& app : m_ManureApps) {
            double residual = 0;
            app->GetResidualForYear(yearAfterApp, residual);
            sum = FiniteResult(sum + residual, kProc);
        }
        for (const auto& app : m_BiosolidApps) {
            double residual = 0;
            app->GetResidualForYear(yearAfterApp, residual);
            sum = FiniteResult(sum + residual, kProc);
        }
        // Written only after every addition succeeds, so on failure residualN keeps its previous
        // value.
        residualN = sum;
    } catch (...) {
        Rethrow(kProc, "There was a problem looking up nitrogen residuals",
                {"yearAfterApp", yearAfterApp, "m_Year", m_Year, "m_Season", m_Season});
    }
}

namespace {

// Accumulates N, P2O5 and K2O from any application type with GetAppliedNPK, checking each running
// total with FiniteResult. For example, applications of (10, 5, 3) and (20, 0, 4) sum to 30, 5 and
// 7.
struct NPKSum {
    double n = 0, p2o5 = 0, k2o = 0;
    template <class App>
    void Add(const App& app, const char* proc) {
        double an = 0, ap = 0, ak = 0;
        app.GetAppliedNPK(an, ap, ak);
        n = FiniteResult(n + an, proc);
        p2o5 = FiniteResult(p2o5 + ap, proc);
        k2o = FiniteResult(k2o + ak, proc);
    }
};

}  // namespace

void CSeasonPlan::GetManureAppliedNPK(double& n, double& p2o5, double& k2o) const {
    constexpr const char* kProc = "CSeasonPlan.GetManureAppliedNPK";
    try {
        NPKSum sum;
        for (const auto& app : m_ManureApps) sum.Add(*app, kProc);
        // Biosolid nutrients are counted together with manure in this total.
        for (const auto& app : m_BiosolidApps) sum.Add(*app, kProc);
        n = sum.n;
        p2o5 = sum.p2o5;
        k2o = sum.k2o;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating manure & biosolid applied nutrients",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetComAppliedNPK(double& n, double& p2o5, double& k2o) const {
    constexpr const char* kProc = "CSeasonPlan.GetComAppliedNPK";
    try {
        NPKSum sum;
        // Only commercial applications; manure and biosolid totals come from GetManureAppliedNPK.
        for (const auto& app : m_CommercialApps) sum.Add(*app, kProc);
        n = sum.n;
        p2o5 = sum.p2o5;
        k2o = sum.k2o;
    } catch (...) {
        Rethrow(kProc, "There was a problem reading fertilizer application amounts",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::CalcAppliedNPK(double& n, double& p2o5, double& k2o) const {
    constexpr const char* kProc = "CSeasonPlan.CalcAppliedNPK";
    try {
        NPKSum sum;
        // GetAllApplications lists manure, biosolid and commercial pointers, and std::visit calls
        // the matching NPKSum::Add for each type. Lime is excluded, so the result is the two
        // totals above summed in one pass.
        for (const NutrientApp& app : GetAllApplications()) {
            std::visit([&](const auto* a) { sum.Add(*a, kProc); }, app);
        }
        n = sum.n;
        p2o5 = sum.p2o5;
        k2o = sum.k2o;
    } catch (...) {
        Rethrow(kProc, "Failed calculating the applied nutrients in " + DateText(),
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetManureAmountApplied(const std::string& manureStoreName, double& amount) const {
    constexpr const char* kProc = "CSeasonPlan.GetManureAmountApplied";
    try {
        double sum = 0;
        for (const auto& app : m_ManureApps) {
            std::string storageName, method, units;
            double appAmount = 0;
            std::int32_t appId = 0;
            // All five outputs are filled, but only the storage name and amount are used. The name
            // must match exactly.
            app->GetAppData(storageName, method, appAmount, units, appId);
            if (storageName == manureStoreName) sum = FiniteResult(sum + appAmount, kProc);
        }
        amount = sum;
    } catch (...) {
        Rethrow(kProc, "There was a problem looking up the amount of " + manureStoreName + " applied in " + DateText(),
                {"manureStoreName", manureStoreName, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetBiosolidAmountApplied(const std::string& biosolidName, double& amount) const {
    constexpr const char* kProc = "CSeasonPlan.GetBiosolidAmountApplied";
    try {
        double sum = 0;
        for (const auto& app : m_BiosolidApps) {
            // Names match exactly; a name used by no application gives 0.
            if (app->GetBiosolidName() == biosolidName) sum = FiniteResult(sum + app->GetAmount(), kProc);
        }
        amount = sum;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem looking up the amount of biosolid " + biosolidName + " applied on " + DateText(),
                {"biosolidName", biosolidName, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::CalcTotalApplied(const std::string& manureName, double& totalApplied) const {
    constexpr const char* kProc = "CSeasonPlan.CalcTotalApplied";
    try {
        double sum = 0;
        for (const auto& app : m_ManureApps) {
            // Matches on GetManureName and GetAppAmount, unlike GetManureAmountApplied, which
            // reads the storage name and amount through GetAppData.
            if (app->GetManureName() == manureName) sum = FiniteResult(sum + app->GetAppAmount(), kProc);
        }
        totalApplied = sum;
    } catch (...) {
        Rethrow(kProc, "Failed calculating the total amount of " + manureName + " applied",
                {"manureName", manureName, "m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetAppliedLime(double& tons) const {
    constexpr const char* kProc = "CSeasonPlan.GetAppliedLime";
    try {
        double sum = 0;
        // Includes lime applications added for biosolids.
        for (const auto& app : m_LimeApps) sum = FiniteResult(sum + app->GetAmount(), kProc);
        tons = sum;
    } catch (...) {
        Rethrow(kProc, "There was a problem getting the lime applied in " + DateText(),
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetLargestLimeAppAmt(double& tons) const {
    try {
        double largest = 0;
        for (const auto& app : m_LimeApps) {
            // Starting from 0 means no lime applications, or none above 0, give 0.
            if (app->GetAmount() > largest) largest = app->GetAmount();
        }
        tons = largest;
    } catch (...) {
        Rethrow("CSeasonPlan.GetLargestLimeAppAmt", "Failed getting the largest lime application in a season plan",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::CalcLiquidAndSolidManureUsed(double& liquid, double& solid) const {
    // Delegates with a predicate that asks each application itself.
    CalcLiquidAndSolidManureUsed([](const CManureApp& app) { return app.IsLiquid(); }, liquid, solid);
}

void CSeasonPlan::CalcLiquidAndSolidManureUsed(const std::function<bool(const CManureApp& app)>& isLiquid,
                                               double& liquid, double& solid) const {
    constexpr const char* kProc = "CSeasonPlan.CalcLiquidAndSolidManureUsed";
    try {
        double liquidSum = 0;
        double solidSum = 0;
        // The units come from the storage: asked once for a run of one storage's applications.
        const std::string* storageName = nullptr;
        bool appIsLiquid = false;
        for (const auto& app : m_ManureApps) {
            // The predicate is asked only when the name differs from the previous application's.
            // Storages A, A, B, A ask three times (A, B, A), and the second A reuses the first
            // answer.
            if (storageName == nullptr || app->GetManureName() != *storageName) {
                appIsLiquid = isLiquid(*app);
                storageName = &app->GetManureName();
            }
            if (appIsLiquid) {
                liquidSum = FiniteResult(liquidSum + app->GetAppAmount(), kProc);
            } else {
                solidSum = FiniteResult(solidSum + app->GetAppAmount(), kProc);
            }
        }
        liquid = liquidSum;
        solid = solidSum;
    } catch (...) {
        Rethrow(kProc, "Failed calculating liquid and solid manure used", {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::CalcAllManureAppNutrients() {
    try {
        // Recomputes each manure application for the plan's current date, e.g. after SetData
        // changed it.
        for (const auto& app : m_ManureApps) app->CalcNPK(m_Year, m_Season);
    } catch (...) {
        Rethrow("CSeasonPlan.CalcAllManureAppNutrients",
                "There was a problem calculating the manure application nutrients in " + DateText(),
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::CalcAllBiosolidAppNutrients() {
    try {
        // Biosolid nutrients are recomputed without the plan's date.
        for (const auto& app : m_BiosolidApps) app->CalcNPK();
    } catch (...) {
        Rethrow("CSeasonPlan.CalcAllBiosolidAppNutrients",
                "There was a problem calculating the biosolid application nutrients for " + DateText(),
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

bool CSeasonPlan::IsManureUsed(const std::string& manureName) const {
    try {
        // Stops at the first exact name match; empty lists give false.
        return std::any_of(m_ManureApps.begin(), m_ManureApps.end(),
                           [&](const auto& app) { return app->GetManureName() == manureName; });
    } catch (...) {
        Rethrow("CSeasonPlan.IsManureUsed",
                "There was a problem checking if manure " + manureName + " is used in " + DateText(),
                {"manureName", manureName, "m_Year", m_Year, "m_Season", m_Season});
    }
}

bool CSeasonPlan::IsBiosolidUsed(const std::string& biosolidName) const {
    try {
        return std::any_of(m_BiosolidApps.begin(), m_BiosolidApps.end(),
                           [&](const auto& app) { return app->GetBiosolidName() == biosolidName; });
    } catch (...) {
        Rethrow("CSeasonPlan.IsBiosolidUsed",
                "There was a problem checking if biosolid " + biosolidName + " is applied on " + DateText(),
                {"biosolidName", biosolidName, "m_Year", m_Year, "m_Season", m_Season});
    }
}

std::vector<ManureOrBiosolidApp> CSeasonPlan::GetManureAndBiosolidApps() const {
    try {
        std::vector<ManureOrBiosolidApp> apps;
        // Non-owning pointers, valid until the application is removed or the plan is destroyed.
        for (const auto& app : m_ManureApps) apps.emplace_back(app.get());
        for (const auto& app : m_BiosolidApps) apps.emplace_back(app.get());
        return apps;
    } catch (...) {
        Rethrow("CSeasonPlan.GetManureAndBiosolidApps",
                "There was a problem getting manure and biosolid applications from a season plan",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

std::vector<NutrientApp> CSeasonPlan::GetAllApplications() const {
    try {
        std::vector<NutrientApp> apps;
        // The order is all manure, then all biosolid, then all commercial applications, each in
        // insertion order.
        for (const auto& app : m_ManureApps) apps.emplace_back(app.get());
        for (const auto& app : m_BiosolidApps) apps.emplace_back(app.get());
        for (const auto& app : m_CommercialApps) apps.emplace_back(app.get());
        return apps;
    } catch (...) {
        Rethrow("CSeasonPlan.GetAllApplications",
                "There was a problem getting application data for " + m_Season + "-" + std::to_string(m_Year),
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetAllManureApps(std::vector<CManureApp*>& apps) const {
    // Appends without clearing, so calls across several plans collect one combined list.
    for (const auto& app : m_ManureApps) apps.push_back(app.get());
}

void CSeasonPlan::GetAllBiosolidApps(std::vector<CBiosolidApp*>& apps) const {
    for (const auto& app : m_BiosolidApps) apps.push_back(app.get());
}

void CSeasonPlan::GetAllCommercialApps(std::vector<CComFertilizerApp*>& apps) const {
    for (const auto& app : m_CommercialApps) apps.push_back(app.get());
}

namespace {

// Rows of a manure or biosolid summary through each application's GetAppData.
template <class List>
void FillSourceSummary(const List& list, std::vector<std::string>& names, std::vector<std::string>& methods,
                       std::vector<double>& amounts, std::vector<std::string>& units, std::vector<std::int32_t>& appIds,
                       std::int32_t& count) {
    // count is set before the early return, so an empty list reports 0 and leaves the caller's
    // arrays untouched.
    count = static_cast<std::int32_t>(list.size());
    if (count < 1) return;
    // assign replaces any earlier contents and sizes every array to the list, so index i of each
    // array describes the same application.
    names.assign(list.size(), std::string());
    methods.assign(list.size(), std::string());
    amounts.assign(list.size(), 0.0);
    units.assign(list.size(), std::string());
    appIds.assign(list.size(), 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->GetAppData(names[i], methods[i], amounts[i], units[i], appIds[i]);
    }
}

}  // namespace

void CSeasonPlan::GetManureAppSummary(std::vector<std::string>& names, std::vector<std::string>& methods,
                                      std::vector<double>& amounts, std::vector<std::string>& units,
                                      std::vector<std::int32_t>& appIds, std::int32_t& count) const {
    try {
        FillSourceSummary(m_ManureApps, names, methods, amounts, units, appIds, count);
    } catch (...) {
        Rethrow("CSeasonPlan.GetManureAppSummary", "There was an unexpected problem reading manure application data",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetBiosolidAppSummary(std::vector<std::string>& names, std::vector<std::string>& methods,
                                        std::vector<double>& amounts, std::vector<std::string>& units,
                                        std::vector<std::int32_t>& appIds, std::int32_t& count) const {
    try {
        FillSourceSummary(m_BiosolidApps, names, methods, amounts, units, appIds, count);
    } catch (...) {
        Rethrow("CSeasonPlan.GetBiosolidAppSummary",
                "There was an unexpected problem reading biosolid application data",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetCommercialAppSummary(std::vector<std::string>& methods, std::vector<double>& n,
                                          std::vector<double>& p2o5, std::vector<double>& k2o,
                                          std::vector<std::int32_t>& appIds, std::int32_t& count) const {
    try {
        // Same pattern as FillSourceSummary, using the commercial application's own GetData
        // layout.
        count = static_cast<std::int32_t>(m_CommercialApps.size());
        if (count < 1) return;
        const std::size_t size = m_CommercialApps.size();
        methods.assign(size, std::string());
        n.assign(size, 0.0);
        p2o5.assign(size, 0.0);
        k2o.assign(size, 0.0);
        appIds.assign(size, 0);
        for (std::size_t i = 0; i < size; ++i) {
            m_CommercialApps[i]->GetData(methods[i], n[i], p2o5[i], k2o[i], appIds[i]);
        }
    } catch (...) {
        Rethrow(
            "CSeasonPlan.GetCommercialAppSummary",
            "There was a problem reading commercial application data for " + std::to_string(m_Year) + "-" + m_Season,
            {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::GetLimeAppSummary(std::vector<std::int32_t>& appIds, std::vector<double>& amounts,
                                    std::vector<bool>& fromBiosolid, std::int32_t& count) const {
    try {
        count = static_cast<std::int32_t>(m_LimeApps.size());
        if (count < 1) return;
        const std::size_t size = m_LimeApps.size();
        appIds.assign(size, 0);
        amounts.assign(size, 0.0);
        fromBiosolid.assign(size, false);
        for (std::size_t i = 0; i < size; ++i) {
            // std::vector<bool> elements are proxies that cannot bind to bool&, so each flag goes
            // through a local bool.
            bool flag = false;
            m_LimeApps[i]->GetData(appIds[i], amounts[i], flag);
            fromBiosolid[i] = flag;
        }
    } catch (...) {
        Rethrow("CSeasonPlan.GetLimeAppSummary", "There was a problem reading lime applications data",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

std::string CSeasonPlan::GetAppClue() const {
    try {
        // Commercial and lime applications are ignored. Two manure applications give the first
        // one's clue plus "+", one manure and one biosolid application do too, and one biosolid
        // application alone gives its clue without "+".
        if (!m_ManureApps.empty()) {
            std::string clue = m_ManureApps.front()->BuildClue();
            if (m_ManureApps.size() > 1 || !m_BiosolidApps.empty()) clue += "+";
            return clue;
        }
        if (!m_BiosolidApps.empty()) {
            std::string clue = m_BiosolidApps.front()->BuildClue();
            if (m_BiosolidApps.size() > 1) clue += "+";
            return clue;
        }
        return "*";
    } catch (...) {
        Rethrow("CSeasonPlan.GetAppClue", "There was a problem getting an application clue text for " + DateText(),
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

std::unique_ptr<CSeasonPlan> CSeasonPlan::Clone() const {
    try {
        auto copy = std::make_unique<CSeasonPlan>();
        copy->SetData(m_Year, m_Season);
        // The counter is copied before the objects are added. Because the Add...Object methods
        // take no ids, the copies keep their ids and the copy issues the same next id.
        copy->SetNextAppId(m_NextAppId);
        // AddManureAppObject relinks each cloned manure application to the copy. The copy itself
        // has no owning field until SetOwner is called.
        for (const auto& app : m_ManureApps) copy->AddManureAppObject(app->Clone());
        for (const auto& app : m_BiosolidApps) copy->AddBiosolidAppObject(app->Clone());
        for (const auto& app : m_CommercialApps) copy->AddCommercialAppObject(app->Clone());
        for (const auto& app : m_LimeApps) copy->AddLimeAppObject(app->Clone());
        return copy;
    } catch (...) {
        Rethrow("CSeasonPlan.Clone", "There was a problem cloning a season plan object",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

CPlan& CSeasonPlan::OwnerPlan(const char* source) const {
    // Without an owning field, the failure is reported under the caller's source name; otherwise
    // the field's own OwnerPlan is asked with that same source.
    if (m_field == nullptr)
        g_logFile.RaiseRunTimeError(source, "The season plan " + DateText() + " belongs to no plan.");
    return m_field->OwnerPlan(source);
}
