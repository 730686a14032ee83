/*
 * Fills the job sheet, the application summaries and the spreading summary for one field by
 * walking the plan's seasons. The job sheet goes year by year through the crops present, and each
 * crop walks its own seasons down to its season plans. The application summaries and the spreading
 * summary reach the field's season plans or its manure and biosolid applications directly. Each
 * builder catches any exception and rethrows it through Rethrow with the procedure name, the field
 * or crop, and the year, so a failure deep in a season plan names where in the report it happened.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "plan/AppReportData.h"
#include "plan/AppSummaryReportData.h"
#include "plan/JobSheetData.h"
#include "plan/Plan.h"
#include "plan/SpreadReportData.h"
#include "refdata/Values.h"

using Globals::g_logFile;

// Hands back the two nitrogen credits as stored on the crop; nothing is recalculated here.
void CCrop::GetCredits(double& legumeCredit, double& residualNCredit) const {
    legumeCredit = m_legumeCredit;
    residualNCredit = m_residualNCredit;
}

// Adds one crop row for the given year, then lets each season plan of this crop that falls in that
// year add its lines under it. In N-based mode the P2O5 removal sum is passed as -1 instead of the
// crop's sum.
void CCrop::BuildJobSheet(const JobSheetYearRow& yearRow, std::int32_t year, const CField& field, bool isNbased,
                          bool needsLimeWarning) const {
    constexpr const char* kProc = "CCrop.BuildJobSheet";
    try {
        const JobSheetCropRow row = yearRow.AddCrop({.cropName = Values::GetShortCropName(m_CropName),
                                                     .neededN = m_Nreq,
                                                     .neededP = m_Preq,
                                                     .neededK = m_Kreq,
                                                     .legumeCredit = m_legumeCredit,
                                                     .residualCredit = m_residualNCredit,
                                                     .netN = m_Nbal,
                                                     .netP = m_Pbal,
                                                     .netK = m_Kbal,
                                                     .plantSeason = m_PlantSeason,
                                                     .plantYear = m_PlantYear,
                                                     .P2O5RemovalSum = isNbased ? -1.0 : m_P2O5RemovalSum,
                                                     .needsLimeWarning = needsLimeWarning});
        // The seasons from planting up to (not including) the harvest season
        // that lie in the year.
        std::int32_t curYear = m_PlantYear;
        std::string curSeason = m_PlantSeason;
        // The test is strictly "later than", so the harvest season itself is never visited. A crop
        // planted and harvested in the same season gets its crop row but no season lines.
        while (Globals::Is1stDateLaterThan2ndDate(m_HarvestYear, m_HarvestSeason, curYear, curSeason)) {
            if (curYear == year) {
                const CSeasonPlan* seasonPlan = field.GetSeasonPlan(curYear, curSeason);
                if (!seasonPlan) {
                    g_logFile.RaiseRunTimeError(
                        kProc, std::to_string(curYear) + "-" + curSeason + " is outside " + "the plan's time span.");
                }
                // Reached only when a season plan exists for the date; a missing one is reported
                // as a run-time error through the log file just above.
                seasonPlan->BuildJobSheet(row);
            }
            // Moves forward one season so the date eventually reaches the harvest date and the
            // loop ends.
            Globals::AddSeasonsToDate(curYear, curSeason, 1, curYear, curSeason);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem adding " + m_CropName + " to the job sheet",
                {"m_CropName", m_CropName, "year", year});
    }
}

// Adds the field row with its rotation P2O5 balances, then one row per plan year holding the crops
// present that year.
void FieldApplications::BuildJobSheet(const JobSheetTractRow& tractRow) const {
    constexpr const char* kProc = "CField.BuildJobSheet";
    try {
        double removalBalance = 0, netBalance = 0;
        Indices().CalcP2O5RotationBalance(removalBalance, netBalance);
        // A deficit of less than 0.6 lb is no excess.
        if (removalBalance > -0.6 && removalBalance < 0) removalBalance = 0;
        if (netBalance > -0.6 && netBalance < 0) netBalance = 0;
        const JobSheetFieldRow row =
            tractRow.AddField(Field().GetFieldName(), Field().GetFieldNumber(), Indices().GetFieldModeText(),
                              Field().GetTotalAcres(), Field().GetUsableAcres(), removalBalance, netBalance);
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        // The outer vector is indexed by year minus firstYear, so it must hold one entry per plan
        // year. For example, with firstYear 2020, the year 2022 reads entry 2.
        const std::vector<std::vector<CCrop*>> presentByYear = Rotation().CropsPresentByYear(firstYear, lastYear);
        for (std::int32_t year = firstYear; year <= lastYear; ++year) {
            const JobSheetYearRow yearRow = row.AddYear(year);
            for (const CCrop* crop : presentByYear[static_cast<std::size_t>(year - firstYear)]) {
                // The lime warning is decided per crop by NeedsLimeWarning. The N-based flag comes
                // from the field's indices and is the same for every crop.
                crop->BuildJobSheet(yearRow, year, Field(), Indices().IsNbased(), NeedsLimeWarning(*crop));
            }
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem adding field " + Field().GetTractName() + ":" + Field().GetFieldName() +
                    " to the job sheet",
                {"m_TractName", Field().GetTractName()});
    }
}

void FieldApplications::BuildAppSummary(const AppReportTractRow& tractRow, const std::string& cropName,
                                        std::int32_t year) const {
    std::vector<CCrop*> planted;
    try {
        // Only this lookup is wrapped here; the delegated overload below has its own try block.
        Rotation().GetCropsPlantedInYear(year, planted);
    } catch (...) {
        Rethrow("CField.BuildAppSummary",
                "There was a problem adding field " + Field().GetTractName() + ":" + Field().GetFieldName() +
                    " to the application summary",
                {"cropName", cropName, "year", year});
    }
    std::vector<const CCrop*> crops;
    for (const CCrop* crop : planted) {
        // The name match is exact, so a crop whose name differs in any character is left out of
        // the summary.
        if (crop->GetCropName() == cropName) crops.push_back(crop);
    }
    BuildAppSummary(tractRow, crops, cropName, year);
}

void FieldApplications::BuildAppSummary(const AppReportTractRow& tractRow, const std::vector<const CCrop*>& crops,
                                        const std::string& cropName, std::int32_t year) const {
    constexpr const char* kProc = "CField.BuildAppSummary";
    try {
        // The field row is added even when no crop matched, giving a row with no application
        // lines.
        const AppReportFieldRow row = tractRow.AddField(Field().GetFieldName(), Field().GetUsableAcres());
        for (const CCrop* crop : crops) {
            std::int32_t curYear = 0, lastYear = 0;
            std::string curSeason, lastSeason;
            crop->GetDateSpan(curYear, curSeason, lastYear, lastSeason);
            // Unlike the job sheet, this span includes its last season: the loop runs until the
            // current date passes the last one. Seasons with no season plan are skipped silently.
            while (!Globals::Is1stDateLaterThan2ndDate(curYear, curSeason, lastYear, lastSeason)) {
                if (const CSeasonPlan* seasonPlan = GetSeasonPlan(curYear, curSeason)) {
                    seasonPlan->BuildAppSummary(row);
                }
                Globals::AddSeasonsToDate(curYear, curSeason, 1, curYear, curSeason);
            }
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem adding field " + Field().GetTractName() + ":" + Field().GetFieldName() +
                    " to the application summary",
                {"cropName", cropName, "year", year});
    }
}

// Covers a single season, the one the report currently points at, rather than a span.
void FieldApplications::BuildAppSummary2(CAppSummaryReportData& report) const {
    constexpr const char* kProc = "CField.BuildAppSummary2";
    try {
        report.AddFieldRec(Field().GetFieldName(), Field().GetUsableAcres());
        std::int32_t year = 0;
        std::string season;
        // The report supplies the date, so calls for several seasons must move the report's
        // current date between them.
        report.GetCurDate(year, season);
        const CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
        if (!seasonPlan) {
            g_logFile.RaiseRunTimeError(kProc,
                                        season + "-" + std::to_string(year) + " is not within the plan's date span.");
        }
        seasonPlan->BuildAppSummary2(report);
    } catch (...) {
        Rethrow(kProc, "There was a problem adding field " + Field().GetTractName() + ":" + Field().GetFieldName() +
                           " to the application summary");
    }
}

void FieldApplications::BuildSpreadSummaryForYear(const SpreadYearRow& row) const {
    constexpr const char* kProc = "CField.BuildSpreadSummaryForYear";
    const std::int32_t year = row.PlanYear();
    try {
        const CPlan& plan = Field().OwnerPlan(kProc);
        std::int32_t curYear = year;
        // Starts from Spring of the row's year unless the plan starts later.
        std::string curSeason = "Spring";
        std::int32_t startYear = 0;
        std::string startSeason;
        plan.GetStartDate(startYear, startSeason);
        // If the plan starts later in the same year, the walk begins at the plan's start season.
        // If it starts in a later year, curYear becomes that year and the loop below never runs.
        if (Globals::Is1stDateLaterThan2ndDate(startYear, startSeason, curYear, curSeason)) {
            curYear = startYear;
            curSeason = startSeason;
        }
        // Stops at the first season in the next year or the first season outside the plan's time
        // span.
        while (curYear == year && plan.IsDateInPlanTimeSpan(curYear, curSeason)) {
            const std::vector<ManureOrBiosolidApp> apps = GetManureAndBiosolidAppsAtDate(curYear, curSeason);
            if (!apps.empty()) {
                // A season record is created only when the season has at least one application, so
                // seasons without spreading leave no empty records.
                row.AddSeasonRecordIfNeeded(curSeason);
                // All applications of the season are recorded against the single crop the rotation
                // gives for that date.
                const CCrop* crop = Rotation().GetCropAtDate(curYear, curSeason);
                for (const auto& app : apps) row.BuildAppRecord(curSeason, Field(), crop, app);
            }
            Globals::AddSeasonsToDate(curYear, curSeason, 1, curYear, curSeason);
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem adding field " + Field().GetTractName() + ":" + Field().GetFieldName() +
                    " to the spreading summary for " + std::to_string(year),
                {"year", year});
    }
}
