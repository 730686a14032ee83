// A plan that is not the current plan computes on itself: its reports and
// figures are the ones it has when it is current, whatever the current plan
// holds.
#include "support/ModelFixture.h"

#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/TextFiles.h"
#include "plan/CurrentPlan.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextWindow.h"
#include "reports/FarmReport.h"
#include "reports/JobSheet.h"
#include "reports/ManureReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Everything the tests compare of one plan, worked out afresh.
struct PlanFigures {
    // The three report texts are the plain text of each report shown into its own fresh window
    // 10000 wide.
    std::string balanceSheet;
    std::string farmSummary;
    std::string manureProduction;
    // Six balance values per field per season, appended season by season and, within a season,
    // field by field in GetAllFields order.
    std::vector<double> cropBalances;
    // The series of every manure storage come first, then those of every biosolid, each appended
    // in turn.
    std::vector<double> availability;
    // The defaulted comparison checks all five members, so equality needs identical texts and
    // exactly equal numbers.
    bool operator==(const PlanFigures&) const = default;
};

class PlanOfItsOwnTest : public testsupport::ModelTest {
protected:
    static std::string Fixture(const char* name) { return std::string(TILVAR_FIXTURES_DIR) + "/plan/" + name; }

    // The fixture read into a new plan, which is not made current.
    static std::unique_ptr<CPlan> Read(const char* name) {
        Globals::CInputTextFile file(Fixture(name));
        auto plan = std::make_unique<CPlan>();
        NarrativeList narratives;
        // The narratives read with the plan are not kept.
        plan->LoadFromText(file.Number(), narratives);
        return plan;
    }

    // Each call uses a new window, so one report's text never carries into the next.
    static std::string Text(const std::function<void(RichText::RichTextWindow&)>& show) {
        RichText::RichTextWindow window;
        window.SetWidth(10000);
        show(window);
        return RichText::PlainText(window.Snapshot());
    }

    // Recalculates the plan, then collects its reports and figures.
    static PlanFigures FiguresOf(CPlan& plan) {
        std::vector<CField*> fields;
        plan.GetFarm().GetAllFields(fields);
        // Each field's crop figures are recalculated before the plan-wide nutrient pass. Both
        // passes run on the given plan, whether or not it is current.
        for (CField* field : fields) field->CalcCropYieldsNeedsAndBalances();
        plan.CalcAllNutrientsAndBalances();

        PlanFigures figures;
        figures.balanceSheet = Text([&](auto& w) { Reports::ShowBalanceSheet(plan, w, false); });
        figures.farmSummary = Text([&](auto& w) { Reports::ShowFarmSummary(plan, w); });
        figures.manureProduction = Text([&](auto& w) { Reports::ShowManureProductionReport(plan, w, false); });
        std::int32_t year = 0, lastYear = 0;
        std::string season, lastSeason;
        plan.GetStartDate(year, season);
        plan.GetLastDate(lastYear, lastSeason);
        // The walk starts at the plan's start date and steps one season at a time while the date
        // stays inside the plan's span.
        while (plan.IsDateInPlanTimeSpan(year, season)) {
            for (const CField* field : fields) {
                // The six slots start at zero, so any the call leaves unset are compared as 0.
                double b[6] = {};
                field->GetCropBalanceAtDate(year, season, b[0], b[1], b[2], b[3], b[4], b[5]);
                figures.cropBalances.insert(figures.cropBalances.end(), std::begin(b), std::end(b));
            }
            // season is both input and output here, so its input is passed as a temporary copy.
            Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
        }
        for (const CManureStorage* storage : plan.GetFarm().GetAllManures()) {
            const auto over = plan.CalcAvailManureOverPlan(storage->GetName());
            figures.availability.insert(figures.availability.end(), over.begin(), over.end());
        }
        for (const auto& biosolid : plan.GetFarm().GetAllBiosolids()) {
            const auto over = plan.CalcAvailBiosolidOverPlan(biosolid->GetName());
            figures.availability.insert(figures.availability.end(), over.begin(), over.end());
        }
        return figures;
    }

    // The current plan: the same farm over another span, with other storages,
    // another biosolid supply and other soil-test defaults.
    static void MakeADifferentPlanCurrent() {
        // The same fixture is read again, so the two plans differ only by the changes made below.
        Globals::g_curPlan = Read("every_object_v3.tv2");
        ChangeStorages(*Globals::g_curPlan, 0);
        CPlan& plan = *Globals::g_curPlan;
        plan.AdjustPlanDates(2004, "Fall", 2010, "Winter");
        plan.SetDefaultSoilpH(5.1);
        plan.SetDefaultSoilP("VL");
        plan.SetDefaultSoilK("VH");
        // Each biosolid's data is copied, changed and written back through UpdateBiosolid: its
        // supply becomes limited to 3 a year and its tkn is doubled.
        for (const auto& biosolid : plan.GetFarm().GetAllBiosolids()) {
            BiosolidData data = biosolid->GetData();
            data.limited = true;
            data.annualAvailAmount = 3;
            data.tkn *= 2;
            plan.GetFarm().UpdateBiosolid(data);
        }
    }

    static void ChangeStorages(CPlan& plan, std::int32_t round) {
        // Capacity becomes seven times the old value plus 1000; for example, 500 becomes 4500. The
        // round sets the animal group's name and the test year, so round 0 adds "Hens 0" with a
        // 2006 test and round 1 adds "Hens 1" with 2007.
        for (CManureStorage* storage : plan.GetFarm().GetAllManures()) {
            const StorageInfo info = storage->GetStorageInfo();
            // StorageData is built fresh, so only the fields set here carry over from the storage;
            // all the others take their defaults.
            StorageData data;
            data.name = info.name;
            data.manureType = info.manureType;
            data.capacity = info.capacity * 7 + 1000;
            data.startingManurePct = 80;
            data.amtToBuy = 55;
            storage->SetData(data);
            storage->AddAnimalGroup(
                {"Hens " + std::to_string(round), "Layer", 5000, 100, 25, 25, 25, 25, 0, 1, 4, 0.06});
            storage->AddManureTest(2006 + round, "Summer", 30, 9, 25, 20);
        }
    }
};

TEST_F(PlanOfItsOwnTest, APlanBesideTheCurrentOneFiguresAsWhenItIsCurrent) {
    MakeADifferentPlanCurrent();
    // This plan is read from the same fixture as the current one but is never made current.
    std::unique_ptr<CPlan> beside = Read("every_object_v3.tv2");
    const PlanFigures besideFigures = FiguresOf(*beside);
    // These guards keep the later equality checks from passing on empty figures.
    ASSERT_FALSE(besideFigures.cropBalances.empty());
    ASSERT_FALSE(besideFigures.availability.empty());
    EXPECT_THAT(besideFigures.manureProduction, testing::HasSubstr("Dairy"));

    // The current plan's storages change: nothing changes in the plan beside it.
    ChangeStorages(*Globals::g_curPlan, 1);
    EXPECT_EQ(FiguresOf(*beside), besideFigures);

    // The same plan made current gives the same figures.
    CPlan& plan = *beside;
    // Moving the unique_ptr leaves the plan object in place, so plan still refers to it. The
    // assignment destroys the previous current plan.
    Globals::g_curPlan = std::move(beside);
    EXPECT_EQ(FiguresOf(plan), besideFigures);
    // And they differ from the changed plan's, so the comparison means something.
    const PlanFigures changed = [] {
        // This reassignment destroys the plan made current above, so plan must not be used after
        // it.
        MakeADifferentPlanCurrent();
        return FiguresOf(*Globals::g_curPlan);
    }();
    EXPECT_NE(changed.availability, besideFigures.availability);
    EXPECT_NE(changed.manureProduction, besideFigures.manureProduction);
}

TEST_F(PlanOfItsOwnTest, TheEditBackupKeepsItsOwnFiguresAfterTheCurrentPlanIsEdited) {
    Globals::g_curPlan = Read("every_object_v3.tv2");
    const PlanFigures before = FiguresOf(*Globals::g_curPlan);
    // The backup is taken after the figures, so it must reproduce them whatever happens to the
    // live plan.
    Globals::MakeBackupPlan();
    ASSERT_NE(Globals::g_backupPlan, nullptr);

    // The editors change the live plan: its storages, biosolids, span and defaults.
    ChangeStorages(*Globals::g_curPlan, 0);
    Globals::g_curPlan->AdjustPlanDates(2005, "Spring", 2009, "Winter");
    Globals::g_curPlan->SetDefaultSoilpH(5.0);
    const PlanFigures edited = FiguresOf(*Globals::g_curPlan);
    EXPECT_NE(edited.availability, before.availability);

    EXPECT_EQ(FiguresOf(*Globals::g_backupPlan), before);
    // Cancel brings the backup back with its own figures.
    Globals::CancelEdits();
    EXPECT_EQ(FiguresOf(*Globals::g_curPlan), before);
}

TEST_F(PlanOfItsOwnTest, ACopyComputesOnItsNewPlanNeverOnTheOriginal) {
    Globals::g_curPlan = Read("every_object_v3.tv2");
    // The clone is checked through its back-pointers: every field, season plan, application,
    // storage, tract and biosolid must point into the copy.
    std::unique_ptr<CPlan> copy = Globals::g_curPlan->Clone();
    std::vector<CField*> fields;
    copy->GetFarm().GetAllFields(fields);
    ASSERT_FALSE(fields.empty());
    for (const CField* field : fields) {
        EXPECT_EQ(field->GetPlan(), copy.get()) << field->GetFieldAndTractName();
        std::int32_t year = 0;
        std::string season;
        for (copy->GetStartDate(year, season); copy->IsDateInPlanTimeSpan(year, season);
             Globals::AddSeasonsToDate(year, std::string(season), 1, year, season)) {
            const CSeasonPlan* seasonPlan = field->GetSeasonPlan(year, season);
            // Seasons without a season plan have nothing to check and are skipped.
            if (seasonPlan == nullptr) continue;
            EXPECT_EQ(&seasonPlan->OwnerPlan("test"), copy.get());
            for (const auto& app : seasonPlan->ManureApps()) EXPECT_EQ(app->GetOwner(), seasonPlan);
            for (const auto& app : seasonPlan->BiosolidApps()) EXPECT_EQ(app->GetOwner(), seasonPlan);
        }
    }
    for (const CManureStorage* storage : copy->GetFarm().GetAllManures()) {
        EXPECT_EQ(&storage->OwnerPlan("test"), copy.get());
    }
    for (const CTract* tract : copy->GetFarm().GetTracts()) EXPECT_EQ(tract->GetOwner(), &copy->GetFarm());
    for (const auto& biosolid : copy->GetFarm().GetAllBiosolids()) EXPECT_EQ(biosolid->GetOwner(), &copy->GetFarm());
    // These run after the loops so that loops over empty lists cannot pass unnoticed.
    ASSERT_FALSE(copy->GetFarm().GetTracts().empty());
    ASSERT_FALSE(copy->GetFarm().GetAllBiosolids().empty());
    // A removed field belongs to no plan any more.
    CField* first = fields.front();
    // The names are copied first because RemoveField finds the field by tract and field name.
    const std::string tract = first->GetTractName(), name = first->GetFieldName();
    copy->RemoveField(tract, name);
    EXPECT_EQ(first->GetPlan(), nullptr);
    EXPECT_THROW(first->Applications().InitSeasonPlans(), RunTimeError);
}

}  // namespace
