/*
 * Checks the P-Index look-ups. PIndexTablesTest writes small tab-separated table files whose
 * values encode their table and zone, then loads them with LoadPercolationTables and
 * LoadRunoffTable. It checks that look-ups pick the right table, row and column, that missing keys
 * and damaged files fail with exact messages, and that a failed load keeps the tables already
 * loaded. PIndexLookupTest covers look-ups needing no file: runoff curve numbers, regional
 * factors, screening limits, delivery factors, source coefficients, application methods, and the
 * text forms of the code sets. PIndexSampleDataTest loads the shipped tables and the sample values
 * database. It checks that every curve number the look-ups can give is covered in every zone, and
 * that every county names a known region and zone. FullFailureOf supplies each failure's
 * description and user message.
 */
#include "TableTestSupport.h"
#include "refdata/PIndexCodes.h"
#include "refdata/PIndexTables.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace PIndex;
using ::testing::HasSubstr;
using testsupport::FullFailureOf;

namespace {

// Zone names in column order: zone z is value column z + 1 after the curve number. The sample-data
// tests also use this list as the full set of zones.
constexpr std::array<const char*, 6> kZones = {"Tidewater", "Eastern Piedmont", "Western Piedmont",
                                               "Northern",  "Central Mountain", "Southwestern Mountain"};

// A table file whose value for curve number cn in zone z (0 to 5) is
// offset + cn + (z + 1) / 10, so that every table and column is told apart.
std::string TableText(double offset, const std::vector<int>& curveNos) {
    // A comment line, then the record count, then one line per curve number. With offset 1000,
    // curve number 79 and zone index 1 (Eastern Piedmont), the value is 1000 + 79 + 0.2 = 1079.2.
    std::string text = "# curve number and six zones\n" + std::to_string(curveNos.size()) + "\n";
    for (int cn : curveNos) {
        text += std::to_string(cn);
        // Floating-point division gives 0.1 to 0.6. std::to_string writes these with six decimals,
        // which the loader must read back as numbers.
        for (int z = 0; z < 6; ++z) text += "\t" + std::to_string(offset + cn + (z + 1) / 10.0);
        text += "\n";
    }
    return text;
}

// Fixture whose tables are written into its own directory, so each test controls exactly what is
// loaded.
class PIndexTablesTest : public refdatatest::TableFileTest {
protected:
    // Each table gets its own offset (row crop 0, pasture 1000, hay 2000, fallow 3000, runoff
    // 4000) and its own curve numbers. A value therefore shows which table served it, and a curve
    // number missing from one table tests that table alone.
    void WriteAndLoadAllTables() {
        WriteTable("RowCropPercolation.txt", TableText(0, {67, 78}));
        WriteTable("PasturePercolation.txt", TableText(1000, {67, 79}));
        WriteTable("HayPercolation.txt", TableText(2000, {30, 67}));
        WriteTable("FallowPercolation.txt", TableText(3000, {67, 94}));
        WriteTable("Runoff.txt", TableText(4000, {30, 67, 78}));
        LoadPercolationTables();
        LoadRunoffTable();
    }
    // Full path of a table file in the test directory, for the functions that take a path.
    std::string PathOf(const std::string& name) const { return (m_dir.Path() / name).string(); }
};

// Row crops, small grains and the rotation all read the row crop table, which has no offset. Small
// grains at 78 in Northern (index 3) gives 78 + 0.4 = 78.4. Pasture at 79 in Eastern Piedmont
// gives 1000 + 79 + 0.2 = 1079.2.
TEST_F(PIndexTablesTest, PercolationReadsTheCategorysTableAndTheZonesColumn) {
    WriteAndLoadAllTables();
    struct Case {
        int category;
        const char* zone;
        int curveNo;
        double expected;
    };
    const Case cases[] = {
        {kPICatRowCrops, "Tidewater", 67, 67.1},
        {kPICatSmallGrains, "Northern", 78, 78.4},
        {kPICatRowCropSmallGrainRotation, "Southwestern Mountain", 67, 67.6},
        {kPICatPasture, "Eastern Piedmont", 79, 1079.2},
        {kPICatHay, "Western Piedmont", 30, 2030.3},
        {kPICatFallow, "Central Mountain", 94, 3094.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LookupPercolation(c.zone, c.curveNo, static_cast<PIndexCropCategory>(c.category)), c.expected)
            << c.category << " " << c.zone;
    }
    // LookupRunoff takes the curve number first and the zone second, the reverse of
    // LookupPercolation.
    EXPECT_DOUBLE_EQ(LookupRunoff(78, "Northern"), 4078.4);
}

// Each message serves as both the description and the user message. The rotation reads the row
// crop table, which lacks 79 even though the pasture table has it. Category 7 is refused even with
// a valid record and zone, and zone names match case-sensitively.
TEST_F(PIndexTablesTest, LookupsOfMissingKeysFailWithTheirMessages) {
    WriteAndLoadAllTables();
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        // The record is located before the zone is examined.
        {[] { LookupPercolation("Coastal", 12, kPICatRowCrops); }, "No percolation record found for curve no: 12"},
        {[] { LookupPercolation("Coastal", 67, kPICatRowCrops); }, "Unrecognized climatic zone: Coastal"},
        {[] { LookupPercolation("Tidewater", 79, kPICatRowCropSmallGrainRotation); },
         "No percolation record found for curve no: 79"},
        {[] { LookupPercolation("Tidewater", 67, static_cast<PIndexCropCategory>(7)); },
         "Invalid P-Index crop category"},
        {[] { LookupRunoff(31, "Tidewater"); }, "No runoff record found for curve number 31"},
        {[] { LookupRunoff(67, "tidewater"); }, "Unrecognized climatic zone: tidewater"},
    };
    for (const Case& c : cases) {
        const auto failure = FullFailureOf(c.call);
        EXPECT_EQ(failure.description, c.message);
        EXPECT_EQ(failure.userMessage, c.message);
    }
}

// Blank lines and lines starting with # are skipped before the count and between records. Values
// after the seventh are ignored. Only as many records as the count are read, so the 78 record
// after the second one is never loaded.
TEST_F(PIndexTablesTest, ATableFileSkipsCommentsAndIgnoresWhatFollowsItsRecords) {
    WriteTable("t.txt",
               "\n# heading\n2\n\n# first record\n67\t1\t2\t3\t4\t5\t6\textra\n#\n67\t9\t9\t9\t9\t9\t9\n"
               "# never read\n78\t1\t1\t1\t1\t1\t1\n");
    PercolationTable table;
    // Starts at -1 so the check shows that the load set the count.
    std::int32_t count = -1;
    LoadPercolationTable(PathOf("t.txt"), table, count);
    ASSERT_EQ(count, 2);
    // With curve number 67 listed twice, the first record is found. Its sixth zone column
    // (Southwestern Mountain) holds 6.
    EXPECT_EQ(LocatePercolationRecord(table, count, 67), 0);  // the first of two wins
    EXPECT_DOUBLE_EQ(ReadPercolation(table, count, 67, "Southwestern Mountain"), 6);
    EXPECT_THROW(LocatePercolationRecord(table, count, 78), RunTimeError);
}

// Each damaged file fails with a description naming the file by its base name. An empty file and a
// non-numeric count give the same message. An empty field between two tabs counts as a value that
// is not a number; it is not skipped.
TEST_F(PIndexTablesTest, ADamagedTableFileFailsWithAMessageNamingTheFile) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "does not begin with a record count"},
        {"three\n67\t1\t2\t3\t4\t5\t6\n", "does not begin with a record count"},
        {"3\n67\t1\t2\t3\t4\t5\t6\n78\t1\t2\t3\t4\t5\t6\n", "ends before data line 3 of 3"},
        {"1\n67\t1\t2\t3\t4\t5\n", "has fewer than 7 values"},
        {"1\n67\t1\t2\tx\t4\t5\t6\n", "has a value that is not a number"},
        {"1\n67\t\t2\t3\t4\t5\t6\n", "has a value that is not a number"},
    };
    for (const Case& c : cases) {
        WriteTable("Damaged.txt", c.text);
        PercolationTable table;
        std::int32_t count = 0;
        const auto failure = FullFailureOf([&] { LoadPercolationTable(PathOf("Damaged.txt"), table, count); });
        EXPECT_THAT(failure.description, HasSubstr("The table file Damaged.txt " + std::string(c.problem))) << c.text;
        EXPECT_EQ(failure.userMessage, failure.description);
    }
}

TEST_F(PIndexTablesTest, AFailedLoadLeavesTheLoadedTablesAsTheyWere) {
    // The hay file claims 3 records but holds 2, and the row crop file is rewritten before the
    // reload. The row crop look-up still gives 67.1, not 567.1, so the failed reload replaced none
    // of the tables, not even the one read before the failure.
    WriteAndLoadAllTables();
    // The count is larger than the number of records.
    WriteTable("HayPercolation.txt", "3\n30\t1\t1\t1\t1\t1\t1\n67\t1\t1\t1\t1\t1\t1\n");
    WriteTable("RowCropPercolation.txt", TableText(500, {67}));
    const auto failure = FullFailureOf([] { LoadPercolationTables(); });
    EXPECT_THAT(failure.description, HasSubstr("HayPercolation.txt ends before data line 3 of 3"));
    EXPECT_DOUBLE_EQ(LookupPercolation("Tidewater", 67, kPICatRowCrops), 67.1);
    EXPECT_DOUBLE_EQ(LookupPercolation("Tidewater", 30, kPICatHay), 2030.1);

    // A missing runoff file is reported with its full path, and the runoff table loaded earlier
    // still answers (30 in Tidewater gives 4030.1).
    std::filesystem::remove(m_dir.Path() / "Runoff.txt");
    const auto missing = FullFailureOf([] { LoadRunoffTable(); });
    EXPECT_EQ(missing.description, "Cannot find the table file " + PathOf("Runoff.txt"));
    EXPECT_DOUBLE_EQ(LookupRunoff(30, "Tidewater"), 4030.1);
}

TEST_F(PIndexTablesTest, AnEmptyTableFailsEveryLookup) {
    WriteAndLoadAllTables();
    // A count of 0 loads without error and yields no records, so every look-up reports the curve
    // number as not found.
    WriteTable("Runoff.txt", "0\n");
    LoadRunoffTable();
    EXPECT_EQ(FullFailureOf([] { LookupRunoff(67, "Tidewater"); }).description,
              "No runoff record found for curve number 67");
}

// Look-ups that need no table file, with the log open.
class PIndexLookupTest : public testsupport::LoggedTest {};

// Each row gives a category, a practice and the curve numbers for hydrologic groups A to D.
// Categories 4 (hay) and 5 give the same numbers whatever the practice, even 99 or -3. Only hay
// accepts the group "None".
TEST_F(PIndexLookupTest, CurveNumbersAreThoseOfTheTable) {
    struct Row {
        int category;
        int practice;
        std::array<int, 4> byGroup;
    };
    const Row rows[] = {
        {0, 0, {67, 78, 85, 89}}, {0, 1, {65, 75, 82, 86}},  {0, 2, {62, 71, 78, 81}}, {1, 0, {63, 75, 83, 87}},
        {1, 1, {61, 73, 81, 84}}, {1, 2, {59, 70, 78, 81}},  {2, 0, {65, 77, 84, 88}}, {2, 1, {63, 74, 82, 85}},
        {2, 2, {61, 72, 79, 83}}, {3, 3, {68, 79, 86, 89}},  {3, 4, {49, 69, 79, 84}}, {3, 5, {39, 61, 74, 80}},
        {4, 0, {30, 58, 71, 78}}, {4, 99, {30, 58, 71, 78}}, {5, 4, {77, 86, 91, 94}}, {5, -3, {77, 86, 91, 94}},
    };
    const std::array<const char*, 4> groups = {"A", "B", "C", "D"};
    for (const Row& row : rows) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(LookupRunoffCurveNo(static_cast<PIndexCropCategory>(row.category),
                                          static_cast<ConservationPractice>(row.practice), groups[g]),
                      row.byGroup[g])
                << row.category << "/" << row.practice << "/" << groups[g];
        }
    }
    EXPECT_EQ(LookupRunoffCurveNo(kPICatHay, kGT75pctGroundCoverLightlyGrazed, "None"), 30);
}

// Each rejected key has its own message, and the wording differs between categories, so each case
// pins the exact text. Pasture refuses practice 0, row crops refuse 3, category 2 refuses 5, and
// groups match case-sensitively. "None" is accepted only for hay.
TEST_F(PIndexLookupTest, CurveNumbersRefuseKeysOutsideTheirTables) {
    struct Case {
        int category;
        int practice;
        const char* group;
        std::string message;
    };
    const Case cases[] = {
        {0, 0, "None", "Invalid hydro group: None"},
        {3, 0, "B", "Invalid conservation practice for pasture: No_Practices"},
        {6, 0, "A", "Unrecognized P-Index crop category: 6"},
        {1, 0, "b", "Invalid hydrologic group: b"},
        {0, 3, "A", "Invalid conservation practice for row crops: LT_50pct_Ground_Cover_or_Heavily_Grazed"},
        {2, 5, "A", "Invalid conservation practice for crops: GT_75pct_Ground_Cover_And_Lightly_Grazed"},
        {2, 0, "E", "Invalid hydrogroup: E"},
        {1, 9, "A", "Unrecognized conservation practice value: 9"},
        {4, 0, "", "Invalid hydro group: "},
        {5, 0, "None", "Invalid hydrologic group: None"},
    };
    for (const Case& c : cases) {
        const auto failure = FullFailureOf([&] {
            LookupRunoffCurveNo(static_cast<PIndexCropCategory>(c.category),
                                static_cast<ConservationPractice>(c.practice), c.group);
        });
        EXPECT_EQ(failure.description, c.message);
        EXPECT_EQ(failure.userMessage, c.message);
    }
}

// Values are at 100 ppm. SDRPF depends only on the region, while STPF and RDRPF also change with
// land use: in each region, land use 2 or 7 gives lower values than land use 0.
TEST_F(PIndexLookupTest, RegionalFactorsFollowTheRegionAndLandUse) {
    struct Case {
        const char* region;
        int landUse;
        double stpf;   // at 100 ppm
        double sdrpf;  // at 100 ppm
        double rdrpf;  // at 100 ppm
    };
    const Case cases[] = {
        {"Ridge and Valley", 0, 730.5, 0.9523, 0.764},
        {"Ridge and Valley", 2, 693.9, 0.9523, 0.674},
        {"Piedmont and Upper Coastal Plain", 1, 608.1, 0.9321, 0.667},
        {"Piedmont and Upper Coastal Plain", 2, 571.7, 0.9321, 0.577},
        {"Eastern Shore and Lower Coastal Plain", 0, 428.7, 0.7945, 0.6391},
        {"Eastern Shore and Lower Coastal Plain", 7, 391.1, 0.7945, 0.5591},
    };
    for (const Case& c : cases) {
        const auto landUse = static_cast<LandUseCategory>(c.landUse);
        // EXPECT_NEAR rather than exact equality, since these factors are computed by formula.
        EXPECT_NEAR(GetSTPF(c.region, landUse, 100), c.stpf, 1e-9) << c.region << " " << c.landUse;
        EXPECT_NEAR(CalcSDRPF(c.region, 100), c.sdrpf, 1e-9) << c.region;
        EXPECT_NEAR(CalcRDRPF(100, c.region, landUse), c.rdrpf, 1e-9) << c.region << " " << c.landUse;
    }
    // Not clamped: a low soil test gives a negative factor.
    EXPECT_LT(CalcSDRPF("Piedmont and Upper Coastal Plain", 0), 0);
}

// Region names must match exactly, including case, and each function words its failure in its own
// way. A zone name such as Tidewater is not a region for screening.
TEST_F(PIndexLookupTest, AnUnknownRegionFails) {
    EXPECT_EQ(FullFailureOf([] { GetSTPF("ridge and valley", kLandUseOther, 50); }).description,
              "Invalid region: ridge and valley");
    EXPECT_EQ(FullFailureOf([] { CalcSDRPF("Coastal Plain", 50); }).description, "Unregognized region: Coastal Plain");
    EXPECT_EQ(FullFailureOf([] { CalcRDRPF(50, "", kLandUseOther); }).description, "Unrecognized region: ");
    EXPECT_EQ(FullFailureOf([] { LookupPIScreen("Tidewater", 0); }).userMessage,
              "Unrecognized physiographic region = Tidewater");
}

// A reading equal to a limit already falls in the next category. Ridge and Valley switches at 55
// and at 525, Piedmont at 375, and Eastern Shore at 458.
TEST_F(PIndexLookupTest, ScreeningComparesStrictlyBelowEachLimit) {
    struct Case {
        const char* region;
        double ppm;
        PIScreenCategory expected;
    };
    const Case cases[] = {
        {"Ridge and Valley", 54.9, kScreenNBased},
        {"Ridge and Valley", 55, kScreenCalcPIndex},
        {"Ridge and Valley", 524.9, kScreenCalcPIndex},
        {"Ridge and Valley", 525, kScreenNoPApps},
        {"Piedmont and Upper Coastal Plain", 374.9, kScreenCalcPIndex},
        {"Piedmont and Upper Coastal Plain", 375, kScreenNoPApps},
        {"Eastern Shore and Lower Coastal Plain", 457, kScreenCalcPIndex},
        {"Eastern Shore and Lower Coastal Plain", 458, kScreenNoPApps},
    };
    for (const Case& c : cases) EXPECT_EQ(LookupPIScreen(c.region, c.ppm), c.expected) << c.region << " " << c.ppm;
}

TEST_F(PIndexLookupTest, DeliveryFactorsByDistanceAndBufferWidth) {
    // The factor steps down at 101, 201, 301 and 500 feet. Values just below a step, such as
    // 100.9, keep the higher factor, and everything from 500 up gets 0.4.
    const std::pair<double, double> distance[] = {{0, 1.0},     {100.9, 1.0}, {101, 0.9},   {200.9, 0.9}, {201, 0.8},
                                                  {300.9, 0.8}, {301, 0.6},   {499.9, 0.6}, {500, 0.4},   {5000, 0.4}};
    for (const auto& [d, factor] : distance) EXPECT_DOUBLE_EQ(LookupStreamDistanceFactor(d), factor) << d;
    // Widths step at 36, 51, 76 and 100, so 75 still gets 0.8 and 100 already gets 0.4.
    const std::pair<double, double> width[] = {{0, 1.0},  {35.9, 1.0}, {36, 0.9},   {50.9, 0.9}, {51, 0.8},
                                               {75, 0.8}, {76, 0.6},   {99.9, 0.6}, {100, 0.4}};
    for (const auto& [w, factor] : width) EXPECT_DOUBLE_EQ(LookupBufferWidthFactor(w), factor) << w;
}

TEST_F(PIndexLookupTest, SourceCoefficientsAndApplicationMethods) {
    // Coefficients for fertilizer types 0 to 7, in enum order.
    const double coefs[] = {0.2, 0.2, 0.15, 0.1, 0.25, 0.2, 0.1, 0.2};
    for (int type = 0; type < 8; ++type) {
        EXPECT_DOUBLE_EQ(LookupPhosphorusSourceCoef(static_cast<PIndexFertilizerType>(type)), coefs[type]) << type;
    }
    // Method names must match exactly. Immediate incorporation gives 0.05, incorporation within a
    // week 0.1, and later or no incorporation 0.2.
    const std::pair<const char*, double> methods[] = {
        {"Injection", 0.05},
        {"Broadcast w/ incorporation immediate", 0.05},
        {"Incorporated within 24 hours", 0.1},
        {"Incorporated after 2 days", 0.1},
        {"Incorporated after 4 days", 0.1},
        {"Incorporated within 1-7 days", 0.1},
        {"Incorporated after 7 days or no incorporation", 0.2},
        {"Irrigation w/o incorporation", 0.2},
    };
    for (const auto& [method, factor] : methods) EXPECT_DOUBLE_EQ(LookupMethodOfApplicationFactor(method), factor);

    // A type past the last one, and a method name in the wrong case, are both refused with
    // messages quoting the bad value.
    EXPECT_EQ(FullFailureOf([] { LookupPhosphorusSourceCoef(static_cast<PIndexFertilizerType>(8)); }).description,
              "Unrecognized fertilizer type: 8");
    EXPECT_EQ(FullFailureOf([] { LookupMethodOfApplicationFactor("injection"); }).description,
              "injection is unrecognized application method");
}

// The shipped tables hold a record for every curve number the look-ups can
// give, in every zone, with values in the ranges of the published method.
class PIndexSampleDataTest : public refdatatest::SampleDataTest {};

// The loops rebuild every valid key: pasture uses practices 3 to 5, and every other category uses
// 0 to 2. Each resulting curve number must lie in 30 to 98 and have a percolation record for its
// category and a runoff record, in all six zones.
TEST_F(PIndexSampleDataTest, TablesCoverEveryCurveNumberInEveryZone) {
    LoadPercolationTables();
    LoadRunoffTable();
    const std::array<const char*, 5> groups = {"A", "B", "C", "D", "None"};
    for (int category = 0; category <= 5; ++category) {
        const int firstPractice = category == kPICatPasture ? 3 : 0;
        for (int practice = firstPractice; practice < firstPractice + 3; ++practice) {
            for (const char* group : groups) {
                // "None" is rejected for every category but hay, so it is tried only there.
                if (std::string(group) == "None" && category != kPICatHay) continue;
                const auto cat = static_cast<PIndexCropCategory>(category);
                const std::int32_t cn = LookupRunoffCurveNo(cat, static_cast<ConservationPractice>(practice), group);
                EXPECT_GE(cn, 30);
                EXPECT_LE(cn, 98);
                for (const char* zone : kZones) {
                    const double percolation = LookupPercolation(zone, cn, cat);
                    const double runoff = LookupRunoff(cn, zone);
                    EXPECT_GE(percolation, 2.0) << cn << " " << zone;
                    EXPECT_LE(percolation, 20.0) << cn << " " << zone;
                    EXPECT_GE(runoff, 0.0) << cn << " " << zone;
                    EXPECT_LE(runoff, 20.0) << cn << " " << zone;
                }
            }
        }
    }
}

// Every county of the sample values database names a region and a zone
// that the look-ups know.
TEST_F(PIndexSampleDataTest, CountiesUseRegionsAndZonesOfTheTables) {
    // Only the runoff table is loaded, since the zone check goes through LookupRunoff. Screening
    // needs no file.
    LoadRunoffTable();
    CValuesDb values;
    // The sample data directory comes from TILVAR_DATA_DIR. Connect and GetCountyNames report
    // failure by returning false rather than throwing.
    ASSERT_TRUE(values.Connect(std::string(TILVAR_DATA_DIR) + "/Values.mdb"));
    std::vector<std::string> counties;
    std::int32_t count = 0;
    ASSERT_TRUE(values.GetCountyNames(counties, count));
    ASSERT_GT(count, 0);
    std::vector<std::string> regions, zones;
    for (const std::string& county : counties) {
        const std::string region = values.LookupRegion(county);
        const std::string zone = values.LookupClimaticZone(county);
        // 100 ppm and curve number 78 are simply valid inputs. A throw here means the county's
        // region or zone is unknown to the look-ups.
        EXPECT_NO_THROW(LookupPIScreen(region, 100)) << county;
        EXPECT_NO_THROW(LookupRunoff(78, zone)) << county;
        regions.push_back(region);
        zones.push_back(zone);
    }
    // Together the counties cover every region and zone.
    for (const char* zone : kZones) EXPECT_THAT(zones, ::testing::Contains(std::string(zone)));
    for (const char* region :
         {"Ridge and Valley", "Piedmont and Upper Coastal Plain", "Eastern Shore and Lower Coastal Plain"}) {
        EXPECT_THAT(regions, ::testing::Contains(std::string(region)));
    }
}

TEST_F(PIndexLookupTest, PracticeKeywordsConvertBothWays) {
    // Practices 0 to 5 must survive a round trip through their keyword.
    for (int value = 0; value <= 5; ++value) {
        const auto practice = static_cast<ConservationPractice>(value);
        EXPECT_EQ(StrToConservationPractice(ConservationPracticeToStr(practice)), practice);
    }
    EXPECT_EQ(ConservationPracticeToStr(kTwoOrMoreContourStripConTillage),
              "Two_or_more_of_Contour_or_Strip_Or_ConTillage");

    // Keywords match case-sensitively, and out-of-range values of each code set are refused with
    // their own messages.
    EXPECT_EQ(FullFailureOf([] { ConservationPracticeToStr(static_cast<ConservationPractice>(6)); }).description,
              "Unrecognized conservation practice value: 6");
    EXPECT_EQ(FullFailureOf([] { StrToConservationPractice("no_practices"); }).description,
              "Unrecognized conservation practice str: no_practices");
    EXPECT_EQ(FullFailureOf([] { LandUseCategoryToStr(static_cast<LandUseCategory>(3)); }).description,
              "Unregognized land use category value");
    EXPECT_EQ(FullFailureOf([] { PIndexFertilizerTypeToStr(static_cast<PIndexFertilizerType>(-1)); }).description,
              "Unrecognized fertilizer type value");
    EXPECT_EQ(FullFailureOf([] { PIndexCropCategoryToStr(static_cast<PIndexCropCategory>(6)); }).userMessage,
              "Unrecognized P-Index crop category");
}

TEST_F(PIndexLookupTest, TextsOfTheCodeSets) {
    EXPECT_EQ(LandUseCategoryToStr(kLandUseContinuousNoTill), "Continuous No-till");
    EXPECT_EQ(PIndexFertilizerTypeToStr(kFertDairyOrBeef), "Dairy of Beef");
    EXPECT_EQ(PIndexFertilizerTypeToStr(kFertOther), "Other");
    EXPECT_EQ(PIndexCropCategoryToStr(kPICatRowCropSmallGrainRotation), "Row crop/small grain rotation");
    EXPECT_EQ(PIScreenCategoryToStr(kScreenCalcPIndex), "Need to calculate P-Index");
    // An out-of-range screening category gives a fallback text instead of throwing, unlike the
    // other code sets.
    EXPECT_EQ(PIScreenCategoryToStr(static_cast<PIScreenCategory>(3)), "Unknown PI screening category");
}

// The builder joins the set flags with ':' in the fixed order Contour, Strip, Terrace, Tillage,
// and writes "None" when no flag is set. The reader accepts any order. Lowercase keywords, a space
// separator or an empty string set no flag.
TEST_F(PIndexLookupTest, CropPracticeFlagsAndTheirTextForm) {
    CropConservationPractices contourAndTerrace;
    contourAndTerrace.contour = true;
    contourAndTerrace.terrace = true;
    EXPECT_EQ(BuildCropConservationPracticeString(contourAndTerrace), "Contour:Terrace");
    EXPECT_EQ(BuildCropConservationPracticeString({}), "None");
    CropConservationPractices all{true, true, true, true};
    EXPECT_EQ(BuildCropConservationPracticeString(all), "Contour:Strip:Terrace:Tillage");

    const CropConservationPractices read = ReadCropConservationPracticeString("Tillage:Contour");
    EXPECT_TRUE(read.contour);
    EXPECT_FALSE(read.strip);
    EXPECT_FALSE(read.terrace);
    EXPECT_TRUE(read.tillage);
    for (const char* nothing : {"None", "", "contour", "Contour Strip"}) {
        const CropConservationPractices none = ReadCropConservationPracticeString(nothing);
        EXPECT_FALSE(none.contour || none.strip || none.terrace || none.tillage) << nothing;
    }

    CropConservationPractices terraceOnly;
    terraceOnly.terrace = true;
    CropConservationPractices stripAndTillage;
    stripAndTillage.strip = true;
    stripAndTillage.tillage = true;
    // No flags map to kNoPractices, exactly one flag to kContourOrStripOrConTillage, and two or
    // more to kTwoOrMoreContourStripConTillage.
    EXPECT_EQ(ConservationPracticeFromFlags({}), kNoPractices);
    EXPECT_EQ(ConservationPracticeFromFlags(terraceOnly), kContourOrStripOrConTillage);
    EXPECT_EQ(ConservationPracticeFromFlags(stripAndTillage), kTwoOrMoreContourStripConTillage);
    EXPECT_EQ(ConservationPracticeFromFlags(all), kTwoOrMoreContourStripConTillage);
}

}  // namespace
