#pragma once

#include "AnimalGroup.h"
#include "ManureFormulas.h"
#include "ManureTest.h"
#include "core/TextFiles.h"
#include "platform/db/Database.h"
#include "refdata/PIndexCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFarm;
class CPlan;

using AnimalGroupList = std::vector<std::unique_ptr<CAnimalGroup>>;
using ManureTestList = std::vector<std::unique_ptr<CManureTest>>;

// Manure coming into a storage in each season of a year, Spring to Winter.
using SeasonAmounts = std::array<double, 4>;

// The values of a storage in the order its data setter takes them; the
// starting percent as the editor enters it.
struct StorageData {
    std::string name;
    std::string storageType = "Pit";
    std::string manureType = "Dry";
    double capacity = 0;
    double topSurfaceArea = 0;
    std::int32_t cleanOutFrequency = 1;
    double startingManurePct = 0;
    std::string startingManureSeason = "Spring";
    bool beforeSeason = false;
    double feedlotArea = 0;
    double feedlotPctPaved = 0;
    double feedlotRunoff = 0;
    double precip = 0;
    double evap = 0;
    double npe = 0;
    double amtToSell = 0;
    double amtToBuy = 0;
    std::string purchasedManureAnimalType = "Poultry";
    double alumPRatio = 0;
};

// The storage data the manure editor shows, with the annual production.
struct StorageInfo {
    std::string name;
    std::string manureType;
    std::string storageType;
    double topSurfaceArea = 0;
    double capacity = 0;
    std::int32_t cleanOutFrequency = 0;
    double startingManurePct = 0;
    std::string startingManureSeason;
    bool beforeSeason = false;
    double amtToSell = 0;
    double amtToBuy = 0;
    std::string purchasedManureAnimalType;
    double annualProduction = 0;
    double alumPRatio = 0;
};

// Nutrients of one unit of manure for the manure production report: N,
// P2O5 and K2O incorporated at once and incorporated late or never, and the
// residual N of the three years after.
struct ManureReportNutrients {
    double immediateN = 0;
    double immediateP2O5 = 0;
    double immediateK2O = 0;
    double lateN = 0;
    double lateP2O5 = 0;
    double lateK2O = 0;
    double residual1 = 0;
    double residual2 = 0;
    double residual3 = 0;
};

// One manure source of the farm: a storage (or none) with its type and
// capacity, the manure type it holds, the animal groups whose manure goes
// into it, the laboratory tests of its manure in date order, the feedlot
// draining into it, the precipitation and evaporation on it and the amounts
// sold and bought each year. Every amount is in the storage's units
// (GetUnits). The farm keeps storage names unique.
class CManureStorage {
public:
    // A new storage holds the defaults and draws the next default name.
    CManureStorage();
    ~CManureStorage();
    CManureStorage(const CManureStorage&) = delete;
    CManureStorage& operator=(const CManureStorage&) = delete;

    // Storage data. The starting percent is rounded to a whole number
    // (halves to even); the lists are not touched.
    void SetData(const StorageData& data);
    void GetRunoffAndNPEInfo(std::string& storageType, double& feedlotArea, double& feedlotPctPaved, double& precip,
                             double& evap, double& feedlotRunoff, double& npe, double& topSurfaceArea) const;
    void SetPrecipAndEvap(double precip, double evap);
    const std::string& GetName() const { return m_ManureStoreName; }
    const std::string& GetManureType() const { return m_ManureType; }
    // "kgals" for liquid manure, else "tons".
    std::string GetUnits() const;
    // True for "Liquid Slurry" and "Liquid Lagoon".
    bool IsLiquid() const;
    // The storage's own list.
    AnimalGroupList& GetAnimalGroups() { return m_AnimalGroups; }
    const AnimalGroupList& GetAnimalGroups() const { return m_AnimalGroups; }
    // Append without any check of name, date or order.
    void AddAnimalGroupObject(std::unique_ptr<CAnimalGroup> group);
    void AddManureTestObject(std::unique_ptr<CManureTest> test);

    // Summaries of the groups.
    void GetLivestockSummary(std::int32_t& beef, std::int32_t& dairy, std::int32_t& poultry, std::int32_t& swine,
                             std::int32_t& other) const;
    void GetAnimals(std::vector<std::string>& names, std::vector<std::int32_t>& numbers, std::int32_t& count) const;
    void GetConfinedAnimals(std::vector<std::string>& names, std::vector<std::int32_t>& numbers,
                            std::int32_t& count) const;
    // With no groups only the count (0) is set.
    void GetAnimalGroupNames(std::vector<std::string>& names, std::int32_t& count) const;
    bool HasPoultry() const;

    // Animal groups, found by exact name. A new group's annual production
    // is computed, not taken from the data.
    void AddAnimalGroup(const AnimalGroupData& data);
    AnimalGroupData GetAnimalGroupData(const std::string& name) const;
    // The group takes the summary's name (its new name), animal, number,
    // percent confined and seasonal percents; the rest is not used. A new
    // name that another group of the storage has is refused.
    void SetSummaryAnimalGroupData(const std::string& name, const AnimalGroupData& summary);
    // A name that no group has changes nothing.
    void RemoveAnimalGroup(const std::string& name);
    void RemoveAllAnimalGroups();
    double CalcAnimalGroupManureProduction(const std::string& name);
    void SetAnimalGroupSolidManureProdData(const std::string& name, double avgWeight, double prodFactor,
                                           double annualProduction);
    void SetAnimalGroupLiquidManureProdData(const std::string& name, double avgWeight, double prodFactor,
                                            double wasteWater, double annualProduction);
    void SetAnimalGroupPoultryManureProdData(const std::string& name, double numCycles, double prodFactor,
                                             double annualProduction);
    void CalcAnimalGroupLiquidManureComponents(const std::string& name, double& wasteWaterPart, double& animalPart,
                                               double& total);
    void GetAnimalGroupManureProdData(const std::string& name, double& avgWeight, double& prodFactor, double& numCycles,
                                      double& annualProduction) const;

    // Manure tests, kept in date order, one per year and season.
    void AddManureTest(std::int32_t year, const std::string& season, double tkn, double nh4, double p2o5, double k2o);
    // Moves the test at the old date to the new date with new values; Ca, Mg
    // and moisture become 0. A refusal or failure leaves the list as it was.
    void SetManureTestData(std::int32_t oldYear, const std::string& oldSeason, std::int32_t newYear,
                           const std::string& newSeason, double tkn, double nh4, double p2o5, double k2o);
    // No test at that date is no error.
    void RemoveManureTest(std::int32_t year, const std::string& season);
    void PurgeManureTests();
    // With no tests only the count (0) is set.
    void GetTestSummaryData(std::vector<std::int32_t>& years, std::vector<std::string>& seasons,
                            std::vector<double>& tkn, std::vector<double>& nh4, std::vector<double>& p2o5,
                            std::vector<double>& k2o, std::int32_t& count) const;
    void GetTestData(std::int32_t year, const std::string& season, double& tkn, double& nh4, double& p2o5,
                     double& k2o) const;

    // Production over a year and over the current plan. Every amount is
    // worked out from the groups as they are now, never from the production
    // a group last kept.
    // The annual production is CalcTotalAnnualProduction; the groups keep
    // their productions anew, for the editor that shows them.
    StorageInfo GetStorageInfo();
    // The plan date and level at which the storage's level is known.
    void GetSetPointInfo(std::int32_t& year, std::string& season, double& level) const;
    double GetCapacity() const { return m_Capacity; }
    void CalcAmountProducedEachSeason(SeasonAmounts& amounts) const;
    // The groups plus NPE and feedlot runoff.
    double CalcAnnualProduction() const;
    // That plus the amount bought minus the amount sold.
    double CalcTotalAnnualProduction() const;
    // Manure coming in over every season of the current plan.
    double CalcTotalProduction() const;
    double GetAnnualSoldAmt() const { return m_AmtToSell; }
    double GetAnnualPurchasedAmt() const { return m_AmtToBuy; }
    // Seasonal amounts without bought and sold manure, the amounts bought
    // and sold, and the manure type's units.
    void GetProductionData(SeasonAmounts& amounts, double& amtBought, double& amtSold, std::string& units) const;
    double LookupNPEfactor() const;
    double CalcFeedlotRunoffFactor() const;
    double CalcLifeOfPlanProduction() const;
    double CalcLifeOfPlanPurchasedAmt() const;
    double CalcLifeOfPlanSoldAmt() const;
    // Clamps the level into 0 to the capacity.
    void ApplyMinMaxToLevel(double& level) const;

    // Analyses, animal-type mix and applied nutrients. An analysis is TKN,
    // NH4, P2O5 and K2O in pounds per ton or per kgal.
    // The most recent test at or before the date, else the default analysis.
    void GetMostRecentManureTest(std::int32_t targetYear, const std::string& targetSeason, double& tkn, double& nh4,
                                 double& p2o5, double& k2o) const;
    void GetLastTest(double& tkn, double& nh4, double& p2o5, double& k2o) const;
    // The groups' default tests weighted by their production, else the
    // default test of the default animal.
    void CalcDefaultManureTest(double& tkn, double& nh4, double& p2o5, double& k2o, std::string& units) const;
    std::string GetDefaultAnimalType() const;
    void CalcAnimalFractions(double& dairy, double& beef, double& swine, double& poultry, double& other) const;
    // Types with a share above 0 in the order Dairy, Beef, Swine, Poultry,
    // Other; fractions add up to 1.
    void CalcAnimalTypeMix(std::vector<std::string>& animalTypes, std::vector<double>& fractions,
                           std::int32_t& count) const;
    void CalcAppliedNPK(std::int32_t year, const std::string& season, const std::string& appMethod, double amount,
                        double& n, double& p2o5, double& k2o) const;
    // Nitrogen of one unit applied at that date, left on the surface.
    void CalcUnitNitrogen(std::int32_t year, const std::string& season, const std::string& appMethod, double& n,
                          double& residual1, double& residual2, double& residual3, double& residual4) const;
    ManureReportNutrients CalcManureReportNutrients(const ManureAnalysis& analysis) const;
    PIndex::PIndexFertilizerType GetPIFertilizerType() const;

    std::unique_ptr<CManureStorage> Clone() const;
    // The farm that holds the storage; none for a storage of no farm.
    void SetOwner(const CFarm* farm) { m_farm = farm; }
    const CFarm* GetOwner() const { return m_farm; }
    // The plan of the farm; fails from `source` without one.
    CPlan& OwnerPlan(const char* source) const;
    // The older farm database: the storage's ManureStoreTbl row (one per
    // farm and storage name), its PlanManureTbl row for each plan that uses
    // it, and the rows of its animal groups and manure tests.
    // Loads the storage of the plan with its tests and groups.
    void LoadFromFile(const std::string& farmName, const std::string& planName, const std::string& storageName);
    void LoadManureTests(const std::string& farmName);
    db::Recordset LookupManureTests(const std::string& farmName) const;
    void LookupAnimalGroups(const std::string& farmName, std::vector<std::string>& names, std::int32_t& count) const;
    // Writes the storage's row and its plan row.
    void SaveManureData(const std::string& farmName, const std::string& planName) const;
    // Replaces the rows of the groups and tests by the storage's own and
    // writes the storage's row and plan row.
    void SaveToFile(const std::string& farmName, const std::string& planName) const;
    // The "Manure Storage record" of the plan file with its groups and tests.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 2;

private:
    bool IsAnimalGroupPresent(const std::string& name) const;
    CAnimalGroup* GetAnimalGroup(const std::string& name) const;
    std::string DefaultAnimalForAnimalType(const std::string& animalType) const;
    CManureTest* GetManureTest(std::int32_t year, const std::string& season) const;
    void IncrementAnimalSourceSums(const std::string& animalSource, double manureAmount, double& dairy, double& beef,
                                   double& swine, double& poultry, double& other) const;
    void BuildAnimalTypeFractionList(double dairy, double beef, double swine, double poultry, double other,
                                     std::vector<std::string>& animalTypes, std::vector<double>& fractions,
                                     std::int32_t& count) const;
    void ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numAnimalGroups, std::int32_t& numManureTests);
    void ReadAnimalGroups(Globals::FileNumber fileNo, std::int32_t numAnimalGroups);
    void ReadManureTests(Globals::FileNumber fileNo, std::int32_t numManureTests);
    void LoadAnimalGroups(const std::string& farmName);
    void ClearChildrenFromFile(const std::string& farmName) const;
    double CalcAmountProducedInSeason(const std::string& season) const;
    double SumGroupsInSeason(const std::string& season) const;
    double SumGroupsAnnualProduction() const;

    const CFarm* m_farm = nullptr;
    std::string m_ManureStoreName;
    std::string m_StorageType = "Pit";
    std::string m_ManureType = "Dry";
    double m_Capacity = 0;
    double m_TopSurfaceArea = 0;  // square feet
    std::int32_t m_CleanOutFrequency = 1;
    std::int32_t m_StartingManurePct = 0;
    std::string m_StartingManureSeason = "Spring";
    // True: the starting level holds before the starting season.
    bool m_BeforeSeason = false;
    double m_FeedlotArea = 0;  // square feet
    double m_FeedlotPctPaved = 0;
    double m_FeedlotRunoff = 0;  // storage units a year
    double m_Precip = 0;         // inches a year
    double m_Evap = 0;           // inches a year
    double m_NPE = 0;            // storage units a year
    double m_AmtToSell = 0;
    double m_AmtToBuy = 0;
    std::string m_PurchasedManureAnimalType = "Poultry";
    double m_AlumPRatio = 0;
    AnimalGroupList m_AnimalGroups;
    ManureTestList m_ManureTests;
    // The animal-type mix as worked out in the recalculation that runs, whose
    // number it keeps (0: none).
    struct AnimalTypeMix {
        std::uint64_t recalc = 0;
        std::vector<std::string> types;
        std::vector<double> fractions;
    };
    mutable AnimalTypeMix m_mix;
};
