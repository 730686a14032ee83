/*
 * Builds the soil test summary for a plan and writes it into a report window as one table.
 * UpdateSoilTestReport first copies each field's name, usable acres, latest soil test and latest
 * lime into m_tracts, tract by tract. It then clears the window, writes a centered title and fills
 * a table that has a heading row plus one row per field. The window pointer, the table number and
 * the row data are members shared by the private steps, so the build must run before the display.
 * Each step hands a failure to Rethrow with its own name and sentence.
 */
#include "SoilTestReport.h"

#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/FieldsByTract.h"
#include "plan/Plan.h"

#include <array>

using namespace Globals;

namespace {

// The table is created with this many columns, and the width and heading loops run over exactly
// this count.
constexpr std::int32_t kNumCols = 10;

// One table column: its heading text and its share of the window width.
struct Column {
    const char* heading;
    double width;
};

// The widths add up to 1.00, so the table spans the full window width; with a width of 1000, Tract
// gets 120 and Acre 50. The last heading holds a line break, so it shows on two lines.
constexpr std::array<Column, kNumCols> kColumns = {{{"Tract", 0.12},
                                                    {"Field", 0.14},
                                                    {"Acre", 0.05},
                                                    {"Date", 0.07},
                                                    {"P2O5", 0.15},
                                                    {"K2O", 0.15},
                                                    {"Lab", 0.11},
                                                    {"Soil pH", 0.06},
                                                    {"Lime Date", 0.07},
                                                    {"rec. lime\r\ntons/Ac", 0.08}}};

// Short season label for the date columns, e.g. "Spring" gives "Sp"; a season shorter than two
// characters comes back whole, and an empty one comes back empty.
std::string FirstTwo(const std::string& season) { return season.substr(0, 2); }

// Cell text for a nutrient: the level, then the value and its units in parentheses, e.g. "High",
// 45 and "ppm" give "High (" plus the number's text plus " ppm)".
std::string LevelText(const std::string& level, double value, const std::string& units) {
    return level + " (" + TextFormat::NumberToText(value) + " " + units + ")";
}

}  // namespace

void CSoilTestReport::UpdateSoilTestReport(const CPlan& plan, RichText::RichTextWindow& reportWindow) {
    try {
        // The window is kept for the private steps, which all write through this pointer.
        m_reportWindow = &reportWindow;
        BuildSoilTestReportData(plan);
        DisplayTestReport();
    } catch (...) {
        Rethrow("CSoilTestReport.UpdateSoilTestReport", "There was a problem updating the soil test report");
    }
}

void CSoilTestReport::BuildSoilTestReportData(const CPlan& plan) {
    try {
        const CFarm& farm = plan.GetFarm();
        const std::vector<CTract*> tracts = farm.GetTracts();
        // Counts only the real tracts, so the display loop never reaches the spare record added
        // next.
        m_numTracts = static_cast<std::int32_t>(tracts.size());
        // One spare record, never filled.
        m_tracts.assign(tracts.size() + 1, {});
        // Fields are looked up by tract name, so each tract gets the fields this grouping returns
        // for that name.
        const CFieldsByTract fieldsByTract(farm);
        for (std::size_t i = 0; i < tracts.size(); ++i) {
            SoilTestReportTractRec& tractRec = m_tracts[i];
            tractRec.tractName = tracts[i]->GetTractName();
            const std::vector<CField*>& fields = fieldsByTract.InTract(tractRec.tractName);
            tractRec.numFields = static_cast<std::int32_t>(fields.size());
            // As with the tracts, one spare field record lies beyond numFields and is never
            // displayed.
            tractRec.fields.assign(fields.size() + 1, {});
            for (std::size_t j = 0; j < fields.size(); ++j) {
                const CField& field = *fields[j];
                SoilTestReportFieldRec& rec = tractRec.fields[j];
                rec.fieldName = field.GetFieldName();
                rec.acres = field.GetUsableAcres();
                const LastSoilTestData last = field.GetLastSoilTestData();
                // With no test, the test members keep the defaults from the assign above: zero
                // numbers and empty strings.
                rec.noTest = last.noTest;
                if (!last.noTest) {
                    rec.pH = last.test.pH;
                    rec.pLevel = last.test.pLevel;
                    rec.kLevel = last.test.kLevel;
                    rec.testYear = last.test.year;
                    rec.testSeason = last.test.season;
                    rec.labName = last.test.labName;
                    rec.pValue = last.test.pVal;
                    rec.kValue = last.test.kVal;
                    rec.pUnits = last.pUnits;
                    rec.kUnits = last.kUnits;
                }
                // Lime data is read whether or not there is a test; a limeAmount of zero or less
                // leaves the lime cells blank in the display.
                field.GetLastLime(rec.limeYear, rec.limeSeason, rec.limeAmount);
            }
        }
    } catch (...) {
        Rethrow("CSoilTestReport.BuildSoilTestReportData", "There was a problem building the soil test report data");
    }
}

void CSoilTestReport::DisplayTestReport() {
    try {
        auto& h = *m_reportWindow;
        // Clearing the window starts its tables over, so the counter goes back to -1 and the one
        // table created below becomes number 0.
        ClearTEWindow(h);
        m_curTableNo = -1;
        WriteReportHeader();
        IsertTable();
        // Row 0 holds the headings. Data starts at row 1 and goes up by one per field, ending on
        // the last row CalcNumTableRows made room for.
        std::int32_t row = 1;
        for (std::int32_t t = 0; t < m_numTracts; ++t) {
            const SoilTestReportTractRec& tract = m_tracts[static_cast<std::size_t>(t)];
            for (std::int32_t f = 0; f < tract.numFields; ++f) {
                const SoilTestReportFieldRec& rec = tract.fields[static_cast<std::size_t>(f)];
                WriteTableCellText(row, 0, tract.tractName, false);
                WriteTableCellText(row, 1, rec.fieldName, false);
                WriteTableCellText(row, 2, TextFormat::Format(rec.acres, "##0"), false);
                if (rec.noTest) {
                    // Without a test, only the date column says so; columns 4 to 7 stay empty.
                    WriteTableCellText(row, 3, "[No Test]", false);
                } else {
                    // The test date is the year, a dash and the season label, e.g. 2021 and "Fall"
                    // give "2021-Fa".
                    WriteTableCellText(row, 3, std::to_string(rec.testYear) + "-" + FirstTwo(rec.testSeason), false);
                    WriteTableCellText(row, 4, LevelText(rec.pLevel, rec.pValue, rec.pUnits), false);
                    WriteTableCellText(row, 5, LevelText(rec.kLevel, rec.kValue, rec.kUnits), false);
                    WriteTableCellText(row, 6, rec.labName, false);
                    WriteTableCellText(row, 7, TextFormat::Format(rec.pH, "##0.#"), false);
                }
                if (rec.limeAmount > 0) {
                    // The lime date has no dash: 2021 and "Spring" give "2021Sp".
                    WriteTableCellText(row, 8, std::to_string(rec.limeYear) + FirstTwo(rec.limeSeason), false);
                    WriteTableCellText(row, 9, TextFormat::Format(rec.limeAmount, "###0.##"), false);
                }
                ++row;
            }
        }
    } catch (...) {
        Rethrow("CSoilTestReport.DisplayTestReport", "There was a problem displaying the soil test report");
    }
}

void CSoilTestReport::WriteReportHeader() {
    try {
        auto& h = *m_reportWindow;
        // Styles and alignment are set before the title. Italic, underline and bold are turned off
        // after it and left alignment is restored for the table, while the point size of 10 stays
        // in force.
        TECenterAlign(h);
        TESetItalic(h, true);
        TESetUnderline(h, true);
        TESetTerPointSizeErr(h, 10);
        TESetBold(h, true);
        TEWriteText(h, "Soil Test Summary\r\n\r\n");
        TESetItalic(h, false);
        TESetUnderline(h, false);
        TESetBold(h, false);
        TELeftAlign(h);
    } catch (...) {
        Rethrow("CSoilTestReport.WriteReportHeader", "There was a problem writing the report header");
    }
}

// Creates the table directly at full size rather than through TEWriteTable. It then raises
// m_curTableNo so that it names the new table before widths, header shading and headings are
// applied.
void CSoilTestReport::IsertTable() {
    try {
        const std::int32_t rows = CalcNumTableRows();
        m_reportWindow->CreateTable(rows, kNumCols);
        ++m_curTableNo;
        SetColumnWidths();
        SetHeaderRowBordersAndShading();
        WriteColHeadings();
    } catch (...) {
        Rethrow("CSoilTestReport.IsertTable", "There was a problem inserting the table in the report");
    }
}

// One heading row plus one row per field across all tracts, e.g. tracts with 3 and 2 fields give 6
// rows.
std::int32_t CSoilTestReport::CalcNumTableRows() const {
    try {
        std::int32_t rows = 1;
        // The spare last record counts 0.
        for (std::size_t t = 0; t < m_tracts.size(); ++t) rows += m_tracts[t].numFields;
        return rows;
    } catch (...) {
        Rethrow("CSoilTestReport.CalcNumTableRows",
                "There was a problem calculating the number of table rows needed for the report");
    }
}

void CSoilTestReport::SetColumnWidths() {
    try {
        for (std::int32_t col = 0; col < kNumCols; ++col) {
            SetTAbleColWidth(col, kColumns[static_cast<std::size_t>(col)].width);
        }
    } catch (...) {
        Rethrow("CSoilTestReport.SetColumnWidths", "There was a problem setting report table column widths");
    }
}

void CSoilTestReport::SetTAbleColWidth(std::int32_t colNo, double widthFraction) {
    try {
        // Each width is a fraction of the window's current width.
        TESetTableColWidth(*m_reportWindow, m_reportWindow->Width(), m_curTableNo, colNo, widthFraction);
    } catch (...) {
        Rethrow("CSoilTestReport.SetTAbleColWidth", "There was a problem setting a table column width",
                {"colNo", colNo, "widthFraction", widthFraction, "m_curTableNo", m_curTableNo});
    }
}

void CSoilTestReport::SetHeaderRowBordersAndShading() {
    try {
        TESetHeaderRowBordersAndShading(*m_reportWindow, m_curTableNo);
    } catch (...) {
        Rethrow("CSoilTestReport.SetHeaderRowBordersAndShading",
                "There was a problem setting borders and shading for a table heading row",
                {"m_curTableNo", m_curTableNo});
    }
}

void CSoilTestReport::WriteColHeadings() {
    try {
        for (std::int32_t col = 0; col < kNumCols; ++col) {
            // Headings go in row 0 in bold; WriteTableCellText turns bold off again after each
            // cell.
            WriteTableCellText(0, col, kColumns[static_cast<std::size_t>(col)].heading, true);
        }
    } catch (...) {
        Rethrow("CSoilTestReport.WriteColHeadings", "There was a problem writing the column headings");
    }
}

void CSoilTestReport::WriteTableCellText(std::int32_t row, std::int32_t col, const std::string& cellText, bool bold) {
    try {
        TEWriteTableCellText(*m_reportWindow, m_curTableNo, row, col, cellText, bold);
        // The bold state from the cell write stays at the cursor, so it is turned off after every
        // cell to keep later text plain.
        TESetBold(*m_reportWindow, false);
    } catch (...) {
        Rethrow("CSoilTestReport.WriteTableCellText", "There was a problem setting a table cell's text",
                {"row", row, "col", col, "cellText", cellText, "bold", bold});
    }
}

namespace Reports {

void ShowSoilTestReport(const CPlan& plan, RichText::RichTextWindow& window) {
    // A fresh report object on each call, so the data is collected again every time the tab is
    // shown.
    CSoilTestReport report;
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    report.UpdateSoilTestReport(plan, window);
}

}  // namespace Reports
