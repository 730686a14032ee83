/*
 * Feeds a season plan's applications into three reports: a job sheet crop row, a field row of the
 * application summary, and the application summary report data. CSeasonPlan walks its manure,
 * biosolid and commercial lists in that order, and for the two summaries its lime list last, so
 * each report receives its records in that order. For the job sheet, each application builds its
 * own record; the plan passes its year, and its season to all but commercial applications. Every
 * step hands any failure to Rethrow with its own procedure name and message.
 */
#include "SeasonPlan.h"

#include "core/LogFile.h"
#include "plan/AppReportData.h"
#include "plan/AppSummaryReportData.h"
#include "plan/JobSheetData.h"

void CManureApp::BuildJobSheet(const JobSheetCropRow& row, std::int32_t year, const std::string& season) const {
    try {
        // The nutrient amounts start at zero and are filled by GetAppliedNPK through its reference
        // parameters.
        double n = 0, p2o5 = 0, k2o = 0;
        GetAppliedNPK(n, p2o5, k2o);
        // The name, method, amount and units come from the application's own members. Designated
        // initializers must follow the order in which the record's fields are declared, so a
        // reordered struct needs this list reordered too.
        row.AddManure({.manureOrBiosolidName = m_StorageName,
                       .appSeason = season,
                       .method = m_AppMethod,
                       .amount = m_Amount,
                       .units = GetUnits(),
                       .appliedN = n,
                       .appliedP = p2o5,
                       .appliedK = k2o,
                       .appYear = year},
                      GetNotes());
    } catch (...) {
        // The application's id goes with the message as a name and value pair.
        Rethrow("CManureApp.BuildJobSheet", "There was a problem adding a manure application to the job sheet",
                {"m_ManureAppId", m_ManureAppId});
    }
}

void CBiosolidApp::BuildJobSheet(const JobSheetCropRow& row, std::int32_t year, const std::string& season) const {
    try {
        std::string name, method, units;
        double amount = 0;
        std::int32_t appId = -1;
        // A biosolid application gets its name, method, amount and units from GetAppData rather
        // than from members.
        GetAppData(name, method, amount, units, appId);
        double n = 0, p2o5 = 0, k2o = 0;
        GetAppliedNPK(n, p2o5, k2o);
        row.AddManure({.manureOrBiosolidName = name,
                       .appSeason = season,
                       .method = method,
                       .amount = amount,
                       .units = units,
                       .appliedN = n,
                       .appliedP = p2o5,
                       .appliedK = k2o,
                       .appYear = year},
                      GetNotes());
    } catch (...) {
        Rethrow("CBiosolidApp.BuildJobSheet", "There was a problem adding a biosolid application to the job sheet");
    }
}

// Commercial applications take no season. Their N, P2O5 and K2O come from GetData, not
// GetAppliedNPK.
void CComFertilizerApp::BuildJobSheet(const JobSheetCropRow& row, std::int32_t year) const {
    try {
        std::string method;
        double n = 0, p2o5 = 0, k2o = 0;
        std::int32_t appId = -1;
        GetData(method, n, p2o5, k2o, appId);
        row.AddCommercialApp({.appliedN = n, .appliedP = p2o5, .appliedK = k2o, .appMethod = method, .appYear = year},
                             GetNotes());
    } catch (...) {
        Rethrow("CComFertilizerApp.BuildJobSheet",
                "There was a problem adding a commercial application to the job sheet");
    }
}

// Records are added manure first, then biosolid, then commercial, so the row lists them in that
// order.
void CSeasonPlan::BuildJobSheet(const JobSheetCropRow& row) const {
    try {
        for (const auto& app : m_ManureApps) {
            app->BuildJobSheet(row, m_Year, m_Season);
        }
        for (const auto& app : m_BiosolidApps) {
            app->BuildJobSheet(row, m_Year, m_Season);
        }
        for (const auto& app : m_CommercialApps) {
            app->BuildJobSheet(row, m_Year);
        }
    } catch (...) {
        // DateText names the plan's season in the message.
        Rethrow("CSeasonPlan.BuildJobSheet", "There was a problem adding " + DateText() + " to the job sheet");
    }
}

void CSeasonPlan::BuildAppSummary(const AppReportFieldRow& row) const {
    try {
        std::string name, method, units;
        double amount = 0;
        // These locals are shared by the manure and biosolid loops and then by the commercial
        // loop. Each record takes whatever GetAppData or GetData last wrote into them.
        std::int32_t appId = -1;
        for (const auto& app : m_ManureApps) {
            app->GetAppData(name, method, amount, units, appId);
            row.AddManureApp(
                {.amount = amount, .units = units, .manureName = name, .season = m_Season, .method = method});
        }
        // Biosolid applications go into the same manure list as manure applications, because both
        // use AddManureApp.
        for (const auto& app : m_BiosolidApps) {
            app->GetAppData(name, method, amount, units, appId);
            row.AddManureApp(
                {.amount = amount, .units = units, .manureName = name, .season = m_Season, .method = method});
        }
        for (const auto& app : m_CommercialApps) {
            // These are declared inside the loop, so they return to zero for each commercial
            // application.
            double n = 0, p2o5 = 0, k2o = 0;
            app->GetData(method, n, p2o5, k2o, appId);
            row.AddCommercialApp({.Namt = n, .Pamt = p2o5, .Kamt = k2o, .season = m_Season, .method = method});
        }
        // Lime appears only in the summaries, not in the job sheet. Each lime record carries the
        // plan's season and the applied amount.
        for (const auto& app : m_LimeApps) {
            row.AddLimeApp(m_Season, app->GetAmount());
        }
    } catch (...) {
        Rethrow("CSeasonPlan.BuildAppSummary",
                "There was a problem adding the applications of " + DateText() + " to the application summary");
    }
}

// This builds the same records as BuildAppSummary, but into report data that takes no season.
// Manure and biosolid records share AddManureAppRecord.
void CSeasonPlan::BuildAppSummary2(CAppSummaryReportData& report) const {
    try {
        std::string name, method, units;
        double amount = 0;
        std::int32_t appId = -1;
        for (const auto& app : m_ManureApps) {
            app->GetAppData(name, method, amount, units, appId);
            report.AddManureAppRecord(name, amount, units, method);
        }
        for (const auto& app : m_BiosolidApps) {
            app->GetAppData(name, method, amount, units, appId);
            report.AddManureAppRecord(name, amount, units, method);
        }
        for (const auto& app : m_CommercialApps) {
            double n = 0, p2o5 = 0, k2o = 0;
            app->GetData(method, n, p2o5, k2o, appId);
            report.AddCommercialAppRecord(n, p2o5, k2o, method);
        }
        for (const auto& app : m_LimeApps) report.AddLimeAppRecord(app->GetAmount());
    } catch (...) {
        Rethrow("CSeasonPlan.BuildAppSummary2",
                "There was a problem adding the applications of " + DateText() + " to the application summary");
    }
}
