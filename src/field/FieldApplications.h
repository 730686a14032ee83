#pragma once

#include "field/Crop.h"
#include "field/FieldChapter.h"
#include "sources/HistBioApp.h"
#include "sources/SeasonPlan.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CField;
class FieldRotation;
class FieldIndices;
class AppReportTractRow;
class CAppSummaryReportData;
class JobSheetTractRow;
class SpreadYearRow;

// One manure or biosolid application of a season as the nutrient editor lists
// it: the source's name, the application method, the amount per acre in the
// source's units, the units and the application's id.
struct SourceAppSummary {
    std::string name;
    std::string method;
    double amount = 0;
    std::string units;
    std::int32_t appId = -1;
};

// The manure and the biosolid applications of one season, each in the order
// of the season plan.
struct ManureAndBiosolidAppSummaries {
    std::vector<SourceAppSummary> manure;
    std::vector<SourceAppSummary> biosolid;
};

// Manure used on a field by season (Spring, Summer, Fall, Winter), liquid
// (1,000 gallons) and solid (tons).
struct ManureUseBySeason {
    std::array<double, 4> liquid{};
    std::array<double, 4> solid{};
};

// The season plans of a field (200 slots, Spring 1990 to Winter 2039) and
// what is computed from them: applications, amounts applied, crop balances
// and nitrogen credits, lime, historical biosolid applications and the
// field's share of the report walks. It links back to its field
// (FieldChapter).
class FieldApplications : private FieldChapter {
public:
    explicit FieldApplications(CField& field) : FieldChapter(field) {}
    ~FieldApplications();

    static constexpr std::int32_t kNumSeasonPlanSlots = 200;

    // Season-plan calendar.
    std::int32_t MakeSeasonPlan(std::int32_t year, const std::string& season);
    CSeasonPlan* GetSeasonPlan(std::int32_t year, const std::string& season) const;
    void InitSeasonPlans();
    void AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                         const std::string& lastSeason);

    // Crop balances and nitrogen credits. Balances are stored on the crops;
    // the getters read what the last CalcCropBalances stored.
    void CalcCropBalances();
    // All six 0 when no crop grows at the date.
    void GetCropBalanceAtDate(std::int32_t year, const std::string& season, double& nBal, double& pBal, double& kBal,
                              double& nBalAfterCom, double& pBalAfterCom, double& kBalAfterCom) const;
    // N, P2O5 and K2O of the season's manure and biosolid applications.
    void CalcManureAppliedNPK(std::int32_t year, const std::string& season, double& n, double& p2o5, double& k2o) const;
    bool CropWillGetResidual(std::int32_t year, const std::string& season) const;

    // Lime, tons per acre.
    void CalcLimeRecommendation(const std::string& cropName, std::int32_t plantYear, const std::string& plantSeason,
                                double& limeRec) const;
    void CalcLimeRecForDate(std::int32_t year, const std::string& season, double& limeRec) const;
    void GetLimeRecForDate(std::int32_t year, const std::string& season, double& limeRec) const;
    double GetLimeAppliedInDateSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                    const std::string& lastSeason) const;
    // The latest plan season with lime; without one the outputs stay as
    // they were.
    void GetLastLime(std::int32_t& year, std::string& season, double& amount) const;
    bool NeedsLimeWarning(const CCrop& crop) const;
    bool AppExceedsBiosolidLimeLimits(const std::string& sourceName, double amount, std::int32_t year,
                                      const std::string& season) const;
    double GetTargetpHForBiosolidLimits() const;
    bool AppExceedsBiosolidLimeLimits_Old(const std::string& sourceName, double amount, std::int32_t year,
                                          const std::string& season) const;
    void CalcLimeRecommendation_Old(const std::string& cropName, std::int32_t plantYear, const std::string& plantSeason,
                                    std::int32_t harvestYear, const std::string& harvestSeason, double& limeRec) const;

    // Applications of one season, reached through the season plan of the
    // date; a date without a season plan fails.
    void AddManureApp(std::int32_t year, const std::string& season, const std::string& manureStorageName,
                      const std::string& appMethod, double appAmount);
    void AddBiosolidApp(std::int32_t year, const std::string& season, const std::string& biosolidName, double appAmount,
                        const std::string& appMethod);
    void AddCommercialApp(std::int32_t year, const std::string& season, const std::string& method, double n,
                          double p2o5, double k2o);
    void AddLimeApplication(std::int32_t year, const std::string& season, double amount, bool fromBiosolid);
    void RemoveManureApp(std::int32_t year, const std::string& season, std::int32_t manureAppId);
    void RemoveBiosolidApp(std::int32_t year, const std::string& season, std::int32_t biosolidAppId);
    void RemoveCommercialApp(std::int32_t year, const std::string& season, std::int32_t commercialAppId);
    void RemoveLimeApp(std::int32_t year, const std::string& season, std::int32_t limeAppId);
    // None when no application of the kind has the id.
    CManureApp* GetManureApp(std::int32_t year, const std::string& season, std::int32_t appId) const;
    CBiosolidApp* GetBiosolidApp(std::int32_t year, const std::string& season, std::int32_t appId) const;
    CComFertilizerApp* GetCommercialApp(std::int32_t year, const std::string& season, std::int32_t appId) const;
    ManureAndBiosolidAppSummaries GetManureAndBiosolidAppSummaries(std::int32_t year, const std::string& season) const;
    void GetCommercialAppSummary(std::int32_t year, const std::string& season, std::vector<std::string>& methods,
                                 std::vector<double>& n, std::vector<double>& p2o5, std::vector<double>& k2o,
                                 std::vector<std::int32_t>& appIds, std::int32_t& count) const;
    void GetLimeAppSummary(std::int32_t year, const std::string& season, std::vector<std::int32_t>& appIds,
                           std::vector<double>& amounts, std::vector<bool>& fromBiosolid, std::int32_t& count) const;
    void GetAppClue(std::int32_t year, const std::string& season, std::string& clue) const;
    // The season's commercial N-P2O5-K2O as whole numbers: "46-0-120".
    void GetCommercialClue(std::int32_t year, const std::string& season, std::string& text) const;

    // Amounts applied: at a date on the field's total acres (child fields
    // included), over the plan on its usable acres.
    void CalcManureAppliedAtDate(const std::string& manureStorageName, std::int32_t year, const std::string& season,
                                 double& amount) const;
    void CalcBiosolidAppliedAtDate(const std::string& biosolidName, std::int32_t year, const std::string& season,
                                   double& amount) const;
    void CalcTotalApplied(const std::string& manureStorageName, double& total) const;
    void CalcLiquidAndSolidManureUsed(double& liquid, double& solid) const;
    // Manure used over the plan by season, on the field's usable acres.
    ManureUseBySeason CalcLiquidAndSolidManureUsedBySeason() const;
    // The same with the storages' units known to the caller (see
    // CSeasonPlan::CalcLiquidAndSolidManureUsed).
    ManureUseBySeason CalcLiquidAndSolidManureUsedBySeason(
        const std::function<bool(const CManureApp& app)>& isLiquid) const;
    // The amount per acre of the source that meets the remaining N need of
    // the crop at the date; 0 without a crop.
    double CalcNeededManureOrBiosolidAmt(const std::string& sourceName, std::int32_t year, const std::string& season,
                                         const std::string& appMethod) const;
    // True when the application supplies more N than the crop at the date
    // still needs after commercial fertilizer.
    void AppExceedsN(const std::string& yearText, const std::string& season, const std::string& sourceName,
                     const std::string& appMethod, double amount, bool& result) const;

    // Over the plan span, then the child fields.
    void CalcAllManureAndBiosolidAppNutrients();
    // Lime stays.
    void PurgeManureBioAndCommApps(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                   const std::string& lastSeason);

    // Use of a source in the plan span or by a child field.
    bool IsManureUsed(const std::string& manureStorageName) const;
    bool IsBiosolidUsed(const std::string& biosolidName) const;

    // Biosolid applications made before the plan, in the order added or read.
    using HistBioAppList = std::vector<std::unique_ptr<CHistBioApp>>;
    // The field's own list: an entry added to it belongs to the field.
    HistBioAppList& GetHistBioApps() { return m_HistBioApps; }
    const HistBioAppList& GetHistBioApps() const { return m_HistBioApps; }
    // The given list becomes the field's own.
    void ReplaceHistBioApps(HistBioAppList histBioApps);

    // Report walks: the field's records in the collectors.
    // Balance sheet: the field record, then a year record for every plan
    // year with the crops present in it.
    void BuildJobSheet(const JobSheetTractRow& tractRow) const;
    // Application summary by year: the field record, then the applications
    // of every season of the crops of that name planted in the year.
    void BuildAppSummary(const AppReportTractRow& tractRow, const std::string& cropName, std::int32_t year) const;
    // The same with the field's crops of that name planted in the year given,
    // in the field's order.
    void BuildAppSummary(const AppReportTractRow& tractRow, const std::vector<const CCrop*>& crops,
                         const std::string& cropName, std::int32_t year) const;
    // Application summary by date: the field record and the applications of
    // the report's current date.
    void BuildAppSummary2(CAppSummaryReportData& report) const;
    // Spreading summary: the seasons of the year within the plan with manure
    // or biosolid applications, and those applications.
    void BuildSpreadSummaryForYear(const SpreadYearRow& row) const;

    // Applications.
    CSeasonPlan& SeasonPlanOrFail(std::int32_t year, const std::string& season, const char* source,
                                  const std::string& missingText) const;
    // The same for a walk over the plan's dates: fails with "No season plan
    // found for Season-Year", the text made only then.
    CSeasonPlan& SeasonPlanOrFail(std::int32_t year, const std::string& season, const char* source) const;
    // N of one unit of a source: the N applied and the residual N of the
    // following years (a biosolid has three).
    struct UnitNitrogen {
        double n = 0;
        double residual1 = 0;
        double residual2 = 0;
        double residual3 = 0;
        double residual4 = 0;
    };
    void CalcAppliedNPKToCropAtDate(std::int32_t year, const std::string& season, double& n, double& p2o5,
                                    double& k2o) const;
    void RemoveAllAppsOnCrop(const CCrop& crop);
    void CalcComNutrientsForTimePeriod(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                       const std::string& lastSeason, double& n, double& p2o5, double& k2o) const;
    double CalcResidualNFromFieldHistory(std::int32_t year, const std::string& season) const;

private:
    // The field's readers, writers and copies fill the chapter's state; the
    // tests reach its private calculations.
    friend class CField;
    friend struct CFieldTestAccess;

    std::vector<NutrientApp> GetApplicationsAtDate(std::int32_t year, const std::string& season) const;
    void CopySeasonPlans(const std::array<std::unique_ptr<CSeasonPlan>, kNumSeasonPlanSlots>& seasonPlans);
    void CopyHistoricalBiosolidApps(const HistBioAppList& histBioApps);
    std::vector<ManureOrBiosolidApp> GetManureAndBiosolidAppsAtDate(std::int32_t year, const std::string& season) const;
    UnitNitrogen CalcNForUnitManure(std::int32_t year, const std::string& season, const std::string& manureStorageName,
                                    const std::string& appMethod) const;
    UnitNitrogen CalcNForUnitBiosolid(const std::string& biosolidName, const std::string& appMethod) const;
    void RemoveAllAppsInDateSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                 const std::string& lastSeason);
    bool IsManureUsedInChildFields(const std::string& manureStorageName) const;
    bool IsBiosolidUsedInChildFields(const std::string& biosolidName) const;
    // The first historical biosolid application of the date, or none.
    CHistBioApp* GetHistoricalBioAppAtDate(std::int32_t year, const std::string& season) const;

    void MakeSeasonPlanIfNeeded(std::int32_t year, const std::string& season);
    // Balances and credits.
    void CalcManureNutrientsForTimePeriod(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                          const std::string& lastSeason, double& manureN, double& residualN,
                                          double& manureP2O5, double& manureK2O) const;
    double CalcNResidFromManureApps(std::int32_t year, const std::string& season) const;
    double CalcResidualNFromBiosolidHistory(std::int32_t year, const std::string& season) const;
    // What the balances of one crop are made of: what the previous crop
    // carries over, the crop's credits and needs, and the manure and
    // commercial nutrients over its span.
    struct BalanceTerms {
        double prevPbal = 0;
        double prevKbal = 0;
        double legumeCredit = 0;
        double residualN = 0;
        double prevComP2O5 = 0;
        double prevComK2O = 0;
        double nReq = 0;
        double pReq = 0;
        double kReq = 0;
        double manureN = 0;
        double manureP2O5 = 0;
        double manureK2O = 0;
        double comN = 0;
        double comP2O5 = 0;
        double comK2O = 0;
        double trapNbal = 0;
    };
    // The balances of one crop before and after its commercial fertilizer.
    struct CropBalances {
        double nBal = 0;
        double pBal = 0;
        double kBal = 0;
        double nBalAfterCom = 0;
        double pBalAfterCom = 0;
        double kBalAfterCom = 0;
    };
    static CropBalances CalcNutrientBalances(const BalanceTerms& terms);
    // Lime, older road.
    void GetMostRecentSoilpHData(std::int32_t plantYear, const std::string& plantSeason, std::int32_t& year,
                                 std::string& season, double& soilpH) const;
    double CalcCropLimeNeed(const std::string& cropName, double soilpH) const;

    // The season plans by slot; a slot without one is empty.
    std::array<std::unique_ptr<CSeasonPlan>, kNumSeasonPlanSlots> m_SeasonPlans;
    // Biosolid applications made before the plan.
    HistBioAppList m_HistBioApps;
};
