#pragma once

// File > Print of the Balance Sheet and Manure Production tabs: the report is
// written again, in print mode, into a report window of its own that is
// never shown, printed on landscape paper and dropped. Failures are raised
// to the caller with the pending user message set.
class CPlan;

namespace Reports {

void BuildAndPrintJobSheet(const CPlan& plan);
void BuildAndPrintManureProdReport(const CPlan& plan);

}  // namespace Reports
