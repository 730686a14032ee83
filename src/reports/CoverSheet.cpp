/*
 * Turns a plan into a printed cover page in two steps. BuildCoverSheetData copies every printed
 * value from the plan and its farm into a CoverSheetData snapshot, and BuildCoverSheet then writes
 * that snapshot into a rich text window, one section after another. The section builders all write
 * through m_reportWindow, so they may run only after BuildCoverSheet has set it. Each builder sets
 * its own alignment and styles, but some inherit settings left by the one before.
 * Reports::BuildCoverSheet creates and fills a sheet, and ShowCoverSheet writes it within one edit
 * block of the window.
 */
#include "CoverSheet.h"

#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "plan/Plan.h"

#include <array>

using namespace Globals;

namespace {

// Line break used after each line of the sheet: a carriage return and line feed pair.
constexpr const char* kCrLf = "\r\n";

// Acres and Amount differ only in their patterns, the second having one more leading digit place;
// the acreage summary uses Acres and the manure table uses Amount.
std::string Acres(double value) { return TextFormat::Format(value, "####0.#"); }
std::string Amount(double value) { return TextFormat::Format(value, "#####0.#"); }

}  // namespace

// Fills a local CoverSheetData and moves it into m_reportData only once every query has succeeded,
// so a throwing plan or farm call leaves the earlier data in place rather than a half-filled copy.
void CCoverSheet::BuildCoverSheetData(const CPlan& plan) {
    try {
        const CFarm& farm = plan.GetFarm();
        CoverSheetData data;
        plan.GetPlannerAndClientInfo(data.plannerName, data.plannerAddress, data.clientName, data.clientAddress);
        data.certificationCode = GetCertificationNumberText();
        data.isNewPlan = plan.IsPlanNew();
        // The farm supplies one HUP code, so numHupCodes is set to 1 to match;
        // BuildWatershedSummary loops by this count, not by the vector size.
        data.hupCodes = {farm.GetHupCode()};
        data.numHupCodes = 1;
        // GetCounties fills the list and its count together; the count must not exceed the list
        // length, because the watershed summary reads each entry with at(), which throws past the
        // end.
        plan.GetCounties(data.counties, data.numCounties);
        plan.GetAcreageSummary(data.cropAcres, data.hayAcres, data.pastureAcres, data.specialtyAcres);
        plan.GetLivestockSummary(data.beefCattle, data.dairyCattle, data.poultry, data.swine, data.otherAnimals);
        // The balance is computed once; its purchased and sold figures are stored as imported and
        // exported, the names used as the table headings.
        const ManureBalance balance = farm.CalcLiquidAndSolidManureBalance();
        data.liquidProduced = balance.liquidProduced;
        data.liquidImported = balance.liquidPurchased;
        data.liquidExported = balance.liquidSold;
        data.liquidUsed = balance.liquidUsed;
        data.liquidNet = balance.liquidBalance;
        data.solidProduced = balance.solidProduced;
        data.solidImported = balance.solidPurchased;
        data.solidExported = balance.solidSold;
        data.solidUsed = balance.solidUsed;
        data.solidNet = balance.solidBalance;
        data.planDate = plan.GetPlanDate();
        data.expirationDate = plan.GetExpirationDate();
        data.integrator = plan.GetIntegrator();
        farm.GetUTM(data.utmNorthing, data.utmEasting, data.utmZone);
        m_reportData = std::move(data);
    } catch (...) {
        // Any failure while gathering is reported under this method's name; m_reportData is then
        // unchanged.
        Rethrow("CCoverSheet.BuildCoverSheetData",
                "There was an unexpected error while building the data for the cover sheet");
    }
}

// Stores the window first, because every section builder writes through m_reportWindow; the
// pointer stays set after this call returns.
void CCoverSheet::BuildCoverSheet(RichText::RichTextWindow& control) {
    try {
        m_reportWindow = &control;
        ClearTEWindow(control);
        // Reset to -1 before BuildManureBalanceTable passes it to TEWriteTable.
        m_curTableNo = -1;
        // Sections are written top to bottom in this order. Some rely on styles left by the one
        // before: BuildUTMLine never sets italic, and BuildPlanDateLine sets neither bold nor
        // size.
        BuildTitle();
        BuildClientBlock();
        BuildUTMLine();
        BuildWatershedSummary();
        BuildPlannerBlock();
        BuildAcreageSummary();
        BuildLivestockSummary();
        BuildManureBalanceTable();
        BuildPlanDateLine();
        BuildExpirationDateLine();
        BuildSigLine();
        // The writes leave the cursor at the end, so it is moved back to the top to show the title
        // first.
        control.CursorToTop();
    } catch (...) {
        Rethrow("CCoverSheet.BuildCoverSheet", "There was an unexpected error while building the cover sheet");
    }
}

void CCoverSheet::BuildTitle() {
    try {
        auto& h = *m_reportWindow;
        TESetTerPointSizeErr(h, 12);
        TECenterAlign(h);
        TESetBold(h, true);
        TESetItalic(h, true);
        // The title is 12 point, bold and italic; the two line breaks leave a blank line under it.
        TEWriteText(h, std::string("NUTRIENT MANAGEMENT PLAN IDENTIFICATION") + kCrLf + kCrLf);
    } catch (...) {
        Rethrow("CCoverSheet.BuildTitle", "There was a problem adding the cover sheet title");
    }
}

void CCoverSheet::BuildClientBlock() {
    try {
        auto& h = *m_reportWindow;
        TECenterAlign(h);
        TESetBold(h, true);
        TESetTerPointSizeErr(h, 10);
        TEWriteText(h, std::string("Operator") + kCrLf);
        // Bold goes off but italic stays on, so the operator name, address and integrator name all
        // print italic.
        TESetBold(h, false);
        TESetItalic(h, true);
        TEWriteText(h, m_reportData.clientName + kCrLf);
        TEWriteText(h, m_reportData.clientAddress + kCrLf);
        TESetBold(h, true);
        // The label follows a blank line and has no trailing space, so the integrator name is
        // written directly after the colon.
        TEWriteText(h, std::string(kCrLf) + "Integrator:");
        TESetBold(h, false);
        TEWriteText(h, m_reportData.integrator + kCrLf);
    } catch (...) {
        Rethrow("CCoverSheet.BuildClientBlock", "There was a problem building the client info area of the cover sheet");
    }
}

void CCoverSheet::BuildUTMLine() {
    try {
        auto& h = *m_reportWindow;
        TECenterAlign(h);
        TESetBold(h, true);
        TEWriteText(h, std::string(kCrLf) + "Farm Coordinates" + kCrLf);
        TESetBold(h, false);
        // Easting and northing go through NumberToText, while the integer zone uses
        // std::to_string; for example, zone 17 prints as 17.
        TEWriteText(h, "Easting: " + TextFormat::NumberToText(m_reportData.utmEasting) +
                           ", Northing: " + TextFormat::NumberToText(m_reportData.utmNorthing) +
                           ", zone: " + std::to_string(m_reportData.utmZone) + kCrLf);
    } catch (...) {
        Rethrow("CCoverSheet.BuildUTMLine", "Failed building farm UTM line");
    }
}

void CCoverSheet::BuildWatershedSummary() {
    try {
        auto& h = *m_reportWindow;
        TECenterAlign(h);
        TESetBold(h, true);
        TESetItalic(h, true);
        TESetTerPointSizeErr(h, 10);
        TEWriteText(h, std::string(kCrLf) + "Watershed Summary" + kCrLf);
        TESetBold(h, false);
        TESetItalic(h, false);
        std::string line = "watershed: ";
        // Loops by numHupCodes rather than by the vector size; with a count of 0 the line is only
        // the label. Each entry gets a trailing space, so counties A and B print as "county: A B
        // ".
        for (std::int32_t i = 0; i < m_reportData.numHupCodes; ++i) {
            line += m_reportData.hupCodes.at(static_cast<std::size_t>(i)) + " ";
        }
        TEWriteText(h, line + kCrLf);
        line = "county: ";
        for (std::int32_t i = 0; i < m_reportData.numCounties; ++i) {
            line += m_reportData.counties.at(static_cast<std::size_t>(i)) + " ";
        }
        TEWriteText(h, line + kCrLf);
    } catch (...) {
        Rethrow("CCoverSheet.BuildWatershedSummary",
                "There was a problem printing the watershed summary on the cover sheet");
    }
}

void CCoverSheet::BuildPlannerBlock() {
    try {
        auto& h = *m_reportWindow;
        TECenterAlign(h);
        TESetTerPointSizeErr(h, 10);
        TESetBold(h, true);
        TESetItalic(h, true);
        TEWriteText(h, std::string(kCrLf) + "Nutrient Management Planner" + kCrLf);
        TESetBold(h, false);
        TESetItalic(h, true);
        TEWriteText(h, m_reportData.plannerName + kCrLf);
        TEWriteText(h, m_reportData.plannerAddress + kCrLf);
        TEWriteText(h, "Certification Code: " + m_reportData.certificationCode + kCrLf);
    } catch (...) {
        Rethrow("CCoverSheet.BuildPlannerBlock", "There was a problem printing planner info on the cover sheet");
    }
}

void CCoverSheet::BuildAcreageSummary() {
    try {
        auto& h = *m_reportWindow;
        const CoverSheetData& d = m_reportData;
        TECenterAlign(h);
        TESetBold(h, true);
        TESetItalic(h, true);
        TEWriteText(h, std::string(kCrLf) + "Acreage Use Summary" + kCrLf);
        TESetBold(h, false);
        TESetItalic(h, false);
        // The total is the plain sum of the four categories; for example, 100 + 20.5 + 30 + 0
        // gives 150.5, printed with at most one decimal.
        const double total = d.cropAcres + d.hayAcres + d.pastureAcres + d.specialtyAcres;
        TEWriteText(h, "Total Acreage in this plan: " + Acres(total) + kCrLf);
        // The category rows are left aligned, and the five leading tabs on each row push them
        // toward the middle of the page.
        TELeftAlign(h);
        // The trailing spaces inside some labels, together with the tabs, decide where the values
        // land, so editing a label's text can shift its value's column.
        const std::array<std::pair<const char*, double>, 4> lines{{{"Cropland:", d.cropAcres},
                                                                   {"Hayland: ", d.hayAcres},
                                                                   {"Pasture: ", d.pastureAcres},
                                                                   {"Specialty:", d.specialtyAcres}}};
        for (const auto& [label, value] : lines) {
            TEWriteText(h, std::string("\t\t\t\t\t") + label + "\t" + Acres(value) + kCrLf);
        }
    } catch (...) {
        Rethrow("CCoverSheet.BuildAcreageSummary",
                "There was a problem printing the acreage summary on the cover sheet");
    }
}

void CCoverSheet::BuildLivestockSummary() {
    try {
        auto& h = *m_reportWindow;
        const CoverSheetData& d = m_reportData;
        TECenterAlign(h);
        TESetBold(h, true);
        TESetItalic(h, true);
        TEWriteText(h, std::string(kCrLf) + "Livestock Summary" + kCrLf);
        TELeftAlign(h);
        TESetBold(h, false);
        TESetItalic(h, false);
        // Each row carries its own separator: the short labels take two tabs so that their counts
        // reach the same tab stop as the cattle rows. The Other row uses a pattern one digit place
        // shorter.
        struct Line {
            const char* label;
            const char* separator;
            std::int32_t number;
            const char* pattern;
        };
        const std::array<Line, 5> lines{{{"Beef Cattle", "\t", d.beefCattle, "####0"},
                                         {"Dairy Cattle", "\t", d.dairyCattle, "####0"},
                                         {"Poultry", "\t\t", d.poultry, "####0"},
                                         {"Swine", "\t\t", d.swine, "####0"},
                                         {"Other", "\t\t", d.otherAnimals, "###0"}}};
        for (const Line& line : lines) {
            // Counts are converted to double for Format; for example, 1200 head with "####0"
            // prints as 1200.
            TEWriteText(h, std::string("\t\t\t\t\t") + line.label + line.separator +
                               TextFormat::Format(static_cast<double>(line.number), line.pattern) + kCrLf);
        }
    } catch (...) {
        Rethrow("CCoverSheet.BuildLivestockSummary",
                "There was a problem printing the livestock summary on the cover sheet");
    }
}

void CCoverSheet::BuildManureBalanceTable() {
    try {
        auto& h = *m_reportWindow;
        const CoverSheetData& d = m_reportData;
        // The blank line is written before the heading's styles are set, so it takes whatever
        // styles were left by the livestock summary.
        TEWriteText(h, kCrLf);
        TECenterAlign(h);
        TESetBold(h, true);
        TESetItalic(h, true);
        TEWriteText(h, std::string("Manure Production Balance") + kCrLf);
        TESetBold(h, false);
        TESetItalic(h, false);
        constexpr std::int32_t kRows = 3;
        constexpr std::int32_t kCols = 6;
        // Six equal columns, each about one sixth of the table width.
        const std::array<double, kCols> widths{0.1667, 0.1667, 0.1667, 0.1667, 0.1667, 0.1667};
        const std::array<std::string, kCols> headings{"", "Imported", "Produced", "Exported", "Used", "Net"};
        // The table spans 65% of the window width; for example, a width of 1000 gives 650 once
        // converted by ToLong.
        const std::int32_t tableWidth = TextFormat::ToLong(0.65 * h.Width());
        // kRows counts the heading row. Row 0 holds the headings, and rows 1 and 2 hold the liquid
        // and solid figures. The first heading is blank because column 0 holds the units.
        TEWriteTable(h, tableWidth, kRows, kCols, widths, headings, m_curTableNo);
        // The amounts follow the heading order Imported, Produced, Exported, Used, Net, so column
        // c takes amounts[c - 1]. Reordering either array without the other would put figures
        // under the wrong heading.
        const std::array<std::pair<const char*, std::array<double, 5>>, 2> rows{
            {{"kgals", {d.liquidImported, d.liquidProduced, d.liquidExported, d.liquidUsed, d.liquidNet}},
             {"tons", {d.solidImported, d.solidProduced, d.solidExported, d.solidUsed, d.solidNet}}}};
        for (std::int32_t row = 1; row < kRows; ++row) {
            const auto& [units, amounts] = rows[static_cast<std::size_t>(row - 1)];
            // Column 0 of each data row gets the units text (kgals or tons), written with true;
            // the amount cells are written with false.
            TEWriteTableCellText(h, m_curTableNo, row, 0, units, true);
            for (std::int32_t col = 1; col < kCols; ++col) {
                TEWriteTableCellText(h, m_curTableNo, row, col, Amount(amounts[static_cast<std::size_t>(col - 1)]),
                                     false);
            }
        }
        // Places the cursor after the table before the closing line break, so the date lines
        // follow the table.
        TEPutCursorAfterTable(h, m_curTableNo, kRows, kCols);
        TEWriteText(h, kCrLf);
    } catch (...) {
        Rethrow("CCoverSheet.BuildManureBalanceTable", "Failed building the manure balance table");
    }
}

void CCoverSheet::BuildPlanDateLine() {
    // The date text is made before the try so that the catch can report both the raw date and its
    // text; a throw from DateToText itself is not wrapped here.
    const std::string planDateText = TextFormat::DateToText(m_reportData.planDate);
    try {
        auto& h = *m_reportWindow;
        TECenterAlign(h);
        TESetItalic(h, true);
        TEWriteText(h, std::string(kCrLf) + "Plan written " + planDateText);
    } catch (...) {
        Rethrow("CCoverSheet.BuildPlanDateLine",
                "There was a problem printing the plan written date line on the cover sheet",
                {"m_reportData.planDate", m_reportData.planDate, "planDateText", planDateText});
    }
}

void CCoverSheet::BuildExpirationDateLine() {
    // As with the plan date, the text is made outside the try so the catch can report it alongside
    // the raw expiry date.
    const std::string expireDateText = TextFormat::DateToText(m_reportData.expirationDate);
    try {
        auto& h = *m_reportWindow;
        TECenterAlign(h);
        TESetItalic(h, true);
        TEWriteText(h, std::string(kCrLf) + "Valid until " + expireDateText + kCrLf);
    } catch (...) {
        Rethrow("CCoverSheet.BuildExpirationDateLine",
                "There was a problem printing the expiration date line on the cover sheet",
                {"m_reportData.expirationDate", m_reportData.expirationDate, "expireDateText", expireDateText});
    }
}

void CCoverSheet::BuildSigLine() {
    try {
        auto& h = *m_reportWindow;
        TESetTerPointSizeErr(h, 10);
        TELeftAlign(h);
        TESetBold(h, true);
        TESetItalic(h, false);
        // Three line breaks leave space above the signature; the run of 127 underlined spaces that
        // follows draws the line to sign on.
        TEWriteText(h, std::string(kCrLf) + kCrLf + kCrLf + "Signature: ");
        TESetUnderline(h, true);
        TEWriteText(h, std::string(127, ' '));
        TESetUnderline(h, false);
        // The 37 and 83 space runs place the Planner and date captions beneath the underline;
        // where they land depends on the 127-space run and the 10 point size set above.
        TEWriteText(h, std::string(kCrLf) + std::string(37, ' ') + "Planner" + std::string(83, ' ') + "date");
    } catch (...) {
        Rethrow("CCoverSheet.BuildSigLine", "Failed building signature line");
    }
}

namespace Reports {

// The returned sheet holds data only; no window is set until BuildCoverSheet(window) is called on
// it.
std::unique_ptr<CCoverSheet> BuildCoverSheet(const CPlan& plan) {
    try {
        auto sheet = std::make_unique<CCoverSheet>();
        sheet->BuildCoverSheetData(plan);
        return sheet;
    } catch (...) {
        Rethrow("CPlan.BuildCoverSheet", "There was a problem making a new cover sheet report");
    }
}

void ShowCoverSheet(const CPlan& plan, RichText::RichTextWindow& window) {
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    // The temporary sheet is destroyed at the end of this statement, so the window pointer it
    // stores does not outlive this call.
    BuildCoverSheet(plan)->BuildCoverSheet(window);
}

}  // namespace Reports
