/*
 * Converts crop names and tillage words held by older files and farm databases to the current
 * ones, and writes and reads a crop's "Crop Record" in a plan text file. SaveToText writes a
 * banner heading, then one labelled line per member in a fixed order. LoadFromText starts at the
 * version value and reads successive values with NextTextFileVal in that same order, so the two
 * methods must change together. The version read decides which trailing values exist. Both methods
 * rethrow any failure through Rethrow with the crop's name and plant date attached.
 */
#include "Crop.h"

#include "core/LogFile.h"
#include "core/TextFormat.h"

#include <array>
#include <string_view>

using TextFormat::BoolToText;
using TextFormat::NumberToText;
using TextFormat::TextToBool;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// A row of 31 '#' characters printed above and below the record heading.
const std::string kBanner(31, '#');

// Compared exactly, so every spelling and space must match what older files hold. A name that
// already ends in ", estab." is not in the list.
constexpr std::array<std::string_view, 13> kHayAndPastureCrops = {"Alfalfa (hay)",
                                                                  "Alfalfa-grass (hay)",
                                                                  "Bermudagrass (hay)",
                                                                  "Bermudagrass pasture",
                                                                  "Fescue grass (hay)",
                                                                  "Fescue grass-Ladino clover (hay)",
                                                                  "Native/unimproved pastures <=25% legume",
                                                                  "Native/unimproved pastures >25% legume",
                                                                  "Orchard grass (hay)",
                                                                  "Orchard grass-Ladino clover (hay)",
                                                                  "Orchard grass/fescue pastures >25% legume",
                                                                  "Orchard grass/fescue pastures<=25% legume",
                                                                  "Red clover-grass (hay)"};

}  // namespace

namespace Globals {

// A linear scan over the thirteen names. Case and spacing must match exactly.
bool IsHayOrPastureCrop(const std::string& cropName) {
    for (const std::string_view name : kHayAndPastureCrops) {
        if (cropName == name) return true;
    }
    return false;
}

// "Alfalfa (hay)" becomes "Alfalfa (hay), estab.". The converted name is not in the list, so
// converting it again leaves it unchanged.
std::string CurrentCropName(const std::string& storedName) {
    // Older versions wrote the perennial crops without their establishment suffix.
    return IsHayOrPastureCrop(storedName) ? storedName + ", estab." : storedName;
}

// Any other tillage word, including an empty one, passes through unchanged.
std::string CurrentTillage(const std::string& storedTillage) {
    return storedTillage == "Minimum" || storedTillage == "Conventional" ? "Tilled" : storedTillage;
}

// "Fallow" is tested first, so it becomes "None" and never reaches the ", estab." rule. Every
// other name goes through CurrentCropName.
std::string CurrentPrevCropName(const std::string& storedName) {
    return storedName == "Fallow" ? "None" : CurrentCropName(storedName);
}

}  // namespace Globals

// Always writes version kRecordVersion (3), so a saved record always carries the removal credit,
// the removal sum and the lime recommendation. The line order here is the order LoadFromText
// reads.
void CCrop::SaveToText(Globals::FileNumber fileNo) const {
    try {
        using Globals::WriteValueLine;
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Crop Record");
        Globals::WriteLine(fileNo, kBanner);
        // The version comes first because LoadFromText reads it before anything else to decide the
        // trailing values.
        WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        WriteValueLine(fileNo, "PlantYear: ", std::to_string(m_PlantYear));
        WriteValueLine(fileNo, "PlantSeason: ", m_PlantSeason);
        WriteValueLine(fileNo, "CropName: ", m_CropName);
        WriteValueLine(fileNo, "Tillage: ", m_Tillage);
        WriteValueLine(fileNo, "HarvestYear: ", std::to_string(m_HarvestYear));
        WriteValueLine(fileNo, "HarvestSeason: ", m_HarvestSeason);
        WriteValueLine(fileNo, "YieldPerAcre: ", NumberToText(m_YieldPerAcre));
        WriteValueLine(fileNo, "Nreq: ", NumberToText(m_Nreq));
        WriteValueLine(fileNo, "Preq: ", NumberToText(m_Preq));
        WriteValueLine(fileNo, "Kreq: ", NumberToText(m_Kreq));
        WriteValueLine(fileNo, "PctLegume: ", NumberToText(m_PctLegume));
        WriteValueLine(fileNo, "Nbal: ", NumberToText(m_Nbal));
        WriteValueLine(fileNo, "Pbal: ", NumberToText(m_Pbal));
        WriteValueLine(fileNo, "Kbal: ", NumberToText(m_Kbal));
        WriteValueLine(fileNo, "LegumeValue: ", NumberToText(m_LegumeValue));
        WriteValueLine(fileNo, "NbalAfterCom: ", NumberToText(m_NbalAfterCom));
        WriteValueLine(fileNo, "PbalAfterCom: ", NumberToText(m_PbalAfterCom));
        WriteValueLine(fileNo, "KbalAfterCom: ", NumberToText(m_KbalAfterCom));
        WriteValueLine(fileNo, "legumeCredit: ", NumberToText(m_legumeCredit));
        WriteValueLine(fileNo, "residualNCredit: ", NumberToText(m_residualNCredit));
        WriteValueLine(fileNo, "tillageRequired: ", BoolToText(m_tillageRequired));
        WriteValueLine(fileNo, "P2O5RemovalCredit: ", NumberToText(m_P2O5RemovalCredit));
        WriteValueLine(fileNo, "P2O5RemovalSum: ", NumberToText(m_P2O5RemovalSum));
        WriteValueLine(fileNo, "LimeRec: ", NumberToText(m_LimeRec));
    } catch (...) {
        // Any exception is rethrown with the crop's name and plant date, so the log shows which
        // record failed.
        Rethrow("CCrop.SaveToText", "Failed saving a crop to file",
                {"m_CropName", m_CropName, "m_PlantYear", m_PlantYear, "m_PlantSeason", m_PlantSeason});
    }
}

// Reads the members in SaveToText's order. The name and tillage are converted to today's words
// after they are read.
void CCrop::LoadFromText(Globals::FileNumber fileNo) {
    try {
        using Globals::NextTextFileVal;
        const std::int32_t version = TextToLong(NextTextFileVal(fileNo));
        m_PlantYear = TextToLong(NextTextFileVal(fileNo));
        m_PlantSeason = NextTextFileVal(fileNo);
        m_CropName = NextTextFileVal(fileNo);
        m_Tillage = NextTextFileVal(fileNo);
        m_HarvestYear = TextToLong(NextTextFileVal(fileNo));
        m_HarvestSeason = NextTextFileVal(fileNo);
        // The fourteen doubles from YieldPerAcre through residualNCredit, in the order SaveToText
        // writes them. Adding, removing or reordering one shifts every later value.
        for (double* value :
             {&m_YieldPerAcre, &m_Nreq, &m_Preq, &m_Kreq, &m_PctLegume, &m_Nbal, &m_Pbal, &m_Kbal, &m_LegumeValue,
              &m_NbalAfterCom, &m_PbalAfterCom, &m_KbalAfterCom, &m_legumeCredit, &m_residualNCredit}) {
            *value = TextToDouble(NextTextFileVal(fileNo));
        }
        m_tillageRequired = TextToBool(NextTextFileVal(fileNo));
        // The name is converted before the version branch, so a record below version 2 calls
        // CalcP2O5RemovalCredit with the converted name already in m_CropName.
        m_CropName = Globals::CurrentCropName(m_CropName);
        // Records below version 2 hold no removal values: the credit is computed and the running
        // sum starts at 0.
        if (version < 2) {
            CalcP2O5RemovalCredit();
            m_P2O5RemovalSum = 0;
        } else {
            m_P2O5RemovalCredit = TextToDouble(NextTextFileVal(fileNo));
            m_P2O5RemovalSum = TextToDouble(NextTextFileVal(fileNo));
        }
        // Records below version 3 hold no lime line, so the lime recommendation is 0 until it is
        // set again.
        m_LimeRec = version < 3 ? 0 : TextToDouble(NextTextFileVal(fileNo));
        // The tillage is converted after all reads, so "Minimum" or "Conventional" from any
        // version is stored as "Tilled".
        m_Tillage = Globals::CurrentTillage(m_Tillage);
    } catch (...) {
        Rethrow("CCrop.LoadFromText", "Failed loading a crop from file",
                {"m_CropName", m_CropName, "m_PlantYear", m_PlantYear, "m_PlantSeason", m_PlantSeason});
    }
}
