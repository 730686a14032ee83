#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The preferences in the order of the file: planner name and address (lines,
// each followed by CR LF), default county and past manure, plan length,
// soil pH, P and K levels, maximum biosolid rate, the default tillages of
// five crop groups and the four farm-summary options. `PrefsData` holds them
// as kept; `EnteredPrefs` as the preferences dialog enters them, the plan
// length and the maximum biosolid rate as typed.
template <typename Length, typename Rate>
struct BasicPrefsData {
    std::string plannerName;
    std::string plannerAddress;
    std::string defaultCounty;
    std::string defaultPastManure;
    Length planLength{};
    double soilpH = 0.0;
    std::string pLevel;
    std::string kLevel;
    Rate maxBiosolid{};
    std::string cornTillage;
    std::string smallGrainTillage;
    std::string alfalfaTillage;
    std::string grassHayTillage;
    std::string otherRowCropTillage;
    bool showSoils = false;
    bool showCrops = false;
    bool showWarnings = false;
    bool showNarratives = false;
};
using PrefsData = BasicPrefsData<std::int32_t, double>;
using EnteredPrefs = BasicPrefsData<std::string, std::string>;

// The planner's defaults for new plans, kept in "UserPrefs.txt" of the data
// folder: planner name and address, default county, past manure, plan
// length, soil pH and P and K levels, maximum biosolid rate, the default
// tillage of five crop groups and the four farm-summary options.
class CPrefsFile {
public:
    PrefsData GetAllPrefs() const { return m_prefs; }
    // Plan length and maximum biosolid rate come as text and are converted;
    // line breaks in the one-line values become blanks. A text that does not
    // convert changes nothing.
    void SetAllPrefs(const EnteredPrefs& entered);
    // Reads "UserPrefs.txt"; the preferences change only when the whole file
    // was read.
    void LoadFromFile();
    // Rewrites "UserPrefs.txt"; a failed save leaves the old file.
    void SaveToFile() const;

    void GetNewPlanDefaults(std::string& plannerName, std::string& plannerAddress, double& soilpH, std::string& pLevel,
                            std::string& kLevel, double& maxBiosolid, std::int32_t& planLength) const;
    std::string GetDefaultCounty() const { return m_prefs.defaultCounty; }
    void GetTillagePrefs(std::string& cornTillage, std::string& smallGrainTillage, std::string& alfalfaTillage,
                         std::string& grassHayTillage) const;
    void GetFarmSummaryPrefs(bool& showSoils, bool& showCrops, bool& showWarnings, bool& showNarratives) const;
    // The tillages as stored.
    std::string GetCornDefaultTillage() const { return m_prefs.cornTillage; }
    std::string GetSmallGrainDefaultTillage() const { return m_prefs.smallGrainTillage; }
    std::string GetAlfalfaDefaultTillage() const { return m_prefs.alfalfaTillage; }
    std::string GetGrassHayDefaultTillage() const { return m_prefs.grassHayTillage; }
    std::string GetOtherRowCropsDefaultTillage() const { return m_prefs.otherRowCropTillage; }
    // The default tillage of a tillage-preference group ("Corn", "Small
    // Grain", "Alfalfa", "Grass Hay", "Other Row Crops", "Fallow");
    // "Minimum" and "Conventional" are given as "Tilled".
    std::string GetDefaultTillage(const std::string& tillagePrefType) const;

    static constexpr const char* kFileName = "UserPrefs.txt";

private:
    class Reader;

    PrefsData m_prefs;
};

namespace Globals {

// The run's preferences.
extern std::unique_ptr<CPrefsFile> g_prefs;

}  // namespace Globals
