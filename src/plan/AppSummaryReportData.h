#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The application summary by plan date as the plan's walk hands it over: a
// tree date > crop > tract > field > applications, filled through a cursor
// of current records. Appending a record makes it current at its level;
// the levels below it have no current record until one is appended.

struct AppSummaryManureAppRec {
    double amount = 0;
    std::string units;
    std::string manureName;
    std::string method;
};

struct AppSummaryCommAppRec {
    double N = 0;
    double P2O5 = 0;
    double K2O = 0;
    std::string method;
};

struct AppSummaryFieldRec {
    std::string fieldName;
    double acres = 0;
    std::vector<AppSummaryManureAppRec> manureApps;
    std::vector<AppSummaryCommAppRec> broadcastApps;
    std::vector<AppSummaryCommAppRec> bandedApps;
    // Side- and top-dress applications.
    std::vector<AppSummaryCommAppRec> dressApps;
    std::vector<double> limeApps;
};

struct AppSummaryTractRec {
    std::string tractName;
    std::vector<AppSummaryFieldRec> fields;
};

struct AppSummaryCropRec {
    std::string cropName;
    std::vector<AppSummaryTractRec> tracts;
};

struct AppSummaryDateRec {
    std::int32_t planYear = 0;
    std::string season;
    std::vector<AppSummaryCropRec> crops;
};

// The collected data of the application summary by plan date. An Add below
// the date level fails without a current record of the level above.
class CAppSummaryReportData {
public:
    void AddDateRec(std::int32_t planYear, const std::string& season);
    void AddCropRec(const std::string& cropName);
    void AddTractRec(const std::string& tractName);
    void AddFieldRec(const std::string& fieldName, double acres);
    void AddManureAppRecord(const std::string& manureName, double amount, const std::string& units,
                            const std::string& method);
    // "Broadcast", "Banded", "Sidedress" or "Topdress"; any other fails.
    void AddCommercialAppRecord(double N, double P2O5, double K2O, const std::string& method);
    void AddLimeAppRecord(double tons);
    // "" when there is no current crop record.
    std::string GetCurCropName() const;
    // -1 and "" when there is no current date record.
    void GetCurDate(std::int32_t& planYear, std::string& season) const;

    const std::vector<AppSummaryDateRec>& Dates() const { return m_dates; }

private:
    AppSummaryFieldRec* CurField();

    std::vector<AppSummaryDateRec> m_dates;
    std::int32_t m_curDate = -1;
    std::int32_t m_curCrop = -1;
    std::int32_t m_curTract = -1;
    std::int32_t m_curField = -1;
};
