/*
 * Builds the nested year, season, manure and application records of the spreading summary. Records
 * are found by linear exact-match searches that stop at the first match, and the IfNeeded methods
 * append only when that search fails. Through SpreadYearRow, a caller must add the year and then
 * the season before any application, because each deeper level raises a runtime error when the
 * level above is missing. Each application is given a running total of rate times acres for its
 * source within its season.
 */
#include "SpreadReportData.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "field/Crop.h"
#include "field/Field.h"

#include <utility>

using Globals::g_logFile;

// A linear scan that returns -1 when the year is absent. A year added twice is found at its first
// record, so the later record is never reached.
std::int32_t CSpreadReportData::FindYearRecord(std::int32_t planYear) const {
    try {
        for (std::size_t i = 0; i < m_years.size(); ++i) {
            if (m_years[i].planYear == planYear) return static_cast<std::int32_t>(i);
        }
        return -1;
    } catch (...) {
        Rethrow("CSpreadReport.FindYearRecord",
                "There was a problem finding data for year " + std::to_string(planYear) + " in the spreading summary",
                {"planYear", planYear});
    }
}

// The returned pointer is into the year's seasons vector, so the next season appended to that year
// invalidates it.
SpreadSeasonRec* CSpreadReportData::FindSeasonRecord(std::int32_t planYear, const std::string& season) {
    const std::int32_t yearIndex = FindYearRecord(planYear);
    if (yearIndex < 0) return nullptr;
    for (auto& record : m_years[static_cast<std::size_t>(yearIndex)].seasons) {
        if (record.season == season) return &record;
    }
    return nullptr;
}

// Returns null when the year, the season or the manure is missing. The pointer follows the same
// lifetime rule as FindSeasonRecord.
SpreadManureRec* CSpreadReportData::FindManureRecord(std::int32_t planYear, const std::string& season,
                                                     const std::string& manureName) {
    SpreadSeasonRec* seasonRec = FindSeasonRecord(planYear, season);
    if (!seasonRec) return nullptr;
    for (auto& record : seasonRec->manures) {
        if (record.manureName == manureName) return &record;
    }
    return nullptr;
}

void CSpreadReportData::AddYearRecord(std::int32_t planYear) {
    try {
        // Appends without checking whether the year is already present.
        m_years.push_back({planYear, {}});
    } catch (...) {
        Rethrow(
            "CSpreadReport.AddYearRecord",
            "There was a problem adding a record for year " + std::to_string(planYear) + " to the spreading summary",
            {"planYear", planYear});
    }
}

void CSpreadReportData::AddSeasonRecordIfNeeded(std::int32_t planYear, const std::string& season) {
    constexpr const char* kProc = "CSpreadReport.AddSeasonRecordIfNeeded";
    try {
        const std::int32_t yearIndex = FindYearRecord(planYear);
        // A missing year is reported through the log file's runtime error instead of being
        // created.
        if (yearIndex < 0) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is no year record for " + std::to_string(planYear) + " in the spreading summary data.");
        }
        // Appends only a season not already present, so repeated calls for the same season add
        // nothing.
        if (!FindSeasonRecord(planYear, season)) {
            m_years[static_cast<std::size_t>(yearIndex)].seasons.push_back({season, {}});
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a season record to the spreading summary",
                {"planYear", planYear, "season", season});
    }
}

void CSpreadReportData::AddManureRecordIfNeeded(std::int32_t planYear, const std::string& season,
                                                const std::string& manureName) {
    constexpr const char* kProc = "CSpreadReport.AddManureRecordIfNeeded";
    try {
        SpreadSeasonRec* seasonRec = FindSeasonRecord(planYear, season);
        if (!seasonRec) {
            g_logFile.RaiseRunTimeError(kProc, "There is no season record in the spreading summary for " + season +
                                                   "-" + std::to_string(planYear));
        }
        // seasonRec is used right after the lookup, before anything else is appended to that
        // year's seasons.
        if (!FindManureRecord(planYear, season, manureName)) seasonRec->manures.push_back({manureName, {}});
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a manure record to the spreading summary",
                {"planYear", planYear, "season", season, "manureName", manureName});
    }
}

void CSpreadReportData::AddAppRecord(std::int32_t planYear, const std::string& season, const std::string& manureName,
                                     SpreadAppRec app) {
    constexpr const char* kProc = "CSpreadReport.AddAppRecord";
    try {
        SpreadManureRec* manure = FindManureRecord(planYear, season, manureName);
        if (!manure) {
            g_logFile.RaiseRunTimeError(kProc, "There is no record for " + manureName + " in " + season + "-" +
                                                   std::to_string(planYear) + " in the spreading summary.");
        }
        // Example: a source's first application at rate 10 on 5 acres gives 50, and a second at
        // rate 4 on 20 acres gives 50 + 80 = 130. Any runningTotal in the argument is replaced.
        const double previous = manure->apps.empty() ? 0 : manure->apps.back().runningTotal;
        app.runningTotal = previous + app.rate * app.acres;
        manure->apps.push_back(std::move(app));
    } catch (...) {
        Rethrow(kProc, "There was a problem adding an application record to the spreading summary",
                {"planYear", planYear, "season", season, "manureName", manureName});
    }
}

void CSpreadReportData::BuildAppRecord(std::int32_t planYear, const std::string& season, const CField& field,
                                       const CCrop* crop, const ManureOrBiosolidApp& app) {
    try {
        std::string name, method, units;
        double amount = 0;
        std::int32_t appId = -1;
        // Both application kinds fill the same GetAppData outputs. Only name, amount and units are
        // used below, and name is the manure key.
        std::visit([&](const auto* application) { application->GetAppData(name, method, amount, units, appId); }, app);
        const std::string cropName = crop ? crop->GetCropName() : std::string();
        // The season record must already exist, added by the field through its row first;
        // otherwise this raises.
        AddManureRecordIfNeeded(planYear, season, name);
        AddAppRecord(planYear, season, name,
                     {.rate = amount,
                      .units = units,
                      .tractName = field.GetTractName(),
                      .fieldName = field.GetFieldName(),
                      .acres = field.GetUsableAcres(),
                      .cropName = cropName});
    } catch (...) {
        Rethrow("CSpreadReport.BuildAppRecord",
                "There was a problem building an application record for the spreading summary",
                {"planYear", planYear, "season", season});
    }
}

// The row holds a pointer to this report and the plan year. It must not outlive the report, but it
// stays valid as m_years grows because it looks the year up by key.
SpreadYearRow CSpreadReportData::AddYear(std::int32_t planYear) {
    AddYearRecord(planYear);
    return {*this, planYear};
}

void SpreadYearRow::AddSeasonRecordIfNeeded(const std::string& season) const {
    m_report->AddSeasonRecordIfNeeded(m_planYear, season);
}

void SpreadYearRow::BuildAppRecord(const std::string& season, const CField& field, const CCrop* crop,
                                   const ManureOrBiosolidApp& app) const {
    // Forwards with the row's plan year, so the same season-before-application order applies.
    m_report->BuildAppRecord(m_planYear, season, field, crop, app);
}
