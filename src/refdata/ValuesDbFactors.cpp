// CValuesDb: site factors, crop flags, warnings, crop categories and tillages.
#include "LookupStyles.h"
#include "UserCropsFile.h"
#include "ValuesDb.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <algorithm>
#include <array>
#include <tuple>

using Globals::g_logFile;
using LookupStyles::Describe;

namespace {

// kSqlCrop is shared by LookupP2O5Removal, IsVegetable, IsSmallGrain and IsCoverCrop. Each reads a
// different column from the same first crop row.
constexpr const char* kSqlCrop = "SELECT * FROM CropTbl WHERE CropName = :cropName";
// Locations are keyed by county and map unit symbol together. LookupSoilTexture and
// IsDeprecatedLocation both read the first row of this query.
constexpr const char* kSqlLocation = "SELECT * FROM LocationTbl WHERE CountyName = :countyName AND MuSym = :muSym";
// LookupClimaticZone, LookupRegion and LookupErosionRegion each read a different column of the
// first county row.
constexpr const char* kSqlCounty = "SELECT * FROM CountyTbl WHERE CountyName = :countyName";
// LookupSTDF, LookupKfactorBySoilSeries, GetEnvSensitivity, GetRiskCategory and
// LookupHydroGroupBySoilSeries all read the first row of this soil series query.
constexpr const char* kSqlSeries = "SELECT * FROM SoilSeriesTbl WHERE SoilSeriesName = :soilSeriesName";
constexpr const char* kSqlRemovalByClass = "SELECT P2O5Removal FROM RemovalByProdClassTbl WHERE ProdClass = :prodClass";
constexpr const char* kSqlLimeTexture = "SELECT LimeTexture FROM TextureTbl WHERE Texture = :soilTexture";
constexpr const char* kSqlTillages = "SELECT Tillage FROM TillageTbl ORDER BY rowid";

// The position in this array is the number RunCropQry takes: 0 opens BGHayQry and 6 opens
// RowCropQry. Reordering or inserting entries changes what every caller's number means, and the
// valid range follows the array size.
constexpr std::array<const char*, 7> kCropQueries = {"BGHayQry",  "BGPastureQry", "SmallGrainQry", "CornQry",
                                                     "CottonQry", "CanolaQry",    "RowCropQry"};

// Saved queries take parameters with the prm prefix, unlike the SQL text above. This builds the
// county and map unit pair shared by the slope class, leaching index, T factor, K factor and
// percent slope lookups.
db::Params MapUnit(const std::string& countyName, const std::string& muSym) {
    return {{"prmCountyName", countyName}, {"prmMuSym", muSym}};
}

}  // namespace

double CValuesDb::GetCropPH(const std::string& cropName) {
    try {
        // User-defined crops get a fixed target pH of 6.2 before the cache or the database is
        // consulted, so they are never stored.
        if (Globals::IsUserDefinedCrop(cropName)) return 6.2;
        if (const double* known = m_answers.cropPH.Find(cropName)) return *known;
        // The target pH comes from the saved CropPHQry rather than the CropTbl SQL used elsewhere.
        db::Recordset rs = FirstQueryRow("CValuesDb.GetCropPH", "CropPHQry", {{"prmCropName", cropName}},
                                         "There is no record for crop " + cropName + " in VALUES.");
        const double targetPH = rs.Field("TargetPH").AsDouble();
        m_answers.cropPH.Keep({cropName}, targetPH);
        return targetPH;
    } catch (...) {
        Rethrow("CValuesDb.GetCropPH", "There was a problem looking up the target pH for crop " + cropName,
                {"cropName", cropName});
    }
}

void CValuesDb::LookupSoilTextures(const std::string& muSym, const std::string& county, bool& isClayey, bool& isSandy,
                                   bool& isLoamy, std::int32_t& count) {
    try {
        // All outputs are reset first, so a call that finds no rows reports three false flags and
        // a count of 0.
        isClayey = isSandy = isLoamy = false;
        count = 0;
        db::Recordset rs =
            Db("CValuesDb.LookupSoilTextures").OpenQuery("TextureQry", {{"prmCounty", county}, {"prmMuSym", muSym}});
        // count is the recordset's own row count, taken before the loop. Two rows with the same
        // texture give a count of 2 but set only one flag.
        count = rs.RecordCount();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const std::string texture = rs.Field("Texture").AsText();
            if (texture == "Clayey") {
                isClayey = true;
            } else if (texture == "Sandy") {
                isSandy = true;
            } else if (texture == "Loamy") {
                isLoamy = true;
            } else {
                // An unknown texture raises an error that the catch below passes on with the map
                // unit context. Flags set by earlier rows stay set in the caller's variables.
                g_logFile.RaiseRunTimeError("CValuesDb.LookupSoilTextures",
                                            texture + " is not recognized as a texture.");
            }
        }
    } catch (...) {
        Rethrow("CValuesDb.LookupSoilTextures",
                "There was a problem looking up the soil textures for " + muSym + " " + county,
                {"muSym", muSym, "county", county});
    }
}

std::string CValuesDb::LookupSoilTexture(const std::string& countyName, const std::string& muSym) {
    // params is built before the try so the catch can describe the location query even when the
    // cache lookup or query open fails.
    const db::Params params{{"countyName", countyName}, {"muSym", muSym}};
    try {
        if (const std::string* known = m_answers.soilTexture.Find(countyName, muSym)) return *known;
        db::Recordset rs = FirstRow("CValuesDb.LookupSoilTexture", kSqlLocation, params,
                                    "No location record for " + countyName + ":" + muSym);
        std::string texture = rs.Field("Texture").AsText();
        m_answers.soilTexture.Keep({countyName, muSym}, texture);
        return texture;
    } catch (...) {
        Rethrow("CValuesDb.LookupSoilTexture", "Failed looking up soil texture",
                {"countyName", countyName, "muSym", muSym, "qry", Describe(kSqlLocation, params)});
    }
}

std::string CValuesDb::LookupSlopeClass(const std::string& countyName, const std::string& muSym) {
    // Slope class answers are remembered per county and map unit pair; a failed lookup is not
    // stored and is retried next time.
    if (const std::string* known = m_answers.slopeClass.Find(countyName, muSym)) return *known;
    try {
        db::Recordset rs = FirstQueryRow("CValuesDb.LookupSlopeClass", "SlopeClassQry", MapUnit(countyName, muSym),
                                         "There is no soils data for map unit " + muSym + " in county " + countyName);
        std::string slopeClass = rs.Field("SlopeClass").AsText();
        m_answers.slopeClass.Keep({countyName, muSym}, slopeClass);
        return slopeClass;
    } catch (...) {
        Rethrow("CValuesDb.LookupSlopeClass", "There was a problem looking up a slope class from VALUES",
                {"countyName", countyName, "muSym", muSym});
    }
}

double CValuesDb::LookupLeachingIndex(const std::string& countyName, const std::string& muSym) {
    if (const double* known = m_answers.leachingIndex.Find(countyName, muSym)) return *known;
    try {
        // The leaching index is the NitrateLeaching column of NLQry's first row, remembered per
        // map unit.
        db::Recordset rs = FirstQueryRow("CValuesDb.LookupLeachingIndex", "NLQry", MapUnit(countyName, muSym),
                                         "There is no soils data for map unit " + muSym + " in county " + countyName);
        const double index = rs.Field("NitrateLeaching").AsDouble();
        m_answers.leachingIndex.Keep({countyName, muSym}, index);
        return index;
    } catch (...) {
        Rethrow("CValuesDb.LookupLeachingIndex", "There was a problem looking up nitrate leaching values from VALUES",
                {"countyName", countyName, "muSym", muSym});
    }
}

void CValuesDb::GetSpreadSchedFilesForCropGroup(const std::string& cropGroup, std::string& dryFile,
                                                std::string& irrigatedFile) {
    try {
        db::Recordset rs =
            FirstQueryRow("CValuesDb.GetSpreadSchedFilesForCropGroup", "SchedFileQry", {{"prmCropGroup", cropGroup}},
                          "There is no data in VALUES for crop group " + cropGroup);
        // Both file names come from the same first row of SchedFileQry. They are written only
        // after the query succeeded, and nothing is remembered, so each call reads the database.
        dryFile = rs.Field("drySched").AsText();
        irrigatedFile = rs.Field("irrigatedSched").AsText();
    } catch (...) {
        Rethrow("CValuesDb.GetSpreadSchedFilesForCropGroup",
                "There was a problem looking up the spreading schedule graphic files for crop group " + cropGroup,
                {"cropGroup", cropGroup});
    }
}

std::string CValuesDb::GetDoubleCropName(const std::string& cropName) {
    try {
        if (const std::string* known = m_answers.doubleCropName.Find(cropName)) return *known;
        db::Recordset rs = FirstQueryRow("CValuesDb.GetDoubleCropName", "DoubleCropQuery", {{"prmCropName", cropName}},
                                         "There is no data in VALUES for a crop named " + cropName);
        std::string doubleCrop = rs.Field("DoubleCropName").AsText();
        m_answers.doubleCropName.Keep({cropName}, doubleCrop);
        return doubleCrop;
    } catch (...) {
        Rethrow("CValuesDb.GetDoubleCropName",
                "There was a problem looking up the double crop name associated with " + cropName,
                {"cropName", cropName});
    }
}

db::Recordset CValuesDb::RunCropQry(std::int32_t query) {
    try {
        // The bounds are checked before the cast to size_t, so -1 or 7 raise an error instead of
        // indexing past the array.
        if (query < 0 || query >= static_cast<std::int32_t>(kCropQueries.size())) {
            g_logFile.RaiseRunTimeError("CValuesDb.RunCropQry", "Invalid crop query.");
        }
        // The whole recordset is returned open; callers step through it themselves.
        return Db("CValuesDb.RunCropQry").OpenQuery(kCropQueries[static_cast<std::size_t>(query)]);
    } catch (...) {
        Rethrow("CValuesDb.RunCropQry", "There was a problem looking up crop names in the VALUES database",
                {"query", query});
    }
}

std::string CValuesDb::GetWarningText(const std::string& warningName) {
    try {
        // Warning text is not remembered, so every call runs WarningQry.
        db::Recordset rs = FirstQueryRow("CValuesDb.GetWarningText", "WarningQry", {{"prmWarning", warningName}},
                                         "There is no data for a warning named " + warningName);
        return rs.Field("WarningText").AsText();
    } catch (...) {
        Rethrow("CValuesDb.GetWarningText", "There was a problem looking up text for warning: " + warningName,
                {"warningName", warningName});
    }
}

void CValuesDb::GetLIValuesForCounty(const std::string& countyName, double& a, double& b, double& c, double& d) {
    try {
        db::Recordset rs = FirstQueryRow("CValuesDb.GetLIValuesForCounty", "CountyQry", {{"prmCountyName", countyName}},
                                         "There is no data in VALUES for county " + countyName);
        // The four county coefficients are read in order from one row and are not remembered.
        a = rs.Field("LeachingIndexA").AsDouble();
        b = rs.Field("LeachingIndexB").AsDouble();
        c = rs.Field("LeachingIndexC").AsDouble();
        d = rs.Field("LeachingIndexD").AsDouble();
    } catch (...) {
        Rethrow("CValuesDb.GetLIValuesForCounty",
                "There was a problem looking up nitrate leaching indexes for county " + countyName,
                {"countyName", countyName});
    }
}

bool CValuesDb::LookupIrrigatedYield(const std::string& cropName, const std::string& soilMgtGroup, double& yield) {
    try {
        db::Recordset rs =
            Db("CValuesDb.LookupIrrigatedYield")
                .OpenQuery("IrrigatedYieldQry", {{"prmCropName", cropName}, {"prmSoilMgtGroup", soilMgtGroup}});
        // A missing irrigated yield is reported by returning false, with yield left untouched,
        // rather than by an error.
        if (rs.IsEOF()) return false;
        // Only the first row's Yield is used when the query matches more than one.
        yield = rs.Field("Yield").AsDouble();
        return true;
    } catch (...) {
        Rethrow("CValuesDb.LookupIrrigatedYield", "There was a problem looking up irrigated yield for " + cropName,
                {"cropName", cropName, "soilMgtGroup", soilMgtGroup});
    }
}

bool CValuesDb::LookupNonIrrigatedYield(const std::string& cropName, const std::string& cropGroup,
                                        const std::string& soilMgtGroup, double& yield) {
    try {
        // A Nonproducing soil management group gives a yield of 0 without any database work.
        if (soilMgtGroup == "Nonproducing") {
            yield = 0;
            return true;
        }
        // The non-irrigated yield takes two steps: the crop group and soil group give a
        // productivity class, and that class with the crop gives the yield.
        std::string prodClass;
        // Either step failing raises an error. So this function either returns true or ends in
        // Rethrow, unlike LookupIrrigatedYield, which returns false.
        if (!GetProdClass(cropGroup, soilMgtGroup, prodClass)) {
            g_logFile.RaiseRunTimeError("CValuesDb.LookupNonIrrigatedYield",
                                        "Failed to find productivity class for " + cropGroup + " " + soilMgtGroup);
        }
        if (!GetYield(cropName, prodClass, yield)) {
            g_logFile.RaiseRunTimeError("CValuesDb.LookupNonIrrigatedYield",
                                        "Failed to find yield for " + cropName + " " + prodClass);
        }
        return true;
    } catch (...) {
        Rethrow("CValuesDb.LookupNonIrrigatedYield",
                "There was a problem looking up non-irrigated yield for " + cropName,
                {"cropName", cropName, "cropGroup", cropGroup, "soilMgtGroup", soilMgtGroup});
    }
}

std::string CValuesDb::GetTillagePrefType(const std::string& cropName) {
    try {
        // User-defined crops always get "Other Row Crops" and bypass the cache and the database.
        if (Globals::IsUserDefinedCrop(cropName)) return "Other Row Crops";
        if (const std::string* known = m_answers.tillagePref.Find(cropName)) return *known;
        db::Recordset rs = FirstQueryRow("CValuesDb.GetTillagePrefType", "TillagePrefQry", {{"prmCropName", cropName}},
                                         "No tillage preference type found for " + cropName);
        std::string tillagePref = rs.Field("TillagePref").AsText();
        m_answers.tillagePref.Keep({cropName}, tillagePref);
        return tillagePref;
    } catch (...) {
        Rethrow("CValuesDb.GetTillagePrefType",
                "There was a problem looking up the default tillage type for " + cropName, {"cropName", cropName});
    }
}

double CValuesDb::GetRfactor(const std::string& countyName) {
    try {
        // The R factor is read per county on every call, with no remembered answer and no no-data
        // message.
        db::Recordset rs = FirstQueryRow("CValuesDb.GetRfactor", "rFactorQry", {{"prmCountyName", countyName}}, "");
        return rs.Field("rfactor").AsDouble();
    } catch (...) {
        Rethrow("CValuesDb.GetRfactor", "There was a problem looking up R factor for " + countyName,
                {"countyName", countyName});
    }
}

double CValuesDb::GetTFactor(const std::string& countyName, const std::string& muSym) {
    try {
        db::Recordset rs = FirstQueryRow("CValuesDb.GetTFactor", "tFactorQry", MapUnit(countyName, muSym), "");
        const db::Value& value = rs.Field("tfactor");
        // A null T factor is reported as 0.0 rather than raising an error.
        return value.IsNull() ? 0.0 : value.AsDouble();
    } catch (...) {
        Rethrow("CValuesDb.GetTFactor", "There was a problem looking up the T factor for " + countyName + "/" + muSym,
                {"countyName", countyName, "muSym", muSym});
    }
}

double CValuesDb::GetKFactor(const std::string& countyName, const std::string& muSym) {
    try {
        db::Recordset rs = FirstQueryRow("CValuesDb.GetKFactor", "kfactorQry", MapUnit(countyName, muSym), "");
        const db::Value& value = rs.Field("kfactor");
        // As with the T factor, a null K factor for the map unit becomes 0.0.
        return value.IsNull() ? 0.0 : value.AsDouble();
    } catch (...) {
        Rethrow("CValuesDb.GetKFactor", "There was a problem looking up the K factor for " + countyName + "/" + muSym,
                {"countyName", countyName, "muSym", muSym});
    }
}

double CValuesDb::GetPctSlope(const std::string& countyName, const std::string& muSym) {
    // Percent slope is remembered per county and map unit, unlike the T and K factors read from
    // the same kind of key.
    if (const double* known = m_answers.pctSlope.Find(countyName, muSym)) return *known;
    try {
        db::Recordset rs = FirstQueryRow("CValuesDb.GetPctSlope", "pctSlopeQry", MapUnit(countyName, muSym), "");
        const double slope = rs.Field("pctSlope").AsDouble();
        m_answers.pctSlope.Keep({countyName, muSym}, slope);
        return slope;
    } catch (...) {
        Rethrow("CValuesDb.GetPctSlope",
                "There was a problem looking up percent slope for " + countyName + " - " + muSym,
                {"countyName", countyName, "muSym", muSym});
    }
}

void CValuesDb::LookupP2O5Removal(const std::string& cropName, double& removal, std::string& removalCode) {
    // Both the amount and its code are remembered together as one pair, so a hit fills both
    // outputs at once.
    if (const auto* known = m_answers.p2o5Removal.Find(cropName)) {
        removal = known->first;
        removalCode = known->second;
        return;
    }
    auto key = std::make_tuple(cropName);
    const db::Params params{{"cropName", cropName}};
    try {
        db::Recordset rs = FirstRow("CValuesDb.LookupP2O5Removal", kSqlCrop, params,
                                    "Failed looking up P2O5 removal, no record for " + cropName);
        // The amount and the code are read from the same crop row, and the pair is stored only
        // after both reads succeed.
        removal = rs.Field("Premoval").AsDouble();
        removalCode = rs.Field("PremovalCode").AsText();
        m_answers.p2o5Removal.Keep(std::move(key), {removal, removalCode});
    } catch (...) {
        Rethrow("CValuesDb.LookupP2O5Removal", "Failed looking up P2O5 removal for " + cropName,
                {"cropName", cropName, "query", Describe(kSqlCrop, params)});
    }
}

double CValuesDb::LookupP2O5RemovalForProdClass(const std::string& prodClass) {
    const db::Params params{{"prodClass", prodClass}};
    try {
        // Removal amounts are remembered per productivity class string.
        if (const double* known = m_answers.p2o5RemovalForProdClass.Find(prodClass)) return *known;
        db::Recordset rs = FirstRow("CValuesDb.LookupP2O5RemovalForProdClass", kSqlRemovalByClass, params,
                                    "No P2O5 removal data matching productivity class: " + prodClass);
        const double removal = rs.Field("P2O5Removal").AsDouble();
        m_answers.p2o5RemovalForProdClass.Keep({prodClass}, removal);
        return removal;
    } catch (...) {
        Rethrow("CValuesDb.LookupP2O5RemovalForProdClass", "Failed looking up P2O5 removal by productivity class",
                {"prodClass", prodClass, "qry", Describe(kSqlRemovalByClass, params)});
    }
}

std::string CValuesDb::LookupLimeTexture(const std::string& soilTexture) {
    const db::Params params{{"soilTexture", soilTexture}};
    try {
        // The lime texture is remembered per soil texture name, so repeated calls for one texture
        // query once.
        if (const std::string* known = m_answers.limeTexture.Find(soilTexture)) return *known;
        db::Recordset rs = FirstRow("CValuesDb.LookupLimeTexture", kSqlLimeTexture, params,
                                    "No texture record matching " + soilTexture + " in the database");
        std::string limeTexture = rs.Field("LimeTexture").AsText();
        m_answers.limeTexture.Keep({soilTexture}, limeTexture);
        return limeTexture;
    } catch (...) {
        Rethrow("CValuesDb.LookupLimeTexture", "Failed looking up texture to use for lime calculations",
                {"qry", Describe(kSqlLimeTexture, params), "soilTexture", soilTexture});
    }
}

std::string CValuesDb::LookupClimaticZone(const std::string& countyName) {
    const db::Params params{{"countyName", countyName}};
    try {
        if (const std::string* known = m_answers.climaticZone.Find(countyName)) return *known;
        db::Recordset rs =
            FirstRow("CValuesDb.LookupClimaticZone", kSqlCounty, params, "No record for county: " + countyName);
        // The climatic zone comes from the ClimaticDivision column of the county row.
        std::string zone = rs.Field("ClimaticDivision").AsText();
        m_answers.climaticZone.Keep({countyName}, zone);
        return zone;
    } catch (...) {
        Rethrow("CValuesDb.LookupClimaticZone", "Failed looking up climatic zone for " + countyName,
                {"countyName", countyName, "qry", Describe(kSqlCounty, params)});
    }
}

std::string CValuesDb::LookupRegion(const std::string& countyName) {
    const db::Params params{{"countyName", countyName}};
    try {
        if (const std::string* known = m_answers.region.Find(countyName)) return *known;
        db::Recordset rs =
            FirstRow("CValuesDb.LookupRegion", kSqlCounty, params, "No county record found for " + countyName);
        // The region is the PhysiographicRegion column of the same county row that
        // LookupClimaticZone and LookupErosionRegion read.
        std::string region = rs.Field("PhysiographicRegion").AsText();
        m_answers.region.Keep({countyName}, region);
        return region;
    } catch (...) {
        Rethrow("CValuesDb.LookupRegion", "Failed looking up physiographic region for " + countyName,
                {"qry", Describe(kSqlCounty, params)});
    }
}

bool CValuesDb::IsVegetable(const std::string& cropName) {
    try {
        if (const bool* known = m_answers.isVegetable.Find(cropName)) return *known;
        db::Recordset rs = FirstRow("CValuesDb.IsVegetable", kSqlCrop, {{"cropName", cropName}},
                                    "No crop record found for: " + cropName);
        // The Veggie column is read as a boolean and remembered per crop. A failure is passed on
        // with an empty message and only the crop name as context.
        const bool vegetable = rs.Field("Veggie").AsBool();
        m_answers.isVegetable.Keep({cropName}, vegetable);
        return vegetable;
    } catch (...) {
        Rethrow("CValuesDb.IsVegetable", "", {"cropName", cropName});
    }
}

bool CValuesDb::IsSmallGrain(const std::string& cropName) {
    const db::Params params{{"cropName", cropName}};
    try {
        if (const bool* known = m_answers.isSmallGrain.Find(cropName)) return *known;
        db::Recordset rs =
            FirstRow("CValuesDb.IsSmallGrain", kSqlCrop, params, "No database record for crop: " + cropName);
        // The small grain flag is remembered per crop after the first successful read.
        const bool smallGrain = rs.Field("SmallGrain").AsBool();
        m_answers.isSmallGrain.Keep({cropName}, smallGrain);
        return smallGrain;
    } catch (...) {
        Rethrow("CValuesDb.IsSmallGrain", "Failed looking up small grain flag",
                {"cropName", cropName, "qry", Describe(kSqlCrop, params)});
    }
}

double CValuesDb::LookupSTDF(const std::string& soilSeriesName) {
    const db::Params params{{"soilSeriesName", soilSeriesName}};
    try {
        db::Recordset rs = FirstRow("CValuesDb.LookupSTDF", kSqlSeries, params, "No db record for " + soilSeriesName);
        const double factor = rs.Field("PIndexFactor").AsDouble();
        // A negative factor is clamped to zero, so a stored -1 comes back as 0.0.
        return factor < 0 ? 0.0 : factor;
    } catch (...) {
        Rethrow("CValuesDb.LookupSTDF", "Failed looking up P-Index STDF",
                {"soilSeriesName", soilSeriesName, "qry", Describe(kSqlSeries, params)});
    }
}

bool CValuesDb::IsCoverCrop(const std::string& cropName) {
    const db::Params params{{"cropName", cropName}};
    try {
        // User-defined crops are never cover crops; this check runs before the cache and the
        // database.
        if (Globals::IsUserDefinedCrop(cropName)) return false;
        if (const bool* known = m_answers.isCoverCrop.Find(cropName)) return *known;
        db::Recordset rs = FirstRow("CValuesDb.IsCoverCrop", kSqlCrop, params, "No crop record for " + cropName);
        const bool coverCrop = rs.Field("CoverCrop").AsBool();
        m_answers.isCoverCrop.Keep({cropName}, coverCrop);
        return coverCrop;
    } catch (...) {
        Rethrow("CValuesDb.IsCoverCrop", "Failed determining if crop is cover crop",
                {"cropName", cropName, "qry", Describe(kSqlCrop, params)});
    }
}

double CValuesDb::LookupKfactorBySoilSeries(const std::string& soilSeriesName) {
    const db::Params params{{"soilSeriesName", soilSeriesName}};
    try {
        db::Recordset rs = FirstRow("CValuesDb.LookupKfactorBySoilSeries", kSqlSeries, params,
                                    "No Soil Series database record for " + soilSeriesName);
        // The series' average K factor is returned as stored, with no null handling and no
        // remembered answer.
        return rs.Field("KfactorAvg").AsDouble();
    } catch (...) {
        Rethrow("CValuesDb.LookupKfactorBySoilSeries", "Failed looking up soil series avg k factor",
                {"soilSeriesName", soilSeriesName, "qry", Describe(kSqlSeries, params)});
    }
}

std::string CValuesDb::LookupErosionRegion(const std::string& countyName) {
    try {
        if (const std::string* known = m_answers.erosionRegion.Find(countyName)) return *known;
        db::Recordset rs = FirstRow("CValuesDb.LookupErosionRegion", kSqlCounty, {{"countyName", countyName}},
                                    "No database record for county: " + countyName);
        std::string region = rs.Field("ErosionRegion").AsText();
        m_answers.erosionRegion.Keep({countyName}, region);
        return region;
    } catch (...) {
        Rethrow("CValuesDb.LookupErosionRegion", "Failed looking up erosion region for county",
                {"countyName", countyName});
    }
}

std::string CValuesDb::GetEnvSensitivity(const std::string& soilSeries) {
    if (const std::string* known = m_answers.envSensitivity.Find(soilSeries)) return *known;
    const db::Params params{{"soilSeriesName", soilSeries}};
    // The default "L" is declared before the try so the catch can report the value held when the
    // failure happened.
    std::string sensitivity = "L";
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetEnvSensitivity", kSqlSeries, params,
                                    "No database record for soil series: " + soilSeries);
        // A null EnvSensitivity becomes "L", and that default is remembered like any other answer.
        sensitivity = rs.Field("EnvSensitivity").TextOr("L");
        m_answers.envSensitivity.Keep({soilSeries}, sensitivity);
        return sensitivity;
    } catch (...) {
        Rethrow("CValuesDb.GetEnvSensitivity", "Failed looking up soil environmental sensitivity",
                {"soilSeries", soilSeries, "qry", Describe(kSqlSeries, params), "sensitivity", sensitivity});
    }
}

std::string CValuesDb::GetRiskCategory(const std::string& soilSeries) {
    const db::Params params{{"soilSeriesName", soilSeries}};
    try {
        db::Recordset rs =
            FirstRow("CValuesDb.GetRiskCategory", kSqlSeries, params, "No soil series record found for " + soilSeries);
        // A null risk category is reported as "None", and nothing is remembered.
        return rs.Field("RiskCategory").TextOr("None");
    } catch (...) {
        Rethrow("CValuesDb.GetRiskCategory", "Failed looking up soil series risk category",
                {"soilSeries", soilSeries, "qry", Describe(kSqlSeries, params)});
    }
}

std::string CValuesDb::LookupHydroGroupBySoilSeries(const std::string& soilSeries) {
    const db::Params params{{"soilSeriesName", soilSeries}};
    try {
        db::Recordset rs = FirstRow("CValuesDb.LookupHydroGroupBySoilSeries", kSqlSeries, params,
                                    "No database record for soil series: " + soilSeries);
        const std::string group = rs.Field("HydroGroup").AsText();
        // A stored hydrologic group of "X" is reported as "None"; any other value is returned
        // unchanged.
        return group == "X" ? "None" : group;
    } catch (...) {
        Rethrow("CValuesDb.LookupHydroGroupBySoilSeries", "Failed looking up hydrologic group by soil series name",
                {"soilSeries", soilSeries, "qry", Describe(kSqlSeries, params)});
    }
}

void CValuesDb::GetTillages(std::vector<std::string>& tillages, std::int32_t& count) {
    try {
        // The outputs are cleared before the query, so a failure part way through the loop leaves
        // whatever tillages were added so far.
        tillages.clear();
        count = 0;
        db::Recordset rs = Db("CValuesDb.GetTillages").OpenSql(kSqlTillages);
        for (; !rs.IsEOF(); rs.MoveNext()) Globals::AddStringToArray(rs.Field("Tillage").AsText(), tillages);
        // count is taken from the vector's size after all additions, not from the number of rows
        // read.
        count = static_cast<std::int32_t>(tillages.size());
    } catch (...) {
        Rethrow("CValuesDb.GetTillages", "Failed getting tillage options from database");
    }
}

bool CValuesDb::IsDeprecatedLocation(const std::string& countyName, const std::string& muSym) {
    try {
        // The deprecated flag is remembered per county and map unit pair.
        if (const bool* known = m_answers.deprecatedLocation.Find(countyName, muSym)) return *known;
        db::Recordset rs =
            FirstRow("CValuesDb.IsDeprecatedLocation", kSqlLocation, {{"countyName", countyName}, {"muSym", muSym}},
                     "No database record found for " + countyName + "-" + muSym);
        // The Deprecated column is read from the same location row that LookupSoilTexture uses.
        const bool deprecated = rs.Field("Deprecated").AsBool();
        m_answers.deprecatedLocation.Keep({countyName, muSym}, deprecated);
        return deprecated;
    } catch (...) {
        Rethrow("CValuesDb.IsDeprecatedLocation", "failed determining if location is deprecated",
                {"countyName", countyName, "muSym", muSym});
    }
}
