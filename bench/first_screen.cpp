// What a planner waits for in a program just started: a plan file opened and
// recalculated, then the Balance Sheet built and its first screen painted,
// then every other tab's first screen, each the first of its kind in the
// process; then the same again, warm. Times in milliseconds, and the peak
// resident memory. One run is one fresh process: run it several times.
// Run: build/bench/report_text 500 --save /tmp/plan500.tv2 > /dev/null
//      build/bench/first_screen /tmp/plan500.tv2
#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "core/SharedState.h"
#include "plan/PlanFile.h"
#include "ui/main/ReportTabs.h"

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Every tab's first screen, the Balance Sheet first, in views made before.
void ShowEveryTab(std::vector<std::unique_ptr<bench::ViewedReport>>& views, const char* pass) {
    const auto all = Clock::now();
    std::vector<int> order{ReportTabs::kBalanceSheet};
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        if (tab != ReportTabs::kBalanceSheet) order.push_back(tab);
    }
    for (const int tab : order) {
        const auto start = Clock::now();
        bench::ViewReportTab(tab, *views[static_cast<std::size_t>(tab)]);
        std::printf("%-6s %-22s %8.1f ms\n", pass, bench::ReportTabCaption(tab).c_str(), Ms(start));
    }
    std::printf("%-6s %-22s %8.1f ms\n", pass, "every tab", Ms(all));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_screen PLAN.tv2\n");
        return 2;
    }
    bench::SetUpReferenceData();
    std::vector<std::unique_ptr<bench::ViewedReport>> views;
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) views.push_back(std::make_unique<bench::ViewedReport>());

    const auto open = Clock::now();
    Globals::LoadPlanFromText(argv[1]);
    bench::RecalculateAll();
    std::printf("%-6s %-22s %8.1f ms\n", "cold", "open and recalculate", Ms(open));
    ShowEveryTab(views, "cold");
    std::printf("peak resident memory with every tab shown: %.1f MB\n", PeakMb());
    ShowEveryTab(views, "warm");
    views.clear();
    bench::TearDownReferenceData();
    return 0;
}
