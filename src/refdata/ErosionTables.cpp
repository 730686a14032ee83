/*
 * Holds the erosion risk assessment's TC and TM factor tables in file-scope arrays and answers
 * look-ups from them. The load functions read a data file into a local copy, and only on success
 * replace the arrays and set the loaded flag. The look-ups check that flag, so LoadAllTCTables
 * must run before LookupTCFactor and LoadTMFactorTable before LookupTMFactor. Unknown regions,
 * slope classes, crop, rotation and tillage values raise through the log file. Each function hands
 * any failure to Rethrow with its procedure name and the values involved.
 */
#include "ErosionTables.h"

#include "TableFile.h"
#include "core/LogFile.h"
#include "core/SharedState.h"

#include <array>
#include <filesystem>

using Globals::g_logFile;

namespace PIndex {

namespace {

constexpr std::int32_t kNumSlopeClasses = 5;
// One row for each ERARotationType value, kRotUnknown included, matching the 23 data lines of
// TMFactors.txt.
constexpr std::int32_t kNumRotationRows = 23;

using TCTable = std::array<TCFactorPair, kNumSlopeClasses>;
// Columns Tilled, Mixed, No Till.
using TMRow = std::array<double, 3>;

// The tables read at start-up.
TCTable m_tcCoastalPlain{};
TCTable m_tcNorthernPiedmont{};
TCTable m_tcSouthernPiedmont{};
TCTable m_tcMountainAndValley{};
std::array<TMRow, kNumRotationRows> m_tmFactors{};
// Each flag is set only after its whole file was read; the look-ups refuse to read a table before
// then.
bool m_tcLoaded = false;
bool m_tmLoaded = false;

// Indexed by ERATillageType value, so the order here is Tilled, No Till, Mixed. This differs from
// the TMRow column order.
constexpr std::array<const char*, 3> kTillageTexts = {"Tilled", "No Till", "Mixed"};
constexpr std::array<const char*, 3> kCropTypeTexts = {"Crop", "Hay or Pasture", "No Crops"};
// Indexed by ERARotationType value: the 23 texts follow enumerators 0 to 22 in order.
constexpr std::array<const char*, 23> kRotationTexts = {"Corn Silage Continuous",
                                                        "Corn Silage/Small Grain silage",
                                                        "Corn Silage/Small Grain",
                                                        "Corn Grain Continuous",
                                                        "Corn Grain/Small Grain",
                                                        "Corn Grain/Small Grain Silage",
                                                        "Small Grain/Double Crop Soybeans",
                                                        "Full Season Soybeans",
                                                        "Peanuts",
                                                        "Peanuts/Small Grain",
                                                        "Cotton",
                                                        "Cotton/Small Grain",
                                                        "Tobacco",
                                                        "Tobacco/Small Grain",
                                                        "Specialty Crops",
                                                        "Other Row Crops",
                                                        "Hay Legume",
                                                        "Hay Grass",
                                                        "Pasture (< 50% Cover)",
                                                        "Pasture (< 75% Cover)",
                                                        "Pasture (> 75% Cover)",
                                                        "Hay Pasture Establishment",
                                                        "Unknown"};

// Maps the slope class to a row of the region's table and the crop type to one of that row's two
// factors. Slope class "F", any other unknown class and kERANoCrops each fail with a message of
// their own.
double ReadTCFactorTable(const TCTable& table, const std::string& slopeClass, ERACropOrPastureType cropType) {
    constexpr const char* kProc = "PIndex.ReadTCFactorTable";
    std::int32_t tableIndex = -1;
    try {
        // Matching is exact and case-sensitive, so "C" gives row 2 while "c" or " C" is
        // unrecognized.
        static const std::array<const char*, kNumSlopeClasses> kClasses = {"A", "B", "C", "D", "E"};
        for (std::int32_t i = 0; i < kNumSlopeClasses; ++i) {
            if (slopeClass == kClasses[static_cast<std::size_t>(i)]) tableIndex = i;
        }
        if (tableIndex < 0) {
            // "F" gets its own message, raised before the general one is reached.
            if (slopeClass == "F") g_logFile.RaiseRunTimeError(kProc, "There is no TC factor for slope class F");
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized slope class: " + slopeClass);
        }
        const TCFactorPair& pair = table[static_cast<std::size_t>(tableIndex)];
        if (cropType == kERAHayOrPasture) return pair.hayOrPasture;
        if (cropType == kERACrop) return pair.crop;
        g_logFile.RaiseRunTimeError(kProc, "No TC factor for unknown crop types");
    } catch (...) {
        // Any failure reaches Rethrow with the slope class and the row index found, which is -1
        // when no class matched.
        Rethrow(kProc, "Failed reading TC factor", {"slope", slopeClass, "tableIndex", tableIndex});
    }
}

}  // namespace

// Reads five records, one per slope class A to E, each of eight values. Table t takes hayOrPasture
// from value 2t and crop from value 2t+1, so Southern Piedmont (t = 2) uses values 4 and 5.
void LoadAllTCTables() {
    constexpr const char* kProc = "PIndex.LoadAllTCTables";
    std::int32_t recNo = 0;
    try {
        CTableFile file(Globals::DataFilePath("TopographyAndClimateFactors.txt"), kProc);
        std::array<TCTable*, 4> tables = {&m_tcCoastalPlain, &m_tcNorthernPiedmont, &m_tcSouthernPiedmont,
                                          &m_tcMountainAndValley};
        // Reading into a local copy means a file that fails partway leaves the tables and
        // m_tcLoaded as they were.
        std::array<TCTable, 4> loaded{};
        for (recNo = 0; recNo < kNumSlopeClasses; ++recNo) {
            const std::vector<std::string> v = file.ReadValues(8, recNo, kNumSlopeClasses);
            for (std::size_t t = 0; t < loaded.size(); ++t) {
                TCFactorPair& pair = loaded[t][static_cast<std::size_t>(recNo)];
                pair.hayOrPasture = file.ToNumber(v[2 * t]);
                pair.crop = file.ToNumber(v[2 * t + 1]);
            }
        }
        // The pointer array lists the regions in the order of their column pairs in the file.
        for (std::size_t t = 0; t < tables.size(); ++t) *tables[t] = loaded[t];
        m_tcLoaded = true;
    } catch (...) {
        // recNo tells which record was being read when the load failed.
        Rethrow(kProc, "Failed loading TC factor tables", {"recNo", recNo});
    }
}

void LoadTMFactorTable() {
    constexpr const char* kProc = "PIndex.LoadTMFactorTable";
    std::int32_t recNo = 0;
    try {
        CTableFile file(Globals::DataFilePath("TMFactors.txt"), kProc);
        // Uses the same local-copy approach, so a failed read changes neither m_tmFactors nor
        // m_tmLoaded.
        std::array<TMRow, kNumRotationRows> loaded{};
        for (recNo = 0; recNo < kNumRotationRows; ++recNo) {
            const std::vector<std::string> v = file.ReadValues(3, recNo, kNumRotationRows);
            for (std::size_t c = 0; c < 3; ++c) loaded[static_cast<std::size_t>(recNo)][c] = file.ToNumber(v[c]);
        }
        m_tmFactors = loaded;
        m_tmLoaded = true;
    } catch (...) {
        Rethrow(kProc, "Failed loading Tillage Management factor table", {"recNo", recNo});
    }
}

// Region names must match exactly. The region picks the table, and ReadTCFactorTable then picks
// the factor within it.
double LookupTCFactor(const std::string& region, ERACropOrPastureType cropType, const std::string& slopeClass) {
    constexpr const char* kProc = "PIndex.LookupTCFactor";
    try {
        if (!m_tcLoaded) g_logFile.RaiseRunTimeError(kProc, "The TC factor tables have not been loaded");
        if (region == "Coastal Plain") return ReadTCFactorTable(m_tcCoastalPlain, slopeClass, cropType);
        if (region == "Northern Piedmont") return ReadTCFactorTable(m_tcNorthernPiedmont, slopeClass, cropType);
        if (region == "Southern Piedmont") return ReadTCFactorTable(m_tcSouthernPiedmont, slopeClass, cropType);
        if (region == "Mountain and Valley") return ReadTCFactorTable(m_tcMountainAndValley, slopeClass, cropType);
        g_logFile.RaiseRunTimeError(kProc, "Unrecognized erosion region: " + region);
    } catch (...) {
        Rethrow(kProc, "Failed looking up TC factor", {"region", region, "slope", slopeClass});
    }
}

double LookupTMFactor(ERARotationType rotationType, ERATillageType tillageType) {
    constexpr const char* kProc = "PIndex.LookupTMFactor";
    const auto rotation = static_cast<std::int32_t>(rotationType);
    try {
        // Unknown is checked first so that it gets its own message rather than the range message.
        if (rotationType == kRotUnknown) {
            g_logFile.RaiseRunTimeError(kProc, "The rotation type for tillage management factor is indeterminate");
        }
        // Together with the check above, this refuses kRotUnknown and anything outside the enum,
        // so only rows 0 to 21 are ever returned.
        if (rotation < 0 || rotation >= kRotUnknown) {
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized ERA rotation type value: " + std::to_string(rotation));
        }
        // The rotation value is checked before whether the table was loaded, so a bad rotation
        // reports that even before loading.
        if (!m_tmLoaded) g_logFile.RaiseRunTimeError(kProc, "The TM factor table has not been loaded");
        const TMRow& row = m_tmFactors[static_cast<std::size_t>(rotation)];
        // Columns are Tilled, Mixed, No Till. For example, kRotHayGrass (17) with kERAMixed gives
        // m_tmFactors[17][1]. kERANoTill and any other tillage value take column 2.
        if (tillageType == kERATilled) return row[0];
        if (tillageType == kERAMixed) return row[1];
        return row[2];
    } catch (...) {
        Rethrow(kProc, "Failed looking up TM factor",
                {"tillageType", static_cast<std::int32_t>(tillageType), "rotationType", rotation});
    }
}

std::string ERATillageTypeToStr(ERATillageType tillageType) {
    constexpr const char* kProc = "PIndex.ERATillageTypeToStr";
    const auto value = static_cast<std::int32_t>(tillageType);
    try {
        // The range check keeps the index inside the table; for example, value 2 gives "Mixed".
        if (value < 0 || value >= static_cast<std::int32_t>(kTillageTexts.size())) {
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized ERA tillage type enumerated value");
        }
        return kTillageTexts[static_cast<std::size_t>(value)];
    } catch (...) {
        Rethrow(kProc, "Failed converting tillage type to string", {"tillageType", value});
    }
}

std::string ERACropOrPastureTypeToStr(ERACropOrPastureType cropType) {
    constexpr const char* kProc = "PIndex.ERACropOrPastureTypeToStr";
    const auto value = static_cast<std::int32_t>(cropType);
    try {
        // Value 1, for example, gives "Hay or Pasture"; 3 or more raises.
        if (value < 0 || value >= static_cast<std::int32_t>(kCropTypeTexts.size())) {
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized ERA Crop or Pasture Enumerated Type Value");
        }
        return kCropTypeTexts[static_cast<std::size_t>(value)];
    } catch (...) {
        Rethrow(kProc, "Failed converting ERA Crop Or Pasture type value to a string", {"cropType", value});
    }
}

std::string ERARotationTypeToStr(ERARotationType rotationType) {
    constexpr const char* kProc = "PIndex.ERARotationTypeToStr";
    const auto value = static_cast<std::int32_t>(rotationType);
    try {
        // kRotPeanuts (8), for example, gives "Peanuts"; unlike LookupTMFactor, 22 is accepted and
        // gives "Unknown".
        if (value < 0 || value >= static_cast<std::int32_t>(kRotationTexts.size())) {
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized ERA rotation type value: " + std::to_string(value));
        }
        return kRotationTexts[static_cast<std::size_t>(value)];
    } catch (...) {
        Rethrow(kProc, "Failed converting ERA rotation type to string", {"rotationType", value});
    }
}

}  // namespace PIndex
