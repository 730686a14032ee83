#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Globals: the older farm database (".tvf") as a file: opening it as
// g_farmDb, its format version, and bringing a file of an older format up to
// the current one in place. Saving the current plan into the file and
// closing it are plan procedures (plan/FarmDbPlan.h).
namespace Globals {

// The format that the record readers and writers expect.
inline constexpr std::int32_t LATEST_FILE_FORMAT_VERSION = 5;

// Closes the open farm database without writing into it, opens the file at
// the path as g_farmDb and converts it when its version is older. A file
// that cannot be opened leaves no farm database open; a failed conversion
// leaves the file open at the last version completed.
void OpenFarmFile(const std::string& drivePathAndName);
// The format version of the open farm database: the highest FileVersion, or
// 0 for a file without the version table.
std::int32_t ReadFileVersion();
// Runs the steps from that version up to the latest, one after the other;
// a failing step ends the run.
void ConvertFileFromOldVersion(std::int32_t fileVersionAsOpened);
// Runs the one step from the version to the next. Each step runs in one
// transaction and records its new version last, so a failed step leaves
// the file as the step before left it.
void ConvertFileToNextVersion(std::int32_t curFileVersion);
void ConvertFileVersion0To1();
void ConvertFileVersion1To2();
void ConvertFileVersion2To3();
void ConvertFileVersion3To4();
void ConvertFileVersion4To5();

// Tests: called inside each step with the version it starts from, after its
// changes and before the version is recorded; a failure thrown here fails
// the step. An empty function removes the hook.
void SetConversionStepHook(std::function<void(std::int32_t fromVersion)> hook);

// The last-edited plan of the open farm database; found is false when the
// file names none, and the names are then left as they were.
void GetLastEditedPlanInfo(std::string& farmName, std::string& planName, bool& found);

}  // namespace Globals
