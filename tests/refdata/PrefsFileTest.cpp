/*
 * Tests CPrefsFile, which saves the user preferences to UserPrefs.txt as CR LF lines and loads
 * them back. Each fixture points the data path at a fresh directory, so every test starts with no
 * preferences file. Get copies every preference into an AllPrefs snapshot, and ExpectSame compares
 * two snapshots field by field. SavedFile builds the exact text a save should write, and Lines
 * splits that text into lines so it can be compared with a file's lines. The tests cover round
 * trips of unusual values, older and label-less files, damaged files that must throw and leave the
 * preferences unchanged, and a failed save that must leave the old file in place.
 */
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/PrefsFile.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <iterator>
#include <limits>

using Globals::g_logFile;
using testing::ElementsAreArray;
using testsupport::ReadCrlfLines;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// This banner line goes above and below the title line at the head of a saved file.
const std::string kBanner(37, '#');

// Holds every preference in the same order as the brace list in Get, so snapshots taken before and
// after a call can be compared.
struct AllPrefs {
    std::string plannerName, plannerAddress, county, pastManure;
    std::int32_t planLength = 0;
    double soilpH = 0;
    std::string pLevel, kLevel;
    double maxBiosolid = 0;
    std::string corn, smallGrain, alfalfa, grassHay, otherRowCrops;
    bool showSoils = false, showCrops = false, showWarnings = false, showNarratives = false;
};

// The brace list fills AllPrefs by position, so changing the order of its fields means changing
// this list too.
AllPrefs Get(const CPrefsFile& prefs) {
    const PrefsData d = prefs.GetAllPrefs();
    return {d.plannerName,
            d.plannerAddress,
            d.defaultCounty,
            d.defaultPastManure,
            d.planLength,
            d.soilpH,
            d.pLevel,
            d.kLevel,
            d.maxBiosolid,
            d.cornTillage,
            d.smallGrainTillage,
            d.alfalfaTillage,
            d.grassHayTillage,
            d.otherRowCropTillage,
            d.showSoils,
            d.showCrops,
            d.showWarnings,
            d.showNarratives};
}

// The numbers are compared exactly, because in a round trip both sides are parsed from the same
// text.
void ExpectSame(const AllPrefs& a, const AllPrefs& b) {
    EXPECT_EQ(a.plannerName, b.plannerName);
    EXPECT_EQ(a.plannerAddress, b.plannerAddress);
    EXPECT_EQ(a.county, b.county);
    EXPECT_EQ(a.pastManure, b.pastManure);
    EXPECT_EQ(a.planLength, b.planLength);
    EXPECT_EQ(a.soilpH, b.soilpH);
    EXPECT_EQ(a.pLevel, b.pLevel);
    EXPECT_EQ(a.kLevel, b.kLevel);
    EXPECT_EQ(a.maxBiosolid, b.maxBiosolid);
    EXPECT_EQ(a.corn, b.corn);
    EXPECT_EQ(a.smallGrain, b.smallGrain);
    EXPECT_EQ(a.alfalfa, b.alfalfa);
    EXPECT_EQ(a.grassHay, b.grassHay);
    EXPECT_EQ(a.otherRowCrops, b.otherRowCrops);
    EXPECT_EQ(a.showSoils, b.showSoils);
    EXPECT_EQ(a.showCrops, b.showCrops);
    EXPECT_EQ(a.showWarnings, b.showWarnings);
    EXPECT_EQ(a.showNarratives, b.showNarratives);
}

// Plan length and max biosolid are passed as text, "3" and "2.5", which SetAllPrefs converts to
// numbers; the pH is passed as a number.
void SetSample(CPrefsFile& prefs, const std::string& name, const std::string& address) {
    prefs.SetAllPrefs({name, address, "Brennock", "Dairy/Beef", "3", 6.2, "M", "M+", "2.5", "No Till", "Tilled",
                       "Tilled", "No Till", "Tilled", true, false, true, false});
}

// A file as the program writes it, with the given planner lines and tillages.
std::string SavedFile(const std::string& name, const std::vector<std::string>& addressLines,
                      const std::string& corn = "No Till", const std::string& other = "Tilled") {
    // Title block: banner, title, banner and then one empty line.
    std::string text = kBanner + "\r\n# Tilvar User Preferences File\r\n" + kBanner + "\r\n\r\n";
    // Each label has its value on the line below it, and each address line sits between the two
    // markers.
    text += "# Planner Name: \r\n" + name + "\r\n# Planner Address: \r\n@address_start\r\n";
    for (const auto& line : addressLines) text += line + "\r\n";
    text += "@address_stop\r\n";
    // Only the corn tillage and the tillage for other row crops vary, so tests can write older
    // tillage names into those two places.
    const std::pair<const char*, std::string> rest[] = {
        {"# Default County: ", "Brennock"},
        {"# Default Past Manure: ", "Dairy/Beef"},
        {"# Default length of plan in years: ", "3"},
        {"# Default soil pH: ", "6.2"},
        {"# Default soil P-level: ", "M"},
        {"# Default soil K-level: ", "M+"},
        {"# Max biosolid: ", "2.5"},
        {"# Default Corn tillage: ", corn},
        {"# Default Small Grain tillage: ", "Tilled"},
        {"# Default Alfalfa tillage: ", "Tilled"},
        {"# Default Grass/Hay tillage: ", "No Till"},
        {"# Default tillage for other row crops: ", other},
        {"# Default Show Soils Option: ", "True"},
        {"# Default Show Crops Option: ", "False"},
        {"# Default Show Warnings Option: ", "True"},
        {"# Default Show Narratives Option: ", "False"},
    };
    for (const auto& [label, value] : rest) text += std::string(label) + "\r\n" + value + "\r\n";
    return text;
}

// Splits text in which every line ends with CR LF: "a\r\nb\r\n" gives {"a", "b"}, with no empty
// element after the last break.
std::vector<std::string> Lines(const std::string& crlfText) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < crlfText.size();) {
        const auto end = crlfText.find("\r\n", start);
        lines.push_back(crlfText.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class PrefsFileTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        m_dataPath.Set(m_dir.Path().string());
        // Every test in this fixture reads and writes the preferences file at this path.
        m_path = m_dir.File("UserPrefs.txt");
    }
    // The message of a load that fails; the preferences must stay as they were.
    std::string FailingLoad(CPrefsFile& prefs) {
        // The message is reset first, so the text returned comes only from this load and not from
        // an earlier call.
        const AllPrefs before = Get(prefs);
        g_logFile.ResetUserMessage();
        EXPECT_THROW(prefs.LoadFromFile(), RunTimeError);
        ExpectSame(Get(prefs), before);
        return g_logFile.UserMessage();
    }

    testsupport::DataPathScope m_dataPath;
    std::string m_path;
};

TEST_F(PrefsFileTest, SaveWritesTheFileLayout) {
    CPrefsFile prefs;
    SetSample(prefs, "Dana Whitcombe", "118 Mill Race Road\r\nHarlow Springs, ST 24571\r\n");
    prefs.SaveToFile();
    EXPECT_THAT(
        ReadCrlfLines(m_path),
        ElementsAreArray(Lines(SavedFile("Dana Whitcombe", {"118 Mill Race Road", "Harlow Springs, ST 24571"}))));
}

TEST_F(PrefsFileTest, SavedValuesReadBackWhateverTheyBeginWith) {
    struct Case {
        std::string name;
        std::string address;  // as set
        // The read-back address differs from the set one when the set text lacks CR LF line
        // breaks.
        std::string loaded;   // as read back
    };
    // The cases cover: a plain address; LF breaks and a missing final break, which both come back
    // as CR LF; values starting with '#'; values that look like the markers and labels; an empty
    // line inside the address; and an empty address.
    const Case cases[] = {
        {"Dana Whitcombe", "118 Mill Race Road\r\nHarlow Springs, ST 24571\r\n",
         "118 Mill Race Road\r\nHarlow Springs, ST 24571\r\n"},
        {"Dana Whitcombe", "118 Mill Race Road\nHarlow Springs", "118 Mill Race Road\r\nHarlow Springs\r\n"},
        {"#1 Planner", "# 2 Main St\r\nSuite #4\r\n", "# 2 Main St\r\nSuite #4\r\n"},
        {"@address_start", "@address_stop\r\n# Default County: \r\nEnd\r\n",
         "@address_stop\r\n# Default County: \r\nEnd\r\n"},
        {"Dana", "Line one\r\n\r\nLine three\r\n", "Line one\r\n\r\nLine three\r\n"},
        {"Dana", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.address);
        CPrefsFile prefs;
        SetSample(prefs, c.name, c.address);
        prefs.SaveToFile();
        CPrefsFile loaded;
        loaded.LoadFromFile();
        AllPrefs expected = Get(prefs);
        expected.plannerAddress = c.loaded;
        ExpectSame(Get(loaded), expected);
        // A second round leaves the file as it was.
        const std::string bytes = ReadFileBytes(m_path);
        loaded.SaveToFile();
        EXPECT_EQ(ReadFileBytes(m_path), bytes);
    }
}

// In a one-line value, a CR LF pair or a lone LF becomes a single blank, so "Dana\r\nWhitcombe"
// reads back as "Dana Whitcombe".
TEST_F(PrefsFileTest, LineBreaksInOneLineValuesBecomeBlanks) {
    CPrefsFile prefs;
    prefs.SetAllPrefs({"Dana\r\nWhitcombe", "", "Bren\nnock", "Dairy/Beef", "3", 6.2, "M", "M", "0", "Tilled", "Tilled",
                       "Tilled", "Tilled", "Tilled", true, true, true, true});
    prefs.SaveToFile();
    CPrefsFile loaded;
    loaded.LoadFromFile();
    EXPECT_EQ(Get(loaded).plannerName, "Dana Whitcombe");
    EXPECT_EQ(loaded.GetDefaultCounty(), "Bren nock");
}

// An older tillage name, "Minimum", reads as "Tilled" for corn but is kept as it is for other row
// crops, and the save writes exactly those values.
TEST_F(PrefsFileTest, OlderTillageNamesReadAsTilled) {
    WriteFileBytes(m_path, SavedFile("Dana", {"1 Main"}, "Minimum", "Minimum"));
    CPrefsFile prefs;
    prefs.LoadFromFile();
    EXPECT_EQ(prefs.GetCornDefaultTillage(), "Tilled");
    EXPECT_EQ(prefs.GetOtherRowCropsDefaultTillage(), "Minimum");
    prefs.SaveToFile();
    EXPECT_EQ(ReadFileBytes(m_path), SavedFile("Dana", {"1 Main"}, "Tilled", "Minimum"));

    // GetDefaultTillage maps a crop type to one of the loaded tillages; here only "Grass Hay" and
    // "Fallow" give "No Till".
    const std::pair<std::string, std::string> cases[] = {
        {"Corn", "Tilled"},       {"Small Grain", "Tilled"},     {"Alfalfa", "Tilled"},
        {"Grass Hay", "No Till"}, {"Other Row Crops", "Tilled"}, {"Fallow", "No Till"},
    };
    for (const auto& [type, tillage] : cases) EXPECT_EQ(prefs.GetDefaultTillage(type), tillage) << type;

    // The type is matched case-sensitively, so "corn" is rejected just as an unknown or empty type
    // is.
    for (const std::string type : {"Soybeans", "corn", ""}) {
        g_logFile.ResetUserMessage();
        EXPECT_THROW(prefs.GetDefaultTillage(type), RunTimeError);
        EXPECT_EQ(g_logFile.UserMessage(), type + " is not recognized as a tillage preference type.");
    }
    // The empty type leaves two blanks after the equals sign in the logged line.
    EXPECT_THAT(LogLines(), testing::Contains("CPrefsFile.GetDefaultTillage error =  is not recognized as a tillage "
                                              "preference type."));
}

// The values are read in data-line order whatever the labels say: lines starting with '#' are
// skipped, LF-only endings are accepted and the blank and whitespace lines before max biosolid are
// passed over.
TEST_F(PrefsFileTest, FilesWithoutLabelsReadInDataLineOrder) {
    // An older file: edited and removed labels, an empty line inside the
    // address block and values in data-line order.
    WriteFileBytes(m_path,
                   "# my preferences\n"
                   "Dana Whitcombe\n"
                   "@address_start\n"
                   "118 Mill Race Road\n"
                   "Harlow Springs\n"
                   "\n"
                   "@address_stop\n"
                   "# County:\n"
                   "Brennock\n"
                   "Poultry\n"
                   "4\n"
                   "6.5\n"
                   "L\n"
                   "H\n"
                   "\n"
                   "   \n"
                   "1.5\n"
                   "Conventional\n"
                   "No Till\n"
                   "Tilled\n"
                   "No Till\n"
                   "Conventional\n"
                   "False\n"
                   "True\n"
                   "False\n"
                   "True\n");
    CPrefsFile prefs;
    prefs.LoadFromFile();
    // "Conventional" becomes "Tilled" for corn but is kept for other row crops, and the empty line
    // before @address_stop does not appear in the address.
    AllPrefs expected{"Dana Whitcombe",
                      "118 Mill Race Road\r\nHarlow Springs\r\n",
                      "Brennock",
                      "Poultry",
                      4,
                      6.5,
                      "L",
                      "H",
                      1.5,
                      "Tilled",
                      "No Till",
                      "Tilled",
                      "No Till",
                      "Conventional",
                      false,
                      true,
                      false,
                      true};
    ExpectSame(Get(prefs), expected);
}

TEST_F(PrefsFileTest, DamagedFilesFailClearlyAndChangeNothing) {
    CPrefsFile prefs;
    WriteFileBytes(m_path, SavedFile("Dana", {"1 Main"}));
    prefs.LoadFromFile();

    const std::string good = SavedFile("Dana", {"1 Main"});
    // cut keeps the text before the first match of its argument, and replace changes only the
    // first match.
    const auto cut = [&](const std::string& from) { return good.substr(0, good.find(from)); };
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string file;
        std::string message;
    };
    // Cases: no start marker; no stop marker; a pH that is not a number; a plan length of "3e12",
    // which is rejected; a file cut before the last label, which shows an empty value after the
    // colon; and an empty file.
    const Case cases[] = {
        {replace("@address_start\r\n", ""), "User preferences file format error."},
        {cut("@address_stop"), "No end of address marker in the user preferences file."},
        {replace("\r\n6.2\r\n", "\r\nsix\r\n"),
         "The value of Default soil pH in the user preferences file is not valid: six"},
        {replace("\r\n3\r\n", "\r\n3e12\r\n"),
         "The value of Default length of plan in years in the user preferences file is not valid: 3e12"},
        {cut("# Default Show Narratives"),
         "The value of Default Show Narratives Option in the user preferences file is not valid: "},
        {"", "User preferences file format error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFileBytes(m_path, c.file);
        EXPECT_EQ(FailingLoad(prefs), c.message);
    }
    // A failure in the address reader is logged under both method names, so both lines must
    // appear.
    EXPECT_THAT(LogLines(), testing::Contains("CPrefsFile.LoadFromFile error = User preferences file format error."));
    EXPECT_THAT(LogLines(),
                testing::Contains("CPrefsFile.ReadPlannerAddress error = User preferences file format error."));

    // A missing file is reported with its path first, followed by a reason that is not checked
    // here.
    std::filesystem::remove(m_path);
    EXPECT_THAT(FailingLoad(prefs), testing::StartsWith("Failed opening file " + m_path + ": "));
}

// An infinite pH makes the save throw "Overflow" after the preferences were set successfully; the
// old file must stay byte for byte the same.
TEST_F(PrefsFileTest, FailedSaveLeavesTheOldFile) {
    const std::string good = SavedFile("Dana", {"1 Main"});
    WriteFileBytes(m_path, good);
    CPrefsFile prefs;
    prefs.LoadFromFile();
    prefs.SetAllPrefs({"Dana", "", "Brennock", "Swine", "3", std::numeric_limits<double>::infinity(), "M", "M", "1",
                       "Tilled", "Tilled", "Tilled", "Tilled", "Tilled", true, true, true, true});
    EXPECT_THROW(prefs.SaveToFile(), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "There was a problem saving the user preferences file: Overflow");
    EXPECT_EQ(ReadFileBytes(m_path), good);
    // Only two entries may remain in the directory, so a failed save leaves no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 2);  // the file and the log
}

// SetAllPrefs turns the texts "3" and "2.5" into the numbers 3 and 2.5; when one text, such as
// "three", cannot be converted, it throws and none of the fields change, not even the valid ones.
TEST_F(PrefsFileTest, SetAllPrefsConvertsTextsOrChangesNothing) {
    CPrefsFile prefs;
    SetSample(prefs, "Dana", "");
    std::string name, address, pLevel, kLevel;
    double soilpH = 0, maxBiosolid = 0;
    std::int32_t planLength = 0;
    prefs.GetNewPlanDefaults(name, address, soilpH, pLevel, kLevel, maxBiosolid, planLength);
    EXPECT_EQ(planLength, 3);
    EXPECT_EQ(maxBiosolid, 2.5);

    const AllPrefs before = Get(prefs);
    EXPECT_THROW(prefs.SetAllPrefs({"Other", "", "Ashvale", "Swine", "three", 6.0, "L", "L", "1", "Tilled", "Tilled",
                                    "Tilled", "Tilled", "Tilled", false, false, false, false}),
                 RunTimeError);
    ExpectSame(Get(prefs), before);
}

}  // namespace
