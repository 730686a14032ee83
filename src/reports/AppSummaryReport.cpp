/*
 * Lays out the application summary by plan season and year: one table per date, with crop, tract
 * and field names in the first columns and the applications side by side. WriteReport stores the
 * window and width in members that the nested Write methods use, so it must be called before any
 * of them. Each level's row count comes from the static CalcRows helpers, and every level reserves
 * at least one row, so the table size and the write positions agree. DumpToFile writes the same
 * tree as tab-indented text. The Reports functions build a fresh report from the plan for each
 * display or dump, pick the system temporary folder and hand a file to the desktop viewer through
 * Qt.
 */
#include "AppSummaryReport.h"

#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/TextFiles.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <array>

using namespace Globals;

namespace {

constexpr const char* kCrLf = "\r\n";
// Column width fractions; the nine add up to 1.00.
constexpr std::array<double, CAppSummaryReport::kColumns> kWidths{0.20, 0.15, 0.15, 0.07, 0.16, 0.07, 0.07, 0.07, 0.06};
const std::array<std::string, CAppSummaryReport::kColumns> kHeadings{"Crop",
                                                                     "Tract",
                                                                     "Field",
                                                                     "Acres",
                                                                     "Manure Rate",
                                                                     "Broad\r\nCast\r\n(lbs)",
                                                                     "Banded\r\n(lbs)",
                                                                     "Side/\r\ntop\r\ndress.\r\n(lbs)",
                                                                     "Lime rec\r\n(tons)"};

using TextFormat::Num;

// Nitrogen, P2O5 and K2O joined with dashes, shared by the table cells and the text dump.
std::string Triple(const AppSummaryCommAppRec& app) { return Num(app.N) + "-" + Num(app.P2O5) + "-" + Num(app.K2O); }

// Gives an empty field, tract, crop or date one row, so its name still has a line to sit on.
std::int32_t AtLeastOne(std::int32_t rows) { return std::max<std::int32_t>(rows, 1); }

}  // namespace

std::int32_t CAppSummaryReport::CalcRowsForFieldRec(const AppSummaryFieldRec& field) {
    // The commercial applications already come split into three lists by method, one list per
    // column, so the block height is the longest of the five lists.
    return AtLeastOne(
        static_cast<std::int32_t>(std::max({field.manureApps.size(), field.broadcastApps.size(),
                                            field.bandedApps.size(), field.dressApps.size(), field.limeApps.size()})));
}

std::int32_t CAppSummaryReport::CalcRowsForTractRec(const AppSummaryTractRec& tract) {
    try {
        std::int32_t rows = 0;
        for (const auto& field : tract.fields) rows += CalcRowsForFieldRec(field);
        // A tract with two fields, one empty and one with 3 lime applications, needs 1 + 3 = 4
        // rows.
        return AtLeastOne(rows);
    } catch (...) {
        Rethrow("CAppSummaryReport.CalcRowsForTractRec", "failed calculating rows needed to display tract");
    }
}

std::int32_t CAppSummaryReport::CalcRowsForCropRec(const AppSummaryCropRec& crop) {
    std::int32_t rows = 0;
    for (const auto& tract : crop.tracts) rows += CalcRowsForTractRec(tract);
    return AtLeastOne(rows);
}

std::int32_t CAppSummaryReport::CalcRowsForDateRec(const AppSummaryDateRec& date) {
    std::int32_t rows = 0;
    for (const auto& crop : date.crops) rows += CalcRowsForCropRec(crop);
    return AtLeastOne(rows);
}

void CAppSummaryReport::WriteReport(RichText::RichTextWindow& h, std::int32_t width) {
    try {
        // Kept for the Write methods, which take no window parameter and dereference this pointer.
        m_window = &h;
        m_width = width;
        TEClear(h);
        m_curTableNo = -1;
        TESetTerPointSizeErr(h, 12);
        TECenterAlign(h);
        TESetBold(h, true);
        TEWriteText(h, std::string("Application Summary Report") + kCrLf + kCrLf);
        // Each date gets its own table with its own number; the table number passes through
        // m_curTableNo.
        for (const auto& date : Dates()) WriteDateRec(date);
        tocWinHandle(h);
    } catch (...) {
        Rethrow("CAppSummaryReport.WriteReport", "");
    }
}

void CAppSummaryReport::WriteDateRec(const AppSummaryDateRec& date) {
    try {
        auto& h = *m_window;
        TELeftAlign(h);
        TESetBold(h, true);
        TESetTerPointSizeErr(h, 12);
        TEWriteText(h, date.season + " " + std::to_string(date.planYear) + kCrLf);
        TESetTerPointSizeErr(h, 10);
        TESetBold(h, false);
        const std::int32_t rows = CalcRowsForDateRec(date);
        // The table is 98 percent of the stored width and gets one extra row for the headings.
        TEWriteTable(h, TextFormat::ToLong(m_width * 0.98), rows + 1, kColumns, kWidths, kHeadings, m_curTableNo);
        // Row 0 is the heading row.
        m_curRow = 1;
        for (const auto& crop : date.crops) WriteCropRec(crop);
        // Borders and cursor placement use the same rows + 1 that the table was created with.
        TESetTableLeftAndRightBorders(h, m_curTableNo, rows + 1, kColumns, 1);
        TESetTableRowBottomBorder(h, m_curTableNo, kColumns, rows, 1);
        TEPutCursorAfterTable(h, m_curTableNo, rows + 1, kColumns);
        TEWriteText(h, std::string(kCrLf) + kCrLf);
    } catch (...) {
        Rethrow("CAppSummaryReport.WriteDateRec", "");
    }
}

void CAppSummaryReport::WriteCropRec(const AppSummaryCropRec& crop) {
    try {
        TEWriteTableCellText(*m_window, m_curTableNo, m_curRow, 0, crop.cropName, false);
        // Underlines the crop's first row.
        TEUnderlineTableRow(*m_window, m_curTableNo, m_curRow);
        const std::int32_t start = m_curRow;
        for (const auto& tract : crop.tracts) WriteTractRec(tract);
        // Sets the next crop's row from the computed height; this also moves past the one reserved
        // row when a crop has no tracts.
        m_curRow = start + CalcRowsForCropRec(crop);
    } catch (...) {
        Rethrow("CAppSummaryReport.WriteCropRec", "");
    }
}

void CAppSummaryReport::WriteTractRec(const AppSummaryTractRec& tract) {
    try {
        TEWriteTableCellText(*m_window, m_curTableNo, m_curRow, 1, tract.tractName, false);
        const std::int32_t start = m_curRow;
        for (const auto& field : tract.fields) WriteFieldRec(field);
        // Same rule for tracts: the block height comes from CalcRowsForTractRec, not from how far
        // the field writes moved.
        m_curRow = start + CalcRowsForTractRec(tract);
    } catch (...) {
        Rethrow("CAppSummaryReport.WriteTractRec", "");
    }
}

void CAppSummaryReport::WriteFieldRec(const AppSummaryFieldRec& field) {
    try {
        auto& h = *m_window;
        TEWriteTableCellText(h, m_curTableNo, m_curRow, 2, field.fieldName, false);
        TEWriteTableCellText(h, m_curTableNo, m_curRow, 3, Num(field.acres), false);
        const std::int32_t start = m_curRow;
        std::int32_t row = start;
        for (const auto& app : field.manureApps) {
            TEWriteTableCellText(h, m_curTableNo, row++, 4,
                                 app.manureName + " " + Num(app.amount) + app.units.substr(0, 1), false);
        }
        const std::array<const std::vector<AppSummaryCommAppRec>*, 3> lists{&field.broadcastApps, &field.bandedApps,
                                                                            &field.dressApps};
        for (std::size_t list = 0; list < lists.size(); ++list) {
            // Each commercial list fills its own column, 5 to 7, down from the field's first row.
            row = start;
            for (const auto& app : *lists[list]) {
                TEWriteTableCellText(h, m_curTableNo, row++, 5 + static_cast<std::int32_t>(list), Triple(app), false);
            }
        }
        row = start;
        // Lime amounts in tons fill column 8 from the field's first row, each with a "t" suffix.
        for (const double tons : field.limeApps)
            TEWriteTableCellText(h, m_curTableNo, row++, 8, Num(tons) + "t", false);
        // Jumps to the bottom of the field's block, which is at least one row even when every list
        // is empty.
        m_curRow = start + CalcRowsForFieldRec(field);
    } catch (...) {
        // The field's name and acres are added to the rethrown error.
        Rethrow("CAppSummaryReport.WriteFieldRec", "", {"fieldName", field.fieldName, "acres", field.acres});
    }
}

void CAppSummaryReport::DumpToFile(const std::string& path) const {
    COutputTextFile file(path);
    const FileNumber fileNo = file.Number();
    for (const auto& date : Dates()) {
        WriteLine(fileNo, "DATE: " + std::to_string(date.planYear) + "-" + date.season);
        for (const auto& crop : date.crops) {
            WriteLine(fileNo, "\tCROP: " + crop.cropName);
            for (const auto& tract : crop.tracts) {
                WriteLine(fileNo, "\t\tTRACT: " + tract.tractName);
                for (const auto& field : tract.fields) {
                    WriteLine(fileNo, "\t\t\tFIELD: " + field.fieldName + "," + Num(field.acres));
                    for (const auto& app : field.manureApps) {
                        WriteLine(fileNo, "\t\t\t\tMANURE APP: " + app.manureName + " amt =" + Num(app.amount) + " " +
                                              app.units);
                    }
                    // Commercial lines come in broadcast, banded, then dressing order, each
                    // labelled with its own method.
                    for (const auto* list : {&field.broadcastApps, &field.bandedApps, &field.dressApps}) {
                        for (const auto& app : *list) {
                            WriteLine(fileNo, "\t\t\t\tCOM APP: " + Triple(app) + " " + app.method);
                        }
                    }
                    for (const double tons : field.limeApps) WriteLine(fileNo, "\t\t\t\tLIME APP: " + Num(tons));
                }
            }
        }
    }
    // Called last, after every line has been written.
    file.Commit();
}

namespace Reports {

void ShowAppSummaryByDate(const CPlan& plan, RichText::RichTextWindow& window) {
    CAppSummaryReport report;
    plan.BuildAppSummaryReport2(report);
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    report.WriteReport(window, window.Width());
}

// A new report is built from the plan for each dump, and the file name is fixed, so each dump
// replaces the previous one in the same folder.
std::filesystem::path DumpAppSummaryByDate(const CPlan& plan, const std::filesystem::path& folder) {
    CAppSummaryReport report;
    plan.BuildAppSummaryReport2(report);
    const std::filesystem::path path = folder / kAppReportDumpName;
    report.DumpToFile(path.string());
    return path;
}

std::filesystem::path WritableDumpFolder() {
    // The temporary location from QStandardPaths, converted to a std::string by toStdString.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return std::filesystem::path(folder.toStdString());
}

bool OpenInTextViewer(const std::filesystem::path& path) {
    // fromLocalFile turns the path into a file URL; openUrl returns false when the desktop could
    // not open it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

}  // namespace Reports
