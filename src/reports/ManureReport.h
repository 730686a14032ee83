#pragma once

#include "platform/richtext/RichTextWindow.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CAnimalGroup;
class CBiosolid;
class CManureStorage;
class CPlan;

// One animal group of a storage as the production details show it.
struct ManureProdDetailRec {
    std::string groupName;
    std::string animal;
    std::int32_t calcType = 0;  // ManureCalcType for the storage's manure type
    double avgWeight = 0;
    std::int32_t numConfined = 0;
    double pctConfined = 0;
    double prodFactor = 0;
    double wasteWater = 0;
    double annualProduction = 0;
};

// One manure storage of the report.
struct ManureReportRec {
    std::string manureName;
    std::string manureType;
    double capacity = 0;
    std::vector<std::string> animals;
    std::vector<std::int32_t> animalCounts;
    std::int32_t numAnimals = 0;
    double tkn = 0;
    double nh4 = 0;
    double p2o5 = 0;
    double k2o = 0;
    double immediateN = 0;
    double immediateP2O5 = 0;
    double immediateK2O = 0;
    double surfaceN = 0;
    double surfaceP2O5 = 0;
    double surfaceK2O = 0;
    double residualN1 = 0;
    double residualN2 = 0;
    double residualN3 = 0;
    std::array<double, 4> seasonProduction{};  // Spring, Summer, Fall, Winter
    double amtSold = 0;
    double amtPurchased = 0;
    std::string units;
    double precip = 0;
    double evap = 0;
    double feedlotArea = 0;
    double runoffFactor = 0;
    double npeFactor = 0;
    double topSurfaceArea = 0;
    double feedlotRunoff = 0;
    double npe = 0;
    std::vector<ManureProdDetailRec> prodDetails;
    std::int32_t numProdDetails = 0;
};

// One biosolid of the report.
struct BiosolidReportRec {
    std::string biosolidName;
    std::string biosolidType;
    bool solid = false;
    double tkn = 0;
    double nh4mN = 0;
    double no3 = 0;
    double p2o5 = 0;
    double k2o = 0;
    double pctSolid = 0;
    double pH = 0;
    double pctCCE = 0;
    double annualAvailAmount = 0;
    bool limited = false;
    double immediateN = 0;
    double immediateP2O5 = 0;
    double immediateK2O = 0;
    double surfaceN = 0;
    double surfaceP2O5 = 0;
    double surfaceK2O = 0;
    double residualN1 = 0;
    double residualN2 = 0;
    double residualN3 = 0;
};

// The "Manure Production Summary": one record per manure storage of the
// plan's farm with its analysis, nutrients, production and the
// calculation details of its production, then one record per biosolid.
// Filled once, written once.
class CManureReport {
public:
    // Collects the given plan.
    void BuildManureReportData(const CPlan& plan);
    // Takes records collected elsewhere in place of a plan's.
    void SetReportData(std::vector<ManureReportRec> manureRecs, std::vector<BiosolidReportRec> biosolidRecs);
    // Print mode puts a page break between records.
    void DisplayReport(RichText::RichTextWindow& reportWindow, bool printMode);

    const std::vector<ManureReportRec>& ManureRecs() const { return m_manureRecs; }
    const std::vector<BiosolidReportRec>& BiosolidRecs() const { return m_biosolidRecs; }

private:
    RichText::RichTextWindow& h() { return *m_reportWindow; }
    void BuildManureRecord(const CManureStorage& storage, ManureReportRec& rec);
    void BuildProdDetailRecord(const CAnimalGroup& group, const std::string& manureType,
                               ManureProdDetailRec& detailRec);
    void BuildBiosolidRecord(const CPlan& plan, const CBiosolid& biosolid, BiosolidReportRec& rec);
    void WriteReportTitle();
    void ResetBodyTextStyle();
    void WriteManureRecord(const ManureReportRec& rec);
    void WriteManureName(const ManureReportRec& rec);
    void WriteAnimalSummary(const ManureReportRec& rec);
    void WriteStorageCapacity(const ManureReportRec& rec);
    void WriteManureAnalysis(const ManureReportRec& rec);
    void WritePlantAvailableNutrients(const ManureReportRec& rec);
    void WriteManureProduction(const ManureReportRec& rec);
    void WriteBiosolidRecord(const BiosolidReportRec& rec);

    // Calculation details of a storage record.
    void WriteProductionDetails(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails);
    void BreakProdDetailsByType(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails,
                                std::vector<std::int32_t>& liquids, std::int32_t& numLiquids,
                                std::vector<std::int32_t>& solids, std::int32_t& numSolids,
                                std::vector<std::int32_t>& poultry, std::int32_t& numPoultry);
    void WriteNonPoultrySolidDetails(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails,
                                     const std::vector<std::int32_t>& index, std::int32_t count);
    void WriteNonPoultryLiquidDetails(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails,
                                      const std::vector<std::int32_t>& index, std::int32_t count);
    void WritePoultryDetails(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails,
                             const std::vector<std::int32_t>& index, std::int32_t count);
    void WriteNonPoultrySolidHeader();
    void WriteNonPoultryLiquidHeader();
    void WritePoultryHeader();
    void WriteNonPoultrySolidTable(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails,
                                   const std::vector<std::int32_t>& index, std::int32_t count);
    void WriteNonPoultryLiquidTable(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails,
                                    const std::vector<std::int32_t>& index, std::int32_t count);
    void WritePoultryTable(const std::vector<ManureProdDetailRec>& prodDetails, std::int32_t numProdDetails,
                           const std::vector<std::int32_t>& index, std::int32_t count);
    void WriteDetailsHeader(const std::string& title, const std::string& formula);
    void WriteDetailsTable(std::int32_t count, std::span<const double> widths, std::span<const std::string> headings,
                           const std::vector<std::vector<std::string>>& rows);
    void WriteNPEDetails(const ManureReportRec& rec);
    void WriteRunoffDetails(const ManureReportRec& rec);

    std::vector<ManureReportRec> m_manureRecs;
    std::int32_t m_numManures = 0;
    std::vector<BiosolidReportRec> m_biosolidRecs;
    std::int32_t m_numBiosolids = 0;
    RichText::RichTextWindow* m_reportWindow = nullptr;
    std::int32_t m_curTableNo = -1;
};

namespace Reports {
// The Manure Production tab, and its print form: the plan's report,
// collected afresh and written into the window.
void ShowManureProductionReport(const CPlan& plan, RichText::RichTextWindow& window, bool printMode);
// Writes the print form into the window and prints it on landscape paper.
void PrintManureProductionReport(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
