#pragma once

#include <cstdint>
#include <string>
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

// The collected data of the application summary by plan year. Each Add
// fails (with its sentence) on a missing parent record or a duplicate.
class CAppReportData {
public:
    void AddYearRecord(std::int32_t planYear);
    void AddCrop(std::int32_t planYear, const std::string& cropName);
    void AddTract(std::int32_t planYear, const std::string& cropName, const std::string& tractName);
    void AddField(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                  const std::string& fieldName, double acres);
    void AddManureApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                      const std::string& fieldName, const AppReportManureAppRec& app);
    void AddCommercialApp(std::int32_t planYear, const std::string& cropName, const std::string& tractName,
                          const std::string& fieldName, const AppReportCommAppRec& app);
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
};
