/*
 * Prepares the fixture plan behind the whole-report golden files and renders its reports as text.
 * LoadEveryObjectPlan loads reference tables, reads the plan, attaches a sample child field and
 * recalculates, and RenderEveryReport then turns each report tab and two print rebuilds into
 * captioned plain text. GoldenFileName, RewritingGoldenFiles and FirstDifference support comparing
 * that text with the stored files.
 */
#include "EveryObjectPlan.h"

#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "support/SamplePlans.h"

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

namespace testsupport {

void LoadEveryObjectPlan() {
    // The reference tables are loaded before the plan text is read and before the recalculation.
    Globals::g_valuesDb->LoadHupCodes();
    Globals::g_valuesDb->LoadLimeTables();
    Globals::LoadPlanFromText(std::string(TILVAR_FIXTURES_DIR) + "/plan/every_object_v3.tv2");
    std::vector<CField*> fields;
    Globals::g_curPlan->GetFarm().GetAllFields(fields);
    ASSERT_FALSE(fields.empty());
    // The sample child field goes on whichever field GetAllFields returns first.
    AddSampleChildField(*fields.front(), "Tract 10", 2006);
    bench::RecalculateAll();
}

std::vector<RenderedReport> RenderEveryReport() {
    std::vector<RenderedReport> reports;
    // Every render uses a fresh RichTextWindow, and print renders get " (print)" appended to their
    // caption.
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

std::string GoldenFileName(const std::string& caption) {
    std::string name;
    // Letters and digits are lowercased, and any run of other characters becomes one underscore.
    // Leading ones are dropped and trailing ones are trimmed: "Balance Sheet (print)" gives
    // "balance_sheet_print" before ".txt".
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

bool RewritingGoldenFiles() {
    const char* value = std::getenv("TILVAR_REWRITE_GOLDEN");
    // Only the exact value "1" turns rewriting on.
    return value != nullptr && std::string(value) == "1";
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
    // Line numbers start at 1 and run over both texts in step.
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

}  // namespace testsupport
