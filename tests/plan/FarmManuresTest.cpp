/*
 * Tests how a farm keeps its animal manure storages and how it sums livestock, manure, acreage and
 * crops over its storages and fields. Each test works on the farm held by Globals::g_curPlan,
 * builds storages and fields with the small helpers below, and hands ownership to the farm with
 * std::move. Results are checked in three ways: through the farm's query methods, through refusal
 * texts captured by RefusalOf or MessageOf, and through the user message left in g_logFile, which
 * tests reset before the call expected to fail. The last test saves a farm record, reads it back
 * and saves it again to show that the file round-trips byte for byte.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"
#include "support/SamplePlans.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/FieldsByTract.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::RefusalOf;

namespace {

class FarmManuresTest : public testsupport::ModelTest {
protected:
    // Every test reaches the farm through the current plan, so tracts and fields added via
    // g_curPlan and via Farm() land in the same farm.
    CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }

    // A storage of the given name; npe gives it npe / 4 a season.
    static std::unique_ptr<CManureStorage> Storage(const std::string& name, const std::string& manureType = "Dry",
                                                   double npe = 0, double amtToSell = 0, double amtToBuy = 0) {
        auto storage = std::make_unique<CManureStorage>();
        // Only the name, manure type, NPE and the amounts to sell and buy vary. The manure type
        // decides whether a storage counts as liquid or solid, as the unit and balance tests show.
        storage->SetData({name, "Pit", manureType, 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, npe, amtToSell,
                          amtToBuy, "Poultry", 0});
        return storage;
    }
    // Builds a field with separate total and usable acres. The summaries below tell the two apart:
    // crop acreage uses total acres, while N-based acres and crops at a date use usable acres.
    static std::unique_ptr<CField> Field(const std::string& tract, const std::string& name, double acres,
                                         double usableAcres, const std::string& county = "Tidemoor") {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2006 Plan", name, tract, county, {});
        // SetData runs after InitNewFieldData and supplies the acreage, which InitNewFieldData is
        // not given.
        field->SetData({.fieldName = name,
                        .fieldNumber = "0",
                        .farmName = "Home Farm",
                        .planName = "2006 Plan",
                        .tractName = tract,
                        .location = county,
                        .acres = acres,
                        .usableAcres = usableAcres,
                        .artificiallyDrained = false,
                        .floodPlain = false,
                        .adjacentToWaterways = false,
                        .irrigated = false,
                        .sinkHoles = false,
                        .prevManure = {},
                        .prevCropName = "None",
                        .prevCropLegumePct = 0,
                        .prevCropTillage = "Tilled"});
        return field;
    }
    static void Plant(CField& field, const std::string& crop, std::int32_t plantYear, const std::string& plantSeason,
                      std::int32_t harvestYear, const std::string& harvestSeason) {
        // Adds one crop spanning the given planting and harvest dates to the field's rotation.
        field.Rotation().AddSingleCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, crop, "Conventional", 100, 0, 0, 0, 0, false}, 0});
    }
    std::vector<std::string> ManureNames() {
        std::vector<std::string> names;
        std::int32_t count = 0;
        Farm().GetManureNames(names, count);
        // GetManureNames reports through an out list and a count; a zero count yields an empty
        // vector whatever the list holds.
        return count > 0 ? names : std::vector<std::string>{};
    }
};

}  // namespace

TEST_F(FarmManuresTest, StorageNamesAreUniqueAndTheFarmsClimateIsGiven) {
    // The farm's county must have climate data before a storage is added, since the storage's
    // precipitation and evaporation come from it; the next test covers a county without data.
    Farm().SetUserEnteredData({"Home Farm", "2006 Plan", "Tidemoor", "0", false, false, false, false, false, 0, 0, 17});
    Farm().AddAnimalManure(Storage("Pit"));
    EXPECT_EQ(RefusalOf([&] { Farm().AddAnimalManure(Storage("Pit")); }),
              "There is already an animal manure named Pit defined for the farm. The new manure needs a different "
              "name.");
    // These names differ from Pit only by case or a trailing space and are accepted, so the
    // duplicate check compares names exactly.
    Farm().AddAnimalManure(Storage("pit"));
    Farm().AddAnimalManure(Storage("Pit "));
    EXPECT_THAT(ManureNames(), ElementsAre("Pit", "pit", "Pit "));
    EXPECT_EQ(Farm().GetNumManures(), 3);

    std::string storageType;
    double area = 0, paved = 0, precip = 0, evap = 0, runoff = 0, npe = 0, surface = 0;
    // The climate figures read back here come from the farm's county, Tidemoor, not from anything
    // set on the storage.
    Farm().GetManureStorage("pit")->GetRunoffAndNPEInfo(storageType, area, paved, precip, evap, runoff, npe, surface);
    EXPECT_EQ(precip, 45);
    EXPECT_EQ(evap, 36);
    // Both look-ups return the same storage. Matching is exact, so PIT finds nothing, and an
    // unknown name gives nullptr rather than a failure.
    EXPECT_EQ(Farm().GetAnimalManure("Pit"), Farm().GetManureStorage("Pit"));
    EXPECT_EQ(Farm().GetManureStorage("PIT"), nullptr);
    EXPECT_EQ(Farm().GetAnimalManure("Barn"), nullptr);
}

TEST_F(FarmManuresTest, FailedClimateLookUpAddsNothing) {
    Farm().SetUserEnteredData({"Home Farm", "2006 Plan", "Nowhere", "0", false, false, false, false, false, 0, 0, 17});
    g_logFile.ResetUserMessage();
    // Nowhere has no climate data, so AddAnimalManure throws, logs the user message and keeps no
    // storage.
    EXPECT_THROW(Farm().AddAnimalManure(Storage("Pit")), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "There is no data for Nowhere county  in the Values database.");
    EXPECT_EQ(Farm().GetNumManures(), 0);
    EXPECT_TRUE(ManureNames().empty());
}

TEST_F(FarmManuresTest, RemovingAndPurgingStorages) {
    Farm().AddAnimalManure(Storage("A"));
    Farm().AddAnimalManure(Storage("B"));
    Farm().AddAnimalManure(Storage("C"));
    // An unknown name is refused; removing B keeps A and C in their order.
    EXPECT_EQ(RefusalOf([&] { Farm().RemoveManureStore("D"); }), "D is not defined in this farm.");
    Farm().RemoveManureStore("B");
    EXPECT_THAT(ManureNames(), ElementsAre("A", "C"));
    EXPECT_TRUE(Farm().DeleteList().empty()) << "a storage leaves no trace in the delete list";
    // Purging empties the storage list and, like a single removal, adds nothing to the delete
    // list.
    Farm().PurgeManureStores();
    EXPECT_EQ(Farm().GetNumManures(), 0);
    EXPECT_TRUE(Farm().DeleteList().empty());
}

TEST_F(FarmManuresTest, ARenameKeepsNamesUniqueAndApplicationsTheirSource) {
    Farm().AddAnimalManure(Storage("A"));
    Farm().AddAnimalManure(Storage("B"));
    Globals::g_curPlan->AddTract("T1", "", "", "", "", 0);
    std::unique_ptr<CField> field = Field("T1", "F1", 10, 10);
    CField& f1 = *field;
    Globals::g_curPlan->AddField(std::move(field));
    // F1 applies manure B in Spring 2006. That application pins B's name, while A, with no
    // applications, may take any name not in use.
    f1.AddManureApp(2006, "Spring", "B", "Incorporated after 7 days or no incorporation", 2);

    // Keeping the same name passes for both storages, even for B, which has applications.
    Farm().CheckManureRename("A", "A");
    Farm().CheckManureRename("A", "Stack");
    Farm().CheckManureRename("B", "B");
    // Renaming A onto B is refused as a duplicate. Renaming B is refused because F1 still applies
    // B.
    EXPECT_EQ(testsupport::MessageOf([&] { Farm().CheckManureRename("A", "B"); }),
              "There is already an animal manure named B defined for the farm. The new manure needs a different name.");
    EXPECT_EQ(testsupport::MessageOf([&] { Farm().CheckManureRename("B", "Lagoon"); }),
              "Manure B cannot be removed while the plan includes applications of this manure. Remove all manure "
              "applications using this manure first.");
}

TEST_F(FarmManuresTest, SourceKindAndUnits) {
    Farm().AddAnimalManure(Storage("Lagoon", "Liquid Lagoon"));
    Farm().AddAnimalManure(Storage("Stack"));
    // A Liquid Lagoon storage is measured in kgals and the Dry storage in tons.
    EXPECT_EQ(Farm().IDManureOrBiosolid("Lagoon"), kManureSource);
    EXPECT_EQ(Farm().GetUnitsForManureOrBiosolid("Lagoon"), "kgals");
    EXPECT_EQ(Farm().GetUnitsForManureOrBiosolid("Stack"), "tons");
    // The two look-ups refuse an unknown name with different texts.
    EXPECT_EQ(RefusalOf([&] { Farm().IDManureOrBiosolid("Sludge"); }), "Sludge is not a manure store or biosolid.");
    EXPECT_EQ(RefusalOf([&] { Farm().GetUnitsForManureOrBiosolid("Sludge"); }), "Sludge is not defined in the farm.");
    // GetAllManures keeps insertion order, so Lagoon comes first.
    const auto all = Farm().GetAllManures();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->GetName(), "Lagoon");
}

TEST_F(FarmManuresTest, CloneCopiesTheStorages) {
    auto storage = Storage("Stack");
    storage->AddAnimalGroup({"Cows", "Dairy Cow", 10, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    Farm().AddAnimalManure(std::move(storage));
    // Clone copies each storage with its animal groups. Emptying and removing the copy's storage
    // leaves the original storage and its one group in place.
    const auto copy = Farm().Clone();
    ASSERT_EQ(copy->GetNumManures(), 1);
    CManureStorage* copied = copy->GetManureStorage("Stack");
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, Farm().GetManureStorage("Stack"));
    copied->RemoveAllAnimalGroups();
    copy->RemoveManureStore("Stack");
    EXPECT_EQ(Farm().GetNumManures(), 1);
    EXPECT_EQ(Farm().GetManureStorage("Stack")->GetAnimalGroups().size(), 1u);
}

TEST_F(FarmManuresTest, EmptyFarmSummaries) {
    // Outputs start at -1 or hold a placeholder, so the test shows the calls write zeros.
    std::int32_t beef = -1, dairy = -1, poultry = -1, swine = -1, other = -1;
    Globals::g_curPlan->GetLivestockSummary(beef, dairy, poultry, swine, other);
    EXPECT_EQ(beef + dairy + poultry + swine + other, 0);
    std::vector<std::string> animals{"kept"};
    std::vector<std::int32_t> numbers;
    std::int32_t count = -1;
    Farm().GetConfinedAnimalSummary(animals, numbers, count);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(Farm().HasPoultry());
    // With no storages, every liquid and solid figure of the balance is zero.
    const ManureBalance m = Farm().CalcLiquidAndSolidManureBalance();
    for (double v : {m.liquidProduced, m.liquidPurchased, m.liquidSold, m.liquidUsed, m.liquidBalance, m.solidProduced,
                     m.solidPurchased, m.solidSold, m.solidUsed, m.solidBalance}) {
        EXPECT_EQ(v, 0);
    }
    double crop = -1, hay = -1, pasture = -1, otherAcres = -1;
    Globals::g_curPlan->GetAcreageSummary(crop, hay, pasture, otherAcres);
    EXPECT_EQ(crop + hay + pasture + otherAcres, 0);
    std::vector<std::string> codes{"kept"};
    // With no tracts, GetWatershedCodes sets the count to zero and leaves the list as it was.
    Globals::g_curPlan->GetWatershedCodes(codes, count);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(codes, ElementsAre("kept"));
}

TEST_F(FarmManuresTest, LivestockAndConfinedAnimalsOverTheStorages) {
    auto a = Storage("A");
    // The livestock summary adds head counts by category: dairy 50 + 70 = 120. The confined
    // summary counts Barn 1 as 25 of its 50 head, matching 50 × 50 / 100. Groups whose second
    // figure is 100 keep their full counts.
    a->AddAnimalGroup({"Barn 1", "Dairy Cow", 50, 50, 25, 25, 25, 25, 0, 1, 1400, 80});
    a->AddAnimalGroup({"Hens", "Layer", 1000, 100, 25, 25, 25, 25, 0, 1, 4, 20});
    auto b = Storage("B");
    b->AddAnimalGroup({"Barn 2", "Dairy Cow", 70, 100, 25, 25, 25, 25, 0, 1, 1400, 80});
    b->AddAnimalGroup({"Steers", "Beef Cattle", 30, 100, 25, 25, 25, 25, 0, 1, 1000, 60});
    Farm().AddAnimalManure(std::move(a));
    Farm().AddAnimalManure(std::move(b));

    std::int32_t beef = 0, dairy = 0, poultry = 0, swine = 0, other = 0;
    Globals::g_curPlan->GetLivestockSummary(beef, dairy, poultry, swine, other);
    EXPECT_EQ(beef, 30);
    EXPECT_EQ(dairy, 120);
    EXPECT_EQ(poultry, 1000);
    EXPECT_EQ(swine + other, 0);

    std::vector<std::string> animals;
    std::vector<std::int32_t> numbers;
    std::int32_t count = 0;
    Farm().GetConfinedAnimalSummary(animals, numbers, count);
    EXPECT_EQ(count, 3);
    // Each animal type appears once, in first-seen order, and the two dairy groups merge into 25 +
    // 70.
    EXPECT_THAT(animals, ElementsAre("Dairy Cow", "Layer", "Beef Cattle"));
    EXPECT_THAT(numbers, ElementsAre(25 + 70, 1000, 30));
    EXPECT_TRUE(Farm().HasPoultry());
}

TEST_F(FarmManuresTest, LivestockTotalBeyondTheIntegerRangeFails) {
    auto a = Storage("A");
    // Two groups of 2,000,000,000 layers sum to 4,000,000,000, beyond the 2,147,483,647 an int32
    // holds. The summary throws and poultry keeps its 0, since the out value is not written.
    a->AddAnimalGroup({"Hens", "Layer", 2000000000, 100, 25, 25, 25, 25, 0, 1, 4, 20});
    auto b = Storage("B");
    b->AddAnimalGroup({"Hens", "Layer", 2000000000, 100, 25, 25, 25, 25, 0, 1, 4, 20});
    Farm().AddAnimalManure(std::move(a));
    Farm().AddAnimalManure(std::move(b));
    std::int32_t beef = 0, dairy = 0, poultry = 0, swine = 0, other = 0;
    EXPECT_THROW(Farm().GetLivestockSummary(beef, dairy, poultry, swine, other), RunTimeError);
    EXPECT_EQ(poultry, 0);
}

TEST_F(FarmManuresTest, ManureBalanceKeepsLiquidAndSolidApart) {
    // For each kind, balance = produced + purchased − sold − used. Liquid gives 40 + 10 − 5 − 0 =
    // 45 and solid gives 100 + 20 − 30 − 0 = 90. Sold and purchased come straight from each
    // storage's amounts to sell and to buy.
    Farm().AddAnimalManure(Storage("Lagoon", "Liquid Slurry", 40, 5, 10));
    auto stack = Storage("Stack", "Dry", 0, 30, 20);
    stack->AddAnimalGroup({"Hens", "Layer", 10000, 100, 25, 25, 25, 25, 0, 1, 1, 10});  // 100 tons a year
    Farm().AddAnimalManure(std::move(stack));
    const ManureBalance m = Farm().CalcLiquidAndSolidManureBalance();
    EXPECT_DOUBLE_EQ(m.liquidProduced, 40);
    EXPECT_EQ(m.liquidPurchased, 10);
    EXPECT_EQ(m.liquidSold, 5);
    EXPECT_EQ(m.liquidUsed, 0);
    EXPECT_DOUBLE_EQ(m.liquidBalance, 45);
    EXPECT_DOUBLE_EQ(m.solidProduced, 100);
    EXPECT_EQ(m.solidPurchased, 20);
    EXPECT_EQ(m.solidSold, 30);
    EXPECT_EQ(m.solidUsed, 0);
    EXPECT_DOUBLE_EQ(m.solidBalance, 90);
}

TEST_F(FarmManuresTest, ExcessManureIsTheProductionOverThePlan) {
    Farm().AddAnimalManure(Storage("Lagoon", "Liquid Slurry", 40));  // 10 a season
    // Spring 2006 to Fall 2008: 11 seasons.
    EXPECT_DOUBLE_EQ(Farm().CalcExcessManure("Lagoon"), 110);
    g_logFile.ResetUserMessage();
    // An unknown storage throws and logs the not-defined message.
    EXPECT_THROW(Farm().CalcExcessManure("Ghost"), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "Ghost is not defined in the farm.");
}

TEST_F(FarmManuresTest, WatershedCodesAndCountiesEachOnce) {
    // T1 and T3 share watershed A, so each code is listed once, in first-seen order: A, B.
    Farm().AddTract("T1", "1", "Tidemoor", "A", "me", 2);
    Farm().AddTract("T2", "2", "Tidemoor", "B", "me", 2);
    Farm().AddTract("T3", "3", "Tidemoor", "A", "me", 2);
    std::vector<std::string> codes;
    std::int32_t count = 0;
    Globals::g_curPlan->GetWatershedCodes(codes, count);
    EXPECT_EQ(count, 2);
    EXPECT_THAT(codes, ElementsAre("A", "B"));

    // Counties come from the fields rather than the tracts. F2 alone lies in Quarrystone, and
    // Tidemoor is listed once for F1 and F3.
    Farm().AddField(Field("T1", "F1", 10, 9));
    Farm().AddField(Field("T2", "F2", 10, 9, "Quarrystone"));
    Farm().AddField(Field("T3", "F3", 10, 9));
    std::vector<std::string> counties;
    Globals::g_curPlan->GetCounties(counties, count);
    EXPECT_EQ(count, 2);
    EXPECT_THAT(counties, ElementsAre("Tidemoor", "Quarrystone"));
}

TEST_F(FarmManuresTest, AcreageCountsEachChildFieldOnceInItsOwnTract) {
    // Crop acreage uses total acres, so F1 counts 10, not its 9 usable. Each child field counts
    // once, in its own tract. Hay gets C1's 4 acres in T1. Pasture gets C2's 3 plus F2's 5, which
    // is 8, all in T2, even though C2's parent lies in T1.
    auto parent = Field("T1", "F1", 10, 9);
    Plant(*parent, "Corn (grain)", 2006, "Spring", 2006, "Fall");
    auto sameTract = Field("T1", "C1", 4, 4);
    Plant(*sameTract, "Alfalfa (hay), maint.", 2006, "Spring", 2007, "Spring");
    auto otherTract = Field("T2", "C2", 3, 3);
    Plant(*otherTract, "Bermudagrass pasture, maint.", 2006, "Spring", 2007, "Spring");
    testsupport::AddChildField(*parent, std::move(sameTract));
    testsupport::AddChildField(*parent, std::move(otherTract));
    Farm().AddField(std::move(parent));
    auto second = Field("T2", "F2", 5, 5);
    Plant(*second, "Bermudagrass pasture, maint.", 2006, "Spring", 2007, "Spring");
    Farm().AddField(std::move(second));

    double crop = 0, hay = 0, pasture = 0, other = 0;
    Globals::g_curPlan->GetAcreageSummary(crop, hay, pasture, other);
    EXPECT_EQ(crop, 10);
    EXPECT_EQ(hay, 4);
    EXPECT_EQ(pasture, 8);
    EXPECT_EQ(other, 0);

    // Asked tract by tract, or from the fields grouped by tract once.
    const CFieldsByTract byTract(Farm());
    for (const bool grouped : {false, true}) {
        auto summary = [&](const std::string& tract) {
            if (grouped) {
                Farm().GetAcreageSummaryForTract(byTract, tract, crop, hay, pasture, other);
            } else {
                Farm().GetAcreageSummaryForTract(tract, crop, hay, pasture, other);
            }
        };
        summary("T1");
        EXPECT_EQ(crop, 10) << grouped;
        EXPECT_EQ(hay, 4) << "the child field once";
        EXPECT_EQ(pasture, 0) << "the child field of another tract is not counted here";
        summary("T2");
        EXPECT_EQ(crop, 0);
        EXPECT_EQ(hay, 0);
        EXPECT_EQ(pasture, 8) << grouped;
        // An unknown tract yields all zeros rather than a failure.
        summary("T9");
        EXPECT_EQ(crop + hay + pasture + other, 0);
    }
}

TEST_F(FarmManuresTest, CropsAtADateAndTheLastDateWithACrop) {
    std::int32_t year = 0;
    std::string season;
    Farm().AddField(Field("T1", "F1", 10, 9));
    // With no crop planted anywhere, the last date is 2006 Spring.
    Farm().GetLastDateWithCrop(year, season);
    EXPECT_EQ(year, 2006);
    EXPECT_EQ(season, "Spring");

    Plant(*Farm().GetField("T1", "F1"), "Corn (grain)", 2006, "Spring", 2006, "Fall");
    auto second = Field("T2", "F2", 5, 4);
    Plant(*second, "Wheat (grain)", 2007, "Fall", 2008, "Summer");
    Farm().AddField(std::move(second));
    // With wheat harvested in Summer 2008, this expectation fixes the last date at 2008 Spring.
    Farm().GetLastDateWithCrop(year, season);
    EXPECT_EQ(year, 2008);
    EXPECT_EQ(season, "Spring");

    // Every field gets an entry, in field order, and acres are the usable ones, 9 and 4. F2 has no
    // crop in Summer 2006, so its crop reads N/A and its balance text is empty.
    const std::vector<FieldCropAtDate> atDate = Farm().GetCropsAtDate(2006, "Summer");
    ASSERT_EQ(atDate.size(), 2u);
    std::vector<std::string> fields, tracts, crops;
    std::vector<double> acres;
    for (const FieldCropAtDate& entry : atDate) {
        fields.push_back(entry.fieldName);
        acres.push_back(entry.usableAcres);
        tracts.push_back(entry.tractName);
        crops.push_back(entry.season.cropName);
    }
    EXPECT_THAT(fields, ElementsAre("F1", "F2"));
    EXPECT_THAT(acres, ElementsAre(9, 4));
    EXPECT_THAT(tracts, ElementsAre("T1", "T2"));
    EXPECT_THAT(crops, ElementsAre("Corn (grain)", "N/A"));
    EXPECT_EQ(atDate[1].season.balanceText, "");
}

TEST_F(FarmManuresTest, NBasedAndSpecialtyCrops) {
    // Pumpkins must be in the user crop list before a rotation plants it.
    Globals::g_userCrops->AddCropToList("Pumpkins", "tons", 1.5);
    auto first = Field("T1", "F1", 12, 10);
    Plant(*first, "Pumpkins", 2006, "Spring", 2006, "Fall");
    Farm().AddField(std::move(first));
    auto second = Field("T1", "F2", 6, 5);
    Plant(*second, "Pumpkins", 2007, "Spring", 2007, "Fall");
    Plant(*second, "Corn (grain)", 2008, "Spring", 2008, "Fall");
    Farm().AddField(std::move(second));

    double nBased = -1, pBased = -1;
    // N-based acres sum usable acres: 10 + 5 = 15, although F2 grows both pumpkins and corn. No
    // field here counts as P-based.
    Farm().GetNBasedAndPBasedAcres(nBased, pBased);
    EXPECT_EQ(nBased, 15);
    EXPECT_EQ(pBased, 0);

    std::vector<std::string> names;
    std::int32_t count = 0;
    // Pumpkins grown on both fields is listed once.
    Farm().GetSpecialtyCropsUsed(names, count);
    EXPECT_EQ(count, 1);
    EXPECT_THAT(names, ElementsAre("Pumpkins"));
}

TEST_F(FarmManuresTest, CropGroupsPlantedEachOnce) {
    auto first = Field("T1", "F1", 12, 10);
    Plant(*first, "Corn (grain)", 2006, "Spring", 2006, "Fall");
    Plant(*first, "Soybeans (FS)", 2007, "Spring", 2007, "Fall");
    Farm().AddField(std::move(first));
    auto second = Field("T1", "F2", 6, 5);
    Plant(*second, "Soybeans (FS)", 2006, "Spring", 2006, "Fall");
    Plant(*second, "Corn (grain)", 2007, "Spring", 2007, "Fall");
    Plant(*second, "Corn (grain)", 2008, "Spring", 2008, "Fall");
    Farm().AddField(std::move(second));

    // GetCropGroupsPlanted replaces the list's old entry. Corn and soybeans grown on both fields
    // give two groups, each listed once.
    std::vector<std::string> groups{"left over"};
    std::int32_t count = -1;
    Farm().GetCropGroupsPlanted(groups, count);
    EXPECT_EQ(count, 2);
    EXPECT_THAT(groups, ElementsAre("Corn Grain", "Soybeans"));

    // A field adds only the groups the list does not hold yet.
    Farm().GetField("T1", "F1")->AddCropGroupsPlantedToList(groups, count);
    EXPECT_EQ(count, 2);
    groups = {"Soybeans", "Hay"};
    // F2 finds Soybeans already present and appends only Corn Grain, raising the count from 2 to
    // 3.
    Farm().GetField("T1", "F2")->AddCropGroupsPlantedToList(groups, count);
    EXPECT_EQ(count, 3);
    EXPECT_THAT(groups, ElementsAre("Soybeans", "Hay", "Corn Grain"));

    // A crop without a group fails with the crop's refusal and changes
    // nothing; the user sees the values database's own sentence.
    Globals::g_userCrops->AddCropToList("Pumpkins", "tons", 1.5);
    Plant(*Farm().GetField("T1", "F2"), "Pumpkins", 2009, "Spring", 2009, "Fall");
    // Removing Pumpkins from the crop list after planting it leaves a planted crop with no group.
    Globals::g_userCrops->RemoveCrop("Pumpkins");
    groups = {"kept"};
    count = 1;
    g_logFile.ResetUserMessage();
    try {
        Farm().GetCropGroupsPlanted(groups, count);
        ADD_FAILURE() << "no failure";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "There is no crop group in VALUEs for Pumpkins");
    }
    EXPECT_EQ(g_logFile.UserMessage(), "There is no data in the Values database for crop Pumpkins");
    // On failure, the out list and the count keep their prior values.
    EXPECT_THAT(groups, ElementsAre("kept"));
    EXPECT_EQ(count, 1);
}

TEST_F(FarmManuresTest, StoragesTravelWithTheFarmRecord) {
    auto storage = Storage("Lagoon", "Liquid Lagoon", 40, 5, 10);
    storage->AddAnimalGroup({"Sows", "Sow and Litter", 200, 100, 25, 25, 25, 25, 0, 1, 400, 5.2});
    storage->AddManureTest(2006, "Fall", 5.5, 4.5, 3, 6.5);
    Farm().AddAnimalManure(std::move(storage));
    Farm().AddAnimalManure(Storage("Stack"));
    // The saved record holds both storages, together with the lagoon's animal group and manure
    // test.
    const std::string path = testsupport::SaveRecord(Farm(), m_dir.File("farm.txt"));

    CFarm read;
    testsupport::LoadRecord(read, path);
    ASSERT_EQ(read.GetNumManures(), 2);
    const CManureStorage* lagoon = read.GetManureStorage("Lagoon");
    ASSERT_NE(lagoon, nullptr);
    EXPECT_EQ(lagoon->GetAnimalGroups().size(), 1u);
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
    lagoon->GetTestData(2006, "Fall", tkn, nh4, p2o5, k2o);
    EXPECT_EQ(tkn, 5.5);
    EXPECT_NE(read.GetManureStorage("Stack"), nullptr);

    const std::string again = testsupport::SaveRecord(read, m_dir.File("again.txt"));
    // Saving the loaded farm again gives the same bytes, so reading and writing lose nothing the
    // record holds.
    EXPECT_EQ(testsupport::ReadFileBytes(again), testsupport::ReadFileBytes(path));
}
