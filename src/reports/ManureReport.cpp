/*
 * Collects each manure storage and biosolid of a plan's farm into flat report records, then writes
 * them as the "Manure Production Summary" into a rich-text window. BuildManureReportData, or
 * SetReportData with records from elsewhere, must run before DisplayReport, which walks the
 * records by the stored counts. Writing goes through h(), which dereferences the window pointer
 * that DisplayReport sets first. Each Write step sets its heading style and then goes back to body
 * style, so the order of the Write calls is the order of the sections on the page. Every step
 * catches any exception and hands it to Rethrow with its own context.
 */
#include "ManureReport.h"

#include "RichTextRoutines.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "sources/AnimalGroup.h"
#include "sources/Biosolid.h"
#include "sources/BiosolidApp.h"
#include "sources/ManureStorage.h"

using namespace Globals;
using TextFormat::Format;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kImmediate = "Broadcast w/ incorporation immediate";
constexpr const char* kSurface = "Incorporated after 7 days or no incorporation";

}  // namespace

// The window is not touched here, so a failure while collecting leaves the shown report as it was.
void CManureReport::BuildManureReportData(const CPlan& plan) {
    try {
        const CFarm& farm = plan.GetFarm();
        const std::vector<CManureStorage*> storages = farm.GetAllManures();
        // The count, not the vector size, bounds every later loop, so the spare record is never
        // written. ManureRecs() still returns it at the end.
        m_numManures = static_cast<std::int32_t>(storages.size());
        // One spare record each, never filled.
        m_manureRecs.assign(storages.size() + 1, {});
        for (std::size_t i = 0; i < storages.size(); ++i) BuildManureRecord(*storages[i], m_manureRecs[i]);
        const auto& biosolids = farm.GetAllBiosolids();
        // The biosolid vector gets the same spare record. Its count is taken from the farm's list,
        // not from this vector.
        m_biosolidRecs.assign(biosolids.size() + 1, {});
        m_numBiosolids = static_cast<std::int32_t>(biosolids.size());
        for (std::size_t j = 0; j < biosolids.size(); ++j) BuildBiosolidRecord(plan, *biosolids[j], m_biosolidRecs[j]);
    } catch (...) {
        Rethrow("CManureReport.BuildManureReportData", "There was a problem building the manure report data");
    }
}

// Counts equal the sizes given, so records passed in here have no spare entry and every record is
// displayed.
void CManureReport::SetReportData(std::vector<ManureReportRec> manureRecs,
                                  std::vector<BiosolidReportRec> biosolidRecs) {
    m_numManures = static_cast<std::int32_t>(manureRecs.size());
    m_numBiosolids = static_cast<std::int32_t>(biosolidRecs.size());
    m_manureRecs = std::move(manureRecs);
    m_biosolidRecs = std::move(biosolidRecs);
}

void CManureReport::BuildManureRecord(const CManureStorage& storage, ManureReportRec& rec) {
    try {
        rec.manureName = storage.GetName();
        rec.capacity = storage.GetCapacity();
        // WriteAnimalSummary loops to numAnimals with bounds-checked access, so this count must
        // not exceed either vector filled here, or the write throws.
        storage.GetAnimals(rec.animals, rec.animalCounts, rec.numAnimals);
        storage.GetLastTest(rec.tkn, rec.nh4, rec.p2o5, rec.k2o);
        // The nutrients are worked out from the last test just copied into the record, so the
        // analysis and the nutrient lines shown on the report agree.
        const ManureReportNutrients nutrients =
            storage.CalcManureReportNutrients({rec.tkn, rec.nh4, rec.p2o5, rec.k2o});
        rec.immediateN = nutrients.immediateN;
        rec.immediateP2O5 = nutrients.immediateP2O5;
        rec.immediateK2O = nutrients.immediateK2O;
        // The "late" results fill the surface fields, which the report prints under "Surface
        // Applied".
        rec.surfaceN = nutrients.lateN;
        rec.surfaceP2O5 = nutrients.lateP2O5;
        rec.surfaceK2O = nutrients.lateK2O;
        rec.residualN1 = nutrients.residual1;
        rec.residualN2 = nutrients.residual2;
        rec.residualN3 = nutrients.residual3;
        // seasonProduction is filled in the order spring, summer, fall, winter, which
        // WriteManureProduction reorders for display.
        storage.GetProductionData(rec.seasonProduction, rec.amtPurchased, rec.amtSold, rec.units);
        rec.runoffFactor = storage.CalcFeedlotRunoffFactor();
        // The manure type must be set before the group loop below, which passes rec.manureType to
        // each detail record.
        rec.manureType = storage.GetManureType();
        rec.npeFactor = storage.LookupNPEfactor();
        // storageType and pctPaved are outputs that the report does not keep.
        std::string storageType;
        double pctPaved = 0;
        storage.GetRunoffAndNPEInfo(storageType, rec.feedlotArea, pctPaved, rec.precip, rec.evap, rec.feedlotRunoff,
                                    rec.npe, rec.topSurfaceArea);
        const auto& groups = storage.GetAnimalGroups();
        // numProdDetails equals the group count and prodDetails is sized to match, so
        // WriteProductionDetails can index every entry.
        rec.numProdDetails = static_cast<std::int32_t>(groups.size());
        rec.prodDetails.assign(groups.size(), {});
        for (std::size_t k = 0; k < groups.size(); ++k) {
            BuildProdDetailRecord(*groups[k], rec.manureType, rec.prodDetails[k]);
        }
    } catch (...) {
        Rethrow("CManureReport.BuildManureRecord", "There was a problem building a manure record");
    }
}

void CManureReport::BuildProdDetailRecord(const CAnimalGroup& group, const std::string& manureType,
                                          ManureProdDetailRec& detailRec) {
    try {
        detailRec.groupName = group.GetName();
        // BreakProdDetailsByType accepts only 0 to 3 here. Any other value stops the storage
        // record with a runtime error.
        detailRec.calcType = static_cast<std::int32_t>(group.GetCalcType(manureType));
        group.GetConfinedLiveStockData(detailRec.animal, detailRec.numConfined, detailRec.pctConfined);
        // numCycles and lastKept are filled but not kept, so the poultry table has no cycles
        // column even though its formula names one.
        double numCycles = 0, lastKept = 0;
        group.GetManureProductionData(detailRec.avgWeight, detailRec.prodFactor, numCycles, lastKept);
        // What the group's animals and factors give now, as the record's
        // seasonal amounts are worked out, not the production it last kept.
        detailRec.annualProduction = group.AnnualManureProduction(manureType);
        detailRec.wasteWater = group.GetWasteWater();
    } catch (...) {
        // groupName is set first, so it is in the context of any later failure. It stays empty
        // only if GetName itself fails.
        Rethrow("CManureReport.BuildProdDetailRecord", "There was a problem building a production detail record",
                {"prodRec.groupName", detailRec.groupName});
    }
}

void CManureReport::BuildBiosolidRecord(const CPlan& plan, const CBiosolid& biosolid, BiosolidReportRec& rec) {
    try {
        // Only the data snapshot is used. The biosolid object is not read again after this.
        const BiosolidData data = biosolid.GetData();
        rec.biosolidName = data.name;
        rec.biosolidType = data.biosolidType;
        rec.solid = data.solid;
        rec.tkn = data.tkn;
        rec.nh4mN = data.nh4mN;
        rec.no3 = data.no3;
        rec.p2o5 = data.p2o5;
        rec.k2o = data.k2o;
        rec.pctSolid = data.percentSolid;
        rec.pH = data.pH;
        rec.pctCCE = data.percentCCE;
        rec.limited = data.limited;
        rec.annualAvailAmount = data.annualAvailAmount;
        // Two throwaway applications, one per method, are calculated against the plan, each built
        // with 1 as the last argument to SetAppData. The immediate and surface figures therefore
        // differ only by incorporation method.
        CBiosolidApp immediate;
        immediate.SetAppData(rec.biosolidName, kImmediate, 1);
        immediate.CalcNPK(plan);
        immediate.GetAppliedNPK(rec.immediateN, rec.immediateP2O5, rec.immediateK2O);
        double appliedN = 0;
        // Residual N comes from the immediate application only. appliedN repeats what
        // GetAppliedNPK already gave and is dropped.
        immediate.GetNValues(appliedN, rec.residualN1, rec.residualN2, rec.residualN3);
        CBiosolidApp surface;
        surface.SetAppData(rec.biosolidName, kSurface, 1);
        surface.CalcNPK(plan);
        // The surface application supplies only N, P2O5 and K2O. Its residuals are not collected.
        surface.GetAppliedNPK(rec.surfaceN, rec.surfaceP2O5, rec.surfaceK2O);
    } catch (...) {
        Rethrow("CManureReport.BuildBiosolidRecord", "Failed building manure report record for biosolids",
                {"biosolidName", rec.biosolidName});
    }
}

void CManureReport::DisplayReport(RichText::RichTextWindow& reportWindow, bool printMode) {
    try {
        // Must come first, because every writer below reaches the window through h().
        m_reportWindow = &reportWindow;
        ClearTEWindow(h());
        ResetBodyTextStyle();
        WriteReportTitle();
        for (std::int32_t i = 0; i < m_numManures; ++i) {
            WriteManureRecord(m_manureRecs[static_cast<std::size_t>(i)]);
            // Print mode puts a break after each storage except the last, and after the last too
            // when biosolids follow. For example, two storages and one biosolid give breaks after
            // storage 1 and storage 2, and none after the biosolid.
            if (printMode && (i < m_numManures - 1 || m_numBiosolids > 0)) h().PageBreak();
        }
        for (std::int32_t j = 0; j < m_numBiosolids; ++j) {
            WriteBiosolidRecord(m_biosolidRecs[static_cast<std::size_t>(j)]);
            // No break follows the final biosolid, so the printout never ends on an empty page.
            if (printMode && j < m_numBiosolids - 1) h().PageBreak();
        }
        tocWinHandle(h());
        TERepaint(h());
    } catch (...) {
        Rethrow("CManureReport.DisplayReport", "There was a problem displaying the report");
    }
}

// Every heading writer calls this after its bold, italic or underlined text, so body text always
// starts at 10 points, left aligned and plain.
void CManureReport::ResetBodyTextStyle() {
    TESetTerPointSizeErr(h(), 10);
    TELeftAlign(h());
    TESetBold(h(), false);
    TESetItalic(h(), false);
    TESetUnderline(h(), false);
}

void CManureReport::WriteReportTitle() {
    try {
        TECenterAlign(h());
        TESetBold(h(), true);
        TESetUnderline(h(), true);
        // The title is centered, bold and underlined and followed by one blank line. The reset
        // then stops that style from running into the first record.
        TEWriteText(h(), std::string("Manure Production Summary") + kCrLf + kCrLf);
        ResetBodyTextStyle();
    } catch (...) {
        Rethrow("CManureReport.WriteReportTitle", "There was a problem writing the report title");
    }
}

void CManureReport::WriteManureRecord(const ManureReportRec& rec) {
    try {
        WriteManureName(rec);
        WriteAnimalSummary(rec);
        WriteStorageCapacity(rec);
        WriteManureAnalysis(rec);
        WritePlantAvailableNutrients(rec);
        WriteManureProduction(rec);
        WriteProductionDetails(rec.prodDetails, rec.numProdDetails);
        WriteNPEDetails(rec);
        WriteRunoffDetails(rec);
        // The trailing line break separates this record from the next one, or from the page break
        // in print mode.
        TEWriteText(h(), kCrLf);
    } catch (...) {
        Rethrow("CManureReport.WriteManureRecord",
                "There was a problem writing the manure record for " + rec.manureName,
                {"manureRec.manureName", rec.manureName});
    }
}

void CManureReport::WriteManureName(const ManureReportRec& rec) {
    TESetBold(h(), true);
    TEWriteText(h(), std::string(kCrLf) + "Manure Name: " + rec.manureName + kCrLf);
    ResetBodyTextStyle();
}

void CManureReport::WriteAnimalSummary(const ManureReportRec& rec) {
    TESetItalic(h(), true);
    TEWriteText(h(), std::string(kCrLf) + "Animal Summary" + kCrLf);
    TESetItalic(h(), false);
    for (std::int32_t i = 0; i < rec.numAnimals; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Counts are written as whole numbers, one animal type per line.
        TEWriteText(h(), rec.animals.at(at) + ": " + Format(rec.animalCounts.at(at), "####0") + kCrLf);
    }
}

void CManureReport::WriteStorageCapacity(const ManureReportRec& rec) {
    TESetItalic(h(), true);
    TEWriteText(h(), std::string(kCrLf) + "Manure Storage Capacity: ");
    TESetItalic(h(), false);
    // The capacity is printed in the same units string that the production data supplied.
    TEWriteText(h(), Format(rec.capacity, "#####0.##") + " " + rec.units + kCrLf);
}

void CManureReport::WriteManureAnalysis(const ManureReportRec& rec) {
    TESetItalic(h(), true);
    TEWriteText(h(), std::string(kCrLf) + "Manure Analysis: " + kCrLf);
    TESetItalic(h(), false);
    // The analysis is shown in the order TKN, P2O5, NH4, K2O, not the order the record stores it.
    TEWriteText(h(), "\tTKN: " + Format(rec.tkn, "###.0#") + kCrLf);
    TEWriteText(h(), "\tP2O5: " + Format(rec.p2o5, "###.0#") + kCrLf);
    TEWriteText(h(), "\tNH4: " + Format(rec.nh4, "###.0#") + kCrLf);
    TEWriteText(h(), "\tK2O: " + Format(rec.k2o, "###.0#") + kCrLf);
}

namespace {

// One nutrient line: text before the number, the value, and the unit text after it.
struct NutrientLine {
    std::string prefix;
    double value;
    std::string suffix;
};

// An underlined label opened by a tab, then one line of two tabs, prefix,
// value and suffix for each nutrient.
void WriteNutrientBlock(RichText::RichTextWindow& h, const std::string& label, const std::array<NutrientLine, 3>& lines,
                        const char* pattern) {
    TEWriteText(h, "\t");
    TESetUnderline(h, true);
    TEWriteText(h, label + kCrLf);
    TESetUnderline(h, false);
    // All three lines share one number pattern, so a block's figures line up in precision.
    for (const auto& line : lines)
        TEWriteText(h, "\t\t" + line.prefix + Format(line.value, pattern) + line.suffix + kCrLf);
}

}  // namespace

void CManureReport::WritePlantAvailableNutrients(const ManureReportRec& rec) {
    TESetItalic(h(), true);
    TEWriteText(h(), std::string(kCrLf) + "Plant Available Nutrients:" + kCrLf);
    TESetItalic(h(), false);
    // Manure nutrients always show two decimals. Biosolids use a pattern with one or two.
    constexpr const char* kPattern = "###.00";
    WriteNutrientBlock(
        h(), "Immediate Incorporation: ",
        {{{"", rec.immediateN, " lbs N"}, {"", rec.immediateP2O5, " lbs P2O5"}, {"", rec.immediateK2O, " lbs K2O"}}},
        kPattern);
    WriteNutrientBlock(
        h(), "Surface Applied: ",
        {{{"", rec.surfaceN, " lbs N"}, {"", rec.surfaceP2O5, " lbs P2O5"}, {"", rec.surfaceK2O, " lbs K2O"}}},
        kPattern);
    WriteNutrientBlock(
        h(), "Residual N: ",
        {{{"yr 1: ", rec.residualN1, " lbs"}, {"yr 2: ", rec.residualN2, " lbs"}, {"yr 3: ", rec.residualN3, " lbs"}}},
        kPattern);
}

void CManureReport::WriteManureProduction(const ManureReportRec& rec) {
    // seasonProduction is indexed spring, summer, fall, winter, so the display starts from s[3].
    // For example, {10, 20, 30, 40} shows Dec-Feb 40, Mar-May 10, Jun-Aug 20, Sep-Nov 30 and a
    // total of 100.
    const auto& s = rec.seasonProduction;
    TESetItalic(h(), true);
    TEWriteText(h(), std::string(kCrLf) + "Manure Production" + kCrLf);
    TESetItalic(h(), false);
    TEWriteText(h(), "\tDec-Feb\t" + Format(s[3], "####0") + kCrLf);
    TEWriteText(h(), "\tMar-May\t" + Format(s[0], "####0") + kCrLf);
    TEWriteText(h(), "\tJun-Aug\t" + Format(s[1], "####0") + kCrLf);
    TEWriteText(h(), "\tSep-Nov\t" + Format(s[2], "####0") + kCrLf);
    TEWriteText(h(), std::string(kCrLf) + "Total Produced:\t" + Format(s[0] + s[1] + s[2] + s[3], "####0") + kCrLf);
    // Sold and purchased amounts are shown separately and are not part of the total above.
    TEWriteText(h(), "Manure Sold/yr:\t" + Format(rec.amtSold, "####0") + kCrLf);
    TEWriteText(h(), "Manure purch./yr:\t" + Format(rec.amtPurchased, "####0") + kCrLf);
}

void CManureReport::WriteBiosolidRecord(const BiosolidReportRec& rec) {
    try {
        TESetBold(h(), true);
        TEWriteText(h(), std::string(kCrLf) + "Biosolid Name: " + rec.biosolidName + kCrLf);
        TESetBold(h(), false);
        TESetItalic(h(), true);
        TEWriteText(h(), "Availability: ");
        TESetItalic(h(), false);
        // A limited biosolid shows its yearly amount in tons when solid and in kgals otherwise. An
        // unlimited one ignores annualAvailAmount.
        if (rec.limited) {
            TEWriteText(h(), TextFormat::NumberToText(rec.annualAvailAmount) + (rec.solid ? " tons" : " kgals"));
        } else {
            TEWriteText(h(), "unlimited");
        }
        TEWriteText(h(), kCrLf);
        TEWriteText(h(), "Biosolid Type: " + rec.biosolidType + kCrLf);
        // These three values use fixed patterns. The ppm analysis below is written by NumberToText
        // with no pattern.
        TEWriteText(h(), "% solid: " + Format(rec.pctSolid, "#0.0") + kCrLf);
        TEWriteText(h(), "pH: " + Format(rec.pH, "###.0") + kCrLf);
        TEWriteText(h(), "%CCE: " + Format(rec.pctCCE, "#0.0") + kCrLf);
        TESetItalic(h(), true);
        TEWriteText(h(), std::string("Biosolid Analysis (ppm):") + kCrLf);
        TESetItalic(h(), false);
        using TextFormat::NumberToText;
        TEWriteText(h(), "\tTKN: " + NumberToText(rec.tkn) + kCrLf);
        TEWriteText(h(), "\tNH4-N: " + NumberToText(rec.nh4mN) + kCrLf);
        TEWriteText(h(), "\tNO3: " + NumberToText(rec.no3) + kCrLf);
        TEWriteText(h(), "\tP2O5: " + NumberToText(rec.p2o5) + kCrLf);
        TEWriteText(h(), "\tK2O: " + NumberToText(rec.k2o) + kCrLf + kCrLf);
        TESetItalic(h(), true);
        TEWriteText(h(), std::string("Plant Available Nutrients:") + kCrLf);
        TESetItalic(h(), false);
        constexpr const char* kPattern = "###0.0#";
        // The same three-block layout as the storage records, with biosolid labels that have no
        // trailing space.
        WriteNutrientBlock(h(), "Immediate Incorporation:",
                           {{{"", rec.immediateN, " lbs N"},
                             {"", rec.immediateP2O5, " lbs P2O5"},
                             {"", rec.immediateK2O, " lbs K2O"}}},
                           kPattern);
        WriteNutrientBlock(
            h(), "Surface Applied:",
            {{{"", rec.surfaceN, " lbs N"}, {"", rec.surfaceP2O5, " lbs P2O5"}, {"", rec.surfaceK2O, " lbs K2O"}}},
            kPattern);
        // The residual lines carry "lbs N" units. The storage records say only "lbs".
        WriteNutrientBlock(h(), "Residual N:",
                           {{{"yr1: ", rec.residualN1, " lbs N"},
                             {"yr2: ", rec.residualN2, " lbs N"},
                             {"yr3: ", rec.residualN3, " lbs N"}}},
                           kPattern);
    } catch (...) {
        Rethrow("CManureReport.WriteBiosolidRecord", "Failed writing a biosolid record on the report",
                {"biosolidName", rec.biosolidName});
    }
}

namespace Reports {

void ShowManureProductionReport(const CPlan& plan, RichText::RichTextWindow& window, bool printMode) {
    // A new report object on each call means nothing carries over from an earlier display.
    CManureReport report;
    // Collection runs before the edit block opens, so a failure here propagates with the window
    // unchanged.
    report.BuildManureReportData(plan);
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    report.DisplayReport(window, printMode);
}

void PrintManureProductionReport(const CPlan& plan, RichText::RichTextWindow& window) {
    // The window is filled in print mode first, so the printout has the page breaks between
    // records.
    ShowManureProductionReport(plan, window, true);
    Globals::PrintTETextWindowLandScape(window);
}

}  // namespace Reports
