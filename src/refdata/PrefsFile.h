#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The planner's defaults for new plans, kept in "UserPrefs.txt" of the data
// folder: planner name and address, default county, past manure, plan
// length, soil pH and P and K levels, maximum biosolid rate, the default
// tillage of five crop groups and the four farm-summary options.
class CPrefsFile {
public:
    void GetAllPrefs(std::string& plannerName, std::string& plannerAddress, std::string& defaultCounty,
                     std::string& defaultPastManure, std::int32_t& planLength, double& soilpH, std::string& pLevel,
                     std::string& kLevel, double& maxBiosolid, std::string& cornTillage, std::string& smallGrainTillage,
                     std::string& alfalfaTillage, std::string& grassHayTillage, std::string& otherRowCropTillage,
                     bool& showSoils, bool& showCrops, bool& showWarnings, bool& showNarratives) const;
    // Plan length and maximum biosolid rate come as text and are converted;
    // line breaks in the one-line values become blanks.
    void SetAllPrefs(const std::string& plannerName, const std::string& plannerAddress,
                     const std::string& defaultCounty, const std::string& defaultPastManure,
                     const std::string& planLength, double soilpH, const std::string& pLevel, const std::string& kLevel,
                     const std::string& maxBiosolid, const std::string& cornTillage,
                     const std::string& smallGrainTillage, const std::string& alfalfaTillage,
                     const std::string& grassHayTillage, const std::string& otherRowCropTillage, bool showSoils,
                     bool showCrops, bool showWarnings, bool showNarratives);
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
    struct Prefs {
        std::string plannerName;
        std::string plannerAddress;  // lines, each followed by CR LF
        std::string defaultCounty;
        std::string defaultPastManure;
        std::int32_t planLength = 0;
        double soilpH = 0.0;
        std::string pLevel;
        std::string kLevel;
        double maxBiosolid = 0.0;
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
    class Reader;

    Prefs m_prefs;
};

namespace Globals {

// The run's preferences.
extern std::unique_ptr<CPrefsFile> g_prefs;

}  // namespace Globals
