/*
 * Tests animal groups against the sample manures database connected in SetUp. It covers the
 * calculation type chosen from the animal and manure type, annual and seasonal production, default
 * wastewater and manure analysis, confined head counts, cloning and the text record. MakeGroup
 * builds a group the way a storage does, with SetData followed by the default wastewater. DataOf
 * flattens GetData into a struct that compares in one check. Several tests separate production
 * worked out on demand from the production the group keeps, which CalcManureProduction refreshes.
 * Failures raise RunTimeError and leave a user message and log lines.
 */
#include "support/RecordFiles.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "refdata/ManuresDb.h"
#include "sources/AnimalGroup.h"

#include <gmock/gmock.h>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::LoadRecord;

namespace {

// Animal groups against the sample manures database.
class AnimalGroupTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // The database is global, so each test connects a fresh one and TearDown drops it.
        Globals::g_manuresDb = std::make_unique<CManuresDb>();
        ASSERT_TRUE(Globals::g_manuresDb->Connect(std::string(TILVAR_DATA_DIR) + "/Manures.mdb"));
    }
    void TearDown() override {
        Globals::g_manuresDb.reset();
        LoggedTest::TearDown();
    }

    // Writes the group's record to a file of its own and returns the path.
    std::string Save(const CAnimalGroup& group, const std::string& name = "group.txt") {
        return testsupport::SaveRecord(group, m_dir.File(name));
    }
};

// Every field of a group, in GetData order.
struct GroupData {
    // The defaulted equality lets two whole groups be compared in one check.
    std::string name, animal;
    std::int32_t numAnimals = 0;
    double percentConfined = 0, annualProduction = 0, spring = 0, summer = 0, fall = 0, winter = 0, prodFactor = 0,
           avgWeight = 0, numCycles = 0, wasteWater = 0;
    bool operator==(const GroupData&) const = default;
};

GroupData DataOf(const CAnimalGroup& group) {
    const AnimalGroupData g = group.GetData();
    return {g.name,    g.animal,    g.numAnimals, g.percentConfined, g.annualProduction, g.springPct, g.summerPct,
            g.fallPct, g.winterPct, g.prodFactor, g.avgWeight,       g.numCycles,        g.wasteWater};
}

// A group as the storage adds it: SetData, then the default wastewater.
CAnimalGroup MakeGroup(const std::string& animal, std::int32_t numAnimals, double percentConfined, double avgWeight,
                       double prodFactor, double numCycles = 1) {
    CAnimalGroup group;
    // Each season takes 25. The wastewater of 99 is replaced on the next line, so tests see only
    // the animal's default.
    group.SetData({"Group", animal, numAnimals, percentConfined, 25, 25, 25, 25, 99, numCycles, avgWeight, prodFactor});
    group.SetWasteWaterAmtToDefault();
    return group;
}

}  // namespace

TEST_F(AnimalGroupTest, CalcTypeFollowsPoultryAndLiquidManureType) {
    struct Case {
        const char* animal;
        const char* manureType;
        ManureCalcType type;
    };
    // Poultry or not comes from the animal, and liquid or dry from the manure type. The lowercase
    // "liquid slurry" still counts as dry, and "Composted" counts as dry.
    const Case cases[] = {
        {"Dairy Cow", "Dry", kNonPoultryDry},
        {"Dairy Cow", "Liquid Slurry", kNonPoultryLiquid},
        {"Sow and Litter", "Liquid Lagoon", kNonPoultryLiquid},
        {"Horse", "Composted", kNonPoultryDry},
        {"Broiler", "Dry", kPoultryDry},
        {"Broiler", "Liquid Lagoon", kPoultryLiquid},
        {"Layer", "liquid slurry", kPoultryDry},
    };
    for (const Case& c : cases) {
        CAnimalGroup group;
        group.SetData({"G", c.animal, 1, 100, 25, 25, 25, 25, 0, 1, 1, 1});
        EXPECT_EQ(group.GetCalcType(c.manureType), c.type) << c.animal << " / " << c.manureType;
        // The free function must agree with the member for every case.
        EXPECT_EQ(Globals::GetCalcType(c.animal, c.manureType), c.type);
    }
}

TEST_F(AnimalGroupTest, AnnualProductionByCalculationType) {
    struct Case {
        const char* what;
        const char* animal;
        const char* manureType;
        std::int32_t numAnimals;
        double percentConfined, avgWeight, prodFactor, numCycles, production;
    };
    // Liquid non-poultry manure is numAnimals × confined share × weight × factor × 0.001 plus
    // wastewater, e.g. 100 × 50 % × 1400 × 4 × 0.001 = 280. The sows are not confined, so only
    // their wastewater counts: 1000 × 0.054 × 0.365 ≈ 19.71.
    const Case cases[] = {
        // 100 x 1400 x 80 x 365 x 0.001 / 2000
        {"dairy, dry", "Dairy Cow", "Dry", 100, 100, 1400, 80, 1, 2044},
        {"dairy, dry, half confined", "Dairy Cow", "Dry", 100, 50, 1400, 80, 1, 1022},
        {"dairy, dry, none confined", "Dairy Cow", "Dry", 100, 0, 1400, 80, 1, 0},
        // 20000 x 5.5 x 1.2 x 0.001; the weight takes no part
        {"broilers", "Broiler", "Dry", 20000, 100, 4.5, 1.2, 5.5, 132},
        {"broilers, liquid", "Broiler", "Liquid Slurry", 20000, 100, 4.5, 1.2, 5.5, 132},
        {"broilers, none confined", "Broiler", "Dry", 20000, 0, 4.5, 1.2, 5.5, 0},
        // wastewater 100 x 6.0 x 0.365 counts every animal, confined or not
        {"dairy, liquid, none confined", "Dairy Cow", "Liquid Slurry", 100, 0, 1400, 4, 1, 219},
        {"dairy, lagoon, half confined", "Dairy Cow", "Liquid Lagoon", 100, 50, 1400, 4, 1, 280 + 219},
        {"beef, liquid (no wastewater)", "Beef Cattle", "Liquid Slurry", 10, 100, 1000, 2.6, 1, 26},
        {"sows, liquid", "Sow and Litter", "Liquid Slurry", 1000, 0, 400, 2.6, 1, 1000 * 0.054 * 0.365},
    };
    for (const Case& c : cases) {
        CAnimalGroup group =
            MakeGroup(c.animal, c.numAnimals, c.percentConfined, c.avgWeight, c.prodFactor, c.numCycles);
        EXPECT_NEAR(group.CalcManureProduction(c.manureType), c.production, 1e-9) << c.what;
        // CalcManureProduction also keeps its result, so the getter reads the same value
        // afterwards.
        EXPECT_NEAR(group.GetAnnualManureProduction(), c.production, 1e-9) << c.what;
    }
}

TEST_F(AnimalGroupTest, DefaultWastewaterByAnimalType) {
    struct Case {
        const char* animal;
        double wasteWater;
    };
    // Only hogs and dairy cows get a default wastewater, and the others get 0.
    for (const Case& c : {Case{"Sow and Litter", 0.054}, Case{"Finishing Hog", 0.054}, Case{"Dairy Cow", 6.0},
                          Case{"Beef Cattle", 0}, Case{"Broiler", 0}, Case{"Horse", 0}}) {
        CAnimalGroup group = MakeGroup(c.animal, 10, 100, 1, 1);  // SetData passed 99
        EXPECT_EQ(group.GetWasteWater(), c.wasteWater) << c.animal;
    }
}

TEST_F(AnimalGroupTest, LiquidComponentsAreComputedWhateverTheManureType) {
    CAnimalGroup group = MakeGroup("Dairy Cow", 100, 50, 1400, 4);
    double wasteWater = 0, animals = 0, total = 0;
    // Dairy cows, 100 head, half confined: wastewater 100 × 6.0 × 0.365 = 219, animals 100 × 50 %
    // × 1400 × 4 × 0.001 = 280, total 499.
    group.CalcLiquidManureComponents(wasteWater, animals, total);
    EXPECT_NEAR(wasteWater, 219, 1e-9);
    EXPECT_NEAR(animals, 280, 1e-9);
    EXPECT_NEAR(total, 499, 1e-9);
    // Working out the components also keeps the total as the annual production.
    EXPECT_EQ(group.GetAnnualManureProduction(), total);
}

TEST_F(AnimalGroupTest, SeasonShareUsesPercentsAsGivenAndTheGroupAsItIsNow) {
    CAnimalGroup group;
    // Spring takes 50 % and the other seasons 0, so the percents need not add up to 100.
    group.SetData({"G", "Dairy Cow", 100, 100, 50, 0, 0, 0, 0, 1, 1400, 80});
    // 1022 is half of the 2044 that 100 head at 1400 lb and factor 80 produce.
    EXPECT_NEAR(group.CalcAmountProducedInSeason("Spring", "Dry"), 1022, 1e-9);
    EXPECT_EQ(group.CalcAmountProducedInSeason("Summer", "Dry"), 0);
    EXPECT_EQ(group.CalcAmountProducedInSeason("Winter", "Dry"), 0);
    EXPECT_EQ(group.GetAnnualManureProduction(), 0);  // worked out, not kept
    group.CalcManureProduction("Dry");

    // A new head count counts at once; the kept production waits for the
    // next CalcManureProduction.
    group.SetSummaryData("G", "Dairy Cow", 200, 100, 50, 0, 0, 0);
    EXPECT_NEAR(group.CalcAmountProducedInSeason("Spring", "Dry"), 2044, 1e-9);
    // Doubling the herd doubles the annual figure, which is worked out here without being kept.
    EXPECT_NEAR(group.AnnualManureProduction("Dry"), 4088, 1e-9);
    EXPECT_NEAR(group.GetAnnualManureProduction(), 2044, 1e-9);
    EXPECT_NEAR(group.CalcManureProduction("Dry"), 4088, 1e-9);
    EXPECT_NEAR(group.GetAnnualManureProduction(), 4088, 1e-9);
}

TEST_F(AnimalGroupTest, UnknownSeasonFailsWithItsOwnSentence) {
    CAnimalGroup group = MakeGroup("Dairy Cow", 100, 100, 1400, 80);
    try {
        // Season names are compared with their case, so "spring" is rejected.
        group.CalcAmountProducedInSeason("spring", "Dry");
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "CAnimalGroup.CalcAmountProducedInSeason");
        EXPECT_EQ(e.Description(), "spring is not a valid season.");
    }
    // The description is also left as the pending user message, and the log records the argument.
    EXPECT_EQ(g_logFile.UserMessage(), "spring is not a valid season.");
    EXPECT_THAT(LogLines(), testing::Contains("season = spring"));
}

TEST_F(AnimalGroupTest, UnknownAnimalFailsTheCalculationAndKeepsTheProduction) {
    CAnimalGroup group;
    group.SetData({"Herd", "Unicorn", 10, 100, 25, 25, 25, 25, 0, 1, 1000, 50});
    // Sets a kept production of 77 that the failing calculation must not clear.
    group.SetSolidManureProdData(1000, 50, 77);
    try {
        group.CalcManureProduction("Dry");
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "CAnimalGroup.CalcManureProduction");
    }
    EXPECT_EQ(group.GetAnnualManureProduction(), 77);
    EXPECT_THAT(g_logFile.UserMessage(), HasSubstr("Unicorn"));
    EXPECT_THAT(LogLines(), testing::Contains("m_AnimalGroupName = Herd"));
    // Any other use of the unknown animal's type fails the same way.
    EXPECT_THROW(group.SetWasteWaterAmtToDefault(), RunTimeError);
    EXPECT_THROW(group.GetAnimalType(), RunTimeError);
}

TEST_F(AnimalGroupTest, ProductionTooLargeForADoubleFails) {
    // 2e9 × 1e300 × 1e300 exceeds the largest double, so the kept production stays at 0.
    CAnimalGroup group = MakeGroup("Dairy Cow", 2000000000, 100, 1e300, 1e300);
    try {
        group.CalcManureProduction("Dry");
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "Overflow");
    }
    EXPECT_EQ(group.GetAnnualManureProduction(), 0);
}

TEST_F(AnimalGroupTest, ConfinedNumberRoundsHalvesToEven) {
    struct Case {
        std::int32_t numAnimals;
        double percentConfined;
        std::int32_t confined;
    };
    // Confined head is numAnimals × percent / 100 rounded half to even: 12.5 → 12, 7.5 → 8, and 35
    // stays 35.
    for (const Case& c : {Case{50, 25, 12}, Case{70, 50, 35}, Case{30, 25, 8}, Case{70, 100, 70}, Case{70, 0, 0}}) {
        CAnimalGroup group;
        group.SetData({"G", "Dairy Cow", c.numAnimals, c.percentConfined, 25, 25, 25, 25, 0, 1, 1, 1});
        std::string animal;
        std::int32_t confined = -1;
        double percent = -1;
        group.GetConfinedLiveStockData(animal, confined, percent);
        EXPECT_EQ(confined, c.confined) << c.numAnimals << " at " << c.percentConfined << " %";
        EXPECT_EQ(animal, "Dairy Cow");
        EXPECT_EQ(percent, c.percentConfined);
    }
}

TEST_F(AnimalGroupTest, DefaultManureTestComesFromTheManuresDatabase) {
    CAnimalGroup group = MakeGroup("Dairy Cow", 1, 100, 1, 1);
    CAnimalGroup beef = MakeGroup("Beef Cow", 1, 100, 1, 1);
    double tkn = -1, nh4 = -1, p2o5 = -1, k2o = -1;
    std::string units = "x";
    // Dairy cows with dry manure get the database's analysis, in lbs/ton.
    group.GetDefaultManureTest("Dry", tkn, nh4, p2o5, k2o, units);
    EXPECT_EQ(tkn, 10.5);
    EXPECT_EQ(nh4, 4);
    EXPECT_EQ(p2o5, 5);
    EXPECT_EQ(k2o, 10);
    EXPECT_EQ(units, "lbs/ton");
    // A pair without a default analysis is no error.
    beef.GetDefaultManureTest("Liquid Slurry", tkn, nh4, p2o5, k2o, units);
    // All four values come back as 0 and the units blank, with no message left pending.
    EXPECT_EQ(tkn + nh4 + p2o5 + k2o, 0);
    EXPECT_EQ(units, "");
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

TEST_F(AnimalGroupTest, CloneKeepsEveryFieldWithCyclesAndProduction) {
    CAnimalGroup group;
    // The kept annual production comes last, after the twelve values SetData takes.
    group.SetProperties({"Flock", "Broiler", 20000, 90, 10, 20, 30, 40, 0.5, 5.5, 4.5, 1.2, 132});
    const auto copy = group.Clone();
    EXPECT_EQ(DataOf(*copy), DataOf(group));
    EXPECT_EQ(DataOf(*copy).numCycles, 5.5);
    EXPECT_EQ(DataOf(*copy).annualProduction, 132);
}

TEST_F(AnimalGroupTest, RecordIsWrittenInItsFixedFormAndReadBack) {
    CAnimalGroup group;
    group.SetProperties({"Milking herd", "Dairy Cow", 120, 87.5, 25, 25, 30, 20, 6, 1, 1400, 80, 2146.2});
    const std::string path = Save(group);
    // The record opens with a title between two banners of 30 '#'.
    const std::string banner(30, '#');
    // Lines end in CRLF, and fields follow a fixed order with wastewater and cycles ahead of the
    // head count.
    EXPECT_THAT(testsupport::ReadCrlfLines(path),
                ElementsAre(banner, "# Animal Group record", banner, "version: 1", "animalGroupName: Milking herd",
                            "Animal: Dairy Cow", "wasteWaterGalPerDay: 6", "numCycles: 1", "numAnimals: 120",
                            "PercentConfined: 87.5", "SpringPercentManure: 25", "SummerPercentManure: 25",
                            "FallPercentManure: 30", "WinterPercentManure: 20", "AvgWeight: 1400", "prodFactor: 80",
                            "annualProduction: 2146.2"));

    CAnimalGroup read;
    LoadRecord(read, path);
    EXPECT_EQ(DataOf(read), DataOf(group));
    // Saving what was read reproduces the file byte for byte.
    EXPECT_EQ(testsupport::ReadFileBytes(Save(read, "again.txt")), testsupport::ReadFileBytes(path));
}

TEST_F(AnimalGroupTest, VersionTwoRecordReadsTheSameFourteenValues) {
    const std::string path = m_dir.File("v2.txt");
    // A version 2 record followed by one extra line, which the load must leave unread.
    testsupport::WriteFileBytes(path,
                                "##############################\r\n# Animal Group record\r\n"
                                "##############################\r\nversion: 2\r\nanimalGroupName: Sows\r\n"
                                "Animal: Sow and Litter\r\nwasteWaterGalPerDay: 0.054\r\nnumCycles: 1\r\n"
                                "numAnimals: 200\r\nPercentConfined: 100\r\nSpringPercentManure: 25\r\n"
                                "SummerPercentManure: 25\r\nFallPercentManure: 25\r\nWinterPercentManure: 25\r\n"
                                "AvgWeight: 400\r\nprodFactor: 2.6\r\nannualProduction: 211.94\r\n"
                                "next: value\r\n");
    CAnimalGroup group;
    testsupport::ReadTextFile(path, [&](Globals::FileNumber f) {
        group.LoadFromText(f);
        EXPECT_EQ(Globals::NextTextFileVal(f), "value");  // nothing more was read
    });
    const GroupData d = DataOf(group);
    EXPECT_EQ(d.name, "Sows");
    EXPECT_EQ(d.animal, "Sow and Litter");
    EXPECT_EQ(d.numAnimals, 200);
    EXPECT_EQ(d.wasteWater, 0.054);
    EXPECT_EQ(d.prodFactor, 2.6);
    EXPECT_EQ(d.annualProduction, 211.94);  // as stored, not computed again
}

TEST_F(AnimalGroupTest, TextWhereANumberBelongsFailsTheLoad) {
    CAnimalGroup group;
    group.SetProperties({"Milking herd", "Dairy Cow", 120, 100, 25, 25, 25, 25, 6, 1, 1400, 80, 2044});
    const std::string path = Save(group);
    std::string bytes = testsupport::ReadFileBytes(path);
    // 15 is the length of "numAnimals: 120", so only that line's value changes.
    bytes.replace(bytes.find("numAnimals: 120"), 15, "numAnimals: many");
    testsupport::WriteFileBytes(path, bytes);
    CAnimalGroup read;
    try {
        LoadRecord(read, path);
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "CAnimalGroup.LoadFromText");
    }
    // The user message ends with the conversion error, Type mismatch.
    EXPECT_EQ(g_logFile.UserMessage(), "Faled loading an animal group from file: Type mismatch");
}

TEST_F(AnimalGroupTest, LineBreaksInNamesBecomeBlanksSoTheRecordStaysReadable) {
    CAnimalGroup group;
    // The CRLF inside the name becomes one blank, so the saved record keeps one value per line and
    // reads back equal.
    group.SetData({"Barn\r\nNorth", "Dairy Cow", 10, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    EXPECT_EQ(group.GetName(), "Barn North");
    CAnimalGroup read;
    LoadRecord(read, Save(group));
    EXPECT_EQ(DataOf(read), DataOf(group));
}
