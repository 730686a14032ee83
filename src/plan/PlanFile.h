#pragma once

#include "core/TextFiles.h"

#include <string>
#include <string_view>

// Globals: the plan file (".tv2"), the text file in which one whole plan and
// its narratives are saved and opened.
namespace Globals {

// Writes g_curPlan and g_narratives to the path and makes it the current
// path. The file is written beside the target and replaces it only when
// complete, so a failed save leaves the previous file as it was.
void SaveCurrentPlanToText(const std::string& path);
// Reads a plan and its narratives from the path. They become the current
// plan, narratives and path only when the whole file was read; a failure
// leaves everything current as it was.
void LoadPlanFromText(const std::string& path);

// A value line: the label and the value, line breaks in the value turned
// into blanks so that one value stays one line.
void WriteValueLine(FileNumber fileNo, std::string_view label, std::string_view value);
// A multi-line value: the label line, then the text between the block
// markers, each of its lines ending in CR LF. A line of the text that reads
// as a block marker would end the block early on reading and is refused.
void WriteTextBlock(FileNumber fileNo, std::string_view label, std::string_view text);

}  // namespace Globals
