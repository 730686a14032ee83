/*
 * Prints the job sheet or the manure production report from a report window. With a print form,
 * the form writes into the window and the window prints in landscape; without one, the report's
 * own print routine runs. The one-argument overloads use a local window that is destroyed on
 * return. Any exception goes to Rethrow under the test window's names.
 */
#include "PrintDispatch.h"

#include "JobSheet.h"
#include "ManureReport.h"
#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "platform/richtext/RichTextWindow.h"

namespace Reports {

void BuildAndPrintJobSheet(const CPlan& plan, RichText::RichTextWindow& window, const PrintForm& write) {
    try {
        // An empty std::function tests false, so the default argument selects the report's own
        // routine.
        if (write) {
            write(window);
            Globals::PrintTETextWindowLandScape(window);
        } else {
            PrintBalanceSheet(plan, window);
        }
    } catch (...) {
        Rethrow("frmTestWindow.BuildAndPrintJobSheet", "There was a problem printing the job sheet");
    }
}

void BuildAndPrintManureProdReport(const CPlan& plan, RichText::RichTextWindow& window, const PrintForm& write) {
    try {
        if (write) {
            write(window);
            Globals::PrintTETextWindowLandScape(window);
        } else {
            PrintManureProductionReport(plan, window);
        }
    } catch (...) {
        Rethrow("frmTestWindow.BuildAndPrintManureProdReport",
                "There was a problem printing the manure production report");
    }
}

void BuildAndPrintJobSheet(const CPlan& plan) {
    RichText::RichTextWindow hidden;
    BuildAndPrintJobSheet(plan, hidden);
}

void BuildAndPrintManureProdReport(const CPlan& plan) {
    RichText::RichTextWindow hidden;
    BuildAndPrintManureProdReport(plan, hidden);
}

}  // namespace Reports
