/*
 * Tests CValuesDb over a small SQLite fixture built for each test, and over a copy of the sample
 * Values.mdb. It covers connect failures and their messages, the order of level limits, conversion
 * factors looked up by code, and lime recommendations chosen by laboratory from two text tables.
 * It also covers hup codes read by county from a text file, and answers that are kept until the
 * next Connect. Failures are checked through RunTimeError, the shared user message and the log
 * lines.
 */
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::WriteFileBytes;

namespace {

// Rows are inserted out of order to test sorting. KlevelDefTbl is left empty, and there is no
// Brookside K conversion row, so that look-up must fail.
const char* kValuesFixture = R"sql(
CREATE TABLE PlevelDefTbl (level TEXT, lowP2O5 REAL);
CREATE TABLE KlevelDefTbl (level TEXT, lowK2O REAL);
CREATE TABLE AL_PConversionTbl (lowpH REAL, convFactor REAL);
CREATE TABLE SoilConversionTbl (Conversion TEXT, convFactor REAL);
INSERT INTO PlevelDefTbl VALUES ('H', 60), ('L', 10), ('VH', 100), ('M', 30);
INSERT INTO AL_PConversionTbl VALUES (7.4, 0.6), (0, 1.0), (6.6, 0.8);
INSERT INTO SoilConversionTbl VALUES ('BR_P', 4.58), ('AL_K', 2.4);
)sql";

class ValuesDbTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        m_path = m_dir.File("Values.mdb");
        testsupport::CreateSqliteDb(m_path, kValuesFixture);
        ASSERT_TRUE(m_db.Connect(m_path));
        // The lime tables and hup code file are read from this folder once the data path points
        // here.
        m_dataPath.Set(m_dir.Path().string());
    }
    void WriteLimeTables() {
        // Table 3-1 gives 1 everywhere, table 3-2 interpolates 2 .. 4 over buffer pH 6.0 .. 6.8.
        WriteFileBytes(m_dir.File("Lime_Table_3-1.txt"), "1\r\n1\r\n6.0\r\n1\r\n1\r\n6.0\t1\r\n");
        WriteFileBytes(m_dir.File("Lime_Table_3-2.txt"), "1\r\n1\r\n6.5\r\n2\r\n0\r\n6.8\t2\r\n6.0\t4\r\n");
    }

    std::string m_path;
    testsupport::DataPathScope m_dataPath;
    CValuesDb m_db;
};

}  // namespace

TEST_F(ValuesDbTest, ConnectToMissingFileReturnsFalseAndLeavesSentence) {
    CValuesDb other;
    const auto missing = m_dir.File("nowhere.mdb");
    // Connecting to a missing file reports false rather than throwing and writes exactly one log
    // line; calling Disconnect twice must be harmless.
    EXPECT_NO_THROW(EXPECT_FALSE(other.Connect(missing)));
    EXPECT_THAT(g_logFile.UserMessage(), HasSubstr("There was an unexpected error connecting to " + missing + ": "));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(": CValuesDb.Connect: Failed to Connect to " + missing + " runtime exception = "));
    other.Disconnect();
    other.Disconnect();
}

TEST_F(ValuesDbTest, ConnectRefusesAFileThatIsNoDatabase) {
    const auto junk = m_dir.File("junk.mdb");
    WriteFileBytes(junk, std::string(4096, 'x'));
    CValuesDb other;
    EXPECT_FALSE(other.Connect(junk));
    EXPECT_TRUE(g_logFile.IsMessagePending());
}

TEST_F(ValuesDbTest, SecondConnectReadsTheSecondFile) {
    const auto second = m_dir.File("Values2.mdb");
    testsupport::CreateSqliteDb(second,
                                "CREATE TABLE PlevelDefTbl (level TEXT, lowP2O5 REAL);"
                                "INSERT INTO PlevelDefTbl VALUES ('only', 1);");
    ASSERT_TRUE(m_db.Connect(second));
    std::vector<std::string> levels;
    std::vector<double> limits;
    // The second Connect replaces the first database, so only its single row is read.
    EXPECT_EQ(m_db.GetPlevelLimits(levels, limits), 1);
    EXPECT_THAT(levels, ElementsAre("only"));
}

TEST_F(ValuesDbTest, LevelLimitsComeLowestFirst) {
    std::vector<std::string> levels;
    std::vector<double> limits;
    EXPECT_EQ(m_db.GetPlevelLimits(levels, limits), 4);
    // Rows are returned by ascending limit: stored H, L, VH, M become L 10, M 30, H 60, VH 100.
    EXPECT_THAT(levels, ElementsAre("L", "M", "H", "VH"));
    EXPECT_THAT(limits, ElementsAre(10, 30, 60, 100));

    std::vector<std::string> kLevels{"kept"};
    std::vector<double> kLimits{1};
    // An empty table returns 0 and leaves the output vectors as they were, so "kept" survives.
    EXPECT_EQ(m_db.GetKlevelLimits(kLevels, kLimits), 0);  // empty table
    EXPECT_THAT(kLevels, ElementsAre("kept"));

    std::vector<double> lowpH, factors;
    EXPECT_EQ(m_db.GetAL_PConvFactors(lowpH, factors), 3);
    // The AL_P factors are returned in stored order, not sorted by pH.
    EXPECT_THAT(lowpH, ElementsAre(7.4, 0, 6.6));  // stored order
    EXPECT_THAT(factors, ElementsAre(0.6, 1.0, 0.8));
}

TEST_F(ValuesDbTest, ConversionFactorsByCode) {
    EXPECT_EQ(m_db.GetBRPppmToP2O5PerAcreConvFactor(), 4.58);
    EXPECT_EQ(m_db.GetALKppmToK2OPerAcreConvFactor(), 2.4);
    // With no BR_K row the look-up throws, and the source of the error and the user message are
    // checked.
    try {
        m_db.GetBRKppmToK2OPerAcreConvFactor();
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "CValuesDb.GetBRKppmToK2OPerAcreFactor");
    }
    EXPECT_THAT(g_logFile.UserMessage(),
                HasSubstr("There was a problem looking up the conversion factor from Brookside ppm K to K2O lbs per "
                          "acre: "));
}

TEST_F(ValuesDbTest, LookupsWhileDisconnectedRaise) {
    m_db.Disconnect();
    std::vector<std::string> levels;
    std::vector<double> limits;
    // After Disconnect, a look-up throws and leaves a user message instead of returning.
    EXPECT_THROW(m_db.GetPlevelLimits(levels, limits), RunTimeError);
    EXPECT_THAT(g_logFile.UserMessage(), HasSubstr("There was a problem looking up P level limits from VALUES: "));
}

TEST_F(ValuesDbTest, LimeRecommendationByLaboratory) {
    WriteLimeTables();
    m_db.LoadLimeTables();
    const struct {
        const char* lab;
        double expected;
    } cases[] = {{"Waters", 0},    {"Jarquell", 1},        {"Agri Analysis", 1}, {"waters", 3},     {"Spectrum", 3},
                 {"Brookside", 3}, {"A&L (Weak Bray)", 3}, {"A&L MIII", 3},      {"Logan Labs", 3}, {"", 3}};
    for (const auto& c : cases) {
        // Waters gives 0, and Jarquell and Agri Analysis use table 3-1, giving 1. Any other name
        // uses table 3-2, including lowercase "waters" and the empty string. There, reading 6.4 as
        // the buffer pH, halfway from 6.0 to 6.8 interpolates to 3.
        EXPECT_NEAR(m_db.LookupLimeRecommendation(c.lab, 6.4, 6.5), c.expected, 1e-9) << c.lab;
    }
    // 9.0 lies past the table's 6.8 end, so the 6.8 value of 2 is used.
    EXPECT_NEAR(m_db.LookupLimeRecommendation("Spectrum", 9.0, 9.0), 2, 1e-9);  // clamped at the edge
}

TEST_F(ValuesDbTest, LimeBeforeLoadingAndMissingTablesFail) {
    // Before the tables are loaded, a table laboratory throws but Waters still gives 0. Loading
    // with no table files present throws.
    EXPECT_THROW(m_db.LookupLimeRecommendation("Jarquell", 6.4, 6.5), RunTimeError);
    EXPECT_EQ(m_db.LookupLimeRecommendation("Waters", 6.4, 6.5), 0);
    EXPECT_THROW(m_db.LoadLimeTables(), RunTimeError);
}

TEST_F(ValuesDbTest, HupCodesByCountyName) {
    // Lines starting with # and blank lines are skipped, and county names match
    // case-insensitively. Codes split on commas keep an empty middle entry but drop a trailing
    // one. Only the first line for a county counts, " Spaced" keeps its leading space, and a line
    // with no colon defines nothing.
    WriteFileBytes(m_dir.File("county_hupcodes.txt"),
                   "# county:codes\r\n#Upland:c1\r\n\r\nUpland:c1,,c2\r\nRiver:r1,r2,\r\nEmpty:\r\nEmpty:e1\r\n"
                   " Spaced:s1\r\nBare\r\n");
    m_db.LoadHupCodes();
    const struct {
        const char* county;
        std::vector<std::string> codes;
    } cases[] = {
        {"Upland", {"c1", "", "c2"}},
        {"UPLAND", {"c1", "", "c2"}},
        {"upland", {"c1", "", "c2"}},
        {"River", {"r1", "r2"}},
        {"Empty", {}},
        {"Spaced", {}},
        {" Spaced", {"s1"}},
        {"Bare", {}},
        {"Nowhere", {}},
    };
    for (const auto& c : cases) {
        // Seeded with "stale" and -1 to show that both outputs are replaced for every county, even
        // one that is not found.
        std::vector<std::string> codes{"stale"};
        std::int32_t count = -1;
        m_db.GetHupCodesForCounty(c.county, codes, count);
        EXPECT_EQ(codes, c.codes) << c.county;
        EXPECT_EQ(count, static_cast<std::int32_t>(c.codes.size())) << c.county;
    }
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

TEST_F(ValuesDbTest, MissingHupFileFailsTheLoad) {
    // A missing file throws, while a file of only comments loads and leaves every county without
    // codes.
    EXPECT_THROW(m_db.LoadHupCodes(), RunTimeError);
    WriteFileBytes(m_dir.File("county_hupcodes.txt"), "# nothing but comments\r\n");
    // Reset because the failed load above left a message pending.
    g_logFile.ResetUserMessage();
    m_db.LoadHupCodes();
    std::vector<std::string> codes;
    std::int32_t count = -1;
    m_db.GetHupCodesForCounty("Upland", codes, count);
    EXPECT_EQ(count, 0);
}

TEST_F(ValuesDbTest, AnswersAreKeptUntilTheGatewayConnectsAgain) {
    const std::string path = m_dir.File("Sample.mdb");
    std::filesystem::copy_file(std::string(TILVAR_DATA_DIR) + "/Values.mdb", path);
    ASSERT_TRUE(m_db.Connect(path));
    // Each look-up in its text form.
    const struct {
        const char* name;
        std::function<std::string(CValuesDb&)> lookUp;
    } cases[] = {
        {"crop group",
         [](CValuesDb& db) {
             std::string group;
             return db.GetCropGroup("Corn (grain)", group) ? group : "failed";
         }},
        {"legume percent", [](CValuesDb& db) { return std::to_string(db.GetLegumePct("Soybeans (FS)")); }},
        {"soil series",
         [](CValuesDb& db) {
             std::vector<std::string> names;
             std::vector<double> percents;
             std::int32_t count = 0;
             if (!db.GetSoilSeries("Brennock", "31B", names, percents, count)) return std::string("failed");
             return names.at(0) + " " + std::to_string(percents.at(0)) + " " + std::to_string(count);
         }},
        {"management group",
         [](CValuesDb& db) {
             std::string group;
             return db.GetMgtGroup("Kelvane", false, group) ? group : "failed";
         }},
        {"yield",
         [](CValuesDb& db) {
             double yield = 0;
             return db.GetYield("Corn (grain)", "Ib", yield) ? std::to_string(yield) : "failed";
         }},
        {"region", [](CValuesDb& db) { return db.LookupRegion("Brennock"); }},
        {"slope class", [](CValuesDb& db) { return db.LookupSlopeClass("Brennock", "31B"); }},
        {"percent slope", [](CValuesDb& db) { return std::to_string(db.GetPctSlope("Brennock", "31B")); }},
        {"leaching index", [](CValuesDb& db) { return std::to_string(db.LookupLeachingIndex("Brennock", "31B")); }},
        {"sensitivity", [](CValuesDb& db) { return db.GetEnvSensitivity("Kelvane"); }},
        {"removal",
         [](CValuesDb& db) {
             double removal = 0;
             std::string code;
             db.LookupP2O5Removal("Corn (grain)", removal, code);
             return std::to_string(removal) + code;
         }},
    };
    std::vector<std::string> first;
    for (const auto& c : cases) first.push_back(c.lookUp(m_db));
    // Every column the cases read is changed, so each look-up's text differs between the old
    // connection and a new one.
    testsupport::ExecSql(
        path,
        "UPDATE CropTbl SET CropGroup = 'Other', LegumePct = 50, Premoval = 1, PremovalCode = 'C';"
        "UPDATE LocationSoilSeriesTbl SET Percent = 50; UPDATE SoilSeriesSoilMgtGroupTbl SET "
        "SoilMgtGroup = 'ZZ'; UPDATE YieldTbl SET Yield = Yield + 1;"
        "UPDATE CountyTbl SET PhysiographicRegion = 'Lowlands', LeachingIndexA = LeachingIndexA + 1, "
        "LeachingIndexB = LeachingIndexB + 1, LeachingIndexC = LeachingIndexC + 1, "
        "LeachingIndexD = LeachingIndexD + 1;"
        "UPDATE LocationTbl SET SlopeClass = 'Z', pctSlope = pctSlope + 1;"
        "UPDATE SoilSeriesTbl SET EnvSensitivity = CASE EnvSensitivity WHEN 'H' THEN 'L' ELSE 'H' END;");
    CValuesDb fresh;
    ASSERT_TRUE(fresh.Connect(path));
    // The old connection must still give its first answers while a fresh one sees the changes.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].lookUp(m_db), first[i]) << cases[i].name;
        EXPECT_NE(cases[i].lookUp(fresh), first[i]) << cases[i].name;
    }
    // Connecting again drops the kept answers, so both connections now agree.
    ASSERT_TRUE(m_db.Connect(path));
    for (const auto& c : cases) EXPECT_EQ(c.lookUp(m_db), c.lookUp(fresh)) << c.name;
    m_db.Disconnect();
    std::string group = "kept";
    // Once disconnected, GetCropGroup reports false and leaves its output alone, while
    // LookupRegion throws.
    EXPECT_FALSE(m_db.GetCropGroup("Corn (grain)", group));
    EXPECT_EQ(group, "kept");
    EXPECT_THROW(m_db.LookupRegion("Brennock"), RunTimeError);
}

// A failed look-up is not kept: on both calls it returns false or throws, sets the same user
// message and writes its log line again, hence counts of 2.
TEST_F(ValuesDbTest, AFailedLookUpLogsAndLeavesItsSentenceOnEveryCall) {
    const std::string path = m_dir.File("Sample.mdb");
    std::filesystem::copy_file(std::string(TILVAR_DATA_DIR) + "/Values.mdb", path);
    ASSERT_TRUE(m_db.Connect(path));
    for (int call = 1; call <= 2; ++call) {
        g_logFile.ResetUserMessage();
        std::string group = "kept";
        EXPECT_FALSE(m_db.GetCropGroup("Teff", group)) << call;
        EXPECT_EQ(group, "kept");
        EXPECT_EQ(g_logFile.UserMessage(), "There is no data in the Values database for crop Teff") << call;
        g_logFile.ResetUserMessage();
        EXPECT_THROW(m_db.LookupRegion("Atlantis"), RunTimeError) << call;
        EXPECT_EQ(g_logFile.UserMessage(), "No county record found for Atlantis") << call;
    }
    const auto lines = LogLines();
    const auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("CValuesDb.GetCropGroup: query returned no crop records"), 2);
    EXPECT_EQ(count("CValuesDb.LookupRegion error = "), 2);
}
