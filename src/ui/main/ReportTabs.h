#pragma once

#include "core/SharedState.h"

#include <array>
#include <functional>

class CField;
class CPlan;

namespace RichText {
class RichTextWindow;
}

// The twelve report tabs of the main window: what each shows, when it is
// rebuilt and how it is printed.
namespace ReportTabs {

inline constexpr int kNumTabs = 12;

enum Tab : int {
    kCoverSheet = 0,
    kBalanceSheet,
    kFarmNarrative,
    kSpecialConditions,
    kSoilTests,
    kManureProduction,
    kProductivityReport,
    kFarmSummary,
    kApplicationSummary,
    kSpreadingSummary,
    kPIndexCalculations,
    kErosionCalculations,
};

// Writes the report of a plan into a report window, in print mode (page
// breaks, split tables) or screen mode. Failures are raised to the caller.
using ReportBuilder = std::function<void(CPlan& plan, RichText::RichTextWindow& window, bool printMode)>;

enum class PrintKind {
    Portrait,   // the window as it stands, on portrait paper
    Landscape,  // the window as it stands, on landscape paper
    Rebuilt,    // rebuilt in print mode in a window of its own, landscape
};

struct TabInfo {
    const char* caption;
    const char* routine;  // qualified name of the tab's update routine
    const char* window;   // object name of the tab's report window
    // The out-of-date flag that drives the rebuild; kNumReports: rebuilt
    // every time the tab is shown.
    Globals::ReportIndex flag;
    PrintKind print;
    // The user's sentence when the rebuild fails.
    const char* failure;
};

const TabInfo& Info(int tab);

// The report a tab shows; empty for a report not built yet (its tab then
// shows nothing) and for "Special Conditions", which the window fills
// itself from its template list.
ReportBuilder DefaultBuilder(int tab);

// The farm narrative: the farm's name and " Narrative" centred in bold, then
// the farm's narrative text.
void BuildFarmNarrativeReport(CPlan& plan, RichText::RichTextWindow& window, bool printMode);

// Empties the window, then lets every top-level field of every tract, in
// tract and field order, append its calculation log.
void WriteFieldLogs(CPlan& plan, RichText::RichTextWindow& window,
                    const std::function<void(CField& field, RichText::RichTextWindow& window)>& dumpLog);

struct SpecialCondition {
    const char* item;
    const char* templateFile;  // in the data folder
};
// The special-conditions items in list order, with their template files.
const std::array<SpecialCondition, 9>& SpecialConditions();

}  // namespace ReportTabs
