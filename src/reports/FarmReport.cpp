/*
 * Writes the farm summary report into a rich text window: a header for the plan and farm, then
 * each tract's details followed by the reports for its fields. Update stores the window pointer
 * used by all builders and reads the five show flags from the farm, so every other method depends
 * on it having run first. For each part of the report, a Build method gathers values from the
 * field, the shared site queries or reference data, and a matching Print method writes them. Most
 * steps catch all exceptions and pass them to Rethrow with their own name, often together with the
 * values they held.
 */
#include "FarmReport.h"

#include "FieldSiteQueries.h"
#include "RichTextRoutines.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/LabConversions.h"
#include "field/ValuesYields.h"
#include "plan/FieldsByTract.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "refdata/Values.h"

#include <algorithm>

using namespace Globals;
using TextFormat::Format;

namespace {

constexpr const char* kCrLf = "\r\n";
// Shared message for the top-level steps, which add no detail of their own.
constexpr const char* kBuildFailure = "There was a problem building the farm summary report";

using TextFormat::Num;

// The unit texts of the laboratory; a laboratory the program does not know
// has none.
void LabUnits(const std::string& labName, std::string& pUnits, std::string& kUnits) {
    // Both outputs are cleared first, so an unknown laboratory returns empty units rather than the
    // caller's earlier text; only a name listed in kSoilTestLabs is passed to GetSoilTestLabUnits.
    pUnits.clear();
    kUnits.clear();
    if (std::find(kSoilTestLabs.begin(), kSoilTestLabs.end(), labName) == kSoilTestLabs.end()) return;
    GetSoilTestLabUnits(labName, pUnits, kUnits);
}

std::string ValueText(double value, const std::string& units) {
    // Puts the number and units inside parentheses and pads the result with spaces on the right to
    // 7 places; with empty units the text is the number followed by a space inside the
    // parentheses.
    return PadRightWithSpaces("(" + TextFormat::NumberToText(value) + " " + units + ")", 7);
}

}  // namespace

// Reads showSoils, showCrops, showWarnings, showNarratives and showSoilLoss from the farm before
// anything is written, because every field report checks them.
void CFarmReport::Update(const CPlan& plan, RichText::RichTextWindow& reportWindow) {
    try {
        m_reportWindow = &reportWindow;
        const CFarm& farm = plan.GetFarm();
        farm.GetFarmSummaryOptions(showSoils, showCrops, showWarnings, showNarratives, showSoilLoss);
        ClearTEWindow(h());
        BuildFarmSummary(plan);
        BuildAllTractSummaries(farm);
        // Called last, once all report text is in the window.
        tocWinHandle(h());
    } catch (...) {
        Rethrow("CFarmReport.Update", kBuildFailure);
    }
}

void CFarmReport::BuildFarmSummary(const CPlan& plan) {
    try {
        const CFarm& farm = plan.GetFarm();
        // The start and last dates come as year and season pairs, and the plan line prints them as
        // "season, year - season, year".
        std::int32_t startYear = 0, lastYear = 0;
        std::string startSeason, lastSeason;
        plan.GetStartDate(startYear, startSeason);
        plan.GetLastDate(lastYear, lastSeason);
        double nBasedAcres = 0, pBasedAcres = 0;
        farm.GetNBasedAndPBasedAcres(nBasedAcres, pBasedAcres);

        TESetBold(h(), true);
        TESetTerPointSizeErr(h(), 14);
        TECenterAlign(h());
        TEWriteText(h(), std::string("Farm Summary Report") + kCrLf + kCrLf);
        TESetBold(h(), false);
        TESetTerPointSizeErr(h(), 10);
        TELeftAlign(h());
        // Bold covers the plan line and the farm name; it is turned off before the location line.
        TESetBold(h(), true);
        TEWriteText(h(), "Plan: \t\t" + plan.GetPlanName() + "\t" + startSeason + ", " + Num(startYear) + " - " +
                             lastSeason + ", " + Num(lastYear) + kCrLf + kCrLf);
        TEWriteText(h(), "Farm Name: \t" + farm.GetFarmName() + kCrLf);
        TESetBold(h(), false);
        TEWriteText(h(), "Location: \t" + farm.GetLocation() + kCrLf);
        TEWriteText(h(), "Specialist: \t" + plan.GetPlannerName() + kCrLf);
        TEWriteText(h(), "N-based Acres: " + Format(nBasedAcres, "####0.0") + kCrLf);
        TEWriteText(h(), "P-based Acres: " + Format(pBasedAcres, "####0.0") + kCrLf);
        TEWriteText(h(), kCrLf);
    } catch (...) {
        Rethrow("CFarmReport.BuildFarmSummary", kBuildFailure);
    }
}

void CFarmReport::BuildAllTractSummaries(const CFarm& farm) {
    try {
        // The grouping is built once for all tracts; each tract then takes the list stored under
        // its own name, and a tract pointer must not be null since it is dereferenced directly.
        const CFieldsByTract fields(farm);
        for (const CTract* tract : farm.GetTracts())
            BuildTractAndFieldSummaries(*tract, fields.InTract(tract->GetTractName()));
    } catch (...) {
        Rethrow("CFarmReport.BuildAllTractSummaries", kBuildFailure);
    }
}

void CFarmReport::BuildTractAndFieldSummaries(const CTract& tract, const std::vector<CField*>& fields) {
    try {
        // A tract's details come before its fields, and the fields are reported in the order
        // InTract gave them.
        PrintTractData(tract);
        for (CField* field : fields) BuildFieldReport(*field);
    } catch (...) {
        Rethrow("CFarmReport.BuildTractAndFieldSummaries", kBuildFailure);
    }
}

void CFarmReport::PrintTractData(const CTract& tract) {
    try {
        std::string name, fsaNumber, location, hupCode, landOwner;
        std::int16_t revision = 0;
        tract.GetData(name, fsaNumber, location, hupCode, landOwner, revision);
        TESetBold(h(), true);
        TEWriteText(h(), "Tract Name: \t" + name + kCrLf);
        TESetBold(h(), false);
        TEWriteText(h(), "FSA Number: \t" + fsaNumber + kCrLf);
        TEWriteText(h(), "Location: \t\t" + location + kCrLf);
        TEWriteText(h(), kCrLf);
        // The tract narrative is written only when the farm's showNarratives option is on.
        if (showNarratives) WriteNarrative("Tract Narrative: ", tract.GetNarrativeId());
    } catch (...) {
        Rethrow("CFarmReport.PrintTractData",
                "There was a problem building the summary for a tract on the farm summary report");
    }
}

void CFarmReport::WriteNarrative(const std::string& heading, std::int32_t narrativeId) {
    // Has no try of its own, so a failure here is wrapped by the calling method's catch.
    const std::string narrative = GetNarrativeText(narrativeId);
    // When the narrative text is empty, nothing is written, not even the heading.
    if (narrative.empty()) return;
    TESetBold(h(), true);
    TESetItalic(h(), true);
    TEWriteText(h(), heading + kCrLf);
    TESetBold(h(), false);
    TESetItalic(h(), false);
    // The narrative goes through TEWriteRTF rather than TEWriteText, unlike the rest of the
    // report.
    TEWriteRTF(h(), narrative);
}

void CFarmReport::BuildFieldReport(CField& field) {
    try {
        // The field summary and the soil test summary are always written; soil loss, soils,
        // warnings and rotation follow only when their flags are set, always in this order.
        BuildFieldSummary(field);
        if (showSoilLoss) BuildSoilLossSummary(field);
        BuildSoilTestSummary(field);
        if (showSoils) BuildSoilSummary(field);
        if (showWarnings) BuildWarningSummary(field);
        if (showCrops) BuildRotationSummary(field);
    } catch (...) {
        Rethrow("CFarmReport.BuildFieldReport",
                "There was a problem building a field summary on the farm summary report");
    }
}

void CFarmReport::BuildFieldSummary(CField& field) {
    try {
        IFieldSiteQueries& site = Reports::FieldSiteQueries();
        FarmReportFieldRow row;
        field.GetFieldNameAndFSANo(row.fieldName, row.fsaNo);
        row.totalAcres = field.GetTotalAcres();
        row.usableAcres = field.GetUsableAcres();
        row.tract = field.GetTractName();
        row.location = field.GetLocation();
        row.slopeClass = site.CalcFieldSlopeInfo(field);
        // The hydrologic group is derived from the field's average leaching index together with
        // its location.
        row.hydroGroup = site.ConvertLIToHydroGroup(site.CalcAvgLeachingIndex(field), field.GetLocation());
        row.conPractices = site.BuildConservationPracticeList(field);
        row.riparianBuffWidth = site.GetRiparianBuffWidth(field);
        row.distToStream = site.GetDistToStream(field);
        PrintFieldSummary(row);

        const std::int32_t method = field.GetPIndexMethod();
        // The average P-Index is computed only for method 1; any other method passes -1, which
        // PrintPISummary does not print.
        const double avgPI = method == 1 ? site.CalcAvgPIndex(field) : -1;
        PrintPISummary(field.GetP2O5RemovalMode(), method, avgPI);
        // The field's narrative id is converted from text to a number, whereas the tract passes
        // its id unchanged.
        if (showNarratives) WriteNarrative("Field Narrative: ", TextFormat::TextToLong(field.GetNarrativeId()));
    } catch (...) {
        Rethrow("CFarmReport.BuildFieldSummary",
                "There was a problem building a field summary for the farm summary report");
    }
}

void CFarmReport::PrintFieldSummary(const FarmReportFieldRow& row) {
    try {
        TESetBold(h(), true);
        TEWriteText(h(), "Field Name: \t" + Format(row.fieldName, "@@@@@@@@@@@@") + kCrLf);
        TESetBold(h(), false);
        TEWriteText(h(), "Total Acres: \t" + Format(row.totalAcres, "##0.00") + "\tUsable Acres: \t" +
                             Format(row.usableAcres, "##0.00") + kCrLf);
        TEWriteText(h(), "FSA Number: \t" + Format(row.fsaNo, "&&&&&&&&") + kCrLf + "Tract: \t\t" +
                             Format(row.tract, "!@@@@@@@@@@@@") + kCrLf + "Location: \t\t" +
                             Format(row.location, "!@@@@@@@@@@@@") + kCrLf);
        TEWriteText(h(),
                    "Slope Class: \t" + row.slopeClass + "\tHydrologic Group: \t" + row.hydroGroup + kCrLf + kCrLf);
        // The slope line ends with two breaks and this line starts with one more, leaving two
        // blank lines before the buffer width.
        TEWriteText(h(), std::string(kCrLf) + "Riparian buffer width: " + Format(row.riparianBuffWidth, "#####0") +
                             " ft" + kCrLf);
        TEWriteText(h(), "Distance to stream: " + Format(row.distToStream, "#####0") + " ft" + kCrLf + kCrLf);
        // With no practices the whole block is skipped, heading included.
        if (!row.conPractices.empty()) {
            TESetBold(h(), true);
            TESetItalic(h(), true);
            TEWriteText(h(), std::string("Conservation Practices:") + kCrLf);
            TESetBold(h(), false);
            TESetItalic(h(), false);
            for (const std::string& practice : row.conPractices) TEWriteText(h(), practice + kCrLf);
            TEWriteText(h(), kCrLf);
        }
    } catch (...) {
        // The message lists the row's values so a failed print can be traced to the field's data.
        Rethrow("CFarmReport.PrintFieldSummary",
                "There was a problem printing a field summary on the farm summary report",
                {"fieldName", row.fieldName, "totalAcres", row.totalAcres, "usableAcres", row.usableAcres, "fsaNo",
                 row.fsaNo, "tract", row.tract, "location", row.location, "slopeClass", row.slopeClass, "hydroGroup",
                 row.hydroGroup});
    }
}

void CFarmReport::PrintPISummary(const std::string& P2O5RemovalMode, std::int32_t PIndexMethod, double avgPI) {
    try {
        TESetItalic(h(), true);
        TEWriteText(h(), std::string("P-Index Summary") + kCrLf);
        TESetItalic(h(), false);
        TEWriteText(h(), P2O5RemovalMode + kCrLf);
        TEWriteText(
            h(), std::string("Phosphorus Limit method: ") +
                     (PIndexMethod != 0 ? "KE P-Index Calulation" : "Phosphorus Environmental Threshold (PET) method") +
                     kCrLf);
        if (PIndexMethod == 1) TEWriteText(h(), "P-Index value = " + Format(avgPI, "#####.##") + kCrLf + kCrLf);
    } catch (...) {
        Rethrow("CFarmReport.PrintPISummary", "Failed generating PI summary portion of field summary",
                {"P2O5RemovalMode", P2O5RemovalMode, "PIndexMethod", PIndexMethod, "avgPI", avgPI});
    }
}

void CFarmReport::BuildSoilLossSummary(const CField& field) {
    // Declared outside the try so that the catch can report whichever factor values f holds when
    // the failure happens.
    FieldErosionFactors f;
    try {
        f = Reports::FieldSiteQueries().GetErosionFactors(field);
        TEWriteText(h(), std::string(kCrLf) + "%slope: " + Format(f.pctSlope, "#0.0#") +
                             "\tSlope Len: " + Format(f.slopeLen, "###0.#") +
                             "\tR factor: " + Format(f.rFactor, "0.0##") + "\tK factor: " + Format(f.kFactor, "0.0##") +
                             kCrLf + "T factor: " + Format(f.tFactor, "0.0##") +
                             "\tP factor: " + Format(f.pFactor, "0.0##") + "\tCmax: " + Format(f.cmax, "#0.000") +
                             "\tErosion: " + Format(f.erosion, "##0.0#") + " tons/acre" + kCrLf + kCrLf);
    } catch (...) {
        Rethrow("CFarmReport.BuildSoilLossSummary",
                "There was a problem building a soil loss section on the farm summary",
                {"pctSlop", f.pctSlope, "slopeLen", f.slopeLen, "rFactor", f.rFactor, "kFactor", f.kFactor, "tFactor",
                 f.tFactor, "pFactor", f.pFactor, "Cmax", f.cmax, "erosion", f.erosion});
    }
}

void CFarmReport::BuildSoilTestSummary(const CField& field) {
    try {
        const std::vector<SoilTestData> tests = field.GetSoilTests();
        std::int32_t limeYear = 0;
        std::string limeSeason;
        double limeAmt = 0;
        field.GetLastLime(limeYear, limeSeason, limeAmt);
        // The count passed is the vector's own size, so the printer's loop and its at() calls stay
        // within the list.
        PrintSoilTestSummary(tests, static_cast<std::int32_t>(tests.size()), limeYear, limeSeason, limeAmt);
    } catch (...) {
        Rethrow("CFarmReport.BuildSoilTestSummary",
                "There was a problem building the soil test summary for a field on the farm summary report");
    }
}

void CFarmReport::PrintSoilTestSummary(const std::vector<SoilTestData>& tests, std::int32_t numTests,
                                       std::int32_t limeYear, const std::string& limeSeason, double limeAmt) {
    try {
        TESetBold(h(), true);
        TESetItalic(h(), true);
        TEWriteText(h(), std::string(kCrLf) + "Soil Test Results: " + kCrLf);
        TESetBold(h(), false);
        TESetItalic(h(), false);
        TEWriteText(h(), std::string("DATE\t\tPH\tP\t\t\t\tK\t\t\t\tLab") + kCrLf);
        // With no tests, a single [NO TEST] row is written under the column headings.
        if (numTests == 0) TEWriteText(h(), std::string("\t[NO TEST]\t\t\t") + kCrLf);
        for (std::int32_t i = 0; i < numTests; ++i) {
            const SoilTestData& test = tests.at(static_cast<std::size_t>(i));
            std::string pUnits, kUnits;
            LabUnits(test.labName, pUnits, kUnits);
            // The season is cut to its first two characters, so a season of Spring prints as Sp, a
            // dash and the year; P and K each show their level followed by the value and lab units
            // from ValueText.
            TEWriteText(h(), test.season.substr(0, 2) + "-" + Num(test.year) + " \t" + Format(test.pH, "##.0") + "\t" +
                                 test.pLevel + ValueText(test.pVal, pUnits) + "\t\t" + test.kLevel +
                                 ValueText(test.kVal, kUnits) + "\t\t" + test.labName + kCrLf);
        }
        // The lime line appears only for a positive amount; with zero, the year and season are
        // never shown.
        if (limeAmt > 0) {
            TEWriteText(h(), std::string(kCrLf) + "MOST RECENT LIME:\t" + limeSeason + "-" + Num(limeYear) + " " +
                                 Format(limeAmt, "###0.0") + " tons/acre" + kCrLf);
        }
        TEWriteText(h(), std::string(kCrLf) + kCrLf);
    } catch (...) {
        Rethrow("CFarmReport.PrintSoilTestSummary",
                "There was a problem printing a soil test summary on the farm summary report",
                {"limeYear", limeYear, "limeSeason", limeSeason, "limeAmt", limeAmt, "numTests", numTests});
    }
}

void CFarmReport::BuildSoilSummary(const CField& field) {
    try {
        std::vector<std::string> muSyms;
        std::vector<double> percents;
        bool drained = false;
        std::int32_t count = 0;
        std::string location;
        field.GetSoilsInfo(muSyms, percents, drained, count, location);
        std::vector<std::string> seriesTexts;
        // count comes from GetSoilsInfo and limits reads of muSyms. For each map unit, the series
        // names are joined with trailing spaces into one text, kept at the same index as its
        // symbol and percent.
        for (std::int32_t i = 0; i < count; ++i) {
            std::vector<std::string> names;
            std::vector<double> shares;
            std::int32_t numSeries = 0;
            Values::GetSoilSeries(location, muSyms.at(static_cast<std::size_t>(i)), names, shares, numSeries);
            std::string text;
            for (std::int32_t s = 0; s < numSeries; ++s) text += names.at(static_cast<std::size_t>(s)) + " ";
            seriesTexts.push_back(text);
        }
        // The same count bounds the printer's reads of all three vectors, so each must hold at
        // least count entries.
        PrintSoilSummary(muSyms, percents, seriesTexts, count);
    } catch (...) {
        Rethrow("CFarmReport.BuildSoilSummary",
                "There was a problem building and showing the soil summary for a field on the farm summary report");
    }
}

void CFarmReport::PrintSoilSummary(const std::vector<std::string>& muSyms, const std::vector<double>& percents,
                                   const std::vector<std::string>& seriesTexts, std::int32_t count) {
    try {
        TESetBold(h(), true);
        TESetItalic(h(), true);
        TEWriteText(h(), std::string("Soils: ") + kCrLf);
        TESetBold(h(), false);
        TESetItalic(h(), false);
        TEWriteText(h(), std::string("\tPERCENT\tSYMBOL\tSOIL SERIES") + kCrLf);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            TEWriteText(h(), "\t" + Format(percents.at(at), "##0") + "\t\t" + muSyms.at(at) + "\t" +
                                 seriesTexts.at(at) + kCrLf);
        }
        TEWriteText(h(), kCrLf);
    } catch (...) {
        Rethrow("CFarmReport.PrintSoilSummary",
                "There was a problem printing a field's soil summary on the farm summary report");
    }
}

void CFarmReport::BuildWarningSummary(const CField& field) {
    try {
        // The heading is written even when there are no warnings; each warning prints in italic
        // and is followed by a blank line.
        const std::vector<std::string> warnings = Reports::FieldSiteQueries().CheckWarnings(field);
        TESetBold(h(), true);
        TESetItalic(h(), true);
        TEWriteText(h(), std::string("Field Warnings: ") + kCrLf);
        TESetBold(h(), false);
        for (const std::string& warning : warnings) TEWriteText(h(), warning + kCrLf + kCrLf);
        TESetItalic(h(), false);
        TEWriteText(h(), kCrLf);
    } catch (...) {
        Rethrow("CFarmReport.BuildWarningSummary",
                "There was a problem building the warning summary for a field on the farm summary report");
    }
}

void CFarmReport::BuildRotationSummary(const CField& field) {
    try {
        TESetBold(h(), true);
        TESetItalic(h(), true);
        TEWriteText(h(), std::string("Crop Rotation: ") + kCrLf);
        TESetBold(h(), false);
        TESetItalic(h(), false);
        TEWriteText(h(), std::string("PLANTED\tYIELD\t\t\tCROP NAME") + kCrLf);
        for (const auto& crop : field.GetCopyOfRotation()) {
            const CropData data = crop->GetData();
            const std::string units = Values::GetYieldUnitsForCrop(data.cropName);
            const double standardYield = CalcStandardYield(field, *crop);
            // A star marks a yield that IsChangedByPlanner reports as changed from the standard
            // yield computed for this field and crop.
            const std::string mark = IsChangedByPlanner(data.yieldPerAcre, standardYield) ? "*" : "";
            // The note is shown only when tillage is exactly "No Till" and the crop's
            // tillageRequired is set.
            const std::string note = data.tillage == "No Till" && data.tillageRequired ? "no till required" : "";
            // Each row reads year-season abbreviation, then yield with its optional star and
            // units, then crop name and tillage, then the note.
            TEWriteText(h(), Num(data.plantYear) + "-" + ConvertSeasonToAbbrev(data.plantSeason) + "\t" +
                                 Format(data.yieldPerAcre, "###0.0") + " " + mark + " " + units + "\t\t" +
                                 data.cropName + " - " + data.tillage + "\t" + note + kCrLf);
        }
        TEWriteText(h(), kCrLf);
    } catch (...) {
        Rethrow("CFarmReport.BuildRotationSummary",
                "There was a problem building the rotation summary for a field on the farm summary report");
    }
}

namespace Reports {

void ShowFarmSummary(const CPlan& plan, RichText::RichTextWindow& window) {
    // A new report is made on each call, so its show flags and window pointer never carry over
    // from a previous report.
    CFarmReport report;
    // The report is one edit of the window.
    RichText::EditBlock edit(window);
    report.Update(plan, window);
}

}  // namespace Reports
