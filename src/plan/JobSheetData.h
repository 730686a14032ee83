#pragma once

#include "sources/AppNotes.h"

#include <cstdint>
#include <string>
#include <vector>

// What the balance sheet shows, as the plan's walk hands it over: tracts,
// their fields, the plan years of each field, up to four crops a year and
// the manure, biosolid and commercial applications of each crop. Plain
// copies of the plan's values; records are only ever appended.

// One manure or biosolid application.
struct JobSheetManureAppRec {
    std::string manureOrBiosolidName{};
    std::string appSeason{};
    std::string method{};
    double amount = 0;
    std::string units{};
    double appliedN = 0;
    double appliedP = 0;
    double appliedK = 0;
    std::int32_t appYear = 0;
    std::vector<std::string> notes{};
};

// One commercial fertilizer application; it carries no season.
struct JobSheetCommAppRec {
    double appliedN = 0;
    double appliedP = 0;
    double appliedK = 0;
    std::string appMethod{};
    std::int32_t appYear = 0;
    std::vector<std::string> notes{};
};

struct JobSheetCropRec {
    // The short name, followed by " *" when the crop carries the lime warning.
    std::string cropName{};
    double neededN = 0;
    double neededP = 0;
    double neededK = 0;
    double legumeCredit = 0;
    double residualCredit = 0;
    // Balances before the crop's own commercial fertilizer.
    double netN = 0;
    double netP = 0;
    double netK = 0;
    std::string plantSeason{};
    std::int32_t plantYear = 0;
    // -1 on an N-based field.
    double P2O5RemovalSum = 0;
    bool needsLimeWarning = false;
    std::vector<JobSheetManureAppRec> manureApps{};
    std::vector<JobSheetCommAppRec> commApps{};
};

struct JobSheetYearRec {
    static constexpr std::int32_t kMaxCrops = 4;
    std::int32_t yearNum = 0;
    // Only the crops added: most years have one or two.
    std::vector<JobSheetCropRec> crops;
    std::int32_t numCrops = 0;
};

struct JobSheetFieldRec {
    std::string fieldName;
    std::string fsaNumber;
    // "N", "1P", "1.5P" or "0P".
    std::string modeText;
    double totalAcres = 0;
    double usableAcres = 0;
    // At most one of the two is non-zero; a negative one is an excess.
    double P2O5RemBalance = 0;
    double P2O5NetBalance = 0;
    std::vector<JobSheetYearRec> years;
};

struct JobSheetTractRec {
    std::string tractName;
    std::string fsaNumber;
    std::string location;
    std::vector<JobSheetFieldRec> fields;
};

class CJobSheetData;

// Rows of the balance sheet that the walk hands down: a tract, a field of it,
// a year of the field and a crop of the year. A child is added to the row
// that holds it, so no level passes on the positions of the levels above.
// A row names its record by place and stays good while records are appended.
class JobSheetCropRow {
public:
    void AddManure(JobSheetManureAppRec app, const NoteList& notes) const;
    void AddCommercialApp(JobSheetCommAppRec app, const NoteList& notes) const;

private:
    friend class JobSheetYearRow;
    JobSheetCropRow(CJobSheetData& sheet, std::int32_t tract, std::int32_t field, std::int32_t year, std::int32_t crop)
        : m_sheet(&sheet), m_tract(tract), m_field(field), m_year(year), m_crop(crop) {}
    CJobSheetData* m_sheet;
    std::int32_t m_tract, m_field, m_year, m_crop;
};

class JobSheetYearRow {
public:
    // The record's cropName is the plain short name; " *" is appended when it needs the lime warning.
    JobSheetCropRow AddCrop(const JobSheetCropRec& crop) const;

private:
    friend class JobSheetFieldRow;
    JobSheetYearRow(CJobSheetData& sheet, std::int32_t tract, std::int32_t field, std::int32_t year)
        : m_sheet(&sheet), m_tract(tract), m_field(field), m_year(year) {}
    CJobSheetData* m_sheet;
    std::int32_t m_tract, m_field, m_year;
};

class JobSheetFieldRow {
public:
    JobSheetYearRow AddYear(std::int32_t year) const;

private:
    friend class JobSheetTractRow;
    JobSheetFieldRow(CJobSheetData& sheet, std::int32_t tract, std::int32_t field)
        : m_sheet(&sheet), m_tract(tract), m_field(field) {}
    CJobSheetData* m_sheet;
    std::int32_t m_tract, m_field;
};

class JobSheetTractRow {
public:
    JobSheetFieldRow AddField(const std::string& fieldName, const std::string& fsaNumber, const std::string& modeText,
                              double totalAcres, double usableAcres, double P2O5RemBalance,
                              double P2O5NetBalance) const;

private:
    friend class CJobSheetData;
    JobSheetTractRow(CJobSheetData& sheet, std::int32_t tract) : m_sheet(&sheet), m_tract(tract) {}
    CJobSheetData* m_sheet;
    std::int32_t m_tract;
};

// The balance sheet's collected data and the note list that numbers a
// tract's application notes while the sheet is written. Indices are 0-based
// positions in the lists; an index naming no record fails with the
// operation's sentence, as does a fifth crop in one year.
class CJobSheetData {
public:
    static constexpr std::int32_t kMaxNotes = 50;

    void SetPlanData(const std::string& planName, const std::string& plannerName, std::int32_t startYear,
                     const std::string& startSeason, std::int32_t lastYear, const std::string& lastSeason);
    void SetFarmName(const std::string& farmName) { m_farmName = farmName; }

    // A new tract record, as the row its fields are added to.
    JobSheetTractRow AddTract(const std::string& tractName, const std::string& fsaNumber, const std::string& location);

    // The same by position.
    std::int32_t AddTractRecord(const std::string& tractName, const std::string& fsaNumber,
                                const std::string& location);
    std::int32_t AddFieldRecord(std::int32_t tractIndex, const std::string& fieldName, const std::string& fsaNumber,
                                const std::string& modeText, double totalAcres, double usableAcres,
                                double P2O5RemBalance, double P2O5NetBalance);
    std::int32_t AddYearRecord(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t year);
    // The record's cropName is the plain short name; " *" is appended when it needs the lime warning.
    std::int32_t AddCropRecord(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex,
                               const JobSheetCropRec& crop);
    std::int32_t AddManureRecord(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex,
                                 std::int32_t cropIndex, JobSheetManureAppRec app, const NoteList& notes);
    std::int32_t AddCommercialAppRecord(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex,
                                        std::int32_t cropIndex, JobSheetCommAppRec app, const NoteList& notes);

    const std::string& FarmName() const { return m_farmName; }
    const std::string& PlanName() const { return m_planName; }
    const std::string& PlannerName() const { return m_plannerName; }
    std::int32_t StartYear() const { return m_startYear; }
    const std::string& StartSeason() const { return m_startSeason; }
    std::int32_t LastYear() const { return m_lastYear; }
    const std::string& LastSeason() const { return m_lastSeason; }
    const std::vector<JobSheetTractRec>& Tracts() const { return m_tracts; }

    // The note list of the tract being written: equal texts share a number;
    // numbers run from 1 in order of first appearance. The 51st distinct
    // text fails.
    void InitializeNoteList();
    std::int32_t AddNoteToList(const std::string& noteText);
    const std::vector<std::string>& Notes() const { return m_noteList; }

private:
    JobSheetTractRec& Tract(std::int32_t tractIndex);
    JobSheetFieldRec& Field(std::int32_t tractIndex, std::int32_t fieldIndex);
    JobSheetYearRec& Year(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex);
    JobSheetCropRec& Crop(std::int32_t tractIndex, std::int32_t fieldIndex, std::int32_t yearIndex,
                          std::int32_t cropIndex);

    std::string m_farmName;
    std::string m_planName;
    std::string m_plannerName;
    std::int32_t m_startYear = 0;
    std::string m_startSeason;
    std::int32_t m_lastYear = 0;
    std::string m_lastSeason;
    std::vector<JobSheetTractRec> m_tracts;
    std::vector<std::string> m_noteList;
};
