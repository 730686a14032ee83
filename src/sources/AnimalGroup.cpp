/*
 * Holds one animal group of a plan and computes its yearly and seasonal manure output. The group's
 * values are its animal, head count, percent confined, seasonal manure shares, average weight,
 * production factor, cycles and wastewater. GetCalcType chooses one of three formulas from the
 * animal and the manure type. AnnualManureProduction applies that formula without changing the
 * group, while CalcManureProduction and CalcLiquidManureComponents also store the result in
 * m_AnnualProduction. GetData, SetData and SetProperties move the values as an AnimalGroupData,
 * Clone copies through them, and SaveToText and LoadFromText write and read the same values in one
 * fixed order.
 */
#include "AnimalGroup.h"

#include "FiniteResult.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/Values.h"

using Globals::g_logFile;
using TextFormat::NumberToText;
using TextFormat::TextToDouble;

namespace {

// A line of 30 "#" characters, written above and below the record heading.
const std::string kBanner(30, '#');

}  // namespace

void CAnimalGroup::GetConfinedLiveStockData(std::string& animal, std::int32_t& confinedNum,
                                            double& percentConfined) const {
    try {
        // Only the confined share of the head count is counted. For example, 40 percent of 25
        // animals gives 10.
        const std::int32_t confined = TextFormat::ToLong(m_PercentConfined / 100 * m_NumAnimals);
        animal = m_Animal;
        confinedNum = confined;
        percentConfined = m_PercentConfined;
    } catch (...) {
        Rethrow("CAnimalGroup.GetConfinedLiveStockData",
                "There was a problem calculating the number of confined animals for " + m_AnimalGroupName,
                {"m_AnimalGroupName", m_AnimalGroupName, "m_NumAnimals", m_NumAnimals, "m_PercentConfined",
                 m_PercentConfined});
    }
}

void CAnimalGroup::GetLiveStockData(std::string& animal, std::int32_t& numAnimals) const {
    animal = m_Animal;
    numAnimals = m_NumAnimals;
}

void CAnimalGroup::SetSummaryData(const std::string& name, const std::string& animal, std::int32_t numAnimals,
                                  double percentConfined, double springPct, double summerPct, double fallPct,
                                  double winterPct) {
    // Names are single-line values of the plan file.
    m_AnimalGroupName = Globals::ReplaceLineBreaksWithSpaces(name);
    // The animal text is also the key for the calc-type, manure-test and animal-type lookups, so
    // it is stored on one line like the name.
    m_Animal = Globals::ReplaceLineBreaksWithSpaces(animal);
    m_NumAnimals = numAnimals;
    m_PercentConfined = percentConfined;
    m_SpringPercentManure = springPct;
    m_SummerPercentManure = summerPct;
    m_FallPercentManure = fallPct;
    m_WinterPercentManure = winterPct;
}

// SetData copies every value except annualProduction. SetProperties adds that value afterwards.
void CAnimalGroup::SetData(const AnimalGroupData& data) {
    SetSummaryData(data.name, data.animal, data.numAnimals, data.percentConfined, data.springPct, data.summerPct,
                   data.fallPct, data.winterPct);
    m_WasteWaterGalPerDay = data.wasteWater;
    m_NumCycles = data.numCycles;
    m_AvgWeight = data.avgWeight;
    m_ProdFactor = data.prodFactor;
}

ManureCalcType CAnimalGroup::GetCalcType(const std::string& manureType) const {
    try {
        return Globals::GetCalcType(m_Animal, manureType);
    } catch (...) {
        Rethrow("CAnimalGroup.GetCalcType",
                "There was an unexpected problem deciding how to calculate manure production for " + m_AnimalGroupName,
                {"manureType", manureType, "m_AnimalGroupName", m_AnimalGroupName});
    }
}

void CAnimalGroup::CalcLiquidManureComponents(double& wasteWaterPart, double& animalPart, double& total) {
    try {
        // The wastewater part counts every animal, and the animal part counts only the confined
        // ones. The sum of the two is stored as the annual production and is also returned in
        // total.
        const double wasteWater = CalcWasteWater();
        const double animals = CalcAnimalLiquidProduction();
        const double sum = FiniteResult(animals + wasteWater, "CAnimalGroup.CalcLiquidManureComponents");
        m_AnnualProduction = sum;
        wasteWaterPart = wasteWater;
        animalPart = animals;
        total = sum;
    } catch (...) {
        Rethrow("CAnimalGroup.CalcLiquidManureComponents",
                "There was an unexpected problem calculating the liquid manure production");
    }
}

double CAnimalGroup::AnnualManureProduction(const std::string& manureType) const {
    try {
        // Both poultry kinds share one formula. Any value not listed falls through to a result of
        // 0.
        switch (GetCalcType(manureType)) {
            case kNonPoultryLiquid:
                return CalcNonPoultryLiquidProduction();
            case kNonPoultryDry:
                return CalcNonPoultrySolidProduction();
            case kPoultryLiquid:
            case kPoultryDry:
                return CalcPoultryProduction();
        }
        return 0;
    } catch (...) {
        Rethrow("CAnimalGroup.AnnualManureProduction",
                "There was an unexpected problem calculating the manure production for " + m_AnimalGroupName,
                {"m_AnimalGroupName", m_AnimalGroupName, "manureType", manureType});
    }
}

double CAnimalGroup::CalcManureProduction(const std::string& manureType) {
    try {
        // Unlike AnnualManureProduction, this keeps the result in m_AnnualProduction, where
        // GetData, GetManureProductionData and SaveToText pick it up.
        const double production = AnnualManureProduction(manureType);
        m_AnnualProduction = production;
        return production;
    } catch (...) {
        Rethrow("CAnimalGroup.CalcManureProduction",
                "There was an unexpected problem calculating the manure production for " + m_AnimalGroupName,
                {"m_AnimalGroupName", m_AnimalGroupName, "manureType", manureType});
    }
}

// The order of the values follows the members of AnimalGroupData, so it must change whenever that
// struct changes.
AnimalGroupData CAnimalGroup::GetData() const {
    return {m_AnimalGroupName,     m_Animal,
            m_NumAnimals,          m_PercentConfined,
            m_SpringPercentManure, m_SummerPercentManure,
            m_FallPercentManure,   m_WinterPercentManure,
            m_WasteWaterGalPerDay, m_NumCycles,
            m_AvgWeight,           m_ProdFactor,
            m_AnnualProduction};
}

void CAnimalGroup::SetSolidManureProdData(double avgWeight, double prodFactor, double annualProduction) {
    m_AvgWeight = avgWeight;
    m_ProdFactor = prodFactor;
    m_AnnualProduction = annualProduction;
}

void CAnimalGroup::SetLiquidManureProdData(double avgWeight, double prodFactor, double wasteWater,
                                           double annualProduction) {
    m_AvgWeight = avgWeight;
    m_ProdFactor = prodFactor;
    m_WasteWaterGalPerDay = wasteWater;
    m_AnnualProduction = annualProduction;
}

void CAnimalGroup::GetManureProductionData(double& avgWeight, double& prodFactor, double& numCycles,
                                           double& annualProduction) const {
    avgWeight = m_AvgWeight;
    prodFactor = m_ProdFactor;
    numCycles = m_NumCycles;
    annualProduction = m_AnnualProduction;
}

// This leaves the average weight unchanged, since the poultry formula does not use it.
void CAnimalGroup::SetPoultryManureProdData(double numCycles, double prodFactor, double annualProduction) {
    m_NumCycles = numCycles;
    m_ProdFactor = prodFactor;
    m_AnnualProduction = annualProduction;
}

void CAnimalGroup::GetDefaultManureTest(const std::string& manureType, double& tkn, double& nh4, double& p2o5,
                                        double& k2o, std::string& units) const {
    try {
        // The defaults are looked up by the animal and the manure type, not by the group name.
        Values::GetManureTest(m_Animal, manureType, tkn, nh4, p2o5, k2o, units);
    } catch (...) {
        Rethrow("CAnimalGroup.GetDefaultManureTest",
                "There was an unexpected problem looking up the default manure test for " + m_AnimalGroupName,
                {"manureType", manureType, "m_Animal", m_Animal, "m_AnimalGroupName", m_AnimalGroupName});
    }
}

std::string CAnimalGroup::GetAnimalType() const {
    try {
        return Values::GetAnimalType(m_Animal);
    } catch (...) {
        Rethrow("CAnimalGroup.GetAnimalType",
                "There was an unexpected problem looking up the animal type for " + m_AnimalGroupName,
                {"m_Animal", m_Animal, "m_AnimalGroupName", m_AnimalGroupName});
    }
}

double CAnimalGroup::CalcAmountProducedInSeason(const std::string& season, const std::string& manureType) const {
    constexpr const char* kProc = "CAnimalGroup.CalcAmountProducedInSeason";
    try {
        double percent = 0;
        // Season names must match exactly, including capitals. Any other text raises an error that
        // the catch below reports together with the season.
        if (season == "Spring") {
            percent = m_SpringPercentManure;
        } else if (season == "Summer") {
            percent = m_SummerPercentManure;
        } else if (season == "Fall") {
            percent = m_FallPercentManure;
        } else if (season == "Winter") {
            percent = m_WinterPercentManure;
        } else {
            g_logFile.RaiseRunTimeError(kProc, season + " is not a valid season.");
        }
        // Example: a Summer share of 30 with an annual production of 200 gives 0.3 × 200 = 60.
        return FiniteResult(percent / 100 * AnnualManureProduction(manureType), kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating manure production",
                {"m_AnimalGroupName", m_AnimalGroupName, "season", season, "manureType", manureType});
    }
}

void CAnimalGroup::SetProperties(const AnimalGroupData& data) {
    SetData(data);
    // SetData leaves the annual production alone, so it is taken from the data here. This lets
    // Clone copy a stored result without computing it again.
    m_AnnualProduction = data.annualProduction;
}

std::unique_ptr<CAnimalGroup> CAnimalGroup::Clone() const {
    try {
        auto copy = std::make_unique<CAnimalGroup>();
        // The copy goes through GetData and SetProperties, so it gets every value,
        // annualProduction included.
        copy->SetProperties(GetData());
        return copy;
    } catch (...) {
        Rethrow("CAnimalGroup.Clone", "There was a problem cloning an animal group object",
                {"m_animalGroupName", m_AnimalGroupName});
    }
}

void CAnimalGroup::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Animal Group record");
        Globals::WriteLine(fileNo, kBanner);
        // LoadFromText reads the version value first and then the values in exactly this order. A
        // value added or moved here must be added or moved there as well.
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "animalGroupName: ", m_AnimalGroupName);
        Globals::WriteValueLine(fileNo, "Animal: ", m_Animal);
        Globals::WriteValueLine(fileNo, "wasteWaterGalPerDay: ", NumberToText(m_WasteWaterGalPerDay));
        Globals::WriteValueLine(fileNo, "numCycles: ", NumberToText(m_NumCycles));
        // The head count is an integer and is written without NumberToText. LoadFromText reads it
        // back with TextToLong.
        Globals::WriteValueLine(fileNo, "numAnimals: ", std::to_string(m_NumAnimals));
        Globals::WriteValueLine(fileNo, "PercentConfined: ", NumberToText(m_PercentConfined));
        Globals::WriteValueLine(fileNo, "SpringPercentManure: ", NumberToText(m_SpringPercentManure));
        Globals::WriteValueLine(fileNo, "SummerPercentManure: ", NumberToText(m_SummerPercentManure));
        Globals::WriteValueLine(fileNo, "FallPercentManure: ", NumberToText(m_FallPercentManure));
        Globals::WriteValueLine(fileNo, "WinterPercentManure: ", NumberToText(m_WinterPercentManure));
        Globals::WriteValueLine(fileNo, "AvgWeight: ", NumberToText(m_AvgWeight));
        Globals::WriteValueLine(fileNo, "prodFactor: ", NumberToText(m_ProdFactor));
        Globals::WriteValueLine(fileNo, "annualProduction: ", NumberToText(m_AnnualProduction));
    } catch (...) {
        Rethrow("CAnimalGroup.SaveToText", "Failed saving an animal group to file",
                {"m_animalGroupName", m_AnimalGroupName, "m_Animal", m_Animal});
    }
}

void CAnimalGroup::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // Every version holds the same values; the version is not used.
        Globals::NextTextFileVal(fileNo);
        m_AnimalGroupName = Globals::NextTextFileVal(fileNo);
        m_Animal = Globals::NextTextFileVal(fileNo);
        m_WasteWaterGalPerDay = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NumCycles = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NumAnimals = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        m_PercentConfined = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_SpringPercentManure = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_SummerPercentManure = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_FallPercentManure = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_WinterPercentManure = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AvgWeight = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_ProdFactor = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AnnualProduction = TextToDouble(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CAnimalGroup.LoadFromText", "Faled loading an animal group from file");
    }
}

void CAnimalGroup::SetWasteWaterAmtToDefault() {
    try {
        // The default depends on the animal type from the lookup, not on the animal text: Swine
        // gets 0.054, Dairy gets 6.0, and every other type gets 0.
        const std::string animalType = GetAnimalType();
        if (animalType == "Swine") {
            m_WasteWaterGalPerDay = 0.054;
        } else if (animalType == "Dairy") {
            m_WasteWaterGalPerDay = 6.0;
        } else {
            m_WasteWaterGalPerDay = 0;
        }
    } catch (...) {
        Rethrow("CAnimalGroup.SetWasteWaterAmtToDefault",
                "There was an unexpected problem setting the default wastewater for " + m_AnimalGroupName,
                {"m_Animal", m_Animal, "m_AnimalGroupName", m_AnimalGroupName});
    }
}

double CAnimalGroup::CalcNonPoultryLiquidProduction() const {
    try {
        // This is the same sum that CalcLiquidManureComponents computes, but here it is neither
        // stored nor split into parts.
        const double animalPart = CalcAnimalLiquidProduction();
        const double wasteWaterPart = CalcWasteWater();
        return FiniteResult(animalPart + wasteWaterPart, "CAnimalGroup.CalcNonPoultryLiquidProduction");
    } catch (...) {
        Rethrow("CAnimalGroup.CalcNonPoultryLiquidProduction",
                "There was an unexpected problem calculating the manure production for " + m_AnimalGroupName,
                {"m_AnimalGroupName", m_AnimalGroupName, "m_NumAnimals", m_NumAnimals, "m_PercentConfined",
                 m_PercentConfined, "m_AvgWeight", m_AvgWeight, "m_ProdFactor", m_ProdFactor, "m_WasteWaterGalPerDay",
                 m_WasteWaterGalPerDay});
    }
}

// Every animal of the group counts, confined or not.
double CAnimalGroup::CalcWasteWater() const {
    try {
        // Example: 100 animals at 6.0 gives 100 × 6.0 × 0.365 = 219.
        return FiniteResult(m_NumAnimals * m_WasteWaterGalPerDay * (365.0 / 1000.0), "CAnimalGroup.CalcWasteWater");
    } catch (...) {
        Rethrow("CAnimalGroup.CalcWasteWater",
                "There was an unexpected problem calculating the wastewater contribution to manure production",
                {"m_NumAnimals", m_NumAnimals, "m_WasteWaterGalPerDay", m_WasteWaterGalPerDay, "m_AnimalGroupName",
                 m_AnimalGroupName});
    }
}

double CAnimalGroup::CalcAnimalLiquidProduction() const {
    try {
        // Example: 50 percent of 100 animals, average weight 1000 and factor 2 gives 0.5 × 100 ×
        // 1000 × 2 × 0.001 = 100.
        return FiniteResult(m_PercentConfined / 100 * m_NumAnimals * m_AvgWeight * m_ProdFactor * 0.001,
                            "CAnimalGroup.CalcAnimalLiquidProduction");
    } catch (...) {
        Rethrow("CAnimalGroup.CalcAnimalLiquidProduction",
                "There was an unexpected problem calculating the animal manure component of the annual production",
                {"m_AnimalGroupName", m_AnimalGroupName, "m_NumAnimals", m_NumAnimals, "m_PercentConfined",
                 m_PercentConfined, "m_avgWeight", m_AvgWeight, "m_prodFactor", m_ProdFactor});
    }
}

double CAnimalGroup::CalcNonPoultrySolidProduction() const {
    try {
        // With the same values as the liquid formula, 0.5 × 100 × 1000 × 2 = 100000. Multiplied by
        // 365 and by 0.001 that gives 36500, and divided by 2000 it gives 18.25.
        return FiniteResult(
            m_PercentConfined / 100 * m_NumAnimals * m_AvgWeight * m_ProdFactor * 365 * 0.001 * (1.0 / 2000.0),
            "CAnimalGroup.CalcNonPoultrySolidProduction");
    } catch (...) {
        Rethrow("CAnimalGroup.CalcNonPoultrySolidProduction",
                "There was an unexpected problem calculating the manure production for " + m_AnimalGroupName,
                {"m_NumAnimals", m_NumAnimals, "m_PercentConfined", m_PercentConfined, "m_AvgWeight", m_AvgWeight,
                 "m_ProdFactor", m_ProdFactor});
    }
}

// Poultry: the number of cycles counts, the average weight does not.
double CAnimalGroup::CalcPoultryProduction() const {
    try {
        // Example: 100 percent of 10000 birds, 5 cycles and factor 2 gives 1 × 10000 × 5 × 2 ×
        // 0.001 = 100.
        return FiniteResult(m_PercentConfined / 100 * m_NumAnimals * m_NumCycles * m_ProdFactor * 0.001,
                            "CAnimalGroup.CalcPoultryProduction");
    } catch (...) {
        Rethrow("CAnimalGroup.CalcPoultryProduction",
                "There was an unexpected problem calculating manure production for " + m_AnimalGroupName,
                {"m_NumAnimals", m_NumAnimals, "m_PercentConfined", m_PercentConfined, "m_NumCycles", m_NumCycles,
                 "m_ProdFactor", m_ProdFactor});
    }
}
