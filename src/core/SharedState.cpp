/*
 * Holds the run-wide Globals state: data-file paths under g_tilvarDataPath, per-report flags and
 * print options in ReportIndex order, counters for numbered default names, and a build date taken
 * from the program file's timestamp. Until InitPrintOptions runs, every print option is unselected
 * with orientation 0.
 */
#include "SharedState.h"

#include "RunTimeError.h"
#include "TextFormat.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace Globals {

CLogFile g_logFile;
std::string g_tilvarDataPath;
std::string g_curPathAndFileName;

std::string DataFilePath(std::string_view fileName) {
    // Joining with operator/ lets an absolute fileName replace the data path, and an empty data
    // path leaves fileName relative to the current directory.
    return (std::filesystem::path(g_tilvarDataPath) / fileName).string();
}
std::array<bool, kNumReports> g_reportOutOfDate{};
std::array<ReportPrintOption, kNumReports> g_printOptions{};
std::int32_t g_newFieldCount = 0;
std::int32_t g_newManureCount = 0;
std::string g_certificationCode;

namespace {

// One orientation per report, indexed by ReportIndex, so its order must follow that enum.
constexpr std::array<std::int32_t, kNumReports> kDefaultOrientation = {
    kPortrait, kLandscape, kPortrait, kLandscape, kPortrait, kPortrait, kLandscape, kPortrait, kLandscape, kLandscape};

std::string NextName(const char* stem, std::int32_t& counter, const char* source) {
    // The check comes before the increment, so at the maximum the counter is left unchanged; from
    // a counter of 0 the first call yields "NewField1".
    if (counter == std::numeric_limits<std::int32_t>::max()) RaiseRuntimeFailure(ErrorNumber::kOverflow, source);
    ++counter;
    return stem + std::to_string(counter);
}

}  // namespace

void MarkAllReportsOutOfDate() { g_reportOutOfDate.fill(true); }

void InitPrintOptions() {
    for (int i = 0; i < kNumReports; ++i) {
        g_printOptions[static_cast<std::size_t>(i)] =
            ReportPrintOption{true, kDefaultOrientation[static_cast<std::size_t>(i)]};
    }
}

std::string MakeNewFieldName() { return NextName("NewField", g_newFieldCount, "Globals.MakeNewFieldName"); }

std::string MakeNewManureName() { return NextName("NewManure", g_newManureCount, "Globals.MakeNewManureName"); }

std::string GetCertificationNumberText() { return g_certificationCode.empty() ? "None" : g_certificationCode; }

std::filesystem::path GetProgramFolder() {
    std::error_code ec;
    // /proc/self/exe links to the running executable; when it cannot be read, the current
    // directory is returned instead.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

std::string GetBuildDate() { return GetBuildDate(GetProgramFolder()); }

std::string GetBuildDate(const std::filesystem::path& programFolder) {
    const auto program = programFolder / "Tilvar3";
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(program, ec);
    if (ec) RaiseRuntimeFailure(ErrorNumber::kFileNotFound, "Globals.GetBuildDate");
    const auto sys = std::chrono::file_clock::to_sys(stamp);
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; the day is the local-time
    // calendar day of the file's write time.
    const TextFormat::CalendarDate date{std::chrono::year(local.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return TextFormat::DateToText(date);
}

}  // namespace Globals
