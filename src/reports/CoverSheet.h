#pragma once

#include "core/TextFormat.h"
#include "platform/richtext/RichTextWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPlan;

// Everything the cover sheet prints, copied from a plan.
struct CoverSheetData {
    std::string clientName;
    std::string clientAddress;
    std::string plannerName;
    std::string plannerAddress;
    std::string certificationCode;
    bool isNewPlan = true;
    std::vector<std::string> hupCodes;
    std::int32_t numHupCodes = 0;
    std::vector<std::string> counties;
    std::int32_t numCounties = 0;
    double cropAcres = 0;
    double hayAcres = 0;
    double pastureAcres = 0;
    double specialtyAcres = 0;
    std::int32_t beefCattle = 0;
    std::int32_t dairyCattle = 0;
    std::int32_t poultry = 0;
    std::int32_t swine = 0;
    std::int32_t otherAnimals = 0;
    double liquidProduced = 0;
    double liquidImported = 0;
    double liquidExported = 0;
    double liquidUsed = 0;
    double liquidNet = 0;
    double solidProduced = 0;
    double solidImported = 0;
    double solidExported = 0;
    double solidUsed = 0;
    double solidNet = 0;
    TextFormat::CalendarDate planDate;
    TextFormat::CalendarDate expirationDate;
    std::string integrator;
    double utmEasting = 0;
    double utmNorthing = 0;
    std::int32_t utmZone = 0;
};

// The first page of a plan: operator, farm coordinates, watershed, planner,
// acreage and livestock summaries, the manure production balance, the plan
// and expiry dates and a signature line. Filled once from the plan it is
// given, written once into a report window.
class CCoverSheet {
public:
    void BuildCoverSheetData(const CPlan& plan);
    // Clears the window and writes the sheet; the cursor ends at the top.
    void BuildCoverSheet(RichText::RichTextWindow& control);

    const CoverSheetData& Data() const { return m_reportData; }

private:
    void BuildTitle();
    void BuildClientBlock();
    void BuildUTMLine();
    void BuildWatershedSummary();
    void BuildPlannerBlock();
    void BuildAcreageSummary();
    void BuildLivestockSummary();
    void BuildManureBalanceTable();
    void BuildPlanDateLine();
    void BuildExpirationDateLine();
    void BuildSigLine();

    CoverSheetData m_reportData;
    RichText::RichTextWindow* m_reportWindow = nullptr;
    std::int32_t m_curTableNo = -1;
};

namespace Reports {
// A new cover sheet filled from the plan.
std::unique_ptr<CCoverSheet> BuildCoverSheet(const CPlan& plan);
// The Cover Sheet tab: the plan's cover sheet written into the window.
void ShowCoverSheet(const CPlan& plan, RichText::RichTextWindow& window);
}  // namespace Reports
