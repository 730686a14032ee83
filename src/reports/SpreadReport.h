#pragma once

#include "plan/SpreadReportData.h"
#include "platform/richtext/RichTextWindow.h"

#include <cstdint>

class CPlan;

// The manure spreading summary: one table per year with applications, a
// row per application under its season and source, with the amount spread
// on the field and the source's running total in the season.
class CSpreadReport : public CSpreadReportData {
public:
    static constexpr std::int32_t kColumns = 9;

    void PrintReport2(RichText::RichTextWindow& control);

private:
    void PrintYearRecord(const SpreadYearRec& year);
    void AddTable2(const SpreadYearRec& year);
    void PrintSeasonRecord(const SpreadYearRec& year, const SpreadSeasonRec& season);
    void PrintManureRecord(const SpreadManureRec& manure);
    void PrintRecord2(const SpreadAppRec& app);

    RichText::RichTextWindow* m_reportWindow = nullptr;
    std::int32_t m_curTableNo = -1;
    std::int32_t m_curRow = 0;
    std::int32_t m_tableRows = 0;
};

namespace Reports {
// The Spreading Summary tab: the plan's summary, collected afresh and
// written into the window.
void ShowSpreadingSummary(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
