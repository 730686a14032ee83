/*
 * Builds crop records as lists of text lines, loads each one into a CCrop through a file in the
 * fixture's directory, and checks the values read and the lines written back. CropRecord makes the
 * record of a given version. Version 2 adds the two P2O5 lines and version 3 adds the lime line,
 * so an older version is tested by leaving lines off. Read and Write in the fixture are the two
 * ends of each round trip: a test reads lines, then compares getters or Write's output. The
 * failure case checks the user message in the shared log.
 */
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "field/Crop.h"

#include <gmock/gmock.h>

using Globals::g_logFile;
using testsupport::ReadCrlfLines;
using testsupport::WriteFileBytes;

namespace {

// A crop record of the version; the lines of later versions are left out.
std::vector<std::string> CropRecord(int version, const std::string& name, const std::string& tillage = "No Till",
                                    const std::string& tillageRequired = "True") {
    // The record opens with three banner lines, each 31 '#' characters, and then the field lines
    // in a fixed order. Because of that order, record[10] is the YieldPerAcre line in every
    // version.
    std::vector<std::string> lines = {std::string(31, '#'),
                                      "# Crop Record",
                                      std::string(31, '#'),
                                      "version: " + std::to_string(version),
                                      "PlantYear: 2006",
                                      "PlantSeason: Spring",
                                      "CropName: " + name,
                                      "Tillage: " + tillage,
                                      "HarvestYear: 2006",
                                      "HarvestSeason: Fall",
                                      "YieldPerAcre: 150",
                                      "Nreq: 140",
                                      "Preq: 60",
                                      "Kreq: 40",
                                      "PctLegume: 5",
                                      "Nbal: -5",
                                      "Pbal: 10",
                                      "Kbal: 0",
                                      "LegumeValue: 3.5",
                                      "NbalAfterCom: -2.5",
                                      "PbalAfterCom: 12",
                                      "KbalAfterCom: 1",
                                      "legumeCredit: 20",
                                      "residualNCredit: 12.5",
                                      "tillageRequired: " + tillageRequired};
    // The version lines add up: a version 3 record also carries both version 2 lines before
    // LimeRec. That gives 25 lines for version 1, 27 for version 2 and 28 for version 3.
    if (version >= 2) {
        lines.push_back("P2O5RemovalCredit: 44.25");
        lines.push_back("P2O5RemovalSum: 88.5");
    }
    if (version >= 3) lines.push_back("LimeRec: 1.75");
    return lines;
}

class CropFileTest : public testsupport::ModelTest {
protected:
    // Hands the lines, a path in the fixture's directory and a fresh CCrop to LoadRecordLines. The
    // crop is returned by pointer, so callers bind a const reference to it.
    std::unique_ptr<CCrop> Read(const std::vector<std::string>& lines) {
        auto crop = std::make_unique<CCrop>();
        testsupport::LoadRecordLines(*crop, m_dir.File("crop.txt"), lines);
        return crop;
    }
    // Uses written.txt, not the crop.txt that Read uses, so a round trip does not write over its
    // own input file.
    std::vector<std::string> Write(const CCrop& crop) {
        return testsupport::RecordLines(crop, m_dir.File("written.txt"));
    }
};

TEST_F(CropFileTest, AVersion3RecordReadsAndWritesBackUnchanged) {
    const std::vector<std::string> record = CropRecord(3, "Corn (grain)");
    const auto cropPtr = Read(record);
    const CCrop& crop = *cropPtr;
    // The written lines must equal the input line for line, banners and order included, so nothing
    // is reordered, reformatted or added on a version 3 record.
    EXPECT_EQ(Write(crop), record);
    EXPECT_EQ(crop.GetLimeRec(), 1.75);
    EXPECT_EQ(crop.GetP2O5RemovalCredit(), 44.25);
    EXPECT_EQ(crop.GetP2O5RemovalSum(), 88.5);
    EXPECT_EQ(crop.GetLegumeValue(), 3.5) << "taken as read";
    double nBal = 0, pBal = 0, kBal = 0, nAfter = 0, pAfter = 0, kAfter = 0;
    crop.GetBalanceData(nBal, pBal, kBal, nAfter, pAfter, kAfter);
    // Only the after-commitment N balance is checked. Its value of -2.5 is not a multiple of 5, so
    // it must come back exactly as read.
    EXPECT_EQ(nAfter, -2.5);
}

TEST_F(CropFileTest, OlderRecordsAndNamesAreUpgraded) {
    // The cases show the upgrades. Conventional and Minimum tillage read as Tilled, and No Till is
    // kept. A tillageRequired of True or -1 reads as true, and False or 0 as false. A perennial
    // name without a suffix gains ", estab.", and a name that already has it is left alone.
    const struct {
        int version;
        const char* name;
        const char* tillage;
        const char* tillageRequired;
        const char* readName;
        const char* readTillage;
        bool readTillageRequired;
        double credit, sum, lime;
    } cases[] = {
        // Version 1: the credit from the values database (0.37 per bushel).
        {1, "Corn (grain)", "Conventional", "False", "Corn (grain)", "Tilled", false, 0.37 * 150, 0, 0},
        // ... computed for the name with its suffix (12 per ton, planted in Spring).
        {1, "Alfalfa (hay)", "Minimum", "-1", "Alfalfa (hay), estab.", "Tilled", true, 12 * 150, 0, 0},
        {2, "Corn (grain)", "No Till", "0", "Corn (grain)", "No Till", false, 44.25, 88.5, 0},
        {3, "Alfalfa (hay)", "No Till", "True", "Alfalfa (hay), estab.", "No Till", true, 44.25, 88.5, 1.75},
        {3, "Alfalfa (hay), estab.", "Tilled", "True", "Alfalfa (hay), estab.", "Tilled", true, 44.25, 88.5, 1.75},
        {3, "Bermudagrass pasture", "Tilled", "True", "Bermudagrass pasture, estab.", "Tilled", true, 44.25, 88.5,
         1.75},
    };
    // Versions without the credit, sum or lime lines read those values as 0. The exception is the
    // version 1 credit, which has no line and is computed from the crop and its yield of 150.
    for (const auto& c : cases) {
        const auto cropPtr = Read(CropRecord(c.version, c.name, c.tillage, c.tillageRequired));
        const CCrop& crop = *cropPtr;
        const CropData data = crop.GetData();
        EXPECT_EQ(data.cropName, c.readName) << c.version << " " << c.name;
        EXPECT_EQ(data.tillage, c.readTillage) << c.version << " " << c.name;
        EXPECT_EQ(data.tillageRequired, c.readTillageRequired) << c.version << " " << c.name;
        // The credit is compared with floating tolerance because the expected 0.37 * 150 is a
        // computed product; the other values compare exactly.
        EXPECT_DOUBLE_EQ(crop.GetP2O5RemovalCredit(), c.credit) << c.version << " " << c.name;
        EXPECT_EQ(crop.GetP2O5RemovalSum(), c.sum) << c.version << " " << c.name;
        EXPECT_EQ(crop.GetLimeRec(), c.lime) << c.version << " " << c.name;
    }
}

TEST_F(CropFileTest, ThePerennialNamesAreExactlyThirteen) {
    // All thirteen listed names must be recognized as hay or pasture crops.
    for (const char* name :
         {"Alfalfa (hay)", "Alfalfa-grass (hay)", "Bermudagrass (hay)", "Bermudagrass pasture", "Fescue grass (hay)",
          "Fescue grass-Ladino clover (hay)", "Native/unimproved pastures <=25% legume",
          "Native/unimproved pastures >25% legume", "Orchard grass (hay)", "Orchard grass-Ladino clover (hay)",
          "Orchard grass/fescue pastures >25% legume", "Orchard grass/fescue pastures<=25% legume",
          "Red clover-grass (hay)"}) {
        EXPECT_TRUE(Globals::IsHayOrPastureCrop(name)) << name;
    }
    // Matching is exact. The suffixed name, a lowercase name, a trailing space, a spacing variant
    // of a listed name, a non-perennial crop and the empty string are all rejected.
    for (const char* name : {"Alfalfa (hay), estab.", "alfalfa (hay)", "Alfalfa (hay) ",
                             "Orchard grass/fescue pastures <=25% legume", "Corn (grain)", ""}) {
        EXPECT_FALSE(Globals::IsHayOrPastureCrop(name)) << name;
    }
}

TEST_F(CropFileTest, AValueThatDoesNotConvertFailsTheRead) {
    std::vector<std::string> record = CropRecord(3, "Corn (grain)");
    // Putting a word in place of the yield number makes the value conversion fail while the record
    // is being loaded.
    record[10] = "YieldPerAcre: plenty";
    // The user message is cleared first, so the check after the throw sees only the message left
    // by this read.
    g_logFile.ResetUserMessage();
    EXPECT_THROW(Read(record), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Failed loading a crop from file: Type mismatch");
}

}  // namespace
