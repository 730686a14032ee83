#include "support/ModelFixture.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "refdata/PIndexTables.h"
#include "refdata/ValuesDb.h"
#include "sources/ManureStorage.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* k24Hours = "Incorporated within 24 hours";

// What the three chapters of a field compute for the 2010 corn: its balances,
// the lime recommended at planting and the lime applied in 2010, and the
// average phosphorus index.
struct ChapterFigures {
    std::vector<double> balances = std::vector<double>(6);
    double limeRec = 0;
    double limeApplied = 0;
    double pIndex = 0;
};

// A field of the Ridge and Valley in a 2010 plan: one soil, a soil test of
// Fall 2009, corn in 2010 with manure, commercial fertilizer and lime, and
// the field on the phosphorus index.
class FieldChaptersTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Globals::g_valuesDb->LoadLimeTables();
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        SetPlanSpan(2010, "Spring", 2010, "Winter");
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Pit", "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
        storage->AddManureTest(2005, "Spring", 10, 4, 8, 8);
        Globals::g_curPlan->GetFarm().AddAnimalManure(std::move(storage));

        m_field = std::make_unique<CField>();
        m_field->SetOwner(testsupport::CurrentFarm());
        m_field->InitNewFieldData("Home Farm", "2010 Plan", "F", "T", "Kestridge",
                                  {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
        m_field->AddSoil("51B", 100);
        auto test = std::make_unique<CSoilTest>();
        test->SetTestData({2009, "Fall", 5.8, 200, 100, "Jarquell", "M", "M", false, 6.4});
        m_field->AddSoilTest(std::move(test));
        m_field->AddCrop({{2010, "Spring", 2010, "Fall", "Corn (grain)", "Tilled", 100, 120, 40, 60, 0, false}, 0});
        m_field->AddManureApp(2010, "Spring", "Pit", k24Hours, 10);
        m_field->AddCommercialApp(2010, "Spring", "Broadcast", 30, 10, 0);
        m_field->AddLimeApplication(2010, "Spring", 1, false);
        PIndexProperties p = m_field->GetPIndexProperties();
        p.erosion = 3;
        p.pIndexMethod = 1;
        m_field->SetPIndexProperties(p);
    }

    static ChapterFigures Figures(CField& field) {
        ChapterFigures f;
        field.CalcAllManureAndBiosolidAppNutrients();
        field.CalcCropYieldsNeedsAndBalances();
        auto& b = f.balances;
        field.GetCropBalanceAtDate(2010, "Summer", b[0], b[1], b[2], b[3], b[4], b[5]);
        field.Applications().CalcLimeRecForDate(2010, "Summer", f.limeRec);
        f.limeApplied = field.Applications().GetLimeAppliedInDateSpan(2010, "Spring", 2010, "Winter");
        f.pIndex = field.CalcAvgPIndex();
        return f;
    }

    std::unique_ptr<CField> m_field;
};

// Each chapter of a clone links back to the clone: after the original's
// crop, applications and phosphorus-index settings change, the clone still
// computes what the original computed before, from its own copies.
TEST_F(FieldChaptersTest, ACloneComputesOnItsOwnChapters) {
    const ChapterFigures before = Figures(*m_field);
    ASSERT_GT(before.limeRec, 0);
    ASSERT_GT(before.pIndex, 0);
    const auto clone = m_field->Clone();
    clone->SetOwner(testsupport::CurrentFarm());

    m_field->RemoveCrop(2010, "Spring");
    m_field->Rotation().AddSingleCrop(
        {{2010, "Spring", 2010, "Fall", "Alfalfa (hay), estab.", "Tilled", 4, 0, 60, 200, 0, false}, 0});
    m_field->AddManureApp(2010, "Spring", "Pit", k24Hours, 30);
    m_field->AddCommercialApp(2010, "Summer", "Broadcast", 50, 0, 40);
    m_field->AddLimeApplication(2010, "Fall", 2, false);
    PIndexProperties p = m_field->GetPIndexProperties();
    p.erosion = 12;
    p.distToStream = 300;
    m_field->SetPIndexProperties(p);
    const ChapterFigures changed = Figures(*m_field);
    ASSERT_NE(changed.balances, before.balances);
    ASSERT_NE(changed.limeRec, before.limeRec);
    ASSERT_NE(changed.limeApplied, before.limeApplied);
    ASSERT_NE(changed.pIndex, before.pIndex);

    const ChapterFigures cloned = Figures(*clone);
    EXPECT_EQ(cloned.balances, before.balances);
    EXPECT_EQ(cloned.limeRec, before.limeRec);
    EXPECT_EQ(cloned.limeApplied, before.limeApplied);
    EXPECT_EQ(cloned.pIndex, before.pIndex);
    EXPECT_EQ(clone->Rotation().Crops().front()->GetCropName(), "Corn (grain)");
    EXPECT_EQ(clone->GetPIndexProperties().erosion, 3);
}

}  // namespace
