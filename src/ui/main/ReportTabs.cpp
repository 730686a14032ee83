/*
 * Holds the fixed description of each report tab and maps a tab number to the function that writes
 * its report. kTabs is indexed by the Tab values, so its rows must stay in enum order; Info checks
 * the range and DefaultBuilder switches on the same values. Most builders forward to a report
 * routine and drop the print-mode flag where that routine takes none. The farm narrative is
 * written here, and the two calculation tabs share WriteFieldLogs, which indexes the farm's fields
 * once and then walks the tracts in plan order, calling a per-field log writer. The
 * special-conditions list pairs each item with its template file.
 */
#include "ReportTabs.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/TextFormat.h"
#include "field/Field.h"
#include "plan/Farm.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "reports/AppReport.h"
#include "reports/CoverSheet.h"
#include "reports/FarmReport.h"
#include "reports/JobSheet.h"
#include "reports/ManureReport.h"
#include "reports/ProdReport.h"
#include "reports/RichTextRoutines.h"
#include "reports/SoilTestReport.h"
#include "reports/SpreadReport.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ReportTabs {

namespace {

using Globals::kNumReports;

// A field found by tract and name.
struct FieldKey {
    // Views into the fields' own name strings; the maps keyed by them live only inside
    // WriteFieldLogs, while the farm's fields stay in place.
    std::string_view tract;
    std::string_view name;
    // The defaulted comparison compares the viewed characters, not the pointers, so two keys built
    // from different strings with equal text match.
    bool operator==(const FieldKey&) const = default;
};

struct FieldKeyHash {
    // Combines the tract and name hashes with shifts of the tract hash, so keys with the same name
    // in different tracts, or with tract and name swapped, in general hash differently.
    std::size_t operator()(const FieldKey& key) const noexcept {
        const std::size_t tract = std::hash<std::string_view>{}(key.tract);
        return tract ^ (std::hash<std::string_view>{}(key.name) + 0x9e3779b97f4a7c15ULL + (tract << 6) + (tract >> 2));
    }
};

// One row per Tab value, indexed by that value, so rows must keep the enum's order and count; rows
// whose flag is kNumReports have no out-of-date flag and are rebuilt every time the tab is shown.
constexpr std::array<TabInfo, kNumTabs> kTabs = {{
    {"Cover Sheet", "frmTilvar.UpdateCoverSheet", "TocCoverSheet", Globals::kCoverSheet, PrintKind::Portrait,
     "There was an unexpected error while updating the cover sheet"},
    {"Balance Sheet", "frmTilvar.UpdateJobSheet", "TocJobSheet", Globals::kJobSheet, PrintKind::Rebuilt,
     "There was a problem updating the job sheet"},
    {"Farm Narrative", "frmTilvar.UpdateFarmNarrativeReport", "tocFarmNarrative", Globals::kFarmNarrative,
     PrintKind::Portrait, "There was a problem displaying the farm narrative report"},
    {"Special Conditions", "frmTilvar.UpdateSpreadGraphReport", "TocSpecialCond", kNumReports, PrintKind::Portrait,
     "There was a problem updating the special condition reports"},
    {"Soil Tests", "frmTilvar.UpdateSoilTestReport", "tocSoilTests", kNumReports, PrintKind::Landscape,
     "There was a problem updating the soil test report"},
    {"Manure Production", "frmTilvar.UpdateManureProdReport", "tocManureProd", kNumReports, PrintKind::Rebuilt,
     "There was a problem updating the manure production report"},
    {"Productivity Report", "frmTilvar.UpdateProductivityReport", "tocProdReport", Globals::kProductivity,
     PrintKind::Landscape, "There was a problem updating the productivity report"},
    {"Farm Summary", "frmTilvar.UpdateFarmSummaryReport", "tocFarmSummary", kNumReports, PrintKind::Landscape,
     "There was a problem updating the farm summary report"},
    {"Application Summary", "frmTilvar.UpdateAppSummaryReport", "tocAppSummary", Globals::kApplicationSummary,
     PrintKind::Landscape, "There was a problem updating the application summary report"},
    {"Spreading Summary", "frmTilvar.UpdateSpreadSummaryReport", "tocSpreadSummary", kNumReports, PrintKind::Landscape,
     "There was a problem updating the manure spreading summary"},
    {"P-Index Calculations", "frmTilvar.UpdatePIndexReport", "tocPI", kNumReports, PrintKind::Portrait,
     "Failed updating P-Index report"},
    {"Erosion Calculations", "frmTilvar.UpdateErosionReport", "tocErosion", kNumReports, PrintKind::Portrait,
     "Failed updating erosion report"},
}};

// Rows are in the order the special-conditions list shows; the count of 9 is part of the returned
// type, so adding an item means changing that type in the declaration too.
constexpr std::array<SpecialCondition, 9> kSpecialConditionItems = {{
    {"Dairy/Beef Operation Requiring QRM Permit", "Dairy_Beef_2011.rtf"},
    {"Dairy/Beef Operation Not requiring QRM Permit", "Dairy_Beef_Voluntary_2011.rtf"},
    {"Swine Operation Requiring QRM Permit", "Swine_2011.rtf"},
    {"Poultry Operation Requiring QRM Permit (East)", "Poultry_East_2011.rtf"},
    {"Poultry Operation Requiring QRM Permit (West)", "Poultry_West_2011.rtf"},
    {"Poultry Operation Not Requiring QRM Permit (East)", "Poultry_Voluntary_East_2011.rtf"},
    {"Poultry Operation Not Requiring QRM Permit (West)", "Poultry_Voluntary_West_2011.rtf"},
    {"Poultry Operation Transferring Litter and Requiring QRM Permit", "Poultry_Transfer_2011.rtf"},
    {"Biosolids", "biosolid_spec_cond.rtf"},
}};

}  // namespace

const TabInfo& Info(int tab) {
    // Any tab outside 0..11, for example -1 or kNumTabs itself, raises a subscript-out-of-range
    // failure before indexing.
    if (tab < 0 || tab >= kNumTabs) RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "ReportTabs.Info");
    return kTabs[static_cast<std::size_t>(tab)];
}

ReportBuilder DefaultBuilder(int tab) {
    // Switches on the same Tab values that index kTabs; Special Conditions has no case and falls
    // to default.
    switch (tab) {
        case kCoverSheet:
            // The trailing bool is the print mode; builders whose report routine takes no print
            // flag ignore it.
            return [](CPlan& plan, RichText::RichTextWindow& window, bool) { Reports::ShowCoverSheet(plan, window); };
        case kBalanceSheet:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool printMode) {
                Reports::ShowBalanceSheet(plan, window, printMode);
            };
        case kFarmNarrative:
            // The function itself matches ReportBuilder's signature, so it is returned without a
            // wrapper.
            return BuildFarmNarrativeReport;
        case kSoilTests:
            return
                [](CPlan& plan, RichText::RichTextWindow& window, bool) { Reports::ShowSoilTestReport(plan, window); };
        case kManureProduction:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool printMode) {
                Reports::ShowManureProductionReport(plan, window, printMode);
            };
        case kProductivityReport:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool) {
                Reports::ShowProductivityReport(plan, window);
            };
        case kFarmSummary:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool) { Reports::ShowFarmSummary(plan, window); };
        case kApplicationSummary:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool) { Reports::ShowAppSummary(plan, window); };
        case kSpreadingSummary:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool) {
                Reports::ShowSpreadingSummary(plan, window);
            };
        case kPIndexCalculations:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool) {
                // Each field's log goes through a fresh RichTextWindowTarget wrapping the same
                // window, so the logs follow one another in it.
                WriteFieldLogs(plan, window, [](CField& field, RichText::RichTextWindow& target) {
                    RichText::RichTextWindowTarget log(target);
                    field.DumpPIMemLog(log);
                });
            };
        case kErosionCalculations:
            return [](CPlan& plan, RichText::RichTextWindow& window, bool) {
                WriteFieldLogs(plan, window, [](CField& field, RichText::RichTextWindow& target) {
                    RichText::RichTextWindowTarget log(target);
                    field.DumpErosionMemLog(log);
                });
            };
        // The other reports join here as they are built; until then their
        // tabs show nothing.
        default:
            // An empty builder: callers must test it before calling, since calling an empty
            // std::function throws std::bad_function_call.
            return {};
    }
}

void BuildFarmNarrativeReport(CPlan& plan, RichText::RichTextWindow& window, bool /*printMode*/) {
    const CFarm& farm = plan.GetFarm();
    // The farm keeps its narrative id as text; TextToLong turns it into the number
    // GetNarrativeText is given.
    const std::string narrative = Globals::GetNarrativeText(TextFormat::TextToLong(farm.GetNarrativeId()));
    // The text is fetched before the window is cleared, then the heading is written centred, at 10
    // points, in bold.
    Globals::ClearTEWindow(window);
    Globals::TECenterAlign(window);
    Globals::TESetTerPointSizeErr(window, 10);
    Globals::TESetBold(window, true);
    Globals::TEWriteText(window, farm.GetFarmName() + " Narrative\r\n");
    // Alignment goes back to left after the heading's line break, so the narrative RTF starts
    // left-aligned.
    Globals::TELeftAlign(window);
    Globals::TEWriteRTF(window, narrative);
}

void WriteFieldLogs(CPlan& plan, RichText::RichTextWindow& window,
                    const std::function<void(CField& field, RichText::RichTextWindow& window)>& dumpLog) {
    // One edit of the window, as every report is written.
    RichText::EditBlock edit(window);
    Globals::TEClear(window);
    // Tract by tract, each tract's top-level fields in the farm's order, each
    // found as a look-up by tract and name finds it: the first of that name in
    // the order of GetAllFields (each field, then its children). Both are
    // indexed in one pass, keyed by views of the fields' own names.
    const CFarm& farm = plan.GetFarm();
    // Top-level fields grouped by tract name, each group in the farm's order.
    std::unordered_map<std::string_view, std::vector<const CField*>> fieldsOfTract;
    // emplace keeps the first field stored under a key, so with duplicates the earlier one wins:
    // if tract A has top-level fields X and then another X, both look-ups find the first X and its
    // log is written twice; a child named like a later top-level field of its tract shadows that
    // field the same way.
    std::unordered_map<FieldKey, CField*, FieldKeyHash> byName;
    // Reserves for the top-level fields only; children may grow the table further.
    byName.reserve(farm.Fields().size());
    std::vector<CField*> children;
    for (const auto& field : farm.Fields()) {
        const std::string& tract = field->GetTractName();
        fieldsOfTract[tract].push_back(field.get());
        byName.emplace(FieldKey{tract, field->GetFieldName()}, field.get());
        // Cleared so that the children of an earlier field cannot carry over into this field's
        // list.
        children.clear();
        field->GetChildFields(children);
        for (CField* child : children) byName.emplace(FieldKey{child->GetTractName(), child->GetFieldName()}, child);
    }

    std::vector<std::string> tracts;
    std::int32_t tractCount = 0;
    // GetTractNames fills the names and their count; only the first tractCount names are walked,
    // in the plan's order.
    plan.GetTractNames(tracts, tractCount);
    for (std::int32_t t = 0; t < tractCount; ++t) {
        const std::string& tract = tracts[static_cast<std::size_t>(t)];
        const auto inTract = fieldsOfTract.find(tract);
        // A tract with no top-level fields writes nothing; fields whose tract is not among the
        // plan's tract names are never written either.
        if (inTract == fieldsOfTract.end()) continue;
        for (const CField* topLevel : inTract->second) {
            const auto found = byName.find(FieldKey{tract, topLevel->GetFieldName()});
            if (found != byName.end()) dumpLog(*found->second, window);
        }
    }
    // Called once, after every log is in the window.
    Globals::tocWinHandle(window);
}

// Returns the file-scope table, so the reference stays valid for the program's whole run.
const std::array<SpecialCondition, 9>& SpecialConditions() { return kSpecialConditionItems; }

}  // namespace ReportTabs
