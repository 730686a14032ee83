/*
 * Declares CValuesDb, the CropQueryType codes it accepts and the global that holds it. Look-ups
 * come in two forms. The [[nodiscard]] bool methods report found or not found and fill reference
 * outputs, which the Values wrappers pass through RaiseIfFalse. The others return their answer
 * directly. Privately the class owns the connection, a per-look-up answer cache cleared by Connect
 * and Disconnect, and the HUP lines and lime tables loaded by their own calls, which Connect does
 * not touch.
 */
#pragma once

#include "core/InterpTable.h"
#include "platform/db/Database.h"
#include "refdata/AnswerCache.h"
#include "refdata/ValuesQueries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Crop-category queries of RunCropQry.
enum CropQueryType : std::int32_t {
    // These numbers are the codes RunCropQry takes; Values::IsCropOfType passes them as a plain
    // int32.
    kBGHayQry = 0,
    kBGPastureQry = 1,
    kSmallGrainQry = 2,
    kCornQry = 3,
    kCottonQry = 4,
    kCanolaQry = 5,
    kRowCropQry = 6
};

// The gateway to "Values.mdb", the reference database of crop, county,
// soil, yield, need and site-factor values, and the holder of the lime
// tables and county HUP codes read from the data folder. Read only.
class CValuesDb {
public:
    // Reports failure by returning false and setting a user message rather than throwing.
    bool Connect(const std::string& path);
    void Disconnect();
    // Tests only that a database object is held, not whether it still answers.
    bool IsConnected() const { return m_db != nullptr; }

    // Crops.
    [[nodiscard]] bool GetCropNames(std::vector<std::string>& names, std::int32_t& count);
    // A false result means the crop has no group. The outputs are meaningful only on true.
    [[nodiscard]] bool GetCropGroup(const std::string& cropName, std::string& cropGroup);
    [[nodiscard]] bool GetYieldUnits(const std::string& cropName, std::string& units);
    // Values::GetShortCropName and Globals::GetShortCropName pass this result through unchanged.
    std::string GetShortCropName(const std::string& cropName);
    // Values::IsRepeatableCrop calls this once for each of Spring, Summer, Fall and Winter.
    std::int32_t GetNumSeasons(const std::string& cropName, const std::string& plantSeason);
    // The return value is the number of crops placed in the list.
    std::int32_t GetCropsPlantedInSeason(const std::string& season, std::vector<std::string>& crops);
    double GetLegumePct(const std::string& cropName);
    std::string GetAcreageCategory(const std::string& cropName);
    std::string GetLegumePolicy(const std::string& cropName);
    double GetLegumeValue(const std::string& legumePolicy, double percentLegume);
    std::string GetMaintCrop(const std::string& cropName);

    // Counties, soils, yields and needs.
    [[nodiscard]] bool GetCountyNames(std::vector<std::string>& names, std::int32_t& count);
    [[nodiscard]] bool GetMuSymsForCounty(const std::string& countyName, std::vector<std::string>& muSyms,
                                          std::int32_t& count);
    // Whether a soil series of the map unit has a drained management group.
    bool HasDrainedData(const std::string& countyName, const std::string& muSym);
    // drained selects between drained and undrained groups, matching the private
    // LookupDrainedMgtGroupRecord and LookupUndrainedMgtGroupRecord.
    [[nodiscard]] bool GetMgtGroup(const std::string& soilSeriesName, bool drained, std::string& mgtGroup);
    [[nodiscard]] bool GetProdClass(const std::string& cropGroup, const std::string& soilMgtGroup,
                                    std::string& prodClass);
    [[nodiscard]] bool GetYield(const std::string& cropName, const std::string& prodClass, double& yield);
    [[nodiscard]] bool GetSoilSeries(const std::string& countyName, const std::string& muSym,
                                     std::vector<std::string>& names, std::vector<double>& percents,
                                     std::int32_t& count);
    [[nodiscard]] bool GetEffProdClass(const std::string& cropName, double yield, std::string& prodClass);
    [[nodiscard]] bool GetNitrogenNeed(const std::string& cropGroup, const std::string& prodClass, double& amount);
    [[nodiscard]] bool GetPKNeed(const std::string& nutrientName, const std::string& cropGroup,
                                 const std::string& prodClass, const std::string& soilTestLevel, double& amount);
    [[nodiscard]] bool GetYieldReductionData(const std::string& countyName, const std::string& muSym,
                                             std::string& erosion, std::string& coarseFragments,
                                             std::string& slopeClass);
    [[nodiscard]] bool GetErosionYieldReduction(const std::string& erosion, double& reduction);
    [[nodiscard]] bool GetCoarseFragYieldReduction(const std::string& coarseFragments, double& reduction);
    [[nodiscard]] bool GetSlopeYieldReduction(const std::string& slopeClass, const std::string& tillage,
                                              double& reduction);
    // Whole-number results; Values::GetPrecipAndEvap widens them to double.
    [[nodiscard]] bool GetPrecipAndEvaporation(const std::string& countyName, std::int32_t& precip, std::int32_t& evap);
    std::string GetTextureString(const std::string& countyName, const std::string& muSym);
    void GetSoilFeatures(const std::string& countyName, const std::string& muSym, std::string& coarseFragments,
                         std::string& erosion, std::string& rockOutCrop, std::string& hydrologicGroup,
                         std::string& slopeClass);

    // Factors, flags and warnings.
    double GetCropPH(const std::string& cropName);
    void LookupSoilTextures(const std::string& muSym, const std::string& county, bool& isClayey, bool& isSandy,
                            bool& isLoamy, std::int32_t& count);
    // Values::GetSoilTexturesAndFeatures calls this before GetSoilFeatures.
    std::string LookupSoilTexture(const std::string& countyName, const std::string& muSym);
    std::string LookupSlopeClass(const std::string& countyName, const std::string& muSym);
    double LookupLeachingIndex(const std::string& countyName, const std::string& muSym);
    void GetSpreadSchedFilesForCropGroup(const std::string& cropGroup, std::string& dryFile,
                                         std::string& irrigatedFile);
    // Globals::GetDoubleCrop treats the result "None" as no double crop.
    std::string GetDoubleCropName(const std::string& cropName);
    // The rows of a crop-category query (codes 0 to 6); each row has CropName.
    db::Recordset RunCropQry(std::int32_t query);
    std::string GetWarningText(const std::string& warningName);
    void GetLIValuesForCounty(const std::string& countyName, double& a, double& b, double& c, double& d);
    [[nodiscard]] bool LookupIrrigatedYield(const std::string& cropName, const std::string& soilMgtGroup,
                                            double& yield);
    [[nodiscard]] bool LookupNonIrrigatedYield(const std::string& cropName, const std::string& cropGroup,
                                               const std::string& soilMgtGroup, double& yield);
    std::string GetTillagePrefType(const std::string& cropName);
    double GetRfactor(const std::string& countyName);
    double GetTFactor(const std::string& countyName, const std::string& muSym);
    double GetKFactor(const std::string& countyName, const std::string& muSym);
    double GetPctSlope(const std::string& countyName, const std::string& muSym);
    void LookupP2O5Removal(const std::string& cropName, double& removal, std::string& removalCode);
    double LookupP2O5RemovalForProdClass(const std::string& prodClass);
    std::string LookupLimeTexture(const std::string& soilTexture);
    std::string LookupClimaticZone(const std::string& countyName);
    std::string LookupRegion(const std::string& countyName);
    bool IsVegetable(const std::string& cropName);
    bool IsSmallGrain(const std::string& cropName);
    double LookupSTDF(const std::string& soilSeriesName);
    bool IsCoverCrop(const std::string& cropName);
    double LookupKfactorBySoilSeries(const std::string& soilSeriesName);
    std::string LookupErosionRegion(const std::string& countyName);
    std::string GetEnvSensitivity(const std::string& soilSeries);
    std::string GetRiskCategory(const std::string& soilSeries);
    std::string LookupHydroGroupBySoilSeries(const std::string& soilSeries);
    void GetTillages(std::vector<std::string>& tillages, std::int32_t& count);
    bool IsDeprecatedLocation(const std::string& countyName, const std::string& muSym);

    // Soil-test level limits and laboratory factors.
    std::int32_t GetPlevelLimits(std::vector<std::string>& levels, std::vector<double>& lowLimits);
    std::int32_t GetKlevelLimits(std::vector<std::string>& levels, std::vector<double>& lowLimits);
    std::int32_t GetAL_PConvFactors(std::vector<double>& lowpH, std::vector<double>& factors);
    // Reads the factor stored under kALKConversion.
    double GetALKppmToK2OPerAcreConvFactor();
    double GetBRPppmToP2O5PerAcreConvFactor();
    double GetBRKppmToK2OPerAcreConvFactor();

    // Lime tables and county HUP codes.
    double LookupLimeRecommendation(const std::string& soilTestLab, double soilBufferpH, double cropTargetpH);
    void LoadLimeTables();
    // Must run before GetHupCodesForCounty, which otherwise finds no county.
    void LoadHupCodes();
    void GetHupCodesForCounty(const std::string& countyName, std::vector<std::string>& codes, std::int32_t& count);

    // The conversion code under which the A&L potassium factor is kept.
    static constexpr const char* kALKConversion = "AL_K";

private:
    // Yields the open database for a read, with the caller's source passed through to the check on
    // m_db.
    db::Database& Db(const char* source);
    // The first row of a statement or saved query; with a not-found sentence,
    // no row raises it from `source`.
    db::Recordset FirstRow(const char* source, std::string_view sql, const db::Params& params,
                           const std::string& notFound);
    db::Recordset FirstQueryRow(const char* source, std::string_view query, const db::Params& params,
                                const std::string& notFound);
    db::Recordset LookupUndrainedMgtGroupRecord(const std::string& soilSeriesName);
    db::Recordset LookupDrainedMgtGroupRecord(const std::string& soilSeriesName);
    // Shared by GetPlevelLimits and GetKlevelLimits; valueField names the column read as each low
    // limit.
    std::int32_t ReadLimits(const char* source, const char* sql, const char* valueField, const char* userText,
                            std::vector<std::string>& levels, std::vector<double>& lowLimits);
    // Shared by the three conversion-factor getters; conversion is the code passed to soilConvQry.
    double ReadConvFactor(const char* source, const char* conversion, const char* userText);

    // What the look-ups of the calculations answered since the last Connect.
    struct Answers {
        // In each AnswerCache, the first type argument matches the return type of the look-up of
        // the same name and the rest match its arguments. For example, numSeasons is <int32,
        // string, string>, against GetNumSeasons(cropName, plantSeason).
        AnswerCache<std::string, std::string> cropGroup, yieldUnits, shortCropName, acreageCategory, legumePolicy,
            maintCrop, doubleCropName, tillagePref;
        AnswerCache<std::int32_t, std::string, std::string> numSeasons;
        AnswerCache<double, std::string> legumePct, cropPH, p2o5RemovalForProdClass;
        AnswerCache<double, std::string, double> legumeValue;
        // The pair matches the two outputs of LookupP2O5Removal: the amount and its code.
        AnswerCache<std::pair<double, std::string>, std::string> p2o5Removal;
        AnswerCache<bool, std::string> isVegetable, isSmallGrain, isCoverCrop;
        AnswerCache<std::string, std::string, bool> mgtGroup;
        AnswerCache<std::string, std::string, std::string> prodClass, soilTexture, slopeClass;
        AnswerCache<double, std::string, std::string> leachingIndex, pctSlope;
        AnswerCache<std::string, std::string> envSensitivity;
        AnswerCache<double, std::string, std::string> yield, nitrogenNeed, slopeReduction;
        // The pair matches the parallel names and percents lists that GetSoilSeries fills.
        AnswerCache<std::pair<std::vector<std::string>, std::vector<double>>, std::string, std::string> soilSeries;
        AnswerCache<std::string, std::string, double> effProdClass;
        AnswerCache<double, std::string, std::string, std::string, std::string> pkNeed;
        // Three strings, one for each of the three text outputs of GetYieldReductionData.
        AnswerCache<std::array<std::string, 3>, std::string, std::string> yieldReductionData;
        // Five strings, one for each of the five text outputs of GetSoilFeatures.
        AnswerCache<std::array<std::string, 5>, std::string, std::string> soilFeatures;
        AnswerCache<double, std::string> erosionReduction, coarseFragReduction;
        // The whole-number precipitation and evaporation pair of GetPrecipAndEvaporation.
        AnswerCache<std::pair<std::int32_t, std::int32_t>, std::string> precipAndEvap;
        AnswerCache<std::string, std::string> limeTexture, climaticZone, region, erosionRegion;
        AnswerCache<bool, std::string, std::string> deprecatedLocation;
        void Clear();
    };

    // Null until a successful Connect and again after Disconnect.
    std::unique_ptr<db::Database> m_db;
    Answers m_answers;
    // Non-empty lines of the county HUP code file, in file order.
    std::vector<std::string> m_hupLines;
    // Null until LoadLimeTables; it backs the two lab names that select table 3-1.
    std::unique_ptr<CInterpTable> m_limeTable31;
    // Null until LoadLimeTables; it backs every lab name other than the two that use table 3-1.
    std::unique_ptr<CInterpTable> m_limeTable32;
};

namespace Globals {
// Null until assigned, which the Values helpers and OpenValuesDb both check before use.
extern std::unique_ptr<CValuesDb> g_valuesDb;
// The open values database; logs and fails from `source` when none is open.
CValuesDb& OpenValuesDb(std::string_view source);
}  // namespace Globals
