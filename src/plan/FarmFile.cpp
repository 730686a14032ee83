/*
 * Writes the farm and its children to the plan text file and reads them back. Saving writes a
 * banner, version 3 and the farm's values as labelled lines. It then writes the four record
 * counts, followed by the field, tract, storage and biosolid records in that order. Loading reads
 * in the same order, with the counts of the farm record telling each reader how many records
 * follow. Version 1 records carry no UTM values, so defaults are used, and tracts and fields of
 * files below version 3 are sorted after loading.
 */
#include "Farm.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/PlanFile.h"

using Globals::g_logFile;
using TextFormat::BoolToText;
using TextFormat::NumberToText;
using TextFormat::TextToBool;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// The line of 26 '#' characters written above and below the record heading.
const std::string kFarmBanner(26, '#');

}  // namespace

void CFarm::SaveToText(Globals::FileNumber fileNo) const {
    try {
        RecordCounts counts;
        // The counts come from the same lists that are written below, so every count matches its
        // number of records.
        counts.numFields = static_cast<std::int32_t>(m_fields.size());
        counts.numTracts = static_cast<std::int32_t>(m_tracts.size());
        counts.numManureStores = static_cast<std::int32_t>(m_manureStorages.size());
        counts.numBiosolids = static_cast<std::int32_t>(m_biosolids.size());

        Globals::WriteLine(fileNo, kFarmBanner);
        Globals::WriteLine(fileNo, "# Farm Record ");
        Globals::WriteLine(fileNo, kFarmBanner);
        // The number must agree with ReadTextRecord's checks: above 1 reads the UTM values, below
        // 3 sorts after loading.
        Globals::WriteLine(fileNo, "version: 3");
        Globals::WriteValueLine(fileNo, "FarmName: ", m_FarmName);
        Globals::WriteValueLine(fileNo, "PlanName: ", m_PlanName);
        Globals::WriteValueLine(fileNo, "Location: ", m_Location);
        Globals::WriteLine(fileNo, "NarrativeId: " + std::to_string(m_NarrativeId));
        Globals::WriteValueLine(fileNo, "HupCode: ", m_hupCode);
        Globals::WriteLine(fileNo, "ShowSoils: " + BoolToText(m_showSoils));
        Globals::WriteLine(fileNo, "ShowCrops: " + BoolToText(m_showCrops));
        Globals::WriteLine(fileNo, "ShowWarning: " + BoolToText(m_showWarnings));
        Globals::WriteLine(fileNo, "ShowNarratives: " + BoolToText(m_showNarratives));
        Globals::WriteLine(fileNo, "ShowSoilLossData: " + BoolToText(m_showSoilLoss));
        Globals::WriteLine(fileNo, "Northing: " + NumberToText(m_utmNorthing));
        Globals::WriteLine(fileNo, "Easting: " + NumberToText(m_utmEasting));
        Globals::WriteLine(fileNo, "Zone: " + std::to_string(m_utmZone));
        Globals::WriteLine(fileNo, "numFields: " + std::to_string(counts.numFields));
        Globals::WriteLine(fileNo, "numTracts: " + std::to_string(counts.numTracts));
        Globals::WriteLine(fileNo, "numManureStores: " + std::to_string(counts.numManureStores));
        Globals::WriteLine(fileNo, "numBiosolids: " + std::to_string(counts.numBiosolids));
        // Child fields are not stored: only top-level fields have records.
        for (const auto& field : m_fields) field->SaveToText(fileNo);
        for (const auto& tract : m_tracts) tract->SaveToText(fileNo);
        for (const auto& storage : m_manureStorages) storage->SaveToText(fileNo);
        for (const auto& biosolid : m_biosolids) biosolid->SaveToText(fileNo);
    } catch (...) {
        Rethrow("CFarm.SaveToText", "Failed saving the farm to file", {"m_FarmName", m_FarmName});
    }
}

void CFarm::LoadFromText(Globals::FileNumber fileNo) {
    try {
        std::int32_t version = 0;
        RecordCounts counts;
        // Each reader relies on the file position left by the one before it, so the order must
        // match SaveToText's.
        ReadTextRecord(fileNo, version, counts);
        ReadFields(fileNo, counts.numFields);
        ReadTracts(fileNo, counts.numTracts);
        ReadManures(fileNo, counts.numManureStores);
        ReadBiosolidsErr(fileNo, counts.numBiosolids);
        // For example, a version 2 file has its UTM values read and is then sorted, while a
        // version 3 file keeps its stored order.
        if (version < 3) {
            SortTracts();
            SortFields();
        }
    } catch (...) {
        Rethrow("CFarm.LoadFromText", "Failed reading the farm from file");
    }
}

void CFarm::ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& version, RecordCounts& counts) {
    try {
        // The values are taken in the order SaveToText writes its lines, so the two methods must
        // change together.
        version = TextToLong(Globals::NextTextFileVal(fileNo));
        m_FarmName = Globals::NextTextFileVal(fileNo);
        m_PlanName = Globals::NextTextFileVal(fileNo);
        m_Location = Globals::NextTextFileVal(fileNo);
        m_NarrativeId = TextToLong(Globals::NextTextFileVal(fileNo));
        m_hupCode = Globals::NextTextFileVal(fileNo);
        m_showSoils = TextToBool(Globals::NextTextFileVal(fileNo));
        m_showCrops = TextToBool(Globals::NextTextFileVal(fileNo));
        m_showWarnings = TextToBool(Globals::NextTextFileVal(fileNo));
        m_showNarratives = TextToBool(Globals::NextTextFileVal(fileNo));
        m_showSoilLoss = TextToBool(Globals::NextTextFileVal(fileNo));
        if (version > 1) {
            m_utmNorthing = TextToDouble(Globals::NextTextFileVal(fileNo));
            m_utmEasting = TextToDouble(Globals::NextTextFileVal(fileNo));
            m_utmZone = TextToLong(Globals::NextTextFileVal(fileNo));
        } else {
            // These are the same defaults as the member initializers: 0, 0 and zone 17.
            m_utmNorthing = 0;
            m_utmEasting = 0;
            m_utmZone = 17;
        }
        // The counts come last in the record, just before the child records they size.
        counts.numFields = TextToLong(Globals::NextTextFileVal(fileNo));
        counts.numTracts = TextToLong(Globals::NextTextFileVal(fileNo));
        counts.numManureStores = TextToLong(Globals::NextTextFileVal(fileNo));
        counts.numBiosolids = TextToLong(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CFarm.ReadTextRecord", "Failed reading the farm record from file", {"version", version});
    }
}

void CFarm::ReadFields(Globals::FileNumber fileNo, std::int32_t numFields) {
    try {
        std::vector<std::unique_ptr<CField>> fields;
        for (std::int32_t i = 0; i < numFields; ++i) {
            auto field = std::make_unique<CField>();
            // The owner is set before the field reads its record; tracts get theirs only after the
            // whole list is read.
            field->SetOwner(this);
            field->LoadFromText(fileNo);
            fields.push_back(std::move(field));
        }
        // The list replaces the farm's fields only after every record was read, so a failure
        // leaves the earlier fields in place.
        m_fields = std::move(fields);
    } catch (...) {
        Rethrow("CFarm.ReadFields", "Failed reading fields from file", {"numFields", numFields});
    }
}

void CFarm::ReadTracts(Globals::FileNumber fileNo, std::int32_t numTracts) {
    try {
        std::vector<std::unique_ptr<CTract>> tracts;
        for (std::int32_t i = 0; i < numTracts; ++i) {
            auto tract = std::make_unique<CTract>();
            tract->LoadFromText(fileNo);
            tracts.push_back(std::move(tract));
        }
        m_tracts = std::move(tracts);
        // Ownership is set after the list is moved in.
        for (const auto& tract : m_tracts) tract->SetOwner(this);
    } catch (...) {
        Rethrow("CFarm.ReadTracts", "Failed reading tracts from file", {"numTracts", numTracts});
    }
}
