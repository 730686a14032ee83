#pragma once

#include "core/MemLog.h"
#include "core/RichTextTarget.h"
#include "field/FieldChapter.h"
#include "field/FieldRotation.h"
#include "field/Soil.h"
#include "field/SoilTest.h"
#include "refdata/PIndexCodes.h"
#include "sources/SeasonPlan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CField;
class FieldApplications;

// A field's phosphorus-index settings as they travel together: distance to
// the stream and riparian buffer width (feet), continuous no-till, erosion
// (tons per acre per year), the crop-land practice flags in their text form,
// the pasture practice (3 to 5), the P-index method (0: the removal mode
// comes from the threshold, other: from the index), the erosion method and
// the user's average tillage-management factor.
struct PIndexProperties {
    double distToStream = 0;
    double riparianBuffWidth = 0;
    bool contNoTill = false;
    double erosion = 0;
    std::string cropConPracticeFlags = "None";
    std::int32_t pastureConPractices = 5;
    std::int32_t pIndexMethod = 0;
    std::int32_t erosionMethod = 0;
    double userAvgTM = 0;
};

// The soil-loss equation's inputs and results as a field keeps them: slope as
// a fraction, slope length (feet), the factors P, C, R, K, T and N, the
// allowable cover factor and the erosion (tons per acre per year).
struct ErosionFactors {
    double pctSlope = 0;
    double slopeLen = 0;
    double pFactor = 1.0;
    double cFactor = 0;
    double rFactor = 0;
    double kFactor = 0;
    double tFactor = 0;
    double maxErosionFactor = 1.0;
    double cmax = 0;
    double erosion = 0;
};

// Whether a field is environmentally sensitive and through what.
struct FieldSensitivity {
    bool sensitive = false;
    bool leaching = false;
    bool lateralFlow = false;
    bool shallowSoil = false;
    bool highSlope = false;
    bool tileDrains = false;
    bool sinkHoles = false;
    bool floodPlain = false;
};

// Risk codes of the productivity report.
enum FieldRiskCode : std::int32_t {
    kRiskHighSlope = 0,
    kRiskPoorDrainage = 1,
    kRiskHighLeaching = 2,
    kRiskSinkHoles = 3,
    kRiskFloodPlain = 4,
    kRiskTileDrains = 5,
    kRiskShallowSoil = 6
};

// The environmental indices of a field: the phosphorus index with its
// settings and log, erosion with its factors and log, environmental
// sensitivity and the P2O5 removal mode they decide. It links back to its
// field (FieldChapter).
class FieldIndices : private FieldChapter {
public:
    explicit FieldIndices(CField& field) : FieldChapter(field) {}
    ~FieldIndices();

    // P2O5 removal mode: "N-based", "P-based(1.0)", "P-based(1.5)" or "Zero-P".
    const std::string& GetP2O5RemovalMode() const { return m_P2O5RemovalMode; }
    // Another text fails and leaves the mode as it was.
    void SetP2O5RemovalMode(const std::string& mode);
    // Re-derives the mode; a failure leaves the mode as it was.
    void UpdateP2O5RemovalMode();
    // The mode by the phosphorus environmental threshold; not stored.
    void CalcP2O5ModeFromPET(std::string& mode);
    std::int32_t GetPIndexMethod() const { return m_PIndexMethod; }
    bool IsNbased() const { return m_P2O5RemovalMode == "N-based"; }
    // -1 for "N-based", else 1.0, 1.5 or 0.
    double PRemovalModeToMultiplier(const std::string& mode) const;
    void SetDefaultP2O5RemovalMode();
    // Units of the source per acre meeting the rotation need, the rotation
    // removal, the crop need and the crop removal; -1 where the unit P2O5
    // leaves no finite amount.
    void CalcNutrientAmtsForP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                                 const std::string& appMethod, double& amtForRotationNeed,
                                 double& amtForRotationRemoval, double& amtForCropNeed,
                                 double& amtForCropRemoval) const;
    // The log of the last phosphorus calculation; none before the first.
    const CMemLog* GetPIndexMemoryLog() const { return m_PIndexMemLog.get(); }

    // Phosphorus-index settings; the crop-land practice is derived from the
    // flags whenever they are set.
    PIndexProperties GetPIndexProperties() const;
    void SetPIndexProperties(const PIndexProperties& properties);
    double GetDistToStream() const { return m_distToStream; }
    double GetRiparianBuffWidth() const { return m_riparianBuffWidth; }
    // The conservation practices of the farm report, pasture last.
    void BuildConservationPracticeList(std::vector<std::string>& names, std::int32_t& count) const;
    // Phosphorus-index factors of one plan year; each appends its steps to
    // the P-index log.
    std::int32_t GetPICropCategory(std::int32_t year) const;
    double CalcERF(std::int32_t year);
    double CalcAFDRPF(std::int32_t year);
    double CalcRRF(std::int32_t year);
    // Screening of the soil-test P: a new log unless the result is 1
    // ("Need to calculate P-Index").
    std::int32_t PIScreen();
    // The index averaged over the plan years with crops, in a new log.
    double CalcAvgPIndex();
    // The removal mode by screening and index; not stored.
    void CalcP2O5ModeFromPI(std::string& mode);
    // The largest amount per acre of a manure or biosolid that keeps the
    // index within its limits.
    double CalcMaxManureOrBioAmtBasedOnPI(const std::string& sourceName, std::int32_t year, const std::string& season,
                                          const std::string& appMethod);
    // Writes the tract and field heading and the field's phosphorus
    // calculation, made anew: the threshold, or the screening where it decides
    // the mode and the index.
    void DumpPIMemLog(IRichTextTarget& window);
    // What makes the P2O5 that one more application in a year must bring to
    // hold the index at a target.
    struct PIFitInputs {
        double targetPI = 0;
        double avgERF = 0;
        double RRF0 = 0;
        double RRFSumOtherYears = 0;
        double AFDRPF = 0;
        double avgSRF = 0;
        double PSC = 0;
        double MAF = 0;
        std::int32_t numYears = 0;
    };
    static double CalcP2O5toFitPI(const PIFitInputs& inputs);

    // Erosion: the soil-loss equation (method 1), the erosion risk
    // assessment (method 2) or a figure entered by hand (any other).
    ErosionFactors GetErosionFactors() const;
    void SetErosionFactors(const ErosionFactors& factors, std::int32_t erosionMethod);
    // Soil defaults of R, K, T and the percent slope (0 to 100).
    void LookupErosionFactors(double& rFactor, double& kFactor, double& tFactor, double& pctSlope) const;
    void SetErosion(double erosion, std::int32_t erosionMethod);
    void SetUserAvgTM(double tm) { m_userAvgTM = tm; }
    double GetUserAvgTM() const { return m_userAvgTM; }
    double GetErosion() const { return m_factors.erosion; }
    std::int32_t GetErosionMethod() const { return m_ErosionMethod; }
    // The log of the last erosion calculation; none before the first.
    const CMemLog* GetErosionMemoryLog() const { return m_ErosionMemLog.get(); }
    void SetErosionMemLog(std::unique_ptr<CMemLog> log) { m_ErosionMemLog = std::move(log); }
    // Writes the tract and field heading and the calculation of the field's
    // erosion method, made anew; the stored figures stay as they are.
    void DumpErosionMemLog(IRichTextTarget& window);
    bool CropDataStartsInSummerOrFall() const;
    std::int32_t DetermineERARotationType(std::int32_t year) const;
    // The average tillage-management factor over the plan years, logged;
    // nothing is stored.
    double CalcTillageFactor();
    double GetDefaultKfactor() const;
    // The soil loss of the erosion risk assessment in a new log; not stored.
    double CalcERASoilLoss();

    // Environmental sensitivity and report data. The reasons are added to
    // what the caller passes (empty).
    void GetSensitivity(FieldSensitivity& sensitivity, std::vector<std::string>& reasons, std::int32_t& count) const;
    void CheckWarnings(std::vector<std::string>& reasons, std::int32_t& count) const;
    void BuildProdReportRisks(std::vector<std::int32_t>& codes, std::int32_t& count) const;
    // The fraction of the field whose soils are steeper than the threshold
    // (percent slope).
    double GetPctHiSlope(double threshold) const;
    std::string CalcFieldSlopeInfo() const;
    double CalcAvgLeachingIndex() const;
    // The soil series covering the largest share of the field; "" without
    // soils.
    std::string GetPredominantSoilSeries() const;
    std::string GetFieldModeText() const;
    double CalcP2O5RemovalCredit() const;
    void CalcP2O5RotationBalance(double& removalBalance, double& netBalance) const;
    double CalcSDRPF(std::int32_t year);
    double CalcSRF(std::int32_t year);
    double CalcRDRPF(std::int32_t year);
    // The removal mode of a phosphorus index.
    static std::string PIndexToMode(double pIndex);

private:
    // The field's readers, writers and copies fill the chapter's state; the
    // tests reach its private calculations.
    friend class CField;
    friend struct CFieldTestAccess;

    void CopyPIndexProperties(const FieldIndices& source);
    bool IsPastureAtLeastOneYear() const;
    // The index of one year, appended to the existing log.
    double CalcPIndexForYear(std::int32_t year);
    // P2O5 removal mode and removal figures.
    std::string LookupPET(double ppm);
    double GetP2O5RemovalMultiplier() const;
    void CalcCropP2O5Removals();
    double CalcP2O5RemovalSum() const;
    double CalcRotationP2O5Need() const;
    double CalcAppliedP2O5() const;
    double CalcRotationNetP2O5() const;
    double CalcAppAmtEqualP2O5Need(double unitP2O5, double applied) const;
    double CalcAppAmtEqualP2O5Removal(double unitP2O5, double applied) const;
    double CalcAppAmtEqualCropP2O5Need(double unitP2O5, std::int32_t year, const std::string& season) const;
    double CalcAppAmtEqualCropP2O5Removal(double unitP2O5, std::int32_t year, const std::string& season) const;
    // Phosphorus-index factors.
    std::int32_t DetermineLandUseCategory(std::int32_t year) const;
    double CalcSTPF(std::int32_t year);
    double CalcSDF();
    double CalcSoilPercolation(const CSoil& soil, std::int32_t cropCat, const std::string& zone);
    double CalcPercolation(std::int32_t year);
    double CalcSoilSTDF(const CSoil& soil);
    double CalcSTDF();
    double CalcSoilRunoff(const CSoil& soil, std::int32_t year);
    double CalcFieldRunoff(std::int32_t year);
    double CalcRDF();
    double CalcRRF0(std::int32_t year);
    void GetAllAppsInYear(std::int32_t year, std::vector<CManureApp*>& manureApps,
                          std::vector<CBiosolidApp*>& biosolidApps,
                          std::vector<CComFertilizerApp*>& commercialApps) const;
    double CalcAvgERF();
    double CalcAvgRRF();
    double CalcAvgSRF();
    double CalcRRFSumExcludingYear(std::int32_t year);
    // The soil test of a year (dated at or before its Winter); none fails
    // with the message of the calling factor.
    CSoilTest& SoilTestForYear(std::int32_t year, const char* source, const std::string& missingText) const;
    CMemLog& PIndexLog(const char* source);
    // Phosphorus index limits.
    void CalcPICritcalP2O5Amts(const std::string& sourceName, std::int32_t year, const std::string& appMethod,
                               double& p2o5At30, double& p2o5At60, double& p2o5At100);
    void CalcPIP2O5Limits(double& removalLimit, double& removalLimit15) const;
    double CalcManureOrBiosolidAmtToApplyP2O5(const std::string& sourceName, std::int32_t year,
                                              const std::string& season, const std::string& appMethod,
                                              double targetP2O5) const;
    double CalcManureAmtToApplyP2O5(const std::string& manureName, std::int32_t year, const std::string& season,
                                    const std::string& appMethod, double targetP2O5) const;
    double CalcBiosolidAmtToApplyP2O5(const std::string& biosolidName, const std::string& appMethod,
                                      double targetP2O5) const;
    double CalcNBasedP2O5Max(const std::string& sourceName, std::int32_t year, const std::string& season,
                             const std::string& appMethod) const;
    double CalcManureAppliedP2O5(const std::string& manureName, std::int32_t year, const std::string& season,
                                 const std::string& appMethod, double amount) const;
    double CalcBiosolidAppliedP2O5(const std::string& biosolidName, const std::string& appMethod, double amount) const;
    double CalcP2O5RemovalForYear(std::int32_t year) const;
    // Erosion risk assessment.
    struct ERACrops {
        std::vector<CCrop*> crops;
        // The crop made from the previous crop, when the collection has it.
        std::unique_ptr<CCrop> prevCrop;
    };
    ERACrops GetERACropCollectionForYear(std::int32_t year) const;
    std::int32_t GetErosionCropTypeForYear(std::int32_t year) const;
    std::int32_t DetermineErosionTillageType(std::int32_t year) const;
    double GetTillageFactorForYear(std::int32_t year);
    double CalcTCForSoil(const CSoil& soil);
    double CalcSEforSoil(const CSoil& soil) const;
    double CalcAvgBasedOnSoilSeries(const std::string& muSym) const;
    double CalcTCxSE();
    // A new erosion log of the field's method; nothing is stored.
    void RecalcErosion();
    CMemLog& ErosionLog(const char* source);
    // Environmental sensitivity.
    void BuildSoilSeriesProfile(std::vector<std::string>& names, std::vector<double>& shares,
                                std::int32_t& count) const;
    void GetRiskCatSoilPcts(const std::vector<std::string>& names, const std::vector<double>& shares,
                            std::int32_t count, double& leaching, double& drainage, double& shallow) const;
    void AddFieldRiskToList(std::int32_t code, std::vector<std::int32_t>& codes, std::int32_t& count) const;
    std::int32_t FindOrAddSoilSeriesToArray(const std::string& name, std::vector<NameAndShare>& series) const;

    // Phosphorus-index settings: the crop-land practice (derived from its
    // flags), the pasture practice, distance to the stream, riparian buffer
    // width, continuous no-till and the method.
    std::int32_t m_cropConPractices = 0;
    PIndex::CropConservationPractices m_cropConPracticeFlags;
    std::int32_t m_pastureConPractices = 5;
    double m_distToStream = 0;
    double m_riparianBuffWidth = 0;
    bool m_contNoTill = false;
    std::int32_t m_PIndexMethod = 0;
    // Erosion: the soil-loss factors and the erosion, the method and the
    // user's average tillage-management factor.
    ErosionFactors m_factors;
    std::int32_t m_ErosionMethod = 0;
    double m_userAvgTM = 0;
    // "N-based", "P-based(1.0)", "P-based(1.5)" or "Zero-P".
    std::string m_P2O5RemovalMode = "N-based";
    // The logs of the last phosphorus and erosion calculations.
    std::unique_ptr<CMemLog> m_PIndexMemLog;
    std::unique_ptr<CMemLog> m_ErosionMemLog;
};
