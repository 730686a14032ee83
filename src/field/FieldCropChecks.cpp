/*
 * Checks a field's crops and soils against environmental conditions and collects warning texts
 * from the values database. The helper methods turn the field's soils into shares: a soil
 * management group profile built from each soil's series, the percent of soil at or above a
 * leaching index, and the percent in each slope class. Commercial N and P2O5 are summed over a
 * crop's span. Each check tests whether a crop type is planted, compares one of these shares with
 * kWarnFromPercent, and appends warning text by key. Checks taking a profile expect one shaped
 * like GetSoilMgtGroupProfile's result.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

using Globals::g_logFile;

namespace {

// Commercial N above this (lb per acre over the crop's span) on bermudagrass
// asks for split applications.
constexpr double kBGCommercialNLimit = 20.0;
// Share of the field (percent) from which a soil condition warns.
constexpr double kWarnFromPercent = 33.0;

// Looks up the warning text by key in the values database and appends it to the list through
// AddStringToArray.
void AddWarning(const char* source, const std::string& key, std::vector<std::string>& warnings) {
    Globals::AddStringToArray(Globals::OpenValuesDb(source).GetWarningText(key), warnings);
}

}  // namespace

// Building blocks.

bool FieldRotation::IsCropTypePlanted(std::int32_t queryType) const {
    try {
        for (const auto& crop : m_Crops) {
            // True at the first crop of the queried type; an empty rotation gives false.
            if (Values::IsCropOfType(crop->GetCropName(), queryType)) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.IsCropTypePlanted",
                "There was a problem checking if a crop type is planted in " + Field().GetFieldName());
    }
}

std::int32_t FieldRotation::FindMgtGroupInProfile(const std::string& group,
                                                  const std::vector<NameAndShare>& profile) const {
    try {
        for (std::size_t i = 0; i < profile.size(); ++i) {
            // Returns the index of the first entry with that group name, or -1 when no entry
            // matches.
            if (profile[i].name == group) return static_cast<std::int32_t>(i);
        }
        return -1;
    } catch (...) {
        Rethrow("CField.FindMgtGroupInProfile", "There was a problem finding soil mgt. group " + group + " in field " +
                                                    Field().GetFieldName() + " soil profile");
    }
}

void FieldRotation::AddMgtGroup(const std::string& group, double percent, std::vector<NameAndShare>& profile) const {
    try {
        const std::int32_t index = FindMgtGroupInProfile(group, profile);
        // A group already in the profile has the share added to it, so each group name appears at
        // most once.
        if (index >= 0) {
            profile[index].share += percent;
        } else {
            profile.push_back({group, percent});
        }
    } catch (...) {
        Rethrow("CField.AddMgtGroup", "Failed building soil management group profile for " + Field().GetFieldName());
    }
}

double FieldRotation::GetPercentMgtGroups(const std::vector<NameAndShare>& profile,
                                          std::initializer_list<const char*> groups) const {
    try {
        double percent = 0;
        for (const char* group : groups) {
            const std::int32_t index = FindMgtGroupInProfile(group, profile);
            // Groups missing from the profile add nothing, and a group listed twice would be
            // counted twice.
            if (index >= 0) percent += profile[index].share;
        }
        return percent;
    } catch (...) {
        Rethrow("CField.GetPercentMgtGroups",
                "There was a problem checking the soil mgt. group profile in field " + Field().GetFieldName());
    }
}

std::vector<NameAndShare> FieldRotation::GetSoilMgtGroupProfile() const {
    try {
        std::vector<NameAndShare> profile;
        for (const auto& soil : Field().Soils()) {
            std::vector<std::string> names;
            std::vector<double> shares;
            std::int32_t numSeries = 0;
            Values::GetSoilSeries(Field().GetLocation(), soil->GetMuSym(), names, shares, numSeries);
            for (std::int32_t i = 0; i < numSeries; ++i) {
                // Each series adds the soil's percent times its share within that soil, under the
                // group chosen for the field's drainage. Example: a soil covering 60 percent with
                // series shares 0.7 and 0.3 adds 42 and 18, or 60 to a single group if both series
                // map to it.
                AddMgtGroup(Values::GetSoilMgtGroup(names[i], Field().Site().artificiallyDrained),
                            soil->GetSoilPercent() * shares[i], profile);
            }
        }
        return profile;
    } catch (...) {
        Rethrow("CField.GetSoilMgtGroupProfile",
                "There was a problem building the soil mgt. group profile for field " + Field().GetFieldName());
    }
}

namespace {

// The sum of one of the commercial N, P2O5 or K2O of the season plans over
// the crop's date span; a season without a season plan has none.
template <typename Pick>
double CommercialOverCropSpan(const CField& field, const CCrop& crop, Pick pick) {
    std::int32_t year = 0, lastYear = 0;
    std::string season, lastSeason;
    crop.GetDateSpan(year, season, lastYear, lastSeason);
    double sum = 0;
    // The walk includes the last season of the span; K2O is fetched but pick only sees N and P2O5.
    while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
        if (const CSeasonPlan* seasonPlan = field.GetSeasonPlan(year, season)) {
            double n = 0, p2o5 = 0, k2o = 0;
            seasonPlan->GetComAppliedNPK(n, p2o5, k2o);
            sum += pick(n, p2o5);
        }
        Globals::AddSeasonsToDate(year, season, 1, year, season);
    }
    return sum;
}

}  // namespace

double FieldRotation::GetCropCommercialN(const CCrop& crop) const {
    try {
        return CommercialOverCropSpan(Field(), crop, [](double n, double) { return n; });
    } catch (...) {
        Rethrow("CField.GetCropCommercialN", "There was a problem calculating commercial N applications to a crop");
    }
}

double FieldRotation::GetCropCommercialP(const CCrop& crop) const {
    try {
        return CommercialOverCropSpan(Field(), crop, [](double, double p2o5) { return p2o5; });
    } catch (...) {
        Rethrow("CField.GetCropCommercialP",
                "Failed getting crop commercial P for " + Field().GetTractName() + ":" + Field().GetFieldName());
    }
}

double FieldRotation::CalcSoilPercentAboveLI(double threshold) const {
    constexpr const char* kProc = "CField.CalcSoilPercentAboveLI";
    try {
        double percent = 0;
        for (const auto& soil : Field().Soils()) {
            // A soil whose index equals the threshold counts; the values database is opened again
            // for each soil.
            if (Globals::OpenValuesDb(kProc).LookupLeachingIndex(Field().GetLocation(), soil->GetMuSym()) >=
                threshold) {
                percent += soil->GetSoilPercent();
            }
        }
        return percent;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the soils with high leaching index in field " +
                           Field().GetFieldName());
    }
}

void FieldRotation::GetSoilSlopes(double& a, double& b, double& c, double& d, double& e, double& f) const {
    constexpr const char* kProc = "CField.GetSoilSlopes";
    try {
        // Each soil's percent is added to its class total, and the outputs are never reset here,
        // so the caller must zero them first, as CheckCornSlopeWarnings does. Any class other than
        // A to F raises a run-time error.
        for (const auto& soil : Field().Soils()) {
            const std::string slopeClass =
                Globals::OpenValuesDb(kProc).LookupSlopeClass(Field().GetLocation(), soil->GetMuSym());
            const double percent = soil->GetSoilPercent();
            if (slopeClass == "A") {
                a += percent;
            } else if (slopeClass == "B") {
                b += percent;
            } else if (slopeClass == "C") {
                c += percent;
            } else if (slopeClass == "D") {
                d += percent;
            } else if (slopeClass == "E") {
                e += percent;
            } else if (slopeClass == "F") {
                f += percent;
            } else {
                g_logFile.RaiseRunTimeError(kProc, "Invalid slope class in soils data: " + Field().GetLocation() +
                                                       ", " + soil->GetMuSym() + ": " + slopeClass);
            }
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem getting field soil slopes in " + Field().GetFieldName());
    }
}

// Checks.

void FieldRotation::CheckBGHayWarnings(std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckBGHayWarnings";
    try {
        for (const auto& crop : m_Crops) {
            if (Values::IsCropOfType(crop->GetCropName(), kBGHayQry) &&
                GetCropCommercialN(*crop) > kBGCommercialNLimit) {
                AddWarning(kProc, "BGHaySplitApp", warnings);
                // Returning at the first match adds the warning at most once; the limit is strict,
                // so exactly 20 lb gives no warning.
                return;
            }
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking bermudagrass hay warnings for field " + Field().GetFieldName());
    }
}

void FieldRotation::CheckBGPastureWarnings(std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckBGPastureWarnings";
    try {
        for (const auto& crop : m_Crops) {
            if (Values::IsCropOfType(crop->GetCropName(), kBGPastureQry) &&
                GetCropCommercialN(*crop) > kBGCommercialNLimit) {
                AddWarning(kProc, "BGPastureSplitApp", warnings);
                return;
            }
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem checking bermudagrass pasture warnings for field " + Field().GetFieldName());
    }
}

void FieldRotation::CheckBGWarnigs(std::vector<std::string>& warnings) const {
    try {
        CheckBGHayWarnings(warnings);
        // Hay and pasture are checked independently, so both warnings can be added.
        CheckBGPastureWarnings(warnings);
    } catch (...) {
        Rethrow("CField.CheckBGWarnigs",
                "There was a problem checking for bermudagrass warnings in field " + Field().GetFieldName());
    }
}

void FieldRotation::CheckSmallGrainLIWarnings(std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckSmallGrainLIWarnings";
    try {
        // The higher threshold is tested first, so at most one of the two warnings is added.
        // Example: 20 percent of soil at 15 or more and 40 percent at 10 or more gives SGHiLeach
        // only.
        if (CalcSoilPercentAboveLI(15) >= kWarnFromPercent) {
            AddWarning(kProc, "SGXtraHiLeach", warnings);
        } else if (CalcSoilPercentAboveLI(10) >= kWarnFromPercent) {
            AddWarning(kProc, "SGHiLeach", warnings);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking leaching index warnings for field " + Field().GetFieldName());
    }
}

void FieldRotation::CheckSmallGrainSoilWarnings(const std::vector<NameAndShare>& profile,
                                                std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckSmallGrainSoilWarnings";
    try {
        // The two group tests are independent, so both warnings can be added.
        if (GetPercentMgtGroups(profile, {"C", "H", "P", "Z"}) >= kWarnFromPercent) {
            AddWarning(kProc, "SGWet", warnings);
        }
        if (GetPercentMgtGroups(profile, {"KK", "LL", "MM", "NN", "OO", "PP", "QQ"}) >= kWarnFromPercent) {
            AddWarning(kProc, "SGNotSuited", warnings);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking small grain soil warnings in field " + Field().GetFieldName());
    }
}

void FieldRotation::CheckSmallGrainWarnings(const std::vector<NameAndShare>& profile,
                                            std::vector<std::string>& warnings) const {
    try {
        if (IsCropTypePlanted(kSmallGrainQry)) CheckSmallGrainSoilWarnings(profile, warnings);
    } catch (...) {
        Rethrow("CField.CheckSmallGrainWarnings",
                "There was a problem checking small grain environmental warnings in field " + Field().GetFieldName());
    }
}

void FieldRotation::CheckCornSlopeWarnings(std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckCornSlopeWarnings";
    try {
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        GetSoilSlopes(a, b, c, d, e, f);
        // Example: slope shares C 20, D 20, E 10 give 30 for D to F, below 33, and 50 for C to F,
        // so CornSlopeC is added.
        if (d + e + f >= kWarnFromPercent) {
            AddWarning(kProc, "CornSlopeD", warnings);
        } else if (c + d + e + f >= kWarnFromPercent) {
            AddWarning(kProc, "CornSlopeC", warnings);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking " + Field().GetFieldName() + " for slope warnings");
    }
}

void FieldRotation::CheckCornLeachingWarnings(std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckCornLeachingWarnings";
    try {
        if (CalcSoilPercentAboveLI(15) >= kWarnFromPercent) {
            AddWarning(kProc, "CornXtraHiLeach", warnings);
        } else if (CalcSoilPercentAboveLI(10) >= kWarnFromPercent) {
            AddWarning(kProc, "CornHiLeach", warnings);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking " + Field().GetFieldName() + " for corn soil leaching warnings");
    }
}

void FieldRotation::CheckCornKarstWarning(const std::vector<NameAndShare>& profile,
                                          std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckCornKarstWarning";
    try {
        if (GetPercentMgtGroups(profile, {"E", "FF", "JJ", "L", "U", "V", "Y"}) >= kWarnFromPercent) {
            AddWarning(kProc, "CornKarst", warnings);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking field " + Field().GetFieldName() + " for  karst soils warnings");
    }
}

void FieldRotation::CheckFeatureWarnings(std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckFeatureWarnings";
    try {
        // Each site flag adds its own warning, whatever the soil shares.
        if (Field().Site().sinkHoles) AddWarning(kProc, "CornSinkHoles", warnings);
        if (Field().Site().floodPlain) AddWarning(kProc, "CornFloodPlain", warnings);
        if (Field().Site().artificiallyDrained) AddWarning(kProc, "CornDrained", warnings);
        if (Field().Site().irrigated) AddWarning(kProc, "CornIrrigated", warnings);
    } catch (...) {
        Rethrow(kProc,
                "There was a problem checking field " + Field().GetFieldName() + " for field feature corn warnings");
    }
}

void FieldRotation::CheckCornWanings(const std::vector<NameAndShare>& profile,
                                     std::vector<std::string>& warnings) const {
    try {
        // Karst and field feature warnings apply only when a corn-type crop is planted.
        if (IsCropTypePlanted(kCornQry)) {
            CheckCornKarstWarning(profile, warnings);
            CheckFeatureWarnings(warnings);
        }
    } catch (...) {
        Rethrow("CField.CheckCornWanings",
                "There was a problem checking " + Field().GetFieldName() + " for corn  environmental warnings");
    }
}

void FieldRotation::CheckCottonWarnings(const std::vector<NameAndShare>& profile,
                                        std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckCottonWarnings";
    try {
        if (!IsCropTypePlanted(kCottonQry)) return;
        // The unsuited test runs only when the do-not-plant share is below the threshold, so at
        // most one cotton warning is added.
        if (GetPercentMgtGroups(profile, {"D", "G", "H", "I", "J", "L", "M", "U", "W", "Y", "GG"}) >=
            kWarnFromPercent) {
            AddWarning(kProc, "CottonDontPlant", warnings);
        } else if (GetPercentMgtGroups(profile, {"P", "Z", "BB", "CC", "EE", "FF", "HH", "JJ", "KK", "LL", "MM", "NN",
                                                 "OO", "PP", "QQ"}) >= kWarnFromPercent) {
            AddWarning(kProc, "CottonUnsuited", warnings);
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking for cotton warnings in field " + Field().GetFieldName());
    }
}

void FieldRotation::CheckCanolaWarnings(const std::vector<NameAndShare>& profile,
                                        std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckCanolaWarnings";
    try {
        if (!IsCropTypePlanted(kCanolaQry)) return;
        if (GetPercentMgtGroups(profile, {"C", "E", "P", "AA"}) >= kWarnFromPercent) {
            AddWarning(kProc, "CanolaPoorStands", warnings);
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem checking field " + Field().GetFieldName() + " for canola environmental warnings");
    }
}

void FieldRotation::CheckNoRowCropsWarning(std::vector<std::string>& warnings) const {
    constexpr const char* kProc = "CField.CheckNoRowCropsWarning";
    try {
        if (!IsCropTypePlanted(kRowCropQry)) return;
        // Every unsuited soil adds its own line, prefixed with its map unit symbol, however small
        // its percent of the field; no share threshold applies here.
        for (const auto& soil : Field().Soils()) {
            std::string coarseFragments, erosion, rockOutcrop, hydroGroup, slopeClass;
            Globals::OpenValuesDb(kProc).GetSoilFeatures(Field().GetLocation(), soil->GetMuSym(), coarseFragments,
                                                         erosion, rockOutcrop, hydroGroup, slopeClass);
            const bool unsuited = slopeClass == "E" || slopeClass == "F" || erosion == "Highly Eroded" ||
                                  coarseFragments.starts_with("Very") ||
                                  (rockOutcrop != "None" && rockOutcrop != "Karst");
            if (unsuited) {
                Globals::AddStringToArray(
                    soil->GetMuSym() + ": " + Globals::OpenValuesDb(kProc).GetWarningText("NoRowCrops"), warnings);
            }
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem checking field " + Field().GetFieldName() +
                           " for the no row crops environmental warning");
    }
}
