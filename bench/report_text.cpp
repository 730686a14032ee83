// The plain text of every report tab of a plan built by PlanGenerator and
// recalculated, then the print rebuilds of the Balance Sheet and Manure
// Production, so that two builds can be compared with diff. With --rtf each
// report's RTF follows its text. With --save FILE the generated plan is also
// saved as a plan file (to open it in Tilvar3).
// Run: build/bench/report_text 50 [--rtf] [--save FILE] > reports.txt
#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "plan/PlanFile.h"
#include "platform/richtext/RichTextWindow.h"
#include "ui/main/ReportTabs.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Dump(const std::string& title, RichText::RichTextWindow& window, bool rtf) {
    std::printf("===== %s\n%s", title.c_str(), RichText::PlainText(window.Snapshot()).c_str());
    if (rtf) std::printf("===== %s (RTF)\n%s\n", title.c_str(), window.ReadRtf().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::int32_t fields = argc > 1 ? std::atoi(argv[1]) : 50;
    bool rtf = false;
    const char* save = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rtf") == 0) rtf = true;
        if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) save = argv[++i];
    }
    bench::SetUpReferenceData();
    bench::BuildPlan(fields);
    bench::RecalculateAll();
    if (save) Globals::SaveCurrentPlanToText(save);
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window);
        Dump(bench::ReportTabCaption(tab), window, rtf);
    }
    for (const int tab : {ReportTabs::kBalanceSheet, ReportTabs::kManureProduction}) {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window, true);
        Dump(bench::ReportTabCaption(tab) + " (print)", window, rtf);
    }
    bench::TearDownReferenceData();
    return 0;
}
