/*
 * Exercises the farm's biosolid list through CFarm, and the plan-level lookups on CPlan that the
 * fixture reaches through the global current plan. Biosolids are added under exact names with a
 * fixed analysis and removed into the farm's delete list. The list is copied and restored whole,
 * and cloned along with the plan. Biosolids are told apart from manure storages by name, priced
 * for phosphate, checked against the plan's limit, and written to and read back from the text plan
 * file. Refused calls are compared through the message text that RefusalOf returns for them.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::RefusalOf;

namespace {

class FarmBiosolidsTest : public testsupport::ModelTest {
protected:
    static CPlan& Plan() { return *Globals::g_curPlan; }
    static CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }

    // An "Aerobic Digestion" biosolid with 20000 ppm P2O5 at pH 7.
    static void AddBiosolid(const std::string& name, bool solid = true, double percentSolid = 25, bool bpr = false) {
        // Only the name, solid flag, percent solid and BPR flag vary; every other field is the
        // same for each biosolid the tests add.
        Farm().AddBiosolid(
            {name, "Aerobic Digestion", solid, 40000, 10000, 1000, 20000, 5000, percentSolid, 7, 40, false, 0, bpr});
    }
    static void AddStorage(const std::string& name, const std::string& manureType = "Dry") {
        auto storage = std::make_unique<CManureStorage>();
        // Only the name and manure type vary; the SourcesByNameStorageFirst case expects kgals for
        // a storage of type Liquid Slurry.
        storage->SetData(
            {name, "Pit", manureType, 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
        Farm().AddAnimalManure(std::move(storage));
    }
    static std::vector<std::string> Names(const CFarm& farm) {
        std::vector<std::string> names;
        std::int32_t count = 0;
        farm.GetBiosolidNames(names, count);
        // On a farm without biosolids GetBiosolidNames sets count to 0 and leaves the vector as it
        // was, as the end of the first test shows, so the count decides what is returned.
        return count > 0 ? names : std::vector<std::string>{};
    }
    static double PercentSolid(const CBiosolid& biosolid) { return biosolid.GetData().percentSolid; }
};

}  // namespace

TEST_F(FarmBiosolidsTest, NamesAreUniqueExactlyAndUpdatesKeepTheName) {
    AddBiosolid("Cake");
    EXPECT_EQ(RefusalOf([] { AddBiosolid("Cake"); }),
              "A biosolid called Cake is already defined. New biosolids need unique names.");
    // A change of case or a trailing space makes a different name, so both adds succeed and the
    // list keeps the order of adding.
    AddBiosolid("cake");
    AddBiosolid("Cake ");
    EXPECT_THAT(Names(Farm()), ElementsAre("Cake", "cake", "Cake "));
    EXPECT_TRUE(Farm().IsBiosolidPresent("cake"));
    // Lookups are case-exact: "CAKE" is not found, and GetBiosolid gives nullptr for it.
    EXPECT_FALSE(Farm().IsBiosolidPresent("CAKE"));
    EXPECT_EQ(Farm().GetBiosolid("CAKE"), nullptr);

    // The update is matched by name and replaces the other fields, so the name stays "cake" while
    // percent solid becomes 30.
    Farm().UpdateBiosolid({"cake", "Composted", false, 1, 2, 3, 4, 5, 30, 6, 7, true, 8, true});
    EXPECT_EQ(Farm().GetBiosolid("cake")->GetName(), "cake");
    EXPECT_EQ(PercentSolid(*Farm().GetBiosolid("cake")), 30);
    EXPECT_EQ(RefusalOf([] {
                  Farm().UpdateBiosolid({"Gone", "Composted", false, 1, 2, 3, 4, 5, 30, 6, 7, true, 8, true});
              }),
              "There is no biosolid named Gone defined for the farm.");

    std::vector<std::string> names{"kept"};
    std::int32_t count = -1;
    CFarm empty;
    // On an empty farm the count is overwritten with 0, but the caller's vector keeps "kept".
    empty.GetBiosolidNames(names, count);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(names, ElementsAre("kept"));
}

TEST_F(FarmBiosolidsTest, RemovedBiosolidsGoToTheDeleteList) {
    AddBiosolid("A");
    AddBiosolid("B");
    Farm().RemoveBiosolid("A");
    EXPECT_THAT(Names(Farm()), ElementsAre("B"));
    ASSERT_EQ(Farm().DeleteList().size(), 1u);
    // The delete list holds variants, and the removed biosolid sits in it as a unique_ptr
    // alternative whose name can still be read.
    EXPECT_EQ(std::get<std::unique_ptr<CBiosolid>>(Farm().DeleteList()[0])->GetName(), "A");
    // A second removal of the same name is refused and adds no delete entry.
    EXPECT_EQ(RefusalOf([] { Farm().RemoveBiosolid("A"); }), "No biosolid called A is defined for this farm.");
    EXPECT_EQ(Farm().DeleteList().size(), 1u);
}

// The biosolid editor's Cancel brings back the list of the moment it opened.
TEST_F(FarmBiosolidsTest, ACopiedListComesBackWhole) {
    AddBiosolid("A");
    AddBiosolid("B", true, 25);
    BiosolidList backup = Farm().MakeCopyOfBiosolidCollection();
    Farm().RemoveBiosolid("A");
    Farm().UpdateBiosolid({"B", "Composted", true, 1, 2, 3, 4, 5, 50, 6, 7, false, 0, false});
    AddBiosolid("C");
    Farm().ReplaceBiosolids(std::move(backup));
    EXPECT_THAT(Names(Farm()), ElementsAre("A", "B"));
    EXPECT_EQ(PercentSolid(*Farm().GetBiosolid("B")), 25);
    // Replacing the list leaves the delete list alone, so A's removal entry stays although A is
    // back.
    EXPECT_EQ(Farm().DeleteList().size(), 1u);
}

TEST_F(FarmBiosolidsTest, ACloneOfThePlanCopiesBiosolidsAndTheirDeleteEntries) {
    AddBiosolid("A");
    AddBiosolid("B");
    Farm().RemoveBiosolid("A");
    // The clone is deep: changes to the copy's biosolids leave the current plan's B at 25 % and
    // without C.
    auto copy = Plan().Clone();
    copy->GetFarm().UpdateBiosolid({"B", "Composted", true, 1, 2, 3, 4, 5, 50, 6, 7, false, 0, false});
    copy->GetFarm().AddBiosolid({"C", "Composted", true, 1, 2, 3, 4, 5, 50, 6, 7, false, 0, false});
    EXPECT_THAT(Names(Farm()), ElementsAre("B"));
    EXPECT_EQ(PercentSolid(*Farm().GetBiosolid("B")), 25);
    EXPECT_THAT(Names(copy->GetFarm()), ElementsAre("B", "C"));
    ASSERT_EQ(copy->GetFarm().DeleteList().size(), 1u);
    // The copy's delete entry is its own object, not the same pointer as the original's.
    EXPECT_NE(std::get<std::unique_ptr<CBiosolid>>(copy->GetFarm().DeleteList()[0]).get(),
              std::get<std::unique_ptr<CBiosolid>>(Farm().DeleteList()[0]).get());
}

TEST_F(FarmBiosolidsTest, SourcesByNameStorageFirst) {
    AddStorage("Shared", "Liquid Slurry");
    AddBiosolid("Shared", true);
    AddBiosolid("Cake", true);
    AddBiosolid("Slurry", false);
    const struct {
        const char* name;
        SourceKind kind;
        const char* units;
    } cases[] = {
        {"Shared", kManureSource, "kgals"}, {"Cake", kBiosolidSource, "tons"}, {"Slurry", kBiosolidSource, "kgals"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Plan().IDManureOrBiosolid(c.name), c.kind) << c.name;
        EXPECT_EQ(Plan().GetUnitsForManureOrBiosolid(c.name), c.units) << c.name;
    }
    // Each lookup has its own refusal text for an unknown name.
    EXPECT_EQ(RefusalOf([] { Plan().IDManureOrBiosolid("Gone"); }), "Gone is not a manure store or biosolid.");
    EXPECT_EQ(RefusalOf([] { Plan().GetUnitsForManureOrBiosolid("Gone"); }), "Gone is not defined in the farm.");
    EXPECT_EQ(RefusalOf([] { Plan().GetBiosolid("Gone"); }), "Gone is not defined for this farm.");
    // The plan's GetBiosolid returns a reference to the very object the farm holds.
    EXPECT_EQ(&Plan().GetBiosolid("Cake"), Farm().GetBiosolid("Cake"));
    std::vector<std::string> names;
    std::int32_t count = 0;
    Plan().GetBiosolidNames(names, count);
    // The plan lists the farm's biosolids in the order they were added, Shared included.
    EXPECT_THAT(names, ElementsAre("Shared", "Cake", "Slurry"));
}

TEST_F(FarmBiosolidsTest, UnitPhosphateAndSourceCoefficientOfABiosolid) {
    AddBiosolid("BPR Cake", true, 25, true);
    AddBiosolid("Plain Cake", true, 25, false);
    // 1 ton at 25 % solids is 0.25 dry tons: 20000 x 0.002 x 0.25.
    EXPECT_NEAR(Plan().GetUnitAppP2O5("Plain Cake", 2006, "Spring", "Injection"), 10, 1e-12);
    // A biosolid with the BPR flag set gets coefficient 0.2, one without it 0.1.
    EXPECT_DOUBLE_EQ(Plan().GetPSourceCoef("BPR Cake"), 0.2);
    EXPECT_DOUBLE_EQ(Plan().GetPSourceCoef("Plain Cake"), 0.1);
    EXPECT_EQ(RefusalOf([] { Plan().GetPSourceCoef("Gone"); }), "Gone is not a manure store or biosolid.");
}

TEST_F(FarmBiosolidsTest, BiosolidLimitIsExceededOnlyAboveTheMaximum) {
    // The plan's maximum is 2 dry tons per acre; 8 tons at 25 % are 2.
    AddBiosolid("Cake", true, 25);
    EXPECT_FALSE(Plan().ExceedsBiosolidLimit("Cake", 8));
    // Just above 8 tons the dry weight passes 2, so only an amount strictly above the maximum
    // counts; 0 never exceeds it.
    EXPECT_TRUE(Plan().ExceedsBiosolidLimit("Cake", 8.000001));
    EXPECT_FALSE(Plan().ExceedsBiosolidLimit("Cake", 0));
    EXPECT_EQ(RefusalOf([] { Plan().ExceedsBiosolidLimit("Gone", 1); }), "Gone is not defined for this farm.");
}

TEST_F(FarmBiosolidsTest, BiosolidRecordsFollowTheStoragesInThePlanFile) {
    AddStorage("Pit");
    AddBiosolid("Cake", true, 25, true);
    AddBiosolid("Slurry", false, 4.5);
    const std::string path = m_dir.File("plan.tv2");
    Globals::SaveCurrentPlanToText(path);
    const auto lines = testsupport::ReadCrlfLines(path);
    const auto count = std::find(lines.begin(), lines.end(), "numBiosolids: 2");
    ASSERT_NE(count, lines.end());
    const auto storage = std::find(lines.begin(), lines.end(), "# Manure Storage record");
    const auto first = std::find(lines.begin(), lines.end(), "BiosolidName: Cake");
    const auto second = std::find(lines.begin(), lines.end(), "BiosolidName: Slurry");
    // The biosolid count line comes before the storage record, and the biosolid records follow the
    // storages in the order the biosolids were added.
    EXPECT_TRUE(count < storage && storage < first && first < second);

    Globals::LoadPlanFromText(path);
    EXPECT_THAT(Names(Farm()), ElementsAre("Cake", "Slurry"));
    // Loading turns the BPR flag back into the kFertBPRBiosolid fertilizer type.
    EXPECT_EQ(Farm().GetBiosolid("Cake")->GetPIFertilizerType(), PIndex::kFertBPRBiosolid);
    EXPECT_EQ(PercentSolid(*Farm().GetBiosolid("Slurry")), 4.5);
    const std::string again = m_dir.File("again.tv2");
    Globals::SaveCurrentPlanToText(again);
    // Saving the loaded plan again gives the same bytes, so the text round trip keeps everything
    // the writer emits.
    EXPECT_EQ(testsupport::ReadFileBytes(again), testsupport::ReadFileBytes(path));
}
