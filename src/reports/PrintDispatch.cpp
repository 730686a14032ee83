#include "PrintDispatch.h"

#include "JobSheet.h"
#include "ManureReport.h"
#include "core/LogFile.h"
#include "platform/richtext/RichTextWindow.h"

namespace Reports {

void BuildAndPrintJobSheet(const CPlan& plan) {
    try {
        RichText::RichTextWindow hidden;
        PrintBalanceSheet(plan, hidden);
    } catch (...) {
        Rethrow("frmTestWindow.BuildAndPrintJobSheet", "There was a problem printing the job sheet");
    }
}

void BuildAndPrintManureProdReport(const CPlan& plan) {
    try {
        RichText::RichTextWindow hidden;
        PrintManureProductionReport(plan, hidden);
    } catch (...) {
        Rethrow("frmTestWindow.BuildAndPrintManureProdReport",
                "There was a problem printing the manure production report");
    }
}

}  // namespace Reports
