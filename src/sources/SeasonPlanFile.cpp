/*
 * Writes a season plan to a text file and reads it back. The record is a banner, then the version,
 * year, season, next application id and the four application counts, then every manure, biosolid,
 * commercial and lime application in that order, each writing or reading its own record.
 * LoadFromText reads the header first because the counts decide how many records of each kind
 * follow. It then replaces each list and finally moves m_NextAppId above every loaded id. The
 * write order in SaveToText must match the read order in ReadTextRecord and LoadFromText.
 */
#include "SeasonPlan.h"

#include "core/LogFile.h"

#include <algorithm>
#include <limits>

using TextFormat::TextToLong;

namespace {

const std::string kBanner(34, '#');

// A new list of count applications, each reading its own record.
template <class App>
std::vector<std::unique_ptr<App>> ReadApps(Globals::FileNumber fileNo, std::int32_t count) {
    std::vector<std::unique_ptr<App>> apps;
    for (std::int32_t i = 0; i < count; ++i) {
        auto app = std::make_unique<App>();
        app->LoadFromText(fileNo);
        apps.push_back(std::move(app));
    }
    return apps;
}

// Leaves nextId at least one above each application's id. For example, ids 4 and 9 with nextId 5
// give 10, while a nextId of 12 stays 12.
template <class List>
void RaiseAboveIds(const List& apps, std::int32_t& nextId) {
    for (const auto& app : apps) {
        const std::int32_t id = app->GetAppId();
        // The counter stops at the largest id; the next addition then fails
        // rather than repeat an id.
        const std::int32_t above = id == std::numeric_limits<std::int32_t>::max() ? id : id + 1;
        nextId = std::max(nextId, above);
    }
}

}  // namespace

void CSeasonPlan::SaveToText(Globals::FileNumber fileNo) const {
    try {
        using Globals::WriteValueLine;
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Season Plan Record");
        Globals::WriteLine(fileNo, kBanner);
        // The version is written even though ReadTextRecord reads and ignores it.
        WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        WriteValueLine(fileNo, "year: ", std::to_string(m_Year));
        WriteValueLine(fileNo, "season: ", m_Season);
        WriteValueLine(fileNo, "NextAppId: ", std::to_string(m_NextAppId));
        // The counts are written before any application because the reader uses them to know how
        // many records of each kind follow.
        WriteValueLine(fileNo, "numManureApps: ", std::to_string(m_ManureApps.size()));
        WriteValueLine(fileNo, "numBiosolidApps: ", std::to_string(m_BiosolidApps.size()));
        WriteValueLine(fileNo, "numCommercialApps: ", std::to_string(m_CommercialApps.size()));
        WriteValueLine(fileNo, "numLimeApps: ", std::to_string(m_LimeApps.size()));
        for (const auto& app : m_ManureApps) app->SaveToText(fileNo);
        for (const auto& app : m_BiosolidApps) app->SaveToText(fileNo);
        for (const auto& app : m_CommercialApps) app->SaveToText(fileNo);
        for (const auto& app : m_LimeApps) app->SaveToText(fileNo);
    } catch (...) {
        Rethrow("CSeasonPlan.SaveToText", "There was a problem saving a season plan to file",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::LoadFromText(Globals::FileNumber fileNo) {
    try {
        AppCounts counts;
        ReadTextRecord(fileNo, counts);
        // The Read...Apps calls assign new lists, so any applications the plan held before are
        // replaced, not added to.
        ReadManureApps(fileNo, counts.numManure);
        ReadBiosolidApps(fileNo, counts.numBiosolid);
        ReadCommercialApps(fileNo, counts.numCommercial);
        ReadLimeApps(fileNo, counts.numLime);
        RaiseNextAppIdAboveIds();
    } catch (...) {
        Rethrow("CSeasonPlan.LoadFromText", "Failed reading a season plan from file",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::ReadTextRecord(Globals::FileNumber fileNo, AppCounts& counts) {
    try {
        using Globals::NextTextFileVal;
        // Every version holds the same values; the version is not used.
        TextToLong(NextTextFileVal(fileNo));
        // The seven values after the version are read in the same order SaveToText writes them,
        // with the numbers converted by TextToLong.
        m_Year = TextToLong(NextTextFileVal(fileNo));
        m_Season = NextTextFileVal(fileNo);
        m_NextAppId = TextToLong(NextTextFileVal(fileNo));
        counts.numManure = TextToLong(NextTextFileVal(fileNo));
        counts.numBiosolid = TextToLong(NextTextFileVal(fileNo));
        counts.numCommercial = TextToLong(NextTextFileVal(fileNo));
        counts.numLime = TextToLong(NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CSeasonPlan.ReadTextRecord", "Failed reading a season plan record");
    }
}

void CSeasonPlan::ReadManureApps(Globals::FileNumber fileNo, std::int32_t count) {
    try {
        m_ManureApps = ReadApps<CManureApp>(fileNo, count);
        // Each loaded manure application is given this plan through SetOwner.
        for (const auto& app : m_ManureApps) app->SetOwner(this);
    } catch (...) {
        Rethrow("CSeasonPlan.ReadManureApps", "Failed reading manure applications from file",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::ReadBiosolidApps(Globals::FileNumber fileNo, std::int32_t count) {
    try {
        m_BiosolidApps = ReadApps<CBiosolidApp>(fileNo, count);
        for (const auto& app : m_BiosolidApps) app->SetOwner(this);
    } catch (...) {
        Rethrow("CSeasonPlan.ReadBiosolidApps", "Failed reading biosolid applications",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::ReadCommercialApps(Globals::FileNumber fileNo, std::int32_t count) {
    try {
        m_CommercialApps = ReadApps<CComFertilizerApp>(fileNo, count);
    } catch (...) {
        Rethrow("CSeasonPlan.ReadCommercialApps", "Failed reading commercial applications",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSeasonPlan::ReadLimeApps(Globals::FileNumber fileNo, std::int32_t count) {
    try {
        m_LimeApps = ReadApps<CLimeApp>(fileNo, count);
    } catch (...) {
        Rethrow("CSeasonPlan.ReadLimeApps", "Failed reading lime apps from file",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

// For example, a counter of -1 with applications 2 and 7 ends at 8; with no applications it ends
// at 0.
void CSeasonPlan::RaiseNextAppIdAboveIds() {
    // Id -1 marks an application no season plan has added.
    m_NextAppId = std::max(m_NextAppId, 0);
    RaiseAboveIds(m_ManureApps, m_NextAppId);
    RaiseAboveIds(m_BiosolidApps, m_NextAppId);
    RaiseAboveIds(m_CommercialApps, m_NextAppId);
    RaiseAboveIds(m_LimeApps, m_NextAppId);
}
