/*
 * Writes the manure spreading summary, whose data comes from the CSpreadReportData base, into a
 * report window. PrintReport2 writes a bold title, then one table for each year that has seasons.
 * Each table has a heading row and one row per application, with the season label on the first row
 * of its season and each manure's name on the first row of that manure. The table number, the
 * current row and the row count are members shared by the nested print steps. Those steps must run
 * in order: create the table, fill its rows, then put the cursor after it.
 */
#include "SpreadReport.h"

#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"

#include <array>

using namespace Globals;

namespace {

constexpr const char* kCrLf = "\r\n";
// The width fractions add up to 1.00, so each table spans the full window width.
constexpr std::array<double, CSpreadReport::kColumns> kWidths{0.07, 0.12, 0.09, 0.14, 0.14, 0.06, 0.18, 0.10, 0.10};
// Held as std::string so the array fits the span parameter of TEWriteTable.
const std::array<std::string, CSpreadReport::kColumns> kHeadings{
    "Season", "Manure", "Rate/ac", "Tract", "Field", "Acres", "Crop", "Total in Field", "Running Total"};

}  // namespace

void CSpreadReport::PrintReport2(RichText::RichTextWindow& control) {
    try {
        m_reportWindow = &control;
        ClearTEWindow(control);
        m_curTableNo = -1;
        TECenterAlign(control);
        TESetBold(control, true);
        TESetTerPointSizeErr(control, 12);
        TEWriteText(control, std::string("Manure Spreading Summary") + kCrLf);
        const auto& years = Years();
        for (std::size_t i = 0; i < years.size(); ++i) {
            // A year without seasons gets no table at all.
            if (years[i].seasons.empty()) continue;
            PrintYearRecord(years[i]);
            // A blank line separates one year's table from the next; none follows the last index.
            if (i + 1 < years.size()) TEWriteText(control, kCrLf);
        }
        // Moves the cursor back to the top once all tables are written.
        tocWinHandle(control);
    } catch (...) {
        Rethrow("CSpreadReport.PrintReport2", "There was a problem printing the spreading summary");
    }
}

void CSpreadReport::PrintYearRecord(const SpreadYearRec& year) {
    try {
        AddTable2(year);
        for (const auto& season : year.seasons) PrintSeasonRecord(year, season);
        // The cursor goes after this table so the next year's text is not written into it.
        TEPutCursorAfterTable(*m_reportWindow, m_curTableNo, m_tableRows, kColumns);
    } catch (...) {
        Rethrow("CSpreadReport.PrintYearRecord", "There was a problem printing a year record on the spreading summary",
                {"planYear", year.planYear});
    }
}

void CSpreadReport::AddTable2(const SpreadYearRec& year) {
    try {
        auto& h = *m_reportWindow;
        TECenterAlign(h);
        TESetTerPointSizeErr(h, 8);
        TESetBold(h, false);
        TEWriteText(h, std::string(kCrLf) + kCrLf);
        // One row per application across every manure of every season, e.g. manures with 3, 1 and
        // 2 applications give 6 data rows, and m_tableRows is 7 with the heading row.
        std::int32_t dataRows = 0;
        for (const auto& season : year.seasons) {
            for (const auto& manure : season.manures) dataRows += static_cast<std::int32_t>(manure.apps.size());
        }
        m_tableRows = dataRows + 1;
        TEWriteTable(h, h.Width(), m_tableRows, kColumns, kWidths, kHeadings, m_curTableNo);
        // Data rows start below the heading row.
        m_curRow = 1;
    } catch (...) {
        Rethrow("CSpreadReport.AddTable2", "There was a problem adding a table to the spreading summary",
                {"planYear", year.planYear});
    }
}

void CSpreadReport::PrintSeasonRecord(const SpreadYearRec& year, const SpreadSeasonRec& season) {
    try {
        auto& h = *m_reportWindow;
        // Season label, e.g. 2023 and "Spring" give "2023Sp". The row is not advanced here, so the
        // label shares a row with the season's first application.
        TEWriteTableCellText(h, m_curTableNo, m_curRow, 0, std::to_string(year.planYear) + season.season.substr(0, 2),
                             false);
        // The top border on this row marks where a new season starts in the table.
        TEUnderlineTableRow(h, m_curTableNo, m_curRow);
        for (const auto& manure : season.manures) PrintManureRecord(manure);
    } catch (...) {
        Rethrow("CSpreadReport.PrintSeasonRecord",
                "There was a problem printing a season record on the spreading summary",
                {"planYear", year.planYear, "season", season.season});
    }
}

void CSpreadReport::PrintManureRecord(const SpreadManureRec& manure) {
    try {
        // The manure name, cut to 20 characters, shares a row with its first application.
        TEWriteTableCellText(*m_reportWindow, m_curTableNo, m_curRow, 1, manure.manureName.substr(0, 20), false);
        for (const auto& app : manure.apps) PrintRecord2(app);
    } catch (...) {
        Rethrow("CSpreadReport.PrintManureRecord",
                "There was a problem printing a manure record on the spreading summary",
                {"manureName", manure.manureName});
    }
}

void CSpreadReport::PrintRecord2(const SpreadAppRec& app) {
    try {
        auto& h = *m_reportWindow;
        // Cells for columns 2 to 8. The field total is the rate times the acres, e.g. a rate of 5
        // on 10 acres gives 50; the running total is taken from the data as it is.
        const std::array<std::string, 7> cells{TextFormat::Format(app.rate, "###0.0") + " " + app.units.substr(0, 5),
                                               app.tractName.substr(0, 10),
                                               app.fieldName.substr(0, 20),
                                               TextFormat::Format(app.acres, "###0"),
                                               app.cropName.substr(0, 25),
                                               TextFormat::Format(app.rate * app.acres, "###0") + " " + app.units,
                                               TextFormat::Format(app.runningTotal, "####0") + " " + app.units};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            TEWriteTableCellText(h, m_curTableNo, m_curRow, 2 + static_cast<std::int32_t>(i), cells[i], false);
        }
        // Only an application advances the row, so each application takes exactly one of the rows
        // counted in AddTable2.
        ++m_curRow;
    } catch (...) {
        Rethrow("CSpreadReport.PrintRecord2",
                "There was a problem printing an application record on the manure spreading summary",
                {"fieldName", app.fieldName});
    }
}

namespace Reports {

void ShowSpreadingSummary(const CPlan& plan, RichText::RichTextWindow& window) {
    CSpreadReport report;
    // The data is collected before the edit block opens, so only the writing counts as the window
    // edit.
    plan.BuildSpreadingSummary(report);
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    report.PrintReport2(window);
}

}  // namespace Reports
