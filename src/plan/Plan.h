#pragma once

#include "core/TextFiles.h"
#include "plan/Farm.h"
#include "plan/Narrative.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The plan values the user enters: names, the span of plan dates, the
// planner, soil-test defaults, the biosolid limit, the client, plan types and
// dates.
struct PlanData {
    std::string farmName;
    std::string planName;
    std::string plannerName;
    double maxBiosolid = 0;
    std::int32_t startYear = 0;
    std::string startSeason;
    std::int32_t lastYear = 0;
    std::string lastSeason;
    double soilpH = 0;
    std::string pLevel;
    std::string kLevel;
    std::string clientFirstName;
    std::string clientLastName;
    std::string clientNameSuffix;
    std::string clientStreetAddress;
    std::string clientCity;
    std::string clientState;
    std::int32_t clientZipCode = 0;
    std::string clientPhone;
    std::string plannerAddress;
    std::string planType;
    bool newPlan = true;
    std::string operationType;
    TextFormat::CalendarDate planDate;
    TextFormat::CalendarDate expirationDate;
    std::string integrator;
};

// Every plan field: the entered values and the plan's own bookkeeping.
struct PlanProperties {
    PlanData data;
    std::int32_t narrativeId = -1;
    std::int32_t historyStartYear = 0;
    std::string historyStartSeason;
    std::int32_t nextNarrativeId = 0;
};

// What the plan editor shows and enters: the plan's values, its history start
// (shown only) and the farm's values. The farm takes the plan's farm and plan
// names; farm.farmName and farm.planName are only read out.
struct PlanAndFarmData {
    PlanData plan;
    std::int32_t historyStartYear = 0;
    std::string historyStartSeason;
    FarmData farm;
};

// The root of the open plan: its own data and the one farm it owns.
class CPlan {
public:
    // A new plan with today's dates and the preferences' defaults.
    CPlan();
    // A new plan as made on the given day.
    explicit CPlan(const TextFormat::CalendarDate& today);
    ~CPlan();
    CPlan(const CPlan&) = delete;
    CPlan& operator=(const CPlan&) = delete;

    // The plan's own data and the farm's; the farm name is the farm's.
    PlanAndFarmData GetPlanData() const;
    // Stores the values as given, without checks.
    void SetUserEnteredPlanData(const PlanData& data);
    // The plan data, then the farm's data; every field extends its season
    // plans to the new span.
    void SetUserEnteredPlanAndFarmData(const PlanAndFarmData& data);
    // Every plan field.
    void SetProperties(const PlanProperties& properties);
    // Client name "First Last"; client address street, CR LF, "city, state
    // zip", CR LF, phone.
    void GetPlannerAndClientInfo(std::string& plannerName, std::string& plannerAddress, std::string& clientName,
                                 std::string& clientAddress) const;
    void GetStartDate(std::int32_t& year, std::string& season) const;
    void GetLastDate(std::int32_t& year, std::string& season) const;
    void GetStartAndStopYears(std::int32_t& firstYear, std::int32_t& lastYear) const;
    void GetDefaultSoilTestInfo(double& soilpH, std::string& pLevel, std::string& kLevel) const;
    double GetDefaultSoilpH() const { return m_DefaultSoilpH; }
    double GetMaxBiosolid() const { return m_MaxBiosolid; }
    bool IsPlanNew() const { return m_NewPlan; }
    const std::string& GetPlanName() const { return m_PlanName; }
    const std::string& GetPlannerName() const { return m_PlannerName; }
    const TextFormat::CalendarDate& GetPlanDate() const { return m_PlanDate; }
    const TextFormat::CalendarDate& GetExpirationDate() const { return m_ExpirationDate; }
    const std::string& GetIntegrator() const { return m_Integrator; }
    void SetDefaultSoilpH(double value) { m_DefaultSoilpH = value; }
    void SetDefaultSoilP(const std::string& value) { m_DefaultSoilP = value; }
    void SetDefaultSoilK(const std::string& value) { m_DefaultSoilK = value; }
    CFarm& GetFarm() { return *m_farm; }
    const CFarm& GetFarm() const { return *m_farm; }
    std::string GetTillagePreference(const std::string& cropName) const;
    // Hands out the next narrative id: 0, 1, 2, ...
    std::int32_t GetNextNarrativeId();

    // Passed to the farm.
    void GetTractNames(std::vector<std::string>& names, std::int32_t& count) const;
    void AddTract(const std::string& tractName, const std::string& fsaNumber, const std::string& location,
                  const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue);
    void GetTractData(const std::string& tractName, std::string& fsaNumber, std::string& location, std::string& hupCode,
                      std::string& landOwner, std::int16_t& revisionValue) const;
    void SetTractData(const std::string& curName, const std::string& newName, const std::string& fsaNumber,
                      const std::string& location, const std::string& hupCode, const std::string& landOwner,
                      std::int16_t revisionValue);
    void RemoveTract(const std::string& tractName);
    void GetAllFieldNames(std::vector<std::string>& names, std::int32_t& count) const;
    std::string GetFarmLocation() const;
    void GetPlanAndFarmNames(std::string& planName, std::string& farmName) const;
    void AddField(std::unique_ptr<CField> field);
    // None when the farm has no such field.
    CField* GetField(const std::string& tractName, const std::string& fieldName) const;
    void RemoveField(const std::string& tractName, const std::string& fieldName);
    void GetFieldsInTract(const std::string& tractName, std::vector<std::string>& names, std::int32_t& count) const;
    void SortTractsAndFields();
    void GetManureNames(std::vector<std::string>& names, std::int32_t& count) const;
    void AddAnimalManure(std::unique_ptr<CManureStorage> storage);
    // None when the farm has no storage of that name.
    CManureStorage* GetAnimalManure(const std::string& storageName) const;
    // Fails when the farm has no storage of that name.
    CManureStorage& GetManureStorage(const std::string& storageName) const;
    void RemoveManureStore(const std::string& storageName);
    void PurgeManureStores();
    std::string GetUnitsForManureOrBiosolid(const std::string& name) const;
    SourceKind IDManureOrBiosolid(const std::string& name) const;
    void GetBiosolidNames(std::vector<std::string>& names, std::int32_t& count) const;
    // Fails when the farm has no biosolid of that name.
    CBiosolid& GetBiosolid(const std::string& biosolidName) const;

    // The plan's span of seasons, both ends included.
    bool IsDateInPlanTimeSpan(std::int32_t year, const std::string& season) const;
    // The first season of the year within the plan.
    std::string GetFirstValidSeasonInYear(std::int32_t year) const;
    std::string Get1stPlanSeasonInYear(std::int32_t year) const;
    // The year of the first plan season with that name.
    std::int32_t GetFirstValidYearWithSeason(const std::string& season) const;
    // The first Summer after the date, or the plan's last date.
    void GetNextSummerOrLastDate(std::int32_t year, const std::string& season, std::int32_t& nextYear,
                                 std::string& nextSeason) const;
    std::int32_t NumSeasonsInPlan() const;
    std::int32_t GetNumSeasonsInPlan() const;
    std::int32_t NumCalendarYearsInPlan() const;
    // A start before the history start moves the history start back; every
    // field extends its season plans to the new span.
    void AdjustPlanDates(std::int32_t plan1stYear, const std::string& plan1stSeason, std::int32_t planLastYear,
                         const std::string& planLastSeason);

    // What the nutrient sources supply at a plan date.
    // Manure in the storage at the date, in the storage's units.
    double CalcAvailManureAtDate(const std::string& storageName, std::int32_t targetYear,
                                 const std::string& targetSeason) const;
    // Biosolid still available in the target's plan year: the annual amount
    // less what the farm applies from the year's first plan season to the
    // target, never below 0; the annual amount when not limited.
    double CalcAvailBiosolidAtDate(const std::string& biosolidName, std::int32_t targetYear,
                                   const std::string& targetSeason) const;
    // The same figures for every date of the plan, first to last, worked out
    // in one pass over the plan. A date that CalcAvailManureAtDate (or
    // CalcAvailBiosolidAtDate) fails for fails here as it does there.
    std::vector<double> CalcAvailManureOverPlan(const std::string& storageName) const;
    std::vector<double> CalcAvailBiosolidOverPlan(const std::string& biosolidName) const;
    // Removes the manure, biosolid and commercial applications of the plan
    // span; lime stays.
    void PurgeManureBioAndCommercialApps();
    // Recalculates the nutrients of every manure and biosolid application.
    void CalcAllNutrientsAndBalances();
    // P2O5 of one unit of the source applied at the date with the method.
    double GetUnitAppP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                          const std::string& appMethod) const;
    double GetPSourceCoef(const std::string& sourceName) const;
    // True when the amount (the biosolid's units per acre) is more dry tons
    // per acre than the plan's maximum biosolid rate.
    bool ExceedsBiosolidLimit(const std::string& biosolidName, double appAmount) const;

    // Farm summaries.
    void GetLivestockSummary(std::int32_t& beef, std::int32_t& dairy, std::int32_t& poultry, std::int32_t& swine,
                             std::int32_t& other) const;
    void GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const;
    void GetCounties(std::vector<std::string>& counties, std::int32_t& count) const;
    void GetWatershedCodes(std::vector<std::string>& codes, std::int32_t& count) const;

    // Report walks: each fills a new, empty collector.
    // The application summary by plan year, every year of the plan.
    void BuildAppSummaryReport(CAppReportData& report) const;
    // The application summary by plan date, every season of the plan.
    void BuildAppSummaryReport2(CAppSummaryReportData& report) const;
    void BuildSpreadingSummary(CSpreadReportData& report) const;
    // The balance sheet: the plan's header values, then the farm's part.
    void BuildJobSheet(CJobSheetData& jobSheet) const;

    // Copies.
    std::unique_ptr<CPlan> Clone() const;
    // The plan's farm becomes a deep copy of the given one.
    void CopyFarm(const CFarm& farm);
    void CopyRecentCommApps(const std::vector<std::string>& recentCommApps);

    // Recently used commercial-application lines and plan types.
    std::vector<std::string>& GetRecentCommApps() { return m_recentCommApps; }
    const std::vector<std::string>& GetRecentCommApps() const { return m_recentCommApps; }
    void AddRecentCommApp(const std::string& line);
    // True when one of the "-"-separated plan types is "QRM".
    bool IsForQRM() const;
    const std::string& GetPlanType() const { return m_PlanType; }

    // Names of the fields (each once) with a soil marked deprecated.
    void ListFieldsWithDeprecatedSoils(std::vector<std::string>& names, std::int32_t& count) const;

    // The plan file: plan record with recent lines, specialty crops, the
    // farm, then the narrative section of g_narratives.
    void SaveToText(Globals::FileNumber fileNo) const;
    // Reads a whole plan file into this plan; its narrative section goes
    // into `narratives`.
    void LoadFromText(Globals::FileNumber fileNo, NarrativeList& narratives);
    // Reads a version-1 export file into this new plan: the farm record, then
    // each tract with its fields; the fields then get the plan's span.
    void Import(Globals::FileNumber fileNo);

    // The older farm database (g_farmDb). Loading reads the plan's row, puts
    // the narratives of the plan and its objects (ids only, empty texts) into
    // `narratives` and loads the farm without recalculating; then the plan is
    // recalculated once and its next narrative id is raised above the ids
    // read (the season plans raise their application ids themselves). Saving first removes the plan's rows (its
    // PlanTbl row and the rows below it), then writes the plan, the farm and
    // the last-edited plan; the caller runs it in a transaction.
    void LoadFromFile(const std::string& farmName, const std::string& planName, NarrativeList& narratives);
    void SaveToFile();
    void SetLastEditedPlanData() const;

private:
    // The plan's own values, its own farm name among them.
    PlanData GetOwnPlanData() const;
    static std::string ConvertArrayToPlanTypeString(const std::vector<std::string>& items, std::int32_t count);
    void FixEquipPlanTypeSpelling();
    void SaveRecentCommApps(Globals::FileNumber fileNo) const;
    void SaveUserCropsToText(Globals::FileNumber fileNo, const std::vector<std::string>& cropNames) const;
    void WriteSpecialtyCropToFile(Globals::FileNumber fileNo, const std::string& cropName) const;
    void ReadTextRecord(Globals::FileNumber fileNo);
    // The six lines of the export file's farm record: the plan's names,
    // dates, soil-test defaults and biosolid limit; the farm's name,
    // location and report options go into `farm`.
    void ReadFarmImportFarmRecord(Globals::FileNumber fileNo, FarmData& farm, std::int32_t& numTracts);
    void LoadPlanData(const std::string& farmName, const std::string& planName);
    void LoadFarm(NarrativeList& narratives);
    void RaiseNextNarrativeIdAbove(const NarrativeList& narratives);
    void ResetPlanRecordsInFile() const;
    void EnsureFarmRecordIsDefined() const;
    void SavePlanData() const;
    // One season's production less what is applied then, kept within 0 and
    // the capacity.
    // The dates of the plan as season counts (year x 4 + season index).
    std::vector<std::int32_t> PlanSeasonCounts() const;
    [[noreturn]] static void RethrowAvailManure(const std::string& storageName, std::int32_t targetYear,
                                                const std::string& targetSeason);
    void ApplySeasonEffectsToManureLevel(const std::string& storageName, double capacity, std::int32_t year,
                                         const std::string& season, const SeasonAmounts& production,
                                         double& level) const;

    std::string m_FarmName = "New Farm";
    std::string m_PlanName = "New Plan";
    std::int32_t m_StartYear = 0;
    std::string m_StartSeason;
    std::int32_t m_LastYear = 0;
    std::string m_LastSeason;
    std::int32_t m_NarrativeId = -1;
    std::int32_t m_HistoryStartYear = 0;
    std::string m_HistoryStartSeason;
    std::string m_PlannerName;
    double m_DefaultSoilpH = 0;
    std::string m_DefaultSoilP;
    std::string m_DefaultSoilK;
    double m_MaxBiosolid = 0;
    std::string m_ClientFirstName = "First Name";
    std::string m_ClientLastName = "Last Name";
    std::string m_ClientNameSuffix;
    std::string m_ClientStreetAddress = "street";
    std::string m_ClientCity = "city";
    std::string m_ClientState = "KE";
    std::int32_t m_ClientZipCode = 0;
    std::string m_ClientPhone = "phone #";
    std::string m_PlannerAddress;
    std::string m_PlanType = "Voluntary";
    bool m_NewPlan = true;
    std::string m_OperationType = "current";
    std::int32_t m_NextNarrativeId = 0;
    TextFormat::CalendarDate m_PlanDate;
    TextFormat::CalendarDate m_ExpirationDate;
    std::string m_Integrator = "None";
    std::unique_ptr<CFarm> m_farm;
    std::vector<std::string> m_recentCommApps;
};
