#pragma once

#include "ManureCalcType.h"
#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>

// The values of one animal group in the order its data setter takes them:
// name, animal, number of animals, percent confined, the Spring, Summer,
// Fall and Winter percent, wastewater (gallons per animal per day), number
// of cycles, average weight, production factor and annual production.
struct AnimalGroupData {
    std::string name;
    std::string animal;
    std::int32_t numAnimals = 0;
    double percentConfined = 0;
    double springPct = 0;
    double summerPct = 0;
    double fallPct = 0;
    double winterPct = 0;
    double wasteWater = 0;
    double numCycles = 0;
    double avgWeight = 0;
    double prodFactor = 0;
    double annualProduction = 0;
};

// One group of animals of one kind whose manure goes into one manure
// storage. It computes the group's yearly manure production in the units
// of the storage's manure type (tons a year for dry manure, kgal a year for
// liquid manure) and the share of it produced in one season. The storage
// owns the group and passes its manure type to the calculations.
class CAnimalGroup {
public:
    // Confined number = percent confined / 100 x number of animals, rounded
    // to a whole number (halves to even).
    void GetConfinedLiveStockData(std::string& animal, std::int32_t& confinedNum, double& percentConfined) const;
    void GetLiveStockData(std::string& animal, std::int32_t& numAnimals) const;
    const std::string& GetName() const { return m_AnimalGroupName; }
    void SetSummaryData(const std::string& name, const std::string& animal, std::int32_t numAnimals,
                        double percentConfined, double springPct, double summerPct, double fallPct, double winterPct);
    // Every field but the annual production.
    void SetData(const AnimalGroupData& data);
    ManureCalcType GetCalcType(const std::string& manureType) const;
    // Both parts of the liquid formula whatever the manure type; the total
    // becomes the annual production.
    void CalcLiquidManureComponents(double& wasteWaterPart, double& animalPart, double& total);
    // The annual production for the storage's manure type, worked out from
    // the group's numbers and factors as they are now; nothing is kept.
    double AnnualManureProduction(const std::string& manureType) const;
    // Computes, keeps and returns the annual production for the storage's
    // manure type; a failure leaves the kept production as it was.
    double CalcManureProduction(const std::string& manureType);
    AnimalGroupData GetData() const;
    void SetSolidManureProdData(double avgWeight, double prodFactor, double annualProduction);
    void SetLiquidManureProdData(double avgWeight, double prodFactor, double wasteWater, double annualProduction);
    void GetManureProductionData(double& avgWeight, double& prodFactor, double& numCycles,
                                 double& annualProduction) const;
    void SetPoultryManureProdData(double numCycles, double prodFactor, double annualProduction);
    // The manures database's default analysis of the animal and manure type;
    // none gives four zeros and an empty units text.
    void GetDefaultManureTest(const std::string& manureType, double& tkn, double& nh4, double& p2o5, double& k2o,
                              std::string& units) const;
    // The production last kept (computed, set or read from a file); the
    // editor shows it. Figures of the plan use AnnualManureProduction.
    double GetAnnualManureProduction() const { return m_AnnualProduction; }
    std::string GetAnimalType() const;
    // The season's percent of the annual production for the storage's
    // manure type, worked out from the group as it is now.
    double CalcAmountProducedInSeason(const std::string& season, const std::string& manureType) const;
    // Every field, the annual production included.
    void SetProperties(const AnimalGroupData& data);
    std::unique_ptr<CAnimalGroup> Clone() const;
    double GetWasteWater() const { return m_WasteWaterGalPerDay; }
    // The group's AnimalGroupTbl row in the farm database, keyed by farm,
    // storage and group name; the stored annual production is taken as it
    // is. Saving edits the row or adds one.
    void LoadFromFile(const std::string& farmName, const std::string& storageName, const std::string& animalGroupName);
    void SaveToFile(const std::string& farmName, const std::string& storageName) const;
    // The "Animal Group record" of the plan file.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);
    const std::string& GetAnimal() const { return m_Animal; }
    // Gallons per animal per day by animal type: Swine 0.054, Dairy 6.0,
    // any other 0.
    void SetWasteWaterAmtToDefault();

    static constexpr std::int32_t kRecordVersion = 1;

private:
    double CalcNonPoultryLiquidProduction() const;
    double CalcWasteWater() const;
    double CalcAnimalLiquidProduction() const;
    double CalcNonPoultrySolidProduction() const;
    double CalcPoultryProduction() const;

    std::string m_AnimalGroupName;
    std::string m_Animal;
    double m_WasteWaterGalPerDay = 0;  // gallons per animal per day
    double m_NumCycles = 0;            // flocks per year (poultry)
    std::int32_t m_NumAnimals = 0;
    double m_PercentConfined = 0;
    double m_SpringPercentManure = 0;
    double m_SummerPercentManure = 0;
    double m_FallPercentManure = 0;
    double m_WinterPercentManure = 0;
    double m_AvgWeight = 0;  // pounds per animal
    // lb/day per 1000 lb (dry), gal/yr per lb (liquid), tons or kgal per
    // cycle per 1000 birds (poultry)
    double m_ProdFactor = 0;
    double m_AnnualProduction = 0;
};
