#pragma once

#include "platform/richtext/RichTextWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CField;
class CPlan;
class CFarm;
class CTract;
struct SoilTestData;

// What the farm summary shows of one field's site, at the head of its block.
struct FarmReportFieldRow {
    std::string fieldName;
    double totalAcres = 0;
    double usableAcres = 0;
    std::string fsaNo;
    std::string tract;
    std::string location;
    std::string slopeClass;
    std::string hydroGroup;
    std::vector<std::string> conPractices;
    double riparianBuffWidth = 0;
    double distToStream = 0;
};

// The "Farm Summary Report" of a plan: the plan and farm header,
// then every tract with one block per field. Which optional sections a field
// block holds follows the farm's five summary options.
class CFarmReport {
public:
    // Builds the whole report of the plan into the window; the cursor ends
    // at the top.
    void Update(const CPlan& plan, RichText::RichTextWindow& reportWindow);

private:
    RichText::RichTextWindow& h() { return *m_reportWindow; }
    void BuildFarmSummary(const CPlan& plan);
    void BuildAllTractSummaries(const CFarm& farm);
    void BuildTractAndFieldSummaries(const CTract& tract, const std::vector<CField*>& fields);
    void PrintTractData(const CTract& tract);
    void BuildFieldReport(CField& field);
    void BuildFieldSummary(CField& field);
    void PrintFieldSummary(const FarmReportFieldRow& row);
    void PrintPISummary(const std::string& P2O5RemovalMode, std::int32_t PIndexMethod, double avgPI);
    void BuildSoilLossSummary(const CField& field);
    void BuildSoilTestSummary(const CField& field);
    void PrintSoilTestSummary(const std::vector<SoilTestData>& tests, std::int32_t numTests, std::int32_t limeYear,
                              const std::string& limeSeason, double limeAmt);
    void BuildSoilSummary(const CField& field);
    void PrintSoilSummary(const std::vector<std::string>& muSyms, const std::vector<double>& percents,
                          const std::vector<std::string>& seriesTexts, std::int32_t count);
    void BuildWarningSummary(const CField& field);
    void BuildRotationSummary(const CField& field);
    void WriteNarrative(const std::string& heading, std::int32_t narrativeId);

    bool showSoils = false;
    bool showCrops = false;
    bool showWarnings = false;
    bool showNarratives = false;
    bool showSoilLoss = false;
    RichText::RichTextWindow* m_reportWindow = nullptr;
};

namespace Reports {
// The Farm Summary tab: the plan's farm summary, made afresh.
void ShowFarmSummary(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
