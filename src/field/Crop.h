#pragma once

#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>

class CField;
class CJobSheetData;
class JobSheetYearRow;
class CPlan;

// A crop as the crop dialog enters it: plant and harvest dates, name,
// tillage, expected yield per acre, N, P2O5 and K2O needs (lb per acre),
// percent legume and the tillage-required flag.
struct CropData {
    std::int32_t plantYear = 0;
    std::string plantSeason;
    std::int32_t harvestYear = 0;
    std::string harvestSeason;
    std::string cropName;
    std::string tillage;
    double yieldPerAcre = 0;
    double nReq = 0;
    double pReq = 0;
    double kReq = 0;
    double pctLegume = 0;
    bool tillageRequired = false;
};

// Every value of a crop but its lime recommendation: the entered data, the
// balances and credits, and the P2O5 removal credit and running sum.
struct CropProperties {
    CropData data;
    double nBal = 0;
    double pBal = 0;
    double kBal = 0;
    double legumeValue = 0;
    double nBalAfterCom = 0;
    double pBalAfterCom = 0;
    double kBalAfterCom = 0;
    double legumeCredit = 0;
    double residualNCredit = 0;
    double p2o5RemovalCredit = 0;
    double p2o5RemovalSum = 0;
};

// One crop of a field's rotation: what is planted, when it is planted and
// harvested, its tillage, expected yield and needs, the credits it receives,
// its balances, the P2O5 it removes and the lime recommended for it.
//
// The crop occupies the seasons from its plant date through the season
// before its harvest date (its date span).
class CCrop {
public:
    // Crop categories of the phosphorus index.
    enum PIndexCropCategory : std::int32_t {
        kPIRowCrops = 0,
        kPISmallGrains = 1,
        kPIPasture = 3,
        kPIHay = 4,
        kPIFallow = 5
    };

    // Crop types of the erosion risk assessment (10 is not produced).
    enum ERACropType : std::int32_t {
        kERACornSilage = 0,
        kERACornGrain = 1,
        kERARyeSilage = 2,
        kERASmallGrain = 3,
        kERADoubleCropSoybeans = 4,
        kERAFullSeasonSoybeans = 5,
        kERAPeanuts = 6,
        kERACotton = 7,
        kERASmallGrainCoverCrop = 8,
        kERATobacco = 9,
        kERAOtherRowCrop = 11,
        kERAEstablishmentCrop = 12,
        kERALegumeHay = 13,
        kERAHay = 14,
        kERAPasture = 15,
        kERAOther = 16
    };

    CCrop() = default;
    CCrop& operator=(const CCrop&) = delete;

    // Data.
    // The field that holds the crop; none for a crop of no field. A copy
    // belongs to no field until a field takes it.
    void SetOwner(const CField* field) { m_field = field; }
    const CField* GetOwner() const { return m_field; }

    CropData GetData() const;
    void SetCropNameAndTillage(const std::string& cropName, const std::string& tillage);
    // Stores the values, then looks up the legume value and the P2O5 removal
    // credit of the crop.
    void SetData(const CropData& data);
    void GetSummaryData(std::int32_t& plantYear, std::string& plantSeason, std::string& cropName) const;
    void GetHarvestDate(std::int32_t& harvestYear, std::string& harvestSeason) const;
    void GetPlantDate(std::int32_t& plantYear, std::string& plantSeason) const;
    void GetPlantAndHarvestDates(std::int32_t& plantYear, std::string& plantSeason, std::int32_t& harvestYear,
                                 std::string& harvestSeason) const;
    // "Specialty" for a user-defined crop, else the acreage category.
    std::string GetAcreageUse() const;
    const std::string& GetCropName() const { return m_CropName; }
    double GetLegumeValue() const { return m_LegumeValue; }
    void GetBalance(double& nBal, double& pBal, double& kBal) const;
    void GetNeeds(double& nReq, double& pReq, double& kReq) const;
    double GetP2O5Balance() const { return m_Pbal; }
    double GetP2O5RemovalCredit() const { return m_P2O5RemovalCredit; }
    // The plant date and the season before the harvest date.
    void GetDateSpan(std::int32_t& firstYear, std::string& firstSeason, std::int32_t& lastYear,
                     std::string& lastSeason) const;
    // The three balances are kept as multiples of 5 (halves to even).
    void SetBalanceData(double nBal, double pBal, double kBal, double nBalAfterCom, double pBalAfterCom,
                        double kBalAfterCom, double legumeCredit, double residualNCredit);
    void GetBalanceData(double& nBal, double& pBal, double& kBal, double& nBalAfterCom, double& pBalAfterCom,
                        double& kBalAfterCom) const;
    const std::string& GetTillage() const { return m_Tillage; }
    void GetCredits(double& legumeCredit, double& residualNCredit) const;
    void SetYieldAndNeeds(double yieldPerAcre, double nReq, double pReq, double kReq);
    // "User Defined" for a user-defined crop, else the values database's group.
    std::string GetCropGroup() const;

    // Copy: SetData with the entered data, then the balances, credits and
    // removal figures as given.
    void SetProperties(const CropProperties& properties);
    // A copy equal field by field; it looks nothing up, so a crop that the
    // reference data no longer holds can still be copied.
    std::unique_ptr<CCrop> Clone() const;

    // "N-P-K" of the balances before commercial fertilizer, whole numbers,
    // a negative one in parentheses: "(20)-0-35".
    std::string GetBalanceText() const;

    // The crop's record in the balance sheet, then the applications of its
    // seasons (plant season up to the harvest season) that lie in the year.
    void BuildJobSheet(const JobSheetYearRow& yearRow, std::int32_t year, const CField& field, bool isNbased,
                       bool needsLimeWarning) const;

    // P2O5 removal.
    void CalcP2O5RemovalCredit();
    double GetP2O5RemovalSum() const { return m_P2O5RemovalSum; }
    void IncrementP2O5RemovalSum(double previousSum) { m_P2O5RemovalSum = previousSum + m_P2O5RemovalCredit; }
    double GetP2O5Need() const { return m_Preq; }

    // Whether residual N of an application made at the date reaches the crop.
    bool WillGetResidual(std::int32_t appYear, const std::string& appSeason) const;

    // Predicates and classifications.
    bool IsNonFallowCrop() const;
    bool IsLegumeCrop() const { return m_PctLegume > 30; }
    bool IsHay() const;
    bool IsPasture() const;
    // Whether the date span shares a season with the current plan.
    bool IsWithinPlanDates() const;
    bool IsUserDefined() const;
    bool IsSmallGrain() const;
    bool IsDefinedVegetable() const;
    bool IsSmallGrainSilage() const;
    std::int32_t GetPICropCategory() const;
    bool IsCornGrain() const;
    bool IsCornSilage() const;
    bool IsRyeSilage() const;
    bool IsPeanuts() const;
    bool IsCotton() const;
    bool IsTobacco() const;
    bool IsEstabCrop() const;
    bool IsCoverCrop() const;
    bool IsCropAcreageCat() const;
    bool IsFullSeasonSoybeans() const;
    bool IsDoubleCropSoybeans() const;
    std::int32_t GetERACropType() const;
    bool IsTrapCrop() const { return m_CropName == "Cereal Grain Trap Crop"; }

    // Lime recommended for the crop, tons per acre.
    double GetLimeRec() const { return m_LimeRec; }
    void SetLimeRec(double limeRec) { m_LimeRec = limeRec; }

    // The "Crop Record" of the plan file. Reading takes a record of any
    // version: a perennial hay or pasture name gains ", estab.", "Minimum"
    // and "Conventional" tillage become "Tilled", and a version-1 record gets
    // its P2O5 removal credit computed.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    // The crop's CropTbl row in the farm database: adds one row under the
    // names; reads the record set's current row without moving it (no
    // record set fails). A crop read from a row keeps its name and tillage
    // as stored, and 0 removal figures and lime until the field recalculates.
    void SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName) const;
    void LoadFromFile(const db::Recordset* cropRecord);

    static constexpr std::int32_t kRecordVersion = 3;

private:
    CCrop(const CCrop&) = default;

    static std::string FormatBalance(double balance);
    double CalcProdClassBasedP2O5Removal(double yieldMultiplier) const;
    // The plan of the field; fails from `source` without one.
    CPlan& OwnerPlan(const char* source) const;

    const CField* m_field = nullptr;

    std::int32_t m_PlantYear = 0;
    std::string m_PlantSeason;
    std::string m_CropName;
    std::string m_Tillage;
    std::int32_t m_HarvestYear = 0;
    std::string m_HarvestSeason;
    double m_YieldPerAcre = 0;
    double m_Nreq = 0;
    double m_Preq = 0;
    double m_Kreq = 0;
    double m_PctLegume = 0;
    double m_Nbal = 0;
    double m_Pbal = 0;
    double m_Kbal = 0;
    double m_LegumeValue = 0;
    double m_NbalAfterCom = 0;
    double m_PbalAfterCom = 0;
    double m_KbalAfterCom = 0;
    double m_legumeCredit = 0;
    double m_residualNCredit = 0;
    bool m_tillageRequired = false;
    double m_P2O5RemovalCredit = 0;
    double m_P2O5RemovalSum = 0;
    double m_LimeRec = 0;
};

namespace Globals {
// True for the thirteen perennial hay and pasture names that older files
// wrote without ", estab." (exact comparison).
bool IsHayOrPastureCrop(const std::string& cropName);
// Names that older files and farm databases hold, in today's words: a
// perennial hay or pasture name gains ", estab."; "Minimum" and
// "Conventional" tillage are "Tilled"; a previous crop "Fallow" is "None".
std::string CurrentCropName(const std::string& storedName);
std::string CurrentTillage(const std::string& storedTillage);
std::string CurrentPrevCropName(const std::string& storedName);
}  // namespace Globals
