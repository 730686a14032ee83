#pragma once

// The report tabs of the main window written into report windows as the
// window writes them, for the report benchmarks and the text dump.

#include <QImage>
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
// screen drawn. The screen's image is made with it, as a shown window has its
// backing store before a report is written.
struct ShownReport {
    explicit ShownReport(int width = 1200, int height = 800);
    ~ShownReport();
    QTextDocument document;
    std::unique_ptr<RichText::RichTextWindow> window;
    QImage screen;
};
void ShowReportTab(int tab, ShownReport& shown);

// A tab in the main window's report view, shown: the report written into
// the view's document and the view's first screen painted, which is what the
// planner waits for. The view lays out the rest of a long text afterwards,
// a step at a time. The view paints into an image made with it, as the
// window's backing store is.
struct ViewedReport {
    explicit ViewedReport(int width = 1200, int height = 800);
    ~ViewedReport();
    ReportView view;
    std::unique_ptr<RichText::RichTextWindow> window;
    QImage screen;
};
void ViewReportTab(int tab, ViewedReport& viewed);

// The tab's caption, as its tab shows it.
std::string ReportTabCaption(int tab);
// The caption's letters and digits, for a benchmark case's name.
std::string ReportTabCaseName(int tab);

}  // namespace bench
