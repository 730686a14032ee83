/*
 * Collects the balance sheet's tract, field, year, crop and application records in nested vectors
 * and hands back the position of each new record. Every lookup walks down from the tract: Tract,
 * Field, Year and Crop each check their own index before the next level is reached. A bad position
 * therefore fails with the source of the first level that does not exist. The row types wrap these
 * positions, so a caller appends children through the parent's row instead of carrying four
 * indices. A separate note list numbers the distinct note texts of one tract and is cleared
 * between tracts.
 */
#include "JobSheetData.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"

#include <limits>
#include <utility>

namespace {

// Bounds-checked element access: a negative index, or one at or past the end, raises a
// subscript-out-of-range failure tagged with source. For a two-item vector, index 2 fails and
// index 1 returns the second item.
template <class T>
T& At(std::vector<T>& items, std::int32_t index, const char* source) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, source);
    }
    return items[static_cast<std::size_t>(index)];
}

// Position of the last element as a 32-bit index. It is called right after a push_back, so it is
// the new record's position: the third record appended returns 2. A vector larger than the int32
// range raises an overflow instead of wrapping.
template <class T>
std::int32_t LastIndex(const std::vector<T>& items, const char* source) {
    if (items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, source);
    }
    return static_cast<std::int32_t>(items.size()) - 1;
}

// The note texts in list order; the application records keep these strings, not the note objects.
std::vector<std::string> NoteTexts(const NoteList& notes) {
    std::vector<std::string> texts;
    texts.reserve(notes.size());
    for (const auto& note : notes) texts.push_back(note->GetText());
    return texts;
}

}  // namespace

void CJobSheetData::SetPlanData(const std::string& planName, const std::string& plannerName, std::int32_t startYear,
                                const std::string& startSeason, std::int32_t lastYear, const std::string& lastSeason) {
    m_planName = planName;
    m_plannerName = plannerName;
    m_startYear = startYear;
    m_startSeason = startSeason;
    m_lastYear = lastYear;
    m_lastSeason = lastSeason;
}

JobSheetTractRec& CJobSheetData::Tract(std::int32_t tractIndex) { return At(m_tracts, tractIndex, "CJobSheet.Tract"); }

// Checks the tract index before the field index, so Field(5, 0) on a sheet with two tracts fails
// under the tract's source, not the field's.
JobSheetFieldRec& CJobSheetData::Field(std::int32_t tractIndex, std::int32_t fieldIndex) {
    return At(Tract(tractIndex).fields, fieldIndex, "CJobSheet.Field");
}

JobSheetYearRec& CJobSheetData::Year(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex) {
    return At(Field(tractIndex, fieldIndex).years, yearIndex, "CJobSheet.Year");
}

JobSheetCropRec& CJobSheetData::Crop(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex,
                                     std::int32_t cropIndex) {
    JobSheetYearRec& year = Year(tractIndex, fieldIndex, yearIndex);
    // Bounded by numCrops, which AddCropRecord raises in step with each crop it appends, so
    // numCrops and crops.size() stay equal.
    if (cropIndex < 0 || cropIndex >= year.numCrops) {
        RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CJobSheet.Crop");
    }
    return year.crops[static_cast<std::size_t>(cropIndex)];
}

std::int32_t CJobSheetData::AddTractRecord(const std::string& tractName, const std::string& fsaNumber,
                                           const std::string& location) {
    constexpr const char* kProc = "CJobSheet.AddTractRecord";
    try {
        // A new tract starts with no fields; its position is returned so AddTract can wrap it in a
        // row.
        m_tracts.push_back({tractName, fsaNumber, location, {}});
        return LastIndex(m_tracts, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a tract record to the job sheet data",
                {"tractName", tractName, "fsaNumber", fsaNumber, "location", location});
    }
}

std::int32_t CJobSheetData::AddFieldRecord(std::int32_t tractIndex, const std::string& fieldName,
                                           const std::string& fsaNumber, const std::string& modeText, double totalAcres,
                                           double usableAcres, double P2O5RemBalance, double P2O5NetBalance) {
    constexpr const char* kProc = "CJobSheet.AddFieldRecord";
    try {
        // Fails before anything is appended when the tract index names no tract, so a bad index
        // leaves every list unchanged.
        auto& fields = Tract(tractIndex).fields;
        fields.push_back({fieldName, fsaNumber, modeText, totalAcres, usableAcres, P2O5RemBalance, P2O5NetBalance, {}});
        return LastIndex(fields, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a field record to the job sheet data",
                {"tractIndex", tractIndex, "fieldName", fieldName, "fsaNumber", fsaNumber, "totalAcres", totalAcres,
                 "usableAcres", usableAcres, "P2O5RemBalance", P2O5RemBalance});
    }
}

std::int32_t CJobSheetData::AddYearRecord(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t year) {
    constexpr const char* kProc = "CJobSheet.AddYearRecord";
    try {
        auto& years = Field(tractIndex, fieldIndex).years;
        // Only the year number is set; the record starts with no crops and numCrops at 0.
        JobSheetYearRec record;
        record.yearNum = year;
        years.push_back(std::move(record));
        return LastIndex(years, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a year record to the job sheet data",
                {"tractIndex", tractIndex, "fieldIndex", fieldIndex, "year", year});
    }
}

std::int32_t CJobSheetData::AddCropRecord(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex,
                                          const JobSheetCropRec& crop) {
    constexpr const char* kProc = "CJobSheet.AddCropRecord";
    try {
        JobSheetYearRec& year = Year(tractIndex, fieldIndex, yearIndex);
        // Four slots a year; there is no fifth.
        if (year.numCrops >= JobSheetYearRec::kMaxCrops) RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, kProc);
        // The crop is copied whole and then adjusted in place: the name gets its marker and any
        // applications that came with the argument are dropped. Applications are added only
        // through AddManureRecord and AddCommercialAppRecord.
        JobSheetCropRec& slot = year.crops.emplace_back(crop);
        // Example: a crop named Corn with needsLimeWarning set is stored as "Corn *"; without the
        // flag it stays "Corn".
        slot.cropName = crop.needsLimeWarning ? crop.cropName + " *" : crop.cropName;
        slot.manureApps.clear();
        slot.commApps.clear();
        // Post-increment returns the count before this crop, which is the new crop's position. The
        // first crop gives 0 and leaves numCrops at 1, and a fifth attempt finds numCrops at 4 and
        // fails above.
        return year.numCrops++;
    } catch (...) {
        Rethrow(
            kProc, "There was a problem adding a crop record to the job sheet data",
            {"tractIndex", tractIndex,     "fieldIndex",   fieldIndex,        "yearIndex",      yearIndex,
             "cropName",   crop.cropName,  "neededN",      crop.neededN,      "neededP",        crop.neededP,
             "neededK",    crop.neededK,   "legumeCredit", crop.legumeCredit, "residualCredit", crop.residualCredit,
             "netN",       crop.netN,      "netP",         crop.netP,         "netK",           crop.netK,
             "plantYear",  crop.plantYear, "plantSeason",  crop.plantSeason,  "P2O5RemovalSum", crop.P2O5RemovalSum});
    }
}

std::int32_t CJobSheetData::AddManureRecord(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex,
                                            std::int32_t cropIndex, JobSheetManureAppRec app, const NoteList& notes) {
    constexpr const char* kProc = "CJobSheet.AddManureRecord";
    try {
        auto& apps = Crop(tractIndex, fieldIndex, yearIndex, cropIndex).manureApps;
        // Any notes already in app are replaced by the texts of notes, in their order.
        app.notes = NoteTexts(notes);
        apps.push_back(std::move(app));
        return LastIndex(apps, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a manure record to the job sheet data",
                {"tractIndex",
                 tractIndex,
                 "fieldIndex",
                 fieldIndex,
                 "yearIndex",
                 yearIndex,
                 "cropIndex",
                 cropIndex,
                 "manureOrBiosolidName",
                 app.manureOrBiosolidName,
                 "appYear",
                 app.appYear,
                 "appSeason",
                 app.appSeason,
                 "method",
                 app.method,
                 "amount",
                 app.amount,
                 "units",
                 app.units,
                 "appliedN",
                 app.appliedN,
                 "appliedP",
                 app.appliedP,
                 "appliedK",
                 app.appliedK});
    }
}

std::int32_t CJobSheetData::AddCommercialAppRecord(std::int32_t tractIndex, std::int32_t fieldIndex,
                                                   std::int32_t yearIndex, std::int32_t cropIndex,
                                                   JobSheetCommAppRec app, const NoteList& notes) {
    constexpr const char* kProc = "CJobSheet.AddCommercialAppRecord";
    try {
        // Same path as AddManureRecord: the crop is looked up through all four indices, so any bad
        // index fails before the append.
        auto& apps = Crop(tractIndex, fieldIndex, yearIndex, cropIndex).commApps;
        app.notes = NoteTexts(notes);
        apps.push_back(std::move(app));
        return LastIndex(apps, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem adding a commercial application record to the job sheet",
                {"tractIndex", tractIndex, "fieldIndex", fieldIndex, "yearIndex", yearIndex, "cropIndex", cropIndex,
                 "appYear", app.appYear, "appMethod", app.appMethod, "appliedN", app.appliedN, "appliedP", app.appliedP,
                 "appliedK", app.appliedK});
    }
}

// Appends the tract and returns a row holding a pointer to this sheet and the new tract's
// position, so the sheet must outlive the row.
JobSheetTractRow CJobSheetData::AddTract(const std::string& tractName, const std::string& fsaNumber,
                                         const std::string& location) {
    return {*this, AddTractRecord(tractName, fsaNumber, location)};
}

// Each Add on a row appends through the sheet, using the row's stored positions plus the new
// record's position. The returned child row therefore carries one more index than its parent.
JobSheetFieldRow JobSheetTractRow::AddField(const std::string& fieldName, const std::string& fsaNumber,
                                            const std::string& modeText, double totalAcres, double usableAcres,
                                            double P2O5RemBalance, double P2O5NetBalance) const {
    return {*m_sheet, m_tract,
            m_sheet->AddFieldRecord(m_tract, fieldName, fsaNumber, modeText, totalAcres, usableAcres, P2O5RemBalance,
                                    P2O5NetBalance)};
}

JobSheetYearRow JobSheetFieldRow::AddYear(std::int32_t year) const {
    return {*m_sheet, m_tract, m_field, m_sheet->AddYearRecord(m_tract, m_field, year)};
}

JobSheetCropRow JobSheetYearRow::AddCrop(const JobSheetCropRec& crop) const {
    return {*m_sheet, m_tract, m_field, m_year, m_sheet->AddCropRecord(m_tract, m_field, m_year, crop)};
}

// Applications are leaves: nothing is added below them, so no row is returned and the position is
// discarded.
void JobSheetCropRow::AddManure(JobSheetManureAppRec app, const NoteList& notes) const {
    m_sheet->AddManureRecord(m_tract, m_field, m_year, m_crop, std::move(app), notes);
}

void JobSheetCropRow::AddCommercialApp(JobSheetCommAppRec app, const NoteList& notes) const {
    m_sheet->AddCommercialAppRecord(m_tract, m_field, m_year, m_crop, std::move(app), notes);
}

// Emptying the list restarts numbering at 1 for the next tract.
void CJobSheetData::InitializeNoteList() {
    try {
        m_noteList.clear();
    } catch (...) {
        Rethrow("JobSheet.InitializeNoteList", "There was an unexpected error while clearing job sheet note data");
    }
}

std::int32_t CJobSheetData::AddNoteToList(const std::string& noteText) {
    constexpr const char* kProc = "JobSheet.AddNoteToList";
    try {
        // Linear search: a text already listed gets back its existing number, which is its 0-based
        // position plus 1. Adding "A", "B", then "A" returns 1, 2, 1.
        for (std::size_t i = 0; i < m_noteList.size(); ++i) {
            if (m_noteList[i] == noteText) return static_cast<std::int32_t>(i) + 1;
        }
        // The cap applies only to new texts, so repeating a listed text still succeeds when the
        // list already holds kMaxNotes entries.
        if (m_noteList.size() >= static_cast<std::size_t>(kMaxNotes)) {
            RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, kProc);
        }
        m_noteList.push_back(noteText);
        // After the append, the size is the new text's 1-based number.
        return static_cast<std::int32_t>(m_noteList.size());
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while adding notes to the Job sheet", {"noteText", noteText});
    }
}
