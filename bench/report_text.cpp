// The plain text of every report tab of a plan built by PlanGenerator and
// recalculated, then the print rebuilds of the Balance Sheet and Manure
// Production, so that two builds can be compared with diff. With --rtf each
// report's RTF follows its text.
// Run: build/bench/report_text 50 [--rtf] > reports.txt
#include "PlanGenerator.h"
#include "ReportTabsRun.h"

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
    const bool rtf = argc > 2 && std::strcmp(argv[2], "--rtf") == 0;
    bench::SetUpReferenceData();
    bench::BuildPlan(fields);
    bench::RecalculateAll();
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
