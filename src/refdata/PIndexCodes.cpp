/*
 * Converts the phosphorus-index code values to and from their texts, and maps the four crop-land
 * practice flags to a coded string and to a practice code. Each enum value is a position in a
 * fixed text array, so its text is the array entry at that number; InSet checks the number against
 * the array size before any indexing. The converters that can fail report through the log file's
 * RaiseRunTimeError, and their catch blocks then call Rethrow with the procedure name and input.
 * PIScreenCategoryToStr instead returns a fallback text. BuildCropConservationPracticeString
 * writes the ":"-joined form that ReadCropConservationPracticeString splits.
 */
#include "PIndexCodes.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"

#include <array>
#include <vector>

using Globals::g_logFile;

namespace PIndex {

namespace {

// Indexed by ConservationPractice, so the order must match the enum: both
// ConservationPracticeToStr and StrToConservationPractice treat the array position as the value.
constexpr std::array<const char*, 6> kPracticeKeywords = {"No_Practices",
                                                          "Contour_or_Strip_Or_ConTillage",
                                                          "Two_or_more_of_Contour_or_Strip_Or_ConTillage",
                                                          "LT_50pct_Ground_Cover_or_Heavily_Grazed",
                                                          "50_to_75pct_Ground_Cover_And_Not_Heavily_Grazed",
                                                          "GT_75pct_Ground_Cover_And_Lightly_Grazed"};

constexpr std::array<const char*, 3> kLandUseTexts = {"Pasture/Hayland", "Continuous No-till", "Other"};

// Positions 0 to 7 are the PIndexFertilizerType values; entries must stay in the enum's order.
constexpr std::array<const char*, 8> kFertilizerTexts = {
    "Dairy of Beef",        "Poultry (no Alum)", "Low Alum Poultry", "High Alum Poultry",
    "Inorganic Fertilizer", "BPR Biosolid",      "Non-BPR Biosolid", "Other"};

constexpr std::array<const char*, 6> kCropCategoryTexts = {"Row Crops", "Small Grains", "Row crop/small grain rotation",
                                                           "Pasture",   "Hay",          "Fallow"};

constexpr std::array<const char*, 3> kScreenTexts = {"N-based", "Need to calculate P-Index",
                                                     "No P applications allowed"};

// Only the array's size N is used, not its texts. For the six practice keywords, 5 passes while 6
// and -1 fail.
template <std::size_t N>
bool InSet(std::int32_t value, const std::array<const char*, N>&) {
    return value >= 0 && static_cast<std::size_t>(value) < N;
}

}  // namespace

std::string ConservationPracticeToStr(ConservationPractice conPractices) {
    constexpr const char* kProc = "PIndex.ConservationPracticeToStr";
    const auto value = static_cast<std::int32_t>(conPractices);
    try {
        if (!InSet(value, kPracticeKeywords)) {
            // An out-of-range value is reported here, before the indexing below; the catch adds
            // the offending value to the error.
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized conservation practice value: " + std::to_string(value));
        }
        return kPracticeKeywords[static_cast<std::size_t>(value)];
    } catch (...) {
        Rethrow(kProc, "Failed converting conservation practice to string", {"conPractices", value});
    }
}

ConservationPractice StrToConservationPractice(const std::string& comPracticeStr) {
    constexpr const char* kProc = "PIndex.StrToConservationPractice";
    try {
        // The comparison is exact and case-sensitive, and the position of the match becomes the
        // enum value. For example, "Two_or_more_of_Contour_or_Strip_Or_ConTillage" gives 2.
        for (std::size_t i = 0; i < kPracticeKeywords.size(); ++i) {
            if (comPracticeStr == kPracticeKeywords[i]) return static_cast<ConservationPractice>(i);
        }
        g_logFile.RaiseRunTimeError(kProc, "Unrecognized conservation practice str: " + comPracticeStr);
    } catch (...) {
        Rethrow(kProc, "Failed converting string to conservation practice value", {"comPracticeStr", comPracticeStr});
    }
}

std::string LandUseCategoryToStr(LandUseCategory landUse) {
    constexpr const char* kProc = "PIndex.LandUseCategoryToStr";
    const auto value = static_cast<std::int32_t>(landUse);
    try {
        if (!InSet(value, kLandUseTexts)) g_logFile.RaiseRunTimeError(kProc, "Unregognized land use category value");
        return kLandUseTexts[static_cast<std::size_t>(value)];
    } catch (...) {
        Rethrow(kProc, "Failed converting land use value to string", {"landUse", value});
    }
}

std::string PIndexFertilizerTypeToStr(PIndexFertilizerType fertType) {
    constexpr const char* kProc = "PIndex.PIndexFertilizerTypeToStr";
    const auto value = static_cast<std::int32_t>(fertType);
    try {
        if (!InSet(value, kFertilizerTexts)) g_logFile.RaiseRunTimeError(kProc, "Unrecognized fertilizer type value");
        return kFertilizerTexts[static_cast<std::size_t>(value)];
    } catch (...) {
        Rethrow(kProc, "Failed converting fertilizer type to a string", {"fertType", value});
    }
}

std::string PIndexCropCategoryToStr(PIndexCropCategory cropCat) {
    constexpr const char* kProc = "PIndex.PIndexCropCategoryToStr";
    const auto value = static_cast<std::int32_t>(cropCat);
    try {
        if (!InSet(value, kCropCategoryTexts)) g_logFile.RaiseRunTimeError(kProc, "Unrecognized P-Index crop category");
        return kCropCategoryTexts[static_cast<std::size_t>(value)];
    } catch (...) {
        Rethrow(kProc, "Failed convering PI crop category to string", {"cropCat", value});
    }
}

std::string PIScreenCategoryToStr(PIScreenCategory category) {
    const auto value = static_cast<std::int32_t>(category);
    // Unlike the other converters, this one has no handler and raises no error: an out-of-range
    // value such as 3 yields the fallback text.
    if (!InSet(value, kScreenTexts)) return "Unknown PI screening category";
    return kScreenTexts[static_cast<std::size_t>(value)];
}

CropConservationPractices ReadCropConservationPracticeString(const std::string& practiceStr) {
    try {
        std::vector<std::string> parts;
        std::int32_t count = 0;
        Globals::SplitString2(practiceStr, ":", parts, count);
        CropConservationPractices practices;
        // Each flag depends only on whether its name is found among the ":"-separated parts, so
        // the order of names in the text plays no part.
        practices.contour = Globals::IsStringInArray("Contour", parts);
        practices.strip = Globals::IsStringInArray("Strip", parts);
        practices.terrace = Globals::IsStringInArray("Terrace", parts);
        practices.tillage = Globals::IsStringInArray("Tillage", parts);
        return practices;
    } catch (...) {
        Rethrow("PIndex.ReadCropConservationPracticeString", "Failed reading crop conservation practices",
                {"practiceStr", practiceStr});
    }
}

std::string BuildCropConservationPracticeString(const CropConservationPractices& practices) {
    std::string practiceStr;
    try {
        const std::array<std::pair<bool, const char*>, 4> flags = {{{practices.contour, "Contour"},
                                                                    {practices.strip, "Strip"},
                                                                    {practices.terrace, "Terrace"},
                                                                    {practices.tillage, "Tillage"}}};
        // Flags are visited in the fixed order Contour, Strip, Terrace, Tillage, and ":" goes only
        // between names. For example, strip and tillage set gives "Strip:Tillage".
        for (const auto& [set, name] : flags) {
            if (!set) continue;
            if (!practiceStr.empty()) practiceStr += ":";
            practiceStr += name;
        }
        // With no flag set, the result is "None" rather than an empty string.
        if (practiceStr.empty()) practiceStr = "None";
        return practiceStr;
    } catch (...) {
        Rethrow("PIndex.BuildCropConservationPracticeString", "Failed building crop conservation practice coded string",
                {"practiceStr", practiceStr});
    }
}

ConservationPractice ConservationPracticeFromFlags(const CropConservationPractices& practices) {
    // All four flags count, terrace included. For example, contour plus terrace gives 2 and so
    // kTwoOrMoreContourStripConTillage. The pasture codes 3 to 5 are never returned.
    const int count = int{practices.contour} + int{practices.strip} + int{practices.terrace} + int{practices.tillage};
    if (count == 0) return kNoPractices;
    if (count == 1) return kContourOrStripOrConTillage;
    return kTwoOrMoreContourStripConTillage;
}

}  // namespace PIndex
