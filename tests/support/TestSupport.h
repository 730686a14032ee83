#pragma once

#include "ScriptedDialogs.h"
#include "core/UserDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The data folder (Globals::g_tilvarDataPath) the scope began with comes back
// when it ends, whatever the test did meanwhile; Set points it elsewhere.
class DataPathScope {
public:
    DataPathScope();
    explicit DataPathScope(const std::string& path) : DataPathScope() { Set(path); }
    ~DataPathScope();
    DataPathScope(const DataPathScope&) = delete;
    DataPathScope& operator=(const DataPathScope&) = delete;
    void Set(const std::string& path);

private:
    std::string m_saved;
};

// Records message boxes; answers questions and file dialogs from a script.
using RecordingDialogs = ScriptedDialogs;

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// The lines of a file written with CR LF; fails the test on a bare LF.
std::vector<std::string> ReadCrlfLines(const std::filesystem::path& path);
// A file of the lines, each ending in CR LF.
void WriteCrlfLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The pages of a PDF file, as width and height.
std::vector<std::pair<double, double>> PdfPages(const std::filesystem::path& pdf);

// A test with the run's log open on a fresh file, no pending message and a
// recorder in place of message boxes.
class LoggedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::string> LogLines() const { return ReadCrlfLines(m_logPath); }

    TempDir m_dir;
    std::filesystem::path m_logPath;
    RecordingDialogs m_dialogs;
};

}  // namespace testsupport
