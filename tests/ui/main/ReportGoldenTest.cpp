#include "EveryObjectPlan.h"

#include "support/ModelFixture.h"
#include "support/TestSupport.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "ui/main/ReportTabs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Every report of one fixture plan, each compared whole with its golden file
// in tests/fixtures/reports/every_object/. The plan is
// tests/fixtures/plan/every_object_v3.tv2 (two tracts, two fields, manure and
// biosolid applications with notes, storages, biosolids, animals, a
// narrative) with the sample child field added. Run with
// TILVAR_REWRITE_GOLDEN=1 to write the files anew from the reports as they
// are; review the change of a golden file as its diff.

namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(TILVAR_FIXTURES_DIR) / "reports" / "every_object";

class ReportGoldenTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        testsupport::LoadEveryObjectPlan();
    }
};

TEST_F(ReportGoldenTest, EveryReportOfTheFixturePlanReadsAsItsGoldenFile) {
    const std::vector<testsupport::RenderedReport> reports = testsupport::RenderEveryReport();
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(ReportTabs::kNumTabs + 2));
    if (testsupport::RewritingGoldenFiles()) std::filesystem::create_directories(kGoldenFolder);
    for (const testsupport::RenderedReport& report : reports) {
        const std::filesystem::path golden = kGoldenFolder / testsupport::GoldenFileName(report.caption);
        SCOPED_TRACE(golden.string());
        if (testsupport::RewritingGoldenFiles()) {
            testsupport::WriteFileBytes(golden, report.text);
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(golden)) << "no golden file; run with TILVAR_REWRITE_GOLDEN=1";
        const std::string expected = testsupport::ReadFileBytes(golden);
        if (report.text != expected) {
            ADD_FAILURE() << report.caption << " differs from its golden file at "
                          << testsupport::FirstDifference(expected, report.text)
                          << " (run with TILVAR_REWRITE_GOLDEN=1 to "
                          << "write it anew)";
        }
    }
}

// The plan holds what the golden files are meant to show.
TEST_F(ReportGoldenTest, TheFixturePlanHoldsEveryKindOfObject) {
    const CFarm& farm = Globals::g_curPlan->GetFarm();
    EXPECT_GE(farm.GetTracts().size(), 2u);
    std::vector<CField*> fields;
    farm.GetAllFields(fields);
    std::size_t children = 0;
    for (const CField* field : fields) children += field->ChildFields().size();
    EXPECT_EQ(children, 1u);
}

}  // namespace
