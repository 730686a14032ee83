#pragma once

// The report tabs of the main window written into report windows as the
// window writes them, for the report benchmarks and the text dump.

#include <string>

namespace RichText {
class RichTextWindow;
}

namespace bench {

// The tab's report of the current plan, in print mode or screen mode. The
// Special Conditions tab shows its first template.
void BuildReportTab(int tab, RichText::RichTextWindow& window, bool printMode = false);

// The tab's caption, as its tab shows it.
std::string ReportTabCaption(int tab);

}  // namespace bench
