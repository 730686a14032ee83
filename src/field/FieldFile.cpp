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
constexpr std::int32_t kRecordVersion = 7;
constexpr const char* kEndOfFileText = "Found no field delimeter in data line: ";

// Whether the failure being handled is the file running out: the value
// reader found only the empty line it gives at the end of the file.
bool FileEndedEarly(Globals::FileNumber fileNo) {
    try {
        return CurrentErrorDescription() == kEndOfFileText && Globals::IsEndOfFile(fileNo);
    } catch (...) {
        return false;
    }
}

}  // namespace

void CField::SaveToText(Globals::FileNumber fileNo) const {
    try {
        // The season plans of the plan span; an empty slot is written as a
        // season plan without applications, so the count always matches.
        const CPlan& plan = OwnerPlan("CField.SaveToText");
        std::int32_t year = 0, lastYear = 0;
        std::string season, lastSeason;
        plan.GetStartDate(year, season);
        plan.GetLastDate(lastYear, lastSeason);
        std::vector<const CSeasonPlan*> seasonPlans;
        std::vector<std::unique_ptr<CSeasonPlan>> emptySeasonPlans;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            const CSeasonPlan* seasonPlan = GetSeasonPlan(year, season);
            if (seasonPlan == nullptr) {
                auto empty = std::make_unique<CSeasonPlan>();
                empty->SetData(year, season);
                seasonPlan = empty.get();
                emptySeasonPlans.push_back(std::move(empty));
            }
            seasonPlans.push_back(seasonPlan);
            Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
        }

        using Globals::WriteValueLine;
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Field Record");
        Globals::WriteLine(fileNo, kBanner);
        WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        WriteValueLine(fileNo, "FarmName: ", m_FarmName);
        WriteValueLine(fileNo, "FieldName: ", m_FieldName);
        WriteValueLine(fileNo, "PlanName: ", m_PlanName);
        WriteValueLine(fileNo, "Acres: ", NumberToText(m_Acres));
        WriteValueLine(fileNo, "FieldNumber: ", m_FieldNumber);
        WriteValueLine(fileNo, "UsableAcres: ", NumberToText(m_UsableAcres));
        WriteValueLine(fileNo, "Location: ", m_Location);
        WriteValueLine(fileNo, "AdjacentToWaterways: ", BoolToText(m_AdjacentToWaterways));
        WriteValueLine(fileNo, "ArtificiallyDrained: ", BoolToText(m_ArtificiallyDrained));
        WriteValueLine(fileNo, "Irrigated: ", BoolToText(m_Irrigated));
        WriteValueLine(fileNo, "FloodPlain: ", BoolToText(m_FloodPlain));
        WriteValueLine(fileNo, "SinkHoles: ", BoolToText(m_SinkHoles));
        WriteValueLine(fileNo, "EstimatedSlope: ", BoolToText(m_EstimatedSlope));
        WriteValueLine(fileNo, "EstimatedHydroGroup: ", m_EstimatedHydroGroup);
        WriteValueLine(fileNo, "TractName: ", m_TractName);
        WriteValueLine(fileNo, "NarrativeId: ", std::to_string(m_NarrativeId));
        WriteValueLine(fileNo, "UserChangedSlope: ", BoolToText(m_UserChangedSlope));
        WriteValueLine(fileNo, "UserChangedHydro: ", BoolToText(m_UserChangedHydro));
        WriteValueLine(fileNo, "InFieldGroup: ", BoolToText(m_InFieldGroup));
        WriteValueLine(fileNo, "FieldGroupName: ", m_FieldGroupName);
        WriteValueLine(fileNo, "PrevManureType: ", m_PrevManureType);
        WriteValueLine(fileNo, "PrevManureTKN: ", NumberToText(m_PrevManureTKN));
        WriteValueLine(fileNo, "PrevManureNH4: ", NumberToText(m_PrevManureNH4));
        WriteValueLine(fileNo, "PrevManureP2O5: ", NumberToText(m_PrevManureP2O5));
        WriteValueLine(fileNo, "PrevManureK2O: ", NumberToText(m_PrevManureK2O));
        WriteValueLine(fileNo, "PrevManureRate: ", NumberToText(m_PrevManureRate));
        WriteValueLine(fileNo, "PrevManureFreq: ", m_PrevManureFreq);
        WriteValueLine(fileNo, "PrevCropName: ", m_PrevCropName);
        WriteValueLine(fileNo, "PrevCropLegumePct: ", NumberToText(m_PrevCropLegumePct));
        WriteValueLine(fileNo, "PrevCropTillage: ", m_PrevCropTillage);
        WriteValueLine(fileNo, "PctSlope: ", NumberToText(m_PctSlope));
        WriteValueLine(fileNo, "SlopeLen: ", NumberToText(m_SlopeLen));
        WriteValueLine(fileNo, "Pfactor: ", NumberToText(m_Pfactor));
        WriteValueLine(fileNo, "Cfactor: ", NumberToText(m_Cfactor));
        WriteValueLine(fileNo, "Rfactor: ", NumberToText(m_Rfactor));
        WriteValueLine(fileNo, "Kfactor: ", NumberToText(m_Kfactor));
        WriteValueLine(fileNo, "Tfactor: ", NumberToText(m_Tfactor));
        WriteValueLine(fileNo, "MaxErosionFactor: ", NumberToText(m_MaxErosionFactor));
        WriteValueLine(fileNo, "Cmax: ", NumberToText(m_Cmax));
        WriteValueLine(fileNo, "Erosion: ", NumberToText(m_erosion));
        WriteValueLine(fileNo, "P2O5RemovalMode: ", m_P2O5RemovalMode);
        WriteValueLine(fileNo, "distToStream: ", NumberToText(m_distToStream));
        WriteValueLine(fileNo, "riparianBuffWidth: ", NumberToText(m_riparianBuffWidth));
        WriteValueLine(
            fileNo, "cropConservationPractice: ",
            PIndex::ConservationPracticeToStr(static_cast<PIndex::ConservationPractice>(m_cropConPractices)));
        WriteValueLine(
            fileNo, "pastureConservationPractice: ",
            PIndex::ConservationPracticeToStr(static_cast<PIndex::ConservationPractice>(m_pastureConPractices)));
        WriteValueLine(fileNo, "contNoTill: ", BoolToText(m_contNoTill));
        WriteValueLine(fileNo, "PIndexMethod: ", std::to_string(m_PIndexMethod));
        WriteValueLine(fileNo, "ErosionMethod: ", std::to_string(m_ErosionMethod));
        WriteValueLine(fileNo, "userAvgTM: ", NumberToText(m_userAvgTM));
        WriteValueLine(fileNo,
                       "cropConPracticeFlags: ", PIndex::BuildCropConservationPracticeString(m_cropConPracticeFlags));
        WriteValueLine(fileNo, "numSoils: ", std::to_string(m_Soils.size()));
        WriteValueLine(fileNo, "numSoilTests: ", std::to_string(m_SoilTests.size()));
        WriteValueLine(fileNo, "numCrops: ", std::to_string(m_Crops.size()));
        WriteValueLine(fileNo, "numSeasonPlans: ", std::to_string(seasonPlans.size()));
        WriteValueLine(fileNo, "numBuffers: ", std::to_string(m_Buffers.size()));
        WriteValueLine(fileNo, "numHistBioApps: ", std::to_string(m_HistBioApps.size()));

        for (const auto& soil : m_Soils) soil->SaveToText(fileNo);
        for (const auto& soilTest : m_SoilTests) soilTest->SaveToText(fileNo);
        for (const auto& crop : m_Crops) crop->SaveToText(fileNo);
        for (const CSeasonPlan* seasonPlan : seasonPlans) seasonPlan->SaveToText(fileNo);
        for (const auto& buffer : m_Buffers) buffer->WriteToText(fileNo);
        for (const auto& app : m_HistBioApps) app->SaveToText(fileNo);
    } catch (...) {
        Rethrow("CField.SaveToText", "Failed saving a field to file",
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

void CField::LoadFromText(Globals::FileNumber fileNo) {
    try {
        RecordCounts counts;
        ReadTextRecord(fileNo, counts);
        ReadSoils(fileNo, counts.numSoils);
        ReadSoilTests(fileNo, counts.numSoilTests);
        ReadCrops(fileNo, counts.numCrops);
        ReadSeasonPlans(fileNo, counts.numSeasonPlans);
        ReadBuffers(fileNo, counts.numBuffers);
        ReadHistoricalBiosolidApps(fileNo, counts.numHistBioApps);
    } catch (...) {
        const LogPairs pairs = {"m_FieldName", m_FieldName, "m_TractName", m_TractName};
        const std::string userText = "Failed loading field from file: " + m_TractName + ":" + m_FieldName;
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
                Rethrow("CField.LoadFromText", userText, pairs);
            }
        }
        Rethrow("CField.LoadFromText", userText, pairs);
    }
}

void CField::ReadTextRecord(Globals::FileNumber fileNo, RecordCounts& counts) {
    std::int32_t version = 0;
    try {
        using Globals::NextTextFileVal;
        const auto nextDouble = [&] { return TextToDouble(NextTextFileVal(fileNo)); };
        const auto nextBool = [&] { return TextToBool(NextTextFileVal(fileNo)); };
        version = TextToLong(NextTextFileVal(fileNo));
        m_FarmName = NextTextFileVal(fileNo);
        m_FieldName = NextTextFileVal(fileNo);
        m_PlanName = NextTextFileVal(fileNo);
        m_Acres = nextDouble();
        m_FieldNumber = NextTextFileVal(fileNo);
        m_UsableAcres = nextDouble();
        m_Location = NextTextFileVal(fileNo);
        m_AdjacentToWaterways = nextBool();
        m_ArtificiallyDrained = nextBool();
        m_Irrigated = nextBool();
        m_FloodPlain = nextBool();
        m_SinkHoles = nextBool();
        m_EstimatedSlope = nextBool();
        m_EstimatedHydroGroup = NextTextFileVal(fileNo);
        m_TractName = NextTextFileVal(fileNo);
        m_NarrativeId = TextToLong(NextTextFileVal(fileNo));
        m_UserChangedSlope = nextBool();
        m_UserChangedHydro = nextBool();
        m_InFieldGroup = nextBool();
        m_FieldGroupName = NextTextFileVal(fileNo);
        m_PrevManureType = NextTextFileVal(fileNo);
        m_PrevManureTKN = nextDouble();
        m_PrevManureNH4 = nextDouble();
        m_PrevManureP2O5 = nextDouble();
        m_PrevManureK2O = nextDouble();
        m_PrevManureRate = nextDouble();
        m_PrevManureFreq = NextTextFileVal(fileNo);
        m_PrevCropName = NextTextFileVal(fileNo);
        m_PrevCropLegumePct = nextDouble();
        m_PrevCropName = Globals::CurrentPrevCropName(m_PrevCropName);
        m_PrevCropTillage = version >= 6 ? Globals::CurrentTillage(NextTextFileVal(fileNo)) : "Tilled";
        for (double* value : {&m_PctSlope, &m_SlopeLen, &m_Pfactor, &m_Cfactor, &m_Rfactor, &m_Kfactor, &m_Tfactor,
                              &m_MaxErosionFactor, &m_Cmax, &m_erosion}) {
            *value = nextDouble();
        }
        m_P2O5RemovalMode = version >= 2 ? NextTextFileVal(fileNo) : "P-based(1.0)";
        if (version >= 4) {
            m_distToStream = nextDouble();
            m_riparianBuffWidth = nextDouble();
            m_cropConPractices = PIndex::StrToConservationPractice(NextTextFileVal(fileNo));
            m_pastureConPractices = PIndex::StrToConservationPractice(NextTextFileVal(fileNo));
            m_contNoTill = nextBool();
            m_PIndexMethod = TextToLong(NextTextFileVal(fileNo));
            m_ErosionMethod = TextToLong(NextTextFileVal(fileNo));
        } else {
            m_distToStream = 0;
            m_riparianBuffWidth = 0;
            m_cropConPractices = PIndex::kNoPractices;
            m_pastureConPractices = PIndex::kGT75pctGroundCoverLightlyGrazed;
            m_contNoTill = false;
            m_PIndexMethod = 0;
            m_ErosionMethod = 0;
        }
        m_userAvgTM = version >= 5 ? nextDouble() : 0;
        m_cropConPracticeFlags = version >= 7 ? PIndex::ReadCropConservationPracticeString(NextTextFileVal(fileNo))
                                              : PIndex::CropConservationPractices{};
        // The crop-land practice always follows the flags.
        m_cropConPractices = PIndex::ConservationPracticeFromFlags(m_cropConPracticeFlags);
        counts.numSoils = TextToLong(NextTextFileVal(fileNo));
        counts.numSoilTests = TextToLong(NextTextFileVal(fileNo));
        counts.numCrops = TextToLong(NextTextFileVal(fileNo));
        counts.numSeasonPlans = TextToLong(NextTextFileVal(fileNo));
        counts.numBuffers = TextToLong(NextTextFileVal(fileNo));
        counts.numHistBioApps = version >= 3 ? TextToLong(NextTextFileVal(fileNo)) : 0;
        m_Location = Globals::CorrectCountyNameSpelling(m_Location);
    } catch (...) {
        Rethrow("CField.ReadTextRecord", "Failed reading a field record",
                {"version", version, "m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

void CField::ReadSoils(Globals::FileNumber fileNo, std::int32_t numSoils) {
    try {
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
        m_Crops.clear();
        for (std::int32_t i = 0; i < numCrops; ++i) {
            auto crop = std::make_unique<CCrop>();
            crop->SetOwner(this);
            crop->LoadFromText(fileNo);
            // A crop stored without a lime recommendation gets one from the
            // soil tests read before it.
            if (crop->GetLimeRec() == 0) {
                std::int32_t plantYear = 0;
                std::string plantSeason;
                crop->GetPlantDate(plantYear, plantSeason);
                double limeRec = 0;
                CalcLimeRecommendation(crop->GetCropName(), plantYear, plantSeason, limeRec);
                crop->SetLimeRec(limeRec);
            }
            m_Crops.push_back(std::move(crop));
        }
    } catch (...) {
        Rethrow("CField.ReadCrops", "Failed reading crops for " + m_TractName + ":" + m_FieldName,
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName, "numCrops", numCrops});
    }
}

void CField::ReadSeasonPlans(Globals::FileNumber fileNo, std::int32_t numSeasonPlans) {
    try {
        for (std::int32_t i = 0; i < numSeasonPlans; ++i) {
            auto seasonPlan = std::make_unique<CSeasonPlan>();
            seasonPlan->SetOwner(this);
            seasonPlan->LoadFromText(fileNo);
            std::int32_t year = 0;
            std::string season;
            seasonPlan->GetDate(year, season);
            const std::int32_t slot = ConvertYearAndSeasonToPlanIndex(year, season);
            m_SeasonPlans[static_cast<std::size_t>(slot)] = std::move(seasonPlan);
        }
    } catch (...) {
        Rethrow("CField.ReadSeasonPlans", "Failed reading season plans in " + m_TractName + ":" + m_FieldName,
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName, "numSeasonPlans", numSeasonPlans});
    }
}

void CField::ReadBuffers(Globals::FileNumber fileNo, std::int32_t numBuffers) {
    try {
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
        for (std::int32_t i = 0; i < numHistBioApps; ++i) {
            auto app = std::make_unique<CHistBioApp>();
            app->LoadFromText(fileNo);
            m_HistBioApps.push_back(std::move(app));
        }
    } catch (...) {
        Rethrow("CField.ReadHistoricalBiosolidApps", "Failed reading historical biosolid applications from file",
                {"m_FieldName", m_FieldName, "numHistBioApps", numHistBioApps});
    }
}
