#include "Field.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

void CField::ReplaceHistBioApps(HistBioAppList histBioApps) {
    try {
        for (const auto& app : histBioApps) {
            if (!app) {
                Globals::g_logFile.RaiseRunTimeError("CField.ReplaceHistBioApps",
                                                     "The historical biosolid list has an empty entry.");
            }
        }
        m_HistBioApps = std::move(histBioApps);
    } catch (...) {
        Rethrow("CField.ReplaceHistBioApps", "Failed replacing historical biosolid applications",
                {"m_FieldName", m_FieldName});
    }
}

void CField::CopyHistoricalBiosolidApps(const HistBioAppList& histBioApps) {
    try {
        HistBioAppList copies;
        for (const auto& app : histBioApps) copies.push_back(app->Clone());
        m_HistBioApps = std::move(copies);
    } catch (...) {
        Rethrow("CField.CopyHistoricalBiosolidApps", "Failed copying historical biosolid applications");
    }
}
