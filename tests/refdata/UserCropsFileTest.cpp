/*
 * Tests CUserCropsFile reading and writing the tab-separated user crops file in the data folder.
 * It also covers merging and deleting the older two-column file, validating crops before they are
 * added, and appending a veggies list. Each test points the data path at its own temporary folder.
 * Crops renders the list as comparable strings, and Failing requires an operation to throw
 * RunTimeError, leave that list unchanged and set the user message it returns.
 */
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/UserCropsFile.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <limits>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::ReadCrlfLines;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

const std::string kBanner(37, '#');
// The header exactly as SaveToFile writes it: a 37-character banner, a title line, the banner
// again and the version line.
const std::string kHeader = kBanner + "\r\n# Tilvar User Defined Crops File\r\n" + kBanner + "\r\nFileVer: 2\r\n";

class UserCropsFileTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // LoadFromFile and SaveToFile find UserCrops2.txt here because the data path is set to the
        // test folder.
        m_dataPath.Set(m_dir.Path().string());
        m_path = m_dir.File("UserCrops2.txt");
        m_oldPath = m_dir.File("UserCrops.txt");
    }
    // Each crop as "name|units|multiplier".
    static std::vector<std::string> Crops(const CUserCropsFile& crops) {
        std::vector<std::string> names;
        // Starting at -1 lets the check below catch a call that leaves the count unset.
        std::int32_t count = -1;
        crops.GetUserDefinedCrops(names, count);
        EXPECT_EQ(count, static_cast<std::int32_t>(names.size()));
        std::vector<std::string> list;
        for (const auto& name : names) {
            // std::to_string prints six decimals, so a multiplier of 0.5 appears as "0.500000".
            list.push_back(name + "|" + crops.GetUnits(name) + "|" + std::to_string(crops.GetPRemMult(name)));
        }
        return list;
    }
    // The message of an operation that must fail and leave the list as it was.
    std::string Failing(CUserCropsFile& crops, const std::function<void()>& operation) {
        const auto before = Crops(crops);
        // Cleared first so the returned message belongs to this operation alone.
        g_logFile.ResetUserMessage();
        EXPECT_THROW(operation(), RunTimeError);
        EXPECT_EQ(Crops(crops), before);
        return g_logFile.UserMessage();
    }

    testsupport::DataPathScope m_dataPath;
    std::string m_path;
    std::string m_oldPath;
};

TEST_F(UserCropsFileTest, LoadsCropsOfTheCurrentFile) {
    // The blank line and comment line are skipped. Doubled tabs between fields count as one
    // separator, and a fourth field is accepted but dropped.
    WriteFileBytes(m_path, kHeader + "Peppers\tbushels\t0.5\r\n\r\n# a comment\r\nSquash\t\tcwt\t\t1.25\textra\r\n");
    CUserCropsFile crops;
    crops.LoadFromFile();
    EXPECT_THAT(Crops(crops), ElementsAre("Peppers|bushels|0.500000", "Squash|cwt|1.250000"));
    EXPECT_EQ(crops.GetUnits("Peppers"), "bushels");
    EXPECT_EQ(crops.GetPRemMult("Peppers"), 0.5);
    EXPECT_TRUE(crops.IsUserDefined("Peppers"));
    // Names are compared case-sensitively.
    EXPECT_FALSE(crops.IsUserDefined("peppers"));
    EXPECT_EQ(crops.FindCrop("Squash"), 1);
    EXPECT_EQ(crops.FindCrop("Okra"), -1);
    // The fourth field is not kept.
    crops.SaveToFile();
    // Saving writes multipliers in short form, so 1.25 rather than 1.250000.
    EXPECT_THAT(ReadCrlfLines(m_path), ElementsAre(kBanner, "# Tilvar User Defined Crops File", kBanner, "FileVer: 2",
                                                   "Peppers\tbushels\t0.5", "Squash\tcwt\t1.25"));
}

TEST_F(UserCropsFileTest, SavedListReadsBack) {
    CUserCropsFile crops;
    crops.AddCropToList("Peppers, bell", "bushels", 0.25);
    // The leading space keeps this name from starting with #, and the round trip must keep the
    // surrounding spaces as well as the comma in the first name.
    crops.AddCropToList(" #2 Beans ", "lb", 0);
    crops.AddCropToList("Pumpkins", "tons", 1.5);
    crops.SaveToFile();
    CUserCropsFile loaded;
    loaded.LoadFromFile();
    EXPECT_EQ(Crops(loaded), Crops(crops));
}

TEST_F(UserCropsFileTest, DamagedFilesFailClearlyAndChangeNothing) {
    WriteFileBytes(m_path, kHeader + "Okra\tlb\t0.1\r\n");
    CUserCropsFile crops;
    crops.LoadFromFile();
    struct Case {
        std::string file;
        std::string message;
    };
    // In order, the cases cover an empty units field, a missing multiplier, a non-numeric
    // multiplier and a repeated name. The last two are a file with no FileVer line, and a version
    // that is not a number. Each load must fail, keep the earlier Okra list and leave the file
    // byte for byte as written.
    const Case cases[] = {
        {kHeader + "Peppers\t\t0.5\r\n", "invalid data field format: Peppers\t\t0.5"},
        {kHeader + "Peppers\tbushels\r\n", "invalid data field format: Peppers\tbushels"},
        {kHeader + "Peppers\tbushels\thalf\r\n", "invalid data field format: Peppers\tbushels\thalf"},
        {kHeader + "Peppers\tbushels\t0.5\r\nPeppers\tlb\t1\r\n",
         "Peppers is already defined - it cannot be added again."},
        {kBanner + "\r\nPeppers\tbushels\t0.5\r\n", "Found no field delimeter in data line: Peppers\tbushels\t0.5"},
        {kBanner + "\r\nFileVer: two\r\n", "invalid data field format: FileVer: two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFileBytes(m_path, c.file);
        EXPECT_EQ(Failing(crops, [&] { crops.LoadFromFile(); }), c.message);
        EXPECT_EQ(ReadFileBytes(m_path), c.file);
    }
    const auto log = LogLines();
    // The field extractor logs how many fields it found, and the load logs its error with the
    // offending line.
    EXPECT_THAT(log, testing::Contains(testing::EndsWith(
                         "Globals.ExtractFieldsFromLine: expected 3 but extracted only 2 data fields")));
    EXPECT_THAT(log,
                testing::Contains("CUserCropsFile.LoadFromFile error = invalid data field format: Peppers\t\t0.5"));

    std::filesystem::remove(m_path);
    // A missing file fails with its path followed by the reason.
    EXPECT_THAT(Failing(crops, [&] { crops.LoadFromFile(); }),
                testing::StartsWith("Failed opening file " + m_path + ": "));
}

TEST_F(UserCropsFileTest, OlderFileIsMergedOnceAndDeleted) {
    WriteFileBytes(m_path, kHeader + "Peppers\tbushels\t0.5\r\n");
    // Peppers in the old file loses to the current file's entry. " Squash " is trimmed and given
    // multiplier 0, and the second Squash line is skipped rather than failing.
    WriteFileBytes(m_oldPath, "Peppers\tlb\r\n# old comment\r\n  Squash \t cwt \r\nSquash\ttons\r\n");
    CUserCropsFile crops;
    crops.LoadFromFile();
    EXPECT_THAT(Crops(crops), ElementsAre("Peppers|bushels|0.500000", "Squash|cwt|0.000000"));
    // After the merge the old file is deleted and the merged list is written to the current file,
    // so a second load sees only that file.
    EXPECT_FALSE(std::filesystem::exists(m_oldPath));
    EXPECT_THAT(ReadCrlfLines(m_path), ElementsAre(kBanner, "# Tilvar User Defined Crops File", kBanner, "FileVer: 2",
                                                   "Peppers\tbushels\t0.5", "Squash\tcwt\t0"));
    CUserCropsFile again;
    again.LoadFromFile();
    EXPECT_EQ(Crops(again), Crops(crops));
}

TEST_F(UserCropsFileTest, DamagedOlderFileIsKeptAndNothingChanges) {
    const std::string current = kHeader + "Peppers\tbushels\t0.5\r\n";
    WriteFileBytes(m_path, current);
    // The line without a tab makes the whole load fail: the old file stays, the current file is
    // untouched and the list stays empty.
    WriteFileBytes(m_oldPath, "Squash\tcwt\r\nNo units here\r\n");
    CUserCropsFile crops;
    EXPECT_EQ(Failing(crops, [&] { crops.LoadFromFile(); }), "Line format error in user defined crops file.");
    EXPECT_TRUE(std::filesystem::exists(m_oldPath));
    EXPECT_EQ(ReadFileBytes(m_path), current);
}

TEST_F(UserCropsFileTest, LoadFromOldFileReplacesTheList) {
    WriteFileBytes(m_oldPath, "Squash\tcwt\r\nOkra\tlb\r\n");
    CUserCropsFile crops;
    crops.AddCropToList("Peppers", "bushels", 0.5);
    // LoadFromOldFile replaces the list, so Peppers added before is gone, and here a repeated name
    // is an error.
    crops.LoadFromOldFile();
    EXPECT_THAT(Crops(crops), ElementsAre("Squash|cwt|0.000000", "Okra|lb|0.000000"));
    WriteFileBytes(m_oldPath, "Squash\tcwt\r\nSquash\tlb\r\n");
    EXPECT_EQ(Failing(crops, [&] { crops.LoadFromOldFile(); }),
              "Squash is already defined - it cannot be added again.");
}

TEST_F(UserCropsFileTest, AddRefusesNamesTheFileCannotHold) {
    CUserCropsFile crops;
    crops.AddCropToList("Peppers", "bushels", 0.5);
    struct Case {
        std::string name;
        std::string units;
        double multiplier;
        std::string message;
    };
    // Each case breaks one rule: a duplicate name, an empty name, empty units, a leading #, a tab
    // or line break in the name or units, or a NaN multiplier. The list must still hold only
    // Peppers afterwards.
    const Case cases[] = {
        {"Peppers", "lb", 1, "Peppers is already defined - it cannot be added again."},
        {"", "lb", 1, "A user defined crop needs a name."},
        {"Okra", "", 1, "The user defined crop Okra needs yield units."},
        {"#2 Beans", "lb", 1, "The user defined crop name #2 Beans cannot begin with #."},
        {"Sweet\tcorn", "cwt", 1,
         "The name and units of the user defined crop Sweet\tcorn cannot hold a tab or a line break."},
        {"Kale", "lb\r\nper acre", 1,
         "The name and units of the user defined crop Kale cannot hold a tab or a line break."},
        {"Kale", "lb", std::numeric_limits<double>::quiet_NaN(),
         "The P2O5 removal multiplier of Kale must be a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Failing(crops, [&] { crops.AddCropToList(c.name, c.units, c.multiplier); }), c.message);
    }
    // At least one rejected add logs the crop name it was given.
    EXPECT_THAT(LogLines(), testing::Contains("cropName = Peppers"));
}

TEST_F(UserCropsFileTest, RemoveMovesLaterCropsUp) {
    CUserCropsFile crops;
    crops.AddCropToList("Peppers", "bushels", 0.5);
    crops.AddCropToList("Squash", "cwt", 0.2);
    crops.AddCropToList("Okra", "lb", 0.1);
    // Removing shifts later crops up, so Okra moves from index 2 to 1; a re-added Squash then goes
    // to the end.
    crops.RemoveCrop("Squash");
    EXPECT_THAT(Crops(crops), ElementsAre("Peppers|bushels|0.500000", "Okra|lb|0.100000"));
    EXPECT_EQ(crops.FindCrop("Okra"), 1);
    crops.AddCropToList("Squash", "tons", 0.3);
    EXPECT_THAT(Crops(crops), ElementsAre("Peppers|bushels|0.500000", "Okra|lb|0.100000", "Squash|tons|0.300000"));
    crops.DeleteAll();
    EXPECT_TRUE(Crops(crops).empty());
}

TEST_F(UserCropsFileTest, LookUpsOfUnknownCropsFail) {
    CUserCropsFile crops;
    crops.AddCropToList("Peppers", "bushels", 0.5);
    // Each look-up of a crop not in the list fails with its own message; GetUnits matches
    // case-sensitively, so "peppers" is unknown.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { crops.GetUnits("peppers"); }, "peppers is not a user defined crop."},
        {[&] { crops.GetPRemMult("Okra"); }, "Okra not found in specialty crops list."},
        {[&] { crops.RemoveCrop("Okra"); }, "Okra is not a user defined crop."},
    };
    for (const auto& [operation, message] : cases) EXPECT_EQ(Failing(crops, operation), message);
}

TEST_F(UserCropsFileTest, LoadVeggiesAddsTrimmedCropsToThisList) {
    const auto veggies = m_dir.File("veggies.txt");
    // The first line gives the count, 2, so only two crop lines are read and "Ignored" never is.
    // Fields are trimmed and the crops are appended after those already listed.
    WriteFileBytes(veggies, "2\r\n Okra \t lb \t0.1\r\nKale\tbunches\t0.05\r\nIgnored\tlb\t1\r\n");
    CUserCropsFile crops;
    crops.AddCropToList("Peppers", "bushels", 0.5);
    crops.LoadVeggies(veggies);
    EXPECT_THAT(Crops(crops), ElementsAre("Peppers|bushels|0.500000", "Okra|lb|0.100000", "Kale|bunches|0.050000"));

    WriteFileBytes(veggies, "2\r\nBeets\tlb\t0.1\r\nChard\tlb\r\n");
    // Chard lacks a multiplier. Beets, read before it, must not remain either, since Failing
    // requires the list to be unchanged.
    EXPECT_EQ(Failing(crops, [&] { crops.LoadVeggies(veggies); }), "Invalid line format: Chard\tlb");
}

}  // namespace
