#pragma once

#include "LogFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The Globals module's state shared by every part of the program for the
// length of a run. Nothing here is persisted.
namespace Globals {

// The ten reports, in the one order of the out-of-date flags and the print
// options.
enum ReportIndex : int {
    kCoverSheet = 0,
    kJobSheet,
    kFarmNarrative,
    kSpreadingSchedule,
    kSoilTest,
    kManureProduction,
    kProductivity,
    kFarmSummary,
    kApplicationSummary,
    kSpreadingSummary,
    kNumReports
};

inline constexpr std::int32_t kPortrait = 1;
inline constexpr std::int32_t kLandscape = 2;

struct ReportPrintOption {
    bool selected = false;
    std::int32_t orientation = 0;
};

extern CLogFile g_logFile;
extern std::string g_tilvarDataPath;
// A file of the data folder.
std::string DataFilePath(std::string_view fileName);
extern std::string g_curPathAndFileName;
extern std::array<bool, kNumReports> g_reportOutOfDate;
extern std::array<ReportPrintOption, kNumReports> g_printOptions;
extern std::int32_t g_newFieldCount;
extern std::int32_t g_newManureCount;
// The planner's certification code; empty when there is none.
extern std::string g_certificationCode;

void MarkAllReportsOutOfDate();
void InitPrintOptions();
std::string MakeNewFieldName();
std::string MakeNewManureName();
std::string GetCertificationNumberText();

// The folder of the running program.
std::filesystem::path GetProgramFolder();
// The date (M/d/yyyy) of the program file "Tilvar3" in the program's folder
// (or in the given folder); a missing file fails.
std::string GetBuildDate();
std::string GetBuildDate(const std::filesystem::path& programFolder);

}  // namespace Globals
