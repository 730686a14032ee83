#include "ReportTabsRun.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "reports/RichTextRoutines.h"
#include "ui/main/ReportTabs.h"

namespace bench {

void BuildReportTab(int tab, RichText::RichTextWindow& window, bool printMode) {
    if (tab == ReportTabs::kSpecialConditions) {
        Globals::ClearTEWindow(window);
        const auto& first = ReportTabs::SpecialConditions().front();
        Globals::TEInsertRtfFile(window, Globals::DataFilePath(first.templateFile));
        return;
    }
    ReportTabs::DefaultBuilder(tab)(*Globals::g_curPlan, window, printMode);
}

std::string ReportTabCaption(int tab) { return ReportTabs::Info(tab).caption; }

}  // namespace bench
