/*
 * Writes the nutrient management balance sheet into a rich-text window. It starts with a centred
 * plan header, then writes one block per tract: a heading, a table of 13 data columns with one
 * block of rows per field, and then the lime warning, the method key and the numbered notes. Row
 * counts are worked out before any text is placed, so the rows of each field are appended first
 * and m_curRow then walks down them through years, crops and application lines. In print mode each
 * tract goes on a new page, and a field that would overrun kMaxPrintRows opens a fresh table after
 * a page break. Each step catches every exception and rethrows it with its own context.
 */
#include "JobSheet.h"

#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "plan/Plan.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>

using Globals::g_logFile;
using RichText::CellBorders;
using RichText::CellScope;
using RichText::CharStyle;

namespace {

// Line breaks in the window text, also used inside the multi-line column headings.
constexpr const char* kCrLf = "\r\n";
// Border width for every rule drawn: field separators, vertical lines, the header box and the
// table's bottom edge.
constexpr std::int32_t kRule = 12;

// A data column's heading text and its share of the window width; the 13 shares add up to 1.00.
struct Column {
    const char* heading;
    double fraction;
};

// Columns 1 to 13; kit column c - 1.
constexpr std::array<Column, 13> kColumns{{
    {"Field\r\nCFSA No.\r\n/Name", 0.12},
    {"Size (ac)\r\nTotal/\r\nUsed", 0.05},
    {"Yr.", 0.04},
    {"Crop", 0.12},
    {"Needs\r\nN-P-K\r\n(lbs/ac)", 0.09},
    {"Leg\r\n/Man\r\nResid", 0.05},
    {"Manure/Biosld\r\nRate & Type\r\n(season)", 0.12},
    {"IT\r\n(d)", 0.03},
    {"Man/Bios\r\nN-P-K\r\n(lbs/ac)", 0.08},
    {"Net = Needs - appld N-P-K\r\n(lbs/ac)", 0.11},
    {"Sum\r\nP rem\r\ncred", 0.04},
    {"Commercial\r\nN-P-K\r\n(lbs/ac)", 0.09},
    {"Notes", 0.06},
}};

// One-based column numbers in kColumns order; SetTableCellText subtracts 1 to reach the kit
// column, so kColField lands in kit column 0.
enum Col : std::int32_t {
    kColField = 1,
    kColSize,
    kColYear,
    kColCrop,
    kColNeeds,
    kColCredits,
    kColManure,
    kColIncorp,
    kColManureNPK,
    kColNet,
    kColRemoval,
    kColCommercial,
    kColNotes
};

// Written once under a tract's table when any crop of that tract has needsLimeWarning set.
const char* const kLimeWarning =
    "* For established hay, pastures, or no-till cropping systems where incorporation of lime is not possible, "
    "single applications should be limited to no more than 2 tons/acre. If incorporation is not feasible, apply "
    "one-half the total amount one year and the other half the next year.";

}  // namespace

// Every writer reaches the window through here; it reports a run-time error to the log file when
// SetReportWindow was never called.
RichText::RichTextWindow& CJobSheet::Window() {
    if (!m_reportWindow) g_logFile.RaiseRunTimeError("CJobSheet.Window", "The balance sheet has no report window.");
    return *m_reportWindow;
}

// Converts the value to a whole number with ToLong; a negative value is shown by its magnitude
// through the "(###)" pattern, so a whole of -12 formats 12 in parentheses, while others use
// "##0".
std::string CJobSheet::FormatJobSheetNumber(double value) {
    const std::int32_t whole = TextFormat::ToLong(value);
    if (whole < 0) return TextFormat::Format(-static_cast<double>(whole), "(###)");
    return TextFormat::Format(static_cast<double>(whole), "##0");
}

// Three numbers joined with hyphens, each formatted through FormatJobSheetNumber, so a negative
// part keeps its parentheses inside the triple.
std::string CJobSheet::FormatNPKTriple(double a, double b, double c) {
    return FormatJobSheetNumber(a) + "-" + FormatJobSheetNumber(b) + "-" + FormatJobSheetNumber(c);
}

// The order is fixed: clear, header, then the tracts. A page break is placed only between tracts
// in print mode, never after the last one, and the cursor returns to the top at the end.
void CJobSheet::DisplayJobSheet2(bool printMode) {
    try {
        m_printMode = printMode;
        ClearJobSheet();
        PrintPageHeader();
        const auto& tracts = Tracts();
        for (std::size_t i = 0; i < tracts.size(); ++i) {
            BuildTractReport(tracts[i]);
            if (m_printMode && i + 1 < tracts.size()) Window().PageBreak();
        }
        Window().CursorToTop();
    } catch (...) {
        Rethrow("JobSheet.DisplayJobSheet", "There was an unexpected error while displaying the job sheet");
    }
}

void CJobSheet::ClearJobSheet() {
    try {
        Window().Clear();
        // The window numbers its tables from 0 again.
        m_curTableNo = -1;
    } catch (...) {
        Rethrow("JobSheet.ClearJobSheet", "There was a problem clearing the job sheet");
    }
}

// The italic, 12-point and bold settings stay in force until BuildTractReport changes them.
void CJobSheet::PrintPageHeader() {
    try {
        auto& h = Window();
        h.SetAlignment(RichText::Alignment::Center);
        h.SetCharStyle(CharStyle::Italic, true);
        h.SetPointSize(12);
        h.SetCharStyle(CharStyle::Bold, true);
        h.InsertText(std::string("Nutrient Management Plan Balance Sheet") + kCrLf + "(" + StartSeason() + ", " +
                     std::to_string(StartYear()) + "-" + LastSeason() + ", " + std::to_string(LastYear()) + ")" +
                     kCrLf + FarmName() + kCrLf + "Planner: " + PlannerName() + " (cert. No. " +
                     Globals::GetCertificationNumberText() + ")" + kCrLf + kCrLf);
    } catch (...) {
        Rethrow("JobSheet.PrintPageHeader", "There was an unexpected error while writing the balance sheet header");
    }
}

// Per-tract state is reset first. A tract whose fields need no rows writes nothing at all, not
// even its heading. The note list is initialised before any field adds notes, and the table is
// boxed and the cursor moved below it before the trailing text is written.
void CJobSheet::BuildTractReport(const JobSheetTractRec& tract) {
    try {
        m_lastPlantSeason.clear();
        m_rowsWithManureNotes.clear();
        if (CalculateTableRowsForTract(tract) < 1) return;
        auto& h = Window();
        h.SetAlignment(RichText::Alignment::Left);
        h.SetPointSize(8);
        h.SetCharStyle(CharStyle::Italic, false);
        h.SetCharStyle(CharStyle::Bold, true);
        h.InsertText(std::string(kCrLf) + "Tract: " + tract.tractName + "\tLocation: " + tract.location + kCrLf +
                     "(N = N based, 1P = P based, 1.5P = P based at 1.5 removal, 0P = No P allowed)" + kCrLf);
        InsertNewTable();
        InitializeNoteList();
        for (const auto& field : tract.fields) BuildFieldReport(field, tract.tractName, tract.location);
        BoxCurrentTable2();
        PutCursorAfterCurTable();
        if (TractNeedsLimeWarning(tract)) DisplayLimeWarning();
        PrintComMethodKey();
        PrintNotes();
    } catch (...) {
        Rethrow("JobSheet.BuildTractReport",
                "There was an unexpected error while adding tract " + tract.tractName + " to the job sheet");
    }
}

// A field counts as having crops when at least one year has numCrops above 0; the field's stored
// year list is what is searched.
bool CJobSheet::FieldHasCrops(const JobSheetFieldRec& field) {
    try {
        return std::any_of(field.years.begin(), field.years.end(),
                           [](const JobSheetYearRec& year) { return year.numCrops > 0; });
    } catch (...) {
        Rethrow("JobSheet.FieldHasCrops", "There was a problem checking " + field.fieldName + " for crop data");
    }
}

// The application lines of a crop share rows side by side. For example, 2 manure lines and 3
// commercial lines need 3 rows, and a crop with no lines still takes 1 row.
std::int32_t CJobSheet::CalculateTableRowsForCrop(const JobSheetCropRec& crop) {
    try {
        const auto lines = std::max(crop.manureApps.size(), crop.commApps.size());
        return std::max<std::int32_t>(1, static_cast<std::int32_t>(lines));
    } catch (...) {
        Rethrow("JobSheet.CalculateTableRowsForCrop",
                "There was an unexpected error while calculating the number of rows required in the job sheet for "
                "crop " +
                    crop.cropName);
    }
}

// Sums the crop rows of every year, counting only the first numCrops crops of each. For example,
// crops needing 1 and 3 rows plus a negative removal balance give 5 rows.
std::int32_t CJobSheet::CalculateTableRowsForField(const JobSheetFieldRec& field) {
    try {
        std::int32_t rows = 0;
        for (const auto& year : field.years) {
            for (std::int32_t c = 0; c < year.numCrops; ++c) {
                rows += CalculateTableRowsForCrop(year.crops[static_cast<std::size_t>(c)]);
            }
        }
        // Each excess is a line of its own.
        if (field.P2O5RemBalance < 0) ++rows;
        if (field.P2O5NetBalance < 0) ++rows;
        return rows;
    } catch (...) {
        Rethrow("CJobSheet.CalculateTableRowsForField",
                "There was a problem calculating the number of table rows needed for a field");
    }
}

// The total decides whether the tract is written at all and does not drive the page check, which
// works field by field.
std::int32_t CJobSheet::CalculateTableRowsForTract(const JobSheetTractRec& tract) {
    try {
        std::int32_t rows = 0;
        for (const auto& field : tract.fields) rows += CalculateTableRowsForField(field);
        return rows;
    } catch (...) {
        Rethrow("JobSheet.CalculateTableRowsForTract",
                "There was an unexpected error while calculating the number of job sheet table rows needed by tract " +
                    tract.tractName);
    }
}

// Resets the repeat-hiding state so a crop is never hidden because of the field before it;
// m_firstCropOfField guards the crop-name comparison.
void CJobSheet::BuildFieldReport(const JobSheetFieldRec& field, const std::string& tractName,
                                 const std::string& location) {
    try {
        m_lastPlantSeason.clear();
        m_lastPlantYear = 0;
        m_hideNeeds = false;
        m_firstCropOfField = true;
        Window().SetCharStyle(CharStyle::Bold, false);
        if (!FieldHasCrops(field)) return;
        const std::int32_t rows = CalculateTableRowsForField(field);
        // A field that does not fit the page goes to a new table, unless it
        // would not fit a fresh one either or the current table has no data
        // row yet (a header row is never left on its own page).
        if (m_printMode && m_curRow + rows > kMaxPrintRows && rows <= kMaxPrintRows && m_curTableRowCount > 0) {
            StartNewTableMidTract(tractName, location);
        }
        // Rows are appended before writing; the thick top border on the field's first row divides
        // it from the field above.
        AppendDataRowsToCurTable(rows);
        SetTableRowTopBorder(m_curRow, kRule);
        SetTableCellText(m_curRow, kColField, field.fsaNumber + "/" + field.fieldName + "(" + field.modeText + ")");
        SetTableCellText(
            m_curRow, kColSize,
            TextFormat::Format(field.totalAcres, "##0") + "/" + TextFormat::Format(field.usableAcres, "##0"));
        // Years without crops add no rows, so they are skipped here as well; otherwise m_curRow
        // would drift from the appended rows.
        for (const auto& year : field.years) {
            if (year.numCrops > 0) BuildYearReport(year);
        }
        // Excess lines follow all crop rows, with removal before net; each advances m_curRow by
        // one.
        if (field.P2O5RemBalance < 0) PrintP2O5ExcessLine(field.P2O5RemBalance);
        if (field.P2O5NetBalance < 0) PrintP2O5NetExcessLine(field.P2O5NetBalance);
    } catch (...) {
        Rethrow("JobSheet.BuildFieldReport",
                "There was an unexpected error while adding field " + field.fieldName + " to the job sheet");
    }
}

void CJobSheet::BuildYearReport(const JobSheetYearRec& year) {
    try {
        // The year number goes on the row where the year's first crop starts, since
        // BuildCropReport leaves m_curRow there.
        SetTableCellText(m_curRow, kColYear, std::to_string(year.yearNum));
        for (std::int32_t c = 0; c < year.numCrops; ++c) {
            const JobSheetCropRec& crop = year.crops[static_cast<std::size_t>(c)];
            // Three cases. If the planting season and year match the last shown crop, the crop
            // carried over, so its name and needs are hidden. If only the name matches, it was
            // planted again: the name is hidden, the needs are shown, and the new planting is
            // remembered. Otherwise it is a new crop and everything is shown.
            if (crop.plantSeason == m_lastPlantSeason && crop.plantYear == m_lastPlantYear && !m_firstCropOfField) {
                // The crop of the row before, present again in a later year.
                m_hideCropName = true;
                m_hideNeeds = true;
            } else if (crop.cropName == m_lastCropName && !m_firstCropOfField) {
                // The same crop planted again.
                m_hideCropName = true;
                m_hideNeeds = false;
                m_lastPlantSeason = crop.plantSeason;
                m_lastPlantYear = crop.plantYear;
            } else {
                m_hideCropName = false;
                m_hideNeeds = false;
                m_lastCropName = crop.cropName;
                m_lastPlantSeason = crop.plantSeason;
                m_lastPlantYear = crop.plantYear;
            }
            BuildCropReport(crop);
            // After the first crop, the comparisons above apply for the rest of the field.
            m_firstCropOfField = false;
        }
    } catch (...) {
        Rethrow("JobSheet.BuildYearReport", "There was an unexpected error while adding year " +
                                                std::to_string(year.yearNum) + " data to the job sheet");
    }
}

// Needs, credits, net and removal sum are written when needs are not hidden, or always for a
// Spring planting; otherwise the needs cell shows dashes. A negative removal sum shows "N/A".
void CJobSheet::BuildCropReport(const JobSheetCropRec& crop) {
    try {
        const std::int32_t start = m_curRow;
        SetTableCellText(start, kColCrop, m_hideCropName ? "... ... ..." : crop.cropName);
        if (crop.plantSeason == "Spring" || !m_hideNeeds) {
            SetTableCellText(start, kColNeeds, FormatNPKTriple(crop.neededN, crop.neededP, crop.neededK));
            SetTableCellText(
                start, kColCredits,
                TextFormat::Format(crop.legumeCredit, "##0") + "/" + TextFormat::Format(crop.residualCredit, "##0"));
            SetTableCellText(start, kColNet, FormatNPKTriple(crop.netN, crop.netP, crop.netK));
            SetTableCellText(start, kColRemoval,
                             crop.P2O5RemovalSum < 0 ? "N/A" : TextFormat::Format(crop.P2O5RemovalSum, "####0"));
        } else {
            SetTableCellText(start, kColNeeds, "-- -- --");
        }
        // Manure lines fill rows downward from start. Commercial lines then restart at start in
        // their own columns, so line i of each list shares row start + i.
        for (const auto& line : crop.manureApps) {
            BuildManureAppReport(line);
            ++m_curRow;
        }
        m_curRow = start;
        for (const auto& line : crop.commApps) {
            BuildCommAppReport(line);
            ++m_curRow;
        }
        // m_curRow moves past the longer of the two lists, matching the rows counted for the crop.
        m_curRow = start + CalculateTableRowsForCrop(crop);
    } catch (...) {
        Rethrow("JobSheet.BuildCropReport", "There was an unexpected error while adding crop data to the job sheet");
    }
}

// Adds each note through AddNoteToList and joins the numbers it returns with commas. Numbers 2 and
// 5 give "2,5"; no notes give an empty string.
std::string CJobSheet::NoteNumbers(const std::vector<std::string>& notes) {
    try {
        std::string numbers;
        for (const auto& note : notes) {
            if (!numbers.empty()) numbers += ",";
            numbers += std::to_string(AddNoteToList(note));
        }
        return numbers;
    } catch (...) {
        Rethrow("JobSheet.AppendNoteNumberToRow",
                "There was an unexpected error while adding note numbers to the job sheet");
    }
}

void CJobSheet::BuildManureAppReport(const JobSheetManureAppRec& line) {
    try {
        // The cell shortens each part with substr: the first letter of the units, 6 characters of
        // the name and 2 of the season; shorter strings are kept whole.
        const std::string units = line.units.substr(0, 1);
        SetTableCellText(m_curRow, kColManure,
                         TextFormat::Format(line.amount, "##0.#") + units + " " +
                             line.manureOrBiosolidName.substr(0, 6) + "(" + line.appSeason.substr(0, 2) + ")");
        SetTableCellText(m_curRow, kColIncorp, ConvertMethodToIncorpTime(line.method));
        SetTableCellText(m_curRow, kColManureNPK, FormatNPKTriple(line.appliedN, line.appliedP, line.appliedK));
        const std::string numbers = NoteNumbers(line.notes);
        if (!numbers.empty()) {
            SetTableCellText(m_curRow, kColNotes, numbers);
            // Each row is recorded once, so BuildCommAppReport knows whether its own note numbers
            // need a leading comma.
            if (std::find(m_rowsWithManureNotes.begin(), m_rowsWithManureNotes.end(), m_curRow) ==
                m_rowsWithManureNotes.end()) {
                m_rowsWithManureNotes.push_back(m_curRow);
            }
        }
    } catch (...) {
        Rethrow("JobSheet.BuildManureAppReport",
                "There was an unexpected error while adding manure application data to the job sheet");
    }
}

void CJobSheet::BuildCommAppReport(const JobSheetCommAppRec& line) {
    try {
        // The commercial triple is followed by the method's two-letter abbreviation in
        // parentheses.
        SetTableCellText(m_curRow, kColCommercial,
                         FormatNPKTriple(line.appliedN, line.appliedP, line.appliedK) + "(" +
                             AbbreviateComMethod(line.appMethod) + ")");
        const std::string numbers = NoteNumbers(line.notes);
        if (!numbers.empty()) {
            const bool hasManureNotes = std::find(m_rowsWithManureNotes.begin(), m_rowsWithManureNotes.end(),
                                                  m_curRow) != m_rowsWithManureNotes.end();
            // Appends after any manure note numbers already in the cell. For example, manure "3"
            // and commercial "4" give "3,4".
            AppendTableCellText(m_curRow, kColNotes, hasManureNotes ? "," + numbers : numbers);
        }
    } catch (...) {
        Rethrow("JobSheet.BuildCommAppReport",
                "There was an unexpected error while adding commercial application notes to the job sheet");
    }
}

// Only these four method names are accepted; any other text reports a run-time error, which the
// catch below wraps with the method's name.
std::string CJobSheet::AbbreviateComMethod(const std::string& method) {
    constexpr const char* kProc = "JobSheet.AbbreviateComMethod";
    try {
        if (method == "Broadcast") return "br";
        if (method == "Banded") return "ba";
        if (method == "Topdress") return "td";
        if (method == "Sidedress") return "sd";
        g_logFile.RaiseRunTimeError(kProc, method + " is not a valid commercial application method");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error abbreviating " + method);
    }
}

std::string CJobSheet::ConvertMethodToIncorpTime(const std::string& method) {
    constexpr const char* kProc = "JobSheet.ConvertMethodToIncorpTime";
    try {
        // Maps the exact manure method text to its incorporation-time cell text; the match is
        // case- and spacing-sensitive.
        static const std::array<std::pair<const char*, const char*>, 8> kTimes{{
            {"Broadcast w/ incorporation immediate", "0"},
            {"Incorporated after 2 days", ">2"},
            {"Incorporated after 4 days", ">4"},
            {"Incorporated after 7 days or no incorporation", ">7"},
            {"Incorporated within 1-7 days", "7"},
            {"Incorporated within 24 hours", "1"},
            {"Injection", "N/A"},
            {"Irrigation w/o incorporation", "N/A"},
        }};
        for (const auto& [name, time] : kTimes) {
            if (method == name) return time;
        }
        g_logFile.RaiseRunTimeError(kProc, method + " is not a valid application method");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error converting " + method + " to an incorporation time");
    }
}

// Shows the removal excess in red in the removal column as its magnitude through "(####0)", so a
// balance of -35 formats 35. The previous text colour is restored afterwards.
void CJobSheet::PrintP2O5ExcessLine(double balance) {
    try {
        auto& h = Window();
        const QColor saved = h.TextColor();
        h.SetTextColor(QColor(255, 0, 0));
        SetTableCellText(m_curRow, kColRemoval, TextFormat::Format(balance * -1, "(####0)"));
        h.SetTextColor(saved);
        ++m_curRow;
    } catch (...) {
        Rethrow("CJobSheet.PrintP2O5ExcessLine", "Failed printing excess P2O5 line on Job Sheet");
    }
}

// Same as the removal excess line, but written in the Net column with a "Net P:" prefix.
void CJobSheet::PrintP2O5NetExcessLine(double balance) {
    try {
        auto& h = Window();
        const QColor saved = h.TextColor();
        h.SetTextColor(QColor(255, 0, 0));
        SetTableCellText(m_curRow, kColNet, "Net P:" + TextFormat::Format(balance * -1, "(####0)"));
        h.SetTextColor(saved);
        ++m_curRow;
    } catch (...) {
        Rethrow("CJobSheet.PrintP2O5NetExcessLine", "Failed printing the Net P2O5 excess");
    }
}

// Stops at the first crop flagged for the lime warning, looking only at the first numCrops crops
// of each year.
bool CJobSheet::TractNeedsLimeWarning(const JobSheetTractRec& tract) {
    try {
        for (const auto& field : tract.fields) {
            for (const auto& year : field.years) {
                for (std::int32_t c = 0; c < year.numCrops; ++c) {
                    if (year.crops[static_cast<std::size_t>(c)].needsLimeWarning) return true;
                }
            }
        }
        return false;
    } catch (...) {
        Rethrow("CJobSheet.TractNeedsLimeWarning",
                "Failed while deciding if a tract table needed the lime application warning");
    }
}

void CJobSheet::DisplayLimeWarning() {
    try {
        Globals::TEWriteText(Window(), kLimeWarning);
    } catch (...) {
        Rethrow("CJobSheet.DisplayLimeWarning", "Failed displaying the lime warning");
    }
}

// Written after every tract table, after the lime warning when it is present.
void CJobSheet::PrintComMethodKey() {
    try {
        auto& h = Window();
        h.SetCharStyle(CharStyle::Bold, true);
        h.InsertText(std::string(kCrLf) + "Commercial Application Methods: " + kCrLf +
                     "\tbr - Broadcast ba - Banded sd - Sidedress");
    } catch (...) {
        Rethrow("JobSheet.PrintComMethodKey",
                "There was an unexpected error while adding the commercial application methods abbreviation key to "
                "the job sheet");
    }
}

// Notes are numbered from 1 in list order, so note n is printed as n + 1.
void CJobSheet::PrintNotes() {
    try {
        auto& h = Window();
        h.SetCharStyle(CharStyle::Italic, true);
        h.InsertText(std::string(kCrLf) + "Notes:" + kCrLf);
        h.SetCharStyle(CharStyle::Bold, false);
        h.SetCharStyle(CharStyle::Italic, false);
        const auto& notes = Notes();
        for (std::size_t n = 0; n < notes.size(); ++n) {
            h.InsertText(TextFormat::Format(static_cast<double>(n + 1), "###") + " " + notes[n] + kCrLf);
        }
    } catch (...) {
        Rethrow("JobSheet.PrintNotes", "There was an unexpected error while adding notes to the job sheet");
    }
}

// Creates a one-row table whose row 0 is the header. Data columns 1 to 13 get their width shares
// of the window, and the closing kit column gets width 0. Vertical lines are set before any rows
// exist. m_curRow, the row count and the rows with manure notes restart, because row numbers start
// over in the new table.
void CJobSheet::InsertNewTable() {
    try {
        auto& h = Window();
        h.SetCharStyle(CharStyle::Bold, true);
        m_curTableNo = h.CreateTable(1, kTableColumns);
        for (std::int32_t col = 1; col <= static_cast<std::int32_t>(kColumns.size()); ++col) {
            SetTAbleColWidth(col, kColumns[static_cast<std::size_t>(col - 1)].fraction);
        }
        // The last kit column only closes the table.
        h.PosTable(m_curTableNo, 0, kTableColumns - 1);
        h.SetColumnWidth(0);
        SetCurTableVerticalLines();
        for (std::int32_t col = 1; col <= static_cast<std::int32_t>(kColumns.size()); ++col) {
            SetTableCellText(0, col, kColumns[static_cast<std::size_t>(col - 1)].heading);
        }
        m_curRow = 1;
        m_curTableRowCount = 0;
        m_rowsWithManureNotes.clear();
        h.SetCharStyle(CharStyle::Bold, false);
    } catch (...) {
        Rethrow("CJobSheet.InsertNewTable", "There was a problem inserting a new table");
    }
}

void CJobSheet::AppendDataRowsToCurTable(std::int32_t rows) {
    try {
        auto& h = Window();
        // The cursor must be inside the current table before rows can be appended to it.
        h.PosTable(m_curTableNo, 0, 0);
        h.AppendTableRows(rows);
        // Only data rows are counted, so the last data row's index equals m_curTableRowCount;
        // BoxCurrentTable2 relies on this.
        m_curTableRowCount += rows;
    } catch (...) {
        Rethrow("CJobSheet.AppendDataRowsToCurTable", "There was a problem appending rows to a table");
    }
}

// Closes and boxes the current table, breaks the page and repeats the tract heading without the
// legend line before opening a new table.
void CJobSheet::StartNewTableMidTract(const std::string& tractName, const std::string& location) {
    try {
        BoxCurrentTable2();
        PutCursorAfterCurTable();
        auto& h = Window();
        h.PageBreak();
        h.InsertText(kCrLf);
        h.SetCharStyle(CharStyle::Bold, true);
        h.InsertText("Tract: " + tractName + "\t Location: " + location + kCrLf);
        InsertNewTable();
    } catch (...) {
        Rethrow("CJobSheet.StartNewTableMidTract", "There was a problem breaking up a tract table across a page");
    }
}

// Converts the one-based column to kit column col - 1 and inserts the text at that cell. On
// failure, the row, column and text go into the rethrown error.
void CJobSheet::SetTableCellText(std::int32_t row, std::int32_t col, const std::string& cellText) {
    try {
        auto& h = Window();
        h.PosTable(m_curTableNo, row, col - 1);
        h.InsertText(cellText);
    } catch (...) {
        Rethrow("CJobSheet.SetTableCellText", "There was a problem adding text to a table cell",
                {"row", row, "col", col, "cellText", cellText});
    }
}

// Differs from SetTableCellText only in the trailing true passed to PosTable, which
// BuildCommAppReport uses to add to a notes cell.
void CJobSheet::AppendTableCellText(std::int32_t row, std::int32_t col, const std::string& cellText) {
    try {
        auto& h = Window();
        h.PosTable(m_curTableNo, row, col - 1, true);
        h.InsertText(cellText);
    } catch (...) {
        Rethrow("CJobSheet.AppendTableCellText", "There was a problem adding text to a table cell",
                {"row", row, "col", col, "cellText", cellText});
    }
}

void CJobSheet::SetTAbleColWidth(std::int32_t colNo, double widthFraction) {
    try {
        auto& h = Window();
        h.PosTable(m_curTableNo, 0, colNo - 1);
        // The width is the window width times the share, converted with ToLong; a width of 10000
        // with 0.12 gives 1200.
        h.SetColumnWidth(TextFormat::ToLong(h.Width() * widthFraction));
    } catch (...) {
        Rethrow("CJobSheet.SetTAbleColWidth", "There was a problem setting a table column width",
                {"colNo", colNo, "widthFraction", widthFraction});
    }
}

void CJobSheet::SetTableRowTopBorder(std::int32_t row, std::int32_t newTopWidth) {
    try {
        auto& h = Window();
        // Every kit column is visited, including the closing one. Each cell's borders are read and
        // only the top side is changed, so the cell keeps its other sides.
        for (std::int32_t col = 0; col < kTableColumns; ++col) {
            h.PosTable(m_curTableNo, row, col);
            CellBorders borders = h.GetCellBorders();
            borders.top = newTopWidth;
            h.SetCellBorders(CellScope::Cell, borders);
        }
    } catch (...) {
        Rethrow("CJobSheet.SetTableRowTopBorder", "There was a problem setting the top border width of a table row",
                {"row", row, "newTopWidth", newTopWidth});
    }
}

void CJobSheet::SetTableRowBottomBorder(std::int32_t row, std::int32_t newBotWidth) {
    try {
        auto& h = Window();
        // Same walk as the top border, changing only the bottom side of each cell.
        for (std::int32_t col = 0; col < kTableColumns; ++col) {
            h.PosTable(m_curTableNo, row, col);
            CellBorders borders = h.GetCellBorders();
            borders.bottom = newBotWidth;
            h.SetCellBorders(CellScope::Cell, borders);
        }
    } catch (...) {
        Rethrow("CJobSheet.SetTableRowBottomBorder",
                "There was a problem setting the bottom border width of a table row",
                {"row", row, "newBotWidth", newBotWidth});
    }
}

void CJobSheet::SetCurTableVerticalLines() {
    try {
        // Set on the table: the rows appended later get them too.
        Window().SetTableVerticalLines(m_curTableNo, kRule);
    } catch (...) {
        Rethrow("CJobSheet.SetCurTableVerticalLines", "There was a problem adding vertical lines to a table");
    }
}

// Boxes the whole header row on all four sides and shades it grey, using kHeaderShading for all
// three colour parts.
void CJobSheet::SetHeaderRowBordersAndShading() {
    try {
        auto& h = Window();
        h.PosTable(m_curTableNo, 0, 0);
        h.SetCellBorders(CellScope::Row, {kRule, kRule, kRule, kRule});
        h.SetCellShading(CellScope::Row,
                         QColor(Globals::kHeaderShading, Globals::kHeaderShading, Globals::kHeaderShading));
    } catch (...) {
        Rethrow("CJobSheet.SetHeaderRowBordersAndShading",
                "There was a problem setting borders and shading for a table heading row");
    }
}

void CJobSheet::BoxCurrentTable2() {
    try {
        SetHeaderRowBordersAndShading();
        // The bottom rule goes on the last data row, row m_curTableRowCount, which closes the box
        // together with the vertical lines.
        SetTableRowBottomBorder(m_curTableRowCount, kRule);
    } catch (...) {
        Rethrow("CJobSheet.BoxCurrentTable", "There was a problem adding borders to a table");
    }
}

void CJobSheet::PutCursorAfterCurTable() {
    try {
        // Moves the cursor below the table, so text written next goes under the table instead of
        // into a cell.
        Window().CursorAfterTable(m_curTableNo);
    } catch (...) {
        Rethrow("CJobSheet.PutCoursorAfterCurTable", "There was a problem positioning the cursor after a table");
    }
}

namespace Reports {

void ShowBalanceSheet(const CPlan& plan, RichText::RichTextWindow& window, bool printMode) {
    // The sheet lives only for this call; the window is set after the plan has filled in its
    // records.
    CJobSheet sheet;
    // A sheet that fails while collected is not written.
    plan.BuildJobSheet(sheet);
    sheet.SetReportWindow(window);
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    sheet.DisplayJobSheet2(printMode);
}

// Builds the sheet in print mode, which adds page breaks and row limits, then prints the window in
// landscape.
void PrintBalanceSheet(const CPlan& plan, RichText::RichTextWindow& window) {
    ShowBalanceSheet(plan, window, true);
    Globals::PrintTETextWindowLandScape(window);
}

}  // namespace Reports
