/*
 * Computes a field's phosphorus index factors for single plan years, averages them, and holds the
 * field's index settings. Each year's erosion factor is SDF × erosion × STPF × 0.002, and its
 * subsurface factor is STDF × percolation × SDRPF × 0.22651. Its runoff factor is RRF0 + AFDRPF,
 * where RRF0 = runoff × RDF × RDRPF × 0.22651. Soil-level values are weighted by each soil's
 * percent of the field. The methods append their working to the shared m_PIndexMemLog, which only
 * CalcAvgERF creates when it is missing; the rest reach it through PIndexLog, which throws when no
 * log has been started.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "refdata/ErosionTables.h"
#include "refdata/PIndexTables.h"
#include "refdata/ValuesDb.h"
#include "sources/BiosolidApp.h"
#include "sources/ComFertilizerApp.h"
#include "sources/ManureApp.h"

#include <algorithm>
#include <array>

using Globals::g_logFile;
using TextFormat::Num;

namespace {

// Line writes a plain log line. YearLine writes the year with the first AddLine flag set, which is
// the form used for year headings.
void Line(CMemLog& log, const std::string& text) { log.AddLine(text, false, false); }
void YearLine(CMemLog& log, std::int32_t year) { log.AddLine(Num(year), true, false); }

// Lists all four seasons, used to collect a year's applications. DetermineLandUseCategory counts
// crops in only the first three.
constexpr std::array<const char*, 4> kSeasons = {"Spring", "Summer", "Fall", "Winter"};

}  // namespace

// Settings.

PIndexProperties FieldIndices::GetPIndexProperties() const {
    // The flags leave as text built by BuildCropConservationPracticeString and come back through
    // ReadCropConservationPracticeString. m_cropConPractices is not carried, because the setter
    // derives it from the flags.
    return {.distToStream = m_distToStream,
            .riparianBuffWidth = m_riparianBuffWidth,
            .contNoTill = m_contNoTill,
            .erosion = m_factors.erosion,
            .cropConPracticeFlags = PIndex::BuildCropConservationPracticeString(m_cropConPracticeFlags),
            .pastureConPractices = m_pastureConPractices,
            .pIndexMethod = m_PIndexMethod,
            .erosionMethod = m_ErosionMethod,
            .userAvgTM = m_userAvgTM};
}

void FieldIndices::SetPIndexProperties(const PIndexProperties& properties) {
    // The flags are read first, so that a text that cannot be read changes
    // nothing.
    const PIndex::CropConservationPractices flags =
        PIndex::ReadCropConservationPracticeString(properties.cropConPracticeFlags);
    m_distToStream = properties.distToStream;
    m_riparianBuffWidth = properties.riparianBuffWidth;
    m_contNoTill = properties.contNoTill;
    m_factors.erosion = properties.erosion;
    m_cropConPracticeFlags = flags;
    // Derived from the flags so the two cannot disagree. Runoff and percolation use this value for
    // every crop category other than pasture and hay.
    m_cropConPractices = PIndex::ConservationPracticeFromFlags(flags);
    m_pastureConPractices = properties.pastureConPractices;
    m_PIndexMethod = properties.pIndexMethod;
    m_ErosionMethod = properties.erosionMethod;
    m_userAvgTM = properties.userAvgTM;
}

void FieldIndices::CopyPIndexProperties(const FieldIndices& source) {
    try {
        // Copies through GetPIndexProperties and SetPIndexProperties. The flags therefore make a
        // round trip through their text form, and the crop practice is derived again for this
        // field.
        SetPIndexProperties(source.GetPIndexProperties());
    } catch (...) {
        Rethrow("CField.CopyPIndexProperties",
                "Failed copying P-Index specific properties for field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName(), "m_tractName", Field().GetTractName()});
    }
}

void FieldIndices::BuildConservationPracticeList(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        // Both outputs are reset first. count is set last from names.size(), so it matches the
        // list only when the method completes.
        names.clear();
        count = 0;
        if (m_cropConPracticeFlags.contour) Globals::AddStringToArray("Contour planting", names);
        if (m_cropConPracticeFlags.strip) Globals::AddStringToArray("Strip cropping", names);
        if (m_cropConPracticeFlags.tillage) Globals::AddStringToArray("Conservation tillage (>30% residue)", names);
        if (m_cropConPracticeFlags.terrace) Globals::AddStringToArray("Terraces", names);
        // A pasture entry is listed only when some plan year is hay or pasture, and at most one of
        // the three levels is added. Any other setting adds none.
        if (IsPastureAtLeastOneYear()) {
            switch (m_pastureConPractices) {
                case PIndex::kLT50pctGroundCoverOrHeavilyGrazed:
                    Globals::AddStringToArray("Pasture, (< 50% cover)", names);
                    break;
                case PIndex::k50To75pctGroundCoverNotHeavilyGrazed:
                    Globals::AddStringToArray("Pasture (50%-75% cover)", names);
                    break;
                case PIndex::kGT75pctGroundCoverLightlyGrazed:
                    Globals::AddStringToArray("Pasture (>75% cover)", names);
                    break;
                default:
                    break;
            }
        }
        count = static_cast<std::int32_t>(names.size());
    } catch (...) {
        Rethrow("CField.BuildConservationPracticeList", "Failed building conservation practice list",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName()});
    }
}

bool FieldIndices::IsPastureAtLeastOneYear() const {
    constexpr const char* kProc = "CField.IsPastureAtLeastOneYear";
    try {
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        // Walks the plan years from first to last and stops at the first hay or pasture year. An
        // empty year range gives false.
        for (std::int32_t year = firstYear; year <= lastYear; ++year) {
            if (GetErosionCropTypeForYear(year) == PIndex::kERAHayOrPasture) return true;
        }
        return false;
    } catch (...) {
        Rethrow(kProc, "Failed determining if field is pasture at least one year",
                {"m_TractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName()});
    }
}

// Categories of a year.

std::int32_t FieldIndices::DetermineLandUseCategory(std::int32_t year) const {
    try {
        // Counts the Spring, Summer and Fall dates inside the plan that have a crop. Winter and
        // dates without a crop count for neither side.
        std::int32_t pastureOrHay = 0;
        std::int32_t other = 0;
        for (const char* season : {"Spring", "Summer", "Fall"}) {
            if (!Field().OwnerPlan("CField.DetermineLandUseCategory").IsDateInPlanTimeSpan(year, season)) continue;
            const CCrop* crop = Rotation().GetCropAtDate(year, season);
            if (crop == nullptr) continue;
            const std::string use = crop->GetAcreageUse();
            if (use == "Pasture" || use == "Hay") {
                ++pastureOrHay;
            } else {
                ++other;
            }
        }
        // Pasture/hayland needs strictly more pasture or hay seasons. Spring corn with Summer and
        // Fall pasture is 2 to 1 and gives pasture, while one of each is a tie and falls through.
        if (pastureOrHay > other) return PIndex::kLandUsePastureHayland;
        // A tie, or a year without crops, lands here. The continuous no-till setting alone then
        // picks between the two remaining categories.
        return m_contNoTill ? PIndex::kLandUseContinuousNoTill : PIndex::kLandUseOther;
    } catch (...) {
        Rethrow("CField.DetermineLandUseCategory",
                "Failed determining land use category for field " + Field().GetFieldName(),
                {"m_tractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "year", year});
    }
}

std::int32_t FieldIndices::GetPICropCategory(std::int32_t year) const {
    // The counts are declared outside the try so the error report shows how far counting had got.
    std::int32_t hayCount = 0, pastureCount = 0, rowCropCount = 0, smallGrainCount = 0;
    try {
        std::vector<CCrop*> crops;
        Rotation().GetCropsInYear(year, crops);
        if (crops.empty()) return PIndex::kPICatFallow;
        for (const CCrop* crop : crops) {
            // Crops whose category is none of these four are not counted, so a year holding only
            // such crops reaches the fallow check below.
            switch (crop->GetPICropCategory()) {
                case PIndex::kPICatPasture:
                    ++pastureCount;
                    break;
                case PIndex::kPICatHay:
                    ++hayCount;
                    break;
                case PIndex::kPICatRowCrops:
                    ++rowCropCount;
                    break;
                case PIndex::kPICatSmallGrains:
                    ++smallGrainCount;
                    break;
                default:
                    break;
            }
        }
        const std::int32_t most = std::max({pastureCount, hayCount, rowCropCount, smallGrainCount});
        // A year of fallow crops only is fallow, like a year without crops.
        if (most == 0) return PIndex::kPICatFallow;
        // Ties go to pasture, then hay, then row crops. Row crops with any small grain make a
        // rotation, as do small grains with any row crop. So 2 row crops with 1 small grain, or 2
        // small grains with 1 row crop, give the rotation, while 1 small grain alone gives small
        // grains.
        if (pastureCount == most) return PIndex::kPICatPasture;
        if (hayCount == most) return PIndex::kPICatHay;
        if (rowCropCount == most) {
            return smallGrainCount > 0 ? PIndex::kPICatRowCropSmallGrainRotation : PIndex::kPICatRowCrops;
        }
        return rowCropCount > 0 ? PIndex::kPICatRowCropSmallGrainRotation : PIndex::kPICatSmallGrains;
    } catch (...) {
        Rethrow("CField.GetPICropCategory", "Failed determining crop category",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "hayCount", hayCount,
                 "pastureCount", pastureCount, "rowCropCount", rowCropCount, "smallGrainCount", smallGrainCount});
    }
}

// Helpers of the factors.

CSoilTest& FieldIndices::SoilTestForYear(std::int32_t year, const char* source, const std::string& missingText) const {
    // Looks up the most recent soil test as of the year's Winter date. When there is none,
    // missingText is raised under the caller's name.
    CSoilTest* test = Field().GetMostRecentSoilTest(year, "Winter");
    if (test == nullptr) g_logFile.RaiseRunTimeError(source, missingText);
    return *test;
}

CMemLog& FieldIndices::PIndexLog(const char* source) {
    // Factor methods append to a log that something else started. Calling them before any log
    // exists is treated as a program error; CalcAvgERF is the factor method that creates one.
    if (!m_PIndexMemLog) {
        throw RunTimeError(ErrorNumber::kProgramError, source, "No P-Index calculation log has been started.");
    }
    return *m_PIndexMemLog;
}

// Erosion risk factor.

double FieldIndices::CalcSDF() {
    double distSDF = 0, buffSDF = 0;
    try {
        distSDF = PIndex::LookupStreamDistanceFactor(m_distToStream);
        buffSDF = PIndex::LookupBufferWidthFactor(m_riparianBuffWidth);
        // The stricter of the distance and buffer factors wins. Example: 0.6 for distance and 0.4
        // for buffer give 0.4. CalcRDF does the same two lookups.
        return std::min(distSDF, buffSDF);
    } catch (...) {
        Rethrow("CField.CalcSDF", "Failed calculating sediment delivery factor",
                {"m_tractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "distSDF", distSDF,
                 "buffSDF", buffSDF, "m_distToStream", m_distToStream, "m_riparianBuffWidth", m_riparianBuffWidth});
    }
}

double FieldIndices::CalcSTPF(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcSTPF";
    std::string region;
    std::int32_t landUse = 0;
    double jqPppm = 0;
    try {
        const CSoilTest& test = SoilTestForYear(
            year, kProc, "There must be soil test data for year " + Num(year) + " to calculate the P-Index");
        jqPppm = test.GetJQPppm();
        region = Globals::OpenValuesDb(kProc).LookupRegion(Field().GetLocation());
        landUse = DetermineLandUseCategory(year);
        // The table value depends on the region, the year's land-use category and soil test P.
        // Land use follows the year's crops and the no-till setting, so STPF can change from year
        // to year even with a single soil test.
        const double stpf = PIndex::GetSTPF(region, static_cast<PIndex::LandUseCategory>(landUse), jqPppm);
        // The log is fetched only after the value is found, so a failed lookup writes no partial
        // section.
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "Soil Test P ppm = " + Num(jqPppm));
        Line(log, "physiographic region = " + region);
        Line(log, "Land Use = " + PIndex::LandUseCategoryToStr(static_cast<PIndex::LandUseCategory>(landUse)));
        Line(log, "sediment total P factor from Table 5 (STPF) = " + Num(stpf));
        return stpf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating the sediment total P factor",
                {"region", region, "landUse", landUse, "JQPppm", jqPppm, "year", year});
    }
}

double FieldIndices::CalcERF(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcERF";
    double sdf = 0, stpf = 0;
    try {
        // The log is fetched before any calculation, so without a started log nothing is computed.
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        YearLine(log, year);
        sdf = CalcSDF();
        log.BlankLine();
        Line(log, "dist. to Stream (ft) = " + Num(m_distToStream));
        Line(log, "riparian buffer width (ft) = " + Num(m_riparianBuffWidth));
        Line(log, "sediment delivery factor from Table 4 (SDF) = " + Num(sdf));
        stpf = CalcSTPF(year);
        // Example: SDF 0.4, erosion 3 and STPF 50 give 0.4 × 3 × 50 × 0.002 = 0.12. The erosion
        // value is the stored setting and does not vary by year.
        const double erf = sdf * m_factors.erosion * stpf * 0.002;
        log.BlankLine();
        Line(log, "erosion = " + Num(m_factors.erosion));
        Line(log, "ERF = erosion * SDF * STPF * 0.002 = " + Num(erf));
        return erf;
    } catch (...) {
        Rethrow(kProc, "Failed Calculating ERF",
                {"SDF", sdf, "STPF", stpf, "m_erosion", m_factors.erosion, "year", year});
    }
}

// Subsurface risk factor.

double FieldIndices::CalcSDRPF(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcSDRPF";
    std::string region;
    double ppm = 0;
    try {
        const CSoilTest& test = SoilTestForYear(
            year, kProc,
            std::string("A soil test must be specified to calculate subsurface DRP factor") + " for year " + Num(year));
        ppm = test.GetJQPppm();
        region = Globals::OpenValuesDb(kProc).LookupRegion(Field().GetLocation());
        // Uses the same soil test for the year as STPF but no land use; this table depends only on
        // region and ppm.
        const double sdrpf = PIndex::CalcSDRPF(region, ppm);
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "soil test JQ P ppm = " + Num(ppm));
        Line(log, "physiographic region = " + region);
        Line(log, "subsurface DRP factor from Table 17 (SDRPF) = " + Num(sdrpf));
        return sdrpf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating subsurface DRP factor",
                {"m_tractName", Field().GetTractName(), "m_fieldName", Field().GetFieldName(), "region", region, "ppm",
                 ppm, "year", year});
    }
}

namespace {

// The hydrologic group of a map unit; "None" gives that of the field's
// predominant soil series, which may be "None" as well.
std::string SoilHydroGroup(CValuesDb& valuesDb, const std::string& location, const std::string& muSym,
                           const CField& field) {
    std::string coarseFragments, erosion, rockOutcrop, hydroGroup, slopeClass;
    // Only the hydrologic group is used; the other features are read and dropped.
    valuesDb.GetSoilFeatures(location, muSym, coarseFragments, erosion, rockOutcrop, hydroGroup, slopeClass);
    // The fallback runs only on the literal text None; any other value, an empty one included, is
    // returned as it is.
    if (hydroGroup == "None") hydroGroup = valuesDb.LookupHydroGroupBySoilSeries(field.GetPredominantSoilSeries());
    return hydroGroup;
}

}  // namespace

double FieldIndices::CalcSoilPercolation(const CSoil& soil, std::int32_t cropCat, const std::string& zone) {
    constexpr const char* kProc = "CField.CalcSoilPercolation";
    std::string hydroGroup;
    try {
        const std::string& muSym = soil.GetMuSym();
        hydroGroup = SoilHydroGroup(Globals::OpenValuesDb(kProc), Field().GetLocation(), muSym, Field());
        // Pasture and hay categories take the pasture practice, and all other categories take the
        // crop practice. Both are cast to the one ConservationPractice type for the curve lookup.
        const std::int32_t practice = (cropCat == PIndex::kPICatPasture || cropCat == PIndex::kPICatHay)
                                          ? m_pastureConPractices
                                          : m_cropConPractices;
        const std::int32_t curveNo =
            PIndex::LookupRunoffCurveNo(static_cast<PIndex::PIndexCropCategory>(cropCat),
                                        static_cast<PIndex::ConservationPractice>(practice), hydroGroup);
        // Percolation is looked up from the climatic zone, the curve number and the crop category
        // together.
        const double percolation =
            PIndex::LookupPercolation(zone, curveNo, static_cast<PIndex::PIndexCropCategory>(cropCat));
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "MUSYM: " + muSym);
        Line(log, "% of field = " + Num(soil.GetSoilPercent()));
        Line(log, "hydrologic group = " + hydroGroup);
        Line(log, "crop type = " + PIndex::PIndexCropCategoryToStr(static_cast<PIndex::PIndexCropCategory>(cropCat)));
        Line(log, "runoff curve No. from Table 6 = " + Num(curveNo));
        Line(log, "Climatic Zone = " + zone);
        Line(log, "Percolation from Tables 12-15 = " + Num(percolation));
        return percolation;
    } catch (...) {
        Rethrow(kProc, "Failed calculating soil percolation",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "m_location",
                 Field().GetLocation(), "zone", zone, "cropCat", cropCat, "m_cropConPractices", m_cropConPractices,
                 "m_pastureConPractices", m_pastureConPractices, "hydroGroup", hydroGroup});
    }
}

double FieldIndices::CalcPercolation(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcPercolation";
    std::string zone;
    double percolation = 0;
    try {
        // The zone and the crop category are looked up once for the year and shared by every soil.
        zone = Globals::OpenValuesDb(kProc).LookupClimaticZone(Field().GetLocation());
        const std::int32_t cropCat = GetPICropCategory(year);
        for (const auto& soil : Field().Soils()) {
            // Each soil is weighted by its percent / 100. Soils of 60% at 4 and 40% at 2 give 2.4
            // + 0.8 = 3.2. Percents are not normalized, and a field without soils gives 0 here
            // rather than an error.
            percolation += soil->GetSoilPercent() / 100 * CalcSoilPercolation(*soil, cropCat, zone);
        }
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "Avg. Percolation over all soils = " + Num(percolation));
        return percolation;
    } catch (...) {
        Rethrow(kProc, "Failed calculating percolation",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "m_Location",
                 Field().GetLocation(), "climaticZone", zone, "avgPercolation", percolation});
    }
}

double FieldIndices::CalcSoilSTDF(const CSoil& soil) {
    constexpr const char* kProc = "CField.CalcSoilSTDF";
    const std::string& muSym = soil.GetMuSym();
    std::int32_t numSoilSeries = 0;
    try {
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "MUSYM: " + muSym);
        std::vector<std::string> names;
        std::vector<double> shares;
        // A failed lookup and a map unit with no series raise the same error.
        if (!Globals::OpenValuesDb(kProc).GetSoilSeries(Field().GetLocation(), muSym, names, shares, numSoilSeries) ||
            numSoilSeries == 0) {
            g_logFile.RaiseRunTimeError(kProc, "No soil series defined for " + Field().GetLocation() + "-" + muSym);
        }
        double stdf = 0;
        for (std::int32_t i = 0; i < numSoilSeries; ++i) {
            const double factor = Globals::OpenValuesDb(kProc).LookupSTDF(names[i]);
            // Shares are fractions, logged times 100 as a percent. Series of 0.7 and 0.3 with
            // factors 1.0 and 0.5 give 0.85.
            stdf += factor * shares[i];
            log.BlankLine();
            Line(log, "Soil Series: " + names[i] + "(" + Num(shares[i] * 100) + "% of MU)");
            Line(log, "soil texture/drainage factor (STDF) for soil series from Table A.3 = " + Num(factor));
        }
        log.BlankLine();
        Line(log, "Average STDF over all series in MU = " + Num(stdf));
        return stdf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating soil soil texture/drainage class factor",
                {"muSym", muSym, "m_Location", Field().GetLocation(), "numSoilSeries", numSoilSeries});
    }
}

double FieldIndices::CalcSTDF() {
    constexpr const char* kProc = "CField.CalcSTDF";
    double stdf = 0;
    try {
        // Unlike percolation, an empty soil list is an error here. The result does not depend on
        // the year, so each CalcSRF call repeats the same sum.
        if (Field().Soils().empty())
            g_logFile.RaiseRunTimeError(
                kProc, "No soils defined for " + Field().GetTractName() + ":" + Field().GetFieldName());
        for (const auto& soil : Field().Soils()) stdf += soil->GetSoilPercent() / 100 * CalcSoilSTDF(*soil);
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "Average STDF over all soils = " + Num(stdf));
        return stdf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating STDF",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "m_Location",
                 Field().GetLocation(), "avgSTDF", stdf});
    }
}

double FieldIndices::CalcSRF(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcSRF";
    double sdrpf = 0, percolation = 0, stdf = 0;
    try {
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        YearLine(log, year);
        // The order of these calls sets the log's sections: DRP factor first, then per-soil
        // percolation, then per-series STDF.
        sdrpf = CalcSDRPF(year);
        percolation = CalcPercolation(year);
        stdf = CalcSTDF();
        // Example: STDF 0.85, percolation 3.2 and SDRPF 0.5 give 0.85 × 3.2 × 0.5 × 0.22651 ≈
        // 0.308.
        const double srf = stdf * percolation * sdrpf * 0.22651;
        Line(log, "SRF = percolation * STDF * SDRPF * 0.22651 = " + Num(srf));
        return srf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating Subsurface Risk Factor",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "SDRPF", sdrpf,
                 "percolation", percolation, "STDF", stdf});
    }
}

// Runoff risk factor.

double FieldIndices::CalcSoilRunoff(const CSoil& soil, std::int32_t year) {
    constexpr const char* kProc = "CField.CalcSoilRunoff";
    const std::string& muSym = soil.GetMuSym();
    std::string hydroGroup, zone;
    std::int32_t cropCat = 0, curveNo = 0;
    try {
        // A map unit without a group takes that of the predominant series,
        // as the percolation does.
        hydroGroup = SoilHydroGroup(Globals::OpenValuesDb(kProc), Field().GetLocation(), muSym, Field());
        cropCat = GetPICropCategory(year);
        // Uses the same curve-number rule as percolation: pasture and hay take the pasture
        // practice.
        const std::int32_t practice = (cropCat == PIndex::kPICatPasture || cropCat == PIndex::kPICatHay)
                                          ? m_pastureConPractices
                                          : m_cropConPractices;
        curveNo = PIndex::LookupRunoffCurveNo(static_cast<PIndex::PIndexCropCategory>(cropCat),
                                              static_cast<PIndex::ConservationPractice>(practice), hydroGroup);
        zone = Globals::OpenValuesDb(kProc).LookupClimaticZone(Field().GetLocation());
        // Runoff is looked up from the curve number and the climatic zone; the zone is looked up
        // again for each soil.
        const double runoff = PIndex::LookupRunoff(curveNo, zone);
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "MUSYM: " + muSym);
        Line(log, "% of field = " + Num(soil.GetSoilPercent()));
        Line(log, "hydrologic group = " + hydroGroup);
        Line(log, "curve No. = " + Num(curveNo));
        Line(log, "runoff for soil from Table 7 = " + Num(runoff));
        return runoff;
    } catch (...) {
        Rethrow(kProc, "Failed calculating soil runoff",
                {"muSym",
                 muSym,
                 "m_Location",
                 Field().GetLocation(),
                 "m_TractName",
                 Field().GetTractName(),
                 "m_FieldName",
                 Field().GetFieldName(),
                 "hydroGroup",
                 hydroGroup,
                 "cropCat",
                 cropCat,
                 "curveNo",
                 curveNo,
                 "zone",
                 zone,
                 "m_cropConPractices",
                 m_cropConPractices,
                 "m_pastureConPractices",
                 m_pastureConPractices});
    }
}

double FieldIndices::CalcFieldRunoff(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcFieldRunoff";
    double runoff = 0;
    try {
        // An empty soil list raises an error here, so the weighted runoff cannot quietly stay 0
        // for lack of soils.
        if (Field().Soils().empty()) {
            g_logFile.RaiseRunTimeError(
                kProc, "No soils are defined for field " + Field().GetTractName() + ":" + Field().GetFieldName());
        }
        // Weighted by percent, as percolation is. Soils of 60% at 1.5 and 40% at 0.5 give 0.9 +
        // 0.2 = 1.1.
        for (const auto& soil : Field().Soils()) runoff += soil->GetSoilPercent() / 100 * CalcSoilRunoff(*soil, year);
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "weighted avg. runoff from field (RFF) = " + Num(runoff));
        return runoff;
    } catch (...) {
        Rethrow(kProc, "Failed calculating field runoff",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "avgRunoff", runoff});
    }
}

double FieldIndices::CalcRDF() {
    double streamRDF = 0, riparianRDF = 0;
    try {
        streamRDF = PIndex::LookupStreamDistanceFactor(m_distToStream);
        riparianRDF = PIndex::LookupBufferWidthFactor(m_riparianBuffWidth);
        // Applies the same lookups and minimum as CalcSDF, used here as the runoff delivery
        // factor.
        return std::min(streamRDF, riparianRDF);
    } catch (...) {
        Rethrow(
            "CField.CalcRDF", "Failed calculating runoff delivery factor",
            {"streamRDF", streamRDF, "riparianRDF", riparianRDF, "m_TractName", Field().GetTractName(), "m_FieldName",
             Field().GetFieldName(), "m_distToStream", m_distToStream, "m_riparianBuffWidth", m_riparianBuffWidth});
    }
}

double FieldIndices::CalcRDRPF(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcRDRPF";
    std::string region;
    std::int32_t landUse = 0;
    try {
        const CSoilTest& test = SoilTestForYear(year, kProc,
                                                "No soil tests are defined for " + Field().GetTractName() + ":" +
                                                    Field().GetFieldName() + " for year " + Num(year));
        region = Globals::OpenValuesDb(kProc).LookupRegion(Field().GetLocation());
        landUse = DetermineLandUseCategory(year);
        // Uses the year's soil test P with the region and the land-use category, as STPF does, so
        // it too can vary by year.
        const double rdrpf = PIndex::CalcRDRPF(test.GetJQPppm(), region, static_cast<PIndex::LandUseCategory>(landUse));
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "physiographic region = " + region);
        Line(log, "land use = " + PIndex::LandUseCategoryToStr(static_cast<PIndex::LandUseCategory>(landUse)));
        Line(log, "runoff DRP factor from Table 9 (RDRPF) = " + Num(rdrpf));
        return rdrpf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating runoff DRP factor",
                {"region", region, "landUse", landUse, "m_TractName", Field().GetTractName(), "m_FieldName",
                 Field().GetFieldName(), "year", year});
    }
}

double FieldIndices::CalcRRF0(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcRRF0";
    double rdf = 0, runoff = 0, rdrpf = 0;
    try {
        // The log is fetched first, so a missing log throws before any lookup.
        CMemLog& log = PIndexLog(kProc);
        rdf = CalcRDF();
        log.BlankLine();
        Line(log, "distance to stream (ft) = " + Num(m_distToStream));
        Line(log, "riparian buffer width (ft) = " + Num(m_riparianBuffWidth));
        Line(log, "runoff delivery factor from Table 8 (RDF) = " + Num(rdf));
        runoff = CalcFieldRunoff(year);
        rdrpf = CalcRDRPF(year);
        // Example: RFF 1.1, RDF 0.4 and RDRPF 2 give 1.1 × 0.4 × 2 × 0.22651 ≈ 0.199.
        const double rrf0 = runoff * rdf * rdrpf * 0.22651;
        log.BlankLine();
        Line(log, "RRF0 = RFF * RDF * RDRPF * 0.22651 = " + Num(rrf0));
        return rrf0;
    } catch (...) {
        Rethrow(kProc, "Failed calculating runof risk factor",
                {"RDF", rdf, "runoff", runoff, "RDRPF", rdrpf, "m_TractName", Field().GetTractName(), "m_FieldName",
                 Field().GetFieldName(), "year", year});
    }
}

void FieldIndices::GetAllAppsInYear(std::int32_t year, std::vector<CManureApp*>& manureApps,
                                    std::vector<CBiosolidApp*>& biosolidApps,
                                    std::vector<CComFertilizerApp*>& commercialApps) const {
    constexpr const char* kProc = "CField.GetAllAppsInYear";
    try {
        // The lists are cleared once, before the season loop, and each season's plan is given the
        // same three lists. The result covers the whole year only if those getters add to the
        // lists rather than replace them.
        manureApps.clear();
        biosolidApps.clear();
        commercialApps.clear();
        for (const char* season : kSeasons) {
            // Seasons outside the plan's time span are skipped. A season inside the span that has
            // no season plan raises an error.
            if (!Field().OwnerPlan(kProc).IsDateInPlanTimeSpan(year, season)) continue;
            const CSeasonPlan& seasonPlan = Applications().SeasonPlanOrFail(
                year, season, kProc, std::string(season) + "-" + Num(year) + " has no season plan.");
            seasonPlan.GetAllManureApps(manureApps);
            seasonPlan.GetAllBiosolidApps(biosolidApps);
            seasonPlan.GetAllCommercialApps(commercialApps);
        }
    } catch (...) {
        Rethrow(kProc, "Failed getting all nutrient applications in a year",
                {"year", year, "m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName()});
    }
}

double FieldIndices::CalcAFDRPF(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcAFDRPF";
    double factorSum = 0;
    try {
        std::vector<CManureApp*> manureApps;
        std::vector<CBiosolidApp*> biosolidApps;
        std::vector<CComFertilizerApp*> commercialApps;
        GetAllAppsInYear(year, manureApps, biosolidApps, commercialApps);
        CMemLog& log = PIndexLog(kProc);
        // Adds every application's AFDRPF for the year across manure, biosolids and commercial
        // fertilizer. Only manure applications are given the log to write their own lines. A year
        // without applications gives 0.
        for (const CManureApp* app : manureApps) factorSum += app->CalcAFDRPF(log);
        for (const CBiosolidApp* app : biosolidApps) factorSum += app->CalcAFDRPF();
        for (const CComFertilizerApp* app : commercialApps) factorSum += app->CalcAFDRPF();
        log.BlankLine();
        Line(log, "Sum of All AFDRPF factors = " + Num(factorSum));
        return factorSum;
    } catch (...) {
        Rethrow(kProc, "Failed calculating AFDRPF", {"year", year, "factorSum", factorSum});
    }
}

double FieldIndices::CalcRRF(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcRRF";
    double rrf0 = 0, afdrpf = 0;
    try {
        rrf0 = CalcRRF0(year);
        afdrpf = CalcAFDRPF(year);
        // The year's runoff risk is the base runoff part plus the part from applications.
        const double rrf = rrf0 + afdrpf;
        CMemLog& log = PIndexLog(kProc);
        log.BlankLine();
        Line(log, "Runoff Risk Factor (RRF) = RRF0 + AFDRPF = " + Num(rrf));
        return rrf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating RRF",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "RRF0", rrf0, "AFDRPF",
                 afdrpf});
    }
}

// Averages over the plan years with crops.

double FieldIndices::CalcAvgERF() {
    constexpr const char* kProc = "CField.CalcAvgERF";
    std::int32_t numYears = 0, curYear = 0;
    double sum = 0;
    try {
        // This is the only factor method that creates the log when it is missing, so it must run
        // before the RRF and SRF averages whenever no log exists yet.
        if (!m_PIndexMemLog) {
            m_PIndexMemLog = std::make_unique<CMemLog>();
            m_PIndexMemLog->Init(2000);
        }
        CMemLog& log = *m_PIndexMemLog;
        Line(log, " ");
        log.AddLine("Erosion Risk Factor (ERF)", false, true);
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        for (curYear = firstYear; curYear <= lastYear; ++curYear) {
            // Years without crops are skipped and left out of the count. With no crop years the
            // average is 0 instead of a division by zero. Example: ERF of 0.1, 0.2 and 0.3 in
            // three crop years averages 0.2.
            if (!Rotation().CropsPresentInYear(curYear)) continue;
            sum += CalcERF(curYear);
            ++numYears;
        }
        const double average = numYears > 0 ? sum / numYears : 0;
        Line(log, " ");
        log.AddLine("Averaging over the years", true, false);
        Line(log, "ERF sum = " + Num(sum));
        Line(log, "avg ERF = ERF sum / " + Num(numYears) + " = " + Num(average));
        return average;
    } catch (...) {
        Rethrow(kProc, "Failed calculating average ERF",
                {"m_TracName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "numYears", numYears,
                 "curYear", curYear, "ERFsum", sum});
    }
}

double FieldIndices::CalcAvgRRF() {
    constexpr const char* kProc = "CField.CalcAvgRRF";
    std::int32_t numYears = 0, curYear = 0;
    double sum = 0;
    try {
        // Unlike CalcAvgERF, this method needs a log that has already been started.
        CMemLog& log = PIndexLog(kProc);
        Line(log, " ");
        log.AddLine("Runoff Risk Factor (RRF)", false, true);
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        for (curYear = firstYear; curYear <= lastYear; ++curYear) {
            if (!Rotation().CropsPresentInYear(curYear)) continue;
            // Writes the year heading here because CalcRRF, unlike CalcERF and CalcSRF, writes no
            // heading of its own.
            log.BlankLine();
            YearLine(log, curYear);
            sum += CalcRRF(curYear);
            ++numYears;
        }
        const double average = numYears > 0 ? sum / numYears : 0;
        Line(log, " ");
        log.AddLine("Averaging over the years", true, false);
        Line(log, "RRF sum = " + Num(sum));
        Line(log, "Avg RRF = RRF sum / " + Num(numYears) + " = " + Num(average));
        return average;
    } catch (...) {
        Rethrow(kProc, "Failed calculating average RRF",
                {"numYears", numYears, "curYear", curYear, "RRFsum", sum, "m_TractName", Field().GetTractName(),
                 "m_fieldName", Field().GetFieldName()});
    }
}

double FieldIndices::CalcAvgSRF() {
    constexpr const char* kProc = "CField.CalcAvgSRF";
    std::int32_t numYears = 0, curYear = 0;
    double sum = 0;
    try {
        // Needs a started log and skips crop-less years, the same as the RRF average.
        CMemLog& log = PIndexLog(kProc);
        Line(log, " ");
        log.AddLine("Subsurface Risk Factor (SRF)", false, true);
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        for (curYear = firstYear; curYear <= lastYear; ++curYear) {
            if (!Rotation().CropsPresentInYear(curYear)) continue;
            sum += CalcSRF(curYear);
            ++numYears;
        }
        const double average = numYears > 0 ? sum / numYears : 0;
        Line(log, " ");
        log.AddLine("Averaging over the years", true, false);
        Line(log, "SRF sum = " + Num(sum));
        Line(log, "avg SRF = SRF sum / " + Num(numYears) + " = " + Num(average));
        return average;
    } catch (...) {
        Rethrow(kProc, "Failed calculating avg SRF",
                {"m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(), "numYears", numYears,
                 "curYear", curYear, "SRFsum", sum});
    }
}

double FieldIndices::CalcRRFSumExcludingYear(std::int32_t year) {
    constexpr const char* kProc = "CField.CalcRRFSumExcludingYear";
    std::int32_t curYear = 0;
    double curRRF = 0, sum = 0;
    try {
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan(kProc).GetStartAndStopYears(firstYear, lastYear);
        // Includes every plan year except the given one, with or without crops, whereas the
        // averages skip crop-less years. A year outside the plan range excludes nothing, which
        // gives the sum over all plan years.
        for (curYear = firstYear; curYear <= lastYear; ++curYear) {
            if (curYear == year) continue;
            curRRF = CalcRRF(curYear);
            sum += curRRF;
        }
        return sum;
    } catch (...) {
        Rethrow(kProc, "Failed calculatint RRF sum",
                {"excludedYear", year, "m_TractName", Field().GetTractName(), "m_FieldName", Field().GetFieldName(),
                 "curYear", curYear, "curRRF", curRRF, "RRFSum", sum});
    }
}
