/*
 * Tests CValuesDb look-ups, and the Values and Globals functions that use them, against two
 * sources: a small SQLite database built from kFixture for each test, and the sample Values and
 * Manures databases under TILVAR_DATA_DIR. ValuesLookupsTest installs a connected CValuesDb in
 * Globals::g_valuesDb and a user crop list in Globals::g_userCrops, so both direct calls and
 * global wrappers reach the same fixture. The cases check return values, that out-parameters are
 * left as they were on failure, the user message left in g_logFile, and the failure text captured
 * by FailureOf. SampleValuesTest runs one named predicate for each look-up, so a single failure
 * names the call that failed.
 */
#include "support/Failures.h"
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/ManuresDb.h"
#include "refdata/UserCropsFile.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::FailureOf;

namespace {

// A small values database with the rows each case needs.
const char* kFixture = R"sql(
CREATE TABLE CropTbl (CropName TEXT, CropGroup TEXT, Units TEXT, ShortName TEXT, LegumePct REAL,
  acreageCategory TEXT, LegumePolicy TEXT, Premoval REAL, PremovalCode TEXT, Veggie INTEGER, SmallGrain INTEGER,
  CoverCrop INTEGER, TargetPH REAL, TillagePref TEXT);
CREATE TABLE CropSeasonTbl (CropName TEXT, Season TEXT, NumSeasons INTEGER);
CREATE TABLE LegumeCreditTbl (legumePolicy TEXT, Threshold REAL, Credit REAL);
CREATE TABLE YieldTbl (CropName TEXT, ProdClass TEXT, Yield REAL);
CREATE TABLE SoilSeriesSoilMgtGroupTbl (SoilSeriesName TEXT, Drained INTEGER, SoilMgtGroup TEXT);
CREATE TABLE LocationTbl (CountyName TEXT, MuSym TEXT, SlopeClass TEXT, CoarseFragments TEXT, Erosion TEXT,
  RockOutCrop TEXT, HydrologicGroup TEXT, Texture TEXT, Deprecated INTEGER, tfactor REAL, kfactor REAL, pctSlope REAL);
CREATE TABLE LocationTextureTbl (CountyName TEXT, MuSym TEXT, Texture TEXT);
CREATE TABLE LocationSoilSeriesTbl (CountyName TEXT, MuSym TEXT, SoilSeriesName TEXT, Percent REAL);
CREATE TABLE SoilSeriesTbl (SoilSeriesName TEXT, PIndexFactor REAL, KfactorAvg REAL, EnvSensitivity TEXT,
  RiskCategory TEXT, HydroGroup TEXT);
CREATE TABLE TillageTbl (Tillage TEXT);
CREATE TABLE CountyTbl (CountyName TEXT, AnnualPrecip REAL, Evaporation REAL, ClimaticDivision TEXT,
  PhysiographicRegion TEXT, ErosionRegion TEXT);
CREATE TABLE NeedsTbl (NutrientName TEXT, SoilTestLvl TEXT, CropGroup TEXT, ProdClass TEXT, Amount REAL);
CREATE TABLE CropCategoryTbl (Category TEXT, CropName TEXT);
INSERT INTO CropTbl VALUES ('Corn', 'Corn Grain', 'bu', 'Corn', 0, 'Row', 'None', 0.37, 'C', 0, 0, 0, 6.0, 'Corn'),
  ('O''Hara''s "rye"', 'Cover Crop', NULL, 'OH rye', 0, 'Cover', 'None', 0, 'N', 0, 1, -1, 6.0, 'Small Grain');
INSERT INTO CropSeasonTbl VALUES ('Corn', 'Spring', 4), ('Corn', 'Summer', 3), ('Corn', 'Fall', 2),
  ('Corn', 'Winter', 0), ('Hay', 'Spring', 4), ('Hay', 'Summer', 3), ('Hay', 'Fall', 2), ('Hay', 'Winter', 1);
INSERT INTO LegumeCreditTbl VALUES ('Legume Hay', 25, 40), ('Legume Hay', 50, 80), ('Legume Hay', 0.5, 10);
INSERT INTO YieldTbl VALUES ('Corn', 'I', 180), ('Corn', 'II', 160), ('Corn', 'III', 140);
INSERT INTO SoilSeriesSoilMgtGroupTbl VALUES ('Undrainedonly', 0, 'C'), ('Drainedonly', -1, 'B'),
  ('Both', 0, 'D'), ('Both', -1, 'A');
INSERT INTO LocationTbl VALUES ('Upland', '5B', 'B', 'None', 'None', 'None', 'B', 'Loam', 0, NULL, 0.3, 4);
INSERT INTO LocationTextureTbl VALUES ('Upland', '5B', 'Loam'), ('Upland', '5B', 'Silt loam'),
  ('Upland', '5B', 'Clay'), ('Upland', '5B', 'Sand'), ('Upland', '5B', 'Peat'), ('Upland', '6C', 'Loam');
INSERT INTO SoilSeriesTbl VALUES ('Negative', -0.5, 0.3, NULL, NULL, 'X'), ('Lower', 0.3, 0.2, 'H', 'High', 'x');
INSERT INTO TillageTbl VALUES ('Tilled'), ('No Till'), ('Tilled');
INSERT INTO CountyTbl VALUES ('Upland', 40.5, 33.5, 'North', 'Piedmont', 'Northern');
INSERT INTO NeedsTbl VALUES ('Nitrogen', 'Any', 'Corn Grain', 'I', 180), ('Nitrogen', 'M', 'Corn Grain', 'I', 999);
INSERT INTO CropCategoryTbl VALUES ('Corn', 'Corn');
)sql";

// Fixture whose globals point at a fresh database built from kFixture, so every test sees only the
// rows listed there.
class ValuesLookupsTest : public testsupport::LoggedTest {
protected:
    // The base setup runs first because the database file is created through m_dir. A failed
    // Connect aborts this setup, so no test runs against an unconnected global.
    void SetUp() override {
        LoggedTest::SetUp();
        const auto path = m_dir.File("Values.mdb");
        testsupport::CreateSqliteDb(path, kFixture);
        Globals::g_valuesDb = std::make_unique<CValuesDb>();
        ASSERT_TRUE(Globals::g_valuesDb->Connect(path));
        // Peppers exists only in this user crop list and has no CropTbl row, so look-ups for it
        // show which calls answer without the database.
        Globals::g_userCrops = std::make_unique<CUserCropsFile>();
        Globals::g_userCrops->AddCropToList("Peppers", "bushels", 0.5);
    }
    // Both globals are reset before the base teardown, so neither the database nor the user crop
    // list carries over into the next test.
    void TearDown() override {
        Globals::g_valuesDb.reset();
        Globals::g_userCrops.reset();
        LoggedTest::TearDown();
    }
    // Dereferences the global without a check, so it is valid only between SetUp and TearDown.
    CValuesDb& Db() { return *Globals::g_valuesDb; }
};

}  // namespace

// The Corn yields are 180, 160 and 140 for I, II and III. 170 lies 10 from both 180 and 160 and
// gets I, and 150 lies 10 from both 160 and 140 and gets II, so a tie goes to the earlier row. 171
// is nearest 180, 300 is above every row, and 10 is below every row.
TEST_F(ValuesLookupsTest, EffectiveProductivityClassTakesNearestEarliestRow) {
    const struct {
        double yield;
        const char* prodClass;
    } cases[] = {{170, "I"}, {150, "II"}, {171, "I"}, {300, "I"}, {10, "III"}, {160, "II"}};
    for (const auto& c : cases) {
        std::string prodClass;
        EXPECT_TRUE(Db().GetEffProdClass("Corn", c.yield, prodClass));
        EXPECT_EQ(prodClass, c.prodClass) << c.yield;
    }
    // On a crop with no yield rows, the call returns false, leaves the out-parameter untouched and
    // sets the user message.
    std::string kept = "kept";
    EXPECT_FALSE(Db().GetEffProdClass("Hay", 3, kept));
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(g_logFile.UserMessage(), "There is no yield data for Hay in the Values database.");
}

// Drained is stored as -1 for true and 0 for false. A drained request falls back to the undrained
// row (Undrainedonly gives C), but an undrained request never falls back to the drained row, so
// Drainedonly with drained false fails and the group stays "-".
TEST_F(ValuesLookupsTest, ManagementGroupFallsBackToUndrainedOnlyWhenDrained) {
    const struct {
        const char* series;
        bool drained;
        bool found;
        const char* group;
    } cases[] = {{"Undrainedonly", true, true, "C"}, {"Undrainedonly", false, true, "C"},
                 {"Both", true, true, "A"},          {"Both", false, true, "D"},
                 {"Drainedonly", true, true, "B"},   {"Drainedonly", false, false, "-"}};
    for (const auto& c : cases) {
        std::string group = "-";
        EXPECT_EQ(Db().GetMgtGroup(c.series, c.drained, group), c.found) << c.series;
        EXPECT_EQ(group, c.group) << c.series;
    }
    EXPECT_EQ(g_logFile.UserMessage(),
              "There is no management group in the Values database for Drainedonly, drained = False");
    // The Values wrapper turns the same miss into a raised failure with its own wording, separate
    // from the database's user message.
    EXPECT_EQ(FailureOf([] { Values::GetSoilMgtGroup("Drainedonly", false); }),
              "There is no soil management group in VALUES for soil series Drainedonly drained = False");
}

// Thresholds 0.5, 25 and 50 give 10, 40 and 80. The rows are inserted out of order, so the credit
// comes from the largest threshold not above the value: 49.9 takes 25's credit of 40. A value of
// 0.4, below every threshold, fails.
TEST_F(ValuesLookupsTest, LegumeCreditUsesTheLargestThresholdNotAbove) {
    EXPECT_EQ(Db().GetLegumeValue("Legume Hay", 25), 40);
    EXPECT_EQ(Db().GetLegumeValue("Legume Hay", 49.9), 40);
    EXPECT_EQ(Db().GetLegumeValue("Legume Hay", 50), 80);
    EXPECT_EQ(Db().GetLegumeValue("Legume Hay", 0.5), 10);
    EXPECT_EQ(FailureOf([&] { Db().GetLegumeValue("Legume Hay", 0.4); }),
              "There is no legume credit data for policy: Legume Hay in the VALUES database.");
    EXPECT_EQ(g_logFile.UserMessage(), "There is no legume credit data for policy: Legume Hay in the VALUES database.");
}

TEST_F(ValuesLookupsTest, UserDefinedCropIsAnsweredWithoutTheDatabase) {
    EXPECT_EQ(Db().GetCropPH("Peppers"), 6.2);
    EXPECT_EQ(Db().GetTillagePrefType("Peppers"), "Other Row Crops");
    EXPECT_FALSE(Db().IsCoverCrop("Peppers"));
    EXPECT_EQ(Db().GetShortCropName("Peppers"), "Peppers");
    EXPECT_EQ(Globals::GetAcreageCategory("Peppers"), "Specialty");
    EXPECT_EQ(Globals::GetShortCropName("Peppers"), "Peppers");
    EXPECT_EQ(Globals::GetMaintCrop("Peppers"), "None");
    EXPECT_EQ(Globals::GetDoubleCrop("Peppers"), "None");
    EXPECT_FALSE(Globals::IsDoubleCrop("Peppers"));
    EXPECT_EQ(Globals::GetLegumePct("Peppers"), 0);
    EXPECT_FALSE(Values::IsRepeatableCrop("Peppers"));
    EXPECT_FALSE(g_logFile.IsMessagePending());
    EXPECT_EQ(FailureOf([&] { Db().IsVegetable("Peppers"); }), "No crop record found for: Peppers");
    // Clears the message from the first failure before the second failure is caused.
    g_logFile.ResetUserMessage();
    EXPECT_EQ(FailureOf([&] { Db().IsSmallGrain("Peppers"); }), "No database record for crop: Peppers");
}

// The name holds both single and double quotes and must still match its row exactly. Units is NULL
// for that row, and it reads back as an empty string with a true result.
TEST_F(ValuesLookupsTest, QuotedNamesAreLookedUpLikeAnyOther) {
    EXPECT_TRUE(Db().IsSmallGrain("O'Hara's \"rye\""));
    EXPECT_TRUE(Db().IsCoverCrop("O'Hara's \"rye\""));
    std::string units = "x";
    EXPECT_TRUE(Db().GetYieldUnits("O'Hara's \"rye\"", units));
    EXPECT_EQ(units, "");  // an empty unit is no failure
    // A missing crop gives false, and the user message quotes the name as passed, apostrophe
    // included.
    EXPECT_FALSE(Db().GetYieldUnits("O'Neil's corn", units));
    EXPECT_EQ(g_logFile.UserMessage(), "There is no data for crop O'Neil's corn in the Values database.");
}

// A map unit with no soil series rows fails at two levels. The database sets the user-facing
// sentence and logs the query, and the Values wrapper raises its own short error, which it also
// logs.
TEST_F(ValuesLookupsTest, FlagFailureBecomesRaisedErrorWithGatewaySentenceShown) {
    std::vector<std::string> names;
    std::vector<double> percents;
    std::int32_t count = 0;
    EXPECT_EQ(FailureOf([&] { Values::GetSoilSeries("Upland", "9Z", names, percents, count); }),
              "Failed while reading soil series for Upland 9Z");
    EXPECT_EQ(g_logFile.UserMessage(),
              "There are no soil series defined in the Values database for map unit 9Z in Upland county.");
    // The log expects the database line (with its timestamp-like prefix before ': ' and the query
    // text after), then a 66-dash separator, then the wrapper's error line.
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(lines[0], HasSubstr(": CValuesDb.GetSoilSeries: query returned no soil series records, query = "));
    EXPECT_EQ(lines[1], std::string(66, '-'));
    EXPECT_EQ(lines[2], "Values.GetSoilSeries error = Failed while reading soil series for Upland 9Z");
}

// Corn's season counts are 4, 3, 2, 0 and Hay's are 4, 3, 2, 1, so only the 4, 3, 2, 0 pattern
// counts as repeatable. A crop with no season rows raises a failure, and the message names Spring.
TEST_F(ValuesLookupsTest, RepeatableCropNeedsSeasonCounts4320) {
    EXPECT_TRUE(Values::IsRepeatableCrop("Corn"));
    EXPECT_FALSE(Values::IsRepeatableCrop("Hay"));
    EXPECT_EQ(FailureOf([] { Values::IsRepeatableCrop("Beans"); }),
              "There is no number of seasons in VALUES for Beans in Spring");
}

// 5B has five texture rows, and only the first three in row order are joined with hyphens. 6C has
// a single row and gives it alone, and 7D has no rows and gives "--".
TEST_F(ValuesLookupsTest, TextureStringJoinsAtMostThree) {
    EXPECT_EQ(Db().GetTextureString("Upland", "5B"), "Loam-Silt loam-Clay");
    EXPECT_EQ(Db().GetTextureString("Upland", "6C"), "Loam");
    EXPECT_EQ(Db().GetTextureString("Upland", "7D"), "--");
}

// kCornQry matches the 'Corn' category row, and the name comparison is case-sensitive, so "corn"
// is not found. The sample test runs codes 0 through 6; 7 and -1 are rejected by both the Values
// wrapper and RunCropQry.
TEST_F(ValuesLookupsTest, CropCategoryQueriesByCode) {
    EXPECT_TRUE(Values::IsCropOfType("Corn", kCornQry));
    EXPECT_FALSE(Values::IsCropOfType("corn", kCornQry));
    EXPECT_EQ(FailureOf([] { Values::IsCropOfType("Corn", 7); }), "Invalid crop query.");
    // Clears the first failure's message so the second call is checked on its own.
    g_logFile.ResetUserMessage();
    EXPECT_EQ(FailureOf([&] { Db().RunCropQry(-1); }), "Invalid crop query.");
}

// Stored values are replaced as they are read: a negative PIndexFactor reads as 0, HydroGroup 'X'
// reads as "None" while 'x' is kept, a NULL EnvSensitivity reads as "L", and a NULL RiskCategory
// reads as "None".
TEST_F(ValuesLookupsTest, FixedReplacementsOfStoredValues) {
    EXPECT_EQ(Db().LookupSTDF("Negative"), 0);
    EXPECT_EQ(Db().LookupSTDF("Lower"), 0.3);
    EXPECT_EQ(Db().LookupHydroGroupBySoilSeries("Negative"), "None");
    EXPECT_EQ(Db().LookupHydroGroupBySoilSeries("Lower"), "x");
    EXPECT_EQ(Db().GetEnvSensitivity("Negative"), "L");
    EXPECT_EQ(Db().GetRiskCategory("Negative"), "None");
    EXPECT_EQ(Db().GetRiskCategory("Lower"), "High");
    // The stale entry is dropped and the duplicate 'Tilled' row appears once, so the list holds
    // distinct tillages in first-seen order.
    std::vector<std::string> tillages{"stale"};
    std::int32_t count = 0;
    Db().GetTillages(tillages, count);
    EXPECT_THAT(tillages, ElementsAre("Tilled", "No Till"));
    EXPECT_EQ(count, 2);
}

// Group "Nonproducing" returns true with a yield of 0 even for a crop that has no rows, so it is
// answered before any query. The match is case-sensitive: "nonproducing" goes on to the database,
// and that call raises RunTimeError.
TEST_F(ValuesLookupsTest, NonIrrigatedYieldOfNonproducingGroupIsZeroWithoutLookUp) {
    double yield = 5;
    EXPECT_TRUE(Db().LookupNonIrrigatedYield("Nothing", "Nothing", "Nonproducing", yield));
    EXPECT_EQ(yield, 0);
    EXPECT_THROW(EXPECT_FALSE(Db().LookupNonIrrigatedYield("Corn", "Corn Grain", "nonproducing", yield)), RunTimeError);
}

// NeedsTbl holds an 'Any' row of 180 and an 'M' row of 999 for the same group and class. Nitrogen
// returns 180, so only the Any level is read. The Phosphorus request finds no row, and the message
// is compared exactly, spacing included.
TEST_F(ValuesLookupsTest, NitrogenNeedReadsOnlyTheAnyLevel) {
    double amount = 0;
    EXPECT_TRUE(Db().GetNitrogenNeed("Corn Grain", "I", amount));
    EXPECT_EQ(amount, 180);
    EXPECT_FALSE(Db().GetPKNeed("Phosphorus", "Corn Grain", "I", "M", amount));
    EXPECT_EQ(g_logFile.UserMessage(),
              "There is no Phosphorus requirement data  for crop group Corn Grain, productivity class I, and M soil "
              "test level in the Values database.");
}

// A NULL tfactor reads as 0, while a missing location row raises RunTimeError and sets a user
// message naming county and map unit. Precipitation 40.5 and evaporation 33.5 become 40 and 34.
TEST_F(ValuesLookupsTest, EmptyFactorsAndMissingRows) {
    EXPECT_EQ(Db().GetTFactor("Upland", "5B"), 0);  // an empty T factor
    EXPECT_THROW(Db().GetTFactor("Upland", "9Z"), RunTimeError);
    EXPECT_THAT(g_logFile.UserMessage(), HasSubstr("There was a problem looking up the T factor for Upland/9Z: "));
    std::int32_t precip = 0, evap = 0;
    EXPECT_TRUE(Db().GetPrecipAndEvaporation("Upland", precip, evap));
    EXPECT_EQ(precip, 40);  // halves to even
    EXPECT_EQ(evap, 34);
}

// Every look-up answers with a real value for a key of the sample data.
class SampleValuesTest : public testsupport::LoggedTest {
protected:
    // Connects straight to the sample Values and Manures files, with no fixture database, and
    // aborts setup if either Connect fails.
    void SetUp() override {
        LoggedTest::SetUp();
        Globals::g_valuesDb = std::make_unique<CValuesDb>();
        Globals::g_manuresDb = std::make_unique<CManuresDb>();
        ASSERT_TRUE(Globals::g_valuesDb->Connect(std::string(TILVAR_DATA_DIR) + "/Values.mdb"));
        ASSERT_TRUE(Globals::g_manuresDb->Connect(std::string(TILVAR_DATA_DIR) + "/Manures.mdb"));
    }
    void TearDown() override {
        Globals::g_valuesDb.reset();
        Globals::g_manuresDb.reset();
        LoggedTest::TearDown();
    }
};

// Each look-up is a named lambda that returns true only when the call succeeds and its result is
// plausible. The scratch variables are captured by reference and shared between lambdas, so each
// lambda must set every value it then tests.
TEST_F(SampleValuesTest, EveryLookUpFindsItsSampleRow) {
    CValuesDb& v = *Globals::g_valuesDb;
    CManuresDb& m = *Globals::g_manuresDb;
    std::vector<std::string> list;
    std::vector<double> numbers;
    std::int32_t count = 0;
    std::string text, text2, text3, text4, text5;
    double x = 0, y = 0, z = 0, w = 0;
    bool b1 = false, b2 = false, b3 = false;

    // Some entries first call GetProdClass to obtain a productivity class in text, then use it as
    // the key for the look-up under test, so both calls must succeed.
    const std::vector<std::pair<const char*, std::function<bool()>>> lookups = {
        {"GetCropNames", [&] { return v.GetCropNames(list, count) && count > 20; }},
        {"GetCropGroup", [&] { return v.GetCropGroup("Corn (grain)", text) && text == "Corn Grain"; }},
        {"GetYieldUnits", [&] { return v.GetYieldUnits("Corn (grain)", text) && text == "bu"; }},
        {"GetShortCropName", [&] { return !v.GetShortCropName("Corn (grain)").empty(); }},
        {"GetNumSeasons", [&] { return v.GetNumSeasons("Corn (grain)", "Spring") > 0; }},
        {"GetCropsPlantedInSeason", [&] { return v.GetCropsPlantedInSeason("Winter", list) > 0; }},
        {"GetLegumePct", [&] { return v.GetLegumePct("Alfalfa (hay), maint.") > 0; }},
        {"GetAcreageCategory", [&] { return !v.GetAcreageCategory("Corn (grain)").empty(); }},
        {"GetLegumePolicy", [&] { return v.GetLegumePolicy("Soybeans (FS)") == "Soybeans"; }},
        {"GetLegumeValue", [&] { return v.GetLegumeValue("Legume Hay", v.GetLegumePct("Alfalfa (hay), maint.")) > 0; }},
        {"GetMaintCrop", [&] { return v.GetMaintCrop("Alfalfa (hay), estab.") == "Alfalfa (hay), maint."; }},
        {"GetCountyNames", [&] { return v.GetCountyNames(list, count) && count >= 3; }},
        {"GetMuSymsForCounty", [&] { return v.GetMuSymsForCounty("Tidemoor", list, count) && count >= 4; }},
        {"HasDrainedData", [&] { return v.HasDrainedData("Tidemoor", "4B"); }},
        {"GetMgtGroup", [&] { return v.GetMgtGroup("Brackwell", true, text) && text == "B"; }},
        {"GetProdClass", [&] { return v.GetProdClass("Corn Grain", "B", text) && !text.empty(); }},
        {"GetYield",
         [&] { return v.GetProdClass("Corn Grain", "B", text) && v.GetYield("Corn (grain)", text, x) && x > 0; }},
        {"GetSoilSeries", [&] { return v.GetSoilSeries("Tidemoor", "1A", list, numbers, count) && count == 2; }},
        {"GetEffProdClass", [&] { return v.GetEffProdClass("Corn (grain)", 150, text) && !text.empty(); }},
        {"GetNitrogenNeed",
         [&] { return v.GetProdClass("Corn Grain", "B", text) && v.GetNitrogenNeed("Corn Grain", text, x) && x > 0; }},
        {"GetPKNeed",
         [&] {
             return v.GetProdClass("Corn Grain", "B", text) && v.GetPKNeed("Phosphorus", "Corn Grain", text, "L-", x) &&
                    x > 0;
         }},
        {"GetYieldReductionData", [&] { return v.GetYieldReductionData("Quarrystone", "24D3", text, text2, text3); }},
        {"GetErosionYieldReduction", [&] { return v.GetErosionYieldReduction("Highly Eroded", x); }},
        {"GetCoarseFragYieldReduction", [&] { return v.GetCoarseFragYieldReduction("Gravelly", x); }},
        {"GetSlopeYieldReduction", [&] { return v.GetSlopeYieldReduction("C", "Tilled", x); }},
        {"GetPrecipAndEvaporation",
         [&] {
             std::int32_t p = 0, e = 0;
             return v.GetPrecipAndEvaporation("Tidemoor", p, e) && p >= 38;
         }},
        {"GetTextureString", [&] { return v.GetTextureString("Tidemoor", "4B") != "--"; }},
        {"GetSoilFeatures",
         [&] {
             v.GetSoilFeatures("Kestridge", "55E", text, text2, text3, text4, text5);
             return text3 == "Rock Outcrop";
         }},
        {"GetCropPH", [&] { return v.GetCropPH("Alfalfa (hay), estab.") >= 6.5; }},
        {"LookupSoilTextures",
         [&] {
             v.LookupSoilTextures("4B", "Tidemoor", b1, b2, b3, count);
             return count > 0;
         }},
        {"LookupSoilTexture", [&] { return !v.LookupSoilTexture("Tidemoor", "4B").empty(); }},
        {"LookupSlopeClass", [&] { return v.LookupSlopeClass("Tidemoor", "4B") == "B"; }},
        {"LookupLeachingIndex", [&] { return v.LookupLeachingIndex("Tidemoor", "4B") > 0; }},
        {"GetSpreadSchedFilesForCropGroup",
         [&] {
             v.GetSpreadSchedFilesForCropGroup("Corn Grain", text, text2);
             return !text.empty();
         }},
        {"GetDoubleCropName", [&] { return v.GetDoubleCropName("Wheat/Soybeans (DC)") != "None"; }},
        {"RunCropQry",
         [&] {
             // Every crop query code from 0 through 6 must return at least one record.
             for (int q = 0; q <= 6; ++q)
                 if (v.RunCropQry(q).RecordCount() == 0) return false;
             return true;
         }},
        {"GetWarningText", [&] { return !v.GetWarningText("CornSlopeD").empty(); }},
        {"GetLIValuesForCounty",
         [&] {
             v.GetLIValuesForCounty("Tidemoor", x, y, z, w);
             return x > 0 && w > 0;
         }},
        {"LookupIrrigatedYield", [&] { return v.LookupIrrigatedYield("Irrigated Corn (grain)", "A", x) && x > 0; }},
        {"LookupNonIrrigatedYield",
         [&] { return v.LookupNonIrrigatedYield("Corn (grain)", "Corn Grain", "B", x) && x > 0; }},
        {"GetTillagePrefType", [&] { return v.GetTillagePrefType("Corn (grain)") == "Corn"; }},
        {"GetRfactor", [&] { return v.GetRfactor("Tidemoor") >= 150; }},
        {"GetTFactor", [&] { return v.GetTFactor("Tidemoor", "4B") >= 3; }},
        {"GetKFactor", [&] { return v.GetKFactor("Tidemoor", "4B") > 0; }},
        {"GetPctSlope", [&] { return v.GetPctSlope("Tidemoor", "4B") > 0; }},
        {"LookupP2O5Removal",
         [&] {
             v.LookupP2O5Removal("Corn (grain)", x, text);
             return x > 0;
         }},
        {"LookupP2O5RemovalForProdClass", [&] { return v.LookupP2O5RemovalForProdClass("II") > 0; }},
        {"LookupLimeTexture", [&] { return !v.LookupLimeTexture(v.LookupSoilTexture("Tidemoor", "4B")).empty(); }},
        {"LookupClimaticZone", [&] { return !v.LookupClimaticZone("Tidemoor").empty(); }},
        {"LookupRegion", [&] { return !v.LookupRegion("Tidemoor").empty(); }},
        {"IsVegetable", [&] { return v.IsVegetable("Sweet corn"); }},
        {"IsSmallGrain", [&] { return v.IsSmallGrain("Wheat (grain)"); }},
        {"LookupSTDF", [&] { return v.LookupSTDF("Brackwell") > 0; }},
        {"IsCoverCrop", [&] { return v.IsCoverCrop("Rye (cover crop)"); }},
        {"LookupKfactorBySoilSeries", [&] { return v.LookupKfactorBySoilSeries("Brackwell") > 0; }},
        {"LookupErosionRegion", [&] { return !v.LookupErosionRegion("Tidemoor").empty(); }},
        {"GetEnvSensitivity", [&] { return !v.GetEnvSensitivity("Brackwell").empty(); }},
        {"GetRiskCategory", [&] { return !v.GetRiskCategory("Brackwell").empty(); }},
        {"LookupHydroGroupBySoilSeries", [&] { return !v.LookupHydroGroupBySoilSeries("Brackwell").empty(); }},
        {"GetTillages",
         [&] {
             v.GetTillages(list, count);
             return count >= 2;
         }},
        {"IsDeprecatedLocation", [&] { return v.IsDeprecatedLocation("Brennock", "38B"); }},
        {"GetPlevelLimits", [&] { return v.GetPlevelLimits(list, numbers) == 10; }},
        {"GetKlevelLimits", [&] { return v.GetKlevelLimits(list, numbers) == 10; }},
        {"GetAL_PConvFactors", [&] { return v.GetAL_PConvFactors(numbers, numbers) > 0; }},
        {"GetALKppmToK2OPerAcreConvFactor", [&] { return v.GetALKppmToK2OPerAcreConvFactor() > 0; }},
        {"GetBRPppmToP2O5PerAcreConvFactor", [&] { return v.GetBRPppmToP2O5PerAcreConvFactor() > 0; }},
        {"GetBRKppmToK2OPerAcreConvFactor", [&] { return v.GetBRKppmToK2OPerAcreConvFactor() > 0; }},
        {"Manures.GetManureSources", [&] { return m.GetManureSources(list, count) && count > 10; }},
        {"Manures.GetStorageTypesForManureType",
         [&] { return m.GetStorageTypesForManureType("Liquid Slurry", list, count); }},
        {"Manures.GetAnimals",
         [&] {
             m.GetAnimals(list, count);
             return count > 5;
         }},
        {"Manures.GetManureTypesForAnimal", [&] { return m.GetManureTypesForAnimal("Dairy Cow", list, count); }},
        {"Manures.GetNumAnimals",
         [&] {
             std::int32_t n = 0;
             return m.GetNumAnimals("Dairy Cow", "Liquid Slurry", n) && n > 0;
         }},
        {"Manures.GetManureProductionInfo",
         [&] {
             std::int32_t n = 0, c = 0;
             return m.GetManureProductionInfo("Dairy Cow", "Liquid Slurry", n, x, text, c, y, text2);
         }},
        {"Manures.GetRunoffFactor", [&] { return m.GetRunoffFactor("Paved", x); }},
        {"Manures.GetEvapFactor", [&] { return m.GetEvapFactor("Lagoon", x); }},
        {"Manures.GetAnimalType", [&] { return m.GetAnimalType("Dairy Cow", text) && text == "Dairy"; }},
        {"Manures.GetManureTestData",
         [&] {
             m.GetManureTestData("Dairy Cow", "Liquid Slurry", x, y, z, w, text);
             return x > 0;
         }},
        {"Manures.GetManureTestName", [&] { return m.GetManureTestName("Dairy Cow", "Liquid Slurry", text); }},
        {"Manures.GetAmmoniumAvailabilityCoef",
         [&] { return m.GetAmmoniumAvailabilityCoef("Injection", "Liquid Slurry", x); }},
        {"Manures.GetOrganicNCoef", [&] { return m.GetOrganicNCoef("Dairy", "Winter", x); }},
        {"Manures.GetWinterDeltaCoef", [&] { return m.GetWinterDeltaCoef("Swine", x) && x >= 0; }},
        {"Manures.GetManureResidualCoefs",
         [&] {
             std::array<double, 3> r{};
             return m.GetManureResidualCoefs(r) && r[0] > 0;
         }},
        {"Manures.GetManureApplicationMethods", [&] { return m.GetManureApplicationMethods(list, count); }},
        {"Manures.GetApplicationMethods",
         [&] {
             m.GetApplicationMethods(list, count);
             return count > 8;
         }},
        {"Manures.GetManureUnits", [&] { return m.GetManureUnits("Dry", text) && text == "tons"; }},
        {"Manures.GetBiosolidAmmoniumCoef",
         [&] { return m.GetBiosolidAmmoniumCoef("Broadcast w/ incorporation immediate", 12, x); }},
        {"Manures.GetBiosolidMineralizationCoef",
         [&] { return m.GetBiosolidMineralizationCoef("Lime Stabilized", 3, x); }},
        {"Manures.GetBiosolidDigestionTypes", [&] { return m.GetBiosolidDigestionTypes(list, count) && count == 4; }},
        {"Manures.GetBiosolidAppMethods", [&] { return m.GetBiosolidAppMethods(list, count); }},
        {"Manures.GetManureTypes",
         [&] {
             m.GetManureTypes(list, count);
             return count == 3;
         }},
        {"Manures.GetStorageTypes",
         [&] {
             m.GetStorageTypes(list, count);
             return count > 3;
         }},
        {"Manures.GetUnitsForManureType", [&] { return m.GetUnitsForManureType("Liquid Lagoon") == "kgals"; }},
        {"Manures.GetManureProductionDefaults",
         [&] {
             m.GetManureProductionDefaults("Broiler", "Dry", x, y, z);
             return x > 0 && z > 1;
         }},
        {"Manures.GetDefaultNumAnimals", [&] { return m.GetDefaultNumAnimals("Dairy Cow", "Liquid Slurry") > 0; }},
        {"Manures.AbbrevAppMethod", [&] { return m.AbbrevAppMethod("Injection") == "Injected"; }},
        {"Manures.UnAbbrevAppMethod", [&] { return m.UnAbbrevAppMethod("td") == "Topdress"; }},
        {"Manures.GetHistoricalManureResidCoef",
         [&] { return m.GetHistoricalManureResidCoef("frequent (2-3x)", 2) > 0; }},
    };
    // The user message is reset before each look-up, so a failure reports only that look-up's
    // message. A RunTimeError is reported with the look-up's name and description, then the loop
    // goes on to the rest.
    for (const auto& [name, lookup] : lookups) {
        g_logFile.ResetUserMessage();
        bool ok = false;
        try {
            ok = lookup();
        } catch (const RunTimeError& e) {
            ADD_FAILURE() << name << " raised: " << e.Description();
            continue;
        }
        EXPECT_TRUE(ok) << name << " " << g_logFile.UserMessage();
    }
}

// Opens the sample database read-only with the ValuesQueries registry attached, checks that each
// required table is present, and checks that the registry holds exactly 23 saved queries.
TEST_F(SampleValuesTest, EveryTableAndSavedQueryExists) {
    auto database =
        db::Database::Open(std::string(TILVAR_DATA_DIR) + "/Values.mdb", db::OpenMode::ReadOnly, &ValuesQueries());
    for (const char* table : {"CropTbl",
                              "CountyTbl",
                              "LocationTbl",
                              "LocationTextureTbl",
                              "LocationSoilSeriesTbl",
                              "SoilSeriesTbl",
                              "SoilSeriesSoilMgtGroupTbl",
                              "ProductivityTbl",
                              "YieldTbl",
                              "NeedsTbl",
                              "ErosionTbl",
                              "CoarseFragTbl",
                              "TillageSlopeTbl",
                              "CropSeasonTbl",
                              "LegumeCreditTbl",
                              "PlevelDefTbl",
                              "KlevelDefTbl",
                              "AL_PConversionTbl",
                              "RemovalByProdClassTbl",
                              "TextureTbl",
                              "TillageTbl"}) {
        EXPECT_TRUE(database->TableExists(table)) << table;
    }
    EXPECT_EQ(ValuesQueries().All().size(), 23u);
}

// The DataPathScope exists only inside the braces, so it applies just to loading the lime tables
// and HUP codes. After that, the loaded tables must give a zero lime recommendation for Waters and
// positive ones for the other two methods, and every county in the sample data must have at least
// one HUP code.
TEST_F(SampleValuesTest, SampleLimeTablesAndHupCodesLoad) {
    CValuesDb& v = *Globals::g_valuesDb;
    {
        const testsupport::DataPathScope sampleData(TILVAR_DATA_DIR);
        v.LoadLimeTables();
        v.LoadHupCodes();
    }
    EXPECT_EQ(v.LookupLimeRecommendation("Waters", 5.8, 6.5), 0);
    EXPECT_GT(v.LookupLimeRecommendation("Jarquell", 5.8, 6.5), 0);
    EXPECT_GT(v.LookupLimeRecommendation("Spectrum", 5.8, 6.5), 0);
    std::vector<std::string> counties, codes;
    std::int32_t count = 0;
    ASSERT_TRUE(v.GetCountyNames(counties, count));
    for (const auto& county : counties) {
        v.GetHupCodesForCounty(county, codes, count);
        EXPECT_GT(count, 0) << county;
    }
}
