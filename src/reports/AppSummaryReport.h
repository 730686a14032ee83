#pragma once

#include "plan/AppSummaryReportData.h"
#include "platform/richtext/RichTextWindow.h"

#include <cstdint>
#include <filesystem>
#include <string>

class CPlan;

// The application summary by plan date: one table per season with crops,
// the crops, tracts and fields present and the applications of that
// season; also written as an indented text outline.
class CAppSummaryReport : public CAppSummaryReportData {
public:
    static constexpr std::int32_t kColumns = 9;

    void WriteReport(RichText::RichTextWindow& h, std::int32_t width);
    // Writes the outline into the file; a file that cannot be written fails
    // and leaves the previous file as it was.
    void DumpToFile(const std::string& path) const;

private:
    static std::int32_t CalcRowsForFieldRec(const AppSummaryFieldRec& field);
    static std::int32_t CalcRowsForTractRec(const AppSummaryTractRec& tract);
    static std::int32_t CalcRowsForCropRec(const AppSummaryCropRec& crop);
    static std::int32_t CalcRowsForDateRec(const AppSummaryDateRec& date);
    void WriteDateRec(const AppSummaryDateRec& date);
    void WriteCropRec(const AppSummaryCropRec& crop);
    void WriteTractRec(const AppSummaryTractRec& tract);
    void WriteFieldRec(const AppSummaryFieldRec& field);

    RichText::RichTextWindow* m_window = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_curTableNo = -1;
    std::int32_t m_curRow = 0;
};

namespace Reports {
// The file name of the outline dump.
inline constexpr const char* kAppReportDumpName = "app_report_dump.txt";
// The plan's date-ordered summary written into the window.
void ShowAppSummaryByDate(const CPlan& plan, RichText::RichTextWindow& window);
// Collects the plan's date-ordered summary and writes its outline as
// app_report_dump.txt into the folder; returns the file's path.
std::filesystem::path DumpAppSummaryByDate(const CPlan& plan, const std::filesystem::path& folder);
// A folder the user may write in (the system's temporary folder).
std::filesystem::path WritableDumpFolder();
// Opens the file in the desktop's viewer for its type: no shell, the path
// handed over whole. False when no viewer took it.
bool OpenInTextViewer(const std::filesystem::path& path);
}  // namespace Reports
