/*
 * Tests importing a field from a version 1 text block, in which each line holds several 'Key:
 * value' pairs separated by '|'. FieldBlock builds one such block, followed by the first line of
 * the next field. The fixture writes the block with CRLF line ends, lets CField::Import read from
 * the open file and keeps the next data line, so tests can check where reading stopped. Results
 * are checked through the field's written record and getters, and bad input through the messages
 * it raises.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "field/Field.h"
#include "plan/Version1Import.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::MessageOf;

namespace {

// Index 0 is the name line, 4 the manure line built from manureCodes, 6 and 7 the soil and test
// counts, 9 and 10 the two soils, 11 the one soil test and 12 the next field; tests replace lines
// by these indices.
std::vector<std::string> FieldBlock(const std::string& manureCodes = "Type: 1|Freq: 2") {
    return {"Field: North 40|FSA: 12|County: Tidemoor",
            "Acres: 10.125|Usable: 9.875",
            "Adjacent: True|Drained: False|Irrigated: True|Flood: False|Sinks: True",
            "Hydro: True|Slope: False",
            manureCodes + "|Rate: 12|TKN: 10|P2O5: 6|K2O: 8|NH4: 4",
            "Crop: Corn (grain)|Legume: 5",
            "Soils: 2",
            "Tests: 1",
            "# the soils",
            "Map unit: 4B|Percent: 60",
            "Map unit: 7A|Percent: 40",
            "pH: 6.1|P: 4|K: 5|Year: 2005|Season: 2|Estimated: False",
            "Field: next field|FSA: 13|County: Tidemoor"};
}

class FieldImportTest : public testsupport::ModelTest {
protected:
    std::unique_ptr<CField> Import(const std::vector<std::string>& lines) {
        const std::string path = m_dir.File("farm.tvx");
        testsupport::WriteCrlfLines(path, lines);
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        testsupport::ReadTextFile(path, [&](Globals::FileNumber fileNo) {
            field->Import(fileNo);
            // Read right after Import, this is the first line Import left unread.
            m_nextLine = Globals::GetNextDataLine(fileNo);
        });
        return field;
    }
    // The field's record lines as the plan file would hold them.
    std::vector<std::string> Record(const CField& field) {
        return testsupport::RecordLines(field, m_dir.File("written.txt"));
    }

    std::string m_nextLine;
};

TEST_F(FieldImportTest, AFieldBlockReadsItsLinesSoilsAndSoilTests) {
    const auto field = Import(FieldBlock());
    EXPECT_EQ(m_nextLine, "Field: next field|FSA: 13|County: Tidemoor") << "the block is read exactly";
    const std::vector<std::string> record = Record(*field);
    // Skips the three banner lines and the version line and takes the 29 lines from FarmName
    // through PrevCropLegumePct. The imported 10.125 and 9.875 acres are written as 10.12 and
    // 9.88, and lines the block has no value for hold defaults such as NarrativeId -1.
    const std::vector<std::string> head(record.begin() + 4, record.begin() + 33);
    EXPECT_THAT(
        head, ElementsAre("FarmName: ", "FieldName: North 40", "PlanName: ", "Acres: 10.12", "FieldNumber: 12",
                          "UsableAcres: 9.88", "Location: Tidemoor", "AdjacentToWaterways: True",
                          "ArtificiallyDrained: False", "Irrigated: True", "FloodPlain: False", "SinkHoles: True",
                          "EstimatedSlope: False", "EstimatedHydroGroup: ", "TractName: ", "NarrativeId: -1",
                          "UserChangedSlope: False", "UserChangedHydro: True", "InFieldGroup: False",
                          "FieldGroupName: ", "PrevManureType: Dairy/Beef", "PrevManureTKN: 10", "PrevManureNH4: 4",
                          "PrevManureP2O5: 6", "PrevManureK2O: 8", "PrevManureRate: 12", "PrevManureFreq: rare (0-1x)",
                          "PrevCropName: Corn (grain)", "PrevCropLegumePct: 5"));
    std::vector<std::string> muSyms;
    std::vector<double> percents;
    std::int32_t count = 0;
    // The line starting with # between the counts and the soils does not stop both soils from
    // being read.
    field->GetSoils(muSyms, percents, count);
    EXPECT_THAT(muSyms, ElementsAre("4B", "7A"));
    EXPECT_THAT(percents, ElementsAre(60, 40));
    ASSERT_EQ(field->SoilTests().size(), 1u);
    std::int32_t year = 0;
    std::string season;
    // Season code 2 of the soil test line reads as Fall.
    field->SoilTests()[0]->GetTestDate(year, season);
    EXPECT_EQ(year, 2005);
    EXPECT_EQ(season, "Fall");
    EXPECT_TRUE(field->GetBuffers().empty());
    EXPECT_TRUE(field->GetHistBioApps().empty());
}

TEST_F(FieldImportTest, PastManureCodes) {
    // Codes 0, 1 and 2 each map to one manure type and one frequency name; the converters reject
    // codes outside that range, such as 3 or -1, with their own messages.
    const struct {
        const char* codes;
        const char* type;
        const char* frequency;
    } cases[] = {{"Type: 0|Freq: 0", "Poultry", "continuous (4-5x)"},
                 {"Type: 1|Freq: 1", "Dairy/Beef", "frequent (2-3x)"},
                 {"Type: 2|Freq: 2", "Swine", "rare (0-1x)"}};
    for (const auto& c : cases) {
        const auto record = Record(*Import(FieldBlock(c.codes)));
        EXPECT_NE(std::find(record.begin(), record.end(), std::string("PrevManureType: ") + c.type), record.end());
        EXPECT_NE(std::find(record.begin(), record.end(), std::string("PrevManureFreq: ") + c.frequency), record.end());
    }
    EXPECT_EQ(MessageOf([] { Globals::ConvertVersion1PastManureType(3); }),
              "Invalid version 1 past manure type code: 3");
    EXPECT_EQ(MessageOf([] { Globals::ConvertVersion1PastManureFreq(-1); }),
              "Invalid version 1 manure frequency code: -1");
}

TEST_F(FieldImportTest, BadLinesFailWithTheirMessage) {
    const auto replaced = [](std::size_t index, const std::string& line) {
        std::vector<std::string> lines = FieldBlock();
        lines[index] = line;
        return lines;
    };
    // A missing pair, such as County dropped from the name line or NH4 from the manure line, gives
    // Subscript out of range. A non-numeric acre value gives Type mismatch. Manure type 3 passes
    // the converter's own message through unchanged, and a soil line without its percent is
    // reported as a soil record error.
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {replaced(0, "Field: North 40|FSA: 12"),
         "There was a problem reading a field record from the import file: Subscript out of range"},
        {replaced(4, "Type: 1|Freq: 2|Rate: 12|TKN: 10|P2O5: 6|K2O: 8"),
         "There was a problem reading a field record from the import file: Subscript out of range"},
        {replaced(1, "Acres: ten|Usable: 9"),
         "There was a problem reading a field record from the import file: Type mismatch"},
        {replaced(4, "Type: 3|Freq: 2|Rate: 12|TKN: 10|P2O5: 6|K2O: 8|NH4: 4"),
         "Invalid version 1 past manure type code: 3"},
        {replaced(9, "Map unit: 4B"),
         "There was a problem reading a soil record from an import file: Subscript out of range"},
        // The file ends after the field's fifth line.
        {[] {
             std::vector<std::string> lines = FieldBlock();
             lines.resize(5);
             return lines;
         }(),
         "There was a problem reading a field record from the import file: Subscript out of range"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageOf([&] { Import(c.lines); }), c.message);
    }
}

}  // namespace
