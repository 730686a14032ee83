/*
 * Writes a field to the plan's text file and reads it back. SaveToText writes a banner, a fixed
 * sequence of labelled values and six section counts. It then writes the soils, soil tests, crops,
 * season plans, buffers and historical biosolid applications in that order. LoadFromText reads the
 * values through ReadTextRecord, which passes the counts to one Read method per section, called in
 * the same order. Records with a version below the current one get defaults for the values they
 * lack. Every failure is rethrown with the field and tract names, and a file that ends inside the
 * record is reported as such.
 */
#include "Field.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/Plan.h"
#include "plan/Tract.h"

using Globals::g_logFile;
using TextFormat::BoolToText;
using TextFormat::NumberToText;
using TextFormat::TextToBool;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

const std::string kBanner(29, '#');
// ReadTextRecord reads a value added in version N only when the stored version is at least N.
// Values appended to the record therefore go with a higher number here and a matching version
// check there.
constexpr std::int32_t kRecordVersion = 7;
// FileEndedEarly compares the current error description against this text character for character,
// so it has to stay identical to the text the value reader fails with.
constexpr const char* kEndOfFileText = "Found no field delimeter in data line: ";

// Whether the failure being handled is the file running out: the value
// reader found only the empty line it gives at the end of the file.
bool FileEndedEarly(Globals::FileNumber fileNo) {
    // Any exception while checking counts as no early end, so the caller falls back to its
    // ordinary message instead of failing inside its own handler.
    try {
        // Both conditions must hold, because the missing-delimiter description alone could also
        // come from a malformed line in the middle of the file.
        return CurrentErrorDescription() == kEndOfFileText && Globals::IsEndOfFile(fileNo);
    } catch (...) {
        return false;
    }
}

}  // namespace

// The write order here is the read order of ReadTextRecord and LoadFromText. A value added,
// dropped or moved on one side must change on the other, or every later value is read into the
// wrong member.
void CField::SaveToText(Globals::FileNumber fileNo) const {
    try {
        // The season plans of the plan span; an empty slot is written as a
        // season plan without applications, so the count always matches.
        const CPlan& plan = OwnerPlan("CField.SaveToText");
        // year and season walk from the plan's start date to its last date, both inclusive.
        std::int32_t year = 0, lastYear = 0;
        std::string season, lastSeason;
        plan.GetStartDate(year, season);
        plan.GetLastDate(lastYear, lastSeason);
        std::vector<const CSeasonPlan*> seasonPlans;
        // Owns the empty season plans built for gaps, so the raw pointers in seasonPlans stay
        // valid until they are written at the end.
        std::vector<std::unique_ptr<CSeasonPlan>> emptySeasonPlans;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            // A null result means the field has no season plan at that date.
            const CSeasonPlan* seasonPlan = m_applications.GetSeasonPlan(year, season);
            if (seasonPlan == nullptr) {
                auto empty = std::make_unique<CSeasonPlan>();
                // The empty plan is given the gap's year and season; ReadSeasonPlans places each
                // plan by the date it reads back.
                empty->SetData(year, season);
                seasonPlan = empty.get();
                emptySeasonPlans.push_back(std::move(empty));
            }
            seasonPlans.push_back(seasonPlan);
            // The season is passed as a copy because the same variables receive the result. Each
            // turn advances one season, and the loop ends once the date passes the last date.
            Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
        }

        using Globals::WriteValueLine;
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Field Record");
        Globals::WriteLine(fileNo, kBanner);
        // Written first, because the reader takes the version from the first value and decides the
        // rest by it.
        WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        WriteValueLine(fileNo, "FarmName: ", m_FarmName);
        WriteValueLine(fileNo, "FieldName: ", m_FieldName);
        WriteValueLine(fileNo, "PlanName: ", m_PlanName);
        WriteValueLine(fileNo, "Acres: ", NumberToText(m_Acres));
        WriteValueLine(fileNo, "FieldNumber: ", m_FieldNumber);
        WriteValueLine(fileNo, "UsableAcres: ", NumberToText(m_UsableAcres));
        WriteValueLine(fileNo, "Location: ", m_Location);
        WriteValueLine(fileNo, "AdjacentToWaterways: ", BoolToText(m_site.adjacentToWaterways));
        WriteValueLine(fileNo, "ArtificiallyDrained: ", BoolToText(m_site.artificiallyDrained));
        WriteValueLine(fileNo, "Irrigated: ", BoolToText(m_site.irrigated));
        WriteValueLine(fileNo, "FloodPlain: ", BoolToText(m_site.floodPlain));
        WriteValueLine(fileNo, "SinkHoles: ", BoolToText(m_site.sinkHoles));
        WriteValueLine(fileNo, "EstimatedSlope: ", BoolToText(m_site.estimatedSlope));
        WriteValueLine(fileNo, "EstimatedHydroGroup: ", m_site.estimatedHydroGroup);
        WriteValueLine(fileNo, "TractName: ", m_TractName);
        WriteValueLine(fileNo, "NarrativeId: ", std::to_string(m_NarrativeId));
        WriteValueLine(fileNo, "UserChangedSlope: ", BoolToText(m_site.userChangedSlope));
        WriteValueLine(fileNo, "UserChangedHydro: ", BoolToText(m_site.userChangedHydro));
        WriteValueLine(fileNo, "InFieldGroup: ", BoolToText(m_site.inFieldGroup));
        WriteValueLine(fileNo, "FieldGroupName: ", m_site.fieldGroupName);
        WriteValueLine(fileNo, "PrevManureType: ", m_prevManure.type);
        WriteValueLine(fileNo, "PrevManureTKN: ", NumberToText(m_prevManure.tkn));
        WriteValueLine(fileNo, "PrevManureNH4: ", NumberToText(m_prevManure.nh4));
        WriteValueLine(fileNo, "PrevManureP2O5: ", NumberToText(m_prevManure.p2o5));
        WriteValueLine(fileNo, "PrevManureK2O: ", NumberToText(m_prevManure.k2o));
        WriteValueLine(fileNo, "PrevManureRate: ", NumberToText(m_prevManure.rate));
        WriteValueLine(fileNo, "PrevManureFreq: ", m_prevManure.freq);
        WriteValueLine(fileNo, "PrevCropName: ", m_prevCrop.name);
        WriteValueLine(fileNo, "PrevCropLegumePct: ", NumberToText(m_prevCrop.legumePct));
        WriteValueLine(fileNo, "PrevCropTillage: ", m_prevCrop.tillage);
        WriteValueLine(fileNo, "PctSlope: ", NumberToText(m_indices.m_factors.pctSlope));
        WriteValueLine(fileNo, "SlopeLen: ", NumberToText(m_indices.m_factors.slopeLen));
        WriteValueLine(fileNo, "Pfactor: ", NumberToText(m_indices.m_factors.pFactor));
        WriteValueLine(fileNo, "Cfactor: ", NumberToText(m_indices.m_factors.cFactor));
        WriteValueLine(fileNo, "Rfactor: ", NumberToText(m_indices.m_factors.rFactor));
        WriteValueLine(fileNo, "Kfactor: ", NumberToText(m_indices.m_factors.kFactor));
        WriteValueLine(fileNo, "Tfactor: ", NumberToText(m_indices.m_factors.tFactor));
        WriteValueLine(fileNo, "MaxErosionFactor: ", NumberToText(m_indices.m_factors.maxErosionFactor));
        WriteValueLine(fileNo, "Cmax: ", NumberToText(m_indices.m_factors.cmax));
        WriteValueLine(fileNo, "Erosion: ", NumberToText(m_indices.m_factors.erosion));
        WriteValueLine(fileNo, "P2O5RemovalMode: ", m_indices.m_P2O5RemovalMode);
        WriteValueLine(fileNo, "distToStream: ", NumberToText(m_indices.m_distToStream));
        WriteValueLine(fileNo, "riparianBuffWidth: ", NumberToText(m_indices.m_riparianBuffWidth));
        // The stored practice numbers are cast to the enum to get their text; the reader turns the
        // text back with StrToConservationPractice.
        WriteValueLine(
            fileNo, "cropConservationPractice: ",
            PIndex::ConservationPracticeToStr(static_cast<PIndex::ConservationPractice>(m_indices.m_cropConPractices)));
        WriteValueLine(fileNo, "pastureConservationPractice: ",
                       PIndex::ConservationPracticeToStr(
                           static_cast<PIndex::ConservationPractice>(m_indices.m_pastureConPractices)));
        WriteValueLine(fileNo, "contNoTill: ", BoolToText(m_indices.m_contNoTill));
        WriteValueLine(fileNo, "PIndexMethod: ", std::to_string(m_indices.m_PIndexMethod));
        WriteValueLine(fileNo, "ErosionMethod: ", std::to_string(m_indices.m_ErosionMethod));
        WriteValueLine(fileNo, "userAvgTM: ", NumberToText(m_indices.m_userAvgTM));
        // The flags go out in text form and are read back with ReadCropConservationPracticeString,
        // and the reader derives the crop-land practice from them.
        WriteValueLine(fileNo, "cropConPracticeFlags: ",
                       PIndex::BuildCropConservationPracticeString(m_indices.m_cropConPracticeFlags));
        // The six counts follow all single values and tell LoadFromText how many records of each
        // section come next. numSeasonPlans counts the whole plan span, gaps included, not only
        // the stored plans.
        WriteValueLine(fileNo, "numSoils: ", std::to_string(m_Soils.size()));
        WriteValueLine(fileNo, "numSoilTests: ", std::to_string(m_SoilTests.size()));
        WriteValueLine(fileNo, "numCrops: ", std::to_string(m_rotation.m_Crops.size()));
        WriteValueLine(fileNo, "numSeasonPlans: ", std::to_string(seasonPlans.size()));
        WriteValueLine(fileNo, "numBuffers: ", std::to_string(m_Buffers.size()));
        WriteValueLine(fileNo, "numHistBioApps: ", std::to_string(m_applications.m_HistBioApps.size()));

        // Sections follow in the order of the counts, which is the order LoadFromText reads them
        // in.
        for (const auto& soil : m_Soils) soil->SaveToText(fileNo);
        for (const auto& soilTest : m_SoilTests) soilTest->SaveToText(fileNo);
        for (const auto& crop : m_rotation.m_Crops) crop->SaveToText(fileNo);
        // Season plans go out in date order from the plan start, empty ones included.
        for (const CSeasonPlan* seasonPlan : seasonPlans) seasonPlan->SaveToText(fileNo);
        for (const auto& buffer : m_Buffers) buffer->WriteToText(fileNo);
        for (const auto& app : m_applications.m_HistBioApps) app->SaveToText(fileNo);
    } catch (...) {
        Rethrow("CField.SaveToText", "Failed saving a field to file",
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

// Reads one field record as SaveToText wrote it; ReadTextRecord fills the counts that size each
// later section.
void CField::LoadFromText(Globals::FileNumber fileNo) {
    try {
        RecordCounts counts;
        ReadTextRecord(fileNo, counts);
        // Soil tests are read before crops because ReadCrops fills missing lime recommendations
        // from them.
        ReadSoils(fileNo, counts.numSoils);
        ReadSoilTests(fileNo, counts.numSoilTests);
        ReadCrops(fileNo, counts.numCrops);
        ReadSeasonPlans(fileNo, counts.numSeasonPlans);
        ReadBuffers(fileNo, counts.numBuffers);
        ReadHistoricalBiosolidApps(fileNo, counts.numHistBioApps);
    } catch (...) {
        const LogPairs pairs = {"m_FieldName", m_FieldName, "m_TractName", m_TractName};
        const std::string userText = "Failed loading field from file: " + m_TractName + ":" + m_FieldName;
        // This branch is taken only for the missing-delimiter error at the end of the file; any
        // other failure goes to the general rethrow below.
        if (FileEndedEarly(fileNo)) {
            // Name the field rather than the empty line the file ended with.
            try {
                g_logFile.ResetUserMessage();
                g_logFile.RaiseRunTimeError(
                    "CField.LoadFromText",
                    m_FieldName.empty() || m_TractName.empty()
                        ? std::string("The file ends inside a field record.")
                        : "The file ends inside the record of field " + m_TractName + ":" + m_FieldName + ".");
            } catch (...) {
                // The newly raised error is caught here and wrapped with the same user text and
                // names as the general path.
                Rethrow("CField.LoadFromText", userText, pairs);
            }
        }
        Rethrow("CField.LoadFromText", userText, pairs);
    }
}

void CField::ReadTextRecord(Globals::FileNumber fileNo, RecordCounts& counts) {
    // version is declared outside the try so the failure report can include it. It is 0 if the
    // failure came before it was read.
    std::int32_t version = 0;
    try {
        using Globals::NextTextFileVal;
        // Each helper reads the next value and converts it; a conversion failure is caught below
        // with the rest.
        const auto nextDouble = [&] { return TextToDouble(NextTextFileVal(fileNo)); };
        const auto nextBool = [&] { return TextToBool(NextTextFileVal(fileNo)); };
        // The version read here decides which of the later values the record holds.
        version = TextToLong(NextTextFileVal(fileNo));
        m_FarmName = NextTextFileVal(fileNo);
        m_FieldName = NextTextFileVal(fileNo);
        m_PlanName = NextTextFileVal(fileNo);
        m_Acres = nextDouble();
        m_FieldNumber = NextTextFileVal(fileNo);
        m_UsableAcres = nextDouble();
        m_Location = NextTextFileVal(fileNo);
        m_site.adjacentToWaterways = nextBool();
        m_site.artificiallyDrained = nextBool();
        m_site.irrigated = nextBool();
        m_site.floodPlain = nextBool();
        m_site.sinkHoles = nextBool();
        m_site.estimatedSlope = nextBool();
        m_site.estimatedHydroGroup = NextTextFileVal(fileNo);
        m_TractName = NextTextFileVal(fileNo);
        m_NarrativeId = TextToLong(NextTextFileVal(fileNo));
        m_site.userChangedSlope = nextBool();
        m_site.userChangedHydro = nextBool();
        m_site.inFieldGroup = nextBool();
        m_site.fieldGroupName = NextTextFileVal(fileNo);
        m_prevManure.type = NextTextFileVal(fileNo);
        m_prevManure.tkn = nextDouble();
        m_prevManure.nh4 = nextDouble();
        m_prevManure.p2o5 = nextDouble();
        m_prevManure.k2o = nextDouble();
        m_prevManure.rate = nextDouble();
        m_prevManure.freq = NextTextFileVal(fileNo);
        m_prevCrop.name = NextTextFileVal(fileNo);
        m_prevCrop.legumePct = nextDouble();
        // The stored name is passed through CurrentPrevCropName and the tillage through
        // CurrentTillage before being kept.
        m_prevCrop.name = Globals::CurrentPrevCropName(m_prevCrop.name);
        // Records before version 6 have no tillage value and get "Tilled". A version 5 record
        // therefore goes straight from legumePct to the slope factors.
        m_prevCrop.tillage = version >= 6 ? Globals::CurrentTillage(NextTextFileVal(fileNo)) : "Tilled";
        // The ten soil-loss values are read in the order SaveToText writes them, pctSlope first
        // and erosion last.
        for (double* value :
             {&m_indices.m_factors.pctSlope, &m_indices.m_factors.slopeLen, &m_indices.m_factors.pFactor,
              &m_indices.m_factors.cFactor, &m_indices.m_factors.rFactor, &m_indices.m_factors.kFactor,
              &m_indices.m_factors.tFactor, &m_indices.m_factors.maxErosionFactor, &m_indices.m_factors.cmax,
              &m_indices.m_factors.erosion}) {
            *value = nextDouble();
        }
        // Records before version 2 lack the removal mode and get "P-based(1.0)".
        m_indices.m_P2O5RemovalMode = version >= 2 ? NextTextFileVal(fileNo) : "P-based(1.0)";
        // Version 4 added these seven values. Older records get zero distances, no crop-land
        // practices, the lightly grazed pasture practice, no continuous no-till and method 0 for
        // both the P index and erosion.
        if (version >= 4) {
            m_indices.m_distToStream = nextDouble();
            m_indices.m_riparianBuffWidth = nextDouble();
            // The crop-land practice read here is replaced below by the one derived from the
            // flags; it is still read so the next value lines up.
            m_indices.m_cropConPractices = PIndex::StrToConservationPractice(NextTextFileVal(fileNo));
            m_indices.m_pastureConPractices = PIndex::StrToConservationPractice(NextTextFileVal(fileNo));
            m_indices.m_contNoTill = nextBool();
            m_indices.m_PIndexMethod = TextToLong(NextTextFileVal(fileNo));
            m_indices.m_ErosionMethod = TextToLong(NextTextFileVal(fileNo));
        } else {
            m_indices.m_distToStream = 0;
            m_indices.m_riparianBuffWidth = 0;
            m_indices.m_cropConPractices = PIndex::kNoPractices;
            m_indices.m_pastureConPractices = PIndex::kGT75pctGroundCoverLightlyGrazed;
            m_indices.m_contNoTill = false;
            m_indices.m_PIndexMethod = 0;
            m_indices.m_ErosionMethod = 0;
        }
        // Version 5 added userAvgTM and version 7 the flags; earlier records get 0 and empty
        // flags.
        m_indices.m_userAvgTM = version >= 5 ? nextDouble() : 0;
        m_indices.m_cropConPracticeFlags = version >= 7
                                               ? PIndex::ReadCropConservationPracticeString(NextTextFileVal(fileNo))
                                               : PIndex::CropConservationPractices{};
        // The crop-land practice always follows the flags.
        m_indices.m_cropConPractices = PIndex::ConservationPracticeFromFlags(m_indices.m_cropConPracticeFlags);
        // The counts are only passed out; LoadFromText reads the sections themselves.
        counts.numSoils = TextToLong(NextTextFileVal(fileNo));
        counts.numSoilTests = TextToLong(NextTextFileVal(fileNo));
        counts.numCrops = TextToLong(NextTextFileVal(fileNo));
        counts.numSeasonPlans = TextToLong(NextTextFileVal(fileNo));
        counts.numBuffers = TextToLong(NextTextFileVal(fileNo));
        // Version 3 added historical biosolid applications; earlier records have none.
        counts.numHistBioApps = version >= 3 ? TextToLong(NextTextFileVal(fileNo)) : 0;
        // The county name is corrected last, after the whole record has been read.
        m_Location = Globals::CorrectCountyNameSpelling(m_Location);
    } catch (...) {
        Rethrow("CField.ReadTextRecord", "Failed reading a field record",
                {"version", version, "m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

void CField::ReadSoils(Globals::FileNumber fileNo, std::int32_t numSoils) {
    try {
        // The list is cleared first, so a failure partway leaves only the soils read so far; a
        // count of zero or less reads none.
        m_Soils.clear();
        for (std::int32_t i = 0; i < numSoils; ++i) {
            auto soil = std::make_unique<CSoil>();
            soil->LoadFromText(fileNo);
            m_Soils.push_back(std::move(soil));
        }
    } catch (...) {
        Rethrow("CField.ReadSoils", "Failed reading soils for" + m_TractName + ":" + m_FieldName,
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName, "numSoils", numSoils});
    }
}

void CField::ReadSoilTests(Globals::FileNumber fileNo, std::int32_t numSoilTests) {
    try {
        // As with soils, the old tests are dropped before reading, and a failure keeps those
        // already read.
        m_SoilTests.clear();
        for (std::int32_t i = 0; i < numSoilTests; ++i) {
            auto soilTest = std::make_unique<CSoilTest>();
            soilTest->LoadFromText(fileNo);
            m_SoilTests.push_back(std::move(soilTest));
        }
    } catch (...) {
        Rethrow("CField.ReadSoilTests", "Failed reading soil tests for " + m_TractName + ":" + m_FieldName,
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName, "numSoilTests", numSoilTests});
    }
}

void CField::ReadCrops(Globals::FileNumber fileNo, std::int32_t numCrops) {
    try {
        m_rotation.m_Crops.clear();
        for (std::int32_t i = 0; i < numCrops; ++i) {
            auto crop = std::make_unique<CCrop>();
            // Each crop gets this field as its owner before it loads.
            crop->SetOwner(this);
            crop->LoadFromText(fileNo);
            m_rotation.m_Crops.push_back(std::move(crop));
        }
        // A crop stored without a lime recommendation gets one from the soil
        // tests read before it.
        m_rotation.FillMissingLimeRecs();
    } catch (...) {
        Rethrow("CField.ReadCrops", "Failed reading crops for " + m_TractName + ":" + m_FieldName,
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName, "numCrops", numCrops});
    }
}

void CField::ReadSeasonPlans(Globals::FileNumber fileNo, std::int32_t numSeasonPlans) {
    try {
        // Each plan goes to the slot of its own date, not of its place in the file. A later plan
        // with the same date replaces an earlier one, and slots that no record names keep what
        // they held.
        for (std::int32_t i = 0; i < numSeasonPlans; ++i) {
            auto seasonPlan = std::make_unique<CSeasonPlan>();
            seasonPlan->SetOwner(this);
            seasonPlan->LoadFromText(fileNo);
            std::int32_t year = 0;
            std::string season;
            seasonPlan->GetDate(year, season);
            // The date is only known after LoadFromText, so the slot is worked out from it here.
            const std::int32_t slot = ConvertYearAndSeasonToPlanIndex(year, season);
            m_applications.m_SeasonPlans[static_cast<std::size_t>(slot)] = std::move(seasonPlan);
        }
    } catch (...) {
        Rethrow("CField.ReadSeasonPlans", "Failed reading season plans in " + m_TractName + ":" + m_FieldName,
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName, "numSeasonPlans", numSeasonPlans});
    }
}

void CField::ReadBuffers(Globals::FileNumber fileNo, std::int32_t numBuffers) {
    try {
        // Buffers are gathered in a local list and moved in only after all are read, so a failure
        // leaves the field's buffers as they were.
        BufferList buffers;
        for (std::int32_t i = 0; i < numBuffers; ++i) {
            auto buffer = std::make_unique<CBuffer>();
            buffer->LoadFromText(fileNo);
            buffers.push_back(std::move(buffer));
        }
        m_Buffers = std::move(buffers);
    } catch (...) {
        Rethrow("CField.ReadBuffers", "Failed reading buffers for " + m_TractName + ":" + m_FieldName,
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName, "numBuffers", numBuffers});
    }
}

void CField::ReadHistoricalBiosolidApps(Globals::FileNumber fileNo, std::int32_t numHistBioApps) {
    try {
        // New applications are appended to those the field already holds.
        for (std::int32_t i = 0; i < numHistBioApps; ++i) {
            auto app = std::make_unique<CHistBioApp>();
            app->LoadFromText(fileNo);
            m_applications.m_HistBioApps.push_back(std::move(app));
        }
    } catch (...) {
        Rethrow("CField.ReadHistoricalBiosolidApps", "Failed reading historical biosolid applications from file",
                {"m_FieldName", m_FieldName, "numHistBioApps", numHistBioApps});
    }
}
