/*
 * Holds a farm tract with its dated events, and writes both to and reads both from a plain text
 * record. A CTract owns its events in a vector of unique pointers. AddTractEvent keeps that vector
 * in date order, while loading from text keeps the file's order. SaveToText writes the tract's
 * fields, then the event count, then each event's own record. LoadFromText reads them back in that
 * same order through ReadTextRecord and then ReadEvents. Clone and GetCopyOfEventCollection clone
 * every event, so a copy shares no event objects with its source.
 */
#include "Tract.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"

#include <array>
#include <utility>

using TextFormat::NumberToText;

namespace {

// Banner lines written above and below each record heading, one width for events and another for
// tracts.
const std::string kEventBanner(28, '#');
const std::string kTractBanner(26, '#');

}  // namespace

void CTractEvent::GetData(std::string& action, std::int16_t& month, std::int16_t& day, std::int16_t& year) const {
    action = m_action;
    month = m_month;
    day = m_day;
    year = m_year;
}

void CTractEvent::SetData(const std::string& action, std::int16_t month, std::int16_t day, std::int16_t year) {
    m_action = action;
    m_month = month;
    m_day = day;
    m_year = year;
}

// A new event given the same action and date parts, so the copy and this event can be changed or
// destroyed independently.
std::unique_ptr<CTractEvent> CTractEvent::Clone() const {
    auto copy = std::make_unique<CTractEvent>();
    copy->SetData(m_action, m_month, m_day, m_year);
    return copy;
}

// Joins the parts month first with slashes and lets TextToDate parse the text: month 4, day 15 and
// year 2000 give "4/15/2000". Any parse failure is rethrown with that text and the three parts,
// for the log.
TextFormat::CalendarDate CTractEvent::GetDate() const {
    const std::string dateString = std::to_string(m_month) + "/" + std::to_string(m_day) + "/" + std::to_string(m_year);
    try {
        return TextFormat::TextToDate(dateString);
    } catch (...) {
        Rethrow("CTractEvent.GetDate", "Failed to read event date: " + dateString,
                {"dateString", dateString, "m_month", m_month, "m_day", m_day, "m_year", m_year});
    }
}

// The order of the value lines must match LoadFromText, which reads the values back by position
// only; a new field needs a matching line in both.
void CTractEvent::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kEventBanner);
        Globals::WriteLine(fileNo, "# Tract Event Record");
        Globals::WriteLine(fileNo, kEventBanner);
        Globals::WriteLine(fileNo, "version: 1");
        Globals::WriteValueLine(fileNo, "action: ", m_action);
        Globals::WriteValueLine(fileNo, "month: ", std::to_string(m_month));
        Globals::WriteValueLine(fileNo, "day: ", std::to_string(m_day));
        Globals::WriteValueLine(fileNo, "year: ", std::to_string(m_year));
    } catch (...) {
        Rethrow("CTractEvent.SaveToText", "Failed saving a tract event to file",
                {"m_action", m_action, "m_month", m_month, "m_day", m_day, "m_year", m_year});
    }
}

void CTractEvent::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // The version is parsed, so a non-numeric version fails the load, but its value is then
        // discarded.
        TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));  // version
        m_action = Globals::NextTextFileVal(fileNo);
        // Each date part is parsed as a double and then made an integer, so it must be numeric
        // text.
        m_month = TextFormat::ToInteger(TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo)));
        m_day = TextFormat::ToInteger(TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo)));
        m_year = TextFormat::ToInteger(TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo)));
    } catch (...) {
        Rethrow("CTractEvent.LoadFromText", "Failed loading a tract event from file");
    }
}

// Walks past every event whose date is not later than the new one. For example, with events on
// 3/1, 5/1 and 5/1 held, a new 5/1 event goes after both 5/1 events, so same-day events keep the
// order they were added in. A held or new event whose date does not parse throws before the
// insert, and the new event is then dropped.
void CTract::AddTractEvent(std::unique_ptr<CTractEvent> event) {
    try {
        const TextFormat::CalendarDate date = event->GetDate();
        auto it = m_events.begin();
        while (it != m_events.end() && !((*it)->GetDate() > date)) ++it;
        m_events.insert(it, std::move(event));
    } catch (...) {
        Rethrow("CTract.AddTractEvent", "There was a problem adding an event to the tract");
    }
}

// Leaves the narrative id, affiliations, events and owner as they were; SetProperties sets the
// narrative id along with these fields.
void CTract::SetData(const std::string& name, const std::string& fsaNumber, const std::string& location,
                     const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue) {
    m_TractName = name;
    m_TractNumber = fsaNumber;
    m_location = location;
    m_hupCode = hupCode;
    m_landOwner = landOwner;
    m_revisionValue = revisionValue;
}

void CTract::GetData(std::string& name, std::string& fsaNumber, std::string& location, std::string& hupCode,
                     std::string& landOwner, std::int16_t& revisionValue) const {
    name = m_TractName;
    fsaNumber = m_TractNumber;
    location = m_location;
    hupCode = m_hupCode;
    landOwner = m_landOwner;
    revisionValue = m_revisionValue;
}

void CTract::GetTractNameAndNumber(std::string& name, std::string& fsaNumber) const {
    name = m_TractName;
    fsaNumber = m_TractNumber;
}

void CTract::SetProperties(const std::string& name, const std::string& fsaNumber, std::int32_t narrativeId,
                           const std::string& location, const std::string& hupCode, const std::string& landOwner,
                           std::int16_t revisionValue) {
    SetData(name, fsaNumber, location, hupCode, landOwner, revisionValue);
    m_narrativeId = narrativeId;
}

// The copy gets every field and its own clones of the events, but not the owning farm, so it
// starts with none.
std::unique_ptr<CTract> CTract::Clone() const {
    try {
        auto copy = std::make_unique<CTract>();
        copy->SetProperties(m_TractName, m_TractNumber, m_narrativeId, m_location, m_hupCode, m_landOwner,
                            m_revisionValue);
        copy->SetAffiliations(m_nutrientAffiliation, m_soilLossAffiliation);
        copy->ReplaceEventCollection(GetCopyOfEventCollection());
        return copy;
    } catch (...) {
        Rethrow("CTract.Clone", "There was a problem cloning a tract object", {"m_TractName", m_TractName});
    }
}

void CTract::GetTrackingData(std::string& name, std::string& fsaNumber, std::string& location,
                             std::string& hupCode) const {
    name = m_TractName;
    fsaNumber = m_TractNumber;
    location = m_location;
    hupCode = m_hupCode;
}

// Each event is cloned, so the caller owns the returned list and changes to it never reach this
// tract.
TractEventList CTract::GetCopyOfEventCollection() const {
    try {
        TractEventList copy;
        copy.reserve(m_events.size());
        for (const auto& event : m_events) copy.push_back(event->Clone());
        return copy;
    } catch (...) {
        Rethrow("CTract.GetCopyOfEventCollection",
                "There was a problem getting a copy of the tract's event collection");
    }
}

void CTract::GetAffiliations(std::string& nutrientAffiliation, std::string& soilLossAffiliation) const {
    nutrientAffiliation = m_nutrientAffiliation;
    soilLossAffiliation = m_soilLossAffiliation;
}

void CTract::SetAffiliations(const std::string& nutrientAffiliation, const std::string& soilLossAffiliation) {
    m_nutrientAffiliation = nutrientAffiliation;
    m_soilLossAffiliation = soilLossAffiliation;
}

// The previously held events are destroyed when the moved list replaces them.
void CTract::ReplaceEventCollection(TractEventList events) { m_events = std::move(events); }

// Writes the fields in exactly the order ReadTextRecord reads them. It then writes the event
// count, so ReadEvents knows how many event records follow, and then each event in list order.
void CTract::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kTractBanner);
        Globals::WriteLine(fileNo, "# Tract Record");
        Globals::WriteLine(fileNo, kTractBanner);
        Globals::WriteLine(fileNo, "version: 1");
        Globals::WriteValueLine(fileNo, "TractName: ", m_TractName);
        Globals::WriteValueLine(fileNo, "TractNumber: ", m_TractNumber);
        Globals::WriteValueLine(fileNo, "NarrativeId: ", std::to_string(m_narrativeId));
        Globals::WriteValueLine(fileNo, "Location: ", m_location);
        Globals::WriteValueLine(fileNo, "HupCode: ", m_hupCode);
        Globals::WriteValueLine(fileNo, "nutrientAffiliation: ", m_nutrientAffiliation);
        Globals::WriteValueLine(fileNo, "soilLossAffiliation: ", m_soilLossAffiliation);
        Globals::WriteValueLine(fileNo, "LandOwner: ", m_landOwner);
        Globals::WriteValueLine(fileNo, "RevisionValue: ", std::to_string(m_revisionValue));
        Globals::WriteValueLine(fileNo, "numEvents: ", std::to_string(m_events.size()));
        for (const auto& event : m_events) event->SaveToText(fileNo);
    } catch (...) {
        Rethrow("CTract.SaveToText", "Failed saving a tract to file",
                {"m_TractName", m_TractName, "m_TractNumber", m_TractNumber});
    }
}

// ReadEvents must come second because its count is the last value ReadTextRecord reads from the
// same file position.
void CTract::LoadFromText(Globals::FileNumber fileNo) {
    try {
        std::int32_t numTractEvents = 0;
        ReadTextRecord(fileNo, numTractEvents);
        ReadEvents(fileNo, numTractEvents);
    } catch (...) {
        Rethrow("CTract.LoadFromText", "Failed loading a tract from the file");
    }
}

void CTract::ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numTractEvents) {
    try {
        TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));  // version
        m_TractName = Globals::NextTextFileVal(fileNo);
        m_TractNumber = Globals::NextTextFileVal(fileNo);
        m_narrativeId = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        // A county name in an older file's misspelling is corrected as it is read, so the next
        // save writes the corrected name.
        m_location = Globals::CorrectCountyNameSpelling(Globals::NextTextFileVal(fileNo));
        m_hupCode = Globals::NextTextFileVal(fileNo);
        m_nutrientAffiliation = Globals::NextTextFileVal(fileNo);
        m_soilLossAffiliation = Globals::NextTextFileVal(fileNo);
        m_landOwner = Globals::NextTextFileVal(fileNo);
        // The revision is parsed as a double first, so the text must be numeric before it becomes
        // an integer.
        m_revisionValue = TextFormat::ToInteger(TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo)));
        numTractEvents = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        // m_TractName holds whatever was read before the failure, so once the name line has been
        // read the message names the tract.
        Rethrow("CTract.ReadTextRecord", "Failed reading a tract from file: " + m_TractName,
                {"m_TractName", m_TractName});
    }
}

void CTract::ReadEvents(Globals::FileNumber fileNo, std::int32_t numTractEvents) {
    try {
        // Clearing first means a load replaces any events already held. Events are appended in
        // file order and not sorted. A count of zero or less leaves the list empty, and a failure
        // part way keeps the events read before it.
        m_events.clear();
        for (std::int32_t i = 0; i < numTractEvents; ++i) {
            auto event = std::make_unique<CTractEvent>();
            event->LoadFromText(fileNo);
            m_events.push_back(std::move(event));
        }
    } catch (...) {
        Rethrow("CTract.ReadEvents", "Failed reading tract events for tract: " + m_TractName,
                {"m_TractName", m_TractName, "numTractEvents", numTractEvents});
    }
}

namespace Globals {

std::string CorrectCountyNameSpelling(const std::string& location) {
    // County names as older versions wrote them, and their spelling now.
    static const std::array<std::pair<const char*, const char*>, 3> kCorrections = {{
        {"Quarystone", "Quarrystone"},
        {"Kestrige", "Kestridge"},
        {"Wrenholow", "Wrenhollow"},
    }};
    // Compares the whole location exactly, letter case included. Only a location equal to one of
    // the old spellings is replaced, and any other text comes back unchanged.
    for (const auto& [misspelt, correct] : kCorrections) {
        if (location == misspelt) return correct;
    }
    return location;
}

}  // namespace Globals
