/*
 * Reads TAB-separated data tables. The constructor checks that the file exists and opens it,
 * ReadCount takes the first data line as the record count, and ReadValues then gives the values of
 * each following data line for ToNumber and ToWholeNumber to convert. Each read keeps its line in
 * m_line, and every failure goes through Fail with the file's name.
 */
#include "TableFile.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

const std::string& ExistingTable(const std::string& path, const char* source) {
    // Runs inside the initializer of m_file, so a missing file is reported before any attempt to
    // open it.
    if (!Globals::FileExists(path)) Globals::g_logFile.RaiseRunTimeError(source, "Cannot find the table file " + path);
    return path;
}

}  // namespace

CTableFile::CTableFile(const std::string& path, const char* source)
    : m_source(source),
      m_fileName(std::filesystem::path(path).filename().string()),
      m_file(ExistingTable(path, source)) {}

void CTableFile::Fail(const std::string& problem) const {
    // m_fileName has no folder part, so messages name just the file.
    Globals::g_logFile.RaiseRunTimeError(m_source, "The table file " + m_fileName + " " + problem);
}

std::int32_t CTableFile::ReadCount() {
    m_line = Globals::GetNextDataLine(m_file.Number());
    double count = 0;
    // A fractional count between 0 and the int32 maximum passes this check and is rounded by
    // TextFormat::ToLong.
    if (!TextFormat::TryTextToDouble(m_line, count) || count < 0 || count > std::numeric_limits<std::int32_t>::max()) {
        Fail("does not begin with a record count");
    }
    return TextFormat::ToLong(count);
}

std::vector<std::string> CTableFile::ReadValues(std::int32_t numValues, std::int32_t recNo, std::int32_t numRecs) {
    m_line = Globals::GetNextDataLine(m_file.Number());
    if (m_line.empty()) {
        Fail("ends before data line " + std::to_string(recNo + 1) + " of " + std::to_string(numRecs));
    }
    std::vector<std::string> parts;
    Globals::SplitString(m_line, "\t", parts);
    if (parts.size() < static_cast<std::size_t>(numValues)) {
        Fail("has fewer than " + std::to_string(numValues) + " values in the line: " + m_line);
    }
    // Values past numValues are dropped.
    parts.resize(static_cast<std::size_t>(numValues));
    return parts;
}

double CTableFile::ToNumber(const std::string& value) const {
    double number = 0;
    if (!TextFormat::TryTextToDouble(value, number)) Fail("has a value that is not a number in the line: " + m_line);
    return number;
}

std::int32_t CTableFile::ToWholeNumber(const std::string& value) const {
    const double number = ToNumber(value);
    // The bound is on the magnitude, so the accepted range is -2147483647 to 2147483647.
    if (std::fabs(number) > std::numeric_limits<std::int32_t>::max()) {
        Fail("has a value that is not a whole number in the line: " + m_line);
    }
    return TextFormat::ToLong(number);
}
