#pragma once

// The report tabs of the main window written into report windows as the
// window writes them, for the report benchmarks and the text dump.

#include <QTextDocument>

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

// The tab's caption, as its tab shows it.
std::string ReportTabCaption(int tab);

}  // namespace bench
