/*
 * Exercises CManureStorage through its public calls: naming of new and cloned storages, SetData
 * rounding and units, the sorted list of manure tests, animal group names, seasonal and plan-long
 * production, the set point, default analyses, the animal mix and P index type, nutrient results,
 * and saving and loading of records. The helpers in the anonymous namespace turn the getters'
 * output parameters into plain values so expectations can compare whole lists. Most cases build a
 * fresh storage, give it the fixture's current farm as owner and then call Apply. Cases that
 * depend on the plan's span call SetPlanSpan before asking for set points or plan totals.
 */
#include "GroupsProducing.h"

#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/RecalcScope.h"
#include "sources/ManureFormulas.h"
#include "sources/ManureStorage.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::AddGroupProducing;
using testsupport::LoadRecord;
using testsupport::MessageOf;
using testsupport::RefusalOf;

namespace {

// The values of SetData, with the defaults of a new storage.
struct StorageValues {
    // Apply passes these members to SetData by position, so tests change only the fields they
    // check and every other argument keeps the value shown here.
    std::string name = "Barn Pit";
    std::string storageType = "Pit";
    std::string manureType = "Dry";
    double capacity = 0;
    double topSurfaceArea = 0;
    std::int32_t cleanOutFrequency = 1;
    double startingPct = 0;
    std::string startingSeason = "Spring";
    bool beforeSeason = false;
    double feedlotArea = 0;
    double feedlotPctPaved = 0;
    double feedlotRunoff = 0;
    double precip = 0;
    double evap = 0;
    double npe = 0;
    double amtToSell = 0;
    double amtToBuy = 0;
    std::string purchasedType = "Poultry";
    double alumPRatio = 0;
};

// SetData takes one brace-initialized argument whose members bind by position, not by name, so a
// field added to StorageValues must be placed here at its matching position or every later value
// shifts by one.
void Apply(CManureStorage& storage, const StorageValues& v) {
    storage.SetData({v.name, v.storageType, v.manureType, v.capacity, v.topSurfaceArea, v.cleanOutFrequency,
                     v.startingPct, v.startingSeason, v.beforeSeason, v.feedlotArea, v.feedlotPctPaved, v.feedlotRunoff,
                     v.precip, v.evap, v.npe, v.amtToSell, v.amtToBuy, v.purchasedType, v.alumPRatio});
}

// The fixture's m_dir is the directory the record files go to; Save returns what SaveRecord
// returns, which later steps use as the path to read back.
class ManureStorageTest : public testsupport::ModelTest {
protected:
    // With the default name, each save overwrites storage.txt, so cases that compare two saved
    // files give each its own name.
    std::string Save(const CManureStorage& storage, const std::string& name = "storage.txt") {
        return testsupport::SaveRecord(storage, m_dir.File(name));
    }
};

// Holds the four values GetMostRecentManureTest writes, so one analysis can be returned and
// compared by member.
struct Analysis {
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
};

Analysis RecentTest(const CManureStorage& storage, std::int32_t year, const std::string& season) {
    Analysis a;
    storage.GetMostRecentManureTest(year, season, a.tkn, a.nh4, a.p2o5, a.k2o);
    return a;
}

// Only the first count entries are read, so any extra content left in the vectors is ignored; each
// entry becomes "Season Year", for example "Fall 2005", which lets expectations check the order.
std::vector<std::string> TestDates(const CManureStorage& storage) {
    std::vector<std::int32_t> years;
    std::vector<std::string> seasons;
    std::vector<double> tkn, nh4, p2o5, k2o;
    std::int32_t count = 0;
    storage.GetTestSummaryData(years, seasons, tkn, nh4, p2o5, k2o, count);
    std::vector<std::string> dates;
    for (std::int32_t i = 0; i < count; ++i) dates.push_back(seasons[i] + " " + std::to_string(years[i]));
    return dates;
}

// Returns an empty list whenever count is zero, whatever GetAnimalGroupNames left in the vector.
std::vector<std::string> GroupNames(const CManureStorage& storage) {
    std::vector<std::string> names;
    std::int32_t count = 0;
    storage.GetAnimalGroupNames(names, count);
    return count > 0 ? names : std::vector<std::string>{};
}

}  // namespace

// The counter is reset to 0 so that the first new storage is numbered 1 and the expected names do
// not depend on which cases ran before.
TEST_F(ManureStorageTest, DefaultNamesCountUpAndAClonedStorageUsesUpANumber) {
    Globals::g_newManureCount = 0;
    CManureStorage first;
    CManureStorage second;
    EXPECT_EQ(first.GetName(), "NewManure1");
    EXPECT_EQ(second.GetName(), "NewManure2");
    // The copy keeps its source's name, NewManure1, but still takes counter value 3, so the next
    // new storage becomes NewManure4 and not NewManure3.
    const auto copy = first.Clone();
    EXPECT_EQ(copy->GetName(), "NewManure1");
    CManureStorage third;
    EXPECT_EQ(third.GetName(), "NewManure4");
}

TEST_F(ManureStorageTest, NewStorageDefaults) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    const StorageInfo info = storage.GetStorageInfo();
    EXPECT_EQ(info.manureType, "Dry");
    EXPECT_EQ(info.storageType, "Pit");
    EXPECT_EQ(info.cleanOutFrequency, 1);
    EXPECT_EQ(info.startingManureSeason, "Spring");
    EXPECT_FALSE(info.beforeSeason);
    EXPECT_EQ(info.purchasedManureAnimalType, "Poultry");
    // Every one of these fields is expected to start at zero, so one check on their sum covers
    // them all.
    EXPECT_EQ(info.topSurfaceArea + info.capacity + info.startingManurePct + info.amtToSell + info.amtToBuy +
                  info.annualProduction + info.alumPRatio,
              0);
    // Tons follow from the default manure type "Dry", which is not one of the two liquid types.
    EXPECT_EQ(storage.GetUnits(), "tons");
    EXPECT_FALSE(storage.IsLiquid());
}

TEST_F(ManureStorageTest, StartingPercentIsRoundedHalvesToEven) {
    // Halves go to the even neighbour: 62.5 keeps 62 and 63.5 keeps 64, while 62.4 and 99.9 round
    // as usual to 62 and 100.
    for (const auto& [given, kept] : {std::pair{62.5, 62.0}, {63.5, 64.0}, {62.4, 62.0}, {99.9, 100.0}}) {
        CManureStorage storage;
        storage.SetOwner(testsupport::CurrentFarm());
        StorageValues v;
        v.startingPct = given;
        Apply(storage, v);
        EXPECT_EQ(storage.GetStorageInfo().startingManurePct, kept) << given;
    }
}

TEST_F(ManureStorageTest, UnitsFollowTheTwoLiquidManureTypesExactly) {
    struct Case {
        const char* manureType;
        const char* units;
        bool liquid;
    };
    // Only the exact spellings "Liquid Slurry" and "Liquid Lagoon" are liquid: the lower-case
    // "liquid slurry" and the unknown "Liquid Compost" both fall back to tons and IsLiquid false.
    for (const Case& c :
         {Case{"Liquid Slurry", "kgals", true}, Case{"Liquid Lagoon", "kgals", true}, Case{"Dry", "tons", false},
          Case{"liquid slurry", "tons", false}, Case{"Liquid Compost", "tons", false}}) {
        CManureStorage storage;
        storage.SetOwner(testsupport::CurrentFarm());
        StorageValues v;
        v.manureType = c.manureType;
        Apply(storage, v);
        EXPECT_EQ(storage.GetUnits(), c.units) << c.manureType;
        EXPECT_EQ(storage.IsLiquid(), c.liquid) << c.manureType;
    }
}

TEST_F(ManureStorageTest, TestsAreKeptInDateOrderOnePerSeason) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    // Tests are added out of date order on purpose, and the list comes back sorted from Spring
    // 2004 to Fall 2005.
    storage.AddManureTest(2005, "Fall", 3, 1, 2, 3);
    storage.AddManureTest(2004, "Spring", 1, 1, 2, 3);
    storage.AddManureTest(2005, "Summer", 2, 1, 2, 3);
    EXPECT_THAT(TestDates(storage), ElementsAre("Spring 2004", "Summer 2005", "Fall 2005"));
    // A second test at a date already used is refused with this sentence, and the list after the
    // refusal is unchanged.
    EXPECT_EQ(RefusalOf([&] { storage.AddManureTest(2005, "Summer", 9, 9, 9, 9); }),
              "There is already a manure test defined at that date.");
    EXPECT_THAT(TestDates(storage), ElementsAre("Spring 2004", "Summer 2005", "Fall 2005"));
    // A season name the dates do not know is refused rather than stored.
    EXPECT_THAT(MessageOf([&] { storage.AddManureTest(2006, "Sprng", 1, 1, 1, 1); }), HasSubstr("Sprng"));
    EXPECT_EQ(TestDates(storage).size(), 3u);
}

TEST_F(ManureStorageTest, ChangingATestKeepsTheListWhenRefused) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    storage.AddManureTest(2005, "Fall", 3, 1, 2, 3);
    storage.AddManureTest(2004, "Spring", 1, 1, 2, 3);
    storage.AddManureTest(2005, "Summer", 2, 1, 2, 3);

    // Moving the Spring 2004 test onto Fall 2005, a date already taken, is refused and leaves all
    // three tests where they were.
    EXPECT_EQ(RefusalOf([&] { storage.SetManureTestData(2004, "Spring", 2005, "Fall", 7, 7, 7, 7); }),
              "There is already a manure test defined at that date.");
    EXPECT_THAT(TestDates(storage), ElementsAre("Spring 2004", "Summer 2005", "Fall 2005"));

    // A failure after the old test was taken out puts it back in its place.
    EXPECT_THROW(storage.SetManureTestData(2005, "Summer", 2006, "Smmer", 7, 7, 7, 7), RunTimeError);
    EXPECT_THAT(TestDates(storage), ElementsAre("Spring 2004", "Summer 2005", "Fall 2005"));
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
    storage.GetTestData(2005, "Summer", tkn, nh4, p2o5, k2o);
    EXPECT_EQ(tkn, 2);

    // Moving a test re-sorts it.
    storage.SetManureTestData(2004, "Spring", 2006, "Winter", 8, 4, 2, 1);
    EXPECT_THAT(TestDates(storage), ElementsAre("Summer 2005", "Fall 2005", "Winter 2006"));
    storage.GetTestData(2006, "Winter", tkn, nh4, p2o5, k2o);
    EXPECT_EQ(tkn + nh4 + p2o5 + k2o, 15);
}

TEST_F(ManureStorageTest, ChangingATestInPlaceClearsTheCarriedValues) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    auto test = std::make_unique<CManureTest>();
    // Following the field order of a test record, the last three values (5, 6 and 70) are Ca, Mg
    // and pctMoisture; SetManureTestData takes only the four main values, and the saved record
    // shows that the other three come out as 0.
    test->SetProperties({2004, "Spring", 1, 1, 1, 1, 5, 6, 70});
    storage.AddManureTestObject(std::move(test));
    storage.AddManureTest(2005, "Summer", 2, 1, 2, 3);

    // The date stays Spring 2004, so the test is changed in place and the order of the two tests
    // is unchanged.
    storage.SetManureTestData(2004, "Spring", 2004, "Spring", 10, 4, 5, 6);
    EXPECT_THAT(TestDates(storage), ElementsAre("Spring 2004", "Summer 2005"));
    const auto lines = testsupport::ReadCrlfLines(Save(storage));
    EXPECT_THAT(lines, testing::Contains("TKN: 10"));
    EXPECT_THAT(lines, testing::Contains("Ca: 0"));
    EXPECT_THAT(lines, testing::Contains("pctMoisture: 0"));
    EXPECT_THAT(lines, testing::Not(testing::Contains("Ca: 5")));
}

TEST_F(ManureStorageTest, RemovingWhatIsNotThereChangesNothing) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    storage.AddManureTest(2005, "Summer", 2, 1, 2, 3);
    storage.AddAnimalGroup({"Cows", "Dairy Cow", 10, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    // Removing a date that has no test, or a group under the name "cows" whose case differs from
    // the stored "Cows", does nothing and raises no error.
    storage.RemoveManureTest(2005, "Fall");
    storage.RemoveAnimalGroup("cows");
    EXPECT_THAT(TestDates(storage), ElementsAre("Summer 2005"));
    EXPECT_THAT(GroupNames(storage), ElementsAre("Cows"));
    storage.RemoveManureTest(2005, "Summer");
    storage.RemoveAnimalGroup("Cows");
    EXPECT_TRUE(TestDates(storage).empty());
    EXPECT_TRUE(GroupNames(storage).empty());
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
    // Asking for a date that has no test is refused with a sentence naming the season and year.
    EXPECT_EQ(RefusalOf([&] { storage.GetTestData(2010, "Winter", tkn, nh4, p2o5, k2o); }),
              "There is no manure test defined for Winter, 2010");
}

TEST_F(ManureStorageTest, GroupNamesAreUniqueExactlyAlsoOnRenaming) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    storage.AddAnimalGroup({"Herd", "Dairy Cow", 10, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    const std::string duplicate =
        "An animal group named Herd is already defined in this manure storage. New animal groups need a different "
        "name.";
    // A second group named exactly "Herd" is refused, even with other animals and numbers.
    EXPECT_EQ(RefusalOf([&] {
                  storage.AddAnimalGroup({"Herd", "Beef Cattle", 5, 100, 25, 25, 25, 25, 0, 1, 1, 1});
              }),
              duplicate);
    // Names differ by case, so "herd" is accepted next to "Herd".
    storage.AddAnimalGroup({"herd", "Beef Cattle", 5, 100, 25, 25, 25, 25, 0, 1, 1000, 60});
    EXPECT_THAT(GroupNames(storage), ElementsAre("Herd", "herd"));

    // Renaming through SetSummaryAnimalGroupData checks the same rule: "herd" cannot take the name
    // "Herd", and the refusal leaves both names as they were.
    EXPECT_EQ(RefusalOf([&] {
                  storage.SetSummaryAnimalGroupData("herd", {"Herd", "Beef Cattle", 5, 100, 25, 25, 25, 25});
              }),
              duplicate);
    EXPECT_THAT(GroupNames(storage), ElementsAre("Herd", "herd"));

    // Keeping its own name, or taking a free one, is allowed.
    storage.SetSummaryAnimalGroupData("herd", {"herd", "Beef Cattle", 6, 100, 25, 25, 25, 25});
    storage.SetSummaryAnimalGroupData("herd", {"Steers", "Beef Cattle", 6, 100, 25, 25, 25, 25});
    EXPECT_THAT(GroupNames(storage), ElementsAre("Herd", "Steers"));

    // Names are compared as stored, a line break being a blank.
    storage.AddAnimalGroup({"Barn\nA", "Beef Cattle", 5, 100, 25, 25, 25, 25, 0, 1, 1000, 60});
    EXPECT_THROW(storage.AddAnimalGroup({"Barn A", "Beef Cattle", 5, 100, 25, 25, 25, 25, 0, 1, 1, 1}), RunTimeError);
    EXPECT_THROW(storage.SetSummaryAnimalGroupData("Steers", {"Barn\r\nA", "Beef Cattle", 6, 100, 25, 25, 25, 25}),
                 RunTimeError);
    EXPECT_THAT(GroupNames(storage), ElementsAre("Herd", "Steers", "Barn A"));
}

TEST_F(ManureStorageTest, AddedGroupGetsDefaultWastewaterAndItsProduction) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    // The 99 given in the ninth place is not what wasteWater reports: the group gets 6.0 instead.
    storage.AddAnimalGroup({"Cows", "Dairy Cow", 100, 100, 25, 25, 25, 25, 99, 1, 1400, 80});
    const AnimalGroupData data = storage.GetAnimalGroupData("Cows");
    EXPECT_EQ(data.wasteWater, 6.0);
    // Both the stored annual production and the one computed again from the group give 2044 for
    // 100 dairy cows; doubling the count to 200 gives 4088, as a later case shows.
    EXPECT_NEAR(data.annualProduction, 2044, 1e-9);
    EXPECT_NEAR(storage.CalcAnimalGroupManureProduction("Cows"), 2044, 1e-9);

    // An unknown animal adds nothing.
    EXPECT_THROW(storage.AddAnimalGroup({"Odd", "Unicorn", 1, 100, 25, 25, 25, 25, 0, 1, 1, 1}), RunTimeError);
    EXPECT_THAT(GroupNames(storage), ElementsAre("Cows"));
}

TEST_F(ManureStorageTest, GroupOperationsOnAMissingGroupFailWithTheirSentence) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.name = "Pit A";
    // The storage is made liquid so that CalcAnimalGroupLiquidManureComponents gets as far as
    // looking up the group; a dry storage refuses that call first with a different sentence.
    v.manureType = "Liquid Slurry";
    Apply(storage, v);
    double a = 0, b = 0, c = 0, d = 0;
    double k = 0, l = 0, m = 0;
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    // Each call has its own wording for a missing group, and some of them name the storage, so
    // each sentence is matched exactly, including its final full stop or lack of one.
    const Case cases[] = {
        {[&] { storage.GetAnimalGroupData("Ghost"); }, "There is no animal group named Ghost in Pit A"},
        {[&] {
             storage.SetSummaryAnimalGroupData("Ghost", {"New", "Dairy Cow", 1, 1, 25, 25, 25, 25});
         },
         "Ghost is not defined in manure Pit A"},
        {[&] { storage.CalcAnimalGroupManureProduction("Ghost"); }, "Ghost is not defined in this manure store."},
        {[&] { storage.SetAnimalGroupSolidManureProdData("Ghost", 1, 1, 1); },
         "Ghost is not defined in this manure storage."},
        {[&] { storage.SetAnimalGroupLiquidManureProdData("Ghost", 1, 1, 1, 1); },
         "Ghost is not defined for this manure storage."},
        {[&] { storage.SetAnimalGroupPoultryManureProdData("Ghost", 1, 1, 1); },
         "Ghost is not defined in this manure storage."},
        {[&] { storage.CalcAnimalGroupLiquidManureComponents("Ghost", k, l, m); },
         "Ghost is not defined in this manure storage."},
        {[&] { storage.GetAnimalGroupManureProdData("Ghost", a, b, c, d); },
         "Ghost is not defined in manure storage Pit A"},
    };
    for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.call), c.text);
}

TEST_F(ManureStorageTest, LiquidComponentsOnlyForALiquidStorage) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    // Only 50 of the 100 cows are counted as confined here, which feeds the liquid amounts below.
    storage.AddAnimalGroup({"Cows", "Dairy Cow", 100, 50, 25, 25, 25, 25, 0, 1, 1400, 4});
    double water = 0, animals = 0, total = 0;
    EXPECT_EQ(RefusalOf([&] { storage.CalcAnimalGroupLiquidManureComponents("Cows", water, animals, total); }),
              "This manure storage does not hold liquid manure.");
    StorageValues v;
    v.manureType = "Liquid Lagoon";
    // Apply changes only the storage's own data; the Cows group added earlier stays and is used in
    // the next call.
    Apply(storage, v);
    storage.CalcAnimalGroupLiquidManureComponents("Cows", water, animals, total);
    EXPECT_NEAR(water, 219, 1e-9);
    EXPECT_NEAR(animals, 280, 1e-9);
    // The total equals the wastewater part plus the animal part, 219 + 280 = 499.
    EXPECT_NEAR(total, 499, 1e-9);
}

TEST_F(ManureStorageTest, AnimalsAreMergedByName) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    storage.AddAnimalGroup({"Barn 1", "Dairy Cow", 50, 50, 25, 25, 25, 25, 0, 1, 1400, 80});
    storage.AddAnimalGroup({"Layers", "Layer", 1000, 100, 25, 25, 25, 25, 0, 1, 4, 20});
    storage.AddAnimalGroup({"Barn 2", "Dairy Cow", 70, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
    std::int32_t count = -1;
    // GetAnimals merges groups by animal type in order of first appearance: the two dairy groups
    // give 50 + 70 = 120 and the layers give 1000, so count is 2.
    storage.GetAnimals(names, numbers, count);
    EXPECT_EQ(count, 2);
    EXPECT_THAT(names, ElementsAre("Dairy Cow", "Layer"));
    EXPECT_THAT(numbers, ElementsAre(120, 1000));
    // Confined numbers take each group's confined percent: 50 % of 50 is 25, plus all 70 of Barn 2
    // gives 95, and all 1000 layers count.
    storage.GetConfinedAnimals(names, numbers, count);
    EXPECT_THAT(numbers, ElementsAre(95, 1000));

    std::int32_t beef = -1, dairy = -1, poultry = -1, swine = -1, other = -1;
    storage.GetLivestockSummary(beef, dairy, poultry, swine, other);
    EXPECT_EQ(dairy, 120);
    EXPECT_EQ(poultry, 1000);
    EXPECT_EQ(beef + swine + other, 0);
    // HasPoultry follows the groups the storage holds, so it turns false once the only layer group
    // is removed.
    EXPECT_TRUE(storage.HasPoultry());
    storage.RemoveAnimalGroup("Layers");
    EXPECT_FALSE(storage.HasPoultry());
}

TEST_F(ManureStorageTest, RecordRoundTripsWithGroupsAndTests) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.name = "Lagoon 1";
    v.storageType = "Lagoon";
    v.manureType = "Liquid Lagoon";
    v.capacity = 1250.5;
    v.topSurfaceArea = 4000;
    v.cleanOutFrequency = 2;
    v.startingPct = 40;
    v.startingSeason = "Fall";
    v.beforeSeason = true;
    v.feedlotArea = 300;
    v.feedlotPctPaved = 40;
    v.feedlotRunoff = 12.25;
    v.precip = 45;
    v.evap = 36;
    v.npe = 8.5;
    v.amtToSell = 3;
    v.amtToBuy = 2;
    v.purchasedType = "Swine";
    v.alumPRatio = 0.55;
    Apply(storage, v);
    storage.AddAnimalGroup({"Sows", "Sow and Litter", 200, 100, 25, 25, 25, 25, 0, 1, 400, 5.2});
    storage.AddAnimalGroup({"Cows", "Dairy Cow", 50, 80, 30, 20, 20, 30, 0, 1, 1400, 8});
    storage.AddManureTest(2006, "Spring", 7, 4, 3.5, 8);
    auto test = std::make_unique<CManureTest>();
    test->SetProperties({2007, "Fall", 6, 3, 2, 7, 1.5, 0.5, 97});
    // A test added as an object with Ca, Mg and moisture values is written like one added by its
    // four values, and both come back in date order.
    storage.AddManureTestObject(std::move(test));

    const std::string first = Save(storage, "first.txt");
    const auto lines = testsupport::ReadCrlfLines(first);
    // The storage's own lines run from the header through numManureTests; the group and test
    // records follow, so at least 26 lines are expected.
    ASSERT_GE(lines.size(), 26u);
    EXPECT_EQ(lines[0], std::string(31, '#'));
    EXPECT_EQ(lines[1], "# Manure Storage record");
    EXPECT_EQ(lines[2], std::string(31, '#'));
    EXPECT_EQ(lines[3], "version: 2");
    EXPECT_EQ(lines[4], "ManureStoreName: Lagoon 1");
    EXPECT_EQ(lines[9], "CleanOutFrequency: 2");
    EXPECT_EQ(lines[10], "StartingManurePct: 40");
    // A true flag is written as -1, and the loader reads -1 back as true.
    EXPECT_EQ(lines[12], "BeforeSeason: -1");
    EXPECT_EQ(lines[22], "AlumPRatio: 0.55");
    // The group and test counts are written after AlumPRatio, before the records they count.
    EXPECT_EQ(lines[23], "numAnimalGroups: 2");
    EXPECT_EQ(lines[24], "numManureTests: 2");
    EXPECT_EQ(lines[25], std::string(30, '#'));

    CManureStorage read;
    LoadRecord(read, first);
    EXPECT_EQ(read.GetName(), "Lagoon 1");
    // Groups come back in the order they were added (Sows before Cows), not sorted by name.
    EXPECT_THAT(GroupNames(read), ElementsAre("Sows", "Cows"));
    EXPECT_THAT(TestDates(read), ElementsAre("Spring 2006", "Fall 2007"));
    // Saving the loaded storage gives exactly the same bytes, so every field, group and test
    // survives a round trip without change.
    EXPECT_EQ(testsupport::ReadFileBytes(Save(read, "second.txt")), testsupport::ReadFileBytes(first));
}

TEST_F(ManureStorageTest, OlderRecordsAndBooleanForms) {
    // A version 1 record has no AlumPRatio line and a starting percent of 62.5.
    const std::string version1 =
        "###############################\r\n# Manure Storage record\r\n###############################\r\n"
        "version: 1\r\nManureStoreName: Old\r\nStorageType: Pit\r\nManureType: Dry\r\nCapacity: 100\r\n"
        "TopSurfaceArea: 0\r\nCleanOutFrequency: 1\r\nStartingManurePct: 62.5\r\nStartingManureSeason: Fall\r\n"
        "BeforeSeason: 0\r\nFeedlotArea: 0\r\nFeedlotPctPaved: 0\r\nFeedlotRunoff: 0\r\nPrecip: 45\r\nEvap: 36\r\n"
        "NPE: 0\r\nAmtToSell: 0\r\nAmtToBuy: 0\r\nPurchasedManureAnimalType: Poultry\r\nnumAnimalGroups: 0\r\n"
        "numManureTests: 1\r\n"
        "#################################\r\n# Manure test record\r\n#################################\r\n"
        "version: 1\r\nyear: 2006\r\nseason: Spring\r\nTKN: 1\r\nNH4: 2\r\nP2O5: 3\r\nK2O: 4\r\nCa: 0\r\nMg: 0\r\n"
        "pctMoisture: 0\r\n";
    testsupport::WriteFileBytes(m_dir.Path() / "v1.txt", version1);
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    // The storage first gets a true flag and an alum ratio of 0.9, so the checks below show that
    // loading replaces them rather than keeping them.
    storage.SetData({"X", "Pit", "Dry", 0, 0, 1, 0, "Spring", true, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0.9});
    LoadRecord(storage, m_dir.File("v1.txt"));
    EXPECT_EQ(storage.GetName(), "Old");
    EXPECT_THAT(TestDates(storage), ElementsAre("Spring 2006"));
    EXPECT_THAT(GroupNames(storage), ElementsAre());
    const auto lines = testsupport::ReadCrlfLines(Save(storage));
    // The 62.5 read from the file is rounded to the even 62, as SetData rounds it.
    EXPECT_EQ(lines[10], "StartingManurePct: 62");
    EXPECT_EQ(lines[12], "BeforeSeason: 0");
    // With no AlumPRatio line in a version 1 record, the ratio becomes 0 and not the 0.9 set
    // earlier.
    EXPECT_EQ(lines[22], "AlumPRatio: 0");

    for (const auto& [text, flag] : {std::pair{"-1", true}, {"0", false}, {"True", true}, {"False", false}}) {
        std::string record = version1;
        // The 15 characters replaced are exactly "BeforeSeason: 0", so the loop can try -1, 0,
        // True and False as the flag's text.
        record.replace(record.find("BeforeSeason: 0"), 15, std::string("BeforeSeason: ") + text);
        testsupport::WriteFileBytes(m_dir.Path() / "flag.txt", record);
        CManureStorage flagged;
        LoadRecord(flagged, m_dir.File("flag.txt"));
        EXPECT_EQ(flagged.GetStorageInfo().beforeSeason, flag) << text;
    }
}

TEST_F(ManureStorageTest, DamagedRecordFailsWithTheReadersSentence) {
    const std::string bad =
        "###############################\r\n# Manure Storage record\r\n###############################\r\n"
        "version: 2\r\nManureStoreName: Bad\r\nStorageType: Pit\r\nManureType: Dry\r\nCapacity: lots\r\n";
    testsupport::WriteFileBytes(m_dir.Path() / "bad.txt", bad);
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    // Capacity "lots" cannot be read as a number, and the loader's message begins with this fixed
    // sentence followed by the file.
    EXPECT_THAT(MessageOf([&] { LoadRecord(storage, m_dir.File("bad.txt")); }),
                testing::StartsWith("Failed Reading a manure storage record from the file: "));
    // Values read before the bad one are kept.
    EXPECT_EQ(storage.GetName(), "Bad");
}

TEST_F(ManureStorageTest, CloneSharesNothing) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.name = "Shed";
    v.capacity = 500;
    Apply(storage, v);
    storage.AddAnimalGroup({"Cows", "Dairy Cow", 10, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    storage.AddManureTest(2006, "Spring", 7, 4, 3.5, 8);
    const auto copy = storage.Clone();
    // The copy carries the storage data, and its saved record matches the original byte for byte.
    EXPECT_EQ(copy->GetName(), "Shed");
    EXPECT_EQ(copy->GetCapacity(), 500);
    EXPECT_EQ(testsupport::ReadFileBytes(Save(*copy, "copy.txt")),
              testsupport::ReadFileBytes(Save(storage, "orig.txt")));
    // Emptying the copy's groups and tests leaves the original's intact, so the copy owns its own
    // groups and tests.
    copy->RemoveAllAnimalGroups();
    copy->PurgeManureTests();
    EXPECT_THAT(GroupNames(storage), ElementsAre("Cows"));
    EXPECT_THAT(TestDates(storage), ElementsAre("Spring 2006"));
}

// Production over a year and over the plan.

TEST_F(ManureStorageTest, SetPointFromTheStartingSeasonAndThePlan) {
    struct Case {
        std::int32_t planYear;
        const char* planSeason;
        const char* startingSeason;
        bool before;
        std::int32_t year;
        const char* season;
    };
    // With the flag false the set point falls on the season after the starting one, so Fall gives
    // Winter 2005 in a plan that starts in Spring 2005; with it true it falls on the starting
    // season itself, at its first occurrence in the plan, which is why Spring from a Fall 2005
    // plan gives Spring 2006.
    const Case cases[] = {
        {2005, "Spring", "Fall", false, 2005, "Winter"},
        // Winter steps to the plan's first Spring, not the Spring after Winter.
        {2005, "Spring", "Winter", false, 2005, "Spring"},
        {2005, "Fall", "Spring", true, 2006, "Spring"},
        {2005, "Fall", "Winter", false, 2006, "Spring"},
        {2005, "Fall", "Fall", true, 2005, "Fall"},
    };
    for (const Case& c : cases) {
        // Each case starts its own plan, always ending in Winter 2009, so every expected season
        // lies inside it.
        SetPlanSpan(c.planYear, c.planSeason, 2009, "Winter");
        CManureStorage storage;
        storage.SetOwner(testsupport::CurrentFarm());
        StorageValues v;
        v.capacity = 1000;
        v.startingPct = 25;
        v.startingSeason = c.startingSeason;
        v.beforeSeason = c.before;
        Apply(storage, v);
        std::int32_t year = 0;
        std::string season;
        double level = 0;
        storage.GetSetPointInfo(year, season, level);
        // The level is the starting percent of capacity: 25 % of 1000 is 250 in every case.
        EXPECT_EQ(level, 250);
        EXPECT_EQ(season, c.season) << c.startingSeason << " from " << c.planSeason;
        EXPECT_EQ(year, c.year) << c.startingSeason << " from " << c.planSeason;
    }
}

TEST_F(ManureStorageTest, SetPointFailures) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.startingSeason = "Autumn";
    Apply(storage, v);
    std::int32_t year = 0;
    std::string season;
    double level = 0;
    // An unknown season fails with a message that begins with this sentence.
    EXPECT_EQ(MessageOf([&] { storage.GetSetPointInfo(year, season, level); }).find("Autumn is not a valid season."),
              0u);

    // A plan of Spring and Summer 2005 holds no Winter, so a set point placed in the Winter season
    // itself is refused.
    SetPlanSpan(2005, "Spring", 2005, "Summer");
    v.startingSeason = "Winter";
    v.beforeSeason = true;
    Apply(storage, v);
    EXPECT_EQ(RefusalOf([&] { storage.GetSetPointInfo(year, season, level); }),
              "The plan does not contain any Winter seasons.");
}

TEST_F(ManureStorageTest, SeasonalAndAnnualAmounts) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.amtToBuy = 20;
    v.amtToSell = 40;
    v.npe = 8;
    v.feedlotRunoff = 4;
    Apply(storage, v);
    // The Layers group yields 100 a year, which is 25 in each season of the breakdown below.
    AddGroupProducing(storage, "Layers", "Layer", 100);

    SeasonAmounts amounts{};
    storage.CalcAmountProducedEachSeason(amounts);
    for (double amount : amounts) EXPECT_NEAR(amount, 23, 1e-9);  // 25 + 5 - 10 + 2 + 1
    // The storage's annual production is the groups' 100 plus NPE 8 and runoff 4, giving 112; the
    // total then adds the 20 bought and takes off the 40 sold, giving 92.
    EXPECT_NEAR(storage.CalcAnnualProduction(), 112, 1e-9);
    EXPECT_NEAR(storage.CalcTotalAnnualProduction(), 92, 1e-9);
    double bought = 0, sold = 0;
    std::string units;
    // GetProductionData leaves bought and sold out of each season, 25 + 2 + 1 = 28, and reports
    // them apart with the units.
    storage.GetProductionData(amounts, bought, sold, units);
    for (double amount : amounts) EXPECT_NEAR(amount, 28, 1e-9);
    EXPECT_EQ(bought, 20);
    EXPECT_EQ(sold, 40);
    EXPECT_EQ(units, "tons");

    // Five plan years of four seasons.
    SetPlanSpan(2005, "Spring", 2009, "Winter");
    // Over five plan years each annual figure is multiplied by 5, which gives 100 bought and 200
    // sold.
    EXPECT_NEAR(storage.CalcTotalProduction(), 5 * 92, 1e-9);
    EXPECT_NEAR(storage.CalcLifeOfPlanProduction(), 5 * 112, 1e-9);
    EXPECT_NEAR(storage.CalcLifeOfPlanPurchasedAmt(), 100, 1e-9);
    EXPECT_NEAR(storage.CalcLifeOfPlanSoldAmt(), 200, 1e-9);

    // Selling more than is produced is not clamped.
    v.amtToSell = 400;
    Apply(storage, v);
    storage.CalcAmountProducedEachSeason(amounts);
    // 400 sold takes 100 off each season, so Spring holds 25 + 5 - 100 + 3 = -67 and no floor at
    // zero is applied.
    EXPECT_NEAR(amounts[0], 25 + 5 - 100 + 3, 1e-9);
}

TEST_F(ManureStorageTest, SeasonalPercentsOfTheGroupsAreKeptButBoughtManureIsSpreadEvenly) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.amtToBuy = 40;
    Apply(storage, v);
    // The group's seasonal percents are 70, 10, 10 and 10.
    storage.AddAnimalGroup({"Layers", "Layer", 10000, 100, 70, 10, 10, 10, 0, 1, 1, 10});
    SeasonAmounts amounts{};
    storage.CalcAmountProducedEachSeason(amounts);
    // The group's 70 plus a quarter of the 40 bought gives 80 in Spring; each other season gets 10
    // + 10 = 20.
    EXPECT_NEAR(amounts[0], 80, 1e-9);
    EXPECT_NEAR(amounts[1], 20, 1e-9);
    EXPECT_NEAR(amounts[3], 20, 1e-9);
}

TEST_F(ManureStorageTest, StorageInfoComputesTheProductionAgain) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    storage.AddAnimalGroup({"Cows", "Dairy Cow", 100, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    // The count goes from 100 to 200 cows, and the reported production doubles from 2044 to 4088
    // because it is computed again.
    storage.SetSummaryAnimalGroupData("Cows", {"Cows", "Dairy Cow", 200, 100, 25, 25, 25, 25});
    EXPECT_NEAR(storage.GetStorageInfo().annualProduction, 4088, 1e-9);
}

// What a group last kept (its production when added, or a total typed in a
// calculator) counts for no amount: each is worked out from the animals and
// factors the groups hold, and working it out keeps nothing.
TEST_F(ManureStorageTest, AmountsFollowTheGroupsAsTheyAreNowAndKeepNothing) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    // The 2044 bought is poultry, the default purchased type, so it sets the poultry share of the
    // mix.
    v.amtToBuy = 2044;  // poultry
    Apply(storage, v);
    storage.AddAnimalGroup({"Cows", "Dairy Cow", 100, 100, 25, 25, 25, 25, 0, 1, 1400, 80});     // keeps 2044
    storage.SetSummaryAnimalGroupData("Cows", {"Cows", "Dairy Cow", 300, 100, 25, 25, 25, 25});  // 6132
    // 9999 is stored as the group's production, but no amount below uses it.
    storage.SetAnimalGroupSolidManureProdData("Cows", 1400, 80, 9999);

    SeasonAmounts amounts{};
    storage.CalcAmountProducedEachSeason(amounts);
    // Each season holds a quarter of 6132 from the 300 cows plus a quarter of 2044 bought: 1533 +
    // 511.
    for (double amount : amounts) EXPECT_NEAR(amount, 1533 + 511, 1e-9);
    std::string units;
    double bought = 0, sold = 0;
    storage.GetProductionData(amounts, bought, sold, units);
    for (double amount : amounts) EXPECT_NEAR(amount, 1533, 1e-9);
    EXPECT_NEAR(storage.CalcAnnualProduction(), 6132, 1e-9);
    EXPECT_NEAR(storage.CalcTotalAnnualProduction(), 6132 + 2044, 1e-9);
    SetPlanSpan(2005, "Spring", 2005, "Winter");
    EXPECT_NEAR(storage.CalcTotalProduction(), 6132 + 2044, 1e-9);
    double dairy = 0, beef = 0, swine = 0, poultry = 0, other = 0;
    storage.CalcAnimalFractions(dairy, beef, swine, poultry, other);
    // Fractions follow the computed amounts: 6132 of 8176 is 0.75 and 2044 of 8176 is 0.25.
    EXPECT_DOUBLE_EQ(dairy, 0.75);
    EXPECT_DOUBLE_EQ(poultry, 0.25);
    // None of these calculations wrote back to the group, which still reports the 9999 set before
    // them.
    EXPECT_EQ(storage.GetAnimalGroupData("Cows").annualProduction, 9999);

    // The storage data the editor shows keeps each group's production anew.
    EXPECT_NEAR(storage.GetStorageInfo().annualProduction, 6132 + 2044, 1e-9);
    // GetStorageInfo, unlike the calculations, stores each group's production again, so the group
    // then reports 6132.
    EXPECT_NEAR(storage.GetAnimalGroupData("Cows").annualProduction, 6132, 1e-9);
}

TEST_F(ManureStorageTest, FactorsAndLevelLimits) {
    struct Case {
        const char* storageType;
        double factor;
    };
    // The NPE factor matches the storage type exactly: "Lagoon" gives 0.9 and "Pit" 0.3, while
    // "lagoon" and "None" give 0.
    for (const Case& c : {Case{"Lagoon", 0.9}, Case{"Pit", 0.3}, Case{"lagoon", 0}, Case{"None", 0}}) {
        CManureStorage storage;
        storage.SetOwner(testsupport::CurrentFarm());
        StorageValues v;
        v.storageType = c.storageType;
        v.feedlotPctPaved = 40;
        Apply(storage, v);
        EXPECT_EQ(storage.LookupNPEfactor(), c.factor) << c.storageType;
        // With 40 % paved the runoff factor is 0.39 whatever the storage type.
        EXPECT_NEAR(storage.CalcFeedlotRunoffFactor(), 0.39, 1e-12);
    }

    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.capacity = 100;
    Apply(storage, v);
    // A level is kept between 0 and the capacity of 100: -5 rises to 0, 150 drops to 100, and the
    // bounds themselves pass unchanged.
    for (const auto& [given, kept] : {std::pair{-5.0, 0.0}, {10.0, 10.0}, {0.0, 0.0}, {100.0, 100.0}, {150.0, 100.0}}) {
        double level = given;
        storage.ApplyMinMaxToLevel(level);
        EXPECT_EQ(level, kept) << given;
    }
}

TEST_F(ManureStorageTest, UnknownManureTypeHasNoUnits) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.manureType = "Slurry Plus";
    Apply(storage, v);
    SeasonAmounts amounts{};
    double bought = 0, sold = 0;
    std::string units = "kept";
    // An unknown manure type fails with a message naming it, and the units argument keeps what it
    // held before the call.
    EXPECT_THAT(MessageOf([&] { storage.GetProductionData(amounts, bought, sold, units); }), HasSubstr("Slurry Plus"));
    EXPECT_EQ(units, "kept");
}

// Analyses and animal mix.

TEST_F(ManureStorageTest, AnalysisInForceAtADate) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    storage.AddManureTest(2005, "Fall", 20, 2, 3, 4);
    storage.AddManureTest(2004, "Spring", 10, 1, 2, 3);
    struct Case {
        std::int32_t year;
        const char* season;
        double tkn;
    };
    // The default analysis of a dry storage without groups is the dairy cow's.
    for (const Case& c : {Case{2005, "Summer", 10}, Case{2005, "Fall", 20}, Case{2010, "Winter", 20},
                          Case{2004, "Spring", 10}, Case{2003, "Winter", 10.5}}) {
        EXPECT_EQ(RecentTest(storage, c.year, c.season).tkn, c.tkn) << c.season << " " << c.year;
    }
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
    // GetLastTest returns the latest test by date; once all tests are purged it returns the
    // default analysis.
    storage.GetLastTest(tkn, nh4, p2o5, k2o);
    EXPECT_EQ(tkn, 20);
    storage.PurgeManureTests();
    storage.GetLastTest(tkn, nh4, p2o5, k2o);
    EXPECT_EQ(tkn, 10.5);
}

TEST_F(ManureStorageTest, DefaultAnalysisIsWeightedByTheGroupsProduction) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    AddGroupProducing(storage, "Cows", "Dairy Cow", 300);
    AddGroupProducing(storage, "Steers", "Beef Cattle", 100);
    // A group without a default test of this manure type is left out.
    AddGroupProducing(storage, "Sows", "Sow and Litter", 5000);
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
    std::string units;
    storage.CalcDefaultManureTest(tkn, nh4, p2o5, k2o, units);
    // Cows and steers are weighted by their production, 300 and 100 out of 400, so TKN is (3150 +
    // 1250) / 400 = 11; the sows' 5000 has no dry default test and does not enter the weights or
    // the divisor.
    EXPECT_DOUBLE_EQ(tkn, (300 * 10.5 + 100 * 12.5) / 400);  // 11
    EXPECT_DOUBLE_EQ(p2o5, (300 * 5.0 + 100 * 8.0) / 400);
    EXPECT_EQ(units, "lbs/ton");
}

TEST_F(ManureStorageTest, DefaultAnalysisFallsBackToTheDefaultAnimal) {
    struct Case {
        const char* what;
        const char* manureType;
        double amtToBuy;
        const char* purchased;
        double tkn;
        const char* units;
    };
    // Without groups the analysis comes from one default animal: the dairy cow, or the purchased
    // type when manure is bought; bought poultry into a lagoon has no default test, so all four
    // values come out 0, with the liquid units lbs/kgal.
    const Case cases[] = {
        {"nothing: dairy cow", "Dry", 0, "Poultry", 10.5, "lbs/ton"},
        {"bought poultry: pullet", "Dry", 5, "Poultry", 45, "lbs/ton"},
        {"bought beef: beef cattle", "Dry", 5, "Beef", 12.5, "lbs/ton"},
        {"lagoon: dairy cow", "Liquid Lagoon", 0, "Poultry", 7, "lbs/kgal"},
        {"no default test: zeros", "Liquid Lagoon", 5, "Poultry", 0, "lbs/kgal"},
    };
    for (const Case& c : cases) {
        CManureStorage storage;
        storage.SetOwner(testsupport::CurrentFarm());
        StorageValues v;
        v.manureType = c.manureType;
        v.amtToBuy = c.amtToBuy;
        v.purchasedType = c.purchased;
        Apply(storage, v);
        double tkn = -1, nh4 = 0, p2o5 = 0, k2o = 0;
        std::string units;
        storage.CalcDefaultManureTest(tkn, nh4, p2o5, k2o, units);
        EXPECT_EQ(tkn, c.tkn) << c.what;
        EXPECT_EQ(units, c.units) << c.what;
    }

    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.amtToBuy = 5;
    v.purchasedType = "Goat";
    Apply(storage, v);
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
    std::string units;
    // A purchased type that is not an animal type is refused with this sentence.
    EXPECT_EQ(RefusalOf([&] { storage.CalcDefaultManureTest(tkn, nh4, p2o5, k2o, units); }),
              "Goat is not recognized as an animal type.");
}

TEST_F(ManureStorageTest, AnimalMixAndPIndexType) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    StorageValues v;
    v.amtToBuy = 100;
    v.purchasedType = "Poultry";
    Apply(storage, v);
    AddGroupProducing(storage, "Cows", "Dairy Cow", 300);
    AddGroupProducing(storage, "Sows", "Sow and Litter", 100);

    double dairy = 0, beef = 0, swine = 0, poultry = 0, other = 0;
    // Shares come from 300 for the cows, 100 for the sows and 100 bought as poultry, out of 500:
    // 0.6, 0.2 and 0.2.
    storage.CalcAnimalFractions(dairy, beef, swine, poultry, other);
    EXPECT_DOUBLE_EQ(dairy, 0.6);
    EXPECT_DOUBLE_EQ(swine, 0.2);
    EXPECT_DOUBLE_EQ(poultry, 0.2);
    EXPECT_EQ(beef + other, 0);
    std::vector<std::string> types;
    std::vector<double> fractions;
    std::int32_t count = 0;
    // Only types with a share are listed, in the order dairy, swine, poultry, so beef and other do
    // not appear.
    storage.CalcAnimalTypeMix(types, fractions, count);
    EXPECT_EQ(count, 3);
    EXPECT_THAT(types, ElementsAre("Dairy", "Swine", "Poultry"));
    EXPECT_THAT(fractions, ElementsAre(testing::DoubleEq(0.6), testing::DoubleEq(0.2), testing::DoubleEq(0.2)));
    // Dairy has the largest share, so the P index type is dairy-or-beef and the default animal
    // type is "Dairy".
    EXPECT_EQ(storage.GetPIFertilizerType(), PIndex::kFertDairyOrBeef);
    EXPECT_EQ(storage.GetDefaultAnimalType(), "Dairy");
}

TEST_F(ManureStorageTest, PIndexTypeByTheLargestShare) {
    struct Case {
        const char* what;
        double dairy, swine, bought;  // bought manure is poultry
        double alum;
        PIndex::PIndexFertilizerType type;
    };
    // The largest share picks the type, and a tie between ruminant and poultry gives kFertOther;
    // with poultry largest, an alum ratio of 0.39 counts as none, 0.5 as low and 0.7 as high.
    const Case cases[] = {
        {"ruminant first", 60, 20, 20, 0, PIndex::kFertDairyOrBeef},
        {"tie of ruminant and poultry", 40, 20, 40, 0, PIndex::kFertOther},
        {"swine first", 10, 60, 30, 0, PIndex::kFertOther},
        {"poultry, no alum", 20, 20, 60, 0.39, PIndex::kFertPoultryNoAlum},
        {"poultry, low alum", 20, 20, 60, 0.5, PIndex::kFertLowAlumPoultry},
        {"poultry, high alum", 20, 20, 60, 0.7, PIndex::kFertHighAlumPoultry},
        {"nothing at all", 0, 0, 0, 0, PIndex::kFertOther},
    };
    for (const Case& c : cases) {
        CManureStorage storage;
        storage.SetOwner(testsupport::CurrentFarm());
        StorageValues v;
        v.amtToBuy = c.bought;
        v.alumPRatio = c.alum;
        Apply(storage, v);
        if (c.dairy > 0) AddGroupProducing(storage, "Cows", "Dairy Cow", c.dairy);
        if (c.swine > 0) AddGroupProducing(storage, "Sows", "Sow and Litter", c.swine);
        EXPECT_EQ(storage.GetPIFertilizerType(), c.type) << c.what;
    }

    // With nothing produced or bought the mix is all "Other".
    CManureStorage empty;
    std::vector<std::string> types;
    std::vector<double> fractions;
    std::int32_t count = 0;
    empty.CalcAnimalTypeMix(types, fractions, count);
    EXPECT_THAT(types, ElementsAre("Other"));
    EXPECT_THAT(fractions, ElementsAre(1.0));

    CManureStorage odd;
    StorageValues v;
    v.amtToBuy = 5;
    v.purchasedType = "Goat";
    Apply(odd, v);
    // Here an unknown purchased type is refused with a sentence of its own, unlike the one from
    // CalcDefaultManureTest.
    EXPECT_EQ(RefusalOf([&] { odd.CalcAnimalTypeMix(types, fractions, count); }),
              "Failed to recognize Goat as a manure source.");
}

TEST_F(ManureStorageTest, AppliedNutrientsWeightTheNitrogenByTheMix) {
    CManureStorage storage;
    storage.SetOwner(testsupport::CurrentFarm());
    storage.AddManureTest(2006, "Spring", 10, 4, 5, 10);
    AddGroupProducing(storage, "Cows", "Dairy Cow", 100);
    double n = 0, p2o5 = 0, k2o = 0;
    // The rate of 2 doubles each value: P2O5 5 × 2 = 10 and K2O 10 × 2 = 20.
    storage.CalcAppliedNPK(2006, "Summer", "Broadcast w/ incorporation immediate", 2, n, p2o5, k2o);
    EXPECT_DOUBLE_EQ(p2o5, 10);
    EXPECT_DOUBLE_EQ(k2o, 20);
    // TKN 10 less NH4 4 leaves 6 of organic nitrogen, so N is 0.8 × 4 × 2 = 6.4 from ammonium plus
    // 6 × 0.35 × 2 from the organic part.
    EXPECT_DOUBLE_EQ(n, 0.8 * 4 * 2 + 6 * 0.35 * 2);  // ammonium + organic of dairy manure

    // Half of it bought poultry manure.
    StorageValues v;
    v.amtToBuy = 100;
    // Apply leaves the tests and groups in place; 100 bought against the cows' 100 makes the mix
    // half dairy and half poultry.
    Apply(storage, v);
    storage.CalcAppliedNPK(2006, "Summer", "Broadcast w/ incorporation immediate", 2, n, p2o5, k2o);
    // The ammonium part stays 6.4 for both halves, while the organic part uses 0.35 for dairy and
    // 0.55 for poultry.
    EXPECT_DOUBLE_EQ(n, 0.5 * (6.4 + 6 * 0.35 * 2) + 0.5 * (6.4 + 6 * 0.55 * 2));

    // The gateway's sentence is what the user sees.
    EXPECT_EQ(MessageOf([&] { storage.CalcAppliedNPK(2006, "Summer", "Dropped from a plane", 2, n, p2o5, k2o); }),
              "There is no ammonium availability coeficient in the manures database for Dropped from a plane/Dry.");
}

TEST_F(ManureStorageTest, UnitNitrogenAndReportNutrients) {
    auto added = std::make_unique<CManureStorage>();
    StorageValues v;
    Apply(*added, v);
    // The farm owns the storage from here on, so it is reached again through the farm by its name,
    // "Barn Pit".
    Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(added));
    CManureStorage& storage = *Globals::g_curPlan->GetFarm().GetManureStorage(v.name);
    storage.AddManureTest(2006, "Spring", 10, 4, 5, 10);
    AddGroupProducing(storage, "Cows", "Dairy Cow", 100);

    double n = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    // The storage is reached by its name through its farm's plan: one the
    // farm does not hold is not found there.
    CManureStorage outside;
    outside.SetOwner(testsupport::CurrentFarm());
    v.name = "Outside Pit";
    Apply(outside, v);
    EXPECT_EQ(MessageOf([&] { outside.CalcUnitNitrogen(2006, "Winter", "anything", n, r1, r2, r3, r4); }),
              "Outside Pit is not defined in the farm.");

    // With "anything" as the method, the result equals the nutrients worked out for dry dairy
    // manure with late incorporation in Winter at a rate of 1.0.
    storage.CalcUnitNitrogen(2006, "Winter", "anything", n, r1, r2, r3, r4);
    ManureNutrients expected;
    const std::string late = "Incorporated after 7 days or no incorporation";
    ASSERT_TRUE(Values::CalcNutrientsFromManure("Dairy", {"Dry", late, "Winter", 1.0, {10, 4, 5, 10}}, expected));
    EXPECT_DOUBLE_EQ(n, expected.n);
    EXPECT_DOUBLE_EQ(r1, expected.residual1);
    EXPECT_DOUBLE_EQ(r4, expected.residual4);
    EXPECT_GT(r1, 0);

    // Immediate N uses 0.8 for ammonium and late N uses 0.35, both with 6 × 0.35 for the organic
    // part; P2O5 and K2O are the analysis values, and the residuals match the late-incorporation
    // Spring figures.
    const ManureReportNutrients report = storage.CalcManureReportNutrients({10, 4, 5, 10});
    EXPECT_DOUBLE_EQ(report.immediateN, 0.8 * 4 + 6 * 0.35);
    EXPECT_DOUBLE_EQ(report.lateN, 0.35 * 4 + 6 * 0.35);
    EXPECT_DOUBLE_EQ(report.immediateP2O5, 5);
    EXPECT_DOUBLE_EQ(report.lateK2O, 10);
    ASSERT_TRUE(Values::CalcNutrientsFromManure("Dairy", {"Dry", late, "Spring", 1.0, {10, 4, 5, 10}}, expected));
    EXPECT_DOUBLE_EQ(report.residual1, expected.residual1);
    EXPECT_DOUBLE_EQ(report.residual3, expected.residual3);
}

TEST_F(ManureStorageTest, EachRecalculationWorksTheAnimalMixOutAgain) {
    auto owned = std::make_unique<CManureStorage>();
    Apply(*owned, StorageValues{});
    owned->AddAnimalGroup({"Cows", "Dairy Cow", 100, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    owned->AddManureTest(2006, "Spring", 10, 4, 5, 10);
    // The reference stays valid after the move, because moving the unique_ptr hands the same
    // object to the farm.
    CManureStorage& storage = *owned;
    Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(owned));
    auto field = std::make_unique<CField>();
    field->SetOwner(testsupport::CurrentFarm());
    field->InitNewFieldData("Home Farm", "2006 Plan", "F1", "T1", "Tidemoor", {});
    field->AddManureApp(2006, "Summer", "Barn Pit", "Incorporated within 24 hours", 10);
    // The reference to the application is taken before the field is moved into the farm, which
    // keeps the same field and its applications.
    const CManureApp& app = *field->GetSeasonPlan(2006, "Summer")->ManureApps().front();
    Globals::g_curPlan->GetFarm().AddField(std::move(field));
    const auto appliedN = [&] {
        double n = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0;
        app.GetNValues(n, r1, r2, r3, r4);
        return n;
    };
    const auto mix = [&] {
        std::vector<std::string> types;
        std::vector<double> fractions;
        std::int32_t count = 0;
        storage.CalcAnimalTypeMix(types, fractions, count);
        return types;
    };

    // The first recalculation gives the N of a storage holding only dairy manure.
    Globals::g_curPlan->CalcAllNutrientsAndBalances();
    const double dairyOnly = appliedN();
    // Hens come into the storage: the next recalculation uses the new mix,
    // as the application worked out on its own does.
    storage.AddAnimalGroup({"Hens", "Layer", 5000, 100, 25, 25, 25, 25, 0, 1, 4, 0.06});
    Globals::g_curPlan->CalcAllNutrientsAndBalances();
    EXPECT_NE(appliedN(), dairyOnly);
    CManureApp alone;
    alone.SetData("Barn Pit", "Incorporated within 24 hours", 10);
    // A stand-alone application with the same storage, method and rate, computed against the plan
    // directly, must give the same N as the one the recalculation filled in.
    alone.CalcNPK(*Globals::g_curPlan, 2006, "Summer");
    double n = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    alone.GetNValues(n, r1, r2, r3, r4);
    EXPECT_EQ(appliedN(), n);

    // Within one recalculation the mix is worked out once.
    {
        // While this scope lives, the mix computed first is reused, so removing the hens does not
        // change it until the scope ends and the next call computes it again.
        const CRecalcScope recalc;
        EXPECT_THAT(mix(), ElementsAre("Dairy", "Poultry"));
        storage.RemoveAnimalGroup("Hens");
        EXPECT_THAT(mix(), ElementsAre("Dairy", "Poultry"));
    }
    EXPECT_THAT(mix(), ElementsAre("Dairy"));
}
