#pragma once

#include "plan/AppReportData.h"
#include "platform/richtext/RichTextWindow.h"

#include <cstdint>

class CPlan;

// The application summary by plan year: one table per year and crop with
// applications, a block of rows per field with applications, the manure,
// commercial (by method) and lime applications side by side.
class CAppReport : public CAppReportData {
public:
    static constexpr std::int32_t kColumns = 8;

    void ShowReport(RichText::RichTextWindow& control);

private:
    void CountCommercialApps(const AppReportFieldRec& field, std::int32_t& broadcast, std::int32_t& banded,
                             std::int32_t& dressed) const;
    std::int32_t CalcRowsForField(const AppReportFieldRec& field) const;
    std::int32_t CalcRowsForTract(const AppReportTractRec& tract) const;
    std::int32_t CalcTableRows(const AppReportCropRec& crop) const;
    void ShowYearCropData(const AppReportYearRec& year, const AppReportCropRec& crop, std::int32_t width,
                          RichText::RichTextWindow& h);
    void ShowTractData(const AppReportTractRec& tract, RichText::RichTextWindow& h);
    void ShowFieldData(const AppReportFieldRec& field, RichText::RichTextWindow& h);

    std::int32_t m_curTableNo = -1;
    std::int32_t m_curRow = 0;
};

namespace Reports {
// The Application Summary tab: the plan's summary, collected afresh and
// written into the window.
void ShowAppSummary(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
