/*
 * Exercises CField through its public calls: default data, the 200 season-plan slots and how plan
 * dates fill them, soils and their delete list, county changes, child fields and cloning. Each
 * test builds its own field on the fixture's current farm. NewField sets up a Tidemoor field whose
 * plan span yields 11 season plans, and CountSeasonPlans probes every slot to count the ones that
 * are not null. Failures are read through FailureOf, and some tests also read the same text back
 * from g_logFile's user message.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/Plan.h"

#include <gmock/gmock.h>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::FailureOf;

namespace {

class FieldTest : public testsupport::ModelTest {
protected:
    // The owner is set before InitNewFieldData, as in every test here. The resulting field holds
    // season plans for Spring 2006 to Fall 2008, and the brace list fills its previous-manure
    // record.
    std::unique_ptr<CField> NewField() {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2006 Plan", "F1", "T1", "Tidemoor",
                                {"Dairy/Beef", 10, "rare (0-1x)", 9, 4, 5, 10});
        return field;
    }
    // Asks every year and season from Spring 1990 to Winter 2039, which is exactly the 50 x 4 =
    // 200 slots a field has. A wider range would throw, since GetSeasonPlan fails for 2040.
    static int CountSeasonPlans(const CField& field) {
        int count = 0;
        for (int year = 1990; year < 2040; ++year) {
            for (const char* season : {"Spring", "Summer", "Fall", "Winter"}) {
                if (field.GetSeasonPlan(year, season) != nullptr) ++count;
            }
        }
        return count;
    }
};

}  // namespace

// A field that is only given an owner, with no InitNewFieldData, has number "0" and N-based mode.
// It also has no acres or manure amounts, every site flag off, no previous crop, narrative id "-1"
// and no season plans.
TEST_F(FieldTest, NewFieldDefaults) {
    CField field;
    field.SetOwner(testsupport::CurrentFarm());
    const FieldData data = field.GetData();
    const PrevManureData& manure = data.prevManure;
    EXPECT_EQ(data.fieldNumber, "0");
    EXPECT_EQ(data.p2o5RemovalMode, "N-based");
    // The seven numbers are checked together as one sum of zero.
    EXPECT_EQ(data.acres + data.usableAcres + manure.rate + manure.tkn + manure.nh4 + manure.p2o5 + manure.k2o, 0);
    EXPECT_FALSE(data.artificiallyDrained || data.floodPlain || data.adjacentToWaterways || data.irrigated ||
                 data.sinkHoles);
    std::string prevCrop, tillage;
    // Preset to 1 so the check below shows that GetPreviousCropData writes 0 rather than leaving
    // the value alone.
    double legume = 1;
    field.GetPreviousCropData(prevCrop, legume, tillage);
    EXPECT_EQ(prevCrop, "None");
    EXPECT_EQ(legume, 0);
    EXPECT_EQ(tillage, "Tilled");
    EXPECT_EQ(field.GetNarrativeId(), "-1");
    EXPECT_EQ(CountSeasonPlans(field), 0);
}

// The slot index is (year - 1990) x 4 plus the season's place in Spring, Summer, Fall, Winter.
// Winter 2039 gives 49 x 4 + 3 = 199, Spring 2040 gives 200 and Winter 1989 gives -4 + 3 = -1, and
// both of the last two are rejected.
TEST_F(FieldTest, SlotsCoverSpring1990ToWinter2039) {
    CField field;
    field.SetOwner(testsupport::CurrentFarm());
    EXPECT_EQ(field.Applications().MakeSeasonPlan(1990, "Spring"), 0);
    EXPECT_EQ(field.Applications().MakeSeasonPlan(2039, "Winter"), 199);
    // The expected text has two spaces after "to" and must match character for character.
    EXPECT_EQ(FailureOf([&] { field.Applications().MakeSeasonPlan(2040, "Spring"); }),
              "2040, Spring converts to  an invalid index = 200");
    EXPECT_EQ(g_logFile.UserMessage(), "2040, Spring converts to  an invalid index = 200");
    EXPECT_EQ(FailureOf([&] { field.Applications().MakeSeasonPlan(1989, "Winter"); }),
              "1989, Winter converts to  an invalid index = -1");
    // Season names are matched case-sensitively, so "spring" is rejected.
    EXPECT_EQ(FailureOf([&] { field.Applications().MakeSeasonPlan(2006, "spring"); }),
              "spring is not a valid season String.");
    // A read out of range throws, while an in-range slot with no plan reads as null.
    EXPECT_THROW(field.GetSeasonPlan(2040, "Spring"), RunTimeError);
    EXPECT_EQ(field.GetSeasonPlan(2006, "Spring"), nullptr);
}

// Spring 2006 through Fall 2008 is 4 + 4 + 3 = 11 seasons.
TEST_F(FieldTest, NewFieldHasASeasonPlanForEveryPlanSeason) {
    auto field = NewField();
    EXPECT_EQ(CountSeasonPlans(*field), 11);  // Spring 2006 to Fall 2008
    std::int32_t year = 0;
    std::string season;
    field->GetSeasonPlan(2007, "Winter")->GetDate(year, season);
    EXPECT_EQ(year, 2007);
    EXPECT_EQ(season, "Winter");
    // Winter 2008 lies past the plan's last season, Fall 2008, so it has no plan.
    EXPECT_EQ(field->GetSeasonPlan(2008, "Winter"), nullptr);
}

// Spring 2005 to Fall 2009 covers 4 x 4 + 3 = 19 seasons, 8 more than before. The plan already at
// Summer 2007 stays the same object.
TEST_F(FieldTest, WideningThePlanAddsEmptySeasonPlansAndKeepsTheOthers) {
    auto field = NewField();
    CSeasonPlan* kept = field->GetSeasonPlan(2007, "Summer");
    field->AdjustPlanDates(2005, "Spring", 2009, "Fall");
    EXPECT_EQ(CountSeasonPlans(*field), 11 + 8);
    EXPECT_EQ(field->GetSeasonPlan(2007, "Summer"), kept);
    field->AdjustPlanDates(2007, "Spring", 2007, "Fall");  // narrower: nothing goes
    EXPECT_EQ(CountSeasonPlans(*field), 19);

    // A span into 2040 fills up to Winter 2039, then fails.
    EXPECT_THROW(field->AdjustPlanDates(2039, "Spring", 2040, "Summer"), RunTimeError);
    // Slots up to Winter 2039 were filled before the throw and stay filled.
    EXPECT_NE(field->GetSeasonPlan(2039, "Winter"), nullptr);
}

// Calling MakeSeasonPlan on an occupied slot leaves a plan dated to that same season in it.
TEST_F(FieldTest, MakingASeasonPlanAgainReplacesIt) {
    CField field;
    field.SetOwner(testsupport::CurrentFarm());
    field.Applications().MakeSeasonPlan(2006, "Fall");
    CSeasonPlan* first = field.GetSeasonPlan(2006, "Fall");
    first->SetNextAppId(5);
    field.Applications().MakeSeasonPlan(2006, "Fall");
    CSeasonPlan* second = field.GetSeasonPlan(2006, "Fall");
    ASSERT_NE(second, nullptr);
    std::int32_t year = 0;
    std::string season;
    second->GetDate(year, season);
    EXPECT_EQ(season, "Fall");
}

// Map-unit symbols are compared case-sensitively, so "24b" is a second soil beside "24B". A
// removed soil goes to the delete list rather than away, and a later soil with the same symbol is
// a new object.
TEST_F(FieldTest, SoilsWithUniqueSymbols) {
    auto field = NewField();
    field->AddSoil("24B", 60);
    EXPECT_EQ(FailureOf([&] { field->AddSoil("24B", 10); }),
              "Cannot add the soil because map unit 24B is already present in the field.");
    field->AddSoil("24b", 40);
    double percent = 0;
    field->GetSoilPercent("24B", percent);
    EXPECT_EQ(percent, 60);
    // The two messages differ in the capital S, so each must be matched as written.
    EXPECT_EQ(FailureOf([&] { field->GetSoilPercent("7A", percent); }), "soil 7A is not present in field F1");
    EXPECT_EQ(FailureOf([&] { field->RemoveSoil("7A"); }), "Soil 7A is not present in field F1");

    field->RemoveSoil("24B");
    field->AddSoil("24B", 25);  // a new soil; the old one stays in the delete list
    ASSERT_EQ(field->DeleteList().size(), 1u);
    EXPECT_EQ(std::get<std::unique_ptr<CSoil>>(field->DeleteList()[0])->GetSoilPercent(), 60);

    std::vector<std::string> symbols;
    std::vector<double> percents;
    bool drained = true;
    std::int32_t count = 0;
    std::string location;
    field->GetSoilsInfo(symbols, percents, drained, count, location);
    // A newly added soil goes after the ones that stay: "24b" comes first, then the re-added
    // "24B".
    EXPECT_THAT(symbols, ElementsAre("24b", "24B"));
    EXPECT_THAT(percents, ElementsAre(40, 25));
    // drained was preset to true, so this shows that GetSoilsInfo overwrites it.
    EXPECT_FALSE(drained);
    EXPECT_EQ(location, "Tidemoor");

    field->RemoveAllSoils();
    // The first removed "24B" plus the two soils still present make 3 entries.
    EXPECT_EQ(field->DeleteList().size(), 3u);
    std::vector<std::string> kept{"kept"};
    // With no soils the count becomes 0 but the vectors are not cleared, so "kept" survives.
    field->GetSoilsInfo(kept, percents, drained, count, location);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(kept, ElementsAre("kept"));
    // Removing all soils from an empty list does not fail.
    EXPECT_NO_THROW(field->RemoveAllSoils());
}

// SetData with the same location string keeps the soils. "tidemoor" differs only in case yet still
// counts as another county, so the soil moves to the delete list. Usable acres come from the new
// data.
TEST_F(FieldTest, MovingAFieldToAnotherCountyDropsItsSoils) {
    auto field = NewField();
    field->AddSoil("4B", 100);
    const auto setLocation = [&](const std::string& location) {
        field->SetData({.fieldName = "F1",
                        .fieldNumber = "7",
                        .farmName = "Home Farm",
                        .planName = "2006 Plan",
                        .tractName = "T1",
                        .location = location,
                        .acres = 40,
                        .usableAcres = 38,
                        .artificiallyDrained = false,
                        .floodPlain = false,
                        .adjacentToWaterways = false,
                        .irrigated = false,
                        .sinkHoles = false,
                        .prevManure = {},
                        .prevCropName = "Soybeans (FS)",
                        .prevCropLegumePct = 20,
                        .prevCropTillage = "No Till"});
    };
    setLocation("Tidemoor");
    EXPECT_EQ(field->Soils().size(), 1u);
    setLocation("tidemoor");
    EXPECT_TRUE(field->Soils().empty());
    EXPECT_EQ(field->DeleteList().size(), 1u);
    EXPECT_EQ(field->GetUsableAcres(), 38);

    // Setting the previous crop keeps the tillage given earlier through SetData, "No Till".
    field->SetPrevCropData("Corn (grain)", 0);
    std::string crop, tillage;
    double legume = 1;
    field->GetPreviousCropData(crop, legume, tillage);
    EXPECT_EQ(crop, "Corn (grain)");
    EXPECT_EQ(tillage, "No Till");
}

// In the sample data, 31B is not flagged as deprecated and 38B is. An empty previous-manure record
// is accepted by InitNewFieldData.
TEST_F(FieldTest, DeprecatedSoilsOfTheSampleData) {
    auto field = std::make_unique<CField>();
    field->SetOwner(testsupport::CurrentFarm());
    field->InitNewFieldData("Home Farm", "2006 Plan", "F1", "T1", "Brennock", {});
    EXPECT_FALSE(field->hasDeprecatedSoils());
    field->AddSoil("31B", 50);
    EXPECT_FALSE(field->hasDeprecatedSoils());
    field->AddSoil("38B", 30);
    field->AddSoil("99Z", 20);  // never looked at: an earlier soil is deprecated
    EXPECT_TRUE(field->hasDeprecatedSoils());
}

// A child is found only when both tract and field name match exactly, case included, and the one
// child is reported at index 1. GetCounties lists the parent's county, then the child's.
TEST_F(FieldTest, ChildFieldsByExactNames) {
    auto field = NewField();
    auto child = std::make_unique<CField>();
    child->SetOwner(testsupport::CurrentFarm());
    child->InitNewFieldData("Home Farm", "2006 Plan", "C1", "T2", "Brennock", {});
    testsupport::AddChildField(*field, std::move(child));
    EXPECT_EQ(field->GetChildFieldIndex("T2", "C1"), 1);
    EXPECT_EQ(field->GetChildFieldIndex("T1", "C1"), -1);
    EXPECT_EQ(field->GetChildFieldIndex("T2", "c1"), -1);
    std::vector<std::string> counties;
    std::int32_t count = 0;
    field->GetCounties(counties, count);
    EXPECT_THAT(counties, ElementsAre("Tidemoor", "Brennock"));
    // A null collection is rejected with a message rather than ignored.
    EXPECT_EQ(FailureOf([&] { field->GetChildFieldsInTract("T2", nullptr); }),
              "The given field collection object was not defined.");
    // Renaming the farm and plan leaves each child's own field name unchanged.
    field->UpdateFarmAndPlanNames("Other Farm", "Plan B");
    std::vector<CField*> children;
    field->GetChildFields(children);
    ASSERT_EQ(children.size(), 1u);
    std::string name, number;
    children[0]->GetFieldNameAndFSANo(name, number);
    EXPECT_EQ(name, "C1");
}

// Clone copies the soils in the delete list, the narrative id, and season plans outside the plan
// span, but builds new season-plan objects. Changes to the copy's soils leave the original's soils
// and delete list as they were.
TEST_F(FieldTest, CloneIsIndependent) {
    auto field = NewField();
    field->AddSoil("4B", 70);
    field->AddSoil("7A", 30);
    field->RemoveSoil("7A");
    field->SetNarrativeId(6);
    field->Applications().MakeSeasonPlan(1995, "Fall");  // outside the span, copied too

    auto copy = field->Clone();
    EXPECT_EQ(copy->GetFieldAndTractName(), "T1:F1");
    EXPECT_EQ(copy->GetNarrativeId(), "6");
    EXPECT_EQ(CountSeasonPlans(*copy), CountSeasonPlans(*field));
    EXPECT_NE(copy->GetSeasonPlan(2006, "Spring"), field->GetSeasonPlan(2006, "Spring"));
    // The copy inherits the original's one deleted soil, "7A".
    EXPECT_EQ(copy->DeleteList().size(), 1u);

    copy->RemoveSoil("4B");
    copy->AddSoil("12A", 100);
    EXPECT_EQ(field->Soils().size(), 1u);
    EXPECT_EQ(field->Soils()[0]->GetMuSym(), "4B");
    EXPECT_EQ(field->DeleteList().size(), 1u);
}
