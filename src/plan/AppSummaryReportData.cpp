/*
 * Collects the application summary as a tree of dates, crops, tracts and fields, with manure,
 * commercial and lime applications under each field. Four indexes form a cursor. Each Add appends
 * under the current record of the level above, makes the new record current and clears the indexes
 * below it. Callers must therefore add a date, then a crop, a tract and a field, in that order,
 * before any application. The application Adds reach the field through CurField, and every Add
 * passes its failures on through Rethrow with its procedure name and arguments.
 */
#include "AppSummaryReportData.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

using Globals::g_logFile;

namespace {

// Appends the item and returns its index, which the cursor then keeps; with two items already
// there, the new one sits at index 2.
template <class T>
std::int32_t AppendIndex(std::vector<T>& items, T item) {
    items.push_back(std::move(item));
    return static_cast<std::int32_t>(items.size()) - 1;
}

}  // namespace

void CAppSummaryReportData::AddDateRec(std::int32_t planYear, const std::string& season) {
    try {
        // A date is the top level, so it needs no current record above it. Dates are not merged,
        // so adding the same year and season twice makes two records.
        m_curDate = AppendIndex(m_dates, AppSummaryDateRec{planYear, season, {}});
        // The new date has no crops yet: nothing below it is current.
        m_curCrop = m_curTract = m_curField = -1;
    } catch (...) {
        Rethrow("CAppSummaryReport.AddDateRec", "failed adding date record to report",
                {"planYear", planYear, "playSeason", season});
    }
}

void CAppSummaryReportData::AddCropRec(const std::string& cropName) {
    constexpr const char* kProc = "CAppSummaryReport.AddCropRec";
    try {
        // Checked before indexing, since index -1 would read out of range. The crop goes under
        // whichever date was added last.
        if (m_curDate < 0) g_logFile.RaiseRunTimeError(kProc, "Cannot add crop record without current date record");
        m_curCrop = AppendIndex(m_dates[static_cast<std::size_t>(m_curDate)].crops, AppSummaryCropRec{cropName, {}});
        // A new crop has no tracts, so the tract and field cursors must not keep pointing into the
        // previous crop.
        m_curTract = m_curField = -1;
    } catch (...) {
        Rethrow(kProc, "Failed adding crop record to the report", {"cropName", cropName});
    }
}

void CAppSummaryReportData::AddTractRec(const std::string& tractName) {
    constexpr const char* kProc = "CAppSummaryReport.AddTractRec";
    try {
        if (m_curDate < 0 || m_curCrop < 0) {
            g_logFile.RaiseRunTimeError(kProc, "Cannot add tract record without a current crop record.");
        }
        // A reference into the nested vectors, used at once before anything else is appended.
        auto& crop = m_dates[static_cast<std::size_t>(m_curDate)].crops[static_cast<std::size_t>(m_curCrop)];
        m_curTract = AppendIndex(crop.tracts, AppSummaryTractRec{tractName, {}});
        // The field cursor is cleared so that applications cannot land on a field of the previous
        // tract.
        m_curField = -1;
    } catch (...) {
        Rethrow(kProc, "Failed adding tract record to report", {"tractName", tractName});
    }
}

void CAppSummaryReportData::AddFieldRec(const std::string& fieldName, double acres) {
    constexpr const char* kProc = "CAppSummaryReport.AddFieldRec";
    try {
        if (m_curDate < 0 || m_curCrop < 0 || m_curTract < 0) {
            g_logFile.RaiseRunTimeError(kProc, "Cannot add field record without a current tract record");
        }
        auto& tract = m_dates[static_cast<std::size_t>(m_curDate)]
                          .crops[static_cast<std::size_t>(m_curCrop)]
                          .tracts[static_cast<std::size_t>(m_curTract)];
        AppSummaryFieldRec field;
        field.fieldName = fieldName;
        field.acres = acres;
        // The field becomes current. Nothing lies below it, so no cursor is cleared, and later
        // application records go to this field until another field, tract, crop or date is added.
        m_curField = AppendIndex(tract.fields, std::move(field));
    } catch (...) {
        Rethrow(kProc, "", {"fieldName", fieldName, "acres", acres});
    }
}

// Null when any of the four levels lacks a current record. The pointer refers into the vectors and
// holds only until the next record is appended, which can move them.
AppSummaryFieldRec* CAppSummaryReportData::CurField() {
    if (m_curDate < 0 || m_curCrop < 0 || m_curTract < 0 || m_curField < 0) return nullptr;
    return &m_dates[static_cast<std::size_t>(m_curDate)]
                .crops[static_cast<std::size_t>(m_curCrop)]
                .tracts[static_cast<std::size_t>(m_curTract)]
                .fields[static_cast<std::size_t>(m_curField)];
}

void CAppSummaryReportData::AddManureAppRecord(const std::string& manureName, double amount, const std::string& units,
                                               const std::string& method) {
    constexpr const char* kProc = "CAppSummaryReport.AddManureAppRecord";
    try {
        AppSummaryFieldRec* field = CurField();
        if (!field)
            g_logFile.RaiseRunTimeError(kProc, "Cannot add manure app record without valid current field record.");
        // The brace order follows the record's members: amount, units, manure name, method.
        field->manureApps.push_back({amount, units, manureName, method});
    } catch (...) {
        Rethrow(kProc, "Failed adding a manure app record to the application summary report",
                {"amt", amount, "units", units, "manureName", manureName, "method", method});
    }
}

void CAppSummaryReportData::AddCommercialAppRecord(double N, double P2O5, double K2O, const std::string& method) {
    constexpr const char* kProc = "CAppSummaryReport.AddCommercialAppRecord";
    try {
        AppSummaryFieldRec* field = CurField();
        if (!field)
            g_logFile.RaiseRunTimeError(kProc, "Cannot add commercial app to report without current field record");
        const AppSummaryCommAppRec app{N, P2O5, K2O, method};
        // The method is matched exactly and case-sensitively. Topdress and Sidedress share one
        // list and are told apart by the method kept in each record.
        if (method == "Broadcast") {
            field->broadcastApps.push_back(app);
        } else if (method == "Banded") {
            field->bandedApps.push_back(app);
        } else if (method == "Topdress" || method == "Sidedress") {
            field->dressApps.push_back(app);
        } else {
            // An unknown method stores nothing; the record built above is discarded.
            g_logFile.RaiseRunTimeError(kProc, "Invalid commercial application method: " + method);
        }
    } catch (...) {
        Rethrow(kProc, "", {"N", N, "P2O5", P2O5, "K2O", K2O, "method", method});
    }
}

void CAppSummaryReportData::AddLimeAppRecord(double tons) {
    constexpr const char* kProc = "CAppSummaryReport.AddLimeAppRecord";
    try {
        AppSummaryFieldRec* field = CurField();
        if (!field) g_logFile.RaiseRunTimeError(kProc, "Cannot add lime application without a current field record.");
        // Each lime application is stored as its bare tonnage.
        field->limeApps.push_back(tons);
    } catch (...) {
        Rethrow(kProc, "", {"tons", tons});
    }
}

std::string CAppSummaryReportData::GetCurCropName() const {
    // Both checks guard the indexing; with a date but no crop yet, the name is "".
    if (m_curDate < 0 || m_curCrop < 0) return "";
    return m_dates[static_cast<std::size_t>(m_curDate)].crops[static_cast<std::size_t>(m_curCrop)].cropName;
}

void CAppSummaryReportData::GetCurDate(std::int32_t& planYear, std::string& season) const {
    try {
        // With no date yet, planYear -1 and an empty season tell the caller there is none.
        if (m_curDate < 0) {
            planYear = -1;
            season.clear();
            return;
        }
        const auto& date = m_dates[static_cast<std::size_t>(m_curDate)];
        planYear = date.planYear;
        season = date.season;
    } catch (...) {
        Rethrow("CAppSummaryReport.GetCurDate", "");
    }
}
