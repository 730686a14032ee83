#pragma once

#include "field/Crop.h"
#include "field/FieldChapter.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CField;
class FieldApplications;
class FieldIndices;

// A crop as the rotation takes it in and gives it out: the crop's data and
// the lime recommended for it, tons per acre.
struct RotationCrop {
    CropData data;
    double limeRec = 0;
};

// What a field has at one plan season: the name and balance text of its crop
// and the clues of the season's manure and biosolid applications and of its
// commercial fertilizer.
struct SeasonCropSummary {
    std::string cropName;
    std::string balanceText;
    std::string appClue;
    std::string comClue;
};

// One season of a field's crop history: its label ("Sp-2021") and what the
// field has then; no crop gives an empty name and balance text.
struct CropHistoryEntry {
    std::string label;
    SeasonCropSummary season;
};

// A name with its share: a soil series with its share of the field, or a
// soil management group with the percent of the field it covers.
struct NameAndShare {
    std::string name;
    double share = 0;
};

// The crop rotation of a field: its crops in plant-date order, what orders
// and checks them and what the plan asks of them (yields and needs, crops of
// a year or date, acreage use, crop-specific warnings). It links back to
// its field (FieldChapter).
class FieldRotation : private FieldChapter {
public:
    explicit FieldRotation(CField& field) : FieldChapter(field) {}
    ~FieldRotation();

    // With no crops the arrays stay as they were.
    void GetCrops(std::vector<std::int32_t>& plantYears, std::vector<std::string>& plantSeasons,
                  std::vector<std::string>& cropNames, std::int32_t& count) const;

    // Acreage: the field counts whole under the acreage use of its first
    // crop ("Other" and 0 acres without crops), child fields likewise.
    void GetAcreageUse(std::string& acreageUse, double& acres) const;
    void GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const;
    // The plan's first date, or the first crop's plant date when earlier.
    void GetEffectiveStartDate(std::int32_t& year, std::string& season) const;

    // Crop rotation, kept in plant-date order with no two crops present in
    // one season.
    // The crop planted at the date; none fails.
    RotationCrop GetCropInfo(std::int32_t plantYear, const std::string& plantSeason) const;
    // The crop planted at the old date takes the given data and lime.
    void ModifyCrop(std::int32_t oldPlantYear, const std::string& oldPlantSeason, const RotationCrop& crop);
    // Adds the crop, expanded into establishment and maintenance crops, a
    // double crop or yearly repetitions as the crop requires.
    void AddCrop(const RotationCrop& crop);
    void AddSingleCrop(const RotationCrop& crop);
    void RemoveCrop(std::int32_t plantYear, const std::string& plantSeason);
    // The first crop present at the date, or none.
    CCrop* GetCropAtDate(std::int32_t year, const std::string& season) const;
    bool IsCropPresentAtDate(std::int32_t year, const std::string& season, const std::string& cropName) const;
    bool HasCrops() const { return !m_Crops.empty(); }
    const std::vector<std::unique_ptr<CCrop>>& Crops() const { return m_Crops; }
    // The rotation's own crops planted in the year, in rotation order.
    void GetCropsPlantedInYear(std::int32_t year, std::vector<CCrop*>& crops) const;
    bool IsCropPlantedInYear(const std::string& cropName, std::int32_t year) const;
    // The last season of the plan with a crop; the plan's first season when
    // there is none.
    void GetLastDateWithCrop(std::int32_t& year, std::string& season) const;
    // Names of the user-defined crops of the rotation, each once.
    void GetSpecialtyCropsUsed(std::vector<std::string>& cropNames, std::int32_t& count) const;
    // Adds the crop group of each crop of the rotation that the list does not
    // hold yet; count becomes the size of the list. A failure leaves the list
    // as it was.
    void AddCropGroupsPlantedToList(std::vector<std::string>& groups, std::int32_t& count) const;
    // One entry per season from the first to the last date.
    std::vector<CropHistoryEntry> BuildCropHistory(std::int32_t firstYear, const std::string& firstSeason,
                                                   std::int32_t lastYear, const std::string& lastSeason) const;
    // New crops made from the rotation's data; balances, credits and lime
    // are not carried over.
    std::vector<std::unique_ptr<CCrop>> GetCopyOfRotation() const;
    // The given crops become the rotation, with this field's lime
    // recommendations, yields and needs; none is an error.
    void ReplaceRotation(std::vector<std::unique_ptr<CCrop>>* crops);
    // Each crop without a lime recommendation (0) gets one from the field's
    // soil tests, as the plan-file reader gives it.
    void FillMissingLimeRecs();
    // Year queries of the phosphorus-index, erosion and report calculations.
    // The crops whose date span has a season of the year.
    void GetCropsInYear(std::int32_t year, std::vector<CCrop*>& crops) const;
    // The same, limited to crops whose date span meets the plan's span.
    void GetCropsPresentInYear(std::int32_t year, std::vector<CCrop*>& crops) const;
    // The same for each year from firstYear to lastYear, each crop read once.
    std::vector<std::vector<CCrop*>> CropsPresentByYear(std::int32_t firstYear, std::int32_t lastYear) const;
    // False for a year outside the plan's years.
    bool CropsPresentInYear(std::int32_t year) const;

    // Yields and needs. Recomputes every crop of the rotation except the
    // user-defined ones, which keep what was entered for them.
    void CalcCropYieldsAndNeeds();
    // The crop's yield as a mean over the soils weighted by their percents;
    // without soil percents the yield stays as it was.
    void CalcYieldAndEffProdClass(const std::string& cropName, const std::string& tillage, double& yield,
                                  std::string& prodClass) const;
    void CopyCrops(const std::vector<std::unique_ptr<CCrop>>& crops);

private:
    // The field's readers, writers and copies fill the chapter's state; the
    // tests reach its private calculations.
    friend class CField;
    friend struct CFieldTestAccess;

    // The given crop, planted at its plant date until the next Summer, then
    // the second crop for one season; the given harvest date is not used.
    void AddDoubleCrops(const RotationCrop& firstCrop, const std::string& secondCropName);
    // The P and K levels of the latest test at or before the date, else the
    // plan's defaults.
    void GetSoilTestLevelsAtDate(std::int32_t year, const std::string& season, std::string& pLevel,
                                 std::string& kLevel) const;
    // Yield and needs of the crop on the field's soils with the soil-test
    // levels in force at the date.
    void CalcCropYieldAndNeedsAtDate(const std::string& cropName, const std::string& tillage, std::int32_t year,
                                     const std::string& season, double& yield, double& nReq, double& pReq,
                                     double& kReq) const;
    // Rotation helpers.
    std::unique_ptr<CCrop> GetAndRemoveCropAtDate(std::int32_t year, const std::string& season);
    bool IsACropPresentAtDate(std::int32_t year, const std::string& season) const;
    bool IsTimePeriodOpenForCrop(std::int32_t plantYear, const std::string& plantSeason, std::int32_t harvestYear,
                                 const std::string& harvestSeason) const;
    void InsertCrop(std::unique_ptr<CCrop> crop);
    void AddEstabAndMaintCrops(const RotationCrop& crop, const std::string& maintCropName);
    void AddRepeatedCrop(const RotationCrop& crop);
    // Crop-specific environmental checks; each appends warning texts.
    bool IsCropTypePlanted(std::int32_t queryType) const;
    std::vector<NameAndShare> GetSoilMgtGroupProfile() const;
    std::int32_t FindMgtGroupInProfile(const std::string& group, const std::vector<NameAndShare>& profile) const;
    void AddMgtGroup(const std::string& group, double percent, std::vector<NameAndShare>& profile) const;
    double GetPercentMgtGroups(const std::vector<NameAndShare>& profile,
                               std::initializer_list<const char*> groups) const;
    double GetCropCommercialN(const CCrop& crop) const;
    double GetCropCommercialP(const CCrop& crop) const;
    double CalcSoilPercentAboveLI(double threshold) const;
    void GetSoilSlopes(double& a, double& b, double& c, double& d, double& e, double& f) const;
    void CheckBGHayWarnings(std::vector<std::string>& warnings) const;
    void CheckBGPastureWarnings(std::vector<std::string>& warnings) const;
    void CheckBGWarnigs(std::vector<std::string>& warnings) const;
    void CheckSmallGrainLIWarnings(std::vector<std::string>& warnings) const;
    void CheckSmallGrainSoilWarnings(const std::vector<NameAndShare>& profile,
                                     std::vector<std::string>& warnings) const;
    void CheckSmallGrainWarnings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckCornSlopeWarnings(std::vector<std::string>& warnings) const;
    void CheckCornLeachingWarnings(std::vector<std::string>& warnings) const;
    void CheckCornKarstWarning(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckFeatureWarnings(std::vector<std::string>& warnings) const;
    void CheckCornWanings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckCottonWarnings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckCanolaWarnings(const std::vector<NameAndShare>& profile, std::vector<std::string>& warnings) const;
    void CheckNoRowCropsWarning(std::vector<std::string>& warnings) const;

    // The crops in plant-date order.
    std::vector<std::unique_ptr<CCrop>> m_Crops;
};
