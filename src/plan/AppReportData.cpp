/*
 * Builds the application summary tree one record at a time, from the keyed Add methods or from the
 * row objects that wrap them. Each Add finds its parent levels: years by index scan, and crops,
 * tracts and fields by name. It refuses a missing parent or a duplicate by raising a run-time
 * error through the global log. That error is caught and rethrown with the procedure name, a user
 * sentence and the key pairs. Applications are attached to a field located by FieldRecord, which
 * caches the last field found. Every structural Add clears that cache because growing a vector can
 * move the records under it.
 */
#include "AppReportData.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

#include <algorithm>

using Globals::g_logFile;

namespace {

// Names are unique in their list (the adds refuse a second), so the search
// from the end finds the same record, and the one being filled at once.
template <class T, class Name>
T* FindByName(std::vector<T>& items, Name T::*member, const std::string& name) {
    // item.*member reads whichever name member the caller passed, e.g.
    // &AppReportCropRec::cropName. &*it turns the reverse iterator into a pointer to that element,
    // which stays valid only until its vector next grows.
    const auto it = std::find_if(items.rbegin(), items.rend(), [&](const T& item) { return item.*member == name; });
    return it == items.rend() ? nullptr : &*it;
}

}  // namespace

// Returns an index rather than a pointer, so callers re-index m_years each time and never hold a
// year address across a push_back.
std::int32_t CAppReportData::FindYearRecord(std::int32_t planYear) const {
    for (std::size_t i = 0; i < m_years.size(); ++i) {
        if (m_years[i].planYear == planYear) return static_cast<std::int32_t>(i);
    }
    return -1;
}

void CAppReportData::AddYearRecord(std::int32_t planYear) {
    constexpr const char* kProc = "CAppReport.AddYearRecord";
    try {
        // A refused duplicate lands in the catch below before m_years changes, so a failed call
        // leaves the tree as it was.
        if (FindYearRecord(planYear) >= 0) {
            g_logFile.RaiseRunTimeError(kProc, "Cannot add more than one year record for " + std::to_string(planYear) +
                                                   " to the application summary report.");
        }
        // Cleared before push_back because a new year can reallocate m_years, moving every crop,
        // tract and field beneath it and leaving the cached field pointer dangling.
        m_lastField.record = nullptr;
        m_years.push_back({planYear, {}});
    } catch (...) {
        // Every failure in the try, including the refusal above, leaves through here carrying this
        // procedure name, the user sentence and the key pairs.
        Rethrow(kProc, "There was a problem adding a new year record to the application summary report",
                {"planYear", planYear});
    }
}

void CAppReportData::AddCrop(std::int32_t planYear, const std::string& cropName) {
    constexpr const char* kProc = "CAppReport.AddCrop";
    try {
        const std::int32_t yearIndex = FindYearRecord(planYear);
        if (yearIndex < 0) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "There is no application summary record for year " + std::to_string(planYear));
        }
        // This reference survives the push_back below, which grows this crop list, not m_years.
        auto& crops = m_years[static_cast<std::size_t>(yearIndex)].crops;
        // Crop names need only be unique within one year; the same crop may appear under several
        // years.
        if (FindByName(crops, &AppReportCropRec::cropName, cropName)) {
            g_logFile.RaiseRunTimeError(kProc, "There is already an application summary record for " + cropName +
                                                   " in year " + std::to_string(planYear));
        }
        // A new crop can move this crop vector and every tract and field inside it, so the cached
        // pointer goes.
        m_lastField.record = nullptr;
        crops.push_back({cropName, {}});
    } catch (...) {
        Rethrow(kProc,
                "There was a problem adding an application summary record for " + cropName + " in " +
                    std::to_string(planYear),
                {"planYear", planYear, "cropName", cropName});
    }
}

void CAppReportData::AddTract(std::int32_t planYear, const std::string& cropName, const std::string& tractName) {
    constexpr const char* kProc = "CAppReport.AddTract";
    try {
        const std::int32_t yearIndex = FindYearRecord(planYear);
        if (yearIndex < 0) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "There is no application summary record for year " + std::to_string(planYear));
        }
        AppReportCropRec* crop =
            FindByName(m_years[static_cast<std::size_t>(yearIndex)].crops, &AppReportCropRec::cropName, cropName);
        if (!crop) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is no application summary record for " + cropName + " in " + std::to_string(planYear));
        }
        // Tract names are checked only within this crop, so one tract name may recur under other
        // crops or years.
        if (FindByName(crop->tracts, &AppReportTractRec::tractName, tractName)) {
            g_logFile.RaiseRunTimeError(
                kProc, "Cannot add application summary record for tract " + tractName + " more than once.");
        }
        // The tract push_back can relocate this crop's fields, hence the reset.
        m_lastField.record = nullptr;
        crop->tracts.push_back({tractName, {}});
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a tract record to the application summary",
                {"planYear", planYear, "cropName", cropName, "tractName", tractName});
    }
}

// source is the calling Add's procedure name, so the raised error names the method that asked.
// messages supplies one sentence per level.
AppReportFieldRec& CAppReportData::FieldRecord(const char* source, std::int32_t planYear, const std::string& cropName,
                                               const std::string& tractName, const std::string& fieldName,
                                               const char* const (&messages)[4]) {
    LastField& last = m_lastField;
    // Fast path for consecutive applications to one field. Every structural Add nulls record, so a
    // non-null record still points at a live element.
    if (last.record && last.planYear == planYear && last.fieldName == fieldName && last.tractName == tractName &&
        last.cropName == cropName) {
        return *last.record;
    }
    // Slow path raises messages[i] for the first level missing. For example, a known year and crop
    // with an unknown tract raises messages[2].
    const std::int32_t yearIndex = FindYearRecord(planYear);
    if (yearIndex < 0) g_logFile.RaiseRunTimeError(source, messages[0]);
    AppReportCropRec* crop =
        FindByName(m_years[static_cast<std::size_t>(yearIndex)].crops, &AppReportCropRec::cropName, cropName);
    if (!crop) g_logFile.RaiseRunTimeError(source, messages[1]);
    AppReportTractRec* tract = FindByName(crop->tracts, &AppReportTractRec::tractName, tractName);
    if (!tract) g_logFile.RaiseRunTimeError(source, messages[2]);
    AppReportFieldRec* field = FindByName(tract->fields, &AppReportFieldRec::fieldName, fieldName);
    if (!field) g_logFile.RaiseRunTimeError(source, messages[3]);
    // The keys are copied into the cache so later comparisons do not depend on the caller's
    // strings.
    last = LastField{planYear, cropName, tractName, fieldName, field};
    return *field;
}

void CAppReportData::AddField(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                              const std::string& fieldName, double acres) {
    constexpr const char* kProc = "CAppReport.AddField";
    try {
        const std::int32_t yearIndex = FindYearRecord(planYear);
        // AddField uses its own sentences instead of kFindingMessages, and it ignores the cache
        // because it must see the tract's current fields.
        if (yearIndex < 0) g_logFile.RaiseRunTimeError(kProc, "No matching application summary year record.");
        AppReportCropRec* crop =
            FindByName(m_years[static_cast<std::size_t>(yearIndex)].crops, &AppReportCropRec::cropName, cropName);
        if (!crop) g_logFile.RaiseRunTimeError(kProc, "No matching application summary crop record.");
        AppReportTractRec* tract = FindByName(crop->tracts, &AppReportTractRec::tractName, tractName);
        if (!tract) g_logFile.RaiseRunTimeError(kProc, "No matching application summary tract record.");
        if (FindByName(tract->fields, &AppReportFieldRec::fieldName, fieldName)) {
            g_logFile.RaiseRunTimeError(kProc, "Duplicate application summary field record.");
        }
        // The field push_back can move the field vector that the cache may point into.
        m_lastField.record = nullptr;
        tract->fields.push_back({fieldName, acres, {}, {}, {}});
    } catch (...) {
        Rethrow(kProc, "There was a problem adding field data to the application summary",
                {"planYear", planYear, "cropName", cropName, "tractName", tractName, "fieldName", fieldName, "acres",
                 acres});
    }
}

namespace {
// Indexed by the level that is missing: 0 year, 1 crop, 2 tract, 3 field.
constexpr const char* kFindingMessages[4] = {
    "Failed finding application summary year record.", "Failed finding application summary crop record.",
    "Failed finding application summary tract record.", "Failed finding application summary field record."};
// The same four levels in AddLimeApp's wording.
constexpr const char* kLimeMessages[4] = {"failed to find year record", "failed to find crop record",
                                          "failed to find tract record", "failed to find field record"};
}  // namespace

void CAppReportData::AddManureApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                                  const std::string& fieldName, AppReportManureAppRec app) {
    constexpr const char* kProc = "CAppReport.AddManureApp";
    try {
        // FieldRecord raises inside the try, so a missing level is rethrown with this procedure's
        // context. Appending an application changes no vector the cache points into, so the cache
        // stays valid.
        FieldRecord(kProc, planYear, cropName, tractName, fieldName, kFindingMessages)
            .manureApps.push_back(std::move(app));
    } catch (...) {
        // When FieldRecord fails, app has not yet been moved from, because std::move only takes
        // effect inside push_back, so its values reach the log intact.
        Rethrow(
            kProc, "There was a problem adding an application summary manure application record",
            {"planYear", planYear, "cropName", cropName, "tractName", tractName, "fieldName", fieldName, "season",
             app.season, "amount", app.amount, "units", app.units, "manureName", app.manureName, "method", app.method});
    }
}

void CAppReportData::AddCommercialApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                                      const std::string& fieldName, AppReportCommAppRec app) {
    constexpr const char* kProc = "CAppReport.AddCommercialApp";
    try {
        FieldRecord(kProc, planYear, cropName, tractName, fieldName, kFindingMessages)
            .commApps.push_back(std::move(app));
    } catch (...) {
        Rethrow(kProc, "There was a problem adding an application summary commercial application record",
                {"planYear", planYear, "cropName", cropName, "tractName", tractName, "fieldName", fieldName, "Namt",
                 app.Namt, "Pamt", app.Pamt, "Kamt", app.Kamt, "season", app.season, "method", app.method});
    }
}

void CAppReportData::AddLimeApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                                const std::string& fieldName, const std::string& season, double amount) {
    constexpr const char* kProc = "CAppReport.AddLimeApp";
    try {
        FieldRecord(kProc, planYear, cropName, tractName, fieldName, kLimeMessages)
            .limeApps.push_back({amount, season});
    } catch (...) {
        // No user sentence is given here; only the procedure name and the key pairs accompany the
        // error.
        Rethrow(kProc, "",
                {"planYear", planYear, "cropName", cropName, "tractName", tractName, "fieldName", fieldName, "season",
                 season, "amount", amount});
    }
}

// The returned row keeps a pointer to this report, so the report must outlive every row derived
// from it.
AppReportYearRow CAppReportData::AddYear(std::int32_t planYear) {
    AddYearRecord(planYear);
    return {*this, planYear};
}

// Rows carry keys, not record pointers, so they stay usable after later adds move the vectors.
// Each call still runs the keyed method's full checks.
AppReportCropRow AppReportYearRow::AddCrop(const std::string& cropName) const {
    m_report->AddCrop(m_planYear, cropName);
    return {*m_report, m_planYear, cropName};
}

AppReportTractRow AppReportCropRow::AddTract(const std::string& tractName) const {
    m_report->AddTract(m_planYear, m_cropName, tractName);
    return {*m_report, m_planYear, m_cropName, tractName};
}

// The field row returned is where that field's manure, commercial and lime applications are added.
AppReportFieldRow AppReportTractRow::AddField(const std::string& fieldName, double acres) const {
    m_report->AddField(m_planYear, m_cropName, m_tractName, fieldName, acres);
    return {*m_report, m_planYear, m_cropName, m_tractName, fieldName};
}

// Each application goes through FieldRecord, so successive calls on one row hit the cached field
// unless a structural add came in between.
void AppReportFieldRow::AddManureApp(AppReportManureAppRec app) const {
    m_report->AddManureApp(m_planYear, m_cropName, m_tractName, m_fieldName, std::move(app));
}

void AppReportFieldRow::AddCommercialApp(AppReportCommAppRec app) const {
    m_report->AddCommercialApp(m_planYear, m_cropName, m_tractName, m_fieldName, std::move(app));
}

void AppReportFieldRow::AddLimeApp(const std::string& season, double amount) const {
    m_report->AddLimeApp(m_planYear, m_cropName, m_tractName, m_fieldName, season, amount);
}
