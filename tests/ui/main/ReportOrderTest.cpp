#include "EveryObjectPlan.h"
#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "support/TestSupport.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/PIndexTables.h"
#include "refdata/ValuesDb.h"
#include "sources/ManureStorage.h"
#include "ui/main/ReportTabs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// A report shows what the plan holds when it is built, whichever report was
// built before it: the fixture plan's storage "Dairy" keeps the production of
// 100 cows in its file, while its group "Milking cows" has 120 head, 90 %
// confined (108 cows: 108 x 1400 x 80 x 365 x 0.001 / 2000 = 2207.5 tons).

using testing::HasSubstr;
using testing::Not;

namespace {

class ReportOrderTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        testsupport::LoadEveryObjectPlan();
    }

    static std::string Build(int tab) {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window);
        return RichText::PlainText(window.Snapshot());
    }
};

TEST_F(ReportOrderTest, ManureProductionBuiltFirstShowsTheConfinedAnimalsProduction) {
    const std::string first = Build(ReportTabs::kManureProduction);
    EXPECT_THAT(first, HasSubstr("Milking cows\tDairy Cow\t90(108)\t1400.\t80.\t2208\n"));
    EXPECT_THAT(first, HasSubstr("\tDec-Feb\t552\n"));
    EXPECT_THAT(first, HasSubstr("Total Produced:\t2208\n"));
    EXPECT_THAT(first, Not(HasSubstr("2044")));

    Build(ReportTabs::kCoverSheet);
    EXPECT_EQ(Build(ReportTabs::kManureProduction), first);
}

TEST_F(ReportOrderTest, ManureProductionFollowsChangedAnimalsAfterACoverSheet) {
    EXPECT_THAT(Build(ReportTabs::kCoverSheet), HasSubstr("tons\t0.\t2207.5\t"));
    CManureStorage* dairy = Globals::g_curPlan->GetAnimalManure("Dairy");
    ASSERT_NE(dairy, nullptr);
    // 120 confined: 120 x 1400 x 80 x 365 x 0.001 / 2000 = 2452.8 tons.
    dairy->SetSummaryAnimalGroupData("Milking cows", {"Milking cows", "Dairy Cow", 150, 80, 25, 25, 25, 25});

    const std::string manure = Build(ReportTabs::kManureProduction);
    EXPECT_THAT(manure, HasSubstr("Dairy Cow: 150\n"));
    EXPECT_THAT(manure, HasSubstr("Milking cows\tDairy Cow\t80(120)\t1400.\t80.\t2453\n"));
    EXPECT_THAT(manure, HasSubstr("\tDec-Feb\t613\n"));
    EXPECT_THAT(manure, HasSubstr("Total Produced:\t2453\n"));
    EXPECT_THAT(Build(ReportTabs::kCoverSheet), HasSubstr("tons\t0.\t2452.8\t"));
}

// The fixture plan's file (without the sample child field, which a plan
// file does not keep) with every field on the phosphorus index (its soil-test
// P of 17.5 ppm screens it out: N-based without the index) and on the
// soil-loss equation, whose erosion the farm editor keeps to two decimals
// (2.74 of the equation's 2.73915), saved to a plan file of its own.
class ReportOrderOfAPlanFileTest : public ReportOrderTest {
protected:
    void SetUp() override {
        testsupport::ModelTest::SetUp();
        // What the program reads at start-up.
        Globals::g_valuesDb->LoadHupCodes();
        Globals::g_valuesDb->LoadLimeTables();
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        Globals::LoadPlanFromText(std::string(TILVAR_FIXTURES_DIR) + "/plan/every_object_v3.tv2");
        for (const auto& field : Globals::g_curPlan->GetFarm().Fields()) {
            PIndexProperties p = field->GetPIndexProperties();
            p.pIndexMethod = 1;
            field->SetPIndexProperties(p);
            field->SetErosionFactors(testsupport::SampleEquationFactors(9.13, 2.74), 1);
        }
        bench::RecalculateAll();
        Globals::SaveCurrentPlanToText(m_path);
    }

    static std::vector<CField*> Fields() {
        std::vector<CField*> fields;
        Globals::g_curPlan->GetFarm().GetAllFields(fields);
        return fields;
    }

    // File > Open of the saved plan.
    void Reopen() const { Globals::LoadPlanFromText(m_path); }

    // Every tab's text, the tabs built in the order given.
    static std::array<std::string, ReportTabs::kNumTabs> BuildAll(const std::vector<int>& order) {
        std::array<std::string, ReportTabs::kNumTabs> texts;
        for (const int tab : order) texts[static_cast<std::size_t>(tab)] = Build(tab);
        return texts;
    }

    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("indexed.tv2");
};

TEST_F(ReportOrderOfAPlanFileTest, EveryTabReadsTheSameWhicheverTabsWereBuiltBeforeIt) {
    std::vector<int> forward;
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) forward.push_back(tab);
    const std::vector<int> backward(forward.rbegin(), forward.rend());

    // The plan as it was saved, opened again, then opened once more.
    const auto saved = BuildAll(backward);
    Reopen();
    const auto first = BuildAll(forward);
    Reopen();
    const auto reversed = BuildAll(backward);
    const auto again = BuildAll(forward);
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        SCOPED_TRACE(bench::ReportTabCaption(tab));
        const std::size_t t = static_cast<std::size_t>(tab);
        EXPECT_EQ(saved[t], first[t]);
        EXPECT_EQ(reversed[t], first[t]);
        EXPECT_EQ(again[t], first[t]);
    }

    // Each field shows its screening and the index the farm summary
    // shows, on the stored erosion.
    const std::string& pIndex = first[ReportTabs::kPIndexCalculations];
    EXPECT_THAT(pIndex, HasSubstr("Tract 2: North 40\nTable 5-1 Screening Criteria\n"));
    EXPECT_THAT(pIndex, HasSubstr("Therefore "));
    EXPECT_THAT(pIndex, HasSubstr("P-Index = 8.5 * (ERF + RRF + SRF) = "));
    EXPECT_THAT(pIndex, HasSubstr("erosion = 2.74\n"));
    EXPECT_THAT(pIndex, Not(HasSubstr("erosion = 2.73915")));
    EXPECT_THAT(first[ReportTabs::kErosionCalculations],
                HasSubstr("erosion = 200 * 0.3 * 1 * 0.456525 * 0.1 * 1 = 2.73915\n"));
}

TEST_F(ReportOrderOfAPlanFileTest, ErosionTypedInShowsAtOnceAsAfterReopening) {
    Reopen();
    EXPECT_THAT(Build(ReportTabs::kErosionCalculations), Not(HasSubstr("Erosion Manually Entered")));
    // The planner types 6.5 for the first field, and the plan is recalculated.
    CField& field = *Fields().front();
    PIndexProperties p = field.GetPIndexProperties();
    p.erosion = 6.5;
    p.erosionMethod = 0;
    field.SetPIndexProperties(p);
    bench::RecalculateAll();

    const std::string erosion = Build(ReportTabs::kErosionCalculations);
    const std::string heading = "Erosion Calculations for  " + field.GetTractName() + ": " + field.GetFieldName();
    EXPECT_THAT(erosion, HasSubstr(heading + "\n\nErosion Manually Entered: 6.5\n"));
    EXPECT_THAT(Build(ReportTabs::kPIndexCalculations), HasSubstr("erosion = 6.5\n"));

    Globals::SaveCurrentPlanToText(m_path);
    Reopen();
    EXPECT_EQ(Build(ReportTabs::kErosionCalculations), erosion);
}

}  // namespace
