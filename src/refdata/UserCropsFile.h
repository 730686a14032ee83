#pragma once

#include "core/TextFiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The planner's own (specialty) crops: name, yield units and P2O5 removal
// multiplier, kept in "UserCrops2.txt" of the data folder. A user-defined
// crop takes precedence over the values database in crop look-ups.
class CUserCropsFile {
public:
    // Reads "UserCrops2.txt"; an older "UserCrops.txt" is then merged, the
    // list saved and the older file deleted. The list changes only when all
    // of it succeeded.
    void LoadFromFile();
    // Reads "UserCrops2.txt" in place of the list.
    void LoadFromNewFile();
    // Adds each crop of "UserCrops.txt" not yet listed, with multiplier 0.
    void AddCropsFromOldFile();
    // Reads "UserCrops.txt" in place of the list (file version 0).
    void LoadFromOldFile();
    // Appends a crop; a name already listed, or a name or unit the file
    // cannot hold, is an error.
    void AddCropToList(const std::string& cropName, const std::string& units, double pRemMult);
    // Index of the crop (exact name), -1 when absent.
    std::int32_t FindCrop(const std::string& cropName) const;
    // Rewrites "UserCrops2.txt"; a failed save leaves the old file.
    void SaveToFile() const;
    bool IsUserDefined(const std::string& cropName) const;
    // The names in list order (a list of count items).
    void GetUserDefinedCrops(std::vector<std::string>& cropNames, std::int32_t& count) const;
    double GetPRemMult(const std::string& cropName) const;
    std::string GetUnits(const std::string& cropName) const;
    // Removes the crop; later crops move up one place.
    void RemoveCrop(const std::string& cropName);
    void DeleteAll();
    // Adds the crops of a list file: a count line, then that many lines of
    // name, TAB, units, TAB, multiplier.
    void LoadVeggies(const std::string& fileName);

    static constexpr const char* kFileName = "UserCrops2.txt";
    static constexpr const char* kOldFileName = "UserCrops.txt";

private:
    void LoadFromOldFileFormat(Globals::FileNumber fileNo);
    std::string GetNextDataLine(Globals::FileNumber fileNo) const;
    void ExtractCropAndUnitsAndPRemMultFromLine(const std::string& line, std::string& cropName, std::string& units,
                                                double& pRemMult) const;
    void ExtractCropAndUnitsFromLine(const std::string& line, std::string& cropName, std::string& units) const;
    void RemoveItemFromCropAndUnitsLists(std::int32_t index);

    std::vector<std::string> m_cropNames;
    std::vector<std::string> m_cropUnits;
    std::vector<double> m_pRemMults;
    std::int16_t m_fileVersion = 0;
};

namespace Globals {

// The run's user-defined crops.
extern std::unique_ptr<CUserCropsFile> g_userCrops;

// Whether the crop is one of the run's user-defined crops (none when they
// are not loaded).
inline bool IsUserDefinedCrop(const std::string& cropName) {
    return g_userCrops != nullptr && g_userCrops->IsUserDefined(cropName);
}

}  // namespace Globals
