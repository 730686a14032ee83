/*
 * Keeps a field's historical biosolid applications. It can replace the list with one handed over
 * or with clones of another, and find the application at a year and season. Each method rethrows a
 * failure under its CField name.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

void FieldApplications::ReplaceHistBioApps(HistBioAppList histBioApps) {
    try {
        // Every entry is checked before the list is taken, so a null entry raises an error before
        // any move into the stored list.
        for (const auto& app : histBioApps) {
            if (!app) {
                Globals::g_logFile.RaiseRunTimeError("CField.ReplaceHistBioApps",
                                                     "The historical biosolid list has an empty entry.");
            }
        }
        m_HistBioApps = std::move(histBioApps);
    } catch (...) {
        Rethrow("CField.ReplaceHistBioApps", "Failed replacing historical biosolid applications",
                {"m_FieldName", Field().GetFieldName()});
    }
}

void FieldApplications::CopyHistoricalBiosolidApps(const HistBioAppList& histBioApps) {
    try {
        HistBioAppList copies;
        // Each entry is cloned into a local list, so a failed clone leaves the stored list
        // unchanged.
        for (const auto& app : histBioApps) copies.push_back(app->Clone());
        m_HistBioApps = std::move(copies);
    } catch (...) {
        Rethrow("CField.CopyHistoricalBiosolidApps", "Failed copying historical biosolid applications");
    }
}

CHistBioApp* FieldApplications::GetHistoricalBioAppAtDate(std::int32_t year, const std::string& season) const {
    try {
        for (const auto& app : m_HistBioApps) {
            std::int32_t appYear = 0;
            std::string appSeason;
            app->GetDate(appYear, appSeason);
            // The first application whose year and season both match is returned; the list keeps
            // ownership of it.
            if (appSeason == season && appYear == year) return app.get();
        }
        // No match, including an empty list, gives nullptr.
        return nullptr;
    } catch (...) {
        Rethrow("CField.GetHistoricalBioAppAtDate", "Failed finding historical application at date",
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}
