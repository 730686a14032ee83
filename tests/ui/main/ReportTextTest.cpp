#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "support/TestSupport.h"

#include "platform/richtext/RichTextWindow.h"
#include "ui/main/ReportTabs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The text of every report tab of a generated plan of four fields, then the
// print rebuilds of the Balance Sheet and Manure Production, as
// bench/report_text prints them.
std::string EveryReportText() {
    std::string out;
    auto append = [&out](const std::string& title, RichText::RichTextWindow& window) {
        out += "===== " + title + "\n" + RichText::PlainText(window.Snapshot());
    };
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window);
        append(bench::ReportTabCaption(tab), window);
    }
    for (const int tab : {ReportTabs::kBalanceSheet, ReportTabs::kManureProduction}) {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window, true);
        append(bench::ReportTabCaption(tab) + " (print)", window);
    }
    return out;
}

class ReportTextTest : public ::testing::Test {
protected:
    void SetUp() override { bench::SetUpReferenceData(); }
    void TearDown() override { bench::TearDownReferenceData(); }

    // The reference data point the data folder at the build's.
    testsupport::DataPathScope m_dataPath;
};

// The reports are written as they always were, character for character: the
// file was printed by the report writers before they were made faster.
TEST_F(ReportTextTest, EveryReportOfAGeneratedPlanReadsAsItsRecordedText) {
    bench::BuildPlan(4);
    bench::RecalculateAll();
    const std::string actual = EveryReportText();
    std::ifstream in(std::string(TILVAR_FIXTURES_DIR) + "/reports/generated_plan_4_fields.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (actual != expected.str()) {
        const auto path = std::filesystem::temp_directory_path() / "generated_plan_4_fields.actual.txt";
        std::ofstream(path, std::ios::binary) << actual;
        std::istringstream a(actual), e(expected.str());
        std::string lineA, lineE;
        int line = 1;
        while (std::getline(a, lineA) && std::getline(e, lineE) && lineA == lineE) ++line;
        FAIL() << "The reports differ from line " << line << " on: expected \"" << lineE << "\", got \"" << lineA
               << "\"; the whole text is in " << path;
    }
}

}  // namespace
