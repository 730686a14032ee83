#pragma once

#include <cstdint>
#include <string>

// PIndex: the tables and code sets of the erosion risk assessment. The
// topography-and-climate (TC) factors by erosion region, slope class and
// crop type, and the tillage-management (TM) factors by rotation and tillage
// type, are read from the data folder at start-up and only read afterwards.
namespace PIndex {

enum ERATillageType : std::int32_t { kERATilled = 0, kERANoTill = 1, kERAMixed = 2 };

enum ERACropOrPastureType : std::int32_t { kERACrop = 0, kERAHayOrPasture = 1, kERANoCrops = 2 };

enum ERARotationType : std::int32_t {
    kRotCornSilageContinuous = 0,
    kRotCornSilageSmallGrainSilage = 1,
    kRotCornSilageSmallGrain = 2,
    kRotCornGrainContinuous = 3,
    kRotCornGrainSmallGrain = 4,
    kRotCornGrainSmallGrainSilage = 5,
    kRotSmallGrainDoubleCropSoybeans = 6,
    kRotFullSeasonSoybeans = 7,
    kRotPeanuts = 8,
    kRotPeanutsSmallGrain = 9,
    kRotCotton = 10,
    kRotCottonSmallGrain = 11,
    kRotTobacco = 12,
    kRotTobaccoSmallGrain = 13,
    kRotSpecialtyCrops = 14,
    kRotOtherRowCrops = 15,
    kRotHayLegume = 16,
    kRotHayGrass = 17,
    kRotPastureLT50pctCover = 18,
    kRotPastureLT75pctCover = 19,
    kRotPastureGT75pctCover = 20,
    kRotHayPastureEstablishment = 21,
    kRotUnknown = 22
};

// TC factors of one slope class.
struct TCFactorPair {
    double hayOrPasture = 0;
    double crop = 0;
};

// Reads "TopographyAndClimateFactors.txt": five data lines (slope classes A
// to E) of eight TAB-separated values, the hay-or-pasture and crop factors
// of "Coastal Plain", "Northern Piedmont", "Southern Piedmont" and
// "Mountain and Valley". The tables change only when the file was read.
void LoadAllTCTables();
// Reads "TMFactors.txt": 23 data lines (rotation types 0 to 22) of three
// values, for tillage types Tilled, Mixed and No Till.
void LoadTMFactorTable();

// The TC factor of an erosion region, crop type (0 crop, 1 hay or pasture)
// and slope class ("A" to "E").
double LookupTCFactor(const std::string& region, ERACropOrPastureType cropType, const std::string& slopeClass);
// The TM factor of a rotation type (0 to 21; 22 "Unknown" fails) and tillage
// type (0 Tilled, 2 Mixed, any other No Till).
double LookupTMFactor(ERARotationType rotationType, ERATillageType tillageType);

std::string ERATillageTypeToStr(ERATillageType tillageType);
std::string ERACropOrPastureTypeToStr(ERACropOrPastureType cropType);
std::string ERARotationTypeToStr(ERARotationType rotationType);

}  // namespace PIndex
