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

}  // namespace Globals
