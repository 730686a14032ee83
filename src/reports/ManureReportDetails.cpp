// The calculation details that end every storage record of the manure
// production report: production by type, net precipitation excess and
// feedlot runoff.
#include "ManureReport.h"

#include "RichTextRoutines.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

using namespace Globals;
using TextFormat::Format;

namespace {

constexpr const char* kCrLf = "\r\n";

// The cell is the percent confined followed by the head count in the caller's pattern, whose
// parentheses match the "%(#) confined" heading. The three tables pass different count patterns.
std::string Confined(const ManureProdDetailRec& rec, const char* numberPattern) {
    return Format(rec.pctConfined, "##0") + Format(static_cast<double>(rec.numConfined), numberPattern);
}

}  // namespace

// The groups are split by calculation type and the sections are written solids first, then
// liquids, then poultry. A type with no groups writes nothing at all.
void CManureReport::WriteProductionDetails(const std::vector<ManureProdDetailRec>& prodDetails,
                                           std::int32_t numProdDetails) {
    try {
        std::vector<std::int32_t> liquids, solids, poultry;
        std::int32_t numLiquids = 0, numSolids = 0, numPoultry = 0;
        BreakProdDetailsByType(prodDetails, numProdDetails, liquids, numLiquids, solids, numSolids, poultry,
                               numPoultry);
        WriteNonPoultrySolidDetails(prodDetails, numProdDetails, solids, numSolids);
        WriteNonPoultryLiquidDetails(prodDetails, numProdDetails, liquids, numLiquids);
        WritePoultryDetails(prodDetails, numProdDetails, poultry, numPoultry);
    } catch (...) {
        Rethrow("CManureReport.WriteProductionDetails", "There was a problem writing production details");
    }
}

void CManureReport::BreakProdDetailsByType(const std::vector<ManureProdDetailRec>& prodDetails,
                                           std::int32_t numProdDetails, std::vector<std::int32_t>& liquids,
                                           std::int32_t& numLiquids, std::vector<std::int32_t>& solids,
                                           std::int32_t& numSolids, std::vector<std::int32_t>& poultry,
                                           std::int32_t& numPoultry) {
    try {
        // The lists are cleared first, so vectors that are reused start empty and the counts below
        // reflect this record only.
        liquids.clear();
        solids.clear();
        poultry.clear();
        for (std::int32_t k = 0; k < numProdDetails; ++k) {
            // Type 0 is listed as liquid, type 1 as solid, and types 2 and 3 both go to the
            // poultry table. Any other value raises a runtime error, which the catch below passes
            // to Rethrow.
            switch (prodDetails.at(static_cast<std::size_t>(k)).calcType) {
                case 0:
                    AddLongToArray(k, liquids);
                    break;
                case 1:
                    AddLongToArray(k, solids);
                    break;
                case 2:
                case 3:
                    AddLongToArray(k, poultry);
                    break;
                default:
                    g_logFile.RaiseRunTimeError("CManureReport.BreakProdDetailsByType",
                                                "Invalid production calculation type");
            }
        }
        // The counts are read from the lists after the loop, so they always match what was added.
        numLiquids = static_cast<std::int32_t>(liquids.size());
        numSolids = static_cast<std::int32_t>(solids.size());
        numPoultry = static_cast<std::int32_t>(poultry.size());
    } catch (...) {
        Rethrow("CManureReport.BreakProdDetailsByType",
                "There was a problem breaking production detail records up by manure type");
    }
}

void CManureReport::WriteNonPoultrySolidDetails(const std::vector<ManureProdDetailRec>& prodDetails,
                                                std::int32_t numProdDetails, const std::vector<std::int32_t>& index,
                                                std::int32_t count) {
    try {
        // With no groups of this type, neither the header nor an empty table is written.
        if (count == 0) return;
        WriteNonPoultrySolidHeader();
        WriteNonPoultrySolidTable(prodDetails, numProdDetails, index, count);
    } catch (...) {
        Rethrow("CManureReport.WriteNonPoultrySolidDetails",
                "There was a problem writing non-poultry solid calculation details");
    }
}

void CManureReport::WriteNonPoultryLiquidDetails(const std::vector<ManureProdDetailRec>& prodDetails,
                                                 std::int32_t numProdDetails, const std::vector<std::int32_t>& index,
                                                 std::int32_t count) {
    try {
        if (count == 0) return;
        WriteNonPoultryLiquidHeader();
        WriteNonPoultryLiquidTable(prodDetails, numProdDetails, index, count);
    } catch (...) {
        Rethrow("CManureReport.WriteNonPoultryLiquidDetails",
                "There was a problem writing a non-poultry liquid production details section");
    }
}

void CManureReport::WritePoultryDetails(const std::vector<ManureProdDetailRec>& prodDetails,
                                        std::int32_t numProdDetails, const std::vector<std::int32_t>& index,
                                        std::int32_t count) {
    try {
        if (count == 0) return;
        WritePoultryHeader();
        WritePoultryTable(prodDetails, numProdDetails, index, count);
    } catch (...) {
        Rethrow("CManureReport.WritePoultryDetails",
                "There was a problem writing a poultry calculation details section");
    }
}

// The title is italic and centered after a blank line. The formula follows in plain text, still
// centered, until the reset returns to left alignment.
void CManureReport::WriteDetailsHeader(const std::string& title, const std::string& formula) {
    TESetItalic(h(), true);
    TECenterAlign(h());
    TEWriteText(h(), kCrLf + title + kCrLf);
    TESetItalic(h(), false);
    TEWriteText(h(), formula);
    ResetBodyTextStyle();
}

void CManureReport::WriteNonPoultrySolidHeader() {
    try {
        // The formula is descriptive text only. The "produced" column shows annualProduction as
        // collected, not a value worked out here. As a trace of the text, 100 animals at 1400 lbs
        // with factor 80 give 100*1400*80*0.001*365/2000 = 2044 tons/yr.
        WriteDetailsHeader("Solid Manure Production Calculation Details",
                           std::string("Production [tons/yr] = (# confined)[animals] * "
                                       "(avg. wt) [animal-lbs/animal] * (prod factor)[lbs-manure/day/K-animal-lbs]"
                                       " * (0.001)[K-animal-lbs/animal-lb] * (365)[days/yr] * (1/2000)"
                                       "[tons/lbs-manure]") +
                               kCrLf);
    } catch (...) {
        Rethrow("CManureReport.WriteNonPoultrySolidHeader",
                "There was a problem writing the non-poultry solid production details header");
    }
}

void CManureReport::WriteNonPoultryLiquidHeader() {
    try {
        // The liquid formula adds a waste-water term to the body-weight term. The table shows both
        // inputs but only the collected production.
        WriteDetailsHeader("Liquid Manure Production Details",
                           std::string("production [kgal/yr] = (# confined)[animals] * (avg wt)"
                                       "[animal-lbs/animal] * (prod factor)[gal/yr/animal-lb] * (0.001)"
                                       "[kgal/gal] + (# confined)[animals] * (waste-water)[gal/day/animal]"
                                       " * (365)[day/yr] * (0.001)[kgal/gal]") +
                               kCrLf);
    } catch (...) {
        Rethrow("CManureReport.WriteNonPoultryLiquidHeader",
                "There was a problem writing a non-poultry liquid manure production details header");
    }
}

void CManureReport::WritePoultryHeader() {
    try {
        // The poultry header opens with an extra blank line. For example, 10000 birds, 5 cycles
        // and factor 1.2 give 10000*5*1.2*0.001 = 60 tons/yr.
        WriteDetailsHeader("Poultry Manure Production Calculation Details",
                           std::string(kCrLf) +
                               "production[tons/yr] = (# confined)[birds] * (# cycles)[cycles] "
                               "* (prod factor)[tons/cycle/K-bird] * (0.001)[K-bird/bird]" +
                               kCrLf);
    } catch (...) {
        Rethrow("CManureReport.WritePoultryHeader",
                "There was a problem writing a poultry calculation details section header");
    }
}

void CManureReport::WriteDetailsTable(std::int32_t count, std::span<const double> widths,
                                      std::span<const std::string> headings,
                                      const std::vector<std::vector<std::string>>& rows) {
    // The headings set the column count, so the widths and every row must have at least that many
    // entries, or the bounds-checked reads throw.
    const auto columns = static_cast<std::int32_t>(headings.size());
    TEWriteText(h(), kCrLf);
    // The table spans 95% of the window width, converted to a whole number for the table call.
    const std::int32_t width = TextFormat::ToLong(h().Width() * 0.95);
    // The table gets count+1 rows. Row 0 holds the headings and rows 1 to count hold the data.
    TEWriteTable(h(), width, count + 1, columns, widths, headings, m_curTableNo);
    for (std::int32_t r = 1; r <= count; ++r) {
        // Data row r comes from rows[r-1], because row 0 is the heading row.
        const auto& cells = rows.at(static_cast<std::size_t>(r - 1));
        for (std::int32_t c = 0; c < columns; ++c) {
            TEWriteTableCellText(h(), m_curTableNo, r, c, cells.at(static_cast<std::size_t>(c)), false);
        }
    }
    // The cursor is moved past the table, so the text that follows is not written into its last
    // cell.
    TEPutCursorAfterTable(h(), m_curTableNo, count + 1, columns);
}

void CManureReport::WriteNonPoultrySolidTable(const std::vector<ManureProdDetailRec>& prodDetails,
                                              std::int32_t numProdDetails, const std::vector<std::int32_t>& index,
                                              std::int32_t count) {
    try {
        // The widths add up to 1.0 (0.165+0.165+3*0.16+0.19). They are built once and shared by
        // every call.
        static const std::vector<double> kWidths = {0.165, 0.165, 0.16, 0.16, 0.16, 0.19};
        static const std::vector<std::string> kHeadings = {"Group Name", "Animal",      "%(#) confined",
                                                           "avg wt",     "prod factor", "produced"};
        std::vector<std::vector<std::string>> rows;
        for (std::int32_t r = 0; r < count; ++r) {
            const auto& rec = prodDetails.at(static_cast<std::size_t>(index.at(static_cast<std::size_t>(r))));
            // The cell order must follow kHeadings, since cells are written by column position.
            rows.push_back({rec.groupName, rec.animal, Confined(rec, "(#####)"), Format(rec.avgWeight, "#####0.##"),
                            Format(rec.prodFactor, "###.###"), Format(rec.annualProduction, "#####0")});
        }
        WriteDetailsTable(count, kWidths, kHeadings, rows);
    } catch (...) {
        Rethrow("CManureReport.WriteNonPoultrySolidTable",
                "There was a problem writing a production details table on the report",
                {"numProdDetails", numProdDetails, "numNonPoultrySolids", count});
    }
}

void CManureReport::WriteNonPoultryLiquidTable(const std::vector<ManureProdDetailRec>& prodDetails,
                                               std::int32_t /*numProdDetails*/, const std::vector<std::int32_t>& index,
                                               std::int32_t count) {
    try {
        // The seven widths add up to 1.0 (0.185+0.19+5*0.125), one for each heading.
        static const std::vector<double> kWidths = {0.185, 0.19, 0.125, 0.125, 0.125, 0.125, 0.125};
        static const std::vector<std::string> kHeadings = {"Group Name",  "animal type", "%(#) confined", "avg wt",
                                                           "prod factor", "waste water", "production"};
        std::vector<std::vector<std::string>> rows;
        for (std::int32_t r = 0; r < count; ++r) {
            const auto& rec = prodDetails.at(static_cast<std::size_t>(index.at(static_cast<std::size_t>(r))));
            // This is the only table with a waste-water column, matching the second term of the
            // liquid formula.
            rows.push_back({rec.groupName, rec.animal, Confined(rec, "(####0)"), Format(rec.avgWeight, "#####0.0"),
                            Format(rec.prodFactor, "##0.0##"), Format(rec.wasteWater, "#####0.0"),
                            Format(rec.annualProduction, "#####0.0")});
        }
        WriteDetailsTable(count, kWidths, kHeadings, rows);
    } catch (...) {
        Rethrow("CManureReport.WriteNonPoultryLiquidTable",
                "There was a problem writing a non-poultry liquids production details table",
                {"m_curTableNo", m_curTableNo});
    }
}

void CManureReport::WritePoultryTable(const std::vector<ManureProdDetailRec>& prodDetails,
                                      std::int32_t /*numProdDetails*/, const std::vector<std::int32_t>& index,
                                      std::int32_t count) {
    try {
        // 0.25+0.25+4*0.125 = 1.0 across the six columns.
        static const std::vector<double> kWidths = {0.25, 0.25, 0.125, 0.125, 0.125, 0.125};
        static const std::vector<std::string> kHeadings = {"Group Name", "animal",      "%(#) confined",
                                                           "avg wt",     "prod factor", "produced"};
        std::vector<std::vector<std::string>> rows;
        for (std::int32_t r = 0; r < count; ++r) {
            const auto& rec = prodDetails.at(static_cast<std::size_t>(index.at(static_cast<std::size_t>(r))));
            rows.push_back({rec.groupName, rec.animal, Confined(rec, "(#####0)"), Format(rec.avgWeight, "####0.00"),
                            Format(rec.prodFactor, "###0.##"), Format(rec.annualProduction, "#####0.##")});
        }
        WriteDetailsTable(count, kWidths, kHeadings, rows);
    } catch (...) {
        Rethrow("CManureReport.WritePoultryTable", "There was a problem writing a poultry calculation details table",
                {"m_curTableNo", m_curTableNo});
    }
}

void CManureReport::WriteNPEDetails(const ManureReportRec& rec) {
    // Declared outside the try block, so the catch can report whatever part of the text was built
    // before the failure.
    std::string strDetail;
    try {
        // The section is skipped unless npe is positive. Zero, negative and NaN all fail the test.
        if (!(rec.npe > 0)) return;
        TECenterAlign(h());
        TESetItalic(h(), true);
        TEWriteText(h(), std::string(kCrLf) + kCrLf + "Net Precipitation Excess");
        TESetItalic(h(), false);
        // The inputs and the final npe are all record values, and the result is not recomputed
        // from them. As a trace, precip 30, evap 20, factor 1 and 1200 sq-ft give
        // (30-20)*1*1200/12*7.48*0.001 = 7.48 kgal/yr.
        strDetail = "NPE [kgal/yr] = {precip (" + Format(rec.precip, "###0.##") + "[in/yr]) - ";
        strDetail += "evap (" + Format(rec.evap, "###0.##") + "[in/yr])} * pit/lagoon factor (" +
                     Format(rec.npeFactor, "##0.##") + ") * surface area (" + Format(rec.topSurfaceArea, "######0.##") +
                     "[sq-ft]) * (1/12)[ft/in]";
        strDetail += " * (7.48)[gal/cu-ft] * (0.001)[kgal/gal] = " + Format(rec.npe, "####0.##") + "[kgal/yr]";
        TEWriteText(h(), kCrLf + strDetail);
        ResetBodyTextStyle();
    } catch (...) {
        Rethrow("CManureReport.WriteNPEDetails",
                "There was a problem writing an NPE calculation details section on the report",
                {"strDetail", strDetail});
    }
}

void CManureReport::WriteRunoffDetails(const ManureReportRec& rec) {
    std::string strDetail;
    try {
        // The section is written only for positive runoff, with the same skip rule as NPE.
        if (!(rec.feedlotRunoff > 0)) return;
        TESetItalic(h(), true);
        TECenterAlign(h());
        TEWriteText(h(), std::string(kCrLf) + kCrLf + "Feedlot Runoff Calculation");
        TESetItalic(h(), false);
        // The result shown is rec.feedlotRunoff. As a trace, 10000 sq-ft, factor 0.5 and 30 in
        // give 10000*0.5*30/12*7.48*0.001 = 93.5 kgal/yr.
        strDetail = "Runoff [kgal/yr] = feedlot area (" + Format(rec.feedlotArea, "######0.#") + "[sq-ft])";
        strDetail += " * runoff-factor (" + Format(rec.runoffFactor, "##0.00") + ") * precip (" +
                     Format(rec.precip, "###0.##") +
                     "[in/yr]) * (1/12)[ft/in] * (7.48)[gal/cu-ft] * (0.001)[kgal/gal] = " +
                     Format(rec.feedlotRunoff, "####0.##") + "[kgal/yr]";
        TEWriteText(h(), kCrLf + strDetail);
        ResetBodyTextStyle();
    } catch (...) {
        // The partial detail text goes into the failure context.
        Rethrow("CManureReport.WriteRunoffDetails",
                "There was a problem writing a runoff calculation details section on the report",
                {"strDetail", strDetail});
    }
}
