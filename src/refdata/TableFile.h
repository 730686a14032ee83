#pragma once

#include "core/TextFiles.h"

#include <cstdint>
#include <string>
#include <vector>

// A data table of the data folder opened for reading: data lines of values
// separated by TAB characters. Every problem is raised, from the procedure
// that reads the table, with a message that names the file.
class CTableFile {
public:
    // Opens the file; a missing file fails.
    CTableFile(const std::string& path, const char* source);
    CTableFile(const CTableFile&) = delete;
    CTableFile& operator=(const CTableFile&) = delete;

    // The first data line as a record count (a whole number, 0 or more).
    std::int32_t ReadCount();
    // The first numValues values of the next data line, which must hold at
    // least that many; recNo and numRecs name the line in a message.
    std::vector<std::string> ReadValues(std::int32_t numValues, std::int32_t recNo, std::int32_t numRecs);
    // A value as a number, or as a whole number (halves to even).
    double ToNumber(const std::string& value) const;
    std::int32_t ToWholeNumber(const std::string& value) const;

private:
    [[noreturn]] void Fail(const std::string& problem) const;

    const char* m_source;
    std::string m_fileName;
    std::string m_line;
    Globals::CInputTextFile m_file;
};
