/*
 * Exercises CManureTest on its own: a new test starts with year zero and no season, and saving
 * writes a CRLF text record of banner, version and one "key: value" line per property. That record
 * loads back, and its clone saves to the same bytes. SetData replaces only the date and the four
 * nutrient values, and a version 2 record reads like version 1. A value that is not a number
 * throws, logs a user message and keeps what was read before it. The fixture's Save writes into
 * its test directory, and Summary gathers the outputs of GetDataSummary.
 */
#include "support/RecordFiles.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "sources/ManureTest.h"

#include <gmock/gmock.h>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::LoadRecord;

namespace {

class ManureTestTest : public testsupport::LoggedTest {
protected:
    // Returns the path SaveRecord wrote, so callers can read the file back or compare its bytes.
    std::string Save(const CManureTest& test, const std::string& name) {
        return testsupport::SaveRecord(test, m_dir.File(name));
    }
    // The record's lines after the banner and version.
    std::vector<std::string> Values(const CManureTest& test) {
        auto lines = testsupport::ReadCrlfLines(Save(test, "values.txt"));
        // Drops the three banner lines and the version line, so the result starts at "year: ...";
        // this needs a record of at least four lines.
        return {lines.begin() + 4, lines.end()};
    }
};

struct Summary {
    std::int32_t year = 0;
    std::string season;
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
};

Summary SummaryOf(const CManureTest& test) {
    Summary s;
    test.GetDataSummary(s.year, s.season, s.tkn, s.nh4, s.p2o5, s.k2o);
    return s;
}

}  // namespace

TEST_F(ManureTestTest, NewTestHoldsZerosAndNoSeason) {
    CManureTest test;
    // Both outputs hold other values first, so the checks show that GetDate overwrites them rather
    // than leaving them.
    std::int32_t year = -1;
    std::string season = "x";
    test.GetDate(year, season);
    EXPECT_EQ(year, 0);
    EXPECT_EQ(season, "");
}

TEST_F(ManureTestTest, RecordKeepsCalciumMagnesiumAndMoisture) {
    CManureTest test;
    test.SetProperties({2005, "Summer", 27.5, 12, 12.25, 23, 3.1, 1.4, 92.5});
    const std::string path = Save(test, "test.txt");
    // The banner is 33 '#' characters and appears as the first and third lines.
    const std::string banner(33, '#');
    EXPECT_THAT(
        testsupport::ReadCrlfLines(path),
        ElementsAre(banner, "# Manure test record", banner, "version: 1", "year: 2005", "season: Summer", "TKN: 27.5",
                    "NH4: 12", "P2O5: 12.25", "K2O: 23", "Ca: 3.1", "Mg: 1.4", "pctMoisture: 92.5"));

    CManureTest read;
    LoadRecord(read, path);
    // The reloaded copy and the clone must both save byte for byte like the original, so loading
    // and Clone carry every field, Ca, Mg and moisture included.
    EXPECT_EQ(testsupport::ReadFileBytes(Save(read, "again.txt")), testsupport::ReadFileBytes(path));
    EXPECT_EQ(testsupport::ReadFileBytes(Save(*test.Clone(), "clone.txt")), testsupport::ReadFileBytes(path));
}

TEST_F(ManureTestTest, SetDataLeavesCalciumMagnesiumAndMoisture) {
    CManureTest test;
    test.SetProperties({2005, "Summer", 27, 12, 12, 23, 3, 2, 90});
    // SetData takes only year, season, TKN, NH4, P2O5 and K2O, so Ca 3, Mg 2 and moisture 90 from
    // SetProperties stay.
    test.SetData(2006, "Fall", 30, 10, 11, 20);
    EXPECT_THAT(Values(test), ElementsAre("year: 2006", "season: Fall", "TKN: 30", "NH4: 10", "P2O5: 11", "K2O: 20",
                                          "Ca: 3", "Mg: 2", "pctMoisture: 90"));
    const Summary s = SummaryOf(test);
    EXPECT_EQ(s.year, 2006);
    EXPECT_EQ(s.season, "Fall");
    EXPECT_EQ(s.tkn, 30);
    EXPECT_EQ(s.k2o, 20);
}

TEST_F(ManureTestTest, VersionTwoRecordIsReadLikeVersionOne) {
    const std::string path = m_dir.File("v2.txt");
    testsupport::WriteFileBytes(path,
                                "#################################\r\n# Manure test record\r\n"
                                "#################################\r\nversion: 2\r\nyear: 2004\r\n"
                                "season: Spring\r\nTKN: 10\r\nNH4: 4\r\nP2O5: 6\r\nK2O: 8\r\nCa: 1\r\n"
                                "Mg: 0.5\r\npctMoisture: 70\r\nnext: value\r\n");
    CManureTest test;
    // The same open file is used after LoadFromText, and its next value must be "value". This
    // shows loading stopped right after pctMoisture and did not consume the extra line.
    testsupport::ReadTextFile(path, [&](Globals::FileNumber f) {
        test.LoadFromText(f);
        EXPECT_EQ(Globals::NextTextFileVal(f), "value");
    });
    EXPECT_THAT(Values(test), ElementsAre("year: 2004", "season: Spring", "TKN: 10", "NH4: 4", "P2O5: 6", "K2O: 8",
                                          "Ca: 1", "Mg: 0.5", "pctMoisture: 70"));
}

TEST_F(ManureTestTest, TextWhereANumberBelongsFailsAndKeepsWhatWasRead) {
    const std::string path = m_dir.File("bad.txt");
    testsupport::WriteFileBytes(path,
                                "version: 1\r\nyear: 2004\r\nseason: Spring\r\nTKN: 10\r\nNH4: lots\r\n"
                                "P2O5: 6\r\nK2O: 8\r\nCa: 1\r\nMg: 0.5\r\npctMoisture: 70\r\n");
    CManureTest test;
    // These values are set before the failing load so the checks below can tell which fields the
    // load overwrote.
    test.SetData(1999, "Fall", 1, 2, 3, 4);
    try {
        LoadRecord(test, path);
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "CManureTest.LoadFromText");
    }
    EXPECT_EQ(g_logFile.UserMessage(), "Failed loading a manure test from file: Type mismatch");
    const Summary s = SummaryOf(test);
    // Year, season and TKN come from the file, but NH4 keeps the 2 set by SetData because reading
    // stopped at "lots".
    EXPECT_EQ(s.year, 2004);
    EXPECT_EQ(s.season, "Spring");
    EXPECT_EQ(s.tkn, 10);
    EXPECT_EQ(s.nh4, 2);
}
