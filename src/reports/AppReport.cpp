/*
 * Lays out the application summary by plan year into a rich-text window, one table per year and
 * crop that has any applications. Row counts are computed bottom-up (field, tract, crop) before
 * anything is written, so each table is created with its final size. Writing then walks the same
 * tree: ShowReport, then ShowYearCropData, ShowTractData and ShowFieldData, which share the table
 * number m_curTableNo and the running row m_curRow. Each field takes a block as tall as its
 * longest application list, and the lists sit side by side in their own columns.
 * Reports::ShowAppSummary builds a fresh report from the plan and writes it as a single edit of
 * the window.
 */
#include "AppReport.h"

#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"

#include <algorithm>
#include <array>

using namespace Globals;

namespace {

constexpr const char* kCrLf = "\r\n";
// Fractions of the table width, one per column; they add up to 1.00.
constexpr std::array<double, CAppReport::kColumns> kWidths{0.16, 0.16, 0.06, 0.15, 0.13, 0.13, 0.13, 0.08};
const std::array<std::string, CAppReport::kColumns> kHeadings{"Tract",
                                                              "Field",
                                                              "Acres",
                                                              "Manure\r\nRate and Type\r\n(Season)",
                                                              "Broadcast\r\nCommercial",
                                                              "Banded\r\nCommercial",
                                                              "Topdress\r\nCommercial",
                                                              "Lime (tons)"};

// The unit is cut to its first letter and the manure name to five characters; substr keeps shorter
// strings whole and empty strings stay empty.
std::string ManureCell(const AppReportManureAppRec& app) {
    return TextFormat::Format(app.amount, "###.0") + app.units.substr(0, 1) + " " + app.manureName.substr(0, 5) + "(" +
           ConvertSeasonToAbbrev(app.season) + ")";
}

// Nitrogen, phosphorus and potash amounts joined with dashes, followed by the season abbreviation.
std::string CommercialCell(const AppReportCommAppRec& app) {
    return TextFormat::Format(app.Namt, "##0") + "-" + TextFormat::Format(app.Pamt, "##0") + "-" +
           TextFormat::Format(app.Kamt, "##0") + "(" + ConvertSeasonToAbbrev(app.season) + ")";
}

std::string LimeCell(const AppReportLimeAppRec& app) {
    return TextFormat::Format(app.amount, "##0.0") + " (" + ConvertSeasonToAbbrev(app.season) + ")";
}

}  // namespace

void CAppReport::CountCommercialApps(const AppReportFieldRec& field, std::int32_t& broadcast, std::int32_t& banded,
                                     std::int32_t& dressed) const {
    constexpr const char* kProc = "CAppReport.CountCommercialApps";
    try {
        // The outputs are zeroed first, so the caller's starting values are never added to.
        broadcast = banded = dressed = 0;
        for (const auto& app : field.commApps) {
            if (app.method == "Broadcast") {
                ++broadcast;
            } else if (app.method == "Banded") {
                ++banded;
            } else if (app.method == "Sidedress" || app.method == "Topdress") {
                ++dressed;
            } else {
                // Any other method is reported through the log file; an exception from that call
                // is rethrown below with this method's context.
                g_logFile.RaiseRunTimeError(kProc, "Invalid commercial application method: " + app.method);
            }
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem counting commercial applications for the application summary report");
    }
}

std::int32_t CAppReport::CalcRowsForField(const AppReportFieldRec& field) const {
    try {
        std::int32_t broadcast = 0, banded = 0, dressed = 0;
        CountCommercialApps(field, broadcast, banded, dressed);
        // Lists are placed side by side, so a field needs as many rows as its longest list: 2
        // manure, 3 broadcast and 1 lime applications give 3. A field with no applications gives 0
        // and is left out of the table.
        return std::max({static_cast<std::int32_t>(field.manureApps.size()), broadcast, banded, dressed,
                         static_cast<std::int32_t>(field.limeApps.size()), std::int32_t{0}});
    } catch (...) {
        Rethrow("CAppReport.CalcRowsForField",
                "There was a problem calculating field rows for the application summary report");
    }
}

std::int32_t CAppReport::CalcRowsForTract(const AppReportTractRec& tract) const {
    try {
        std::int32_t rows = 0;
        // A tract's block is its fields' blocks stacked, so its rows are their sum.
        for (const auto& field : tract.fields) rows += CalcRowsForField(field);
        return rows;
    } catch (...) {
        Rethrow("CAppReport.CalcRowsForTract",
                "There was a problem calculating the number of tract table rows needed for the application summary");
    }
}

std::int32_t CAppReport::CalcTableRows(const AppReportCropRec& crop) const {
    try {
        std::int32_t rows = 0;
        for (const auto& tract : crop.tracts) rows += CalcRowsForTract(tract);
        return rows;
    } catch (...) {
        Rethrow("CAppReport.CalcTableRows",
                "There was a problem calculating table rows needed for the application summary report");
    }
}

void CAppReport::ShowReport(RichText::RichTextWindow& control) {
    try {
        ClearTEWindow(control);
        // Reset before the tables of this pass are written; TEWriteTable receives it each time a
        // table is written.
        m_curTableNo = -1;
        TESetTerPointSizeErr(control, 10);
        TECenterAlign(control);
        TESetBold(control, true);
        TEWriteText(control, std::string("Application Summary Report") + kCrLf + kCrLf);
        // One table per crop within each plan year, in the order the data holds them.
        for (const auto& year : Years()) {
            for (const auto& crop : year.crops) ShowYearCropData(year, crop, control.Width(), control);
        }
        tocWinHandle(control);
    } catch (...) {
        Rethrow("CAppReport.ShowReport", "There was a problem showing the application summary report");
    }
}

void CAppReport::ShowYearCropData(const AppReportYearRec& year, const AppReportCropRec& crop, std::int32_t width,
                                  RichText::RichTextWindow& h) {
    try {
        const std::int32_t rows = CalcTableRows(crop);
        // A crop with no applications in any field gets neither a heading nor a table.
        if (rows < 1) return;
        TESetBold(h, true);
        TELeftAlign(h);
        TEWriteText(h, std::to_string(year.planYear) + ": " + crop.cropName + kCrLf);
        // One extra row for the headings, which take row 0.
        TEWriteTable(h, width, rows + 1, kColumns, kWidths, kHeadings, m_curTableNo);
        // Data rows start just below the heading row.
        m_curRow = 1;
        for (const auto& tract : crop.tracts) ShowTractData(tract, h);
        TEPutCursorAfterTable(h, m_curTableNo, rows, kColumns);
        TEWriteText(h, std::string(kCrLf) + kCrLf);
    } catch (...) {
        Rethrow("CAppReport.ShowYearCropData", "There was a problem showing " + crop.cropName + " in " +
                                                   std::to_string(year.planYear) +
                                                   " on the application summary report");
    }
}

void CAppReport::ShowTractData(const AppReportTractRec& tract, RichText::RichTextWindow& h) {
    try {
        // An empty tract writes nothing, not even its name, matching the zero rows it was counted
        // with.
        if (CalcRowsForTract(tract) <= 0) return;
        // The name goes in the first row of the tract's block only, cut to 14 characters.
        TEWriteTableCellText(h, m_curTableNo, m_curRow, 0, tract.tractName.substr(0, 14), false);
        for (const auto& field : tract.fields) ShowFieldData(field, h);
    } catch (...) {
        Rethrow("CAppReport.ShowTractData",
                "There was a problem showing tract " + tract.tractName + " on the application summary report");
    }
}

void CAppReport::ShowFieldData(const AppReportFieldRec& field, RichText::RichTextWindow& h) {
    try {
        const std::int32_t rows = CalcRowsForField(field);
        // Skipping empty fields keeps the layout in step with CalcRowsForField, which counted them
        // as 0 rows.
        if (rows <= 0) return;
        TEWriteTableCellText(h, m_curTableNo, m_curRow, 1, field.fieldName.substr(0, 14), false);
        TEWriteTableCellText(h, m_curTableNo, m_curRow, 2, TextFormat::Format(field.acres, "###.0"), false);
        // Every application list in this field starts from this row, whatever the lists before it
        // advanced m_curRow to.
        const std::int32_t start = m_curRow;
        for (const auto& app : field.manureApps)
            TEWriteTableCellText(h, m_curTableNo, m_curRow++, 3, ManureCell(app), false);
        TEUnderlineTableRow(h, m_curTableNo, start);
        std::array<std::int32_t, 3> placed{0, 0, 0};
        for (const auto& app : field.commApps) {
            // Any method other than broadcast or banded goes to the dressing column. Unknown
            // methods never get here because CalcRowsForField has already raised an error for
            // them.
            const std::size_t slot = app.method == "Broadcast" ? 0 : app.method == "Banded" ? 1 : 2;
            // placed keeps a separate next row for each of the three commercial columns, so each
            // column fills downward from the field's first row.
            TEWriteTableCellText(h, m_curTableNo, start + placed[slot]++, 4 + static_cast<std::int32_t>(slot),
                                 CommercialCell(app), false);
        }
        m_curRow = start;
        for (const auto& app : field.limeApps)
            TEWriteTableCellText(h, m_curTableNo, m_curRow++, 7, LimeCell(app), false);
        // Moves to the bottom of the block: with lists of 2, 3 and 1 rows the next field starts 3
        // rows down.
        m_curRow = start + rows;
    } catch (...) {
        Rethrow("CAppReport.ShowFieldData",
                "There was a problem showing field " + field.fieldName + " on the application summary report");
    }
}

namespace Reports {

void ShowAppSummary(const CPlan& plan, RichText::RichTextWindow& window) {
    // A new report for each call, filled from the plan's current data, so nothing from an earlier
    // showing carries over.
    CAppReport report;
    plan.BuildAppSummaryReport(report);
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    report.ShowReport(window);
}

}  // namespace Reports
