#pragma once

#include "core/MemLog.h"
#include "core/TextFiles.h"
#include "field/Buffer.h"
#include "field/Crop.h"
#include "field/Soil.h"
#include "field/SoilTest.h"
#include "plan/Narrative.h"
#include "platform/db/Database.h"
#include "refdata/PIndexCodes.h"
#include "sources/HistBioApp.h"
#include "sources/SeasonPlan.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class CField;
class CFarm;
class CPlan;
class CAppReportData;
class AppReportTractRow;
class CAppSummaryReportData;
class CJobSheetData;
class JobSheetTractRow;
class CSpreadReportData;
class SpreadYearRow;

// The manure applied to a field before the plan: its type, rate and frequency
// and its TKN, NH4, P2O5 and K2O.
struct PrevManureData {
    std::string type{};
    double rate = 0;
    std::string freq{};
    double tkn = 0;
    double nh4 = 0;
    double p2o5 = 0;
    double k2o = 0;
};

// A field's identity, site data and history before the plan, as the farm
// editor's field tab shows and enters them; the defaults are a new field's.
// GetData gives the P2O5 removal mode too; SetData leaves the mode as it is.
struct FieldData {
    std::string fieldName;
    std::string fieldNumber = "0";
    std::string farmName;
    std::string planName;
    std::string tractName;
    std::string location;
    double acres = 0;
    double usableAcres = 0;
    bool artificiallyDrained = false;
    bool floodPlain = false;
    bool adjacentToWaterways = false;
    bool irrigated = false;
    bool sinkHoles = false;
    PrevManureData prevManure;
    std::string prevCropName = "None";
    double prevCropLegumePct = 0;
    std::string prevCropTillage = "Tilled";
    std::string p2o5RemovalMode = "N-based";
};

// What a field keeps of the objects removed from it until the next save into
// the older farm database.
using FieldDeletedObject = std::variant<std::unique_ptr<CSoil>, std::unique_ptr<CSoilTest>, std::unique_ptr<CField>>;

// The last soil test of a field with the units of its laboratory, as the
// soil-test report shows it; without a test noTest is True and the rest empty.
struct LastSoilTestData {
    SoilTestData test;
    bool noTest = true;
    std::string pUnits;
    std::string kUnits;
};

// A crop as the rotation takes it in and gives it out: the crop's data and
// the lime recommended for it, tons per acre.
struct RotationCrop {
    CropData data;
    double limeRec = 0;
};

// What a field has at one plan season: the name and balance text of its crop
// and the clues of the season's manure and biosolid applications and of its
// commercial fertilizer.
struct SeasonCropSummary {
    std::string cropName;
    std::string balanceText;
    std::string appClue;
    std::string comClue;
};

// One season of a field's crop history: its label ("Sp-2021") and what the
// field has then; no crop gives an empty name and balance text.
struct CropHistoryEntry {
    std::string label;
    SeasonCropSummary season;
};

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

// A field's phosphorus-index settings as they travel together: distance to
// the stream and riparian buffer width (feet), continuous no-till, erosion
// (tons per acre per year), the crop-land practice flags in their text form,
// the pasture practice (3 to 5), the P-index method (0: the removal mode
// comes from the threshold, other: from the index), the erosion method and
// the user's average tillage-management factor.
struct PIndexProperties {
    double distToStream = 0;
    double riparianBuffWidth = 0;
    bool contNoTill = false;
    double erosion = 0;
    std::string cropConPracticeFlags = "None";
    std::int32_t pastureConPractices = 5;
    std::int32_t pIndexMethod = 0;
    std::int32_t erosionMethod = 0;
    double userAvgTM = 0;
};

// The soil-loss equation's inputs and results as a field keeps them: slope as
// a fraction, slope length (feet), the factors P, C, R, K, T and N, the
// allowable cover factor and the erosion (tons per acre per year).
struct ErosionFactors {
    double pctSlope = 0;
    double slopeLen = 0;
    double pFactor = 1.0;
    double cFactor = 0;
    double rFactor = 0;
    double kFactor = 0;
    double tFactor = 0;
    double maxErosionFactor = 1.0;
    double cmax = 0;
    double erosion = 0;
};

// Whether a field is environmentally sensitive and through what.
struct FieldSensitivity {
    bool sensitive = false;
    bool leaching = false;
    bool lateralFlow = false;
    bool shallowSoil = false;
    bool highSlope = false;
    bool tileDrains = false;
    bool sinkHoles = false;
    bool floodPlain = false;
};

// Risk codes of the productivity report.
enum FieldRiskCode : std::int32_t {
    kRiskHighSlope = 0,
    kRiskPoorDrainage = 1,
    kRiskHighLeaching = 2,
    kRiskSinkHoles = 3,
    kRiskFloodPlain = 4,
    kRiskTileDrains = 5,
    kRiskShallowSoil = 6
};

// A name with its share: a soil series with its share of the field, or a
// soil management group with the percent of the field it covers.
struct NameAndShare {
    std::string name;
    double share = 0;
};

// One field of the plan: identity, site data, history before the plan,
// soils, child fields and 200 season-plan slots (Spring 1990 to Winter 2039).
// A top-level field knows the farm that holds it, a child field its parent
// field; through them the field finds its plan, on which it computes.
class CField {
public:
    static constexpr std::int32_t kNumSeasonPlanSlots = 200;

    CField() = default;
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;
    ~CField();

    // Identity and naming.
    // The farm that holds the field (a top-level field); a field made for a
    // farm may be linked to it before the farm takes it.
    void SetOwner(CFarm* farm) { m_farm = farm; }
    // The field whose child field this is.
    void SetParent(const CField* parent) { m_parent = parent; }
    // The farm of the field (through its parent for a child field) and its
    // plan; none for a field of no farm.
    CFarm* GetFarm() const;
    CPlan* GetPlan() const;
    // The plan of the field; fails from `source` without one.
    CPlan& OwnerPlan(const char* source) const;

    std::string GetFieldAndTractName() const;
    const std::string& GetFieldName() const { return m_FieldName; }
    void GetFieldNameAndFSANo(std::string& fieldName, std::string& fieldNumber) const;
    const std::string& GetTractName() const { return m_TractName; }
    void GetFieldNameAndTract(std::string& fieldName, std::string& tractName) const;
    void SetTractName(const std::string& tractName) { m_TractName = tractName; }
    void SetFarmName(const std::string& farmName) { m_FarmName = farmName; }
    void UpdateFarmPlanAndFieldNames(const std::string& farmName, const std::string& planName,
                                     const std::string& fieldName);
    void UpdateFarmAndPlanNames(const std::string& farmName, const std::string& planName);
    std::string GetNarrativeId() const;
    void SetNarrativeId(std::int32_t id) { m_NarrativeId = id; }
    const std::string& GetLocation() const { return m_Location; }
    double GetUsableAcres() const { return m_UsableAcres; }
    double GetTotalAcres() const { return m_Acres; }
    bool IsIrrigated() const { return m_Irrigated; }

    // Data.
    FieldData GetData() const;
    void SetData(const FieldData& data);
    // Stores the names, the location and the previous manure, then makes the
    // season plans of the plan span.
    void InitNewFieldData(const std::string& farmName, const std::string& planName, const std::string& fieldName,
                          const std::string& tractName, const std::string& location, const PrevManureData& prevManure);
    void GetPreviousCropData(std::string& name, double& legumePct, std::string& tillage) const;
    void SetPrevCropData(const std::string& name, double legumePct);

    // Child fields (names compared exactly).
    void GetChildFieldAndTractNames(std::vector<std::string>& names, std::int32_t& count) const;
    CField* GetChildField(const std::string& tractName, const std::string& fieldName) const;
    // 1-based position, -1 when there is none.
    std::int32_t GetChildFieldIndex(const std::string& tractName, const std::string& fieldName) const;
    void RemoveChildField(std::int32_t index);
    void GetChildFieldsInTract(const std::string& tractName, std::vector<CField*>* fields) const;
    void GetChildFields(std::vector<CField*>& fields) const;

    // List views; with no soils the arrays stay as they were.
    void GetSoils(std::vector<std::string>& muSyms, std::vector<double>& percents, std::int32_t& count) const;
    // With no crops the arrays stay as they were.
    void GetCrops(std::vector<std::int32_t>& plantYears, std::vector<std::string>& plantSeasons,
                  std::vector<std::string>& cropNames, std::int32_t& count) const;

    // Acreage: the field counts whole under the acreage use of its first
    // crop ("Other" and 0 acres without crops), child fields likewise.
    void GetAcreageUse(std::string& acreageUse, double& acres) const;
    void GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const;

    // Counties of the field and its child fields, each once.
    void GetCounties(std::vector<std::string>& counties, std::int32_t& count) const;

    // Season-plan calendar.
    std::int32_t MakeSeasonPlan(std::int32_t year, const std::string& season);
    CSeasonPlan* GetSeasonPlan(std::int32_t year, const std::string& season) const;
    void InitSeasonPlans();
    void AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                         const std::string& lastSeason);
    // The plan's first date, or the first crop's plant date when earlier.
    void GetEffectiveStartDate(std::int32_t& year, std::string& season) const;

    // Crop rotation, kept in plant-date order with no two crops present in
    // one season.
    // The crop planted at the date; none fails.
    RotationCrop GetCropInfo(std::int32_t plantYear, const std::string& plantSeason) const;
    // The crop planted at the old date takes the given data and lime.
    void ModifyCrop(std::int32_t oldPlantYear, const std::string& oldPlantSeason, const RotationCrop& crop);
    // Adds the crop, expanded into establishment and maintenance crops, a
    // double crop or yearly repetitions as the crop requires.
    void AddCrop(const RotationCrop& crop);
    void AddSingleCrop(const RotationCrop& crop);
    // The given crop, planted at its plant date until the next Summer, then
    // the second crop for one season; the given harvest date is not used.
    void AddDoubleCrops(const RotationCrop& firstCrop, const std::string& secondCropName);
    void RemoveCrop(std::int32_t plantYear, const std::string& plantSeason);
    // The first crop present at the date, or none.
    CCrop* GetCropAtDate(std::int32_t year, const std::string& season) const;
    bool IsCropPresentAtDate(std::int32_t year, const std::string& season, const std::string& cropName) const;
    bool HasCrops() const { return !m_Crops.empty(); }
    const std::vector<std::unique_ptr<CCrop>>& Crops() const { return m_Crops; }
    // The rotation's own crops planted in the year, in rotation order.
    void GetCropsPlantedInYear(std::int32_t year, std::vector<CCrop*>& crops) const;
    bool IsCropPlantedInYear(const std::string& cropName, std::int32_t year) const;
    // The last season of the plan with a crop; the plan's first season when
    // there is none.
    void GetLastDateWithCrop(std::int32_t& year, std::string& season) const;
    // Names of the user-defined crops of the rotation, each once.
    void GetSpecialtyCropsUsed(std::vector<std::string>& cropNames, std::int32_t& count) const;
    // Adds the crop group of each crop of the rotation that the list does not
    // hold yet; count becomes the size of the list. A failure leaves the list
    // as it was.
    void AddCropGroupsPlantedToList(std::vector<std::string>& groups, std::int32_t& count) const;
    // One entry per season from the first to the last date.
    std::vector<CropHistoryEntry> BuildCropHistory(std::int32_t firstYear, const std::string& firstSeason,
                                                   std::int32_t lastYear, const std::string& lastSeason) const;
    // New crops made from the rotation's data; balances, credits and lime
    // are not carried over.
    std::vector<std::unique_ptr<CCrop>> GetCopyOfRotation() const;
    // The given crops become the rotation; none is an error.
    void ReplaceRotation(std::vector<std::unique_ptr<CCrop>>* crops);
    // Year queries of the phosphorus-index, erosion and report calculations.
    // The crops whose date span has a season of the year.
    void GetCropsInYear(std::int32_t year, std::vector<CCrop*>& crops) const;
    // The same, limited to crops whose date span meets the plan's span.
    void GetCropsPresentInYear(std::int32_t year, std::vector<CCrop*>& crops) const;
    // The same for each year from firstYear to lastYear, each crop read once.
    std::vector<std::vector<CCrop*>> CropsPresentByYear(std::int32_t firstYear, std::int32_t lastYear) const;
    // False for a year outside the plan's years.
    bool CropsPresentInYear(std::int32_t year) const;

    // Soils.
    void AddSoil(const std::string& muSym, double percent);
    void GetSoilPercent(const std::string& muSym, double& percent) const;
    void RemoveSoil(const std::string& muSym);
    void RemoveAllSoils();
    void GetSoilsInfo(std::vector<std::string>& muSyms, std::vector<double>& percents, bool& drained,
                      std::int32_t& count, std::string& location) const;
    bool hasDeprecatedSoils() const;

    // Soil tests, at most one per date (year and exact season text).
    // In date order.
    std::vector<SoilTestData> GetSoilTests() const;
    bool HasWeakBraySoilTest() const;
    // The first test at the date, or none.
    CSoilTest* FindSoilTest(std::int32_t year, const std::string& season) const;
    // Takes the test into the list in date order; a date already taken fails.
    void AddSoilTest(std::unique_ptr<CSoilTest> soilTest);
    void RemoveSoilTest(std::int32_t year, const std::string& season);
    void RemoveAllSoilTests();
    // The test at the date; none fails.
    SoilTestData GetSoilTestData(std::int32_t year, const std::string& season) const;
    // The test at the old date takes the given values, its date among them.
    // A refused change leaves the tests as they were.
    void ChangeSoilTest(std::int32_t oldYear, const std::string& oldSeason, const SoilTestData& test);
    // The latest test, from the end of the list, dated at or before the date;
    // without one found is False and the outputs stay as they were.
    void GetMostRecentSoilTestInfo(std::int32_t year, const std::string& season, double& pH, std::string& pLevel,
                                   std::string& kLevel, bool& estimated, double& bufferpH, bool& found) const;
    // The last test of the list.
    LastSoilTestData GetLastSoilTestData() const;
    // The harvest date of the rotation's last crop; without crops found is
    // False and the date stays as it was.
    void GetLastHarvestDate(std::int32_t& year, std::string& season, bool& found) const;
    const std::vector<std::unique_ptr<CSoilTest>>& SoilTests() const { return m_SoilTests; }

    // Yields and needs. Recomputes every crop of the rotation except the
    // user-defined ones, which keep what was entered for them.
    void CalcCropYieldsAndNeeds();
    // The crop's yield as a mean over the soils weighted by their percents;
    // without soil percents the yield stays as it was.
    void CalcYieldAndEffProdClass(const std::string& cropName, const std::string& tillage, double& yield,
                                  std::string& prodClass) const;

    // Crop balances and nitrogen credits. Balances are stored on the crops;
    // the getters read what the last CalcCropBalances stored.
    void CalcCropBalances();
    // All six 0 when no crop grows at the date.
    void GetCropBalanceAtDate(std::int32_t year, const std::string& season, double& nBal, double& pBal, double& kBal,
                              double& nBalAfterCom, double& pBalAfterCom, double& kBalAfterCom) const;
    // N, P2O5 and K2O of the season's manure and biosolid applications.
    void CalcManureAppliedNPK(std::int32_t year, const std::string& season, double& n, double& p2o5, double& k2o) const;
    bool CropWillGetResidual(std::int32_t year, const std::string& season) const;

    // P2O5 removal mode: "N-based", "P-based(1.0)", "P-based(1.5)" or "Zero-P".
    const std::string& GetP2O5RemovalMode() const { return m_P2O5RemovalMode; }
    // Another text fails and leaves the mode as it was.
    void SetP2O5RemovalMode(const std::string& mode);
    // Re-derives the mode; a failure leaves the mode as it was.
    void UpdateP2O5RemovalMode();
    // The mode by the phosphorus environmental threshold; not stored.
    void CalcP2O5ModeFromPET(std::string& mode);
    std::int32_t GetPIndexMethod() const { return m_PIndexMethod; }
    bool IsNbased() const { return m_P2O5RemovalMode == "N-based"; }
    // -1 for "N-based", else 1.0, 1.5 or 0.
    double PRemovalModeToMultiplier(const std::string& mode) const;
    void SetDefaultP2O5RemovalMode();
    // Units of the source per acre meeting the rotation need, the rotation
    // removal, the crop need and the crop removal; -1 where the unit P2O5
    // leaves no finite amount.
    void CalcNutrientAmtsForP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                                 const std::string& appMethod, double& amtForRotationNeed,
                                 double& amtForRotationRemoval, double& amtForCropNeed,
                                 double& amtForCropRemoval) const;
    // Yields and needs, then P2O5 removals, then balances.
    void CalcCropYieldsNeedsAndBalances();
    // The log of the last phosphorus calculation; none before the first.
    const CMemLog* GetPIndexMemoryLog() const { return m_PIndexMemLog.get(); }

    // Phosphorus-index settings; the crop-land practice is derived from the
    // flags whenever they are set.
    PIndexProperties GetPIndexProperties() const;
    void SetPIndexProperties(const PIndexProperties& properties);
    void CopyPIndexProperties(const CField& source);
    double GetDistToStream() const { return m_distToStream; }
    double GetRiparianBuffWidth() const { return m_riparianBuffWidth; }
    // The conservation practices of the farm report, pasture last.
    void BuildConservationPracticeList(std::vector<std::string>& names, std::int32_t& count) const;
    bool IsPastureAtLeastOneYear() const;
    // Phosphorus-index factors of one plan year; each appends its steps to
    // the P-index log.
    std::int32_t GetPICropCategory(std::int32_t year) const;
    double CalcERF(std::int32_t year);
    double CalcAFDRPF(std::int32_t year);
    double CalcRRF(std::int32_t year);
    // Screening of the soil-test P: a new log unless the result is 1
    // ("Need to calculate P-Index").
    std::int32_t PIScreen();
    // The index averaged over the plan years with crops, in a new log.
    double CalcAvgPIndex();
    // The index of one year, appended to the existing log.
    double CalcPIndexForYear(std::int32_t year);
    // The removal mode by screening and index; not stored.
    void CalcP2O5ModeFromPI(std::string& mode);
    // The largest amount per acre of a manure or biosolid that keeps the
    // index within its limits.
    double CalcMaxManureOrBioAmtBasedOnPI(const std::string& sourceName, std::int32_t year, const std::string& season,
                                          const std::string& appMethod);
    // Writes the tract and field heading and the P-index log, computing the
    // removal mode first when the field has no log.
    void DumpPIMemLog(IRichTextTarget& window);
    // What makes the P2O5 that one more application in a year must bring to
    // hold the index at a target.
    struct PIFitInputs {
        double targetPI = 0;
        double avgERF = 0;
        double RRF0 = 0;
        double RRFSumOtherYears = 0;
        double AFDRPF = 0;
        double avgSRF = 0;
        double PSC = 0;
        double MAF = 0;
        std::int32_t numYears = 0;
    };
    static double CalcP2O5toFitPI(const PIFitInputs& inputs);

    // Erosion: the soil-loss equation (method 1), the erosion risk
    // assessment (method 2) or a figure entered by hand (any other).
    ErosionFactors GetErosionFactors() const;
    void SetErosionFactors(const ErosionFactors& factors, std::int32_t erosionMethod);
    // Soil defaults of R, K, T and the percent slope (0 to 100).
    void LookupErosionFactors(double& rFactor, double& kFactor, double& tFactor, double& pctSlope) const;
    void SetErosion(double erosion, std::int32_t erosionMethod);
    void SetUserAvgTM(double tm) { m_userAvgTM = tm; }
    double GetUserAvgTM() const { return m_userAvgTM; }
    double GetErosion() const { return m_erosion; }
    std::int32_t GetErosionMethod() const { return m_ErosionMethod; }
    // The log of the last erosion calculation; none before the first.
    const CMemLog* GetErosionMemoryLog() const { return m_ErosionMemLog.get(); }
    void SetErosionMemLog(std::unique_ptr<CMemLog> log) { m_ErosionMemLog = std::move(log); }
    // Writes the tract and field heading and the erosion log, rebuilding the
    // log first when the field has none.
    void DumpErosionMemLog(IRichTextTarget& window);
    bool CropDataStartsInSummerOrFall() const;
    std::int32_t DetermineERARotationType(std::int32_t year) const;
    // The average tillage-management factor over the plan years, logged;
    // nothing is stored.
    double CalcTillageFactor();
    double GetDefaultKfactor() const;
    // The soil loss of the erosion risk assessment in a new log; not stored.
    double CalcERASoilLoss();

    // Environmental sensitivity and report data. The reasons are added to
    // what the caller passes (empty).
    void GetSensitivity(FieldSensitivity& sensitivity, std::vector<std::string>& reasons, std::int32_t& count) const;
    void CheckWarnings(std::vector<std::string>& reasons, std::int32_t& count) const;
    void BuildProdReportRisks(std::vector<std::int32_t>& codes, std::int32_t& count) const;
    // The fraction of the field whose soils are steeper than the threshold
    // (percent slope).
    double GetPctHiSlope(double threshold) const;
    std::string CalcFieldSlopeInfo() const;
    double CalcAvgLeachingIndex() const;
    // The soil series covering the largest share of the field; "" without
    // soils.
    std::string GetPredominantSoilSeries() const;
    bool AreSoilsDefined() const { return !m_Soils.empty(); }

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
    // The latest soil test dated at or before the date, or none.
    CSoilTest* GetMostRecentSoilTest(std::int32_t year, const std::string& season) const;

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
    std::vector<NutrientApp> GetApplicationsAtDate(std::int32_t year, const std::string& season) const;

    // Amounts applied: at a date on the field's total acres (child fields
    // included), over the plan on its usable acres.
    void CalcManureAppliedAtDate(const std::string& manureStorageName, std::int32_t year, const std::string& season,
                                 double& amount) const;
    void CalcBiosolidAppliedAtDate(const std::string& biosolidName, std::int32_t year, const std::string& season,
                                   double& amount) const;
    void CalcTotalApplied(const std::string& manureStorageName, double& total) const;
    void CalcLiquidAndSolidManureUsed(double& liquid, double& solid) const;
    void CalcLiquidAndSolidManureUsedBySeason(double& liquidSpring, double& liquidSummer, double& liquidFall,
                                              double& liquidWinter, double& solidSpring, double& solidSummer,
                                              double& solidFall, double& solidWinter) const;
    // The same with the storages' units known to the caller (see
    // CSeasonPlan::CalcLiquidAndSolidManureUsed).
    void CalcLiquidAndSolidManureUsedBySeason(const std::function<bool(const CManureApp& app)>& isLiquid,
                                              double& liquidSpring, double& liquidSummer, double& liquidFall,
                                              double& liquidWinter, double& solidSpring, double& solidSummer,
                                              double& solidFall, double& solidWinter) const;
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

    // Deep copy.
    void SetProperties(const CField& source);
    void CopySoils(const std::vector<std::unique_ptr<CSoil>>& soils);
    void CopySoilTests(const std::vector<std::unique_ptr<CSoilTest>>& soilTests);
    void CopyCrops(const std::vector<std::unique_ptr<CCrop>>& crops);
    void CopyDeleteList(const std::vector<FieldDeletedObject>& deleted);
    void CopySeasonPlans(const std::array<std::unique_ptr<CSeasonPlan>, kNumSeasonPlanSlots>& seasonPlans);
    void CopyChildFields(const std::vector<std::unique_ptr<CField>>& childFields);
    std::unique_ptr<CField> Clone() const;

    // Biosolid applications made before the plan, in the order added or read.
    using HistBioAppList = std::vector<std::unique_ptr<CHistBioApp>>;
    // The field's own list: an entry added to it belongs to the field.
    HistBioAppList& GetHistBioApps() { return m_HistBioApps; }
    const HistBioAppList& GetHistBioApps() const { return m_HistBioApps; }
    // The given list becomes the field's own.
    void ReplaceHistBioApps(HistBioAppList histBioApps);
    void CopyHistoricalBiosolidApps(const HistBioAppList& histBioApps);

    // Stream buffers in installation-date order; positions are 1-based.
    using BufferList = std::vector<std::unique_ptr<CBuffer>>;
    // Inserts the buffer before the first one installed later.
    void AddBuffer(std::unique_ptr<CBuffer> buffer);
    // The field's own list, not a copy.
    BufferList& GetBuffers() { return m_Buffers; }
    const BufferList& GetBuffers() const { return m_Buffers; }
    void RemoveBuffer(std::int32_t position);
    CBuffer* GetBuffer(std::int32_t position) const;
    // The given list becomes the field's own, in its order.
    void ReplaceBuffers(BufferList buffers);
    void CopyBuffers(const BufferList& buffers);

    // The field record of the plan file with everything the field owns;
    // child fields are not stored.
    void SaveToText(Globals::FileNumber fileNo) const;
    // Reads a field record of any version into this new field.
    void LoadFromText(Globals::FileNumber fileNo);
    // A field of a version-1 export file with its soils and soil tests.
    void Import(Globals::FileNumber fileNo);

    // The older farm database, where every row of the field carries the farm
    // name and the compound name "tract+field".
    // Loads the field of the plan with its soils, soil tests, crops, the
    // applications of every season from the plan's history start to its
    // last season, buffers and historical biosolid applications; nothing is
    // recalculated. A file without the tables of soil tests and historical
    // biosolid applications gives none. The field's
    // narrative, when it has one, is appended to `narratives` with the text
    // that list holds for its id ("" when none).
    void LoadFromFile(const std::string& planName, const std::string& farmName, const std::string& fieldName,
                      NarrativeList& narratives);
    // Carries out the delete list, then writes the field's rows, its soils,
    // soil tests, crops, applications, buffers and historical biosolid
    // applications, and its child fields.
    // The delete list is kept until DeleteListSaved: a save that is rolled
    // back carries it out again next time.
    void SaveToFile();
    // The save that carried out the delete list was kept: empties it (child
    // fields too).
    void DeleteListSaved();
    // Deletes the field's FieldTbl row, and with it the rows below it.
    void RemoveFromFile(const std::string& farmName) const;
    // "tract+field".
    std::string MakeCompoundFieldName() const;
    // The field name of a compound name: what follows the tract's name and
    // one "+"; a text without "+" whole. A text with "+" that does not begin
    // with the tract's name and "+" fails.
    static std::string FieldNameFromCompoundName(const std::string& compoundName, const std::string& tractName);

    const std::vector<std::unique_ptr<CSoil>>& Soils() const { return m_Soils; }
    const std::vector<FieldDeletedObject>& DeleteList() const { return m_DeleteList; }
    const std::vector<std::unique_ptr<CField>>& ChildFields() const { return m_ChildFields; }
    std::vector<std::unique_ptr<CField>>& ChildFields() { return m_ChildFields; }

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

private:
    // The tests reach the private calculations through it.
    friend struct CFieldTestAccess;

    void SetPrevManure(const PrevManureData& prevManure);
    // Plan file and version-1 import.
    struct RecordCounts {
        std::int32_t numSoils = 0;
        std::int32_t numSoilTests = 0;
        std::int32_t numCrops = 0;
        std::int32_t numSeasonPlans = 0;
        std::int32_t numBuffers = 0;
        std::int32_t numHistBioApps = 0;
    };
    void ReadTextRecord(Globals::FileNumber fileNo, RecordCounts& counts);
    void ReadSoils(Globals::FileNumber fileNo, std::int32_t numSoils);
    void ReadSoilTests(Globals::FileNumber fileNo, std::int32_t numSoilTests);
    void ReadCrops(Globals::FileNumber fileNo, std::int32_t numCrops);
    void ReadSeasonPlans(Globals::FileNumber fileNo, std::int32_t numSeasonPlans);
    void ReadBuffers(Globals::FileNumber fileNo, std::int32_t numBuffers);
    void ReadHistoricalBiosolidApps(Globals::FileNumber fileNo, std::int32_t numHistBioApps);
    void ReadFieldImportRecord(Globals::FileNumber fileNo, std::int32_t& numSoils, std::int32_t& numSoilTests);

    // Older farm database.
    void LoadData(const std::string& farmName, const std::string& fieldName, const std::string& planName);
    db::Recordset LookupSoils() const;
    void LoadSoils();
    db::Recordset LookupSoilTests() const;
    void LoadSoilTests();
    db::Recordset LookupCrops() const;
    void LoadCrops();
    void LoadAllSeasonPlans();
    void LoadSeasonPlan(std::int32_t year, const std::string& season);
    // The plan's first date (its history start when that is earlier) and
    // its last date, as the file holds them.
    void LookupPlanStartAndStopTimes(std::int32_t& firstYear, std::string& firstSeason, std::int32_t& lastYear,
                                     std::string& lastSeason) const;
    static bool IsYearAndSeasonAtOrBefore(std::int32_t year1, const std::string& season1, std::int32_t year2,
                                          const std::string& season2);
    void SaveFieldData() const;
    // Deletes the field's applications in the plan of the seasons that it
    // holds season plans for, which its save writes anew.
    void DeleteHeldSeasonsFromFile(db::Database& farmDb, const std::string& fieldName) const;
    void ClearDeleteList() const;
    void SaveBuffersToFile() const;
    void ReadBuffersFromFile();
    void SaveHistBioAppsToFile() const;
    void ReadHistBioAppsFromFile();

    // Applications.
    CSeasonPlan& SeasonPlanOrFail(std::int32_t year, const std::string& season, const char* source,
                                  const std::string& missingText) const;
    // The same for a walk over the plan's dates: fails with "No season plan
    // found for Season-Year", the text made only then.
    CSeasonPlan& SeasonPlanOrFail(std::int32_t year, const std::string& season, const char* source) const;
    std::vector<ManureOrBiosolidApp> GetManureAndBiosolidAppsAtDate(std::int32_t year, const std::string& season) const;
    // N of one unit of a source: the N applied and the residual N of the
    // following years (a biosolid has three).
    struct UnitNitrogen {
        double n = 0;
        double residual1 = 0;
        double residual2 = 0;
        double residual3 = 0;
        double residual4 = 0;
    };
    UnitNitrogen CalcNForUnitManure(std::int32_t year, const std::string& season, const std::string& manureStorageName,
                                    const std::string& appMethod) const;
    UnitNitrogen CalcNForUnitBiosolid(const std::string& biosolidName, const std::string& appMethod) const;
    void CalcAppliedNPKToCropAtDate(std::int32_t year, const std::string& season, double& n, double& p2o5,
                                    double& k2o) const;
    void RemoveAllAppsInDateSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                 const std::string& lastSeason);
    void RemoveAllAppsOnCrop(const CCrop& crop);
    bool IsManureUsedInChildFields(const std::string& manureStorageName) const;
    bool IsBiosolidUsedInChildFields(const std::string& biosolidName) const;
    // The first historical biosolid application of the date, or none.
    CHistBioApp* GetHistoricalBioAppAtDate(std::int32_t year, const std::string& season) const;

    void MakeSeasonPlanIfNeeded(std::int32_t year, const std::string& season);
    // Slot of a plan date, 0 to 199; any other date fails.
    static std::int32_t ConvertYearAndSeasonToPlanIndex(std::int32_t year, const std::string& season);
    static void IncrementYearAndSeason(std::int32_t& year, std::string& season);
    static void DecrementYearAndSeason(std::int32_t& year, std::string& season);
    CSoil* FindSoil(const std::string& muSym) const;
    bool IsSoilTestPresent(std::int32_t year, const std::string& season) const;
    // The P and K levels of the latest test at or before the date, else the
    // plan's defaults.
    void GetSoilTestLevelsAtDate(std::int32_t year, const std::string& season, std::string& pLevel,
                                 std::string& kLevel) const;
    // Yield and needs of the crop on the field's soils with the soil-test
    // levels in force at the date.
    void CalcCropYieldAndNeedsAtDate(const std::string& cropName, const std::string& tillage, std::int32_t year,
                                     const std::string& season, double& yield, double& nReq, double& pReq,
                                     double& kReq) const;
    // Rotation helpers.
    std::unique_ptr<CCrop> GetAndRemoveCropAtDate(std::int32_t year, const std::string& season);
    bool IsACropPresentAtDate(std::int32_t year, const std::string& season) const;
    bool IsTimePeriodOpenForCrop(std::int32_t plantYear, const std::string& plantSeason, std::int32_t harvestYear,
                                 const std::string& harvestSeason) const;
    void InsertCrop(std::unique_ptr<CCrop> crop);
    void AddEstabAndMaintCrops(const RotationCrop& crop, const std::string& maintCropName);
    void AddRepeatedCrop(const RotationCrop& crop);
    // Balances and credits.
    void CalcManureNutrientsForTimePeriod(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                          const std::string& lastSeason, double& manureN, double& residualN,
                                          double& manureP2O5, double& manureK2O) const;
    void CalcComNutrientsForTimePeriod(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                       const std::string& lastSeason, double& n, double& p2o5, double& k2o) const;
    double CalcNResidFromManureApps(std::int32_t year, const std::string& season) const;
    double CalcResidualNFromFieldHistory(std::int32_t year, const std::string& season) const;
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
    // P2O5 removal mode and removal figures.
    std::string LookupPET(double ppm);
    double GetP2O5RemovalMultiplier() const;
    std::string GetFieldModeText() const;
    void CalcCropP2O5Removals();
    double CalcP2O5RemovalSum() const;
    double CalcP2O5RemovalCredit() const;
    double CalcRotationP2O5Need() const;
    double CalcAppliedP2O5() const;
    double CalcRotationNetP2O5() const;
    void CalcP2O5RotationBalance(double& removalBalance, double& netBalance) const;
    double CalcAppAmtEqualP2O5Need(double unitP2O5, double applied) const;
    double CalcAppAmtEqualP2O5Removal(double unitP2O5, double applied) const;
    double CalcAppAmtEqualCropP2O5Need(double unitP2O5, std::int32_t year, const std::string& season) const;
    double CalcAppAmtEqualCropP2O5Removal(double unitP2O5, std::int32_t year, const std::string& season) const;
    // Phosphorus-index factors.
    std::int32_t DetermineLandUseCategory(std::int32_t year) const;
    double CalcSTPF(std::int32_t year);
    double CalcSDF();
    double CalcSDRPF(std::int32_t year);
    double CalcSoilPercolation(const CSoil& soil, std::int32_t cropCat, const std::string& zone);
    double CalcPercolation(std::int32_t year);
    double CalcSoilSTDF(const CSoil& soil);
    double CalcSTDF();
    double CalcSRF(std::int32_t year);
    double CalcSoilRunoff(const CSoil& soil, std::int32_t year);
    double CalcFieldRunoff(std::int32_t year);
    double CalcRDF();
    double CalcRDRPF(std::int32_t year);
    double CalcRRF0(std::int32_t year);
    void GetAllAppsInYear(std::int32_t year, std::vector<CManureApp*>& manureApps,
                          std::vector<CBiosolidApp*>& biosolidApps,
                          std::vector<CComFertilizerApp*>& commercialApps) const;
    double CalcAvgERF();
    double CalcAvgRRF();
    double CalcAvgSRF();
    double CalcRRFSumExcludingYear(std::int32_t year);
    // The soil test of a year (dated at or before its Winter); none fails
    // with the message of the calling factor.
    CSoilTest& SoilTestForYear(std::int32_t year, const char* source, const std::string& missingText) const;
    CMemLog& PIndexLog(const char* source);
    // Phosphorus index limits.
    void CalcPICritcalP2O5Amts(const std::string& sourceName, std::int32_t year, const std::string& appMethod,
                               double& p2o5At30, double& p2o5At60, double& p2o5At100);
    void CalcPIP2O5Limits(double& removalLimit, double& removalLimit15) const;
    // The removal mode of a phosphorus index.
    static std::string PIndexToMode(double pIndex);
    double CalcManureOrBiosolidAmtToApplyP2O5(const std::string& sourceName, std::int32_t year,
                                              const std::string& season, const std::string& appMethod,
                                              double targetP2O5) const;
    double CalcManureAmtToApplyP2O5(const std::string& manureName, std::int32_t year, const std::string& season,
                                    const std::string& appMethod, double targetP2O5) const;
    double CalcBiosolidAmtToApplyP2O5(const std::string& biosolidName, const std::string& appMethod,
                                      double targetP2O5) const;
    double CalcNBasedP2O5Max(const std::string& sourceName, std::int32_t year, const std::string& season,
                             const std::string& appMethod) const;
    double CalcManureAppliedP2O5(const std::string& manureName, std::int32_t year, const std::string& season,
                                 const std::string& appMethod, double amount) const;
    double CalcBiosolidAppliedP2O5(const std::string& biosolidName, const std::string& appMethod, double amount) const;
    double CalcP2O5RemovalForYear(std::int32_t year) const;
    // Erosion risk assessment.
    struct ERACrops {
        std::vector<CCrop*> crops;
        // The crop made from the previous crop, when the collection has it.
        std::unique_ptr<CCrop> prevCrop;
    };
    ERACrops GetERACropCollectionForYear(std::int32_t year) const;
    std::int32_t GetErosionCropTypeForYear(std::int32_t year) const;
    std::int32_t DetermineErosionTillageType(std::int32_t year) const;
    double GetTillageFactorForYear(std::int32_t year);
    double CalcTCForSoil(const CSoil& soil);
    double CalcSEforSoil(const CSoil& soil) const;
    double CalcAvgBasedOnSoilSeries(const std::string& muSym) const;
    double CalcTCxSE();
    void RecalcErosion();
    CMemLog& ErosionLog(const char* source);
    // Environmental sensitivity.
    void BuildSoilSeriesProfile(std::vector<std::string>& names, std::vector<double>& shares,
                                std::int32_t& count) const;
    void GetRiskCatSoilPcts(const std::vector<std::string>& names, const std::vector<double>& shares,
                            std::int32_t count, double& leaching, double& drainage, double& shallow) const;
    void AddFieldRiskToList(std::int32_t code, std::vector<std::int32_t>& codes, std::int32_t& count) const;
    std::int32_t FindOrAddSoilSeriesToArray(const std::string& name, std::vector<NameAndShare>& series) const;
    // Crop-specific environmental checks; each appends warning texts.
    bool IsCropTypePlanted(std::int32_t queryType) const;
    std::vector<NameAndShare> GetSoilMgtGroupProfile() const;
    std::int32_t FindMgtGroupInProfile(const std::string& group, const std::vector<NameAndShare>& profile) const;
    void AddMgtGroup(const std::string& group, double percent, std::vector<NameAndShare>& profile) const;
    double GetPercentMgtGroups(const std::vector<NameAndShare>& profile,
                               std::initializer_list<const char*> groups) const;
    double GetCropCommercialN(const CCrop& crop) const;
    double GetCropCommercialP(const CCrop& crop) const;
    double CalcSoilPercentAboveLI(double threshold) const;
    void GetSoilSlopes(double& a, double& b, double& c, double& d, double& e, double& f) const;
    void CheckBGHayWarnings(std::vector<std::string>& warnings) const;
    void CheckBGPastureWarnings(std::vector<std::string>& warnings) const;
    void CheckBGWarnigs(std::vector<std::string>& warnings) const;
    void CheckSmallGrainLIWarnings(std::vector<std::string>& warnings) const;
    void CheckSmallGrainSoilWarnings(const std::vector<NameAndShare>& profile,
                                     std::vector<std::string>& warnings) const;
    void CheckSmallGrainWarnings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckCornSlopeWarnings(std::vector<std::string>& warnings) const;
    void CheckCornLeachingWarnings(std::vector<std::string>& warnings) const;
    void CheckCornKarstWarning(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckFeatureWarnings(std::vector<std::string>& warnings) const;
    void CheckCornWanings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckCottonWarnings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckCanolaWarnings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckNoRowCropsWarning(std::vector<std::string>& warnings) const;
    // Lime, older road.
    void GetMostRecentSoilpHData(std::int32_t plantYear, const std::string& plantSeason, std::int32_t& year,
                                 std::string& season, double& soilpH) const;
    double CalcCropLimeNeed(const std::string& cropName, double soilpH) const;

    CFarm* m_farm = nullptr;
    const CField* m_parent = nullptr;
    std::string m_FarmName;
    std::string m_FieldName;
    std::string m_PlanName;
    double m_Acres = 0;
    std::string m_FieldNumber = "0";
    double m_UsableAcres = 0;
    std::string m_Location;
    bool m_AdjacentToWaterways = false;
    bool m_ArtificiallyDrained = false;
    bool m_Irrigated = false;
    bool m_FloodPlain = false;
    bool m_SinkHoles = false;
    bool m_EstimatedSlope = false;
    std::string m_EstimatedHydroGroup;
    std::string m_TractName;
    std::int32_t m_NarrativeId = -1;
    bool m_UserChangedSlope = false;
    bool m_UserChangedHydro = false;
    bool m_InFieldGroup = false;
    std::string m_FieldGroupName;
    std::string m_PrevManureType;
    double m_PrevManureTKN = 0;
    double m_PrevManureNH4 = 0;
    double m_PrevManureP2O5 = 0;
    double m_PrevManureK2O = 0;
    double m_PrevManureRate = 0;
    std::string m_PrevManureFreq;
    std::string m_PrevCropName = "None";
    double m_PrevCropLegumePct = 0;
    std::string m_PrevCropTillage = "Tilled";
    double m_PctSlope = 0;
    double m_SlopeLen = 0;
    double m_Pfactor = 1.0;
    double m_Cfactor = 0;
    double m_Rfactor = 0;
    double m_Kfactor = 0;
    double m_Tfactor = 0;
    double m_MaxErosionFactor = 1.0;
    double m_Cmax = 0;
    double m_erosion = 0;
    std::string m_P2O5RemovalMode = "N-based";
    std::array<std::unique_ptr<CSeasonPlan>, kNumSeasonPlanSlots> m_SeasonPlans;
    std::vector<std::unique_ptr<CCrop>> m_Crops;
    std::vector<std::unique_ptr<CSoilTest>> m_SoilTests;
    std::vector<std::unique_ptr<CSoil>> m_Soils;
    std::vector<std::unique_ptr<CField>> m_ChildFields;
    std::vector<FieldDeletedObject> m_DeleteList;
    BufferList m_Buffers;
    HistBioAppList m_HistBioApps;
    std::int32_t m_cropConPractices = 0;
    std::int32_t m_pastureConPractices = 5;
    double m_distToStream = 0;
    double m_riparianBuffWidth = 0;
    bool m_contNoTill = false;
    std::int32_t m_PIndexMethod = 0;
    std::int32_t m_ErosionMethod = 0;
    double m_userAvgTM = 0;
    PIndex::CropConservationPractices m_cropConPracticeFlags;
    std::unique_ptr<CMemLog> m_PIndexMemLog;
    std::unique_ptr<CMemLog> m_ErosionMemLog;
};
