#pragma once

// The report tabs of the main window written into report windows as the
// window writes them, for the report benchmarks and the text dump.

#include <QTextDocument>

#include "ui/common/ReportView.h"

#include <memory>
#include <string>

namespace RichText {
class RichTextWindow;
}

namespace bench {

// The tab's report of the current plan, in print mode or screen mode. The
// Special Conditions tab shows its first template.
void BuildReportTab(int tab, RichText::RichTextWindow& window, bool printMode = false);

// A tab as the main window shows it: the report written into its view's
// document (tables kept compact), laid out at the view's width and the first
// screen drawn.
struct ShownReport {
    ShownReport();
    ~ShownReport();
    QTextDocument document;
    std::unique_ptr<RichText::RichTextWindow> window;
};
void ShowReportTab(int tab, ShownReport& shown, double width = 1200, double height = 800);

// A tab in the main window's report view, shown: the report written into
// the view's document and the view's first screen painted, which is what the
// planner waits for. The view lays out the rest of a long text afterwards,
// a step at a time.
struct ViewedReport {
    explicit ViewedReport(int width = 1200, int height = 800);
    ~ViewedReport();
    ReportView view;
    std::unique_ptr<RichText::RichTextWindow> window;
};
void ViewReportTab(int tab, ViewedReport& viewed);

// The tab's caption, as its tab shows it.
std::string ReportTabCaption(int tab);

}  // namespace bench
