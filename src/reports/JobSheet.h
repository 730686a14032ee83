#pragma once

#include "plan/JobSheetData.h"
#include "platform/richtext/RichTextWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlan;

// The balance sheet: the collected data written into a report window, one
// table per tract of its fields, years, crops and applications, with the
// lime warning, the key of the commercial methods and the tract's numbered
// notes. Print mode puts a page break between tracts and moves a field that
// would take a table past 30 rows to a new table on a new page.
class CJobSheet : public CJobSheetData {
public:
    static constexpr std::int32_t kMaxPrintRows = 30;
    static constexpr std::int32_t kTableColumns = 14;

    // Must precede DisplayJobSheet2.
    void SetReportWindow(RichText::RichTextWindow& control) { m_reportWindow = &control; }
    void DisplayJobSheet2(bool printMode);

    // Cells of the current table; columns 1 to 13.
    void SetTableCellText(std::int32_t row, std::int32_t col, const std::string& cellText);
    void BoxCurrentTable2();
    void PutCursorAfterCurTable();
    void SetHeaderRowBordersAndShading();

    // -1 as "(1)", other values "##0", after rounding halves to even.
    static std::string FormatJobSheetNumber(double value);
    static std::string FormatNPKTriple(double a, double b, double c);

private:
    RichText::RichTextWindow& Window();
    void ClearJobSheet();
    void PrintPageHeader();
    void BuildTractReport(const JobSheetTractRec& tract);
    void BuildFieldReport(const JobSheetFieldRec& field, const std::string& tractName, const std::string& location);
    void BuildYearReport(const JobSheetYearRec& year);
    void BuildCropReport(const JobSheetCropRec& crop);
    void BuildManureAppReport(const JobSheetManureAppRec& line);
    void BuildCommAppReport(const JobSheetCommAppRec& line);
    std::string NoteNumbers(const std::vector<std::string>& notes);
    static bool FieldHasCrops(const JobSheetFieldRec& field);
    static std::int32_t CalculateTableRowsForTract(const JobSheetTractRec& tract);
    static std::int32_t CalculateTableRowsForField(const JobSheetFieldRec& field);
    static std::int32_t CalculateTableRowsForCrop(const JobSheetCropRec& crop);
    void InsertNewTable();
    void AppendDataRowsToCurTable(std::int32_t rows);
    void StartNewTableMidTract(const std::string& tractName, const std::string& location);
    void AppendTableCellText(std::int32_t row, std::int32_t col, const std::string& cellText);
    void SetTAbleColWidth(std::int32_t colNo, double widthFraction);
    void SetTableRowTopBorder(std::int32_t row, std::int32_t newTopWidth);
    void SetTableRowBottomBorder(std::int32_t row, std::int32_t newBotWidth);
    void SetCurTableVerticalLines();
    void PrintP2O5ExcessLine(double balance);
    void PrintP2O5NetExcessLine(double balance);
    static std::string AbbreviateComMethod(const std::string& method);
    static std::string ConvertMethodToIncorpTime(const std::string& method);
    static bool TractNeedsLimeWarning(const JobSheetTractRec& tract);
    void DisplayLimeWarning();
    void PrintComMethodKey();
    void PrintNotes();

    RichText::RichTextWindow* m_reportWindow = nullptr;
    bool m_printMode = false;
    std::int32_t m_curTableNo = -1;
    std::int32_t m_curTableRowCount = 0;
    std::int32_t m_curRow = 1;
    std::string m_lastCropName;
    std::string m_lastPlantSeason;
    std::int32_t m_lastPlantYear = 0;
    bool m_hideCropName = false;
    bool m_hideNeeds = false;
    bool m_firstCropOfField = true;
    std::vector<std::int32_t> m_rowsWithManureNotes;
};

namespace Reports {
// The Balance Sheet tab, and its print form: the plan's balance sheet,
// collected afresh and written into the window. A sheet that fails while
// collected is not written.
void ShowBalanceSheet(const CPlan& plan, RichText::RichTextWindow& window, bool printMode);
// Writes the print form into the window and prints it on landscape paper.
void PrintBalanceSheet(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
