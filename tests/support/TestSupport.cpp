/*
 * Gives tests temporary folders, a guard that restores the data path, byte and CR LF file helpers,
 * PDF page sizes and the LoggedTest fixture. LoggedTest::SetUp opens the log in the fixture's own
 * TempDir and installs the scripted dialogs; TearDown undoes both in reverse order before TempDir
 * removes the folder.
 */
#include "TestSupport.h"

#include "core/SharedState.h"

#include <atomic>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include <unistd.h>

namespace testsupport {

// The path is saved on construction and put back by the destructor, however often Set changed it
// meanwhile.
DataPathScope::DataPathScope() : m_saved(Globals::g_tilvarDataPath) {}

DataPathScope::~DataPathScope() { Globals::g_tilvarDataPath = m_saved; }

void DataPathScope::Set(const std::string& path) { Globals::g_tilvarDataPath = path; }

// Process id, a counter and a random number together keep names distinct across parallel test
// processes and across folders made in one process.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const auto name =
        "tilvar-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd());
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// A missing or empty file gives an empty string.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// For example "a\r\nb\r\n" gives {"a", "b"}; "a\r\nb" gives the same lines plus a failure; an
// empty file gives no lines.
std::vector<std::string> ReadCrlfLines(const std::filesystem::path& path) {
    const std::string bytes = ReadFileBytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line of " << path << " has no CR LF";
            lines.push_back(bytes.substr(start));
            break;
        }
        const std::string line = bytes.substr(start, end - start);
        // A bare LF fails the test but the line is still returned.
        EXPECT_EQ(line.find('\n'), std::string::npos) << "bare line feed in " << path;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

void WriteCrlfLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    WriteFileBytes(path, bytes);
}

// Scans the raw bytes, so only MediaBox entries written uncompressed with this exact spacing and a
// 0 0 origin are found; "/MediaBox [0 0 612 792]" gives (612, 792), one pair per entry in file
// order.
std::vector<std::pair<double, double>> PdfPages(const std::filesystem::path& pdf) {
    const std::string bytes = ReadFileBytes(pdf);
    static const std::regex mediaBox(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    std::vector<std::pair<double, double>> pages;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), mediaBox); it != std::sregex_iterator(); ++it) {
        pages.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    }
    return pages;
}

// Any log left open is closed first, so each test writes to its own fresh file.
void LoggedTest::SetUp() {
    m_logPath = m_dir.Path() / "Tilvar.log";
    Globals::g_logFile.CloseLogFile();
    Globals::g_logFile.OpenLogFile(m_logPath.string());
    Globals::g_logFile.ResetUserMessage();
    UserDialogs::Install(&m_dialogs);
}

void LoggedTest::TearDown() {
    UserDialogs::Install(nullptr);
    Globals::g_logFile.ResetUserMessage();
    Globals::g_logFile.CloseLogFile();
}

}  // namespace testsupport
