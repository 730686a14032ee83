#pragma once

#include "platform/richtext/RichTextWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlan;

struct ProdFieldData {
    std::string fieldName;
    std::string fieldNumber;  // the field's FSA number
    double acres = 0;         // usable acres
    std::string predominantSoilSeries;
    std::string cornGroup;
    std::string smallGrainGroup;
    std::string alfalfaGroup;
    std::string grassHayGroup;
    std::vector<std::int32_t> risks;  // field risk codes 0 to 6
    std::int32_t numRisks = 0;
};

struct ProdTractData {
    std::string tractName;
    std::string tractNumber;  // the tract's FSA number
    std::vector<ProdFieldData> fields;
    std::int32_t numFields = 0;
};

struct ProdReportData {
    std::vector<ProdTractData> tracts;
    std::int32_t numTracts = 0;
};

// The productivity report: every field with the productivity group of four
// reference crops and its environmental warnings, tract by tract, then the
// key that turns a group into yield ranges.
namespace ProdReport {

// Collects the report of the given plan.
void BuildReportData(const CPlan& plan, ProdReportData& data);
// Clears the window and writes title, table, footnote and key.
void DisplayProdReport(RichText::RichTextWindow& control, const ProdReportData& data);
// "High Slope", "Poor Drainage", ... for codes 0 to 6; other codes fail.
std::string RiskToText(std::int32_t code);
// The risk texts in list order joined by ", "; empty without risks.
std::string BuildFieldRiskText(const std::vector<std::int32_t>& risks, std::int32_t numRisks);

}  // namespace ProdReport

namespace Reports {
// The Productivity Report tab: the plan's report, collected afresh.
void ShowProductivityReport(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
