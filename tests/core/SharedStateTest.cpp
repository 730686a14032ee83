/*
 * Tests program-wide state in Globals: per-report out-of-date flags and print options, counters
 * behind default field and manure names, the certification text, and a build date taken from a
 * program file's modification time. The tests set the globals they read before checking them.
 * MadeFile removes a file the test created even when an assertion ends the test early.
 */
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

using namespace Globals;

namespace {

// A file the test makes, removed when the test leaves, however it leaves.
class MadeFile {
public:
    explicit MadeFile(std::filesystem::path path) : m_path(std::move(path)) {}
    // The error_code overload keeps the destructor from throwing when the file is already gone.
    ~MadeFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    // Copying is deleted so two objects never remove the same path.
    MadeFile(const MadeFile&) = delete;
    MadeFile& operator=(const MadeFile&) = delete;

private:
    std::filesystem::path m_path;
};

}  // namespace

TEST(SharedStateTest, ReportFlagsAndPrintOptionsStartAsGiven) {
    g_reportOutOfDate.fill(false);
    InitPrintOptions();
    // Expected orientation for each report index after InitPrintOptions, which also leaves every
    // report selected.
    const std::int32_t expected[kNumReports] = {1, 2, 1, 2, 1, 1, 2, 1, 2, 2};
    for (int i = 0; i < kNumReports; ++i) {
        EXPECT_FALSE(g_reportOutOfDate[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(g_printOptions[static_cast<std::size_t>(i)].selected);
        EXPECT_EQ(g_printOptions[static_cast<std::size_t>(i)].orientation, expected[i]) << i;
    }
    EXPECT_EQ(g_printOptions[kJobSheet].orientation, kLandscape);
    EXPECT_EQ(g_printOptions[kSoilTest].orientation, kPortrait);
    MarkAllReportsOutOfDate();
    for (bool flag : g_reportOutOfDate) EXPECT_TRUE(flag);
}

TEST(SharedStateTest, DefaultNamesCountOnThroughTheRun) {
    g_newFieldCount = 0;
    g_newManureCount = 0;
    EXPECT_EQ(MakeNewFieldName(), "NewField1");
    EXPECT_EQ(MakeNewFieldName(), "NewField2");
    EXPECT_EQ(MakeNewFieldName(), "NewField3");
    EXPECT_EQ(MakeNewManureName(), "NewManure1");
    // At the largest 32-bit count the next name cannot be numbered and throws, and the counter is
    // reset afterwards.
    g_newFieldCount = 2147483647;
    EXPECT_THROW(MakeNewFieldName(), RunTimeError);
    g_newFieldCount = 0;
}

TEST(SharedStateTest, CertificationNumberOrNone) {
    g_certificationCode.clear();
    EXPECT_EQ(GetCertificationNumberText(), "None");
    g_certificationCode = "NM-1234";
    EXPECT_EQ(GetCertificationNumberText(), "NM-1234");
    g_certificationCode.clear();
}

TEST(SharedStateTest, BuildDateIsTheProgramFileDate) {
    // The test first shows a failure while no file of this name exists in the program folder, then
    // creates one with a chosen modification time.
    const auto program = GetProgramFolder() / "Tilvar3";
    ASSERT_FALSE(std::filesystem::exists(program)) << "tests run beside no program";
    EXPECT_THROW(GetBuildDate(), RunTimeError);

    const MadeFile made(program);
    std::ofstream(program) << "x";
    // Midnight of a known day, in local time.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 9;
    // A tm_isdst of -1 lets mktime work out daylight saving, so the stamp is local midnight in any
    // season.
    local.tm_isdst = -1;
    const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&local));
    std::filesystem::last_write_time(program, std::chrono::file_clock::from_sys(stamp));
    // The date is expected as month/day/year without leading zeros.
    EXPECT_EQ(GetBuildDate(), "3/9/2026");
}
