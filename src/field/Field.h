#pragma once

#include "core/MemLog.h"
#include "core/TextFiles.h"
#include "field/Buffer.h"
#include "field/Crop.h"
#include "field/FieldApplications.h"
#include "field/FieldIndices.h"
#include "field/FieldRecord.h"
#include "field/FieldRotation.h"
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

// One field of the plan: the field record (identity, site data, history
// before the plan, soils, soil tests, buffers and child fields) with its
// readers and writers, and three chapters with their own state: the crop
// rotation, the applications of its season plans and the environmental
// indices. Each chapter links back to its field. A top-level field knows the
// farm that holds it, a child field its parent field; through them the field
// finds its plan, on which it computes.
class CField {
public:
    using HistBioAppList = FieldApplications::HistBioAppList;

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
    bool IsIrrigated() const { return m_site.irrigated; }
    const std::string& GetFarmName() const { return m_FarmName; }
    const std::string& GetPlanName() const { return m_PlanName; }
    const std::string& GetFieldNumber() const { return m_FieldNumber; }
    const FieldSite& Site() const { return m_site; }
    const PrevManureData& PrevManure() const { return m_prevManure; }
    const PrevCropData& PrevCrop() const { return m_prevCrop; }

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

    // Counties of the field and its child fields, each once.
    void GetCounties(std::vector<std::string>& counties, std::int32_t& count) const;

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
    // Yields and needs, then P2O5 removals, then balances.
    void CalcCropYieldsNeedsAndBalances();
    bool AreSoilsDefined() const { return !m_Soils.empty(); }
    // The latest soil test dated at or before the date, or none.
    CSoilTest* GetMostRecentSoilTest(std::int32_t year, const std::string& season) const;

    // Deep copy.
    void SetProperties(const CField& source);
    void CopySoils(const std::vector<std::unique_ptr<CSoil>>& soils);
    void CopySoilTests(const std::vector<std::unique_ptr<CSoilTest>>& soilTests);
    void CopyDeleteList(const std::vector<FieldDeletedObject>& deleted);
    void CopyChildFields(const std::vector<std::unique_ptr<CField>>& childFields);
    std::unique_ptr<CField> Clone() const;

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

    // Plan dates. Slot of a plan date, 0 to 199; any other date fails.
    static std::int32_t ConvertYearAndSeasonToPlanIndex(std::int32_t year, const std::string& season);
    static void IncrementYearAndSeason(std::int32_t& year, std::string& season);
    static void DecrementYearAndSeason(std::int32_t& year, std::string& season);

    // The chapters of the field.
    FieldRotation& Rotation() { return m_rotation; }
    const FieldRotation& Rotation() const { return m_rotation; }
    FieldApplications& Applications() { return m_applications; }
    const FieldApplications& Applications() const { return m_applications; }
    FieldIndices& Indices() { return m_indices; }
    const FieldIndices& Indices() const { return m_indices; }

    // What the plan, the reports and the windows ask of the field's chapters,
    // under the field's own names; each passes the call to its chapter.
    // The rotation.
    void AddCrop(const RotationCrop& crop);
    void AddCropGroupsPlantedToList(std::vector<std::string>& groups, std::int32_t& count) const;
    std::vector<CropHistoryEntry> BuildCropHistory(std::int32_t firstYear, const std::string& firstSeason,
                                                   std::int32_t lastYear, const std::string& lastSeason) const;
    void CalcYieldAndEffProdClass(const std::string& cropName, const std::string& tillage, double& yield,
                                  std::string& prodClass) const;
    void GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const;
    void GetAcreageUse(std::string& acreageUse, double& acres) const;
    std::vector<std::unique_ptr<CCrop>> GetCopyOfRotation() const;
    CCrop* GetCropAtDate(std::int32_t year, const std::string& season) const;
    RotationCrop GetCropInfo(std::int32_t plantYear, const std::string& plantSeason) const;
    void GetCrops(std::vector<std::int32_t>& plantYears, std::vector<std::string>& plantSeasons,
                  std::vector<std::string>& cropNames, std::int32_t& count) const;
    void GetCropsPlantedInYear(std::int32_t year, std::vector<CCrop*>& crops) const;
    void GetEffectiveStartDate(std::int32_t& year, std::string& season) const;
    void GetLastDateWithCrop(std::int32_t& year, std::string& season) const;
    void GetSpecialtyCropsUsed(std::vector<std::string>& cropNames, std::int32_t& count) const;
    bool HasCrops() const;
    bool IsCropPresentAtDate(std::int32_t year, const std::string& season, const std::string& cropName) const;
    void ModifyCrop(std::int32_t oldPlantYear, const std::string& oldPlantSeason, const RotationCrop& crop);
    void RemoveCrop(std::int32_t plantYear, const std::string& plantSeason);
    void ReplaceRotation(std::vector<std::unique_ptr<CCrop>>* crops);
    // The applications.
    void AddBiosolidApp(std::int32_t year, const std::string& season, const std::string& biosolidName, double appAmount,
                        const std::string& appMethod);
    void AddCommercialApp(std::int32_t year, const std::string& season, const std::string& method, double n,
                          double p2o5, double k2o);
    void AddLimeApplication(std::int32_t year, const std::string& season, double amount, bool fromBiosolid);
    void AddManureApp(std::int32_t year, const std::string& season, const std::string& manureStorageName,
                      const std::string& appMethod, double appAmount);
    void AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                         const std::string& lastSeason);
    bool AppExceedsBiosolidLimeLimits(const std::string& sourceName, double amount, std::int32_t year,
                                      const std::string& season) const;
    void AppExceedsN(const std::string& yearText, const std::string& season, const std::string& sourceName,
                     const std::string& appMethod, double amount, bool& result) const;
    void BuildAppSummary(const AppReportTractRow& tractRow, const std::string& cropName, std::int32_t year) const;
    void BuildAppSummary(const AppReportTractRow& tractRow, const std::vector<const CCrop*>& crops,
                         const std::string& cropName, std::int32_t year) const;
    void BuildAppSummary2(CAppSummaryReportData& report) const;
    void BuildJobSheet(const JobSheetTractRow& tractRow) const;
    void BuildSpreadSummaryForYear(const SpreadYearRow& row) const;
    void CalcAllManureAndBiosolidAppNutrients();
    void CalcBiosolidAppliedAtDate(const std::string& biosolidName, std::int32_t year, const std::string& season,
                                   double& amount) const;
    void CalcCropBalances();
    void CalcLimeRecommendation(const std::string& cropName, std::int32_t plantYear, const std::string& plantSeason,
                                double& limeRec) const;
    ManureUseBySeason CalcLiquidAndSolidManureUsedBySeason() const;
    ManureUseBySeason CalcLiquidAndSolidManureUsedBySeason(
        const std::function<bool(const CManureApp& app)>& isLiquid) const;
    void CalcManureAppliedAtDate(const std::string& manureStorageName, std::int32_t year, const std::string& season,
                                 double& amount) const;
    double CalcNeededManureOrBiosolidAmt(const std::string& sourceName, std::int32_t year, const std::string& season,
                                         const std::string& appMethod) const;
    void CalcTotalApplied(const std::string& manureStorageName, double& total) const;
    bool CropWillGetResidual(std::int32_t year, const std::string& season) const;
    void GetAppClue(std::int32_t year, const std::string& season, std::string& clue) const;
    CBiosolidApp* GetBiosolidApp(std::int32_t year, const std::string& season, std::int32_t appId) const;
    CComFertilizerApp* GetCommercialApp(std::int32_t year, const std::string& season, std::int32_t appId) const;
    void GetCommercialAppSummary(std::int32_t year, const std::string& season, std::vector<std::string>& methods,
                                 std::vector<double>& n, std::vector<double>& p2o5, std::vector<double>& k2o,
                                 std::vector<std::int32_t>& appIds, std::int32_t& count) const;
    void GetCommercialClue(std::int32_t year, const std::string& season, std::string& text) const;
    void GetCropBalanceAtDate(std::int32_t year, const std::string& season, double& nBal, double& pBal, double& kBal,
                              double& nBalAfterCom, double& pBalAfterCom, double& kBalAfterCom) const;
    HistBioAppList& GetHistBioApps();
    const HistBioAppList& GetHistBioApps() const;
    void GetLastLime(std::int32_t& year, std::string& season, double& amount) const;
    void GetLimeAppSummary(std::int32_t year, const std::string& season, std::vector<std::int32_t>& appIds,
                           std::vector<double>& amounts, std::vector<bool>& fromBiosolid, std::int32_t& count) const;
    void GetLimeRecForDate(std::int32_t year, const std::string& season, double& limeRec) const;
    ManureAndBiosolidAppSummaries GetManureAndBiosolidAppSummaries(std::int32_t year, const std::string& season) const;
    CManureApp* GetManureApp(std::int32_t year, const std::string& season, std::int32_t appId) const;
    CSeasonPlan* GetSeasonPlan(std::int32_t year, const std::string& season) const;
    bool IsBiosolidUsed(const std::string& biosolidName) const;
    bool IsManureUsed(const std::string& manureStorageName) const;
    void PurgeManureBioAndCommApps(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                   const std::string& lastSeason);
    void RemoveBiosolidApp(std::int32_t year, const std::string& season, std::int32_t biosolidAppId);
    void RemoveCommercialApp(std::int32_t year, const std::string& season, std::int32_t commercialAppId);
    void RemoveLimeApp(std::int32_t year, const std::string& season, std::int32_t limeAppId);
    void RemoveManureApp(std::int32_t year, const std::string& season, std::int32_t manureAppId);
    void ReplaceHistBioApps(HistBioAppList histBioApps);
    // The indices.
    void BuildConservationPracticeList(std::vector<std::string>& names, std::int32_t& count) const;
    void BuildProdReportRisks(std::vector<std::int32_t>& codes, std::int32_t& count) const;
    double CalcAvgLeachingIndex() const;
    double CalcAvgPIndex();
    double CalcERASoilLoss();
    std::string CalcFieldSlopeInfo() const;
    double CalcMaxManureOrBioAmtBasedOnPI(const std::string& sourceName, std::int32_t year, const std::string& season,
                                          const std::string& appMethod);
    void CalcNutrientAmtsForP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                                 const std::string& appMethod, double& amtForRotationNeed,
                                 double& amtForRotationRemoval, double& amtForCropNeed,
                                 double& amtForCropRemoval) const;
    void CalcP2O5ModeFromPET(std::string& mode);
    void CalcP2O5ModeFromPI(std::string& mode);
    double CalcTillageFactor();
    void CheckWarnings(std::vector<std::string>& reasons, std::int32_t& count) const;
    bool CropDataStartsInSummerOrFall() const;
    std::int32_t DetermineERARotationType(std::int32_t year) const;
    void DumpErosionMemLog(IRichTextTarget& window);
    void DumpPIMemLog(IRichTextTarget& window);
    double GetDistToStream() const;
    ErosionFactors GetErosionFactors() const;
    const CMemLog* GetErosionMemoryLog() const;
    const std::string& GetP2O5RemovalMode() const;
    const CMemLog* GetPIndexMemoryLog() const;
    std::int32_t GetPIndexMethod() const;
    PIndexProperties GetPIndexProperties() const;
    std::string GetPredominantSoilSeries() const;
    double GetRiparianBuffWidth() const;
    void GetSensitivity(FieldSensitivity& sensitivity, std::vector<std::string>& reasons, std::int32_t& count) const;
    bool IsNbased() const;
    void LookupErosionFactors(double& rFactor, double& kFactor, double& tFactor, double& pctSlope) const;
    std::int32_t PIScreen();
    void SetErosion(double erosion, std::int32_t erosionMethod);
    void SetErosionFactors(const ErosionFactors& factors, std::int32_t erosionMethod);
    void SetErosionMemLog(std::unique_ptr<CMemLog> log);
    void SetP2O5RemovalMode(const std::string& mode);
    void SetPIndexProperties(const PIndexProperties& properties);
    void SetUserAvgTM(double tm);
    void UpdateP2O5RemovalMode();

private:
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
    CSoil* FindSoil(const std::string& muSym) const;
    bool IsSoilTestPresent(std::int32_t year, const std::string& season) const;

    // The field record.
    CFarm* m_farm = nullptr;
    const CField* m_parent = nullptr;
    std::string m_FarmName;
    std::string m_FieldName;
    std::string m_PlanName;
    double m_Acres = 0;
    std::string m_FieldNumber = "0";
    double m_UsableAcres = 0;
    std::string m_Location;
    FieldSite m_site;
    std::string m_TractName;
    std::int32_t m_NarrativeId = -1;
    PrevManureData m_prevManure;
    PrevCropData m_prevCrop;
    std::vector<std::unique_ptr<CSoilTest>> m_SoilTests;
    std::vector<std::unique_ptr<CSoil>> m_Soils;
    std::vector<std::unique_ptr<CField>> m_ChildFields;
    std::vector<FieldDeletedObject> m_DeleteList;
    BufferList m_Buffers;
    // The chapters, each linked back to this field.
    FieldRotation m_rotation{*this};
    FieldApplications m_applications{*this};
    FieldIndices m_indices{*this};
};
