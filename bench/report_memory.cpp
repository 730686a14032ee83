// Resident memory of a plan built by PlanGenerator with every report tab
// written into its report view, laid out and shown (offscreen) in one window
// of tabs, as the main window holds them; one size per run. Run: build/bench/report_memory 2000
// [--documents | --print]. --print: the peak while File > Print rebuilds the
// Balance Sheet in print mode and prints it to a PDF, nothing else shown.
#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "ui/common/ReportView.h"
#include "ui/main/ReportTabs.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTabWidget>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

double CurrentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program holds from the allocator, whatever the allocator holds
// from the system.
double AllocatedMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::int32_t fields = argc > 1 ? std::atoi(argv[1]) : 2000;
    // --documents: the report documents alone, never laid out or shown.
    const bool documentsOnly = argc > 2 && std::string(argv[2]) == "--documents";
    const bool printOnly = argc > 2 && std::string(argv[2]) == "--print";
    bench::SetUpReferenceData();
    if (printOnly) {
        const double base = CurrentMb();
        bench::BuildPlan(fields);
        bench::RecalculateAll();
        const double withPlan = CurrentMb();
        const std::filesystem::path pdf =
            std::filesystem::temp_directory_path() / ("report_memory." + std::to_string(getpid()) + ".pdf");
        RichText::QPrinterReportPrinter printer(pdf);
        RichText::ReportPrinting::Install(&printer);
        {
            RichText::RichTextWindow window;
            bench::BuildReportTab(ReportTabs::kBalanceSheet, window, true);
            window.Print(QPageLayout::Landscape);
        }
        RichText::ReportPrinting::Install(nullptr);
        std::printf(
            "fields %d: before the plan %.1f MB, with the plan %.1f MB, peak while printing the Balance "
            "Sheet %.1f MB (PDF %.0f kB)\n",
            fields, base, withPlan, PeakMb(), static_cast<double>(std::filesystem::file_size(pdf)) / 1024.0);
        std::filesystem::remove(pdf);
        bench::TearDownReferenceData();
        return 0;
    }
    const double base = CurrentMb();
    const bench::PlanCounts counts = bench::BuildPlan(fields);
    bench::RecalculateAll();
    const double withPlan = CurrentMb();
    // The tabs in one window of the main window's size, as the main window
    // holds them: one report view a tab, one window to paint them in.
    QTabWidget window;
    window.resize(1200, 800);
    std::vector<std::unique_ptr<RichText::RichTextWindow>> documents;
    std::size_t characters = 0;
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        if (documentsOnly) {
            documents.push_back(std::make_unique<RichText::RichTextWindow>());
            bench::BuildReportTab(tab, *documents.back());
            characters += static_cast<std::size_t>(documents.back()->PlainText().size());
            std::printf("%-22s resident %8.1f MB, peak %8.1f MB\n", bench::ReportTabCaption(tab).c_str(), CurrentMb(),
                        PeakMb());
            continue;
        }
        auto* view = new ReportView;
        window.addTab(view, QString::fromStdString(bench::ReportTabCaption(tab)));
        // The window keeps the report's tables while its view shows them.
        documents.push_back(
            std::make_unique<RichText::RichTextWindow>(view->document(), RichText::TableStore::Compact));
        view->SetWindow(documents.back().get());
        bench::BuildReportTab(tab, *documents.back());
        window.setCurrentIndex(tab);
        window.show();
        app.processEvents();
        view->document()->documentLayout()->documentSize();
        characters += static_cast<std::size_t>(documents.back()->PlainText().size());
        const double now = CurrentMb();
        std::printf("%-22s resident %8.1f MB, peak %8.1f MB, allocated %8.1f MB\n",
                    bench::ReportTabCaption(tab).c_str(), now, PeakMb(), AllocatedMb());
    }
    std::printf("fields %d, crops %d, applications %d; report characters %zu\n", counts.fields, counts.crops,
                counts.applications, characters);
    std::printf("resident before the plan        %8.1f MB\n", base);
    std::printf("resident with the plan          %8.1f MB\n", withPlan);
    std::printf("resident with every tab shown   %8.1f MB\n", CurrentMb());
    std::printf("peak                            %8.1f MB\n", PeakMb());
    window.clear();
    documents.clear();
    bench::TearDownReferenceData();
    return 0;
}
