// CValuesDb: what the values database holds about crops.
#include "LookupStyles.h"
#include "UserCropsFile.h"
#include "ValuesDb.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <cmath>
#include <tuple>

using Globals::g_logFile;
using LookupStyles::Describe;
using LookupStyles::FlagLookup;

namespace {

// Crop names come back in table insertion order (rowid), not alphabetically; only GetCropNames
// uses this query.
constexpr const char* kSqlCropNames = "SELECT CropName FROM CropTbl ORDER BY rowid";
// Every per-crop field in this file is read from the first row this query returns. So
// GetCropGroup, GetYieldUnits, GetShortCropName, GetLegumePct, GetAcreageCategory and
// GetLegumePolicy each run it separately and keep only their own column.
constexpr const char* kSqlCrop = "SELECT * FROM CropTbl WHERE CropName = :cropName";
constexpr const char* kSqlNumSeasons =
    "SELECT NumSeasons FROM CropSeasonTbl WHERE CropName = :cropName AND Season = :season";
// Rows with NumSeasons of 0 are left out, so a crop listed for a season but given no seasons there
// is not reported as planted in it.
constexpr const char* kSqlPlantedIn =
    "SELECT CropName FROM CropSeasonTbl WHERE Season = :season AND NumSeasons <> 0 ORDER BY CropName";
// Picks the credit for the highest threshold not above the percent, with rowid breaking ties. If
// the thresholds were 0, 25 and 50 and the percent 30, the rows come back as 25 then 0, and only
// the first is read.
constexpr const char* kSqlLegumeCredit =
    "SELECT Credit FROM LegumeCreditTbl WHERE legumePolicy = :legumePolicy AND Threshold <= :percentLegume "
    "ORDER BY Threshold DESC, rowid";

}  // namespace

bool CValuesDb::GetCropNames(std::vector<std::string>& names, std::int32_t& count) {
    try {
        db::Recordset rs = Db("CValuesDb.GetCropNames").OpenSql(kSqlCropNames);
        // An empty crop table is treated as an error rather than an empty list, so the catch below
        // logs it, sets the user message and returns false.
        if (rs.IsEOF()) throw RunTimeError(ErrorNumber::kProgramError, "CValuesDb.GetCropNames", "No current record.");
        // count is whatever ReadTextList reports for the rows it appends to names.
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
    // A remembered answer is returned without touching the database. Answers are remembered only
    // after a successful read, so a crop that failed is queried again on the next call.
    if (const std::string* known = m_answers.cropGroup.Find(cropName)) {
        cropGroup = *known;
        return true;
    }
    auto key = std::make_tuple(cropName);
    const db::Params params{{"cropName", cropName}};
    // The query text with its parameter is described once and then embedded in both the no-records
    // and the exception messages.
    const std::string query = Describe(kSqlCrop, params);
    const bool found = FlagLookup(
        m_db.get(), kSqlCrop, params,
        {"CValuesDb.GetCropGroup: query returned no crop records, query = " + query,
         "There is no data in the Values database for crop " + cropName,
         "CValuesDb.GetCropGroup: runtime exception = ", ", query = " + query,
         "There was an unexpected error while reading the crop group for " + cropName + " from the Values database: "},
        [&](db::Recordset& rs) { cropGroup = rs.Field("CropGroup").AsText(); });
    // Only a true result is remembered, so a crop with no record is never stored with an empty
    // group.
    if (found) m_answers.cropGroup.Keep(std::move(key), cropGroup);
    return found;
}

bool CValuesDb::GetYieldUnits(const std::string& cropName, std::string& units) {
    if (const std::string* known = m_answers.yieldUnits.Find(cropName)) {
        units = *known;
        return true;
    }
    auto key = std::make_tuple(cropName);
    const db::Params params{{"cropName", cropName}};
    const std::string query = Describe(kSqlCrop, params);
    const bool found = FlagLookup(m_db.get(), kSqlCrop, params,
                                  {"CValuesDb.GetYieldUnits: found no crop records for " + cropName,
                                   "There is no data for crop " + cropName + " in the Values database.",
                                   "CValuesDb.GetYieldUnits: runtime exception = ", ", query = " + query,
                                   "There was an unexpected error while reading the yield units for crop " + cropName +
                                       "from the Values database: "},
                                  [&](db::Recordset& rs) { units = rs.Field("Units").TextOr(""); });
    if (found) m_answers.yieldUnits.Keep(std::move(key), units);
    return found;
}

std::string CValuesDb::GetShortCropName(const std::string& cropName) {
    // params is built outside the try so the catch can still describe the query it was running.
    const db::Params params{{"cropName", cropName}};
    try {
        // A user-defined crop is its own short name; this check comes before the cache and the
        // database, so such crops are never looked up or stored.
        if (Globals::IsUserDefinedCrop(cropName)) return cropName;
        if (const std::string* known = m_answers.shortCropName.Find(cropName)) return *known;
        db::Recordset rs = FirstRow("CValuesDb.GetShortCropName", kSqlCrop, params,
                                    "There is no record for crop " + cropName + " in the database.");
        std::string name = rs.Field("ShortName").AsText();
        m_answers.shortCropName.Keep({cropName}, name);
        return name;
    } catch (...) {
        Rethrow("CValuesDb.GetShortCropName",
                "There was an unexpected error while reading the short crop name matching crop " + cropName,
                {"cropName", cropName, "query", Describe(kSqlCrop, params)});
    }
}

std::int32_t CValuesDb::GetNumSeasons(const std::string& cropName, const std::string& plantSeason) {
    // Answers are remembered per crop and season pair, so the same crop in two seasons makes two
    // lookups.
    if (const std::int32_t* known = m_answers.numSeasons.Find(cropName, plantSeason)) return *known;
    try {
        db::Recordset rs =
            FirstRow("CValuesDb.GetNumSeasons", kSqlNumSeasons, {{"cropName", cropName}, {"season", plantSeason}},
                     "There is no number of seasons in VALUES for " + cropName + " in " + plantSeason);
        const std::int32_t seasons = rs.Field("NumSeasons").AsLong();
        m_answers.numSeasons.Keep({cropName, plantSeason}, seasons);
        return seasons;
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
        // No matching rows returns 0 and leaves crops as it was; otherwise the count comes from
        // ReadTextList.
        if (rs.IsEOF()) return 0;
        return LookupStyles::ReadTextList(rs, "CropName", crops);
    } catch (...) {
        Rethrow("CValuesDb.GetCropsPlantedInSeason",
                "There was an unexpected error while reading crops planted in " + season, {"season", season});
    }
}

double CValuesDb::GetLegumePct(const std::string& cropName) {
    if (const double* known = m_answers.legumePct.Find(cropName)) return *known;
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetLegumePct", kSqlCrop, {{"cropName", cropName}},
                                    "There is no data for crop " + cropName);
        const double pct = rs.Field("LegumePct").AsDouble();
        m_answers.legumePct.Keep({cropName}, pct);
        return pct;
    } catch (...) {
        Rethrow("CValuesDb.GetLegumePct", "There was an unexpected error while reading legume percent for " + cropName,
                {"cropName", cropName});
    }
}

std::string CValuesDb::GetAcreageCategory(const std::string& cropName) {
    if (const std::string* known = m_answers.acreageCategory.Find(cropName)) return *known;
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetAcreageCategory", kSqlCrop, {{"cropName", cropName}},
                                    "There is no crop record for " + cropName + " in VALUES.");
        std::string category = rs.Field("acreageCategory").AsText();
        m_answers.acreageCategory.Keep({cropName}, category);
        return category;
    } catch (...) {
        Rethrow("CValuesDb.GetAcreageCategory",
                "There was an unexpected error while looking up the acreage use category for " + cropName +
                    " from the VALUES database",
                {"cropName", cropName});
    }
}

std::string CValuesDb::GetLegumePolicy(const std::string& cropName) {
    if (const std::string* known = m_answers.legumePolicy.Find(cropName)) return *known;
    try {
        db::Recordset rs = FirstRow("CValuesDb.GetLegumePolicy", kSqlCrop, {{"cropName", cropName}},
                                    "There is no data in the VALUES database for " + cropName);
        std::string policy = rs.Field("LegumePolicy").AsText();
        m_answers.legumePolicy.Keep({cropName}, policy);
        return policy;
    } catch (...) {
        Rethrow("CValuesDb.GetLegumePolicy", "There was a problem looking up the legume policy for " + cropName,
                {"cropName", cropName});
    }
}

double CValuesDb::GetLegumeValue(const std::string& legumePolicy, double percentLegume) {
    // A percent that is not a number orders with nothing, so it is never kept.
    const bool keep = !std::isnan(percentLegume);
    if (keep) {
        // Remembered credits are keyed by policy and exact percent, so 30.0 and 30.5 are stored
        // separately even when they fall under the same threshold.
        if (const double* known = m_answers.legumeValue.Find(legumePolicy, percentLegume)) return *known;
    }
    try {
        db::Recordset rs =
            FirstRow("CValuesDb.GetLegumeValue", kSqlLegumeCredit,
                     {{"legumePolicy", legumePolicy}, {"percentLegume", percentLegume}},
                     "There is no legume credit data for policy: " + legumePolicy + " in the VALUES database.");
        const double credit = rs.Field("Credit").AsDouble();
        if (keep) m_answers.legumeValue.Keep({legumePolicy, percentLegume}, credit);
        return credit;
    } catch (...) {
        Rethrow("CValuesDb.GetLegumeValue", "There was a problem looking up the legume credits from VALUES",
                {"legumePolicy", legumePolicy, "percentLegume", percentLegume});
    }
}

std::string CValuesDb::GetMaintCrop(const std::string& cropName) {
    if (const std::string* known = m_answers.maintCrop.Find(cropName)) return *known;
    try {
        // No no-data message is passed here, unlike the other FirstQueryRow calls.
        db::Recordset rs = FirstQueryRow("CValuesDb.GetMaintCrop", "MaintCropQry", {{"prmCropName", cropName}}, "");
        std::string maintCrop = rs.Field("MaintCropName").AsText();
        m_answers.maintCrop.Keep({cropName}, maintCrop);
        return maintCrop;
    } catch (...) {
        Rethrow("CValuesDb.GetMaintCrop", "There was a problem looking up the maintenance crop for " + cropName,
                {"cropName", cropName});
    }
}
