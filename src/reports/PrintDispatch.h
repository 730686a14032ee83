#pragma once

#include <functional>

class CPlan;

namespace RichText {
class RichTextWindow;
}

// The print role of the report test window (ui/editors/frmTestWindow), by
// which File > Print prints the Balance Sheet and Manure Production tabs: the
// report is written again, in print mode, into a report window that is never
// shown and printed on landscape paper. Failures are raised to the caller
// with the pending user message set, logged under the test window's names.
namespace Reports {

// Writes a report's print form into the window.
using PrintForm = std::function<void(RichText::RichTextWindow& window)>;

// Into the window given, written by `write` (the report as the main window's
// tab writes it) or, without one, by the report itself.
void BuildAndPrintJobSheet(const CPlan& plan, RichText::RichTextWindow& window, const PrintForm& write = {});
void BuildAndPrintManureProdReport(const CPlan& plan, RichText::RichTextWindow& window, const PrintForm& write = {});
// Into a window of their own, dropped afterwards.
void BuildAndPrintJobSheet(const CPlan& plan);
void BuildAndPrintManureProdReport(const CPlan& plan);

}  // namespace Reports
