#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The application summary by plan year as the plan's walk hands it over: a
// tree year > crop > tract > field > applications, each list in the order
// of addition. One year record per year; crop, tract and field names are
// unique within their parent (exact comparison).

struct AppReportManureAppRec {
    double amount = 0;
    std::string units;
    std::string manureName;
    std::string season;
    std::string method;
};

struct AppReportCommAppRec {
    double Namt = 0;
    double Pamt = 0;
    double Kamt = 0;
    std::string season;
    std::string method;
};

struct AppReportLimeAppRec {
    double amount = 0;
    std::string season;
};

struct AppReportFieldRec {
    std::string fieldName;
    double acres = 0;
    std::vector<AppReportManureAppRec> manureApps;
    std::vector<AppReportCommAppRec> commApps;
    std::vector<AppReportLimeAppRec> limeApps;
};

struct AppReportTractRec {
    std::string tractName;
    std::vector<AppReportFieldRec> fields;
};

struct AppReportCropRec {
    std::string cropName;
    std::vector<AppReportTractRec> tracts;
};

struct AppReportYearRec {
    std::int32_t planYear = 0;
    std::vector<AppReportCropRec> crops;
};

class CAppReportData;

// Rows of the application summary that the walk hands down: a plan year, a
// crop of it, a tract growing the crop and a field of the tract. A child is
// added to the row that holds it; a row names its record by its keys.
class AppReportFieldRow {
public:
    void AddManureApp(AppReportManureAppRec app) const;
    void AddCommercialApp(AppReportCommAppRec app) const;
    void AddLimeApp(const std::string& season, double amount) const;

private:
    friend class AppReportTractRow;
    AppReportFieldRow(CAppReportData& report, std::int32_t planYear, std::string cropName, std::string tractName,
                      std::string fieldName)
        : m_report(&report),
          m_planYear(planYear),
          m_cropName(std::move(cropName)),
          m_tractName(std::move(tractName)),
          m_fieldName(std::move(fieldName)) {}
    CAppReportData* m_report;
    std::int32_t m_planYear;
    std::string m_cropName, m_tractName, m_fieldName;
};

class AppReportTractRow {
public:
    AppReportFieldRow AddField(const std::string& fieldName, double acres) const;

private:
    friend class AppReportCropRow;
    AppReportTractRow(CAppReportData& report, std::int32_t planYear, std::string cropName, std::string tractName)
        : m_report(&report), m_planYear(planYear), m_cropName(std::move(cropName)), m_tractName(std::move(tractName)) {}
    CAppReportData* m_report;
    std::int32_t m_planYear;
    std::string m_cropName, m_tractName;
};

class AppReportCropRow {
public:
    AppReportTractRow AddTract(const std::string& tractName) const;

private:
    friend class AppReportYearRow;
    AppReportCropRow(CAppReportData& report, std::int32_t planYear, std::string cropName)
        : m_report(&report), m_planYear(planYear), m_cropName(std::move(cropName)) {}
    CAppReportData* m_report;
    std::int32_t m_planYear;
    std::string m_cropName;
};

class AppReportYearRow {
public:
    AppReportCropRow AddCrop(const std::string& cropName) const;

private:
    friend class CAppReportData;
    AppReportYearRow(CAppReportData& report, std::int32_t planYear) : m_report(&report), m_planYear(planYear) {}
    CAppReportData* m_report;
    std::int32_t m_planYear;
};

// The collected data of the application summary by plan year. Each Add
// fails (with its sentence) on a missing parent record or a duplicate.
class CAppReportData {
public:
    // A new year record, as the row its crops are added to.
    AppReportYearRow AddYear(std::int32_t planYear);

    // The same by keys.
    void AddYearRecord(std::int32_t planYear);
    void AddCrop(std::int32_t planYear, const std::string& cropName);
    void AddTract(std::int32_t planYear, const std::string& cropName, const std::string& tractName);
    void AddField(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                  const std::string& fieldName, double acres);
    void AddManureApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                      const std::string& fieldName, AppReportManureAppRec app);
    void AddCommercialApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                          const std::string& fieldName, AppReportCommAppRec app);
    void AddLimeApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                    const std::string& fieldName, const std::string& season, double amount);

    const std::vector<AppReportYearRec>& Years() const { return m_years; }

private:
    // -1 when there is none.
    std::int32_t FindYearRecord(std::int32_t planYear) const;
    // The field record, or the failure of the first level missing.
    AppReportFieldRec& FieldRecord(const char* source, std::int32_t planYear, const std::string& cropName,
                                   const std::string& tractName, const std::string& fieldName,
                                   const char* const (&messages)[4]);

    std::vector<AppReportYearRec> m_years;
    // The field record found last: a field's applications come one after
    // another. Any record added forgets it (the vectors may move).
    struct LastField {
        std::int32_t planYear = 0;
        std::string cropName, tractName, fieldName;
        AppReportFieldRec* record = nullptr;
    } m_lastField;
};
