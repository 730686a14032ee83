#pragma once

#include "core/TextFiles.h"
#include "core/TextFormat.h"
#include "plan/Narrative.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One dated action of a tract's history.
class CFarm;
class CJobSheetData;

class CTractEvent {
public:
    void GetData(std::string& action, std::int16_t& month, std::int16_t& day, std::int16_t& year) const;
    void SetData(const std::string& action, std::int16_t month, std::int16_t day, std::int16_t year);
    std::unique_ptr<CTractEvent> Clone() const;
    // The event's calendar date; month 2 with day 30, say, has none and fails.
    TextFormat::CalendarDate GetDate() const;
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

private:
    std::string m_action;
    std::int16_t m_month = 1;
    std::int16_t m_day = 1;
    std::int16_t m_year = 2000;
};

using TractEventList = std::vector<std::unique_ptr<CTractEvent>>;

// A unit of land of the farm, named uniquely within it; fields name their
// tract by this name.
class CTract {
public:
    // Inserts the event before the first later one (after events of its date).
    void AddTractEvent(std::unique_ptr<CTractEvent> event);
    void SetData(const std::string& name, const std::string& fsaNumber, const std::string& location,
                 const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue);
    void GetData(std::string& name, std::string& fsaNumber, std::string& location, std::string& hupCode,
                 std::string& landOwner, std::int16_t& revisionValue) const;
    void GetTractNameAndNumber(std::string& name, std::string& fsaNumber) const;
    const std::string& GetWatershedCode() const { return m_hupCode; }
    std::int32_t GetNarrativeId() const { return m_narrativeId; }
    void SetNarrativeId(std::int32_t narrativeId) { m_narrativeId = narrativeId; }
    const std::string& GetTractName() const { return m_TractName; }
    void SetProperties(const std::string& name, const std::string& fsaNumber, std::int32_t narrativeId,
                       const std::string& location, const std::string& hupCode, const std::string& landOwner,
                       std::int16_t revisionValue);
    std::unique_ptr<CTract> Clone() const;
    // The farm that holds the tract; none for a tract of no farm (a copy
    // until a farm takes it, a removed tract).
    void SetOwner(const CFarm* farm) { m_farm = farm; }
    const CFarm* GetOwner() const { return m_farm; }
    void GetTrackingData(std::string& name, std::string& fsaNumber, std::string& location, std::string& hupCode) const;
    TractEventList GetCopyOfEventCollection() const;
    void GetAffiliations(std::string& nutrientAffiliation, std::string& soilLossAffiliation) const;
    void SetAffiliations(const std::string& nutrientAffiliation, const std::string& soilLossAffiliation);
    // The given list becomes the tract's own.
    void ReplaceEventCollection(TractEventList events);
    const TractEventList& GetEvents() const { return m_events; }
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);
    // Reads the tract's record of a version-1 export file and appends the
    // fields that follow it to the farm.
    void Import(Globals::FileNumber fileNo, CFarm& farm);
    // The older farm database: the tract's row and its events, shared by the
    // plans of the farm. Loading appends the tract's narrative to the list.
    void LoadFromFile(const std::string& farmName, const std::string& tractName, NarrativeList& narratives);
    void SaveToFile(const std::string& farmName) const;
    void RemoveFromFile(const std::string& farmName) const;
    const std::string& GetLocation() const { return m_location; }
    // The tract's record in the balance sheet, then its fields (child fields
    // in the tract included) in the farm's order.
    void BuildJobSheet(CJobSheetData& jobSheet, const CFarm& farm) const;

private:
    void ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numTractEvents);
    void ReadEvents(Globals::FileNumber fileNo, std::int32_t numTractEvents);
    void ReadTractImportRecord(Globals::FileNumber fileNo, std::int32_t& numFields);
    void LoadEventsFromFile(const std::string& farmName, const std::string& tractName);
    void SaveTractEventsToFile(const std::string& farmName) const;

    const CFarm* m_farm = nullptr;
    std::string m_TractName;
    std::string m_TractNumber;
    std::int32_t m_narrativeId = -1;
    std::string m_location;
    std::string m_hupCode;
    std::string m_nutrientAffiliation = "ZEQ";
    std::string m_soilLossAffiliation = "ORMEK";
    std::string m_landOwner = "not specified";
    std::int16_t m_revisionValue = 2;
    TractEventList m_events;
};

namespace Globals {
// The location with the county names that older files misspelt corrected.
std::string CorrectCountyNameSpelling(const std::string& location);
}  // namespace Globals
