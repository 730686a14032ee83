#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "support/TestSupport.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/ValuesDb.h"
#include "ui/main/ReportTabs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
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

// "Balance Sheet (print)" -> "balance_sheet_print".
std::string FileNameOf(const std::string& caption) {
    std::string name;
    for (const char c : caption) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name + ".txt";
}

bool Rewriting() {
    const char* value = std::getenv("TILVAR_REWRITE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

struct RenderedReport {
    std::string caption;
    std::string text;
};

class ReportGoldenTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Globals::g_valuesDb->LoadHupCodes();
        Globals::g_valuesDb->LoadLimeTables();
        Globals::LoadPlanFromText(std::string(TILVAR_FIXTURES_DIR) + "/plan/every_object_v3.tv2");
        std::vector<CField*> fields;
        Globals::g_curPlan->GetFarm().GetAllFields(fields);
        ASSERT_FALSE(fields.empty());
        testsupport::AddSampleChildField(*fields.front(), "Tract 10", 2006);
        bench::RecalculateAll();
    }

    // Every report tab, then the print rebuilds of the balance sheet and
    // manure production.
    static std::vector<RenderedReport> RenderEveryReport() {
        std::vector<RenderedReport> reports;
        auto render = [&](int tab, bool printMode) {
            RichText::RichTextWindow window;
            bench::BuildReportTab(tab, window, printMode);
            reports.push_back(
                {bench::ReportTabCaption(tab) + (printMode ? " (print)" : ""), RichText::PlainText(window.Snapshot())});
        };
        for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) render(tab, false);
        for (const int tab : {ReportTabs::kBalanceSheet, ReportTabs::kManureProduction}) render(tab, true);
        return reports;
    }
};

// The first line where the texts part, as "line N: expected ..., got ...".
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::size_t line = 1, e = 0, a = 0;
    while (true) {
        const std::size_t eEnd = expected.find('\n', e), aEnd = actual.find('\n', a);
        const std::string lineE = expected.substr(e, eEnd == std::string::npos ? std::string::npos : eEnd - e);
        const std::string lineA = actual.substr(a, aEnd == std::string::npos ? std::string::npos : aEnd - a);
        if (lineE != lineA || eEnd == std::string::npos || aEnd == std::string::npos) {
            return "line " + std::to_string(line) + ": expected \"" + lineE + "\", got \"" + lineA + "\"";
        }
        e = eEnd + 1;
        a = aEnd + 1;
        ++line;
    }
}

TEST_F(ReportGoldenTest, EveryReportOfTheFixturePlanReadsAsItsGoldenFile) {
    const std::vector<RenderedReport> reports = RenderEveryReport();
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(ReportTabs::kNumTabs + 2));
    if (Rewriting()) std::filesystem::create_directories(kGoldenFolder);
    for (const RenderedReport& report : reports) {
        const std::filesystem::path golden = kGoldenFolder / FileNameOf(report.caption);
        SCOPED_TRACE(golden.string());
        if (Rewriting()) {
            testsupport::WriteFileBytes(golden, report.text);
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(golden)) << "no golden file; run with TILVAR_REWRITE_GOLDEN=1";
        const std::string expected = testsupport::ReadFileBytes(golden);
        if (report.text != expected) {
            ADD_FAILURE() << report.caption << " differs from its golden file at "
                          << FirstDifference(expected, report.text) << " (run with TILVAR_REWRITE_GOLDEN=1 to "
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
