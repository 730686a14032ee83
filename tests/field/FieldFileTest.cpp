/*
 * Tests that a field's text record reads and writes back line for line, and that older record
 * versions, damaged lines and cut-off files are handled. Builder functions assemble a record from
 * lines. FieldRecord emits the banner, the version line, the value lines that version has and then
 * the counts, and the sub-record builders follow in the order the counts announce them. The
 * FieldFileTest fixture loads such lines into a CField owned by the current farm and writes the
 * field back to lines. It also picks single values out of the written lines by key prefix, so most
 * checks compare text rather than getters.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "field/Field.h"
#include "plan/Plan.h"
#include "refdata/ValuesDb.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::MessageOf;
using testsupport::ReadCrlfLines;
using testsupport::WriteFileBytes;

namespace {

// One value line of the field record and the first version that has it.
struct FieldLine {
    std::string key;
    std::string value;
    // Lowest record version that carries the line; FieldRecord leaves the line out of any older
    // version, so a from of 6 drops PrevCropTillage from a version-5 record.
    int from;
};

// The 56 value lines of a field record, version 7, before its counts.
std::vector<FieldLine> FieldValueLines() {
    // FieldRecord emits these in the listed order, so the order here is the order of the value
    // lines in the record.
    return {{"FarmName: ", "Ridgeway Dairy", 1},
            {"FieldName: ", "North 40", 1},
            {"PlanName: ", "2006 Plan", 1},
            {"Acres: ", "40.5", 1},
            {"FieldNumber: ", "12", 1},
            {"UsableAcres: ", "38.25", 1},
            {"Location: ", "Tidemoor", 1},
            {"AdjacentToWaterways: ", "True", 1},
            {"ArtificiallyDrained: ", "False", 1},
            {"Irrigated: ", "True", 1},
            {"FloodPlain: ", "False", 1},
            {"SinkHoles: ", "True", 1},
            {"EstimatedSlope: ", "True", 1},
            {"EstimatedHydroGroup: ", "C", 1},
            {"TractName: ", "Tract 2", 1},
            {"NarrativeId: ", "7", 1},
            {"UserChangedSlope: ", "True", 1},
            {"UserChangedHydro: ", "False", 1},
            {"InFieldGroup: ", "True", 1},
            {"FieldGroupName: ", "North group", 1},
            {"PrevManureType: ", "Dairy/Beef", 1},
            {"PrevManureTKN: ", "10", 1},
            {"PrevManureNH4: ", "4", 1},
            {"PrevManureP2O5: ", "6", 1},
            {"PrevManureK2O: ", "8", 1},
            {"PrevManureRate: ", "12.5", 1},
            {"PrevManureFreq: ", "rare (0-1x)", 1},
            {"PrevCropName: ", "Corn (grain)", 1},
            {"PrevCropLegumePct: ", "0", 1},
            {"PrevCropTillage: ", "No Till", 6},
            {"PctSlope: ", "3.5", 1},
            {"SlopeLen: ", "150", 1},
            {"Pfactor: ", "0.9", 1},
            {"Cfactor: ", "0.2", 1},
            {"Rfactor: ", "250", 1},
            {"Kfactor: ", "0.24", 1},
            {"Tfactor: ", "5", 1},
            {"MaxErosionFactor: ", "1.5", 1},
            {"Cmax: ", "0.3", 1},
            {"Erosion: ", "2.75", 1},
            {"P2O5RemovalMode: ", "P-based(1.5)", 2},
            {"distToStream: ", "120", 4},
            {"riparianBuffWidth: ", "35", 4},
            {"cropConservationPractice: ", "Two_or_more_of_Contour_or_Strip_Or_ConTillage", 4},
            {"pastureConservationPractice: ", "50_to_75pct_Ground_Cover_And_Not_Heavily_Grazed", 4},
            {"contNoTill: ", "True", 4},
            {"PIndexMethod: ", "1", 4},
            {"ErosionMethod: ", "2", 4},
            {"userAvgTM: ", "0.45", 5},
            {"cropConPracticeFlags: ", "Contour:Tillage", 7}};
}

// Three lines: a row of width '#' characters, '# ' plus the title, then the same row again. Widths
// differ by record kind; the round-trip test compares lines exactly, so each width must equal the
// one the writer uses.
std::vector<std::string> Banner(const std::string& title, std::size_t width) {
    return {std::string(width, '#'), "# " + title, std::string(width, '#')};
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// The header of a field record of the version, with the values changed by
// key and the six counts.
std::vector<std::string> FieldRecord(int version, const std::vector<std::pair<std::string, std::string>>& changes,
                                     const std::vector<int>& counts) {
    std::vector<std::string> lines = Banner("Field Record", 29);
    lines.push_back("version: " + std::to_string(version));
    // line is a copy, so a change never alters the shared table; if changes name a key twice, the
    // later pair wins because it is applied last.
    for (FieldLine line : FieldValueLines()) {
        if (line.from > version) continue;
        for (const auto& [key, value] : changes) {
            if (key == line.key) line.value = value;
        }
        lines.push_back(line.key + line.value);
    }
    // counts is read by position and needs at least six entries: soils, soil tests, crops, season
    // plans, buffers and historical biosolid applications.
    const char* countKeys[] = {
        "numSoils: ", "numSoilTests: ", "numCrops: ", "numSeasonPlans: ", "numBuffers: ", "numHistBioApps: "};
    for (std::size_t i = 0; i < 6; ++i) {
        // Versions 1 and 2 have no historical biosolid count line, so counts[5] is ignored for
        // them.
        if (i == 5 && version < 3) continue;
        lines.push_back(countKeys[i] + std::to_string(counts[i]));
    }
    return lines;
}

std::vector<std::string> SoilRecord(const std::string& muSym, const std::string& percent) {
    std::vector<std::string> lines = Banner("Soil Record", 30);
    Append(lines, {"version: 1", "MuSym: " + muSym, "Percent: " + percent});
    return lines;
}

std::vector<std::string> SoilTestRecord(const std::string& year, const std::string& season) {
    std::vector<std::string> lines = Banner("Soil Test Record", 29);
    Append(lines, {"version: 4", "Year: " + year, "Season: " + season, "Estimated: False", "pH: 5.8", "Pval: 40",
                   "Kval: 100", "LabName: Jarquell", "Plvl: M", "Klvl: M", "Buffer pH: 6.3"});
    return lines;
}

std::vector<std::string> CropRecord(const std::string& name, const std::string& tillage, const std::string& limeRec) {
    std::vector<std::string> lines = Banner("Crop Record", 31);
    Append(lines, {"version: 3",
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
                   "PctLegume: 0",
                   "Nbal: -5",
                   "Pbal: 10",
                   "Kbal: 0",
                   "LegumeValue: 0",
                   "NbalAfterCom: -5",
                   "PbalAfterCom: 10",
                   "KbalAfterCom: 0",
                   "legumeCredit: 0",
                   "residualNCredit: 12.5",
                   "tillageRequired: True",
                   "P2O5RemovalCredit: 55.5",
                   "P2O5RemovalSum: 55.5",
                   "LimeRec: " + limeRec});
    return lines;
}

std::vector<std::string> SeasonPlanRecord(const std::string& year, const std::string& season, int nextAppId,
                                          int numLime) {
    std::vector<std::string> lines = Banner("Season Plan Record", 34);
    Append(lines, {"version: 1", "year: " + year, "season: " + season, "NextAppId: " + std::to_string(nextAppId),
                   "numManureApps: 0", "numBiosolidApps: 0", "numCommercialApps: 0",
                   "numLimeApps: " + std::to_string(numLime)});
    // Each lime application gets its own banner and an appId counting from 0, so numLime 2 appends
    // ids 0 and 1 after the plan's own lines.
    for (int i = 0; i < numLime; ++i) {
        Append(lines, Banner("Lime application record", 32));
        Append(lines, {"version: 1", "appId: " + std::to_string(i), "amount: 1.5", "fromBiosolid: 0"});
    }
    return lines;
}

std::vector<std::string> BufferRecord() {
    std::vector<std::string> lines = Banner("Buffer Record", 30);
    Append(lines, {"version: 1", "length: 660", "width: 35", "new: True", "month: 7", "year: 2012"});
    return lines;
}

std::vector<std::string> HistBioAppRecord() {
    std::vector<std::string> lines = Banner("Historical Biosolid App Record", 34);
    Append(lines, {"version: 1", "year: 2004", "season: Fall", "dryTonsPerAcre: 2", "digestionType: Aerobic Digestion",
                   "TKN: 40000", "NH4mN: 10000", "NO3: 1000"});
    return lines;
}

// A version-7 field record for a plan of Spring and Summer 2006: one soil,
// one soil test, one crop, two season plans, a buffer and a historical
// biosolid application.
std::vector<std::string> FullRecord(const std::vector<std::pair<std::string, std::string>>& changes = {},
                                    const std::string& limeRec = "1.25") {
    // The counts 1,1,1,2,1,1 announce exactly the sub-records appended below, in the same order;
    // the reader consumes records by these counts, so a count that disagrees makes it misread the
    // records after it.
    std::vector<std::string> lines = FieldRecord(7, changes, {1, 1, 1, 2, 1, 1});
    Append(lines, SoilRecord("4B", "100"));
    Append(lines, SoilTestRecord("2005", "Fall"));
    Append(lines, CropRecord("Corn (grain)", "No Till", limeRec));
    Append(lines, SeasonPlanRecord("2006", "Spring", 3, 2));
    Append(lines, SeasonPlanRecord("2006", "Summer", 0, 0));
    Append(lines, BufferRecord());
    Append(lines, HistBioAppRecord());
    return lines;
}

class FieldFileTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Lime tables are loaded so that a crop whose stored lime recommendation is 0 can be
        // recalculated when the field is read.
        Globals::g_valuesDb->LoadLimeTables();
        // The span matches the two season plans of FullRecord, and a write emits only the season
        // plans inside the span.
        SetPlanSpan(2006, "Spring", 2006, "Summer");
    }

    // Reads one field record from the lines (and whatever follows them).
    std::unique_ptr<CField> Read(const std::vector<std::string>& lines) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        testsupport::LoadRecordLines(*field, m_dir.File("record.txt"), lines);
        return field;
    }
    std::vector<std::string> Write(const CField& field) {
        // The lines come from the field's own writer through written.txt and are compared with
        // expectations line by line.
        return testsupport::RecordLines(field, m_dir.File("written.txt"));
    }
    // The value of the first line of the record with the key.
    std::string Value(const std::vector<std::string>& lines, const std::string& key) {
        // rfind with position 0 matches only at the start, so this is a prefix test: the key
        // 'Acres: ' does not match 'UsableAcres: 38.25'.
        const auto it =
            std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(key, 0) == 0; });
        EXPECT_NE(it, lines.end()) << key;
        // A missing key records a failure and returns an empty string, so the caller's own
        // expectation fails as well instead of reading past the end.
        return it == lines.end() ? "" : it->substr(key.size());
    }
};

TEST_F(FieldFileTest, AVersion7RecordReadsAndWritesBackUnchanged) {
    const std::vector<std::string> record = FullRecord();
    const auto field = Read(record);
    // Reading and writing must give back every line, banners and counts included.
    EXPECT_EQ(Write(*field), record);

    // Tract name, a colon, then field name.
    EXPECT_EQ(field->GetFieldAndTractName(), "Tract 2:North 40");
    EXPECT_EQ(field->GetNarrativeId(), "7");
    ASSERT_EQ(field->GetBuffers().size(), 1u);
    EXPECT_EQ(field->GetBuffers()[0]->GetAcres(), 660.0 * 35 / 43560);
    ASSERT_EQ(field->GetHistBioApps().size(), 1u);
    const CSeasonPlan* spring = field->GetSeasonPlan(2006, "Spring");
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->LimeApps().size(), 2u);
    // The crop planted Spring 2006 and harvested Fall 2006 covers Summer; its nonzero LimeRec of
    // 1.25 comes back as stored.
    EXPECT_EQ(field->GetCropAtDate(2006, "Summer")->GetLimeRec(), 1.25) << "a stored recommendation is kept";
}

TEST_F(FieldFileTest, OnlyTheSeasonPlansOfThePlanSpanAreWritten) {
    auto field = Read(FullRecord());
    // A season plan outside the span stays in memory but is not written.
    field->AdjustPlanDates(2006, "Spring", 2007, "Spring");
    // The added lime application goes to Spring 2007, outside the fixture's span, which still ends
    // Summer 2006.
    field->AddLimeApplication(2007, "Spring", 2, false);
    const std::vector<std::string> lines = Write(*field);
    // Only Spring and Summer 2006 are written; the 2007 plan is left out.
    EXPECT_EQ(Value(lines, "numSeasonPlans: "), "2");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "# Season Plan Record"), 2);

    // A season of the span without a season plan is written empty.
    SetPlanSpan(2005, "Winter", 2006, "Summer");
    const std::vector<std::string> wider = Write(*field);
    EXPECT_EQ(Value(wider, "numSeasonPlans: "), "3");
    // Reading the wider output back shows the added season as an empty plan rather than a missing
    // one.
    const auto readBack = Read(wider);
    ASSERT_NE(readBack->GetSeasonPlan(2005, "Winter"), nullptr);
    EXPECT_TRUE(readBack->GetSeasonPlan(2005, "Winter")->LimeApps().empty());
}

TEST_F(FieldFileTest, ChildFieldsAreNotStored) {
    const std::vector<std::string> record = FullRecord();
    auto field = Read(record);
    // The child is read from a full record whose field name is Child; the parent's written lines
    // must still equal its original record.
    field->ChildFields().push_back(Read(FullRecord({{"FieldName: ", "Child"}})));
    EXPECT_EQ(Write(*field), record);
}

TEST_F(FieldFileTest, OlderVersionsReadWithTheirDefaults) {
    // Each row gives the values written after reading a record of that version, which lacks the
    // lines added later and so gets defaults.
    const struct {
        int version;
        const char* tillage;
        const char* mode;
        const char* pasturePractice;
        const char* userAvgTM;
        const char* numHistBioApps;
    } cases[] = {
        {1, "Tilled", "P-based(1.0)", "GT_75pct_Ground_Cover_And_Lightly_Grazed", "0", "0"},
        {3, "Tilled", "P-based(1.5)", "GT_75pct_Ground_Cover_And_Lightly_Grazed", "0", "0"},
        {5, "Tilled", "P-based(1.5)", "50_to_75pct_Ground_Cover_And_Not_Heavily_Grazed", "0.45", "0"},
        {6, "No Till", "P-based(1.5)", "50_to_75pct_Ground_Cover_And_Not_Heavily_Grazed", "0.45", "0"},
    };
    // Write emits every line of the current layout whatever version was read, so each lookup finds
    // its key. Version 1 has no P2O5RemovalMode line and writes P-based(1.0), while version 3 has
    // the line and keeps its P-based(1.5).
    for (const auto& c : cases) {
        std::vector<std::string> record = FieldRecord(c.version, {}, {0, 0, 0, 0, 0, 0});
        const auto field = Read(record);
        const std::vector<std::string> lines = Write(*field);
        EXPECT_EQ(Value(lines, "PrevCropTillage: "), c.tillage) << c.version;
        EXPECT_EQ(Value(lines, "P2O5RemovalMode: "), c.mode) << c.version;
        EXPECT_EQ(Value(lines, "pastureConservationPractice: "), c.pasturePractice) << c.version;
        EXPECT_EQ(Value(lines, "userAvgTM: "), c.userAvgTM) << c.version;
        EXPECT_EQ(Value(lines, "numHistBioApps: "), c.numHistBioApps) << c.version;
        // Below version 7 there are no practice flags, so whatever the
        // crop practice line says, the practice is none.
        EXPECT_EQ(Value(lines, "cropConPracticeFlags: "), "None") << c.version;
        EXPECT_EQ(Value(lines, "cropConservationPractice: "), "No_Practices") << c.version;
    }
    // Version 7: the crop practice follows the flags, not its own line.
    const auto v7 = Read(FieldRecord(7, {{"cropConservationPractice: ", "No_Practices"}}, {0, 0, 0, 0, 0, 0}));
    // The record's own line says No_Practices, yet the flags Contour:Tillage make the written
    // practice Two_or_more_of_Contour_or_Strip_Or_ConTillage.
    EXPECT_EQ(Value(Write(*v7), "cropConservationPractice: "), "Two_or_more_of_Contour_or_Strip_Or_ConTillage");
}

TEST_F(FieldFileTest, PreviousCropAndTillageAreUpgraded) {
    // Each row pairs a stored previous crop and tillage with what GetPreviousCropData returns
    // after reading: Fallow reads as None, Conventional and Minimum read as Tilled, the alfalfa
    // and orchard grass names gain ', estab.' in versions 6 and 7, a name already ending in it
    // stays, and lowercase 'alfalfa (hay)' stays as written.
    const struct {
        int version;
        const char* crop;
        const char* tillage;
        const char* readCrop;
        const char* readTillage;
    } cases[] = {
        {6, "Fallow", "Conventional", "None", "Tilled"},
        {6, "Corn (grain)", "Minimum", "Corn (grain)", "Tilled"},
        {6, "Alfalfa (hay)", "No Till", "Alfalfa (hay), estab.", "No Till"},
        {7, "Orchard grass/fescue pastures<=25% legume", "No Till", "Orchard grass/fescue pastures<=25% legume, estab.",
         "No Till"},
        {7, "Alfalfa (hay), estab.", "Tilled", "Alfalfa (hay), estab.", "Tilled"},
        {7, "alfalfa (hay)", "Tilled", "alfalfa (hay)", "Tilled"},
    };
    for (const auto& c : cases) {
        const auto field = Read(
            FieldRecord(c.version, {{"PrevCropName: ", c.crop}, {"PrevCropTillage: ", c.tillage}}, {0, 0, 0, 0, 0, 0}));
        std::string name, tillage;
        double legumePct = -1;
        field->GetPreviousCropData(name, legumePct, tillage);
        EXPECT_EQ(name, c.readCrop) << c.crop;
        EXPECT_EQ(tillage, c.readTillage) << c.crop;
    }
    // Misspelt county names of older files are corrected.
    const auto field = Read(FieldRecord(7, {{"Location: ", "Quarystone"}}, {0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(field->GetLocation(), "Quarrystone");
}

TEST_F(FieldFileTest, AZeroLimeRecommendationIsCalculatedFromTheSoilTests) {
    const auto field = Read(FullRecord({}, "0"));
    // Built from the soil test's lab and its buffer pH of 6.3 together with the crop's target pH,
    // the values a stored 0 is recalculated from on read.
    const double expected =
        Globals::g_valuesDb->LookupLimeRecommendation("Jarquell", 6.3, Globals::g_valuesDb->GetCropPH("Corn (grain)"));
    // An expectation of 0 would let the check pass with no recalculation at all, so it must be
    // positive.
    ASSERT_GT(expected, 0);
    EXPECT_DOUBLE_EQ(field->GetCropAtDate(2006, "Spring")->GetLimeRec(), expected);
}

TEST_F(FieldFileTest, DamagedRecordsFailWithTheirMessage) {
    const std::vector<std::string> record = FullRecord();
    // Copies the record and replaces the first line exactly equal to from; a line that is not
    // found is reported as a failure and the copy comes back unchanged.
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::vector<std::string> lines = record;
        const auto it = std::find(lines.begin(), lines.end(), from);
        EXPECT_NE(it, lines.end()) << from;
        if (it != lines.end()) *it = to;
        return lines;
    };
    // The year change hits the first season plan, the first line that is exactly 'year: 2006'.
    // Raising numSoilTests makes the reader take the crop record as a second soil test. The first
    // ten lines end inside the header, and that message names no field; dropping the last three
    // lines ends inside the biosolid record, and that message names the field as Tract 2:North 40.
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {changed("Acres: 40.5", "Acres: forty"), "Failed reading a field record: Type mismatch"},
        {changed("Irrigated: True", "Irrigated: maybe"), "Failed reading a field record: Type mismatch"},
        {changed("pastureConservationPractice: 50_to_75pct_Ground_Cover_And_Not_Heavily_Grazed",
                 "pastureConservationPractice: Grazed"),
         "Unrecognized conservation practice str: Grazed"},
        // A second soil test where the crop record stands.
        {changed("numSoilTests: 1", "numSoilTests: 2"), "Failed loading soil test from file: Type mismatch"},
        {changed("year: 2006", "year: 1989"), "1989, Spring converts to  an invalid index = -4"},
        {changed("year: 2006", "year: 2040"), "2040, Spring converts to  an invalid index = 200"},
        {changed("month: 7", "month: July"), "Failed loading buffer from text record: Type mismatch"},
        {changed("numHistBioApps: 1", "numHistBioApps: 2"),
         "The file ends inside the record of field Tract 2:North 40."},
        {std::vector<std::string>(record.begin(), record.begin() + 10), "The file ends inside a field record."},
        {std::vector<std::string>(record.begin(), record.end() - 3),
         "The file ends inside the record of field Tract 2:North 40."},
    };
    for (const auto& c : cases) {
        // Each case is loaded on its own, and the whole message text, double space included, must
        // match.
        EXPECT_EQ(MessageOf([&] { Read(c.lines); }), c.message);
    }
}

}  // namespace
