#pragma once

#include "field/Field.h"
#include "plan/FieldGroup.h"
#include "plan/Tract.h"
#include "sources/Biosolid.h"
#include "sources/BiosolidData.h"
#include "sources/ManureStorage.h"
#include "sources/SourceKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// What the farm keeps of the objects removed from it until the next save into
// the older farm database.
using FarmDeletedObject = std::variant<std::unique_ptr<CTract>, std::unique_ptr<CField>, std::unique_ptr<CBiosolid>>;

using BiosolidList = std::vector<std::unique_ptr<CBiosolid>>;

// The farm-level values the user enters: names, county, watershed code, the
// five options of the farm summary report and the UTM position.
struct FarmData {
    std::string farmName;
    std::string planName;
    std::string location;
    std::string hupCode;
    bool showSoils = false;
    bool showCrops = false;
    bool showWarnings = false;
    bool showNarratives = false;
    bool showSoilLoss = false;
    double utmNorthing = 0;
    double utmEasting = 0;
    std::int32_t utmZone = 17;
};

// One top-level field at a plan date as the nutrient editor lists the fields:
// its name, usable acres and tract, and what it has then ("N/A" as the crop
// name when no crop grows).
struct FieldCropAtDate {
    std::string fieldName;
    double usableAcres = 0;
    std::string tractName;
    SeasonCropSummary season;
};

// The farm's manure per year: liquid manure (kgal) produced, purchased, sold,
// used and the balance, then the same for solid manure (tons).
struct ManureBalance {
    double liquidProduced = 0;
    double liquidPurchased = 0;
    double liquidSold = 0;
    double liquidUsed = 0;
    double liquidBalance = 0;
    double solidProduced = 0;
    double solidPurchased = 0;
    double solidSold = 0;
    double solidUsed = 0;
    double solidBalance = 0;
};

class AppReportCropRow;
class AppReportYearRow;
class CFieldsByTract;
class CPlan;

// The farm of a plan: farm-level data and the ordered lists of its fields,
// tracts, manure storages and field groups, with unique names on adding. Each
// field and storage knows the farm that holds it, and the farm its plan.
class CFarm {
public:
    // A new farm takes its location and report options from the preferences.
    CFarm();
    ~CFarm();
    CFarm(const CFarm&) = delete;
    CFarm& operator=(const CFarm&) = delete;

    // The plan that holds the farm; none for a farm of no plan.
    void SetOwner(CPlan* plan) { m_plan = plan; }
    CPlan* GetOwner() const { return m_plan; }
    // The plan that holds the farm; fails from `source` without one.
    CPlan& OwnerPlan(const char* source) const;

    FarmData GetData() const;
    // The names go through UpdateFarmAndPlanNames, so the fields take them too.
    void SetUserEnteredData(const FarmData& data);
    void UpdateFarmAndPlanNames(const std::string& farmName, const std::string& planName);
    const std::string& GetFarmName() const { return m_FarmName; }
    const std::string& GetLocation() const { return m_Location; }
    const std::string& GetHupCode() const { return m_hupCode; }
    std::string GetNarrativeId() const { return std::to_string(m_NarrativeId); }
    void SetNarrativeId(std::int32_t id) { m_NarrativeId = id; }
    void GetUTM(double& northing, double& easting, std::int32_t& zone) const;
    void GetFarmSummaryOptions(bool& showSoils, bool& showCrops, bool& showWarnings, bool& showNarratives,
                               bool& showSoilLoss) const;

    // Tracts.
    void GetTractNames(std::vector<std::string>& names, std::int32_t& count) const;
    void AddTract(const std::string& tractName, const std::string& fsaNumber, const std::string& location,
                  const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue);
    void GetTractData(const std::string& tractName, std::string& fsaNumber, std::string& location, std::string& hupCode,
                      std::string& landOwner, std::int16_t& revisionValue) const;
    void SetTractData(const std::string& curName, const std::string& newName, const std::string& fsaNumber,
                      const std::string& location, const std::string& hupCode, const std::string& landOwner,
                      std::int16_t revisionValue);
    CTract* GetTract(const std::string& tractName) const;
    void RemoveTract(const std::string& tractName);
    void AddTractObject(std::unique_ptr<CTract> tract);
    std::vector<CTract*> GetTracts() const;
    std::int32_t GetNumTracts() const { return static_cast<std::int32_t>(m_tracts.size()); }
    std::vector<std::unique_ptr<CTract>>& GetAllTracts() { return m_tracts; }

    // Fields.
    void AddField(std::unique_ptr<CField> field);
    bool IsFieldPresent(const std::string& compoundName) const;
    CField* GetField(const std::string& tractName, const std::string& fieldName) const;
    void RemoveField(const std::string& tractName, const std::string& fieldName);
    void AddFieldObject(std::unique_ptr<CField> field);
    void RemoveAllFields();
    bool AreFieldsDefined() const { return !m_fields.empty(); }
    // Each top-level field followed by its child fields.
    void GetAllFields(std::vector<CField*>& fields) const;
    std::vector<CField*> GetAllFieldsInTract(const std::string& tractName) const;
    void GetFieldsInTract(const std::string& tractName, std::vector<std::string>& names, std::int32_t& count) const;
    void GetAllFieldNames(std::vector<std::string>& names, std::int32_t& count) const;
    const std::vector<std::unique_ptr<CField>>& Fields() const { return m_fields; }

    void AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                         const std::string& lastSeason);
    // The crop balances of every field.
    void CalcAllCropBalances();

    // Manure storages, named uniquely within the farm.
    void GetManureNames(std::vector<std::string>& names, std::int32_t& count) const;
    // Looks up the climate of the farm's location, then appends the storage.
    void AddAnimalManure(std::unique_ptr<CManureStorage> storage);
    // None when the farm has no storage of that name.
    CManureStorage* GetAnimalManure(const std::string& name) const;
    CManureStorage* GetManureStorage(const std::string& name) const;
    void RemoveManureStore(const std::string& name);
    void PurgeManureStores();
    // Refuses a new name that another storage has (the duplicate message of
    // adding) and any new name for a storage that applications use (the
    // in-use message of removing), so no application loses its source.
    void CheckManureRename(const std::string& oldName, const std::string& newName) const;
    // A storage wins over a biosolid of the same name.
    std::string GetUnitsForManureOrBiosolid(const std::string& name) const;
    SourceKind IDManureOrBiosolid(const std::string& name) const;
    std::int32_t GetNumManures() const { return static_cast<std::int32_t>(m_manureStorages.size()); }
    std::vector<CManureStorage*> GetAllManures() const;
    // Whether an application of the plan uses the source; removing a source
    // in use is refused.
    bool IsManureUsed(const std::string& name) const;
    bool IsBiosolidUsed(const std::string& name) const;

    // Biosolids, named uniquely within the farm.
    void GetBiosolidNames(std::vector<std::string>& names, std::int32_t& count) const;
    // None when the farm has no biosolid of that name.
    CBiosolid* GetBiosolid(const std::string& name) const;
    bool IsBiosolidPresent(const std::string& name) const;
    void AddBiosolid(const BiosolidData& data);
    // Finds the biosolid by the given name and sets every value but the name.
    void UpdateBiosolid(const BiosolidData& data);
    // Moves the biosolid to the delete list.
    void RemoveBiosolid(const std::string& name);
    // Copies for the biosolid editor's Cancel, and their return.
    BiosolidList MakeCopyOfBiosolidCollection() const;
    void ReplaceBiosolids(BiosolidList biosolids);
    // The farm's own list.
    BiosolidList& GetAllBiosolids() { return m_biosolids; }
    const BiosolidList& GetAllBiosolids() const { return m_biosolids; }

    // Summaries over the farm's lists.
    void GetLivestockSummary(std::int32_t& beef, std::int32_t& dairy, std::int32_t& poultry, std::int32_t& swine,
                             std::int32_t& other) const;
    void GetConfinedAnimalSummary(std::vector<std::string>& animals, std::vector<std::int32_t>& numbers,
                                  std::int32_t& count) const;
    void GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const;
    // Each field of the tract, child fields included, counts once with its
    // own acres.
    void GetAcreageSummaryForTract(const std::string& tractName, double& cropAcres, double& hayAcres,
                                   double& pastureAcres, double& otherAcres) const;
    // The same from the farm's fields grouped by tract once (a walk of every
    // tract stays linear in the fields).
    void GetAcreageSummaryForTract(const CFieldsByTract& fieldsByTract, const std::string& tractName, double& cropAcres,
                                   double& hayAcres, double& pastureAcres, double& otherAcres) const;
    void GetCounties(std::vector<std::string>& counties, std::int32_t& count) const;
    void GetWatershedCodes(std::vector<std::string>& codes, std::int32_t& count) const;
    // One entry per top-level field, in list order.
    std::vector<FieldCropAtDate> GetCropsAtDate(std::int32_t year, const std::string& season) const;
    void GetSpecialtyCropsUsed(std::vector<std::string>& cropNames, std::int32_t& count) const;
    // The crop groups of the crops of the top-level fields, each once, in
    // the order first met.
    void GetCropGroupsPlanted(std::vector<std::string>& groups, std::int32_t& count) const;
    ManureBalance CalcLiquidAndSolidManureBalance() const;
    double CalcExcessManure(const std::string& storageName) const;
    // Amounts of a source applied at a date over the fields.
    void CalcManureAppliedAtDate(const std::string& name, std::int32_t year, const std::string& season,
                                 double& amount) const;
    void CalcBiosolidAppliedAtDate(const std::string& name, std::int32_t year, const std::string& season,
                                   double& amount) const;
    void CalcAllManureAndBiosolidAppNutrients();
    // Lime stays.
    void PurgeManureBioAndCommApps(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                   const std::string& lastSeason);
    bool HasPoultry() const;
    // Whether any field has a soil test of the weak-Bray laboratory.
    bool HasWeakBraySoilTests() const;
    void GetLastDateWithCrop(std::int32_t& year, std::string& season) const;
    void GetNBasedAndPBasedAcres(double& nBasedAcres, double& pBasedAcres) const;

    // Report walks: which crops, tracts and fields appear, in which order.
    // Only fields naming a tract of the tract list are walked by tract.
    // The year record, then per crop planted in the year (first appearance
    // over the fields) its tracts and their fields.
    void BuildYearAppSummary(std::int32_t year, CAppReportData& report) const;
    void BuildTractAppSummary(const AppReportCropRow& cropRow, std::int32_t year, const std::string& cropName,
                              const std::string& tractName) const;
    // Nothing for a date without crops; else the date record, then per crop
    // present (top-level fields) its tracts and their fields.
    void BuildDateAppSummary(std::int32_t year, const std::string& season, CAppSummaryReportData& report) const;
    void BuildCropAppSummary2(const std::string& cropName, CAppSummaryReportData& report) const;
    void BuildTractAppSummary2(const std::string& tractName, CAppSummaryReportData& report) const;
    void BuildSpreadSummaryReportForYear(std::int32_t year, CSpreadReportData& report) const;
    // The farm name, then each tract's part.
    void BuildJobSheet(CJobSheetData& jobSheet) const;
    // Distinct names of the crops of the top-level fields at the date.
    void GetCropsPresentAtDate(std::int32_t year, const std::string& season, std::vector<std::string>& cropNames,
                               std::int32_t& count) const;

    // Natural order.
    void SortTracts();
    void SortFields();

    // Deep copy.
    void CopyFieldGroups(const std::vector<std::unique_ptr<CFieldGroup>>& groups);
    void CopyTracts(const std::vector<std::unique_ptr<CTract>>& tracts);
    void CopyManures(const std::vector<std::unique_ptr<CManureStorage>>& storages);
    void CopyBiosolids(const BiosolidList& biosolids);
    void CopyDeleteList(const std::vector<FarmDeletedObject>& deleted);
    void CopyFields(const std::vector<std::unique_ptr<CField>>& fields);
    std::unique_ptr<CFarm> Clone() const;

    const std::vector<FarmDeletedObject>& DeleteList() const { return m_deleteList; }
    std::vector<std::unique_ptr<CFieldGroup>>& FieldGroups() { return m_fieldGroups; }

    // The farm record of the plan file and the records of its children.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    // The older farm database (g_farmDb): the farm's row and its lists, the
    // fields, storages and groups of the plan of that name (names of a keyed
    // list compared exactly). Saving carries out the delete list, then writes
    // the farm's row, tracts, biosolids, storages, fields and groups; the
    // list is kept until DeleteListSaved, which the save's caller calls once
    // the changes are committed.
    void LookupFields(std::vector<std::string>& names, std::int32_t& count) const;
    void LoadFields(NarrativeList& narratives);
    void LookupManureStores(std::vector<std::string>& names, std::int32_t& count) const;
    void LoadManureStores();
    // The narratives of the farm, its tracts and fields go into the list.
    void LoadFromFile(const std::string& farmName, const std::string& planName, NarrativeList& narratives);
    void SaveToFile();
    // Empties the delete lists of the farm and its fields.
    void DeleteListSaved();
    const std::string& GetPlanName() const { return m_PlanName; }

private:
    struct RecordCounts {
        std::int32_t numFields = 0;
        std::int32_t numTracts = 0;
        std::int32_t numManureStores = 0;
        std::int32_t numBiosolids = 0;
    };
    void ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& version, RecordCounts& counts);
    void ReadFields(Globals::FileNumber fileNo, std::int32_t numFields);
    void ReadTracts(Globals::FileNumber fileNo, std::int32_t numTracts);

    bool IsTractPresent(const std::string& tractName) const;
    void LookupTracts(std::vector<std::string>& names, std::int32_t& count) const;
    void LoadTracts(NarrativeList& narratives);
    void LoadBiosolids();
    void LookupFieldGroups(std::vector<std::string>& names, std::int32_t& count) const;
    void LoadFieldGroupInfo();
    void ClearDeleteList();
    void SaveFarmData();
    // Steps of the report walks.
    void BuildCropAppSummary(const AppReportYearRow& yearRow, std::int32_t year, const std::string& cropName) const;
    void GetCropsPlantedInYear(std::int32_t year, std::vector<std::string>& cropNames, std::int32_t& count) const;
    void GetTractsWithCropInYear(const std::string& cropName, std::int32_t year, std::vector<std::string>& tractNames,
                                 std::int32_t& count) const;
    void GetTractsWithCropAtDate(const std::string& cropName, std::int32_t year, const std::string& season,
                                 std::vector<std::string>& tractNames, std::int32_t& count) const;
    bool IsAnimalManurePresent(const std::string& name) const;
    void ReadManures(Globals::FileNumber fileNo, std::int32_t numManureStores);
    void ReadBiosolidsErr(Globals::FileNumber fileNo, std::int32_t numBiosolids);
    void CalcLiquidAndSolidManureProduced(double& liquidProduced, double& liquidPurchased, double& liquidSold,
                                          double& solidProduced, double& solidPurchased, double& solidSold) const;
    std::int32_t GetTractIndex(const std::string& tractName) const;
    double CalcTotalApplied(const std::string& storageName) const;
    // Average use per year of each season, summed.
    void CalcLiquidAndSolidManureUsed(double& liquidUsed, double& solidUsed) const;

    CPlan* m_plan = nullptr;
    std::string m_FarmName = "New Farm";
    std::string m_PlanName;
    std::string m_Location;
    std::int32_t m_NarrativeId = -1;
    std::string m_hupCode = "0";
    bool m_showSoils = false;
    bool m_showCrops = false;
    bool m_showWarnings = false;
    bool m_showNarratives = false;
    bool m_showSoilLoss = false;
    std::int32_t m_utmZone = 17;
    double m_utmNorthing = 0;
    double m_utmEasting = 0;
    std::vector<std::unique_ptr<CField>> m_fields;
    std::vector<std::unique_ptr<CTract>> m_tracts;
    std::vector<std::unique_ptr<CManureStorage>> m_manureStorages;
    BiosolidList m_biosolids;
    std::vector<std::unique_ptr<CFieldGroup>> m_fieldGroups;
    std::vector<FarmDeletedObject> m_deleteList;
};
