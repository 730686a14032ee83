// CValuesDb: what the values database holds about crops.
#include "LookupStyles.h"
#include "UserCropsFile.h"
#include "ValuesDb.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

using Globals::g_logFile;
using LookupStyles::Describe;
using LookupStyles::FlagLookup;

namespace {

constexpr const char* kSqlCropNames = "SELECT CropName FROM CropTbl ORDER BY rowid";
constexpr const char* kSqlCrop = "SELECT * FROM CropTbl WHERE CropName = :cropName";
constexpr const char* kSqlNumSeasons =
    "SELECT NumSeasons FROM CropSeasonTbl WHERE CropName = :cropName AND Season = :season";
constexpr const char* kSqlPlantedIn =
    "SELECT CropName FROM CropSeasonTbl WHERE Season = :season AND NumSeasons <> 0 ORDER BY CropName";
constexpr const char* kSqlLegumeCredit =
    "SELECT Credit FROM LegumeCreditTbl WHERE legumePolicy = :legumePolicy AND Threshold <= :percentLegume "
    "ORDER BY Threshold DESC, rowid";

}  // namespace

bool CValuesDb::GetCropNames(std::vector<std::string>& names, std::int32_t& count) {
    try {
        db::Recordset rs = Db("CValuesDb.GetCropNames").OpenSql(kSqlCropNames);
        if (rs.IsEOF()) throw RunTimeError(ErrorNumber::kProgramError, "CValuesDb.GetCropNames", "No current record.");
        count = LookupStyles::ReadTextList(rs, "CropName", names);
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("Runtime Exception in CValuesDb.GetCropNames: " + description);
        g_logFile.SetUserMessage("There was an unexpected error reading the crop names from the Values database: " +
                                 description);
        return false;
    }
}

bool CValuesDb::GetCropGroup(const std::string& cropName, std::string& cropGroup) {
    const db::Params params{{"cropName", cropName}};
    const std::string query = Describe(kSqlCrop, params);
    return FlagLookup(m_db.get(), kSqlCrop, params,
                      {"CValuesDb.GetCropGroup: query returned no crop records, query = " + query,
                       "There is no data in the Values database for crop " + cropName,
                       "CValuesDb.GetCropGroup: runtime exception = ", ", query = " + query,
                       "There was an unexpected error while reading the crop group for " + cropName +
                           " from the Values database: "},
                      [&](db::Recordset& rs) { cropGroup = rs.Field("CropGroup").AsText(); });
}

bool CValuesDb::GetYieldUnits(const std::string& cropName, std::string& units) {
    const db::Params params{{"cropName", cropName}};
    const std::string query = Describe(kSqlCrop, params);
    return FlagLookup(m_db.get(), kSqlCrop, params,
                      {"CValuesDb.GetYieldUnits: found no crop records for " + cropName,
                       "There is no data for crop " + cropName + " in the Values database.",
                       "CValuesDb.GetYieldUnits: runtime exception = ", ", query = " + query,
                       "There was an unexpected error while reading the yield units for crop " + cropName +
                           "from the Values database: "},
                      [&](db::Recordset& rs) { units = rs.Field("Units").TextOr(""); });
}

std::string CValuesDb::GetShortCropName(const std::string& cropName) {
    const db::Params params{{"cropName", cropName}};
    try {
        if (Globals::IsUserDefinedCrop(cropName)) return cropName;
        db::Recordset rs = FirstRow("CValuesDb.GetShortCropName", kSqlCrop, params,
                                    "There is no record for crop " + cropName + " in the database.");
        return rs.Field("ShortName").AsText();
    } catch (...) {
        Rethrow("CValuesDb.GetShortCropName",
                "There was an unexpected error while reading the short crop name matching crop " + cropName,
                {"cropName", cropName, "query", Describe(kSqlCrop, params)});
    }
}

std::int32_t CValuesDb::GetNumSeasons(const std::string& cropName, const std::string& plantSeason) {
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetNumSeasons", kSqlNumSeasons,
                                    {{"cropName", cropName}, {"season", plantSeason}},
                                    "There is no number of seasons in VALUES for " + cropName + " in " + plantSeason);
        return rs.Field("NumSeasons").AsLong();
    } catch (...) {
        Rethrow("CValuesDb.GetNumSeasons",
                "There was an unexpected error while looking up the number of seasons for " + cropName +
                    " planted in " + plantSeason,
                {"cropName", cropName, "plantSeason", plantSeason});
    }
}

std::int32_t CValuesDb::GetCropsPlantedInSeason(const std::string& season, std::vector<std::string>& crops) {
    try {
        db::Recordset rs = Db("CValuesDb.GetCropsPlantedInSeason").OpenSql(kSqlPlantedIn, {{"season", season}});
        if (rs.IsEOF()) return 0;
        return LookupStyles::ReadTextList(rs, "CropName", crops);
    } catch (...) {
        Rethrow("CValuesDb.GetCropsPlantedInSeason",
                "There was an unexpected error while reading crops planted in " + season, {"season", season});
    }
}

double CValuesDb::GetLegumePct(const std::string& cropName) {
    try {
        db::Recordset rs =
            FirstRow("CValuesDb.GetLegumePct", kSqlCrop, {{"cropName", cropName}}, "There is no data for crop " + cropName);
        return rs.Field("LegumePct").AsDouble();
    } catch (...) {
        Rethrow("CValuesDb.GetLegumePct", "There was an unexpected error while reading legume percent for " + cropName,
                {"cropName", cropName});
    }
}

std::string CValuesDb::GetAcreageCategory(const std::string& cropName) {
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetAcreageCategory", kSqlCrop, {{"cropName", cropName}},
                                    "There is no crop record for " + cropName + " in VALUES.");
        return rs.Field("acreageCategory").AsText();
    } catch (...) {
        Rethrow("CValuesDb.GetAcreageCategory",
                "There was an unexpected error while looking up the acreage use category for " + cropName +
                    " from the VALUES database",
                {"cropName", cropName});
    }
}

std::string CValuesDb::GetLegumePolicy(const std::string& cropName) {
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetLegumePolicy", kSqlCrop, {{"cropName", cropName}},
                                    "There is no data in the VALUES database for " + cropName);
        return rs.Field("LegumePolicy").AsText();
    } catch (...) {
        Rethrow("CValuesDb.GetLegumePolicy", "There was a problem looking up the legume policy for " + cropName,
                {"cropName", cropName});
    }
}

double CValuesDb::GetLegumeValue(const std::string& legumePolicy, double percentLegume) {
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetLegumeValue", kSqlLegumeCredit,
                                    {{"legumePolicy", legumePolicy}, {"percentLegume", percentLegume}},
                                    "There is no legume credit data for policy: " + legumePolicy +
                                        " in the VALUES database.");
        return rs.Field("Credit").AsDouble();
    } catch (...) {
        Rethrow("CValuesDb.GetLegumeValue", "There was a problem looking up the legume credits from VALUES",
                {"legumePolicy", legumePolicy, "percentLegume", percentLegume});
    }
}

std::string CValuesDb::GetMaintCrop(const std::string& cropName) {
    try {
        db::Recordset rs = FirstQueryRow("CValuesDb.GetMaintCrop", "MaintCropQry", {{"prmCropName", cropName}}, "");
        return rs.Field("MaintCropName").AsText();
    } catch (...) {
        Rethrow("CValuesDb.GetMaintCrop", "There was a problem looking up the maintenance crop for " + cropName,
                {"cropName", cropName});
    }
}
