/*
 * Collects a plan's fields tract by tract into ProdReportData, then writes that data into a
 * rich-text window: a title, the productivity table, an optional footnote, the key title and key
 * table, and finally the cursor moves to the top. BuildReportData fills each field through
 * BuildFieldData, which asks the field for a productivity group for four crops under the tillage
 * preferences and asks the site queries for risks and soil series. DisplayProdReport passes one
 * TableCursor through the Show routines: TEWriteTable advances curTableNo for each table, and cell
 * writes use curTableRow. Each step catches failures and passes them to Rethrow with its own name.
 */
#include "ProdReport.h"

#include "FieldSiteQueries.h"
#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/FieldsByTract.h"
#include "plan/Plan.h"
#include "refdata/PrefsFile.h"

#include <array>

using namespace Globals;

namespace ProdReport {

namespace {

// Must equal the number of headings and widths set below, ten of each. TESetTableCols and
// TEWriteTableColHeadings index them by column through At and fail on any shortfall.
constexpr std::int32_t kProdCols = 10;
// Counts the heading row plus the five value rows, which is why kKeyRowsText has kKeyRows - 1
// rows.
constexpr std::int32_t kKeyRows = 6;
constexpr std::int32_t kKeyCols = 6;

constexpr const char* kFootnote =
    "* Do not apply manure or biosolids more than 30 days prior to planting. Apply commercial fertilizer nitrogen "
    "to row crops in split spring applicaions.";

// Indexed by field risk code, so code 0 is "High Slope" and code 6 is "Shallow soil"; RiskToText
// rejects codes outside 0 to 6.
constexpr std::array<const char*, 7> kRiskTexts = {"High Slope",  "Poor Drainage", "High Leaching", "Sink holes",
                                                   "Flood plain", "Tile Drains",   "Shallow soil"};

constexpr std::array<std::array<const char*, kKeyCols>, kKeyRows - 1> kKeyRowsText = {{
    {"I", ">170", ">80", ">64", ">6", ">4.0"},
    {"II", "150-170", "70-80", "56-64", "4-6", "3.5-4.0"},
    {"III", "130-150", "60-70", "48-56", "<4", "3.0-3.5"},
    {"IV", "100-130", "50-60", "40-48", "NA", "<3.0"},
    {"V", "<100", "<50", "<40", "NA", "NA"},
}};

// substr from position 0 never throws, and it returns the whole text when the text is shorter than
// length.
std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

// The table protocol's counters: the last table created and the row being
// written.
struct TableCursor {
    // Starts at -1 so the first TEWriteTable call, through NextNumber, numbers the first table 0.
    std::int32_t curTableNo = -1;
    // Row 0 is the heading row, so data rows start at 1.
    std::int32_t curTableRow = 0;
};

void SetProdTableHeadings(std::vector<std::string>& headings) {
    // "\r\n" inside a heading breaks the heading cell onto several lines.
    headings = {"Tract Name", "Tract/\r\nField", "Field Name", "Acres",     "Predominant Soil Series",
                "Corn",       "Small Grain",     "Alfalfa",    "Grass Hay", "Environmental Warnings"};
}

void SetProdTableColWidths(std::vector<double>& widths) {
    // Fractions of the window width; they sum to 1.00 (0.10+0.08+0.10+0.06+0.15+4×0.07+0.23).
    widths = {0.10, 0.08, 0.10, 0.06, 0.15, 0.07, 0.07, 0.07, 0.07, 0.23};
}

void SetKeyTableHeadings(std::vector<std::string>& headings) {
    headings = {"Field\r\nProductivity\r\nGroup", "Corn Grain\r\nBu/Acre", "Barley/Intensive\r\nWheat Bu/Acre",
                "Std. Wheat\r\nBu/Acre",          "Alfalfa\r\nTons/Acre",  "Grass/Hay\r\nTons/Acre"};
}

// These also sum to 1.00: 0.15 + 5×0.17.
void SetKeyTableColWidths(std::vector<double>& widths) { widths = {0.15, 0.17, 0.17, 0.17, 0.17, 0.17}; }

void BuildFieldData(const CField& field, ProdFieldData& fieldData) {
    try {
        field.GetFieldNameAndFSANo(fieldData.fieldName, fieldData.fieldNumber);
        std::string cornTillage, smallGrainTillage, alfalfaTillage, grassHayTillage;
        // Checked before g_prefs is dereferenced on the next line.
        if (!g_prefs) g_logFile.RaiseRunTimeError("ProdReport.BuildFieldData", "The preferences are not loaded.");
        g_prefs->GetTillagePrefs(cornTillage, smallGrainTillage, alfalfaTillage, grassHayTillage);
        // The i-th crop's group goes into the i-th entry of groups, so both arrays must keep the
        // same order. The yield out-value is discarded; only the group is kept.
        const std::array<std::pair<const char*, const std::string*>, 4> crops = {{
            {"Corn (grain)", &cornTillage},
            {"Wheat (grain)", &smallGrainTillage},
            {"Alfalfa (hay), estab.", &alfalfaTillage},
            {"Orchard grass (hay), estab.", &grassHayTillage},
        }};
        const std::array<std::string*, 4> groups = {&fieldData.cornGroup, &fieldData.smallGrainGroup,
                                                    &fieldData.alfalfaGroup, &fieldData.grassHayGroup};
        for (std::size_t i = 0; i < crops.size(); ++i) {
            double yield = 0;
            field.CalcYieldAndEffProdClass(crops[i].first, *crops[i].second, yield, *groups[i]);
        }
        IFieldSiteQueries& site = Reports::FieldSiteQueries();
        fieldData.risks = site.BuildProdReportRisks(field);
        // numRisks is kept equal to risks.size() because BuildFieldRiskText reads numRisks entries
        // with at().
        fieldData.numRisks = static_cast<std::int32_t>(fieldData.risks.size());
        fieldData.predominantSoilSeries = site.GetPredominantSoilSeries(field);
        fieldData.acres = field.GetUsableAcres();
    } catch (...) {
        Rethrow("ProdReport.BuildFieldData", "There was a problem building field data for the productivity report");
    }
}

// Tracts with no fields add no rows. For example, tracts with 3, 0 and 2 fields give 5 data rows,
// and the table is created with 6 rows including the heading.
std::int32_t CalcNumRowsInProdTable(const ProdReportData& data) {
    try {
        std::int32_t rows = 0;
        for (std::int32_t t = 0; t < data.numTracts; ++t) rows += data.tracts.at(static_cast<std::size_t>(t)).numFields;
        return rows;
    } catch (...) {
        Rethrow("ProdReport.CalcNumRowsInProdTable",
                "There was a problem calculating the number of rows needed for the field productivities table");
    }
}

// Writes the 12-point bold italic centred title, then restores 10-point plain left text so later
// writes do not inherit the title style.
void ShowReportTable(RichText::RichTextWindow& h) {
    try {
        TECenterAlign(h);
        TESetTextStyle(h, 12, true, true, false);
        TEWriteText(h, "Field Productivities for Major Crops\r\n\r\n");
        TESetTextStyle(h, 10, false, false, false);
        TELeftAlign(h);
    } catch (...) {
        Rethrow("ProdReport.ShowReportTable", "Failed showing the report title");
    }
}

void ShowFieldData(RichText::RichTextWindow& h, TableCursor& cursor, const ProdFieldData& fieldData,
                   const std::string& tractNumber) {
    try {
        // The asterisk marks a field that has warnings; it points to the footnote written after
        // the table.
        const std::string name = fieldData.fieldName + (fieldData.numRisks > 0 ? "*" : "");
        // The nine cells go in columns 1 to 9, because column 0 holds the tract name. Long texts
        // are clipped; tract "12" with field "345" gives the cell "12/345".
        const std::array<std::string, 9> cells = {Cut(tractNumber + "/" + fieldData.fieldNumber, 12),
                                                  Cut(name, 12),
                                                  TextFormat::Format(fieldData.acres, "####0"),
                                                  Cut(fieldData.predominantSoilSeries, 14),
                                                  fieldData.cornGroup,
                                                  fieldData.smallGrainGroup,
                                                  fieldData.alfalfaGroup,
                                                  fieldData.grassHayGroup,
                                                  Cut(BuildFieldRiskText(fieldData.risks, fieldData.numRisks), 25)};
        TESetBold(h, false);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            TEWriteTableCellText(h, cursor.curTableNo, cursor.curTableRow, static_cast<std::int32_t>(c) + 1, cells[c],
                                 false);
        }
    } catch (...) {
        Rethrow("ProdReport.ShowFieldData",
                "There was a problem displaying the productivity data for field " + fieldData.fieldName);
    }
}

void ShowTractData(RichText::RichTextWindow& h, TableCursor& cursor, const ProdTractData& tractData) {
    try {
        // Skipping empty tracts takes no rows, which matches CalcNumRowsInProdTable.
        if (tractData.numFields == 0) return;
        // The tract name shares its row with the tract's first field, and a top border on that row
        // separates it from the previous tract.
        TEWriteTableCellText(h, cursor.curTableNo, cursor.curTableRow, 0, Cut(tractData.tractName, 12), false);
        TEUnderlineTableRow(h, cursor.curTableNo, cursor.curTableRow);
        for (std::int32_t f = 0; f < tractData.numFields; ++f) {
            ShowFieldData(h, cursor, tractData.fields.at(static_cast<std::size_t>(f)), tractData.tractNumber);
            // After all tracts, curTableRow ends at numRows + 1, one past the last data row.
            ++cursor.curTableRow;
        }
    } catch (...) {
        Rethrow("ProdReport.ShowTractData", "There was a problem displaying the data for tract " + tractData.tractName,
                {"tractData.tractName", tractData.tractName});
    }
}

bool EnvironmentalRisksPresent(const ProdReportData& data) {
    try {
        for (std::int32_t t = 0; t < data.numTracts; ++t) {
            const ProdTractData& tract = data.tracts.at(static_cast<std::size_t>(t));
            for (std::int32_t f = 0; f < tract.numFields; ++f) {
                if (tract.fields.at(static_cast<std::size_t>(f)).numRisks > 0) return true;
            }
        }
        return false;
    } catch (...) {
        Rethrow("ProdReport.EnvironmentalRisksPresent",
                "Failed determining if environmental risks are in productivity report");
    }
}

void ShowProductivityTable(RichText::RichTextWindow& h, std::int32_t width, TableCursor& cursor,
                           const ProdReportData& data) {
    try {
        const std::int32_t numRows = CalcNumRowsInProdTable(data);
        std::vector<std::string> headings;
        std::vector<double> widths;
        SetProdTableHeadings(headings);
        SetProdTableColWidths(widths);
        // One extra row is created for the headings; TEWriteTable stores the new table's number in
        // cursor.curTableNo.
        TEWriteTable(h, width, numRows + 1, kProdCols, widths, headings, cursor.curTableNo);
        cursor.curTableRow = 1;
        for (std::int32_t t = 0; t < data.numTracts; ++t) {
            ShowTractData(h, cursor, data.tracts.at(static_cast<std::size_t>(t)));
        }
        // Moves the cursor out of the table so the footnote is written below it rather than in a
        // cell.
        TEPutCursorAfterTable(h, cursor.curTableNo, numRows + 1, kProdCols);
        // The footnote appears only when some field carries an asterisk.
        if (EnvironmentalRisksPresent(data)) TEWriteText(h, std::string(kFootnote) + "\r\n");
    } catch (...) {
        Rethrow("ProdReport.ShowProductivityTable", "Failed showing the productivity table on the report");
    }
}

void ShowProductivityKeyTitle(RichText::RichTextWindow& h) {
    try {
        TECenterAlign(h);
        TESetTextStyle(h, 12, true, true, false);
        TEWriteText(h, "\r\nYield Range\r\n\r\n");
        TESetTextStyle(h, 10, false, false, false);
        TELeftAlign(h);
    } catch (...) {
        Rethrow("ProdReport.ShowProductivityKeyTitle", "Failed showing the Productivity Key Table title");
    }
}

void ShowKeyTableValues(RichText::RichTextWindow& h, std::int32_t tableNo) {
    try {
        // The value rows fill table rows 1 to 5, below heading row 0.
        for (std::size_t r = 0; r < kKeyRowsText.size(); ++r) {
            const std::vector<std::string> texts(kKeyRowsText[r].begin(), kKeyRowsText[r].end());
            TEWriteTableRow(h, tableNo, static_cast<std::int32_t>(r) + 1, texts, kKeyCols, false);
        }
    } catch (...) {
        Rethrow("ProdReport.ShowKeyTableValues", "Failed showing the productivity key table");
    }
}

void ShowProdKeyTable(RichText::RichTextWindow& h, std::int32_t width, TableCursor& cursor) {
    try {
        std::vector<std::string> headings;
        std::vector<double> widths;
        SetKeyTableHeadings(headings);
        SetKeyTableColWidths(widths);
        // Uses the same cursor, so the key table is numbered one after the productivity table.
        TEWriteTable(h, width, kKeyRows, kKeyCols, widths, headings, cursor.curTableNo);
        ShowKeyTableValues(h, cursor.curTableNo);
    } catch (...) {
        Rethrow("ProdReport.ShowProdKeyTable", "Failed showing the productivity key table");
    }
}

}  // namespace

// The report is built in a local value and moved into data only after every tract is done, so an
// exception part way through leaves data unchanged.
void BuildReportData(const CPlan& plan, ProdReportData& data) {
    try {
        const CFarm& farm = plan.GetFarm();
        ProdReportData collected;
        const CFieldsByTract fieldsByTract(farm);
        for (const CTract* tract : farm.GetTracts()) {
            ProdTractData tractData;
            tract->GetTractNameAndNumber(tractData.tractName, tractData.tractNumber);
            // Fields are looked up by tract name in CFieldsByTract, in the order it returns them.
            for (const CField* field : fieldsByTract.InTract(tractData.tractName)) {
                ProdFieldData fieldData;
                BuildFieldData(*field, fieldData);
                tractData.fields.push_back(std::move(fieldData));
            }
            tractData.numFields = static_cast<std::int32_t>(tractData.fields.size());
            collected.tracts.push_back(std::move(tractData));
        }
        collected.numTracts = static_cast<std::int32_t>(collected.tracts.size());
        data = std::move(collected);
    } catch (...) {
        Rethrow("ProdReport.BuildReportData", "There was a proble building the productivity report data");
    }
}

void DisplayProdReport(RichText::RichTextWindow& control, const ProdReportData& data) {
    try {
        TableCursor cursor;
        // Clearing first makes the report replace any earlier content, which is why table
        // numbering can restart at -1.
        ClearTEWindow(control);
        ShowReportTable(control);
        cursor.curTableNo = -1;
        ShowProductivityTable(control, control.Width(), cursor, data);
        ShowProductivityKeyTitle(control);
        ShowProdKeyTable(control, control.Width(), cursor);
        // Leaves the cursor at the top of the window.
        tocWinHandle(control);
    } catch (...) {
        Rethrow("ProdReport.DisplayProdReport", "There was a problem displaying the productivity report");
    }
}

std::string RiskToText(std::int32_t code) {
    try {
        // The bounds come from kRiskTexts: code 6 gives "Shallow soil", while code 7 or -1 raises
        // an error.
        if (code < 0 || code >= static_cast<std::int32_t>(kRiskTexts.size())) {
            g_logFile.RaiseRunTimeError("ProdReport.RiskToText",
                                        "There is no risk text defined for field risk = " + std::to_string(code));
        }
        return kRiskTexts[static_cast<std::size_t>(code)];
    } catch (...) {
        Rethrow("ProdReport.RiskToText", "There was a problem building the text message for a field risk");
    }
}

// For example, risks {0, 3} with numRisks 2 give "High Slope, Sink holes"; numRisks 0 gives an
// empty string.
std::string BuildFieldRiskText(const std::vector<std::int32_t>& risks, std::int32_t numRisks) {
    try {
        std::string text;
        for (std::int32_t i = 0; i < numRisks; ++i) {
            if (i > 0) text += ", ";
            text += RiskToText(risks.at(static_cast<std::size_t>(i)));
        }
        return text;
    } catch (...) {
        Rethrow("ProdReport.BuildFieldRiskText",
                "There was a problem building the field risk text for the field productivity table");
    }
}

}  // namespace ProdReport

namespace Reports {

void ShowProductivityReport(const CPlan& plan, RichText::RichTextWindow& window) {
    ProdReportData data;
    // The data is collected before the edit block opens, so collection failures do not reach the
    // window.
    ProdReport::BuildReportData(plan, data);
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    ProdReport::DisplayProdReport(window, data);
}

}  // namespace Reports
