/*
 * Works out a field's erosion figures and keeps a text log of how each one was reached.
 * RecalcErosion chooses one of three ways by the stored method number: the factor-based Cmax and
 * erosion calculation in Values, the erosion risk assessment built by CalcERASoilLoss, or a
 * manually entered erosion value. Each way starts a fresh log, which DumpErosionMemLog then writes
 * to a rich-text window. The risk assessment works per soil through CalcTCxSE, CalcTCForSoil and
 * CalcSEforSoil, and per plan year through the crop collection of GetERACropCollectionForYear,
 * which feeds the rotation and tillage classifiers. Any method that writes through ErosionLog
 * needs a log to exist first, or it throws a program error.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "refdata/ErosionTables.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

using Globals::g_logFile;
using TextFormat::Num;

namespace {

// Line and Heading differ only in the second AddLine flag, which Heading sets to true.
void Line(CMemLog& log, const std::string& text) { log.AddLine(text, false, false); }
void Heading(CMemLog& log, const std::string& text) { log.AddLine(text, true, false); }

// The capacity goes to CMemLog::Init; the callers here ask for 2000, or 1000 for the risk
// assessment.
std::unique_ptr<CMemLog> NewLog(std::int32_t capacity) {
    auto log = std::make_unique<CMemLog>();
    log->Init(capacity);
    return log;
}

}  // namespace

// Stored figures.

ErosionFactors FieldIndices::GetErosionFactors() const { return m_factors; }

// Replaces every stored factor, the erosion value included, and the method number that
// RecalcErosion later switches on.
void FieldIndices::SetErosionFactors(const ErosionFactors& factors, std::int32_t erosionMethod) {
    m_factors = factors;
    m_ErosionMethod = erosionMethod;
}

// Changes only the erosion figure and the method number; the other stored factors keep their
// values.
void FieldIndices::SetErosion(double erosion, std::int32_t erosionMethod) {
    m_factors.erosion = erosion;
    m_ErosionMethod = erosionMethod;
}

// Gives soil-weighted averages, where each soil's share is its percent / 100. K and T are averaged
// only over soils that have a value above 0, and slope over all soils. Example: a soil at 60% with
// K 0.30 and one at 40% with K 0 give sumK 0.18 over sumFK 0.6, so K = 0.30, not 0.18. With no
// soils, or no soil with a value, the factor is 0.
void FieldIndices::LookupErosionFactors(double& rFactor, double& kFactor, double& tFactor, double& pctSlope) const {
    constexpr const char* kProc = "CField.LookupErosionFactors";
    try {
        // R depends on the field's location alone, not on its soils.
        const double r = Globals::OpenValuesDb(kProc).GetRfactor(Field().GetLocation());
        double sumK = 0, sumFK = 0, sumT = 0, sumFT = 0, sumS = 0, sumFS = 0;
        for (const auto& soil : Field().Soils()) {
            const double f = soil->GetSoilPercent() / 100;
            const double k = soil->GetKFactor(Field().GetLocation());
            const double t = soil->GetTFactor(Field().GetLocation());
            const double s = soil->GetPctSlope(Field().GetLocation());
            // A soil without K or T (0) is left out of that factor only.
            if (k > 0) {
                sumK += k * f;
                sumFK += f;
            }
            if (t > 0) {
                sumT += t * f;
                sumFT += f;
            }
            sumS += s * f;
            sumFS += f;
        }
        rFactor = r;
        kFactor = sumFK > 0 ? sumK / sumFK : 0;
        tFactor = sumFT > 0 ? sumT / sumFT : 0;
        pctSlope = sumFS > 0 ? sumS / sumFS : 0;
    } catch (...) {
        // Any failure, including one from the values database, comes back out with the field's
        // name attached.
        Rethrow(kProc, "There was a problem calculating erosion factors for field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// The erosion log.

CMemLog& FieldIndices::ErosionLog(const char* source) {
    // Guards every log write in the risk assessment steps; in this code only RecalcErosion,
    // CalcERASoilLoss and CalcTillageFactor create a log.
    if (!m_ErosionMemLog) {
        throw RunTimeError(ErrorNumber::kProgramError, source, "No erosion calculation log has been started.");
    }
    return *m_ErosionMemLog;
}

void FieldIndices::RecalcErosion() {
    try {
        // Method 1 is the factor-based calculation: it is given the stored factors and writes its
        // steps into a new log.
        if (m_ErosionMethod == 1) {
            m_ErosionMemLog = NewLog(2000);
            Values::CalcCmaxAndErosion({.slopeLen = m_factors.slopeLen,
                                        .pctSlope = m_factors.pctSlope,
                                        .rFactor = m_factors.rFactor,
                                        .kFactor = m_factors.kFactor,
                                        .tFactor = m_factors.tFactor,
                                        .cFactor = m_factors.cFactor,
                                        .pFactor = m_factors.pFactor,
                                        .maxErosionFactor = m_factors.maxErosionFactor},
                                       *m_ErosionMemLog);
        } else if (m_ErosionMethod == 2) {
            // Method 2 is the risk assessment; CalcERASoilLoss replaces the log itself, so no log
            // is made here.
            CalcERASoilLoss();
        } else {
            // Any other method number is treated as manual entry, and the log records only the
            // stored erosion value.
            m_ErosionMemLog = NewLog(2000);
            Line(*m_ErosionMemLog, "Erosion Manually Entered: " + Num(m_factors.erosion));
        }
    } catch (...) {
        Rethrow("CField.RecalcErosion", "Failed recalculating erosion",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName()});
    }
}

void FieldIndices::DumpErosionMemLog(IRichTextTarget& window) {
    try {
        // The header is written bold, underlined and italic, and each style is switched off again
        // before the log is dumped.
        window.SetBold(true);
        window.SetUnderline(true);
        window.SetItalic(true);
        window.WriteText("Erosion Calculations for  " + Field().GetTractName() + ": " + Field().GetFieldName() +
                         "\r\n\r\n");
        window.LeftAlign();
        window.SetBold(false);
        window.SetUnderline(false);
        window.SetItalic(false);
        // The log a field keeps may be that of a method it no longer uses.
        RecalcErosion();
        // When RecalcErosion returns normally, each of its branches has left a log in place, so
        // the dereference has an object.
        m_ErosionMemLog->DumpRTF(window);
        window.WriteText("\r\n");
    } catch (...) {
        Rethrow("CField.DumpErosionMemLog", "Failed dumping erosion memory log");
    }
}

// Erosion risk assessment.

bool FieldIndices::CropDataStartsInSummerOrFall() const {
    try {
        // With no crops in the rotation the answer is false; otherwise only the first crop's
        // planting season counts.
        if (Rotation().Crops().empty()) return false;
        std::int32_t plantYear = 0;
        std::string plantSeason;
        Rotation().Crops().front()->GetPlantDate(plantYear, plantSeason);
        return plantSeason == "Summer" || plantSeason == "Fall";
    } catch (...) {
        Rethrow("CField.CropDataStartsInSummerOrFall", "failed to determine if a field's crops start in summer or fall",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName()});
    }
}

// Builds the crops that the risk assessment looks at for one plan year. The vector holds raw
// pointers: those of rotation crops and, in one case, that of prevCrop, which the collection owns.
// The pointers are therefore valid only while the returned collection lives.
FieldIndices::ERACrops FieldIndices::GetERACropCollectionForYear(std::int32_t year) const {
    try {
        ERACrops collection;
        std::vector<CCrop*>& crops = collection.crops;
        Rotation().GetCropsInYear(year, crops);
        if (!crops.empty()) {
            std::int32_t harvestYear = 0;
            std::string harvestSeason;
            crops.back()->GetHarvestDate(harvestYear, harvestSeason);
            // When the year's last crop is harvested in or before Fall of that year, the whole
            // collection is emptied. Downstream this gives kRotUnknown and a TM of 0 for the year.
            if (Globals::CompareDates(harvestYear, harvestSeason, Globals::kDateLessOrEqual, year, "Fall")) {
                crops.clear();
            }
        }
        if (!crops.empty()) {
            std::int32_t plantYear = 0;
            std::string plantSeason;
            crops.front()->GetPlantDate(plantYear, plantSeason);
            // The first crop is planted after Spring of the year. Summer or Fall planting means
            // the year began under the field's previous crop. Winter planting empties the
            // collection. Any other season keeps the crops as they are.
            if (Globals::CompareDates(plantYear, plantSeason, Globals::kDateGreater, year, "Spring")) {
                if (plantSeason == "Summer" || plantSeason == "Fall") {
                    // The year began under the previous crop.
                    collection.prevCrop = std::make_unique<CCrop>();
                    // The made crop carries only the name and tillage of the field's PrevCrop
                    // record, and it is added after the year's own crops.
                    collection.prevCrop->SetCropNameAndTillage(Field().PrevCrop().name, Field().PrevCrop().tillage);
                    crops.push_back(collection.prevCrop.get());
                    return collection;
                }
                if (plantSeason == "Winter") crops.clear();
            }
        }
        return collection;
    } catch (...) {
        Rethrow("CField.GetERACropCollectionForYear", "Failed building collection of crops for ERA calculation",
                {"planYear", year});
    }
}

std::int32_t FieldIndices::DetermineERARotationType(std::int32_t year) const {
    try {
        const ERACrops collection = GetERACropCollectionForYear(year);
        std::int32_t vegetable = 0, cornSilage = 0, cornGrain = 0, smallGrainSilage = 0, smallGrain = 0,
                     doubleCropSoybeans = 0, fullSeasonSoybeans = 0, peanuts = 0, cotton = 0, tobacco = 0,
                     otherRowCrop = 0, establishment = 0, legumeHay = 0, grassHay = 0, pasture = 0;
        // Each crop is counted under the first test it passes, in the order below, so a crop
        // passing two tests is counted once, under the earlier one.
        for (const CCrop* crop : collection.crops) {
            if (crop->IsDefinedVegetable()) {
                ++vegetable;
            } else if (crop->IsCornSilage()) {
                ++cornSilage;
            } else if (crop->IsCornGrain()) {
                ++cornGrain;
            } else if (crop->IsSmallGrainSilage()) {
                ++smallGrainSilage;
            } else if (crop->IsSmallGrain()) {
                ++smallGrain;
            } else if (crop->IsDoubleCropSoybeans()) {
                ++doubleCropSoybeans;
            } else if (crop->IsFullSeasonSoybeans()) {
                ++fullSeasonSoybeans;
            } else if (crop->IsPeanuts()) {
                ++peanuts;
            } else if (crop->IsCotton()) {
                ++cotton;
            } else if (crop->IsTobacco()) {
                ++tobacco;
            } else if (crop->IsCropAcreageCat() && crop->IsNonFallowCrop()) {
                ++otherRowCrop;
            } else if ((crop->IsHay() || crop->IsPasture()) && crop->IsEstabCrop()) {
                ++establishment;
            } else if (crop->IsHay() && crop->IsLegumeCrop()) {
                ++legumeHay;
            } else if (crop->IsHay()) {
                ++grassHay;
            } else if (crop->IsPasture()) {
                ++pasture;
            }
        }
        // The rotation is picked by the first rule that holds, so corn outranks soybeans, peanuts,
        // cotton and tobacco. Example: a year with corn grain and small grain gives
        // kRotCornGrainSmallGrain, and corn grain alone gives kRotCornGrainContinuous.
        const bool anySmallGrain = smallGrain > 0 || smallGrainSilage > 0;
        if (cornSilage > 0 && smallGrainSilage > 0) return PIndex::kRotCornSilageSmallGrainSilage;
        if (cornSilage > 0 && smallGrain > 0) return PIndex::kRotCornSilageSmallGrain;
        if (cornSilage > 0) return PIndex::kRotCornSilageContinuous;
        if (cornGrain > 0 && smallGrainSilage > 0) return PIndex::kRotCornGrainSmallGrainSilage;
        if (cornGrain > 0 && smallGrain > 0) return PIndex::kRotCornGrainSmallGrain;
        if (cornGrain > 0) return PIndex::kRotCornGrainContinuous;
        // Double-crop soybeans count only together with small grain or small grain silage; alone
        // they fall through to the later rules and, with nothing else, to kRotUnknown.
        if (anySmallGrain && doubleCropSoybeans > 0) return PIndex::kRotSmallGrainDoubleCropSoybeans;
        if (fullSeasonSoybeans > 0) return PIndex::kRotFullSeasonSoybeans;
        if (peanuts > 0 && anySmallGrain) return PIndex::kRotPeanutsSmallGrain;
        if (peanuts > 0) return PIndex::kRotPeanuts;
        if (cotton > 0 && anySmallGrain) return PIndex::kRotCottonSmallGrain;
        if (cotton > 0) return PIndex::kRotCotton;
        if (tobacco > 0 && anySmallGrain) return PIndex::kRotTobaccoSmallGrain;
        if (tobacco > 0) return PIndex::kRotTobacco;
        if (vegetable > 0) return PIndex::kRotSpecialtyCrops;
        if (otherRowCrop > 0) return PIndex::kRotOtherRowCrops;
        if (establishment > 0) return PIndex::kRotHayPastureEstablishment;
        if (legumeHay > 0) return PIndex::kRotHayLegume;
        if (grassHay > 0) return PIndex::kRotHayGrass;
        // Pasture is split by the field's pasture conservation practice; any value other than the
        // two named ones is taken as over 75% cover.
        if (pasture > 0) {
            if (m_pastureConPractices == PIndex::kLT50pctGroundCoverOrHeavilyGrazed) {
                return PIndex::kRotPastureLT50pctCover;
            }
            if (m_pastureConPractices == PIndex::k50To75pctGroundCoverNotHeavilyGrazed) {
                return PIndex::kRotPastureLT75pctCover;
            }
            return PIndex::kRotPastureGT75pctCover;
        }
        // An empty crop collection also ends here.
        return PIndex::kRotUnknown;
    } catch (...) {
        Rethrow("CField.DetermineERARotationType", "Failed determining rotation type for ERA calculation",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "planYear", year});
    }
}

// Only the exact text "No Till" counts as no-till. An empty collection has no tilled crops and so
// yields kERANoTill. One no-till crop among tilled ones yields kERAMixed.
std::int32_t FieldIndices::DetermineErosionTillageType(std::int32_t year) const {
    try {
        const ERACrops collection = GetERACropCollectionForYear(year);
        std::int32_t noTill = 0, tilled = 0;
        for (const CCrop* crop : collection.crops) {
            if (crop->GetTillage() == "No Till") {
                ++noTill;
            } else {
                ++tilled;
            }
        }
        if (tilled == 0) return PIndex::kERANoTill;
        if (noTill > 0) return PIndex::kERAMixed;
        return PIndex::kERATilled;
    } catch (...) {
        Rethrow("CField.DetermineErosionTillageType", "Failed determining erosion tillage type",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "planYear", year});
    }
}

double FieldIndices::GetTillageFactorForYear(std::int32_t year) {
    constexpr const char* kProc = "CField.GetTillageFactorForYear";
    try {
        // An unknown rotation skips the TM lookup, so the year's TM is 0 and the logged tillage is
        // the initial kERATilled rather than one worked out.
        const auto rotation = static_cast<PIndex::ERARotationType>(DetermineERARotationType(year));
        auto tillage = PIndex::kERATilled;
        double tm = 0;
        if (rotation != PIndex::kRotUnknown) {
            tillage = static_cast<PIndex::ERATillageType>(DetermineErosionTillageType(year));
            tm = PIndex::LookupTMFactor(rotation, tillage);
        }
        // A log must already exist; CalcTillageFactor starts one when none does.
        CMemLog& log = ErosionLog(kProc);
        log.BlankLine();
        Heading(log, Num(year));
        Line(log, "Rotation Type = " + PIndex::ERARotationTypeToStr(rotation));
        Line(log, "Tillage Type = " + PIndex::ERATillageTypeToStr(tillage));
        Line(log, "TM for year = " + Num(tm));
        return tm;
    } catch (...) {
        Rethrow(kProc, "Failed getting tillage factor",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "planYear", year});
    }
}

// Averages TM over the plan's years, from the start year to the stop year inclusive, and leaves
// out years whose TM is 0 or less. Example: TMs of 0.5, 0 and 0.7 give 1.2 / 2 = 0.6.
double FieldIndices::CalcTillageFactor() {
    constexpr const char* kProc = "CField.CalcTillageFactor";
    // Declared before the try so the error report can carry the count reached.
    std::int32_t numVals = 0;
    try {
        // An existing log is kept, so the TM steps are appended to whatever the last calculation
        // wrote.
        if (!m_ErosionMemLog) m_ErosionMemLog = NewLog(2000);
        CMemLog& log = *m_ErosionMemLog;
        log.BlankLine();
        Heading(log, "Tillage Factor (TM)");
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        double sum = 0;
        for (std::int32_t year = firstYear; year <= lastYear; ++year) {
            const double tm = GetTillageFactorForYear(year);
            if (tm > 0) {
                sum += tm;
                ++numVals;
            }
        }
        // No year with a positive TM raises an error in place of the average.
        if (numVals == 0) g_logFile.RaiseRunTimeError(kProc, "Could not calculate tillage management factor (TM)");
        const double average = sum / numVals;
        log.BlankLine();
        Heading(log, "Calculate Avg. TM for Field");
        Line(log, "Avg. TM = " + Num(sum) + "/" + Num(numVals) + " = " + Num(average));
        return average;
    } catch (...) {
        Rethrow(kProc, "Failed calculating tillage management factor (TM)",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "numVals", numVals});
    }
}

// User-defined crops count as crops even when they are hay or pasture. Hay or pasture wins only by
// a strict majority, so one hay crop and one corn crop give kERACrop. A year with no crops gives
// kERANoCrops. The counts sit outside the try so the error report can show them.
std::int32_t FieldIndices::GetErosionCropTypeForYear(std::int32_t year) const {
    std::int32_t hayPastureCnt = 0, cropCnt = 0;
    try {
        std::vector<CCrop*> crops;
        Rotation().GetCropsInYear(year, crops);
        if (crops.empty()) return PIndex::kERANoCrops;
        for (const CCrop* crop : crops) {
            if (!crop->IsUserDefined() && (crop->IsHay() || crop->IsPasture())) {
                ++hayPastureCnt;
            } else {
                ++cropCnt;
            }
        }
        return hayPastureCnt > cropCnt ? PIndex::kERAHayOrPasture : PIndex::kERACrop;
    } catch (...) {
        Rethrow("CField.GetErosionCropTypeForYear", "Failed determining erosion crop type for year",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "planYear", year,
                 "hayPastureCnt", hayPastureCnt, "cropCnt", cropCnt});
    }
}

// Averages TC over the plan years that have crops. Region and slope class are fixed for the soil,
// so only the crop type changes from year to year. With no such year the average is 0.
double FieldIndices::CalcTCForSoil(const CSoil& soil) {
    constexpr const char* kProc = "CField.CalcTCForSoil";
    // muSym and slopeClass sit outside the try so the error report can name them; slopeClass is
    // still empty if the failure comes before the soil lookup fills it.
    const std::string& muSym = soil.GetMuSym();
    std::string slopeClass;
    try {
        const std::string region = Globals::OpenValuesDb(kProc).LookupErosionRegion(Field().GetLocation());
        std::string texture, coarseFragments, erosion, rockOutcrop, hydroGroup;
        Values::GetSoilTexturesAndFeatures(Field().GetLocation(), muSym, texture, coarseFragments, erosion, rockOutcrop,
                                           hydroGroup, slopeClass);
        // A log must already exist; CalcERASoilLoss makes one before reaching here.
        CMemLog& log = ErosionLog(kProc);
        log.BlankLine();
        Heading(log, "Soil");
        Line(log, "MU Symbol = " + muSym);
        Line(log, "Region = " + region);
        Line(log, "Slope Class = " + slopeClass);
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        double sum = 0;
        std::int32_t count = 0;
        for (std::int32_t year = firstYear; year <= lastYear; ++year) {
            const auto type = static_cast<PIndex::ERACropOrPastureType>(GetErosionCropTypeForYear(year));
            if (type == PIndex::kERANoCrops) continue;
            const double tc = PIndex::LookupTCFactor(region, type, slopeClass);
            sum += tc;
            ++count;
            log.BlankLine();
            Heading(log, Num(year));
            Line(log, "Crop Type = " + PIndex::ERACropOrPastureTypeToStr(type));
            Line(log, "TC = " + Num(tc));
        }
        const double average = count > 0 ? sum / count : 0;
        log.BlankLine();
        Heading(log, "Avg TC for Soil");
        Line(log, "Sum TC = " + Num(sum));
        Line(log, "Avg soil TC over years = " + Num(sum) + "/" + Num(count) + " = " + Num(average));
        return average;
    } catch (...) {
        Rethrow(kProc, "Failed calculating TC for soil",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "muSym", muSym,
                 "slopeClass", slopeClass});
    }
}

// Used when the values database has no K for a soil: 0.28 in the two named regions and 0.32 in
// every other region.
double FieldIndices::GetDefaultKfactor() const {
    constexpr const char* kProc = "CField.GetDefaultKfactor";
    try {
        const std::string region = Globals::OpenValuesDb(kProc).LookupErosionRegion(Field().GetLocation());
        return (region == "Coastal Plain" || region == "Mountain and Valley") ? 0.28 : 0.32;
    } catch (...) {
        Rethrow(kProc, "", {"m_Location", Field().GetLocation()});
    }
}

double FieldIndices::CalcSEforSoil(const CSoil& soil) const {
    constexpr const char* kProc = "CField.CalcSEforSoil";
    try {
        double se = Globals::OpenValuesDb(kProc).GetKFactor(Field().GetLocation(), soil.GetMuSym());
        // A K of exactly 0 from the database is read as missing and replaced by the regional
        // default.
        if (se == 0) se = GetDefaultKfactor();
        return se;
    } catch (...) {
        Rethrow(
            kProc, "Failed calculating SE factor",
            {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "muSym", soil.GetMuSym()});
    }
}

// Sums each series' K times its share as given, without dividing by the total of the shares.
// Example: shares of 0.6 and 0.4 with K 0.3 and 0.2 give 0.18 + 0.08 = 0.26. The names and shares
// must hold at least count entries.
double FieldIndices::CalcAvgBasedOnSoilSeries(const std::string& muSym) const {
    constexpr const char* kProc = "CField.CalcAvgBasedOnSoilSeries";
    try {
        std::vector<std::string> names;
        std::vector<double> shares;
        std::int32_t count = 0;
        Values::GetSoilSeries(Field().GetLocation(), muSym, names, shares, count);
        double k = 0;
        for (std::int32_t i = 0; i < count; ++i)
            k += Globals::OpenValuesDb(kProc).LookupKfactorBySoilSeries(names[i]) * shares[i];
        return k;
    } catch (...) {
        Rethrow(kProc, "", {"m_location", Field().GetLocation(), "muSym", muSym});
    }
}

// Adds TC × SE × share for each soil, where share = percent / 100, so soil percents that do not
// total 100 scale the result. Example: one soil at 100% with TC 2 and SE 0.3 gives 0.6. A field
// with no soils gives 0.
double FieldIndices::CalcTCxSE() {
    constexpr const char* kProc = "CField.CalcTCxSE";
    double value = 0;
    try {
        for (const auto& soil : Field().Soils()) {
            const double tc = CalcTCForSoil(*soil);
            const double se = CalcSEforSoil(*soil);
            const double f = soil->GetSoilPercent() / 100;
            value += tc * se * f;
            // These lines follow CalcTCForSoil's own section for the same soil, so each soil's TC
            // steps come before its TC×K line.
            CMemLog& log = ErosionLog(kProc);
            log.BlankLine();
            Heading(log, "TC x K for soil");
            Line(log, "K factor = " + Num(se));
            Line(log, "add to avg TCxSE: (TC * SE * pct) = " + Num(tc) + "*" + Num(se) + "*" + Num(f));
            Line(log, "avg. TCxK for field so far = " + Num(value));
        }
        CMemLog& log = ErosionLog(kProc);
        log.BlankLine();
        Heading(log, "Avg. TCxK for Field");
        Line(log, "Field avg. TCxK = " + Num(value));
        return value;
    } catch (...) {
        Rethrow(kProc, "Failed calculating TC x SE",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "avgTCxSE", value});
    }
}

// Starts a fresh log for the risk assessment, dropping any earlier one, then multiplies the
// field's TC×SE by m_userAvgTM as stored; CalcTillageFactor is not called here. Example: a TC×SE
// of 0.6 with a TM of 0.5 gives a soil loss of 0.3.
double FieldIndices::CalcERASoilLoss() {
    double tcxse = 0;
    try {
        m_ErosionMemLog = NewLog(1000);
        // The title line sets the third AddLine flag, which neither Line nor Heading sets.
        m_ErosionMemLog->AddLine("Erosion Risk Assessment", false, true);
        tcxse = CalcTCxSE();
        const double tm = m_userAvgTM;
        const double soilLoss = tcxse * tm;
        CMemLog& log = *m_ErosionMemLog;
        log.BlankLine();
        Heading(log, "For the whole Field");
        Line(log, "TCxK = " + Num(tcxse));
        Line(log, "TM = " + Num(tm));
        Line(log, "Soil Loss = TCxSE * TM = " + Num(soilLoss));
        return soilLoss;
    } catch (...) {
        Rethrow("CField.CalcERASoilLoss", "Failed calculating soil loss",
                {"TCxSE", tcxse, "m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName()});
    }
}
