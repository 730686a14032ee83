/*
 * Tests how a farm keeps its tracts and fields. The tests cover a new farm's defaults, unique
 * naming, renaming, removal into delete lists, child fields, natural sorting, cloning, and passing
 * names and plan dates down to the fields. Most tests build a local CFarm owned by the current
 * plan and add fields made by NewField, which sets only names, tract and county. Fields are
 * identified by compound tract:field strings, as GetAllFieldNames and IsFieldPresent show. Removed
 * tracts and fields go into the delete list of the farm or parent field that held them.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/FieldsByTract.h"
#include "plan/Plan.h"
#include "refdata/PrefsFile.h"

#include <gmock/gmock.h>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::RefusalOf;

namespace {

class FarmTest : public testsupport::ModelTest {
protected:
    std::unique_ptr<CField> NewField(const std::string& tract, const std::string& name) {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2006 Plan", name, tract, "Tidemoor", {});
        return field;
    }
    std::vector<std::string> TractNames(const CFarm& farm) {
        std::vector<std::string> names;
        std::int32_t count = 0;
        farm.GetTractNames(names, count);
        // A zero count yields an empty vector whatever the list holds.
        return count > 0 ? names : std::vector<std::string>{};
    }
    std::vector<std::string> FieldNames(const CFarm& farm) {
        std::vector<std::string> names;
        std::int32_t count = 0;
        farm.GetAllFieldNames(names, count);
        return count > 0 ? names : std::vector<std::string>{};
    }
};

}  // namespace

TEST_F(FarmTest, NewFarmDefaults) {
    CFarm farm;
    // Defaults follow the preferences: location is the default county, and the summary flags
    // mirror the farm summary preferences.
    farm.SetOwner(Globals::g_curPlan.get());
    const FarmData data = farm.GetData();
    EXPECT_EQ(data.farmName, "New Farm");
    EXPECT_EQ(data.location, Globals::g_prefs->GetDefaultCounty());
    EXPECT_EQ(data.hupCode, "0");
    EXPECT_FALSE(data.showSoilLoss);
    bool pSoils = false, pCrops = false, pWarnings = false, pNarratives = false;
    Globals::g_prefs->GetFarmSummaryPrefs(pSoils, pCrops, pWarnings, pNarratives);
    EXPECT_EQ(data.showSoils, pSoils);
    EXPECT_EQ(data.showNarratives, pNarratives);
    EXPECT_EQ(farm.GetNarrativeId(), "-1");
    // Northing and easting start nonzero to show that GetUTM writes zeros; the default zone is 17.
    double northing = 1, easting = 1;
    std::int32_t zone = 0;
    farm.GetUTM(northing, easting, zone);
    EXPECT_EQ(zone, 17);
    EXPECT_EQ(northing + easting, 0);
}

TEST_F(FarmTest, TractNamesAreUniqueExactly) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    farm.AddTract("T", "1", "Tidemoor", "0", "me", 2);
    EXPECT_EQ(RefusalOf([&] { farm.AddTract("T", "2", "Tidemoor", "0", "me", 2); }),
              "There is already a tract defined in the farm named T. New tracts must have unique names.");
    // Names differing by case or a trailing space make distinct tracts.
    farm.AddTract("t", "2", "Tidemoor", "0", "me", 2);
    farm.AddTract("T ", "3", "Tidemoor", "0", "me", 2);
    EXPECT_THAT(TractNames(farm), ElementsAre("T", "t", "T "));
}

TEST_F(FarmTest, RenamingOntoAnotherTractIsRefused) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    farm.AddTract("A", "1", "Tidemoor", "0", "me", 2);
    farm.AddTract("B", "2", "Tidemoor", "0", "me", 2);
    farm.AddField(NewField("A", "F1"));
    // A refused rename changes nothing, so F1 still lies in tract A.
    EXPECT_EQ(RefusalOf([&] { farm.SetTractData("A", "B", "1", "Tidemoor", "0", "me", 2); }),
              "There is already a tract defined in the farm named B. New tracts must have unique names.");
    EXPECT_EQ(farm.GetField("A", "F1")->GetTractName(), "A");
    // Renaming A to C moves F1 along and keeps the tract in A's position, ahead of B.
    farm.SetTractData("A", "C", "9", "Tidemoor", "0", "me", 2);
    EXPECT_NE(farm.GetField("C", "F1"), nullptr);
    EXPECT_THAT(TractNames(farm), ElementsAre("C", "B"));
    EXPECT_EQ(RefusalOf([&] { farm.SetTractData("X", "Y", "1", "Tidemoor", "0", "me", 2); }),
              "Tract Xis not in farm New Farm");
}

TEST_F(FarmTest, TractInUseCannotBeRemoved) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    farm.AddTract("A", "1", "Tidemoor", "0", "me", 2);
    farm.AddTract("B", "2", "Tidemoor", "0", "me", 2);
    farm.AddField(NewField("A", "F1"));
    farm.AddField(NewField("A", "F2"));
    // The refusal names every field using the tract, and both tracts stay.
    EXPECT_EQ(RefusalOf([&] { farm.RemoveTract("A"); }),
              "Field(s) F1, F2,  use(s) this tract. The tract cannot be deleted.");
    EXPECT_EQ(farm.GetNumTracts(), 2);
    farm.RemoveTract("B");
    EXPECT_THAT(TractNames(farm), ElementsAre("A"));
    // The removed tract goes into the farm's delete list, held as the CTract alternative of the
    // variant.
    ASSERT_EQ(farm.DeleteList().size(), 1u);
    EXPECT_EQ(std::get<std::unique_ptr<CTract>>(farm.DeleteList()[0])->GetTractName(), "B");
    EXPECT_EQ(RefusalOf([&] { farm.RemoveTract("B"); }),
              "Cannot remove tract B because it is not defined in the farm.");
}

TEST_F(FarmTest, FieldNamesAreUniquePerTract) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    farm.AddField(NewField("T1", "F"));
    // The same field name is allowed in another tract.
    farm.AddField(NewField("T2", "F"));
    EXPECT_EQ(RefusalOf([&] { farm.AddField(NewField("T1", "F")); }),
              "There is already a field named T1:F defined for this farm. New fields must have unique names.");
    farm.AddFieldObject(NewField("T1", "F"));  // the importer adds without checks
    EXPECT_THAT(FieldNames(farm), ElementsAre("T1:F", "T2:F", "T1:F"));
    EXPECT_TRUE(farm.IsFieldPresent("T2:F"));
    EXPECT_FALSE(farm.IsFieldPresent("T3:F"));
}

TEST_F(FarmTest, FieldPresenceComparesWholeCompoundNamesAsTheyAreNow) {
    CFarm farm;
    farm.AddField(NewField("a:b", "c"));
    auto parent = NewField("T1", "Parent");
    testsupport::AddChildField(*parent, NewField("T2", ""));
    farm.AddField(std::move(parent));
    const struct {
        const char* name;
        bool present;
    } cases[] = {{"a:b:c", true},     {"a:b", false}, {"a:b:", false}, {"a:b:c ", false},   {":c", false},
                 {"T1:Parent", true}, {"T2:", true},  {"T2", false},   {"T1:Paren", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(farm.IsFieldPresent(c.name), c.present) << c.name;

    // A field renamed in the farm is found by its new name only.
    farm.GetField("T1", "Parent")->UpdateFarmPlanAndFieldNames("Home Farm", "2006 Plan", "Renamed");
    // After the rename, the new name T1:Renamed is taken and the old name T1:Parent is free again.
    EXPECT_EQ(RefusalOf([&] { farm.AddField(NewField("T1", "Renamed")); }),
              "There is already a field named T1:Renamed defined for this farm. New fields must have unique names.");
    farm.AddField(NewField("T1", "Parent"));
    EXPECT_THAT(FieldNames(farm), ElementsAre("a:b:c", "T1:Renamed", "T2:", "T1:Parent"));
}

TEST_F(FarmTest, FieldsByTractGiveWhatEachTractsLookUpGives) {
    CFarm farm;
    auto parent = NewField("T1", "P");
    testsupport::AddChildField(*parent, NewField("T2", "C1"));
    testsupport::AddChildField(*parent, NewField("T1", "C2"));
    farm.AddField(std::move(parent));
    farm.AddField(NewField("T2", "B"));
    farm.AddField(NewField("T1", "A"));
    farm.AddField(NewField("T3", "D"));
    // Grouping once must give every tract, including unknown and empty names, the same list as
    // GetAllFieldsInTract. Children count in their own tract, so T1 holds P, C2 and A, and T2
    // holds C1 and B.
    const CFieldsByTract byTract(farm);
    for (const std::string tract : {"T1", "T2", "T3", "T4", ""})
        EXPECT_EQ(byTract.InTract(tract), farm.GetAllFieldsInTract(tract)) << tract;
    EXPECT_EQ(byTract.InTract("T1").size(), 3u);
    EXPECT_EQ(byTract.InTract("T2").size(), 2u);
}

TEST_F(FarmTest, ChildFieldsCountAndAreRemovedFromTheirParent) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    auto parent = NewField("T1", "Parent");
    testsupport::AddChildField(*parent, NewField("T2", "Child"));
    farm.AddField(std::move(parent));
    // A child's name follows its parent's in the list, and children count in the duplicate check.
    EXPECT_THAT(FieldNames(farm), ElementsAre("T1:Parent", "T2:Child"));
    EXPECT_EQ(RefusalOf([&] { farm.AddField(NewField("T2", "Child")); }),
              "There is already a field named T2:Child defined for this farm. New fields must have unique names.");
    EXPECT_EQ(farm.GetAllFieldsInTract("T2").size(), 1u);
    farm.AddTract("T2", "2", "Tidemoor", "0", "me", 2);
    // A child field alone keeps its tract in use.
    EXPECT_EQ(RefusalOf([&] { farm.RemoveTract("T2"); }),
              "Field(s) Child,  use(s) this tract. The tract cannot be deleted.");
    // Removing a child puts it in its parent's delete list, not the farm's.
    farm.RemoveField("T2", "Child");
    EXPECT_TRUE(farm.DeleteList().empty());
    EXPECT_EQ(farm.GetField("T1", "Parent")->DeleteList().size(), 1u);
    EXPECT_EQ(RefusalOf([&] { farm.RemoveField("T2", "Child"); }),
              "Cannot remove field Child from New Farm because the field is not defined in the farm.");
    // Removing the parent leaves the farm with no fields and puts the parent in the farm's delete
    // list.
    farm.RemoveField("T1", "Parent");
    EXPECT_FALSE(farm.AreFieldsDefined());
    EXPECT_EQ(farm.DeleteList().size(), 1u);
}

TEST_F(FarmTest, RenamedTractCarriesItsFields) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    farm.AddTract("T1", "1", "Tidemoor", "0", "me", 2);
    auto parent = NewField("T1", "A");
    testsupport::AddChildField(*parent, NewField("T1", "Child"));
    farm.AddField(std::move(parent));
    farm.AddField(NewField("T9", "B"));
    farm.SetTractData("T1", "North", "1", "Tidemoor", "0", "me", 2);
    // The child in T1 moves to North with its parent, while B in T9 stays.
    EXPECT_THAT(FieldNames(farm), ElementsAre("North:A", "North:Child", "T9:B"));
}

TEST_F(FarmTest, NaturalOrderOfTractsAndFields) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    // Tracts added out of order are sorted naturally, so Tract 2 comes before Tract 10.
    for (const char* name : {"Tract 10", "Tract 2", "Tract 1"}) {
        auto tract = std::make_unique<CTract>();
        tract->SetData(name, "", "", "", "", 2);
        farm.AddTractObject(std::move(tract));
    }
    farm.SortTracts();
    EXPECT_THAT(TractNames(farm), ElementsAre("Tract 1", "Tract 2", "Tract 10"));

    farm.AddFieldObject(NewField("T10", "A"));
    farm.AddFieldObject(NewField("T2", "Z"));
    farm.AddFieldObject(NewField("T2", "Field 10"));
    farm.AddFieldObject(NewField("T2", "Field 9"));
    // Fields sort by tract, then by field name, both naturally: T2 before T10, then Field 9, Field
    // 10 and Z within T2.
    farm.SortFields();
    EXPECT_THAT(FieldNames(farm), ElementsAre("T2:Field 9", "T2:Field 10", "T2:Z", "T10:A"));

    CFarm empty;
    // Sorting a farm with no tracts or fields does not throw.
    EXPECT_NO_THROW(empty.SortTracts());
    EXPECT_NO_THROW(empty.SortFields());
}

TEST_F(FarmTest, ChangedCloneLeavesTheOriginalAndItsDeleteList) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    // The last value is the UTM zone, 18 here, which the clone reports.
    farm.SetUserEnteredData(
        {"Home Farm", "2006 Plan", "Brennock", "0208", true, false, true, false, true, 4100000, 390000, 18});
    farm.SetNarrativeId(4);
    farm.AddTract("T1", "1", "Brennock", "0", "me", 2);
    farm.AddTract("Old", "2", "Brennock", "0", "me", 2);
    farm.RemoveTract("Old");
    farm.AddField(NewField("T1", "F1"));
    farm.GetField("T1", "F1")->AddSoil("31B", 100);

    auto copy = farm.Clone();
    EXPECT_EQ(copy->GetFarmName(), "Home Farm");
    EXPECT_EQ(copy->GetLocation(), "Brennock");
    EXPECT_EQ(copy->GetNarrativeId(), "4");
    double northing = 0, easting = 0;
    std::int32_t zone = 0;
    copy->GetUTM(northing, easting, zone);
    EXPECT_EQ(zone, 18);
    // The clone's delete list holds the removed tract Old as well.
    EXPECT_EQ(copy->DeleteList().size(), 1u);

    // Changing the copy leaves the original's tracts, fields, soils and delete list alone. The
    // copy's delete list grows to three: Old, F1 and Renamed.
    copy->SetTractData("T1", "Renamed", "1", "Brennock", "0", "me", 2);
    copy->GetField("Renamed", "F1")->RemoveSoil("31B");
    copy->RemoveField("Renamed", "F1");
    copy->RemoveTract("Renamed");

    EXPECT_THAT(TractNames(farm), ElementsAre("T1"));
    EXPECT_THAT(FieldNames(farm), ElementsAre("T1:F1"));
    EXPECT_EQ(farm.GetField("T1", "F1")->Soils().size(), 1u);
    ASSERT_EQ(farm.DeleteList().size(), 1u);
    EXPECT_EQ(std::get<std::unique_ptr<CTract>>(farm.DeleteList()[0])->GetTractName(), "Old");
    EXPECT_EQ(copy->DeleteList().size(), 3u);
}

TEST_F(FarmTest, NamesReachTheFields) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    farm.AddField(NewField("T1", "F1"));
    // The new farm and plan names pass down to each field's data.
    farm.UpdateFarmAndPlanNames("Renamed Farm", "Plan B");
    const FieldData data = farm.GetField("T1", "F1")->GetData();
    EXPECT_EQ(data.farmName, "Renamed Farm");
    EXPECT_EQ(data.planName, "Plan B");
}

TEST_F(FarmTest, AdjustPlanDatesFillsEveryField) {
    CFarm farm;
    farm.SetOwner(Globals::g_curPlan.get());
    farm.AddField(NewField("T1", "F1"));
    // The field gains season plans from Winter 2005 through Spring 2009, and none after the new
    // end.
    farm.AdjustPlanDates(2005, "Winter", 2009, "Spring");
    EXPECT_NE(farm.GetField("T1", "F1")->GetSeasonPlan(2005, "Winter"), nullptr);
    EXPECT_NE(farm.GetField("T1", "F1")->GetSeasonPlan(2009, "Spring"), nullptr);
    EXPECT_EQ(farm.GetField("T1", "F1")->GetSeasonPlan(2009, "Summer"), nullptr);
}
