/*
 * Keeps rich text narratives as id and text pairs, writes and reads them as a section of the plan
 * text file, and looks them up by id in the global list. The section holds a count followed by
 * that many narrative records, each with a banner, a version line, the id and a text block.
 * Loading reads them back in the same order into a separate list. Lookups and updates scan the
 * list from the front, so the first narrative with an id is the one used.
 */
#include "Narrative.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/PlanFile.h"

namespace {

const std::string kNarrativeBanner(26, '#');
const std::string kSectionBanner(29, '#');

}  // namespace

namespace Globals {
// The shared list that GetNarrativeText, SetNarrativeText and SaveNarrativesToText work on;
// loading fills whatever list its caller passes.
NarrativeList g_narratives;
}  // namespace Globals

void CNarrative::SetData(std::int32_t id, const std::string& text) {
    m_id = id;
    m_text = text;
}

void CNarrative::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kNarrativeBanner);
        Globals::WriteLine(fileNo, "# Narrative Record");
        Globals::WriteLine(fileNo, kNarrativeBanner);
        Globals::WriteLine(fileNo, "version: 1");
        Globals::WriteValueLine(fileNo, "NarrativeId: ", std::to_string(m_id));
        Globals::WriteTextBlock(fileNo, "RTF: ", m_text);
    } catch (...) {
        Rethrow("CNarrative.SaveToText", "Failed saving a narrative to file", {"m_id", m_id});
    }
}

void CNarrative::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // The version value is read to keep the file position in step and is then dropped.
        TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));  // version
        m_id = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        bool stopFound = false;
        m_text = Globals::NextTextFileBlockVal(fileNo, stopFound);
        // The last narrative of a file cut short would otherwise read as
        // complete.
        if (!stopFound) {
            Globals::g_logFile.RaiseRunTimeError(
                "CNarrative.LoadFromText", "The file ends inside the text of narrative " + std::to_string(m_id) + ".");
        }
    } catch (...) {
        Rethrow("CNarrative.LoadFromText", "Failed loading a narrative from file", {"m_id", m_id});
    }
}

namespace Globals {

namespace {

CNarrative* FindNarrative(std::int32_t id) {
    for (const auto& narrative : g_narratives) {
        if (narrative->GetId() == id) return narrative.get();
    }
    return nullptr;
}

}  // namespace

std::string GetNarrativeText(std::int32_t id) {
    try {
        const CNarrative* narrative = FindNarrative(id);
        return narrative != nullptr ? narrative->GetNarrativeText() : std::string();
    } catch (...) {
        Rethrow("Globals.GetNarrativeText", "Failed getting a narrative's text", {"id", id});
    }
}

void SetNarrativeText(std::int32_t id, const std::string& text) {
    try {
        // Updating in place keeps the narrative's position in the list; only an id with no
        // narrative appends.
        if (CNarrative* narrative = FindNarrative(id)) {
            narrative->SetNarrativeText(text);
            return;
        }
        auto narrative = std::make_unique<CNarrative>();
        narrative->SetData(id, text);
        g_narratives.push_back(std::move(narrative));
    } catch (...) {
        Rethrow("Globals.SetNarrativeText", "There was a problem updating narrative text", {"id", id});
    }
}

void SaveNarrativesToText(FileNumber fileNo) {
    try {
        WriteLine(fileNo, kSectionBanner);
        WriteLine(fileNo, "# Narrative Section");
        WriteLine(fileNo, kSectionBanner);
        // The count written here is what LoadNarrativesFromText reads first to know how many
        // records follow.
        WriteValueLine(fileNo, "NumNarratives: ", std::to_string(g_narratives.size()));
        for (const auto& narrative : g_narratives) narrative->SaveToText(fileNo);
    } catch (...) {
        Rethrow("Globals.SaveNarrativesToText", "Failed saving narratives to text");
    }
}

void LoadNarrativesFromText(FileNumber fileNo, NarrativeList& narratives) {
    // Declared outside the try so the failure context can report how many records were expected.
    std::int32_t numNarratives = 0;
    try {
        NarrativeList loaded;
        numNarratives = TextFormat::TextToLong(NextTextFileVal(fileNo));
        for (std::int32_t i = 0; i < numNarratives; ++i) {
            auto narrative = std::make_unique<CNarrative>();
            narrative->LoadFromText(fileNo);
            loaded.push_back(std::move(narrative));
        }
        // Assigned only after every record has loaded; a count of 0 or below skips the loop and
        // leaves an empty list.
        narratives = std::move(loaded);
    } catch (...) {
        Rethrow("Globals.LoadNarrativesFromText", "Failed loading narratives from the file",
                {"numNarratives", numNarratives});
    }
}

void AppendLoadedNarrative(NarrativeList& narratives, std::int32_t id) {
    if (id < 0) return;
    std::string text;
    // The text comes from the same list being appended to, so the new entry copies the first
    // match. If an earlier entry has the id, the new one becomes a second entry, and first-match
    // searches keep finding the earlier one.
    for (const auto& narrative : narratives) {
        if (narrative->GetId() == id) {
            text = narrative->GetNarrativeText();
            break;
        }
    }
    auto narrative = std::make_unique<CNarrative>();
    narrative->SetData(id, text);
    narratives.push_back(std::move(narrative));
}

}  // namespace Globals
