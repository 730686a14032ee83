/*
 * Declares the read-only gateway to the manures reference database and the global instance that
 * holds it. Each look-up hands its answers back through reference parameters. Those marked
 * nodiscard also return a flag the caller must check, while the void and value-returning ones give
 * no success flag. A database is held only between Connect and Disconnect, and the Answers member
 * keeps earlier look-up results until the next Connect. List readers follow one of two styles,
 * shared through the private ReadCatalogue and ReadFlagList helpers.
 */
#pragma once

#include "platform/db/Database.h"
#include "refdata/AnswerCache.h"
#include "refdata/LookupStyles.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// The gateway to "Manures.mdb": animals, manure types and sources, default
// manure tests, storage types, application methods and the nitrogen
// coefficients of manure and biosolid applications. Read only.
class CManuresDb {
public:
    bool Connect(const std::string& path);
    void Disconnect();
    // Connected means only that m_db holds a database; nothing else is tested.
    bool IsConnected() const { return m_db != nullptr; }

    // As in the other list readers, count reports the number of items placed in the list.
    [[nodiscard]] bool GetManureSources(std::vector<std::string>& sources, std::int32_t& count);
    [[nodiscard]] bool GetStorageTypesForManureType(const std::string& manureType, std::vector<std::string>& types,
                                                    std::int32_t& count);
    void GetAnimals(std::vector<std::string>& animals, std::int32_t& count);
    [[nodiscard]] bool GetManureTypesForAnimal(const std::string& animal, std::vector<std::string>& types,
                                               std::int32_t& count);
    [[nodiscard]] bool GetNumAnimals(const std::string& animal, const std::string& manureType, std::int32_t& num);
    [[nodiscard]] bool GetManureProductionInfo(const std::string& animal, const std::string& manureType,
                                               std::int32_t& defaultNum, double& prodFactor, std::string& factorUnits,
                                               std::int32_t& cycles, double& avgSize, std::string& units);
    [[nodiscard]] bool GetRunoffFactor(const std::string& feedLotType, double& factor);
    [[nodiscard]] bool GetEvapFactor(const std::string& storageType, double& factor);
    [[nodiscard]] bool GetAnimalType(const std::string& animal, std::string& animalType);
    void GetManureTestData(const std::string& animal, const std::string& manureType, double& tkn, double& nh4,
                           double& p2o5, double& k2o, std::string& units);
    [[nodiscard]] bool GetManureTestName(const std::string& animal, const std::string& manureType,
                                         std::string& testName);
    [[nodiscard]] bool GetAmmoniumAvailabilityCoef(const std::string& appMethod, const std::string& manureType,
                                                   double& coef);
    [[nodiscard]] bool GetOrganicNCoef(const std::string& animalType, const std::string& season, double& coef);
    [[nodiscard]] bool GetWinterDeltaCoef(const std::string& animalType, double& delta);
    // Elements 0 to 2: the residual coefficients of years 1 to 3.
    [[nodiscard]] bool GetManureResidualCoefs(std::array<double, 3>& coefs);
    [[nodiscard]] bool GetManureApplicationMethods(std::vector<std::string>& methods, std::int32_t& count);
    void GetApplicationMethods(std::vector<std::string>& methods, std::int32_t& count);
    [[nodiscard]] bool GetManureUnits(const std::string& manureType, std::string& units);
    [[nodiscard]] bool GetBiosolidAmmoniumCoef(const std::string& appMethod, double pH, double& coef);
    [[nodiscard]] bool GetBiosolidMineralizationCoef(const std::string& biosolidType, std::int32_t year, double& coef);
    [[nodiscard]] bool GetBiosolidDigestionTypes(std::vector<std::string>& types, std::int32_t& count);
    [[nodiscard]] bool GetBiosolidAppMethods(std::vector<std::string>& methods, std::int32_t& count);
    void GetManureTypes(std::vector<std::string>& types, std::int32_t& count);
    void GetStorageTypes(std::vector<std::string>& types, std::int32_t& count);
    std::string GetUnitsForManureType(const std::string& manureType);
    // Gives cycles as a double, whereas GetManureProductionInfo reports cycles as a 32-bit
    // integer.
    void GetManureProductionDefaults(const std::string& animal, const std::string& manureType, double& avgSize,
                                     double& prodFactor, double& cycles);
    std::int32_t GetDefaultNumAnimals(const std::string& animal, const std::string& manureType);
    // AbbrevAppMethod and UnAbbrevAppMethod convert in opposite directions between an application
    // method's full name and its short form.
    std::string AbbrevAppMethod(const std::string& appMethod);
    std::string UnAbbrevAppMethod(const std::string& methodAbbrev);
    double GetHistoricalManureResidCoef(const std::string& frequency, std::int32_t year);

private:
    // Gives the open database by reference, with source passed along from the calling look-up.
    db::Database& Db(const char* source);
    // Every row of one text field, raise style; an empty result leaves the list.
    void ReadCatalogue(const char* source, const char* sql, const char* field, const char* userText,
                       std::vector<std::string>& list, std::int32_t& count);
    // Every row of one text field, flag style; an empty result is a failure.
    [[nodiscard]] bool ReadFlagList(const std::string& sql, const db::Params& params, const char* field,
                                    const LookupStyles::FlagTexts& texts, std::vector<std::string>& list,
                                    std::int32_t& count);

    // What the look-ups of the calculations answered since the last Connect.
    struct Answers {
        // Each cache's first template argument is the answer type of the matching look-up, and the
        // rest match that look-up's parameters; e.g. animalType keeps a text answer for each
        // animal text.
        AnswerCache<std::string, std::string> animalType, unitsForManureType;
        // The tuple holds the four doubles and the units text that GetManureTestData returns, in
        // that order, for an animal and manure type pair.
        AnswerCache<std::tuple<double, double, double, double, std::string>, std::string, std::string> manureTest;
        AnswerCache<double, std::string, std::string> ammoniumCoef;
        AnswerCache<double, std::string, bool> organicNCoef, biosolidAmmoniumCoef;
        // Both take a text and a 32-bit year, as GetBiosolidMineralizationCoef and
        // GetHistoricalManureResidCoef do.
        AnswerCache<double, std::string, std::int32_t> mineralizationCoef, historicalResidCoef;
        // The residual coefficients as read in the recalculation whose
        // number is kept (0: none).
        std::uint64_t residualCoefsRecalc = 0;
        // Meaningful only while residualCoefsRecalc is nonzero; it is zero-initialised, so an
        // unused cache holds no stray values.
        std::array<double, 3> residualCoefs{};
        void Clear();
    };

    // Owns the open database and is null while disconnected.
    std::unique_ptr<db::Database> m_db;
    Answers m_answers;
};

namespace Globals {
// The run's single gateway instance, owned through this pointer.
extern std::unique_ptr<CManuresDb> g_manuresDb;
}  // namespace Globals
