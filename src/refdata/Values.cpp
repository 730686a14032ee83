/*
 * Free functions that answer reference look-ups from the values and manures databases, whose
 * gateways are held in Globals::g_valuesDb and Globals::g_manuresDb and must be open before any
 * call. Each Values function gets its gateway through ValuesDb or ManuresDb, calls it, and turns a
 * false result into a raised error with RaiseIfFalse. Everything runs inside a try whose
 * catch(...) passes the procedure name, a general description and the key arguments as name/value
 * pairs to Rethrow. The Globals functions give a fixed answer for a user-defined crop and
 * otherwise defer to the Values look-ups or the gateway.
 */
#include "Values.h"

#include "ManuresDb.h"
#include "UserCropsFile.h"
#include "ValuesDb.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

using Globals::g_logFile;

namespace {

// Gives back the open values gateway, or throws a kProgramError RunTimeError naming the caller's
// source when the global pointer is null. Callers invoke it inside their try, so this error also
// passes through their catch(...) and on to Rethrow.
CValuesDb& ValuesDb(const char* source) {
    if (!Globals::g_valuesDb) {
        throw RunTimeError(ErrorNumber::kProgramError, source, "The values database is not open.");
    }
    return *Globals::g_valuesDb;
}

// Same guard as ValuesDb, for the manures gateway in Globals::g_manuresDb.
CManuresDb& ManuresDb(const char* source) {
    if (!Globals::g_manuresDb) {
        throw RunTimeError(ErrorNumber::kProgramError, source, "The manures database is not open.");
    }
    return *Globals::g_manuresDb;
}

// A gateway's False becomes a raised error with the procedure's description.
void RaiseIfFalse(bool ok, const char* source, const std::string& description) {
    // A true result does nothing. Callers make this call inside their try, so the raised error
    // also reaches their catch and gets the wider description added by Rethrow.
    if (!ok) g_logFile.RaiseRunTimeError(source, description);
}

}  // namespace

namespace Values {

// The gateway fills names and count. A false result raises the specific sentence, which the catch
// then wraps with the general one.
void GetCountyNames(std::vector<std::string>& names, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetCountyNames";
    try {
        RaiseIfFalse(ValuesDb(kProc).GetCountyNames(names, count), kProc,
                     "Failed reading county names from the Values database.");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while reading county names from the Values database");
    }
}

// The gateway fills muSyms and count for the named county; the county name goes into both messages
// and into the Rethrow arguments.
void GetMuSymsForCounty(const std::string& countyName, std::vector<std::string>& muSyms, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetMuSymsForCounty";
    try {
        RaiseIfFalse(ValuesDb(kProc).GetMuSymsForCounty(countyName, muSyms, count), kProc,
                     "Failed while reading map unit symbols for " + countyName + " county from the VALUES database.");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while reading map unit symbols for " + countyName + "county",
                {"countyName", countyName});
    }
}

// The gateway fills seriesNames and percents as parallel lists for one map unit, and sets count.
void GetSoilSeries(const std::string& countyName, const std::string& muSym, std::vector<std::string>& seriesNames,
                   std::vector<double>& percents, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetSoilSeries";
    try {
        RaiseIfFalse(ValuesDb(kProc).GetSoilSeries(countyName, muSym, seriesNames, percents, count), kProc,
                     "Failed while reading soil series for " + countyName + " " + muSym);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while reading soil series for " + countyName + " " + muSym,
                {"countyName", countyName, "muSym", muSym});
    }
}

// The gateway fills names and count with every crop; a false result raises the specific sentence.
void GetCropNames(std::vector<std::string>& names, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetCropNames";
    try {
        RaiseIfFalse(ValuesDb(kProc).GetCropNames(names, count), kProc, "Failed while reading crop names from VALUES.");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while reading crop names from VALUES");
    }
}

// No found/not-found test is made here; whatever text the gateway returns is passed back.
std::string GetShortCropName(const std::string& cropName) {
    constexpr const char* kProc = "Values.GetShortCropName";
    try {
        return ValuesDb(kProc).GetShortCropName(cropName);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while reading the short name for crop " + cropName,
                {"cropName", cropName});
    }
}

// Two separate gateway calls are made. texture is assigned before GetSoilFeatures runs, so if the
// second call throws, texture is already set while the other five outputs may not be.
void GetSoilTexturesAndFeatures(const std::string& countyName, const std::string& muSym, std::string& texture,
                                std::string& coarseFragments, std::string& erosion, std::string& rockOutcrop,
                                std::string& hydrologicGroup, std::string& slopeClass) {
    constexpr const char* kProc = "Values.GetSoilTexturesAndFeatures";
    try {
        CValuesDb& values = ValuesDb(kProc);
        texture = values.LookupSoilTexture(countyName, muSym);
        values.GetSoilFeatures(countyName, muSym, coarseFragments, erosion, rockOutcrop, hydrologicGroup, slopeClass);
    } catch (...) {
        Rethrow(
            kProc,
            "There was an unexpected error while looking up soil textures and features for " + countyName + "/" + muSym,
            {"countyName", countyName, "muSym", muSym});
    }
}

// The season count is returned as the gateway gives it. IsRepeatableCrop calls this once for each
// of the four seasons.
std::int32_t GetNumSeasons(const std::string& cropName, const std::string& plantSeason) {
    constexpr const char* kProc = "Values.GetNumSeasons";
    try {
        return ValuesDb(kProc).GetNumSeasons(cropName, plantSeason);
    } catch (...) {
        Rethrow(kProc,
                "There was an unexpected error looking up the number of seasons for " + cropName + " in " + plantSeason,
                {"cropName", cropName, "plantSeason", plantSeason});
    }
}

// The gateway fills crops and returns how many there are; that return value becomes count.
void GetCropsPlantedInSeason(const std::string& season, std::vector<std::string>& crops, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetCropsPlantedInSeason";
    try {
        count = ValuesDb(kProc).GetCropsPlantedInSeason(season, crops);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error looking up crops planted in " + season, {"season", season});
    }
}

// Passes through the gateway's value. Globals::GetLegumePct calls this only for crops that are not
// user-defined.
double GetLegumePct(const std::string& cropName) {
    constexpr const char* kProc = "Values.GetLegumePct";
    try {
        return ValuesDb(kProc).GetLegumePct(cropName);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error looking up legume percent for crop " + cropName,
                {"cropName", cropName});
    }
}

// This look-up goes to the manures gateway. animalType is returned only after the gateway reports
// a match; a false result raises instead.
std::string GetAnimalType(const std::string& animal) {
    constexpr const char* kProc = "Values.GetAnimalType";
    try {
        std::string animalType;
        RaiseIfFalse(ManuresDb(kProc).GetAnimalType(animal, animalType), kProc,
                     "There was no matching animal type for " + animal + " in the VALUES data.");
        return animalType;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while looking up the animal type for " + animal,
                {"animal", animal});
    }
}

// Passes through the gateway's category; Globals::GetAcreageCategory answers for user-defined
// crops before reaching this.
std::string GetAcreageCategory(const std::string& cropName) {
    constexpr const char* kProc = "Values.GetAcreageCategory";
    try {
        return ValuesDb(kProc).GetAcreageCategory(cropName);
    } catch (...) {
        Rethrow(kProc,
                "There was an unexpected error looking up the acreage use category for " + cropName +
                    " from the VALUES database",
                {"cropName", cropName});
    }
}

// The gateway fills all five outputs (four amounts and their units). It returns nothing that is
// tested here.
void GetManureTest(const std::string& animal, const std::string& manureType, double& tkn, double& nh4, double& p2o5,
                   double& k2o, std::string& units) {
    constexpr const char* kProc = "Values.GetManureTest";
    try {
        ManuresDb(kProc).GetManureTestData(animal, manureType, tkn, nh4, p2o5, k2o, units);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while looking up default manure test data",
                {"animal", animal, "manureType", manureType});
    }
}

// The gateway's result is not tested; the list and count are whatever it fills.
void GetManureTypes(std::vector<std::string>& types, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetManureTypes";
    try {
        ManuresDb(kProc).GetManureTypes(types, count);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem while looking up manure types defined in the manures database");
    }
}

// Like GetManureTypes: the gateway's fill of types and count is taken as it stands.
void GetStorageTypes(std::vector<std::string>& types, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetStorageTypes";
    try {
        ManuresDb(kProc).GetStorageTypes(types, count);
    } catch (...) {
        Rethrow(kProc,
                "There was an unexpected problem while looking up the manure storage types defined in the manures "
                "database");
    }
}

// The gateway fills animals and count; no found/not-found test is made.
void GetAnimals(std::vector<std::string>& animals, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetAnimals";
    try {
        ManuresDb(kProc).GetAnimals(animals, count);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem while looking up animals defined in the manures database.");
    }
}

// Returns the gateway's units text for the manure type unchanged.
std::string GetUnitsForManureType(const std::string& manureType) {
    constexpr const char* kProc = "Values.GetUnitsForManureType";
    try {
        return ManuresDb(kProc).GetUnitsForManureType(manureType);
    } catch (...) {
        Rethrow(kProc,
                "There was an unexpected problem looking up the units for manure type " + manureType +
                    " in the manures database",
                {"manureType", manureType});
    }
}

// The gateway fills the three defaults. Only the animal and manure type are passed to Rethrow as
// context.
void GetManureProductionDefaults(const std::string& animal, const std::string& manureType, double& avgSize,
                                 double& prodFactor, double& cycles) {
    constexpr const char* kProc = "Values.GetManureProductionDefaults";
    try {
        ManuresDb(kProc).GetManureProductionDefaults(animal, manureType, avgSize, prodFactor, cycles);
    } catch (...) {
        Rethrow(kProc, "", {"animal", animal, "manureType", manureType});
    }
}

// Returns the gateway's default count for the animal and manure type unchanged.
std::int32_t GetDefaultNumAnimals(const std::string& animal, const std::string& manureType) {
    constexpr const char* kProc = "Values.GetDefaultNumAnimals";
    try {
        return ManuresDb(kProc).GetDefaultNumAnimals(animal, manureType);
    } catch (...) {
        Rethrow(
            kProc,
            "There was an unexpected problem looking up the default number of animalsfor " + animal + ", " + manureType,
            {"animal", animal, "manureType", manureType});
    }
}

// Returns the gateway's abbreviation of the application method unchanged.
std::string AbbrevAppMethod(const std::string& appMethod) {
    constexpr const char* kProc = "Values.AbbrevAppMethod";
    try {
        return ManuresDb(kProc).AbbrevAppMethod(appMethod);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem abbreviating the application method " + appMethod,
                {"appMethod", appMethod});
    }
}

// The gateway reports whole numbers into int32 locals, which are widened to double only after the
// look-up succeeds, so a county with no data leaves precip and evap untouched. For example, 42 and
// 30 become 42.0 and 30.0.
void GetPrecipAndEvap(const std::string& countyName, double& precip, double& evap) {
    constexpr const char* kProc = "Values.GetPrecipAndEvap";
    try {
        std::int32_t wholePrecip = 0;
        std::int32_t wholeEvap = 0;
        RaiseIfFalse(ValuesDb(kProc).GetPrecipAndEvaporation(countyName, wholePrecip, wholeEvap), kProc,
                     "There is no data for county " + countyName + " in the VALUES database.");
        precip = wholePrecip;
        evap = wholeEvap;
    } catch (...) {
        Rethrow(kProc, "There was a problem looking up precipitation data for county " + countyName,
                {"countyName", countyName});
    }
}

// Unlike the other manures list look-ups here, this one tests the gateway's result and raises on
// false.
void GetBiosolidDigestionTypes(std::vector<std::string>& types, std::int32_t& count) {
    constexpr const char* kProc = "Values.GetBiosolidDigestionTypes";
    try {
        RaiseIfFalse(ManuresDb(kProc).GetBiosolidDigestionTypes(types, count), kProc,
                     "Failed looking up biosolid digestion types from the manures database.");
    } catch (...) {
        Rethrow(kProc, "There was a problem looking up biosolid digestion types");
    }
}

// Asks the values gateway directly. Globals::GetMaintCrop first answers "None" for user-defined
// crops.
std::string GetMaintCrop(const std::string& cropName) {
    constexpr const char* kProc = "Values.GetMaintCrop";
    try {
        return ValuesDb(kProc).GetMaintCrop(cropName);
    } catch (...) {
        Rethrow(kProc, "There was a problem looking up the maintenance crop for " + cropName, {"cropName", cropName});
    }
}

// An empty set returns false without moving the cursor. Otherwise the set is rewound with
// MoveFirst, so the cursor's position on entry does not matter. The exact, case-sensitive text
// comparison stops at the first match and leaves the cursor on it; with no match the cursor ends
// at EOF.
bool IsCropInRecordSet(const std::string& cropName, db::Recordset& resultSet) {
    try {
        if (resultSet.RecordCount() == 0) return false;
        resultSet.MoveFirst();
        while (!resultSet.IsEOF()) {
            if (resultSet.Field("CropName").AsText() == cropName) return true;
            resultSet.MoveNext();
        }
        return false;
    } catch (...) {
        Rethrow("Values.IsCropInRecordSet", "There was a problem finding " + cropName + " in a VALUES query result",
                {"cropName", cropName});
    }
}

// The category query runs again on every call, with no caching, and its rows are scanned for the
// crop name. cropType is one of the CropQueryType codes.
bool IsCropOfType(const std::string& cropName, std::int32_t cropType) {
    constexpr const char* kProc = "Values.IsCropOfType";
    try {
        db::Recordset rs = ValuesDb(kProc).RunCropQry(cropType);
        return IsCropInRecordSet(cropName, rs);
    } catch (...) {
        Rethrow(kProc, "There was a problem checking the crop category of " + cropName,
                {"cropName", cropName, "cropType", cropType});
    }
}

// The drained flag is passed to the gateway to select the group, and it appears as True or False
// in the not-found message. group is returned only after the gateway reports a match.
std::string GetSoilMgtGroup(const std::string& soilSeries, bool drained) {
    constexpr const char* kProc = "Values.GetSoilMgtGroup";
    try {
        std::string group;
        RaiseIfFalse(ValuesDb(kProc).GetMgtGroup(soilSeries, drained, group), kProc,
                     "There is no soil management group in VALUES for soil series " + soilSeries +
                         " drained = " + (drained ? "True" : "False"));
        return group;
    } catch (...) {
        Rethrow(kProc, "There was a problem finding the soil mgt. group for soil series " + soilSeries,
                {"soilSeries", soilSeries, "drained", drained});
    }
}

// User-defined crops return false without touching the database. All four season look-ups run even
// when an earlier one already fails the test, and an error in any of them is raised.
bool IsRepeatableCrop(const std::string& cropName) {
    try {
        if (Globals::IsUserDefinedCrop(cropName)) return false;
        const std::int32_t spring = GetNumSeasons(cropName, "Spring");
        const std::int32_t summer = GetNumSeasons(cropName, "Summer");
        const std::int32_t fall = GetNumSeasons(cropName, "Fall");
        const std::int32_t winter = GetNumSeasons(cropName, "Winter");
        return spring == 4 && summer == 3 && fall == 2 && winter == 0;
    } catch (...) {
        Rethrow("Values.IsRepeatableCrop", "There was a problem checking that " + cropName + "is a repeatable crop",
                {"cropName", cropName});
    }
}

}  // namespace Values

namespace Globals {

// A user-defined crop has no maintenance crop in the database, so the text "None" stands in its
// place.
std::string GetMaintCrop(const std::string& cropName) {
    try {
        return Globals::IsUserDefinedCrop(cropName) ? "None" : Values::GetMaintCrop(cropName);
    } catch (...) {
        Rethrow("Globals.GetMaintCrop", "There was a problem looking up any maintenance crop matching " + cropName,
                {"cropName", cropName});
    }
}

// Goes straight to the gateway rather than through a Values wrapper, so a failure is wrapped only
// once, here.
std::string GetDoubleCrop(const std::string& cropName) {
    try {
        return Globals::IsUserDefinedCrop(cropName) ? "None"
                                                    : ValuesDb("Globals.GetDoubleCrop").GetDoubleCropName(cropName);
    } catch (...) {
        Rethrow("Globals.GetDoubleCrop", "There was a problem looking up the double crop name matching " + cropName,
                {"cropName", cropName});
    }
}

// "None" from GetDoubleCrop means no double crop, and the comparison is exact. The user-defined
// test here also repeats inside GetDoubleCrop.
bool IsDoubleCrop(const std::string& cropName) {
    try {
        return Globals::IsUserDefinedCrop(cropName) ? false : GetDoubleCrop(cropName) != "None";
    } catch (...) {
        Rethrow("Globals.IsDoubleCrop", "There was a problem determining if " + cropName + " is a double crop",
                {"cropName", cropName});
    }
}

// User-defined crops count as having no legume share (0.0).
double GetLegumePct(const std::string& cropName) {
    try {
        return Globals::IsUserDefinedCrop(cropName) ? 0.0 : Values::GetLegumePct(cropName);
    } catch (...) {
        Rethrow("Globals.GetLegumePct", "There was a problem looking up the default legume percent for " + cropName,
                {"cropName", cropName});
    }
}

// A user-defined crop's short name is its full name, unchanged.
std::string GetShortCropName(const std::string& cropName) {
    try {
        return Globals::IsUserDefinedCrop(cropName) ? cropName : Values::GetShortCropName(cropName);
    } catch (...) {
        Rethrow("Globals.GetShortCropName", "There was a problem looking up the short name for " + cropName,
                {"cropName", cropName});
    }
}

// Every user-defined crop falls in the "Specialty" acreage category.
std::string GetAcreageCategory(const std::string& cropName) {
    try {
        return Globals::IsUserDefinedCrop(cropName) ? "Specialty" : Values::GetAcreageCategory(cropName);
    } catch (...) {
        Rethrow("Globals.GetAcreageCategory", "There was a problem looking up the acreage use category for " + cropName,
                {"cropName", cropName});
    }
}

}  // namespace Globals
