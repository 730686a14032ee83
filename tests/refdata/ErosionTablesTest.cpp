/*
 * Tests the loading of the erosion factor tables and the look-ups over them: TC factors keyed by
 * region, crop-or-pasture type and slope class, and TM factors keyed by rotation and tillage. Each
 * fixture test writes generated tab-separated files with WriteTable and loads them with
 * LoadAllTCTables and LoadTMFactorTable. It then checks look-ups against values the generators
 * make easy to predict. Failures are captured with FullFailureOf, which gives both a description
 * and a user message. The last test loads the shipped tables instead and checks them against the
 * erosion regions of the counties in the values database.
 */
#include "TableTestSupport.h"
#include "refdata/ErosionTables.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace PIndex;
using ::testing::HasSubstr;
using testsupport::FullFailureOf;

namespace {

// Value v (1 to 8) of TC data line r (1 to 5) is r * 10 + v; value c (1 to
// 3) of TM data line r (1 to 23) is r * 10 + c. Comments, blank lines, a
// ninth TC value and a 24th TM line are there to be skipped or ignored.
std::string TCText() {
    std::string text = "# TC factors\n\n";
    for (int r = 1; r <= 5; ++r) {
        if (r == 3) text += "# class C\n   \n";
        // Nine tab-separated values end each line; for r = 3 the line is 31 to 39, and 39 is the
        // ninth value.
        for (int v = 1; v <= 9; ++v) text += std::to_string(r * 10 + v) + (v < 9 ? "\t" : "\n");
    }
    // No expected factor in these tests is 1, so a look-up that returns 1 would show that this
    // sixth line had been read.
    return text + "1\t1\t1\t1\t1\t1\t1\t1\n";
}

// The default of 24 lines is one more than the 23 the loader needs; TMText(22) is used to make a
// file that is too short.
std::string TMText(int rows = 24) {
    std::string text = "# TM factors\n";
    for (int r = 1; r <= rows; ++r) {
        // The comment before data line r names rotation r - 1, so rotation value n is read from
        // line n + 1.
        text += "# rotation " + std::to_string(r - 1) + "\n";
        text +=
            std::to_string(r * 10 + 1) + "\t" + std::to_string(r * 10 + 2) + "\t" + std::to_string(r * 10 + 3) + "\n";
    }
    return text;
}

class ErosionTablesTest : public refdatatest::TableFileTest {
protected:
    // Both files are written before either load runs, and every look-up in the fixture tests
    // relies on both loads having succeeded.
    void WriteAndLoadTables() {
        WriteTable("TopographyAndClimateFactors.txt", TCText());
        WriteTable("TMFactors.txt", TMText());
        LoadAllTCTables();
        LoadTMFactorTable();
    }
};

TEST_F(ErosionTablesTest, TCFactorsComeFromTheRegionsColumnsOfTheClassesLine) {
    WriteAndLoadTables();
    struct Case {
        const char* region;
        int cropType;
        const char* slopeClass;
        double expected;
    };
    const Case cases[] = {
        {"Southern Piedmont", kERAHayOrPasture, "C", 35},  // fifth value of the third data line
        {"Southern Piedmont", kERACrop, "C", 36},
        {"Coastal Plain", kERAHayOrPasture, "A", 11},
        {"Coastal Plain", kERACrop, "A", 12},
        {"Northern Piedmont", kERAHayOrPasture, "B", 23},
        {"Northern Piedmont", kERACrop, "D", 44},
        {"Mountain and Valley", kERAHayOrPasture, "E", 57},
        {"Mountain and Valley", kERACrop, "E", 58},
    };
    for (const Case& c : cases) {
        // The key is streamed with the check, so a failed comparison names its case.
        EXPECT_DOUBLE_EQ(LookupTCFactor(c.region, static_cast<ERACropOrPastureType>(c.cropType), c.slopeClass),
                         c.expected)
            << c.region << " " << c.cropType << " " << c.slopeClass;
    }
}

TEST_F(ErosionTablesTest, TCLookupsRefuseUnknownKeys) {
    WriteAndLoadTables();
    struct Case {
        const char* region;
        int cropType;
        const char* slopeClass;
        const char* message;
    };
    // F is a known class with no factor, while G and the lowercase a are not recognized at all, so
    // the class letters are case-sensitive.
    const Case cases[] = {
        {"Coastal Plain", kERACrop, "F", "There is no TC factor for slope class F"},
        {"Coastal Plain", kERACrop, "G", "Unrecognized slope class: G"},
        {"Coastal Plain", kERACrop, "a", "Unrecognized slope class: a"},
        {"Tidewater", kERACrop, "A", "Unrecognized erosion region: Tidewater"},
        {"Coastal Plain", kERANoCrops, "A", "No TC factor for unknown crop types"},
    };
    for (const Case& c : cases) {
        const auto failure = FullFailureOf(
            [&] { LookupTCFactor(c.region, static_cast<ERACropOrPastureType>(c.cropType), c.slopeClass); });
        // The description and the user message carry the same sentence.
        EXPECT_EQ(failure.description, c.message);
        EXPECT_EQ(failure.userMessage, c.message);
    }
}

TEST_F(ErosionTablesTest, TMFactorsComeFromTheRotationsLineAndTheTillagesColumn) {
    WriteAndLoadTables();
    EXPECT_DOUBLE_EQ(LookupTMFactor(kRotCornSilageContinuous, kERATilled), 11);
    EXPECT_DOUBLE_EQ(LookupTMFactor(kRotCornSilageContinuous, kERAMixed), 12);
    EXPECT_DOUBLE_EQ(LookupTMFactor(kRotCornSilageContinuous, kERANoTill), 13);
    EXPECT_DOUBLE_EQ(LookupTMFactor(kRotHayPastureEstablishment, kERAMixed), 222);
    // Any tillage type other than Tilled and Mixed reads the No Till column.
    EXPECT_DOUBLE_EQ(LookupTMFactor(kRotHayGrass, static_cast<ERATillageType>(7)), 183);

    EXPECT_EQ(FullFailureOf([] { LookupTMFactor(kRotUnknown, kERATilled); }).userMessage,
              "The rotation type for tillage management factor is indeterminate");
    EXPECT_EQ(FullFailureOf([] { LookupTMFactor(static_cast<ERARotationType>(23), kERATilled); }).description,
              "Unrecognized ERA rotation type value: 23");
    EXPECT_EQ(FullFailureOf([] { LookupTMFactor(static_cast<ERARotationType>(-1), kERATilled); }).description,
              "Unrecognized ERA rotation type value: -1");
}

// Each damaged file must fail its load without replacing the tables from the earlier good load.
TEST_F(ErosionTablesTest, ShortOrDamagedFilesFailAndKeepTheLoadedTables) {
    WriteAndLoadTables();
    struct Case {
        const char* file;
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"TopographyAndClimateFactors.txt", "1\t2\t3\t4\t5\t6\t7\t8\n1\t2\t3\t4\t5\t6\t7\t8\n",
         "ends before data line 3 of 5"},
        {"TopographyAndClimateFactors.txt", "1\t2\t3\t4\t5\t6\t7\n", "has fewer than 8 values"},
        {"TopographyAndClimateFactors.txt", "1\t2\t3\t4\t5\t6\t7\tx\n", "has a value that is not a number"},
        {"TMFactors.txt", TMText(22), "ends before data line 23 of 23"},
        {"TMFactors.txt", "0.5\t0.3\n", "has fewer than 3 values"},
    };
    for (const Case& c : cases) {
        // Each case overwrites one file; the other file keeps its good text from
        // WriteAndLoadTables.
        WriteTable(c.file, c.text);
        const std::string file = c.file;
        const auto failure = FullFailureOf([&] {
            if (file == "TMFactors.txt") {
                LoadTMFactorTable();
            } else {
                LoadAllTCTables();
            }
        });
        // The message names the bare file name; HasSubstr lets the description carry more text
        // around it.
        EXPECT_THAT(failure.description, HasSubstr("The table file " + file + " " + c.problem)) << c.text;
    }
    // 12 and 11 are the values from the first load, so none of the five failed loads changed the
    // tables.
    EXPECT_DOUBLE_EQ(LookupTCFactor("Coastal Plain", kERACrop, "A"), 12);
    EXPECT_DOUBLE_EQ(LookupTMFactor(kRotCornSilageContinuous, kERATilled), 11);
}

TEST_F(ErosionTablesTest, AMissingFileFailsTheLoad) {
    // No file was written, so the description gives the full path that was searched.
    const auto failure = FullFailureOf([] { LoadAllTCTables(); });
    EXPECT_EQ(failure.description,
              "Cannot find the table file " + (m_dir.Path() / "TopographyAndClimateFactors.txt").string());
    // The same description is also logged under the name of the failing load.
    EXPECT_THAT(LogLines(), ::testing::Contains("PIndex.LoadAllTCTables error = " + failure.description));
}

class ErosionCodeSetTest : public testsupport::LoggedTest {};

TEST_F(ErosionCodeSetTest, TextsOfTheCodeSets) {
    EXPECT_EQ(ERATillageTypeToStr(kERATilled), "Tilled");
    EXPECT_EQ(ERATillageTypeToStr(kERANoTill), "No Till");
    EXPECT_EQ(ERATillageTypeToStr(kERAMixed), "Mixed");
    EXPECT_EQ(ERACropOrPastureTypeToStr(kERAHayOrPasture), "Hay or Pasture");
    EXPECT_EQ(ERACropOrPastureTypeToStr(kERANoCrops), "No Crops");
    EXPECT_EQ(ERARotationTypeToStr(kRotCornSilageContinuous), "Corn Silage Continuous");
    EXPECT_EQ(ERARotationTypeToStr(kRotPastureLT50pctCover), "Pasture (< 50% Cover)");
    EXPECT_EQ(ERARotationTypeToStr(kRotUnknown), "Unknown");

    // Out-of-range values of each enum are refused, and each enum uses its own wording.
    EXPECT_EQ(FullFailureOf([] { ERARotationTypeToStr(static_cast<ERARotationType>(23)); }).description,
              "Unrecognized ERA rotation type value: 23");
    EXPECT_EQ(FullFailureOf([] { ERATillageTypeToStr(static_cast<ERATillageType>(3)); }).description,
              "Unrecognized ERA tillage type enumerated value");
    EXPECT_EQ(FullFailureOf([] { ERACropOrPastureTypeToStr(static_cast<ERACropOrPastureType>(-1)); }).description,
              "Unrecognized ERA Crop or Pasture Enumerated Type Value");
}

class ErosionSampleDataTest : public refdatatest::SampleDataTest {};

// The shipped tables have a factor for every region, slope class, crop type,
// rotation and tillage, in the ranges of the published method; the factors
// grow with the slope and every county's erosion region is known.
TEST_F(ErosionSampleDataTest, TablesCoverEveryKeyWithSensibleFactors) {
    // These loads read the shipped table files, not generated ones.
    LoadAllTCTables();
    LoadTMFactorTable();
    CValuesDb values;
    ASSERT_TRUE(values.Connect(std::string(TILVAR_DATA_DIR) + "/Values.mdb"));
    std::vector<std::string> counties;
    std::int32_t count = 0;
    ASSERT_TRUE(values.GetCountyNames(counties, count));
    std::vector<std::string> regions;
    // Any county whose region the tables lack would make LookupTCFactor fail in the loop below.
    for (const std::string& county : counties) regions.push_back(values.LookupErosionRegion(county));
    for (const char* region : {"Coastal Plain", "Northern Piedmont", "Southern Piedmont", "Mountain and Valley"}) {
        EXPECT_THAT(regions, ::testing::Contains(std::string(region)));
    }
    for (const std::string& region : regions) {
        for (int cropType : {kERACrop, kERAHayOrPasture}) {
            // Starting at 0 also requires the factor for class A to be positive.
            double previous = 0;
            for (const char* slopeClass : {"A", "B", "C", "D", "E"}) {
                const double tc = LookupTCFactor(region, static_cast<ERACropOrPastureType>(cropType), slopeClass);
                EXPECT_GT(tc, previous) << region << " " << cropType << " " << slopeClass;
                previous = tc;
            }
        }
    }
    // Every rotation below kRotUnknown must have a factor in each tillage column.
    for (int rotation = 0; rotation < kRotUnknown; ++rotation) {
        for (int tillage : {kERATilled, kERANoTill, kERAMixed}) {
            const double tm =
                LookupTMFactor(static_cast<ERARotationType>(rotation), static_cast<ERATillageType>(tillage));
            EXPECT_GE(tm, 0.01) << rotation << " " << tillage;
            EXPECT_LE(tm, 1.0) << rotation << " " << tillage;
        }
        // For the same rotation, the No Till factor may not exceed the Tilled factor.
        EXPECT_LE(LookupTMFactor(static_cast<ERARotationType>(rotation), kERANoTill),
                  LookupTMFactor(static_cast<ERARotationType>(rotation), kERATilled))
            << rotation;
    }
}

}  // namespace
