/*
 * Keeps one crop of a field's rotation: its planting and harvest seasons, name, tillage, yield and
 * nutrient needs, plus the balances stored through SetBalanceData. SetData fills these fields and
 * then derives the legume value and the P2O5 removal credit from Values lookups, so name, yield
 * and plant season must be set before those credits are right. The Is... predicates classify the
 * crop from the Values database or the user-crops file. GetPICropCategory and GetERACropType turn
 * those tests into category codes in a fixed order. Lookup failures are rethrown with the
 * procedure name and crop fields.
 */
#include "Crop.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/ValuesBalances.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

using Globals::g_logFile;

namespace {

// Every IsUserDefined call goes through here, so the classification methods fail when no
// user-crops file is loaded.
const CUserCropsFile& UserCrops(const char* source) {
    if (!Globals::g_userCrops) g_logFile.RaiseRunTimeError(source, "The user-defined crops are not loaded.");
    return *Globals::g_userCrops;
}

}  // namespace

// Returns the twelve stored input fields in CropData's order; balances and derived credits are
// left out.
CropData CCrop::GetData() const {
    return {m_PlantYear,    m_PlantSeason, m_HarvestYear, m_HarvestSeason, m_CropName,  m_Tillage,
            m_YieldPerAcre, m_Nreq,        m_Preq,        m_Kreq,          m_PctLegume, m_tillageRequired};
}

// Changes only the name and tillage; the legume value and removal credit are not recomputed,
// unlike in SetData.
void CCrop::SetCropNameAndTillage(const std::string& cropName, const std::string& tillage) {
    m_CropName = cropName;
    m_Tillage = tillage;
}

void CCrop::SetData(const CropData& data) {
    try {
        m_PlantYear = data.plantYear;
        m_PlantSeason = data.plantSeason;
        m_HarvestYear = data.harvestYear;
        m_HarvestSeason = data.harvestSeason;
        m_CropName = data.cropName;
        m_Tillage = data.tillage;
        m_YieldPerAcre = data.yieldPerAcre;
        m_Nreq = data.nReq;
        m_Preq = data.pReq;
        m_Kreq = data.kReq;
        m_PctLegume = data.pctLegume;
        m_tillageRequired = data.tillageRequired;
        // A user-defined crop credits its legume percent to the next crop.
        m_LegumeValue =
            IsUserDefined() ? m_PctLegume : Values::LookupLegumeValue(m_CropName, m_PctLegume, m_YieldPerAcre);
        // Runs last because the credit reads m_CropName, m_YieldPerAcre and m_PlantSeason, all
        // assigned above.
        CalcP2O5RemovalCredit();
    } catch (...) {
        Rethrow("CCrop.SetData", "There was a problem updating the crop's data",
                {"m_CropName", data.cropName, "m_PlantYear", data.plantYear, "m_PlantSeason", data.plantSeason,
                 "m_HarvestYear", data.harvestYear, "m_HarvestSeason", data.harvestSeason});
    }
}

void CCrop::GetSummaryData(std::int32_t& plantYear, std::string& plantSeason, std::string& cropName) const {
    plantYear = m_PlantYear;
    plantSeason = m_PlantSeason;
    cropName = m_CropName;
}

void CCrop::GetHarvestDate(std::int32_t& harvestYear, std::string& harvestSeason) const {
    try {
        harvestYear = m_HarvestYear;
        harvestSeason = m_HarvestSeason;
    } catch (...) {
        Rethrow("CCrop.GetHarvestDate",
                "There was an unexpected error while calculating the harvest date for " + m_CropName,
                {"m_CropName", m_CropName});
    }
}

void CCrop::GetPlantDate(std::int32_t& plantYear, std::string& plantSeason) const {
    plantYear = m_PlantYear;
    plantSeason = m_PlantSeason;
}

void CCrop::GetPlantAndHarvestDates(std::int32_t& plantYear, std::string& plantSeason, std::int32_t& harvestYear,
                                    std::string& harvestSeason) const {
    plantYear = m_PlantYear;
    plantSeason = m_PlantSeason;
    harvestYear = m_HarvestYear;
    harvestSeason = m_HarvestSeason;
}

std::string CCrop::GetAcreageUse() const {
    try {
        return Globals::GetAcreageCategory(m_CropName);
    } catch (...) {
        Rethrow("CCrop.GetAcreageUse",
                "There was an unexpected error while looking up the acreage use category for " + m_CropName,
                {"m_CropName", m_CropName});
    }
}

void CCrop::GetBalance(double& nBal, double& pBal, double& kBal) const {
    nBal = m_Nbal;
    pBal = m_Pbal;
    kBal = m_Kbal;
}

void CCrop::GetNeeds(double& nReq, double& pReq, double& kReq) const {
    nReq = m_Nreq;
    pReq = m_Preq;
    kReq = m_Kreq;
}

// The span ends one season before harvest: AddSeasonsToDate with -1 steps the harvest date back,
// so the last season counted is the one before the harvest season.
void CCrop::GetDateSpan(std::int32_t& firstYear, std::string& firstSeason, std::int32_t& lastYear,
                        std::string& lastSeason) const {
    firstYear = m_PlantYear;
    firstSeason = m_PlantSeason;
    Globals::AddSeasonsToDate(m_HarvestYear, m_HarvestSeason, -1, lastYear, lastSeason);
}

void CCrop::SetBalanceData(double nBal, double pBal, double kBal, double nBalAfterCom, double pBalAfterCom,
                           double kBalAfterCom, double legumeCredit, double residualNCredit) {
    // Only the three main balances are rounded, to an increment of 5; the after-commercial
    // balances and both credits are stored as given.
    m_Nbal = Globals::RoundToIncrement(nBal, 5);
    m_Pbal = Globals::RoundToIncrement(pBal, 5);
    m_Kbal = Globals::RoundToIncrement(kBal, 5);
    m_NbalAfterCom = nBalAfterCom;
    m_PbalAfterCom = pBalAfterCom;
    m_KbalAfterCom = kBalAfterCom;
    m_legumeCredit = legumeCredit;
    m_residualNCredit = residualNCredit;
}

void CCrop::GetBalanceData(double& nBal, double& pBal, double& kBal, double& nBalAfterCom, double& pBalAfterCom,
                           double& kBalAfterCom) const {
    nBal = m_Nbal;
    pBal = m_Pbal;
    kBal = m_Kbal;
    nBalAfterCom = m_NbalAfterCom;
    pBalAfterCom = m_PbalAfterCom;
    kBalAfterCom = m_KbalAfterCom;
}

// Unlike SetData, this leaves the legume value and P2O5 removal credit as they were, even though
// both were derived from the yield.
void CCrop::SetYieldAndNeeds(double yieldPerAcre, double nReq, double pReq, double kReq) {
    m_YieldPerAcre = yieldPerAcre;
    m_Nreq = nReq;
    m_Preq = pReq;
    m_Kreq = kReq;
}

// User-defined crops get the fixed group "User Defined" without opening the Values database; any
// other crop missing from it fails.
std::string CCrop::GetCropGroup() const {
    constexpr const char* kProc = "CCrop.GetCropGroup";
    try {
        if (IsUserDefined()) return "User Defined";
        std::string cropGroup;
        if (!Globals::OpenValuesDb(kProc).GetCropGroup(m_CropName, cropGroup)) {
            g_logFile.RaiseRunTimeError(kProc, "There is no crop group in VALUEs for " + m_CropName);
        }
        return cropGroup;
    } catch (...) {
        Rethrow(kProc, "There was a problem looking up the crop group for " + m_CropName, {"m_CropName", m_CropName});
    }
}

// SetData runs first and derives the legume value and removal credit; both are then overwritten
// with the stored values, so a restored crop keeps exactly what was saved.
void CCrop::SetProperties(const CropProperties& properties) {
    SetData(properties.data);
    m_Nbal = properties.nBal;
    m_Pbal = properties.pBal;
    m_Kbal = properties.kBal;
    m_LegumeValue = properties.legumeValue;
    m_NbalAfterCom = properties.nBalAfterCom;
    m_PbalAfterCom = properties.pBalAfterCom;
    m_KbalAfterCom = properties.kBalAfterCom;
    m_legumeCredit = properties.legumeCredit;
    m_residualNCredit = properties.residualNCredit;
    m_P2O5RemovalCredit = properties.p2o5RemovalCredit;
    m_P2O5RemovalSum = properties.p2o5RemovalSum;
}

std::unique_ptr<CCrop> CCrop::Clone() const {
    try {
        // The copy constructor copies every field; clearing the owner link leaves the clone in no
        // field, so OwnerPlan fails on it until m_field is set again.
        std::unique_ptr<CCrop> copy(new CCrop(*this));
        copy->m_field = nullptr;
        return copy;
    } catch (...) {
        Rethrow("CCrop.Clone", "There was a problem cloning a crop object", {"m_CropName", m_CropName});
    }
}

// ToLong rounds half to even, and negatives are shown in parentheses: -12.6 becomes -13 and
// "(13)", 7.5 becomes 8 and "8", 0 gives "0". The negation goes through 64 bits, so the smallest
// 32-bit value cannot overflow.
std::string CCrop::FormatBalance(double balance) {
    const std::int32_t rounded = TextFormat::ToLong(balance);
    if (rounded < 0) return TextFormat::Format(static_cast<double>(-static_cast<std::int64_t>(rounded)), "(###)");
    return TextFormat::Format(static_cast<double>(rounded), "##0");
}

// N, P and K are joined by hyphens: balances 20, -12.6 and 0 give "20-(13)-0".
std::string CCrop::GetBalanceText() const {
    return FormatBalance(m_Nbal) + "-" + FormatBalance(m_Pbal) + "-" + FormatBalance(m_Kbal);
}

void CCrop::CalcP2O5RemovalCredit() {
    constexpr const char* kProc = "CCrop.CalcP2O5RemovalCredit";
    double removal = 0;
    std::string removalCode;
    try {
        Values::GetP2O5Removal(m_CropName, removal, removalCode);
        // The removal code picks the formula. Y multiplies removal by yield (0.4 x 150 = 60), and
        // S does the same but only for Spring planting. C takes removal as a fixed amount, X gives
        // zero, and G hands removal to the productivity-class lookup as a yield multiplier. Any
        // other code fails.
        if (removalCode == "Y") {
            m_P2O5RemovalCredit = removal * m_YieldPerAcre;
        } else if (removalCode == "S") {
            // Removed only by a crop planted in Spring.
            m_P2O5RemovalCredit = m_PlantSeason == "Spring" ? removal * m_YieldPerAcre : 0.0;
        } else if (removalCode == "C") {
            m_P2O5RemovalCredit = removal;
        } else if (removalCode == "X") {
            m_P2O5RemovalCredit = 0;
        } else if (removalCode == "G") {
            m_P2O5RemovalCredit = CalcProdClassBasedP2O5Removal(removal);
        } else {
            g_logFile.RaiseRunTimeError(kProc, "Unrecognized P2O5 removal code: " + removalCode);
        }
    } catch (...) {
        Rethrow(kProc, "Failed calculating the P2O5 removal credit for crop " + m_CropName,
                {"m_CropName", m_CropName, "removal", removal, "removalCode", removalCode, "m_YieldPerAcre",
                 m_YieldPerAcre, "m_PlantSeason", m_PlantSeason});
    }
}

// The effective productivity class is looked up from the crop name and yieldMultiplier x yield; a
// multiplier of 1.2 with a yield of 100 looks up with 120. The class's removal is then read from
// the Values table, and a crop without yield data fails.
double CCrop::CalcProdClassBasedP2O5Removal(double yieldMultiplier) const {
    constexpr const char* kProc = "CCrop.CalcProdClassBasedP2O5Removal";
    std::string prodClass;
    try {
        CValuesDb& values = Globals::OpenValuesDb(kProc);
        if (!values.GetEffProdClass(m_CropName, yieldMultiplier * m_YieldPerAcre, prodClass)) {
            g_logFile.RaiseRunTimeError(kProc, "There is no yield data for " + m_CropName + " in the Values database.");
        }
        return values.LookupP2O5RemovalForProdClass(prodClass);
    } catch (...) {
        Rethrow(kProc, "Failed calculating the P2O5 removal based on productivity class for " + m_CropName,
                {"m_CropName", m_CropName, "yieldMultiplier", yieldMultiplier, "m_YieldPerAcre", m_YieldPerAcre,
                 "prodClass", prodClass});
    }
}

bool CCrop::WillGetResidual(std::int32_t appYear, const std::string& appSeason) const {
    try {
        const std::int32_t springYear = Globals::GetYearOfNextSpring(appYear, appSeason);
        // True only when the Spring that GetYearOfNextSpring finds for the application comes
        // strictly before the crop's harvest date.
        return Globals::CompareDates(springYear, "Spring", Globals::kDateLess, m_HarvestYear, m_HarvestSeason);
    } catch (...) {
        Rethrow("CCrop.WillGetResidual", "Failed determining if a crop will get resididual credit",
                {"m_CropName", m_CropName, "appYear", appYear, "appSeason", appSeason});
    }
}

// Any name beginning with "Fallow" counts as fallow; substr returns the whole name when it is
// shorter than six characters, so short names do not fail.
bool CCrop::IsNonFallowCrop() const { return m_CropName.substr(0, 6) != "Fallow"; }

bool CCrop::IsHay() const {
    constexpr const char* kProc = "CCrop.IsHay";
    try {
        // Each call opens the Values database through OpenValuesDb and compares the acreage
        // category text exactly.
        return Globals::OpenValuesDb(kProc).GetAcreageCategory(m_CropName) == "Hay";
    } catch (...) {
        Rethrow(kProc, "Failed determining if " + m_CropName + " is a hay crop", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsPasture() const {
    constexpr const char* kProc = "CCrop.IsPasture";
    try {
        return Globals::OpenValuesDb(kProc).GetAcreageCategory(m_CropName) == "Pasture";
    } catch (...) {
        Rethrow(kProc, "Failed determining if " + m_CropName + " is a pasture crop", {"m_CropName", m_CropName});
    }
}

// The plan is reached through the owning field; a crop without a field, such as a fresh clone,
// fails with a message naming the crop.
CPlan& CCrop::OwnerPlan(const char* source) const {
    if (m_field == nullptr)
        Globals::g_logFile.RaiseRunTimeError(source, "The crop " + m_CropName + " belongs to no plan.");
    return m_field->OwnerPlan(source);
}

bool CCrop::IsWithinPlanDates() const {
    constexpr const char* kProc = "CCrop.IsWithinPLanDates";
    try {
        const CPlan& plan = OwnerPlan(kProc);
        std::int32_t planFirstYear = 0, planLastYear = 0, spanFirstYear = 0, spanLastYear = 0;
        std::string planFirstSeason, planLastSeason, spanFirstSeason, spanLastSeason;
        plan.GetStartDate(planFirstYear, planFirstSeason);
        plan.GetLastDate(planLastYear, planLastSeason);
        GetDateSpan(spanFirstYear, spanFirstSeason, spanLastYear, spanLastSeason);
        // The crop counts when its span overlaps the plan: its last season is on or after the
        // plan's start, and its planting is on or before the plan's last date. A crop only partly
        // inside the plan therefore still counts.
        return Globals::CompareDates(spanLastYear, spanLastSeason, Globals::kDateGreaterOrEqual, planFirstYear,
                                     planFirstSeason) &&
               Globals::CompareDates(spanFirstYear, spanFirstSeason, Globals::kDateLessOrEqual, planLastYear,
                                     planLastSeason);
    } catch (...) {
        Rethrow(kProc, "Failed determining if a crop is within the plan's date span",
                {"m_CropName", m_CropName, "m_PlantYear", m_PlantYear, "m_PlantSeason", m_PlantSeason, "m_HarvestYear",
                 m_HarvestYear, "m_HarvestSeason", m_HarvestSeason});
    }
}

bool CCrop::IsUserDefined() const {
    constexpr const char* kProc = "CCrop.IsUserDefined";
    try {
        return UserCrops(kProc).IsUserDefined(m_CropName);
    } catch (...) {
        Rethrow(kProc, "Failed determining if " + m_CropName + " is user defined", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsSmallGrain() const {
    constexpr const char* kProc = "CCrop.IsSmallGrain";
    try {
        return Globals::OpenValuesDb(kProc).IsSmallGrain(m_CropName);
    } catch (...) {
        Rethrow(kProc, "Failed deterimining if " + m_CropName + " is a small grain", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsDefinedVegetable() const {
    constexpr const char* kProc = "CCrop.IsDefinedVegetable";
    try {
        // User-defined crops are never treated as vegetables, so the Values database is asked only
        // about listed crops.
        if (IsUserDefined()) return false;
        return Globals::OpenValuesDb(kProc).IsVegetable(m_CropName);
    } catch (...) {
        Rethrow(kProc, "", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsSmallGrainSilage() const {
    try {
        return !IsUserDefined() && GetCropGroup() == "Small Grain Silage";
    } catch (...) {
        Rethrow("CCrop.IsSmallGrainSilage", "Failed determining if crop is small grain silage",
                {"m_CropName", m_CropName});
    }
}

// Order matters: user-defined crops become row crops before any Values lookup, and hay, pasture
// and small grain win over the name test. Only a crop failing all of these whose name starts with
// "Fallow" is fallow.
std::int32_t CCrop::GetPICropCategory() const {
    try {
        if (IsUserDefined()) return kPIRowCrops;
        if (IsHay()) return kPIHay;
        if (IsPasture()) return kPIPasture;
        if (IsSmallGrain()) return kPISmallGrains;
        if (IsNonFallowCrop()) return kPIRowCrops;
        return kPIFallow;
    } catch (...) {
        Rethrow("CCrop.GetPICropCategory", "Failed getting PI crop category for " + m_CropName,
                {"m_CropName", m_CropName});
    }
}

bool CCrop::IsCornGrain() const {
    try {
        return !IsUserDefined() && GetCropGroup() == "Corn Grain";
    } catch (...) {
        Rethrow("CCrop.IsCornGrain", "Failed determining if crop is corn grain", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsCornSilage() const {
    try {
        // A user-defined crop counts as corn silage.
        return IsUserDefined() || GetCropGroup() == "Corn Silage";
    } catch (...) {
        Rethrow("CCrop.IsCornSilage", "Failed determining if crop is corn silage", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsRyeSilage() const {
    try {
        return !IsUserDefined() && GetCropGroup() == "Rye Silage";
    } catch (...) {
        Rethrow("CCrop.IsRyeSilage", "Failed determining if crop is rye silage", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsPeanuts() const {
    try {
        return !IsUserDefined() && GetCropGroup() == "Peanuts";
    } catch (...) {
        Rethrow("CCrop.IsPeanuts", "Failed determining if a crop is peanuts", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsCotton() const {
    try {
        return !IsUserDefined() && GetCropGroup() == "Cotton";
    } catch (...) {
        Rethrow("CCrop.IsCotton", "Failed determining if crop is cotton", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsTobacco() const {
    try {
        return !IsUserDefined() && GetCropGroup() == "Tobacco";
    } catch (...) {
        Rethrow("CCrop.IsTobacco", "Failed determining if crop is tobacco", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsEstabCrop() const {
    try {
        // An establishment crop is one that has a maintenance crop.
        return !IsUserDefined() && Values::GetMaintCrop(m_CropName) != "None";
    } catch (...) {
        Rethrow("Values.IsEstabCrop", "Failed determining if crop is an establishment", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsCoverCrop() const {
    constexpr const char* kProc = "CCrop.IsCoverCrop";
    try {
        return !IsUserDefined() && Globals::OpenValuesDb(kProc).IsCoverCrop(m_CropName);
    } catch (...) {
        Rethrow(kProc, "Failed determining if crop is cover crop", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsCropAcreageCat() const {
    constexpr const char* kProc = "CCrop.IsCropAcreageCat";
    try {
        return !IsUserDefined() && Globals::OpenValuesDb(kProc).GetAcreageCategory(m_CropName) == "Crop";
    } catch (...) {
        Rethrow(kProc, "Failed determing if crop is crop acreage category", {"m_CropName", m_CropName});
    }
}

bool CCrop::IsFullSeasonSoybeans() const {
    try {
        // Only these exact names match, so any other spelling falls through to the later tests of
        // GetERACropType.
        return !IsUserDefined() && m_CropName == "Soybeans (FS)";
    } catch (...) {
        Rethrow("CCrop.IsFullSeasonSoybeans", "Failed determining if crop is full season soybeans",
                {"m_CropName", m_CropName});
    }
}

bool CCrop::IsDoubleCropSoybeans() const {
    try {
        return !IsUserDefined() && m_CropName == "Soybeans (DC)";
    } catch (...) {
        Rethrow("CCrop.IsDoubleCropSoybeans", "Failed determining if crop is double season soybeans",
                {"m_CropName", m_CropName});
    }
}

// Tests run in order and the first match wins. A hay crop that is also an establishment crop gets
// the establishment code. A row crop needs both the Crop acreage category and a name not starting
// with "Fallow".
std::int32_t CCrop::GetERACropType() const {
    try {
        // IsCornSilage is true for every user-defined crop, so all of them return kERACornSilage
        // here before any other test.
        if (IsCornSilage()) return kERACornSilage;
        if (IsCornGrain()) return kERACornGrain;
        if (IsRyeSilage()) return kERARyeSilage;
        // A small grain splits on the cover-crop test, so a small-grain cover crop reaches its own
        // code on the next line.
        if (IsSmallGrain() && !IsCoverCrop()) return kERASmallGrain;
        if (IsSmallGrain() && IsCoverCrop()) return kERASmallGrainCoverCrop;
        if (IsDoubleCropSoybeans()) return kERADoubleCropSoybeans;
        if (IsFullSeasonSoybeans()) return kERAFullSeasonSoybeans;
        if (IsPeanuts()) return kERAPeanuts;
        if (IsCotton()) return kERACotton;
        if (IsTobacco()) return kERATobacco;
        if (IsCropAcreageCat() && IsNonFallowCrop()) return kERAOtherRowCrop;
        if (IsEstabCrop()) return kERAEstablishmentCrop;
        if (IsHay() && IsLegumeCrop()) return kERALegumeHay;
        if (IsHay()) return kERAHay;
        if (IsPasture()) return kERAPasture;
        return kERAOther;
    } catch (...) {
        Rethrow("CCrop.GetERACropType", "Failed determining ERA crop type", {"m_CropName", m_CropName});
    }
}
