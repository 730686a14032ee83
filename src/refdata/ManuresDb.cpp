/*
 * Answers look-ups against the read-only manures reference database: animals, manure types and
 * sources, storage and feed-lot factors, nitrogen availability and residual coefficients, and
 * biosolid coefficients and methods. Connect and Disconnect both empty m_answers, the store of
 * earlier answers that several coefficient look-ups consult before querying and fill after a hit.
 * The Boolean methods follow the flag style, most through LookupStyles::FlagLookup: they log a
 * line, leave a user sentence pending and return false. The void and value-returning methods pass
 * any error, including a missing row where they raise one, to Rethrow.
 */
#include "ManuresDb.h"

#include "LookupStyles.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/RecalcScope.h"

using Globals::g_logFile;
using LookupStyles::Describe;
using LookupStyles::FlagLookup;
using LookupStyles::FlagTexts;

namespace Globals {
std::unique_ptr<CManuresDb> g_manuresDb;
}  // namespace Globals

namespace {

// Ordering by rowid, as every list query here does, returns rows in the table's row order rather
// than sorted by name.
constexpr const char* kSqlSources = "SELECT Animal, ManureType FROM ManureSourceTbl ORDER BY rowid";
constexpr const char* kSqlStorageForType =
    "SELECT StorageType FROM ManureStorageTbl WHERE ManureType = :manureType ORDER BY rowid";
constexpr const char* kSqlAnimals = "SELECT Animal FROM AnimalTbl ORDER BY rowid";
constexpr const char* kSqlTypesForAnimal =
    "SELECT ManureType FROM ManureSourceTbl WHERE Animal = :animal ORDER BY rowid";
// One statement serves three callers, each reading the first matching source row: GetNumAnimals
// takes DefaultNum, GetManureTestName takes ManureTest, and GetManureProductionInfo takes the
// first four columns.
constexpr const char* kSqlSource =
    "SELECT ProdFactor, Cycles, FactorUnits, DefaultNum, ManureTest FROM ManureSourceTbl "
    "WHERE Animal = :animal AND ManureType = :manureType";
// Serves both GetManureProductionInfo, which reads AvgSize, and GetAnimalType, which reads
// AnimalType.
constexpr const char* kSqlAnimal = "SELECT AvgSize, AnimalType FROM AnimalTbl WHERE Animal = :animal";
// Shared by GetManureProductionInfo, GetManureUnits and GetUnitsForManureType; all three read only
// Units.
constexpr const char* kSqlManureType = "SELECT Units FROM ManureTypeTbl WHERE ManureType = :manureType";
constexpr const char* kSqlFeedLot = "SELECT RunoffFactor FROM FeedLotTypeTbl WHERE FeedLotType = :feedLotType";
constexpr const char* kSqlStorageType = "SELECT EvaporationFactor FROM StorageTypeTbl WHERE StorageType = :storageType";
// The test values come from the ManureTestTbl row that the source row names in its ManureTest
// column. Because this is an inner join, a source with no test name, or one naming a test that is
// not in ManureTestTbl, yields no row at all.
constexpr const char* kSqlTestData =
    "SELECT t.TKN, t.NH4, t.P2O5, t.K2O, t.Units FROM ManureTestTbl t INNER JOIN ManureSourceTbl s "
    "ON t.ManureTest = s.ManureTest WHERE s.Animal = :animal AND s.ManureType = :manureType";
constexpr const char* kSqlAmmonium =
    "SELECT AvailabilityCoef FROM AmmoniumCoefTbl WHERE AppMethod = :appMethod AND ManureType = :manureType";
// WinterApp is turned into a truth value before the comparison, so a nonzero WinterApp matches the
// parameter 1 and a zero one matches 0.
constexpr const char* kSqlOrganicN =
    "SELECT OrganicNCoef FROM OrganicNCoefTbl WHERE AnimalType = :animalType AND (WinterApp <> 0) = :winterApp";
// GetManureResidualCoefs requires exactly three rows, one for each of years 1 to 3, and checks
// both the count and each year.
constexpr const char* kSqlResidual = "SELECT Year, ResidualFactor FROM ManureResidualTbl ORDER BY rowid";
constexpr const char* kSqlManureMethods =
    "SELECT AppMethod FROM AmmoniumCoefTbl WHERE ManureType = :manureType ORDER BY rowid";
constexpr const char* kSqlMethods = "SELECT AppMethod FROM AppMethodTbl ORDER BY rowid";
// Both pH columns come back; GetBiosolidAmmoniumCoef picks one of them by the pH it is given.
constexpr const char* kSqlBioAmmonium =
    "SELECT LowpHCoef, HighpHCoef FROM BiosolidAmmoniumCoefTbl WHERE AppMethod = :appMethod";
constexpr const char* kSqlBioMineral =
    "SELECT MineralizationFactor FROM BiosolidMineralizationTbl WHERE BiosolidType = :biosolidType AND Year = :year";
constexpr const char* kSqlDigestionTypes = "SELECT BiosolidType FROM BiosolidTypeTbl ORDER BY rowid";
constexpr const char* kSqlBioMethods = "SELECT AppMethod FROM BiosolidAmmoniumCoefTbl ORDER BY rowid";
constexpr const char* kSqlManureTypes = "SELECT ManureType FROM ManureTypeTbl ORDER BY rowid";
constexpr const char* kSqlStorageTypes = "SELECT StorageType FROM StorageTypeTbl ORDER BY rowid";
// Joins the animal's average size to the source's production values, so a row comes back only when
// the animal is in both AnimalTbl and ManureSourceTbl. GetManureProductionDefaults and
// GetDefaultNumAnimals use it.
constexpr const char* kSqlAnimalSource =
    "SELECT a.AvgSize, s.ProdFactor, s.Cycles, s.DefaultNum FROM AnimalTbl a INNER JOIN ManureSourceTbl s "
    "ON a.Animal = s.Animal WHERE s.Animal = :animal AND s.ManureType = :manureType";
// This statement and the next map between AppMethod and MethodAbbrev in opposite directions over
// the same table.
constexpr const char* kSqlAbbrev = "SELECT MethodAbbrev FROM AppMethodTbl WHERE AppMethod = :appMethod";
constexpr const char* kSqlUnabbrev = "SELECT AppMethod FROM AppMethodTbl WHERE MethodAbbrev = :methodAbbrev";
constexpr const char* kSqlHistResidual =
    "SELECT ResidualFactor FROM HistResidualTbl WHERE Frequency = :frequency AND Year = :year";

using TextFormat::Num;

}  // namespace

// The stored answers are cleared first, so none from a previous file can be returned after a
// reconnect. The file opens read-only. If Open throws, the assignment never happens, so m_db keeps
// whatever it held before. The failure is then reported flag-style, with the path in the user
// sentence.
bool CManuresDb::Connect(const std::string& path) {
    m_answers.Clear();
    try {
        m_db = db::Database::Open(path, db::OpenMode::ReadOnly);
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CManuresDb.Connect: runtime excepion = " + description);
        g_logFile.SetUserMessage("There was an unexpected error while connecting to the Manures database file " + path +
                                 ": " + description);
        return false;
    }
}

// Closing the database and dropping the stored answers together keeps the answers from outliving
// the file they came from. After this, every look-up that queries fails as not open until Connect
// succeeds.
void CManuresDb::Disconnect() {
    m_db.reset();
    m_answers.Clear();
}

// Replaces every member with its default-constructed value. This empties each store of earlier
// answers and resets the recalculation marker that GetManureResidualCoefs compares against.
void CManuresDb::Answers::Clear() { *this = Answers(); }

// Every throwing-style look-up reaches the database through here. A closed or missing database
// raises a program error naming the manures database, and the caller's own catch block then passes
// that error to Rethrow.
db::Database& CManuresDb::Db(const char* source) {
    return LookupStyles::Require(m_db.get(), source, "manures database");
}

// Throwing-style list read. An empty table sets count to 0 and leaves list as it was, with no
// message. Any error, including a closed database, goes to Rethrow with the statement attached as
// the query.
void CManuresDb::ReadCatalogue(const char* source, const char* sql, const char* field, const char* userText,
                               std::vector<std::string>& list, std::int32_t& count) {
    try {
        db::Recordset rs = Db(source).OpenSql(sql);
        if (rs.IsEOF()) {
            count = 0;
            return;
        }
        count = LookupStyles::ReadTextList(rs, field, list);
    } catch (...) {
        Rethrow(source, userText, {"query", sql});
    }
}

// Flag-style list read. On a hit, the list is replaced and count is set. On no row or an error,
// both stay as they were and the result is false.
bool CManuresDb::ReadFlagList(const std::string& sql, const db::Params& params, const char* field,
                              const LookupStyles::FlagTexts& texts, std::vector<std::string>& list,
                              std::int32_t& count) {
    return FlagLookup(
        m_db.get(), sql, params, texts, [&](db::Recordset& rs) { count = LookupStyles::ReadTextList(rs, field, list); },
        "manures database");
}

// Lists every manure source in rowid order. An empty ManureSourceTbl is reported as a failure, not
// returned as an empty list.
bool CManuresDb::GetManureSources(std::vector<std::string>& sources, std::int32_t& count) {
    const std::string query = Describe(kSqlSources, {});
    return FlagLookup(
        m_db.get(), kSqlSources, {},
        {"CManuresDb.GetManureSources: found no manure source records query = " + query,
         "There are no manure sources defined in the manures database.",
         "CManuresDb.GetManureSources: runtime exception = ", ", query = " + query,
         "An unexpected error occurred while retrieving a list of manure sources from the manures database: "},
        [&](db::Recordset& rs) {
            std::vector<std::string> items;
            for (; !rs.IsEOF(); rs.MoveNext()) {
                // Each entry joins two columns; for example, Animal "Beef" and ManureType "Solid"
                // give "Beef(Solid)".
                items.push_back(rs.Field("Animal").AsText() + "(" + rs.Field("ManureType").AsText() + ")");
            }
            // Assigned only after the loop, so an error part-way through leaves sources and count
            // as they were.
            sources = std::move(items);
            count = static_cast<std::int32_t>(sources.size());
        },
        "manures database");
}

// Lists the storage types that ManureStorageTbl allows for one manure type. A type with none is a
// flag-style failure whose user sentence names the type.
bool CManuresDb::GetStorageTypesForManureType(const std::string& manureType, std::vector<std::string>& types,
                                              std::int32_t& count) {
    const db::Params params{{"manureType", manureType}};
    const std::string query = Describe(kSqlStorageForType, params);
    return ReadFlagList(kSqlStorageForType, params, "StorageType",
                        {"CManuresDb.GetStorageTypesForManureType: found no storage type records. Query = " + query,
                         "There is no storage type data for " + manureType + " manure types in the manures database.",
                         "CManuresDb.GetStorageTypesForManureType: runtime exception = ", ", query = " + query,
                         "An unexpected error occurred while retrieving a list of manure storage types from the "
                         "manures database: "},
                        types, count);
}

// Throwing style, unlike most of the list look-ups here: an empty AnimalTbl gives count 0 without
// any log line or user sentence.
void CManuresDb::GetAnimals(std::vector<std::string>& animals, std::int32_t& count) {
    ReadCatalogue("CManuresDb.GetAnimals", kSqlAnimals, "Animal",
                  "There was an unexpected problem while looking up animals defined in the manures database.", animals,
                  count);
}

// The types come from the animal's rows in ManureSourceTbl, not from ManureTypeTbl, so only types
// with a source row for that animal are listed.
bool CManuresDb::GetManureTypesForAnimal(const std::string& animal, std::vector<std::string>& types,
                                         std::int32_t& count) {
    const db::Params params{{"animal", animal}};
    const std::string query = Describe(kSqlTypesForAnimal, params);
    return ReadFlagList(kSqlTypesForAnimal, params, "ManureType",
                        {"CManuresDb.GetManureTypesFor: found no manure types matching " + animal,
                         "There are no manure types defined for " + animal + " in the manures database.",
                         "CManuresDb.GetManureTypes: runtime exception = ", ", query = " + query,
                         "There was an unexpected error while retrieving a list of manure types from the manures "
                         "database: "},
                        types, count);
}

// Takes DefaultNum from the source row that kSqlSource returns. No database name is passed to
// FlagLookup here, so a closed database is reported as "The database is not open." rather than
// naming the manures database.
bool CManuresDb::GetNumAnimals(const std::string& animal, const std::string& manureType, std::int32_t& num) {
    const db::Params params{{"animal", animal}, {"manureType", manureType}};
    const std::string query = Describe(kSqlSource, params);
    return FlagLookup(m_db.get(), kSqlSource, params,
                      {"CManuresDb.GetNumAnimals: found no default number of animals for " + animal + ", " +
                           manureType + ". Query = " + query,
                       "There is no default number of animals in the manures database for " + animal + "/" + manureType,
                       "CManuresDb.GetNumAnimals: runtime exception = ", ", query = " + query,
                       "There was an unexpected error while reading the default number of animals for " + animal + "/" +
                           manureType + " from the manures database: "},
                      [&](db::Recordset& rs) { num = rs.Field("DefaultNum").AsLong(); });
}

// Three queries run in a fixed order: animal, then manure type, then source. The first one that
// returns no row stops the method with its own log line and user sentence. Values are held in
// locals and copied to the six out-parameters only after all three succeed, so any failure leaves
// every out-parameter as it was.
bool CManuresDb::GetManureProductionInfo(const std::string& animal, const std::string& manureType,
                                         std::int32_t& defaultNum, double& prodFactor, std::string& factorUnits,
                                         std::int32_t& cycles, double& avgSize, std::string& units) {
    try {
        db::Database& database = Db("CManuresDb.GetManureProductionInfo");
        const db::Params animalParams{{"animal", animal}};
        db::Recordset animalRs = database.OpenSql(kSqlAnimal, animalParams);
        if (animalRs.IsEOF()) {
            g_logFile.LogMsg("CManuresDb.GetManureProductionInfo: query returned no records: " +
                             Describe(kSqlAnimal, animalParams));
            g_logFile.SetUserMessage("There is no data in the manures database for the " + animal + " animal type.");
            return false;
        }
        const double newAvgSize = animalRs.Field("AvgSize").AsDouble();

        const db::Params typeParams{{"manureType", manureType}};
        db::Recordset typeRs = database.OpenSql(kSqlManureType, typeParams);
        if (typeRs.IsEOF()) {
            g_logFile.LogMsg("CManuresDb.GetManureProductionInfo: query returned no records: " +
                             Describe(kSqlManureType, typeParams));
            g_logFile.SetUserMessage("There is no data in the manures database for the " + manureType +
                                     " manure type.");
            return false;
        }
        const std::string newUnits = typeRs.Field("Units").AsText();

        const db::Params sourceParams{{"animal", animal}, {"manureType", manureType}};
        db::Recordset sourceRs = database.OpenSql(kSqlSource, sourceParams);
        if (sourceRs.IsEOF()) {
            g_logFile.LogMsg("CManuresDb.GetManureProductionInfo: query returned no records: " +
                             Describe(kSqlSource, sourceParams));
            g_logFile.SetUserMessage("There was no productivity data in the manures database for " + animal + "/" +
                                     manureType + ".");
            return false;
        }
        const double newProdFactor = sourceRs.Field("ProdFactor").AsDouble();
        const std::int32_t newCycles = sourceRs.Field("Cycles").AsLong();
        const std::string newFactorUnits = sourceRs.Field("FactorUnits").AsText();
        const std::int32_t newDefaultNum = sourceRs.Field("DefaultNum").AsLong();

        avgSize = newAvgSize;
        units = newUnits;
        prodFactor = newProdFactor;
        cycles = newCycles;
        factorUnits = newFactorUnits;
        defaultNum = newDefaultNum;
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CManuresDb.GetManureProductionInfo runtime exception = " + description);
        g_logFile.SetUserMessage(
            "There was an unexpected error while retrieving manure production information from the database for " +
            animal + "/" + manureType + ": " + description);
        return false;
    }
}

// Nothing is stored: each call queries FeedLotTypeTbl afresh. As in GetNumAnimals, a closed
// database is named only as "database".
bool CManuresDb::GetRunoffFactor(const std::string& feedLotType, double& factor) {
    const db::Params params{{"feedLotType", feedLotType}};
    const std::string query = Describe(kSqlFeedLot, params);
    return FlagLookup(
        m_db.get(), kSqlFeedLot, params,
        {"CManuresDb.GetRunoffFactor: found no records for feedlot type " + feedLotType + ", query = " + query,
         "There is no data for feed lot type " + feedLotType + " in the manures database.",
         "CManuresDb.GetRunoffFactor: runtime exception = ", ", query = " + query,
         "There was an unexpected error while reading the runoff factor for " + feedLotType +
             " feed lot types from the manures database: "},
        [&](db::Recordset& rs) { factor = rs.Field("RunoffFactor").AsDouble(); });
}

// Like GetRunoffFactor, this reads one factor per call with nothing stored, here from
// StorageTypeTbl.
bool CManuresDb::GetEvapFactor(const std::string& storageType, double& factor) {
    const db::Params params{{"storageType", storageType}};
    const std::string query = Describe(kSqlStorageType, params);
    return FlagLookup(m_db.get(), kSqlStorageType, params,
                      {"CManuresDb.GetEvapFactor: query returned no storage type records , query = " + query,
                       "There is no data in the manures database for the " + storageType + " manure storage type.",
                       "CManuresDb.GetEvapFactor: runtime exception = ", ", query = " + query,
                       "There was an unexpected error while reading the evaporation factor for " + storageType +
                           " manure storage types from the manures database: "},
                      [&](db::Recordset& rs) { factor = rs.Field("EvaporationFactor").AsDouble(); });
}

// An answer is stored per animal only when found. An animal missing from AnimalTbl is therefore
// queried again, with fresh messages, on every call.
bool CManuresDb::GetAnimalType(const std::string& animal, std::string& animalType) {
    if (const std::string* known = m_answers.animalType.Find(animal)) {
        animalType = *known;
        return true;
    }
    auto key = std::make_tuple(animal);
    const db::Params params{{"animal", animal}};
    const std::string query = Describe(kSqlAnimal, params);
    const bool found = FlagLookup(m_db.get(), kSqlAnimal, params,
                                  {"CManuresDb.GetAnimalType: found no records for " + animal + ", query = " + query,
                                   "There is no data for " + animal + " in the manures database.",
                                   "CManureDb.GetAnimalType: runtime exception = ", ", query = " + query,
                                   "There was an unexpected error while looking up the animal type for " + animal +
                                       " from the manures database: "},
                                  [&](db::Recordset& rs) { animalType = rs.Field("AnimalType").AsText(); });
    if (found) m_answers.animalType.Keep(std::move(key), animalType);
    return found;
}

// Throwing style with a store of answers. A source with no matching test row yields zeros and
// empty units, and that empty answer is kept too, so later calls for the same pair return it
// without querying.
void CManuresDb::GetManureTestData(const std::string& animal, const std::string& manureType, double& tkn, double& nh4,
                                   double& p2o5, double& k2o, std::string& units) {
    if (const auto* known = m_answers.manureTest.Find(animal, manureType)) {
        std::tie(tkn, nh4, p2o5, k2o, units) = *known;
        return;
    }
    auto key = std::make_tuple(animal, manureType);
    try {
        db::Recordset rs =
            Db("CManuresDb.GetManureTestData").OpenSql(kSqlTestData, {{"animal", animal}, {"manureType", manureType}});
        if (rs.IsEOF()) {
            // A missing test row is not treated as an error here and writes no log line.
            tkn = nh4 = p2o5 = k2o = 0;
            units.clear();
            m_answers.manureTest.Keep(std::move(key), {0.0, 0.0, 0.0, 0.0, std::string()});
            return;
        }
        const double newTkn = rs.Field("TKN").AsDouble();
        const double newNh4 = rs.Field("NH4").AsDouble();
        const double newP2o5 = rs.Field("P2O5").AsDouble();
        const double newK2o = rs.Field("K2O").AsDouble();
        // units is written before the numbers, but only after all four numeric fields have been
        // read. A failed read of any field therefore leaves every out-parameter unchanged.
        units = rs.Field("Units").AsText();
        tkn = newTkn;
        nh4 = newNh4;
        p2o5 = newP2o5;
        k2o = newK2o;
        m_answers.manureTest.Keep(std::move(key), {newTkn, newNh4, newP2o5, newK2o, units});
    } catch (...) {
        Rethrow("CManuresDb.GetManureTestData",
                "There was an unexpected problem looking up default manure test data for " + animal + "/" + manureType,
                {"animal", animal, "manureType", manureType});
    }
}

// Returns only the name in the source row's ManureTest column; whether ManureTestTbl holds a row
// of that name is not checked here.
bool CManuresDb::GetManureTestName(const std::string& animal, const std::string& manureType, std::string& testName) {
    const db::Params params{{"animal", animal}, {"manureType", manureType}};
    const std::string query = Describe(kSqlSource, params);
    return FlagLookup(m_db.get(), kSqlSource, params,
                      {"CManuresDb.GetManureTestName: found no manure source records. query = " + query,
                       "There is no default manure test for the " + animal + "/" + manureType +
                           " manure source in the manures database.",
                       "CManuresDb.GetmanureTestName: runtime exception = ", ", query = " + query,
                       "There was an unexpected error while reading the default manure test name for the manure "
                       "source " +
                           animal + "/" + manureType + " from the manures database: "},
                      [&](db::Recordset& rs) { testName = rs.Field("ManureTest").AsText(); });
}

// Stored per method and manure type only when found. A pair absent from AmmoniumCoefTbl is queried
// again on each call.
bool CManuresDb::GetAmmoniumAvailabilityCoef(const std::string& appMethod, const std::string& manureType,
                                             double& coef) {
    if (const double* known = m_answers.ammoniumCoef.Find(appMethod, manureType)) {
        coef = *known;
        return true;
    }
    auto key = std::make_tuple(appMethod, manureType);
    const db::Params params{{"appMethod", appMethod}, {"manureType", manureType}};
    const std::string query = Describe(kSqlAmmonium, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlAmmonium, params,
                   {"CManuresDb.GetAmmoniumAvailabilityCoef: query found no records. Query = " + query,
                    "There is no ammonium availability coeficient in the manures database for " + appMethod + "/" +
                        manureType + ".",
                    "CManuresDb.GetAmmoniumAvailabiltyCoef: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the ammonium  availability coefficient from the "
                    "manures database for " +
                        appMethod + "/" + manureType + " :"},
                   [&](db::Recordset& rs) { coef = rs.Field("AvailabilityCoef").AsDouble(); });
    if (found) m_answers.ammoniumCoef.Keep(std::move(key), coef);
    return found;
}

// Only the exact text "Winter" selects the winter coefficient. Any other season, such as "Spring",
// "Fall" or an empty string, selects the non-winter row and shares its stored answer, although the
// messages still show the season as given.
bool CManuresDb::GetOrganicNCoef(const std::string& animalType, const std::string& season, double& coef) {
    const bool winter = season == "Winter";
    if (const double* known = m_answers.organicNCoef.Find(animalType, winter)) {
        coef = *known;
        return true;
    }
    auto key = std::make_tuple(animalType, winter);
    // The flag is passed as 1 or 0 to match the truth value that the statement makes of WinterApp.
    const db::Params params{{"animalType", animalType}, {"winterApp", winter ? 1 : 0}};
    const std::string query = Describe(kSqlOrganicN, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlOrganicN, params,
                   {"CManuresDb.GetOrganicNCoef: found no coef record for query = " + query,
                    "There is no organic nitrogen availablity coefficient in the manures database for " + animalType +
                        "/" + season + ".",
                    "CManuresDb.GetOrganicNCoef: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the organic nitrogen availability coefficient "
                    "from the manures database for " +
                        animalType + "/" + season + ": "},
                   [&](db::Recordset& rs) { coef = rs.Field("OrganicNCoef").AsDouble(); });
    if (found) m_answers.organicNCoef.Keep(std::move(key), coef);
    return found;
}

// The result is the non-winter coefficient minus the winter one; for example, 0.4 and 0.25 give a
// delta of 0.15. If either look-up fails, the method returns false with delta unchanged. It adds
// its own log line after the one GetOrganicNCoef wrote, and that method's user sentence stays
// pending.
bool CManuresDb::GetWinterDeltaCoef(const std::string& animalType, double& delta) {
    double springCoef = 0;
    if (!GetOrganicNCoef(animalType, "Spring", springCoef)) {
        g_logFile.LogMsg("CManuresDb.GetWinterDeltaCoef: error getting non-winter coef for " + animalType);
        return false;
    }
    double winterCoef = 0;
    if (!GetOrganicNCoef(animalType, "Winter", winterCoef)) {
        g_logFile.LogMsg("CManuresDb.GetWinterDeltaCoef: error getting winter coef for " + animalType);
        return false;
    }
    delta = springCoef - winterCoef;
    return true;
}

// Fills coefs with the residual factors for years 1, 2 and 3, with year n going to coefs[n - 1].
// The stored copy is used only while the same nonzero recalculation scope is current. With no
// scope, where Current() is 0, the table is read on every call, and a new scope forces one fresh
// read.
bool CManuresDb::GetManureResidualCoefs(std::array<double, 3>& coefs) {
    // Read on every call, but once in a recalculation.
    const std::uint64_t recalc = CRecalcScope::Current();
    if (recalc != 0 && recalc == m_answers.residualCoefsRecalc) {
        coefs = m_answers.residualCoefs;
        return true;
    }
    const std::string query = Describe(kSqlResidual, {});
    try {
        db::Recordset rs = Db("CManuresDb.GetManureResidualCoefs").OpenSql(kSqlResidual);
        // Exactly three rows are required before any year is looked up; two rows and four rows
        // both fail here, with the count in the log line.
        if (rs.RecordCount() != 3) {
            g_logFile.LogMsg("CManuresDb.GetManureResidualCoefs: query retuned " + std::to_string(rs.RecordCount()) +
                             " records. Query = " + query);
            g_logFile.SetUserMessage(
                "The manures database does not contain nitrogen residual coefficients for the three years following "
                "an application.");
            return false;
        }
        // Each year is found by its value, not its position, so the rows may come back in any
        // order; for example, the row with Year 2 fills coefs[1]. Because coefs is written as each
        // year is found, earlier entries have already been overwritten when a later year turns out
        // to be missing.
        for (std::int32_t year = 1; year <= 3; ++year) {
            const bool found = rs.FindFirst({{"Year", year}});
            if (!found) {
                g_logFile.LogMsg("CManuresDb.GetManureResidualCoefs: didn't find the residual coef for year " +
                                 std::to_string(year));
                g_logFile.SetUserMessage("There is no residual nitrogen coeficient in the manures database for year " +
                                         std::to_string(year));
                return false;
            }
            coefs[static_cast<std::size_t>(year - 1)] = rs.Field("ResidualFactor").AsDouble();
        }
        // Stored only on full success and only inside a scope, so a failed read is retried on the
        // next call.
        if (recalc != 0) {
            m_answers.residualCoefsRecalc = recalc;
            m_answers.residualCoefs = coefs;
        }
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CManuresDb.GetManureResidualCoefs: runtime exception = " + description +
                         ", query = " + query);
        g_logFile.SetUserMessage(
            "There was an unexpected error while reading the nitrogen residual coefficients from the manures "
            "database: " +
            description);
        return false;
    }
}

// The method takes no manure type: the list always comes from the AmmoniumCoefTbl rows for manure
// type "Dry", in rowid order.
bool CManuresDb::GetManureApplicationMethods(std::vector<std::string>& methods, std::int32_t& count) {
    const db::Params params{{"manureType", "Dry"}};
    const std::string query = Describe(kSqlManureMethods, params);
    return ReadFlagList(
        kSqlManureMethods, params, "AppMethod",
        {"CManuresDb.GetManureApplicationMethods: found no application method records in the database. Query = " +
             query,
         "There are no manure application methods defined in the manures database.",
         "CManuresDb.GetManureApplicationMethods: runtime exception = ", ", query = " + query,
         "There was an unexpected error while looking up the manure application methods in the manures database: "},
        methods, count);
}

// Throwing-style read of every method in AppMethodTbl. An empty table gives count 0 and leaves
// methods unchanged. Unlike ReadCatalogue, Rethrow gets no query details here.
void CManuresDb::GetApplicationMethods(std::vector<std::string>& methods, std::int32_t& count) {
    try {
        db::Recordset rs = Db("CManuresDb.GetApplicationMethods").OpenSql(kSqlMethods);
        if (rs.IsEOF()) {
            count = 0;
            return;
        }
        count = LookupStyles::ReadTextList(rs, "AppMethod", methods);
    } catch (...) {
        Rethrow("CManuresDb.GetApplicationMethods",
                "There was an unexpected problem looking up application methods from the manures database");
    }
}

// Flag style with nothing stored. GetUnitsForManureType reads the same column but raises on a
// missing type and keeps its answers.
bool CManuresDb::GetManureUnits(const std::string& manureType, std::string& units) {
    const db::Params params{{"manureType", manureType}};
    const std::string query = Describe(kSqlManureType, params);
    return FlagLookup(m_db.get(), kSqlManureType, params,
                      {"CManuresDb.GetManureUnits: query returned no records: " + query,
                       "There is no data for manure type " + manureType + " in the manures database.",
                       "CManuresDb.GetManureUnits: runtime exception = ", ", query = " + query,
                       "There was an unexpected error while reading the manure units for manure type " + manureType +
                           " from the manures database: "},
                      [&](db::Recordset& rs) { units = rs.Field("Units").AsText(); });
}

// A pH at or below 10 takes LowpHCoef and anything above takes HighpHCoef; for example, 10 is low
// and 10.5 is high. The stored answer is keyed by that side rather than by the pH itself, so pH 6
// and pH 9 share one entry.
bool CManuresDb::GetBiosolidAmmoniumCoef(const std::string& appMethod, double pH, double& coef) {
    const bool lowPH = pH <= 10;
    if (const double* known = m_answers.biosolidAmmoniumCoef.Find(appMethod, lowPH)) {
        coef = *known;
        return true;
    }
    auto key = std::make_tuple(appMethod, lowPH);
    const db::Params params{{"appMethod", appMethod}};
    const std::string query = Describe(kSqlBioAmmonium, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlBioAmmonium, params,
                   {"CManuresDb.GetBiosolidAmmoniumCoef: query returned no records , query = " + query,
                    "There is no biosolid ammonium coefficient in the manures database for ph = " + Num(pH) + " and " +
                        appMethod + " application method.",
                    "CManuresDb.GetBiosolidAmmoniumCoef: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the biosolid  ammonium coeficient from the "
                    "manures database for the " +
                        appMethod + " application method: "},
                   [&](db::Recordset& rs) {
                       coef = lowPH ? rs.Field("LowpHCoef").AsDouble() : rs.Field("HighpHCoef").AsDouble();
                   });
    if (found) m_answers.biosolidAmmoniumCoef.Keep(std::move(key), coef);
    return found;
}

// Stored per biosolid type and year, only when found; a missing pair is queried again on each
// call.
bool CManuresDb::GetBiosolidMineralizationCoef(const std::string& biosolidType, std::int32_t year, double& coef) {
    if (const double* known = m_answers.mineralizationCoef.Find(biosolidType, year)) {
        coef = *known;
        return true;
    }
    auto key = std::make_tuple(biosolidType, year);
    const db::Params params{{"biosolidType", biosolidType}, {"year", year}};
    const std::string query = Describe(kSqlBioMineral, params);
    const bool found =
        FlagLookup(m_db.get(), kSqlBioMineral, params,
                   {"CManuresDb.GetBiosolidMineralizationCoef: query returned no records, query = " + query,
                    "There is no mineralization coefficient in the manures database for " + biosolidType + " year " +
                        std::to_string(year),
                    "CManuresDb.GetBiosolidMineralizationCoef: runtime exception = ", ", query = " + query,
                    "There was an unexpected error while reading the biosolid mineralization coeficient from the "
                    "manures database for " +
                        biosolidType + " in year " + std::to_string(year) + ": "},
                   [&](db::Recordset& rs) { coef = rs.Field("MineralizationFactor").AsDouble(); });
    if (found) m_answers.mineralizationCoef.Keep(std::move(key), coef);
    return found;
}

// The types come from BiosolidTypeTbl in rowid order; an empty table is a flag-style failure, not
// an empty list.
bool CManuresDb::GetBiosolidDigestionTypes(std::vector<std::string>& types, std::int32_t& count) {
    const std::string query = Describe(kSqlDigestionTypes, {});
    return ReadFlagList(kSqlDigestionTypes, {}, "BiosolidType",
                        {"CManuresDb.GetBiosolidDigestionTypes: query found no biosolid types: query = " + query,
                         "There are no biosolid digestion types defined in the  manures database.",
                         "CManuresDb.GetBiosolidDigestionTypes: runtime exception = ", ", query = " + query,
                         "There was an unexpected error while reading biosolid digestion types from the manures "
                         "database: "},
                        types, count);
}

// Lists every AppMethod row of BiosolidAmmoniumCoefTbl in rowid order with no de-duplication, so a
// method listed twice there appears twice here.
bool CManuresDb::GetBiosolidAppMethods(std::vector<std::string>& methods, std::int32_t& count) {
    const std::string query = Describe(kSqlBioMethods, {});
    return ReadFlagList(
        kSqlBioMethods, {}, "AppMethod",
        {"CManuresDb.GetBiosolidAppMethods: query found no application methods for biosolids: query = " + query,
         "There are no application methods defined for biosolids in the manures database.",
         "CManuresDb.GetBiosolidAppMethods: runtime exception = ", ", query = " + query,
         "There was an unexpected error while reading up biosolid application methods from the "
         "manures dataase: "},
        methods, count);
}

// Throwing style, like GetAnimals: an empty ManureTypeTbl gives count 0 without a message.
void CManuresDb::GetManureTypes(std::vector<std::string>& types, std::int32_t& count) {
    ReadCatalogue("CManuresDb.GetManureTypes", kSqlManureTypes, "ManureType",
                  "There was an unexpected problem while looking up manure types defined in the manures database.",
                  types, count);
}

// Same pattern as GetManureTypes, over StorageTypeTbl.
void CManuresDb::GetStorageTypes(std::vector<std::string>& types, std::int32_t& count) {
    ReadCatalogue("CManuresDb.GetStorageTypes", kSqlStorageTypes, "StorageType",
                  "There was an unexpected problem while looking up manure storage types defined in the manures "
                  "database",
                  types, count);
}

// An answer is stored per manure type after a hit. A type with no row raises an error inside the
// try, so that error also reaches Rethrow below and is passed on with the manure type attached.
std::string CManuresDb::GetUnitsForManureType(const std::string& manureType) {
    if (const std::string* known = m_answers.unitsForManureType.Find(manureType)) return *known;
    try {
        db::Recordset rs = Db("CManuresDb.GetUnitsForManureType").OpenSql(kSqlManureType, {{"manureType", manureType}});
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError("CManuresDb.GetUnitsForManureType",
                                        "There is no data in the manures database for manure type " + manureType);
        }
        std::string units = rs.Field("Units").AsText();
        m_answers.unitsForManureType.Keep({manureType}, units);
        return units;
    } catch (...) {
        Rethrow("CManuresDb.GetUnitsForManureType",
                "There was an unexpected problem looking up the units for manure type " + manureType +
                    " in the manures database",
                {"manureType", manureType});
    }
}

// If no animal/source pair matches, all three values become zero, with no message and nothing
// stored. Here cycles is read as a double, while GetManureProductionInfo reads the same column as
// an integer.
void CManuresDb::GetManureProductionDefaults(const std::string& animal, const std::string& manureType, double& avgSize,
                                             double& prodFactor, double& cycles) {
    const db::Params params{{"animal", animal}, {"manureType", manureType}};
    try {
        db::Recordset rs = Db("CManuresDb.GetmanureProductionDefaults").OpenSql(kSqlAnimalSource, params);
        if (rs.IsEOF()) {
            avgSize = prodFactor = cycles = 0;
            return;
        }
        const double newAvgSize = rs.Field("AvgSize").AsDouble();
        const double newProdFactor = rs.Field("ProdFactor").AsDouble();
        // cycles is written as soon as it is read, but only after AvgSize and ProdFactor have been
        // read, so a failed read leaves all three out-parameters unchanged.
        cycles = rs.Field("Cycles").AsDouble();
        avgSize = newAvgSize;
        prodFactor = newProdFactor;
    } catch (...) {
        Rethrow("CManuresDb.GetmanureProductionDefaults",
                "There was an unexpected problem looking up manure production default parameters for " + animal + ", " +
                    manureType,
                {"animal", animal, "manureType", manureType, "query", Describe(kSqlAnimalSource, params)});
    }
}

// Returns 0 both when no pair matches and when DefaultNum is 0, so a caller cannot tell the two
// apart. Because it uses the join, the animal must also be in AnimalTbl, which GetNumAnimals does
// not require.
std::int32_t CManuresDb::GetDefaultNumAnimals(const std::string& animal, const std::string& manureType) {
    try {
        db::Recordset rs = Db("CManuresDb.GetDefaultNumAnimals")
                               .OpenSql(kSqlAnimalSource, {{"animal", animal}, {"manureType", manureType}});
        if (rs.IsEOF()) return 0;
        return rs.Field("DefaultNum").AsLong();
    } catch (...) {
        Rethrow("CManuresDb.GetDefaultNumAnimals",
                "There was an unexpected problem looking up the default number of animals for " + animal + ", " +
                    manureType,
                {"animal", animal, "manureType", manureType});
    }
}

// A method missing from AppMethodTbl raises inside the try, so its message reaches the caller
// through Rethrow with the method attached.
std::string CManuresDb::AbbrevAppMethod(const std::string& appMethod) {
    try {
        db::Recordset rs = Db("CManuresDb.AbbrevAppMethod").OpenSql(kSqlAbbrev, {{"appMethod", appMethod}});
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError("CManuresDb.AbbrevAppMethod",
                                        appMethod + " is not a defined application method.");
        }
        return rs.Field("MethodAbbrev").AsText();
    } catch (...) {
        Rethrow("CManuresDb.AbbrevAppMethod",
                "There was an unexpected problem abbreviating application method " + appMethod,
                {"appMethod", appMethod});
    }
}

// The reverse of AbbrevAppMethod. The statement has no ordering, so if several methods share an
// abbreviation, the value comes from whichever matching row the database returns first.
std::string CManuresDb::UnAbbrevAppMethod(const std::string& methodAbbrev) {
    try {
        db::Recordset rs = Db("CManuresDb.UnAbbrevAppMethod").OpenSql(kSqlUnabbrev, {{"methodAbbrev", methodAbbrev}});
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError("CManuresDb.UnAbbrevAppMethod",
                                        methodAbbrev + " is not recognized as a method abbreviation.");
        }
        return rs.Field("AppMethod").AsText();
    } catch (...) {
        Rethrow("CManuresDb.UnAbbrevAppMethod", "There was an unexpected problem unabbreviating " + methodAbbrev,
                {"methodAbbrev", methodAbbrev});
    }
}

// Stored per frequency and year after a hit. A missing pair raises inside the try, and that error
// is passed on through Rethrow with both keys attached.
double CManuresDb::GetHistoricalManureResidCoef(const std::string& frequency, std::int32_t year) {
    if (const double* known = m_answers.historicalResidCoef.Find(frequency, year)) return *known;
    try {
        db::Recordset rs = Db("CManuresDb.GetHistoricalManureResidCoef")
                               .OpenSql(kSqlHistResidual, {{"frequency", frequency}, {"year", year}});
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError("CManuresDb.GetHistoricalManureResidCoef",
                                        "There is no residual factor in the manures database for year " +
                                            std::to_string(year) + "-" + frequency);
        }
        const double coef = rs.Field("ResidualFactor").AsDouble();
        m_answers.historicalResidCoef.Keep({frequency, year}, coef);
        return coef;
    } catch (...) {
        Rethrow("CManuresDb.GetHistoricalManureResidCoef",
                "There was a problem looking up historical manure residual factors",
                {"year", year, "frequency", frequency});
    }
}
