#pragma once

#include "platform/richtext/RichTextWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlan;

// One field of the soil test summary: its latest soil test and its latest
// planned lime application.
struct SoilTestReportFieldRec {
    std::string fieldName;
    double acres = 0;
    double pH = 0;
    std::string pLevel;
    std::string kLevel;
    std::int32_t testYear = 0;
    std::string testSeason;
    bool noTest = false;
    std::int32_t limeYear = 0;
    std::string limeSeason;
    double limeAmount = 0;
    double pValue = 0;
    double kValue = 0;
    std::string pUnits;
    std::string kUnits;
    std::string labName;
};

struct SoilTestReportTractRec {
    std::string tractName;
    std::int32_t numFields = 0;
    std::vector<SoilTestReportFieldRec> fields;
};

// The "Soil Tests" tab: one table row per field of a plan, tract
// by tract, with its latest soil test and latest lime.
class CSoilTestReport {
public:
    // Collects the given plan and writes the report into the window.
    void UpdateSoilTestReport(const CPlan& plan, RichText::RichTextWindow& reportWindow);

    const std::vector<SoilTestReportTractRec>& Tracts() const { return m_tracts; }

private:
    void BuildSoilTestReportData(const CPlan& plan);
    void DisplayTestReport();
    void WriteReportHeader();
    void IsertTable();
    std::int32_t CalcNumTableRows() const;
    void SetColumnWidths();
    void SetTAbleColWidth(std::int32_t colNo, double widthFraction);
    void SetHeaderRowBordersAndShading();
    void WriteColHeadings();
    void WriteTableCellText(std::int32_t row, std::int32_t col, const std::string& cellText, bool bold);

    RichText::RichTextWindow* m_reportWindow = nullptr;
    std::vector<SoilTestReportTractRec> m_tracts;
    std::int32_t m_numTracts = 0;
    std::int32_t m_curTableNo = -1;
};

namespace Reports {
// The Soil Tests tab: the plan's soil test summary, made afresh.
void ShowSoilTestReport(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
