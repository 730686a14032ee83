#pragma once

#include <cstdint>
#include <string>

// PIndex: the code sets of the phosphorus index and their texts. Each code
// is a whole number; a number outside its set is refused by the conversions
// and look-ups that take it.
namespace PIndex {

// Conservation practice of a field: 0 to 2 describe crop land, 3 to 5
// pasture. The plan file holds it as its keyword.
enum ConservationPractice : std::int32_t {
    kNoPractices = 0,
    kContourOrStripOrConTillage = 1,
    kTwoOrMoreContourStripConTillage = 2,
    kLT50pctGroundCoverOrHeavilyGrazed = 3,
    k50To75pctGroundCoverNotHeavilyGrazed = 4,
    kGT75pctGroundCoverLightlyGrazed = 5
};

// A single crop has 0, 1, 3, 4 or 5; 2 belongs only to a field's year.
enum PIndexCropCategory : std::int32_t {
    kPICatRowCrops = 0,
    kPICatSmallGrains = 1,
    kPICatRowCropSmallGrainRotation = 2,
    kPICatPasture = 3,
    kPICatHay = 4,
    kPICatFallow = 5
};

enum PIndexFertilizerType : std::int32_t {
    kFertDairyOrBeef = 0,
    kFertPoultryNoAlum = 1,
    kFertLowAlumPoultry = 2,
    kFertHighAlumPoultry = 3,
    kFertInorganic = 4,
    kFertBPRBiosolid = 5,
    kFertNonBPRBiosolid = 6,
    kFertOther = 7
};

enum LandUseCategory : std::int32_t { kLandUsePastureHayland = 0, kLandUseContinuousNoTill = 1, kLandUseOther = 2 };

enum PIScreenCategory : std::int32_t { kScreenNBased = 0, kScreenCalcPIndex = 1, kScreenNoPApps = 2 };

// The conservation practices of a field's crop land.
struct CropConservationPractices {
    bool contour = false;
    bool strip = false;
    bool terrace = false;
    bool tillage = false;
};

// "No_Practices", "Contour_or_Strip_Or_ConTillage", ...; other values fail.
std::string ConservationPracticeToStr(ConservationPractice conPractices);
// The keyword back to its value (exact); other texts fail.
ConservationPractice StrToConservationPractice(const std::string& comPracticeStr);
std::string LandUseCategoryToStr(LandUseCategory landUse);
std::string PIndexFertilizerTypeToStr(PIndexFertilizerType fertType);
std::string PIndexCropCategoryToStr(PIndexCropCategory cropCat);
// Never fails: other values give "Unknown PI screening category".
std::string PIScreenCategoryToStr(PIScreenCategory category);

// Text form of the flags: "None", or the names of the set flags in the order
// Contour, Strip, Terrace, Tillage joined by ":".
CropConservationPractices ReadCropConservationPracticeString(const std::string& practiceStr);
std::string BuildCropConservationPracticeString(const CropConservationPractices& practices);
// No flag gives 0, one flag 1, two or more 2. Never fails.
ConservationPractice ConservationPracticeFromFlags(const CropConservationPractices& practices);

}  // namespace PIndex
