// CValuesDb: counties, map units, soils, yields and needs.
#include "LookupStyles.h"
#include "ValuesDb.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <cmath>
#include <optional>
#include <tuple>

using Globals::g_logFile;
using LookupStyles::Describe;
using LookupStyles::FlagLookup;

namespace {

// Rows come back in rowid order, so the list keeps the table's stored order rather than an
// alphabetical one.
constexpr const char* kSqlCountyNames = "SELECT CountyName FROM CountyTbl ORDER BY rowid";
// Bound by county only; GetMuSymsForCounty treats an empty result as a user-facing "none defined"
// case rather than an error.
constexpr const char* kSqlMuSyms = "SELECT MuSym FROM LocationTbl WHERE CountyName = :countyName ORDER BY rowid";
// Shared by HasDrainedData and GetSoilSeries; the rowid order fixes the order of the parallel name
// and percent vectors.
constexpr const char* kSqlLocationSeries =
    "SELECT SoilSeriesName, Percent FROM LocationSoilSeriesTbl WHERE CountyName = :countyName AND MuSym = :muSym "
    "ORDER BY rowid";
// The bound value is 0 or 1 and is compared with the truth of Drained <> 0, so any nonzero Drained
// value matches drained = 1 and only zero matches drained = 0.
constexpr const char* kSqlMgtGroup =
    "SELECT SoilMgtGroup FROM SoilSeriesSoilMgtGroupTbl WHERE SoilSeriesName = :soilSeriesName "
    "AND (Drained <> 0) = :drained";
constexpr const char* kSqlProdClass =
    "SELECT ProdClass FROM ProductivityTbl WHERE CropGroup = :cropGroup AND SoilMgtGroup = :soilMgtGroup";
constexpr const char* kSqlYield = "SELECT Yield FROM YieldTbl WHERE CropName = :cropName AND ProdClass = :prodClass";
// The rowid order matters to GetEffProdClass: when two yields are equally close to the target, the
// row that comes first wins.
constexpr const char* kSqlCropYields =
    "SELECT Yield, ProdClass FROM YieldTbl WHERE CropName = :cropName ORDER BY rowid";
// Used for nitrogen and for the P/K nutrients; GetNitrogenNeed binds a fixed nutrient name and the
// soil test level "Any", while GetPKNeed binds all four values from its caller.
constexpr const char* kSqlNeed =
    "SELECT Amount FROM NeedsTbl WHERE NutrientName = :nutrientName AND SoilTestLvl = :soilTestLvl "
    "AND CropGroup = :cropGroup AND ProdClass = :prodClass";
// Selects every column because GetYieldReductionData and GetSoilFeatures read different subsets of
// the same location row.
constexpr const char* kSqlLocation = "SELECT * FROM LocationTbl WHERE CountyName = :countyName AND MuSym = :muSym";
constexpr const char* kSqlErosion = "SELECT YieldReduction FROM ErosionTbl WHERE Erosion = :erosion";
constexpr const char* kSqlCoarseFrag =
    "SELECT YieldReduction FROM CoarseFragTbl WHERE CoarseFragments = :coarseFragments";
constexpr const char* kSqlSlope =
    "SELECT YieldReduction FROM TillageSlopeTbl WHERE SlopeClass = :slopeClass AND Tillage = :tillage";
constexpr const char* kSqlCounty = "SELECT * FROM CountyTbl WHERE CountyName = :countyName";
// Textures are read in rowid order, and GetTextureString keeps at most the first three.
constexpr const char* kSqlTextures =
    "SELECT Texture FROM LocationTextureTbl WHERE CountyName = :countyName AND MuSym = :muSym ORDER BY rowid";

}  // namespace

// Fills names with every county in stored order and sets count from ReadTextList's result; returns
// false after logging if the table is empty or a database call throws.
bool CValuesDb::GetCountyNames(std::vector<std::string>& names, std::int32_t& count) {
    try {
        db::Recordset rs = Db("CValuesDb.GetCountyNames").OpenSql(kSqlCountyNames);
        // An empty county table is raised as a program error inside the try, so it lands in the
        // catch below and is reported as an unexpected error with this description, not as a
        // missing-data message.
        if (rs.IsEOF())
            throw RunTimeError(ErrorNumber::kProgramError, "CValuesDb.GetCountyNames", "No current record.");
        count = LookupStyles::ReadTextList(rs, "CountyName", names);
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("Runtime exception in CValuesDb.GetCountyNames: " + description);
        g_logFile.SetUserMessage(
            "There was an unexpected error while reading the county names in the Values database: " + description);
        return false;
    }
}

// Unlike GetCountyNames, an empty result here is an expected case: it is logged with the bound
// query, given its own user message, and the function returns false without throwing.
bool CValuesDb::GetMuSymsForCounty(const std::string& countyName, std::vector<std::string>& muSyms,
                                   std::int32_t& count) {
    const db::Params params{{"countyName", countyName}};
    // The query text is built before the try so the no-records log line can show the values that
    // were bound.
    const std::string query = Describe(kSqlMuSyms, params);
    try {
        db::Recordset rs = Db("CValuesDb.GetMuSymsForCounty").OpenSql(kSqlMuSyms, params);
        if (rs.IsEOF()) {
            g_logFile.LogMsg("CValuesDb.GetMuSymsForCounty: query found no records: " + query);
            g_logFile.SetUserMessage("There are no map unit symbols defined for " + countyName +
                                     " in the Values database.");
            return false;
        }
        count = LookupStyles::ReadTextList(rs, "MuSym", muSyms);
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CValuesDb.GetMuSymsForCounty: runtime exception: " + description);
        g_logFile.SetUserMessage("There was an unexpected error while reading map unit symbols for " + countyName +
                                 " from the Values Database: " + description);
        return false;
    }
}

// Returns true as soon as any soil series of the map unit has a drained management group row; an
// empty map unit, no drained rows, or any exception gives false.
bool CValuesDb::HasDrainedData(const std::string& countyName, const std::string& muSym) {
    try {
        db::Database& database = Db("CValuesDb.HasDrainedData");
        // The outer recordset stays open while each inner query is opened on the same database
        // object.
        db::Recordset series = database.OpenSql(kSqlLocationSeries, {{"countyName", countyName}, {"muSym", muSym}});
        for (; !series.IsEOF(); series.MoveNext()) {
            db::Recordset drained = database.OpenSql(
                kSqlMgtGroup, {{"soilSeriesName", series.Field("SoilSeriesName").AsText()}, {"drained", 1}});
            if (!drained.IsEOF()) return true;
        }
        return false;
    } catch (...) {
        // Only logs; no user message is set, so a failure here looks to callers like a map unit
        // without drained data.
        g_logFile.LogMsg("Runtime exception in CValuesDb.HasDrainedData: " + CurrentErrorDescription());
        return false;
    }
}

// Returns the open recordset without checking for rows; an EOF result is valid and left to the
// caller, as GetMgtGroup does.
db::Recordset CValuesDb::LookupUndrainedMgtGroupRecord(const std::string& soilSeriesName) {
    const db::Params params{{"soilSeriesName", soilSeriesName}, {"drained", 0}};
    try {
        return Db("CValuesDb.LookupUndrainedMgtGroupRecord").OpenSql(kSqlMgtGroup, params);
    } catch (...) {
        // Failures are passed on with the series name and the bound query attached instead of
        // being turned into a false result.
        Rethrow("CValuesDb.LookupUndrainedMgtGroupRecord",
                "There was a problem looking up the undrained soil management group for " + soilSeriesName,
                {"soilSeriesName", soilSeriesName, "query", Describe(kSqlMgtGroup, params)});
    }
}

// Same as the undrained lookup but binds drained = 1; again an empty recordset is returned rather
// than treated as an error.
db::Recordset CValuesDb::LookupDrainedMgtGroupRecord(const std::string& soilSeriesName) {
    const db::Params params{{"soilSeriesName", soilSeriesName}, {"drained", 1}};
    try {
        return Db("CValuesDb.LookupDrainedMgtGroupRecord").OpenSql(kSqlMgtGroup, params);
    } catch (...) {
        Rethrow("CValuesDb.LookupDrainedMgtGroupRecord",
                "There was a problem looking up the drained soil management group for " + soilSeriesName,
                {"soilSeriesName", soilSeriesName, "query", Describe(kSqlMgtGroup, params)});
    }
}

// Looks up the management group for a series, cached by (series, drained); a drained request falls
// back to the undrained row when no drained row exists. Example: a series with only an undrained
// row, asked for with drained = true, gets the undrained group, and that result is kept under the
// drained key, so later drained calls return it from the cache.
bool CValuesDb::GetMgtGroup(const std::string& soilSeriesName, bool drained, std::string& mgtGroup) {
    if (const std::string* known = m_answers.mgtGroup.Find(soilSeriesName, drained)) {
        mgtGroup = *known;
        return true;
    }
    // The key is built before the queries so it can be moved into the cache after a successful
    // read.
    auto key = std::make_tuple(soilSeriesName, drained);
    try {
        // std::optional lets the recordset be replaced by the fallback query through emplace,
        // since the first result is not used again once it is known to be empty.
        std::optional<db::Recordset> rs;
        if (drained) {
            rs.emplace(LookupDrainedMgtGroupRecord(soilSeriesName));
            if (rs->IsEOF()) rs.emplace(LookupUndrainedMgtGroupRecord(soilSeriesName));
        } else {
            rs.emplace(LookupUndrainedMgtGroupRecord(soilSeriesName));
        }
        // Reached with no row only when both lookups (drained request) or the single undrained
        // lookup came back empty.
        if (rs->IsEOF()) {
            g_logFile.LogMsg("CValuesDb.GetMgtGroup: no records returned from query");
            g_logFile.SetUserMessage("There is no management group in the Values database for " + soilSeriesName +
                                     ", drained = " + TextFormat::BoolToText(drained));
            return false;
        }
        mgtGroup = rs->Field("SoilMgtGroup").AsText();
        // Only successes are cached; a missing group is queried again on every call.
        m_answers.mgtGroup.Keep(std::move(key), mgtGroup);
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CValuesDb.GetMgtGroup runtime exception: " + description);
        g_logFile.SetUserMessage("There was an unexpected error while looking up the soil management group for " +
                                 soilSeriesName + ", drained = " + TextFormat::BoolToText(drained) +
                                 " in the Values database: " + description);
        return false;
    }
}

// Cached by (crop group, management group); on a cache miss FlagLookup runs the query and the
// callback copies ProdClass from the recordset it is given.
bool CValuesDb::GetProdClass(const std::string& cropGroup, const std::string& soilMgtGroup, std::string& prodClass) {
    if (const auto* known = m_answers.prodClass.Find(cropGroup, soilMgtGroup)) {
        prodClass = *known;
        return true;
    }
    auto key = std::make_tuple(cropGroup, soilMgtGroup);
    const db::Params params{{"cropGroup", cropGroup}, {"soilMgtGroup", soilMgtGroup}};
    const std::string query = Describe(kSqlProdClass, params);
    // The five texts are, by their wording, the log and user messages for no rows, then the log
    // prefix and suffix and the user message prefix for a thrown error; FlagLookup's return value
    // is taken as whether a value was read.
    const bool found =
        FlagLookup(m_db.get(), kSqlProdClass, params,
                   {"CValuesDb.GetProdClass: query returned no mgt group records: " + query,
                    "There is no productivity class defined for " + cropGroup + " in soil management group " +
                        soilMgtGroup + " in the Values database.",
                    "CValuesDb.GetProdClass: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while looking up the productivity class for " + cropGroup +
                        " in soil management group " + soilMgtGroup + " from the Values database: "},
                   [&](db::Recordset& rs) { prodClass = rs.Field("ProdClass").AsText(); });
    // Failed lookups are not cached, so prodClass should only be trusted when found is true.
    if (found) m_answers.prodClass.Keep(std::move(key), prodClass);
    return found;
}

// Same cached FlagLookup pattern as GetProdClass, keyed by (crop name, productivity class) and
// reading Yield as a double.
bool CValuesDb::GetYield(const std::string& cropName, const std::string& prodClass, double& yield) {
    if (const auto* known = m_answers.yield.Find(cropName, prodClass)) {
        yield = *known;
        return true;
    }
    auto key = std::make_tuple(cropName, prodClass);
    const db::Params params{{"cropName", cropName}, {"prodClass", prodClass}};
    const std::string query = Describe(kSqlYield, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlYield, params,
                   {"CValuesDb.GetYield: query returned no yield records, query = " + query,
                    "There is no yield in the Values database for " + cropName + " productivity class " + prodClass,
                    "CValuesDb.GetYield: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the yield for " + cropName + " productivity class " +
                        prodClass + " from the Values database: "},
                   [&](db::Recordset& rs) { yield = rs.Field("Yield").AsDouble(); });
    if (found) m_answers.yield.Keep(std::move(key), yield);
    return found;
}

// Returns the soil series of a map unit as parallel vectors, names[i] with percents[i], in rowid
// order; count is set to their common length. A map unit with no rows returns false and leaves the
// outputs unchanged.
bool CValuesDb::GetSoilSeries(const std::string& countyName, const std::string& muSym, std::vector<std::string>& names,
                              std::vector<double>& percents, std::int32_t& count) {
    // A cache hit copies both stored vectors out and recomputes count from the names.
    if (const auto* known = m_answers.soilSeries.Find(countyName, muSym)) {
        names = known->first;
        percents = known->second;
        count = static_cast<std::int32_t>(names.size());
        return true;
    }
    auto key = std::make_tuple(countyName, muSym);
    const db::Params params{{"countyName", countyName}, {"muSym", muSym}};
    const std::string query = Describe(kSqlLocationSeries, params);
    try {
        db::Recordset rs = Db("CValuesDb.GetSoilSeries").OpenSql(kSqlLocationSeries, params);
        if (rs.IsEOF()) {
            g_logFile.LogMsg("CValuesDb.GetSoilSeries: query returned no soil series records, query = " + query);
            g_logFile.SetUserMessage("There are no soil series defined in the Values database for map unit " + muSym +
                                     " in " + countyName + " county.");
            return false;
        }
        // Rows are collected into local vectors so the outputs are only replaced once every row
        // has been read; an exception mid-loop leaves them unchanged.
        std::vector<std::string> newNames;
        std::vector<double> newPercents;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            newNames.push_back(rs.Field("SoilSeriesName").AsText());
            newPercents.push_back(rs.Field("Percent").AsDouble());
        }
        // The cache entry is built from copies of the locals before they are moved into the
        // outputs; moving first would leave the cache holding empty vectors.
        m_answers.soilSeries.Keep(std::move(key), {newNames, newPercents});
        names = std::move(newNames);
        percents = std::move(newPercents);
        count = static_cast<std::int32_t>(names.size());
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CValuesDb.GetSoilSeries: runtime exception = " + description + " ,query = " + query);
        g_logFile.SetUserMessage("There was an unexpected error while reading the soil series for " + muSym + " in " +
                                 countyName + " county from the Values database: " + description);
        return false;
    }
}

// Picks the productivity class whose listed yield for the crop is closest to the given yield.
// Example: rows 100 A, 120 B, 140 C with yield 130 give differences 30, 10, 10; B wins because
// only a strictly smaller difference replaces the current best, so the earlier row keeps a tie.
bool CValuesDb::GetEffProdClass(const std::string& cropName, double yield, std::string& prodClass) {
    // A yield that is not a number orders with nothing, so it is never kept.
    const bool keep = !std::isnan(yield);
    if (keep) {
        if (const std::string* known = m_answers.effProdClass.Find(cropName, yield)) {
            prodClass = *known;
            return true;
        }
    }
    // Built even for a NaN yield, but only moved into the cache when keep is true.
    auto key = std::make_tuple(cropName, yield);
    const db::Params params{{"cropName", cropName}};
    const std::string query = Describe(kSqlCropYields, params);
    try {
        db::Recordset rs = Db("CValuesDb.GetEffProdClass").OpenSql(kSqlCropYields, params);
        if (rs.IsEOF()) {
            g_logFile.LogMsg("CValuesDb.GetEffProdClass: didn't find any yield data for " + cropName);
            g_logFile.SetUserMessage("There is no yield data for " + cropName + " in the Values database.");
            return false;
        }
        // first makes the first row the starting best regardless of bestDifference's initial 0.
        // With a NaN yield every difference is NaN, no comparison is true, and the first row's
        // class is returned.
        double bestDifference = 0;
        std::string bestClass;
        bool first = true;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const double difference = std::fabs(rs.Field("Yield").AsDouble() - yield);
            if (first || difference < bestDifference) {
                bestDifference = difference;
                bestClass = rs.Field("ProdClass").AsText();
                first = false;
            }
        }
        // prodClass is assigned only after the whole scan, so an exception while reading rows
        // leaves it unchanged and nothing cached.
        if (keep) m_answers.effProdClass.Keep(std::move(key), bestClass);
        prodClass = bestClass;
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CValuesDb.GetEffProdClass: Runtime exception = " + description + ", query = " + query);
        g_logFile.SetUserMessage(
            "There was an unexpected error while calculating the effective productivity class for " + cropName +
            "with yield = " + TextFormat::NumberToText(yield) + ": " + description);
        return false;
    }
}

// Binds the nutrient name "Nitrogen" and the soil test level "Any", so only the crop group and
// productivity class vary and form the cache key.
bool CValuesDb::GetNitrogenNeed(const std::string& cropGroup, const std::string& prodClass, double& amount) {
    if (const auto* known = m_answers.nitrogenNeed.Find(cropGroup, prodClass)) {
        amount = *known;
        return true;
    }
    auto key = std::make_tuple(cropGroup, prodClass);
    const db::Params params{
        {"nutrientName", "Nitrogen"}, {"soilTestLvl", "Any"}, {"cropGroup", cropGroup}, {"prodClass", prodClass}};
    const std::string query = Describe(kSqlNeed, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlNeed, params,
                   {"CValuesDb.GetNitrogenNeed: found no nitrogen record for query = " + query,
                    "There is no nitrogen requirement data for crop group " + cropGroup + " and productivity class " +
                        prodClass + " in the Values database.",
                    "CValuesDb.GetNitrogenNeed: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the nitrogen requirement for crop group " + cropGroup +
                        " and productivity class " + prodClass + " from the Values database: "},
                   [&](db::Recordset& rs) { amount = rs.Field("Amount").AsDouble(); });
    if (found) m_answers.nitrogenNeed.Keep(std::move(key), amount);
    return found;
}

// Looks up the need for a nutrient, crop group, productivity class and soil test level; all four
// form the cache key, in that order here, even though the query binds them in a different order.
bool CValuesDb::GetPKNeed(const std::string& nutrientName, const std::string& cropGroup, const std::string& prodClass,
                          const std::string& soilTestLevel, double& amount) {
    if (const double* known = m_answers.pkNeed.Find(nutrientName, cropGroup, prodClass, soilTestLevel)) {
        amount = *known;
        return true;
    }
    const db::Params params{{"nutrientName", nutrientName},
                            {"soilTestLvl", soilTestLevel},
                            {"cropGroup", cropGroup},
                            {"prodClass", prodClass}};
    const std::string query = Describe(kSqlNeed, params);
    // Shared by both user messages so the no-data and error texts describe the same lookup.
    const std::string what = nutrientName + " requirement data  for crop group " + cropGroup + ", productivity class " +
                             prodClass + ", and " + soilTestLevel + " soil test level";
    try {
        db::Recordset rs = Db("CValuesDb.GetPKNeed").OpenSql(kSqlNeed, params);
        if (rs.IsEOF()) {
            g_logFile.LogMsg("CValuesDb.GetPKNeed: found no records with query = " + query);
            g_logFile.SetUserMessage("There is no " + what + " in the Values database.");
            return false;
        }
        // Only the first matching row is read if several rows match.
        amount = rs.Field("Amount").AsDouble();
        m_answers.pkNeed.Keep({nutrientName, cropGroup, prodClass, soilTestLevel}, amount);
        return true;
    } catch (...) {
        g_logFile.LogMsg("CValuesDb.GetPKNeed: runtime exception = " + CurrentErrorDescription() +
                         ", query = " + query);
        g_logFile.SetUserMessage("There was an unexpected error reading the " + what + " from the Values database.");
        return false;
    }
}

// Returns the erosion, coarse fragment and slope class codes of a map unit from its location row,
// cached as a three-element array in that order.
bool CValuesDb::GetYieldReductionData(const std::string& countyName, const std::string& muSym, std::string& erosion,
                                      std::string& coarseFragments, std::string& slopeClass) {
    if (const auto* known = m_answers.yieldReductionData.Find(countyName, muSym)) {
        erosion = (*known)[0];
        coarseFragments = (*known)[1];
        slopeClass = (*known)[2];
        return true;
    }
    auto key = std::make_tuple(countyName, muSym);
    const db::Params params{{"countyName", countyName}, {"muSym", muSym}};
    const std::string query = Describe(kSqlLocation, params);
    const bool found = FlagLookup(
        m_db.get(), kSqlLocation, params,
        {"CValuesDb.GetYieldReductionData: query returned no data, query = " + query,
         "There is no data for map unit symbol " + muSym + " in " + countyName + " county in the Values database.",
         "CValuesDb.GetYieldReductionData: runtime exception = ", ", query = " + query,
         "There was an unexpected error reading the yield reduction  data for map unit " + muSym + " in " + countyName +
             " county from the Values database: "},
        [&](db::Recordset& rs) {
            // The first two fields go into locals and slopeClass is read last, so none of the
            // outputs change unless all three reads succeed.
            std::string newErosion = rs.Field("Erosion").AsText();
            std::string newCoarse = rs.Field("CoarseFragments").AsText();
            slopeClass = rs.Field("SlopeClass").AsText();
            erosion = std::move(newErosion);
            coarseFragments = std::move(newCoarse);
        });
    // The array order erosion, coarse fragments, slope class must match the indices 0, 1, 2 read
    // on a cache hit above.
    if (found)
        m_answers.yieldReductionData.Keep(std::move(key),
                                          std::array<std::string, 3>{erosion, coarseFragments, slopeClass});
    return found;
}

// Cached by the erosion code alone; reduction is set from the YieldReduction column only when a
// row is found.
bool CValuesDb::GetErosionYieldReduction(const std::string& erosion, double& reduction) {
    if (const auto* known = m_answers.erosionReduction.Find(erosion)) {
        reduction = *known;
        return true;
    }
    auto key = std::make_tuple(erosion);
    const db::Params params{{"erosion", erosion}};
    const std::string query = Describe(kSqlErosion, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlErosion, params,
                   {"CValuesDb.GetErosionYieldReduction: query returned no data, query = " + query,
                    "No yield reduction factor is defined in the Values database for erosion = " + erosion,
                    "CValuesDb.GetErosionYieldReduction: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the yield reduction factor for erosion = " + erosion +
                        " from the Values database: "},
                   [&](db::Recordset& rs) { reduction = rs.Field("YieldReduction").AsDouble(); });
    if (found) m_answers.erosionReduction.Keep(std::move(key), reduction);
    return found;
}

// Same single-key cached lookup as the erosion factor, keyed by the coarse fragments code.
bool CValuesDb::GetCoarseFragYieldReduction(const std::string& coarseFragments, double& reduction) {
    if (const auto* known = m_answers.coarseFragReduction.Find(coarseFragments)) {
        reduction = *known;
        return true;
    }
    auto key = std::make_tuple(coarseFragments);
    const db::Params params{{"coarseFragments", coarseFragments}};
    const std::string query = Describe(kSqlCoarseFrag, params);
    const bool found = FlagLookup(
        m_db.get(), kSqlCoarseFrag, params,
        {"CValuesDb.GetCoarseFragYieldReduction: query returned no data. Query = " + query,
         "There is no yield reduction factor defined in the Values database for coarse fragments = " + coarseFragments,
         "CValuesDb.GetCoarseFragYieldReduction: runtime exception = ", ", query = " + query,
         "There was an unexpected error while reading the yield reduction factor for coarse fragments = " +
             coarseFragments + " from the Values database: "},
        [&](db::Recordset& rs) { reduction = rs.Field("YieldReduction").AsDouble(); });
    if (found) m_answers.coarseFragReduction.Keep(std::move(key), reduction);
    return found;
}

// Keyed by both slope class and tillage, since the factor depends on the pair.
bool CValuesDb::GetSlopeYieldReduction(const std::string& slopeClass, const std::string& tillage, double& reduction) {
    if (const auto* known = m_answers.slopeReduction.Find(slopeClass, tillage)) {
        reduction = *known;
        return true;
    }
    auto key = std::make_tuple(slopeClass, tillage);
    const db::Params params{{"slopeClass", slopeClass}, {"tillage", tillage}};
    const std::string query = Describe(kSqlSlope, params);
    const bool found = FlagLookup(m_db.get(), kSqlSlope, params,
                                  {"CValuesDb.GetSlopeYieldReduction: query returned no data, query = " + query,
                                   "There is no yield reduction factor defined in the Values database for " + tillage +
                                       ", slope class " + slopeClass,
                                   "CValuesDb.GetSlopeYieldReduction: runtime exception = ", ", query = " + query,
                                   "There was an unexpected error while reading the yield reduction factor for " +
                                       tillage + ", slope class " + slopeClass + " from the Values database: "},
                                  [&](db::Recordset& rs) { reduction = rs.Field("YieldReduction").AsDouble(); });
    if (found) m_answers.slopeReduction.Keep(std::move(key), reduction);
    return found;
}

// Reads annual precipitation and evaporation for a county as 32-bit integers, cached per county as
// a (precip, evap) pair.
bool CValuesDb::GetPrecipAndEvaporation(const std::string& countyName, std::int32_t& precip, std::int32_t& evap) {
    if (const auto* known = m_answers.precipAndEvap.Find(countyName)) {
        precip = known->first;
        evap = known->second;
        return true;
    }
    auto key = std::make_tuple(countyName);
    const db::Params params{{"countyName", countyName}};
    const std::string query = Describe(kSqlCounty, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlCounty, params,
                   {"CValuesDb.GetPrecipAndEvaporation: found no record for " + countyName + ", query = " + query,
                    "There is no data for " + countyName + " county  in the Values database.",
                    "CValuesDb.GetPrecipAndEvaporation: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the precipitation and evaporation data from the "
                    "Values database for " +
                        countyName + " county: "},
                   [&](db::Recordset& rs) {
                       // precip is read into a local and assigned after evap is read, so neither
                       // output changes unless both reads succeed.
                       const std::int32_t newPrecip = rs.Field("AnnualPrecip").AsLong();
                       evap = rs.Field("Evaporation").AsLong();
                       precip = newPrecip;
                   });
    if (found) m_answers.precipAndEvap.Keep(std::move(key), std::make_pair(precip, evap));
    return found;
}

// Joins up to the first three textures of the map unit with "-" in rowid order; for example rows
// A, B, C, D give "A-B-C". A map unit with no texture rows gives "--", and errors are passed on
// rather than returned.
std::string CValuesDb::GetTextureString(const std::string& countyName, const std::string& muSym) {
    try {
        db::Recordset rs =
            Db("CValuesDb.GetTextureString").OpenSql(kSqlTextures, {{"countyName", countyName}, {"muSym", muSym}});
        if (rs.IsEOF()) return "--";
        std::string textures;
        // taken counts textures already appended; the dash goes before every texture but the
        // first.
        for (int taken = 0; taken < 3 && !rs.IsEOF(); ++taken, rs.MoveNext()) {
            if (taken > 0) textures += "-";
            textures += rs.Field("Texture").AsText();
        }
        return textures;
    } catch (...) {
        Rethrow("CValuesDb.GetTextureString",
                "There was an unexpected error while building the texture string for " + countyName + "/" + muSym,
                {"countyName", countyName, "muSym", muSym});
    }
}

// Reads five soil features of a map unit from its location row; unlike the bool getters it reports
// failure only by passing an exception on, with the county, map unit and query attached.
void CValuesDb::GetSoilFeatures(const std::string& countyName, const std::string& muSym, std::string& coarseFragments,
                                std::string& erosion, std::string& rockOutCrop, std::string& hydrologicGroup,
                                std::string& slopeClass) {
    // The cache array order here is coarse fragments, erosion, rock outcrop, hydrologic group,
    // slope class, which differs from GetYieldReductionData's array; each method must read its own
    // indices.
    if (const auto* known = m_answers.soilFeatures.Find(countyName, muSym)) {
        coarseFragments = (*known)[0];
        erosion = (*known)[1];
        rockOutCrop = (*known)[2];
        hydrologicGroup = (*known)[3];
        slopeClass = (*known)[4];
        return;
    }
    auto key = std::make_tuple(countyName, muSym);
    const db::Params params{{"countyName", countyName}, {"muSym", muSym}};
    try {
        // FirstRow is given the no-data text for a location without a row; the fields are then
        // read straight from the recordset it returns.
        db::Recordset rs = FirstRow("CValuesDb.GetSoilFeatures", kSqlLocation, params,
                                    "There is no soil data for location: " + countyName + "/" + muSym);
        // Outputs are assigned one by one, so an exception partway leaves the earlier ones changed
        // and nothing cached.
        coarseFragments = rs.Field("CoarseFragments").AsText();
        erosion = rs.Field("Erosion").AsText();
        rockOutCrop = rs.Field("RockOutCrop").AsText();
        hydrologicGroup = rs.Field("HydrologicGroup").AsText();
        slopeClass = rs.Field("SlopeClass").AsText();
        m_answers.soilFeatures.Keep(std::move(key),
                                    {coarseFragments, erosion, rockOutCrop, hydrologicGroup, slopeClass});
    } catch (...) {
        Rethrow("CValuesDb.GetSoilFeatures",
                "There was an unexpected error while reading soil features for " + countyName + "/" + muSym,
                {"countyName", countyName, "muSym", muSym, "query", Describe(kSqlLocation, params)});
    }
}
