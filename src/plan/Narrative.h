#pragma once

#include "core/TextFiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A rich text (RTF) the planner wrote about the farm, a tract or a field,
// found by the id its owner holds.
class CNarrative {
public:
    void SetData(std::int32_t id, const std::string& text);
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);
    std::int32_t GetId() const { return m_id; }
    const std::string& GetNarrativeText() const { return m_text; }
    void SetNarrativeText(const std::string& text) { m_text = text; }

private:
    std::int32_t m_id = -1;
    std::string m_text;
};

// Narratives in order of creation or of reading; searches take the first
// narrative with an id.
using NarrativeList = std::vector<std::unique_ptr<CNarrative>>;

namespace Globals {

// The narratives of the current plan, kept beside the plan tree.
extern NarrativeList g_narratives;

// The text of the first narrative with the id; empty when none has it.
std::string GetNarrativeText(std::int32_t id);
// Sets the text of the first narrative with the id, or appends a new one.
void SetNarrativeText(std::int32_t id, const std::string& text);
// Appends a narrative with the id and the text the list already holds for
// it ("" when none): how an object read from the older farm database, which
// keeps narrative ids only, brings its narrative. Nothing for an id below 0.
void AppendLoadedNarrative(NarrativeList& narratives, std::int32_t id);
// Writes the narrative section of g_narratives.
void SaveNarrativesToText(FileNumber fileNo);
// Reads a narrative section; `narratives` is replaced only when the whole
// section was read.
void LoadNarrativesFromText(FileNumber fileNo, NarrativeList& narratives);

}  // namespace Globals
