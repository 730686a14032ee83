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

// The plan file of a version-1 export file: the export's path with its
// extension replaced by ".tv2" ("smith.tvx" gives "smith.tv2").
std::string ImportedPlanFilePath(const std::string& exportPath);
// Reads a version-1 export file into a new plan. Only when the whole file
// was read does the plan become current, with no narratives and no path;
// a failed read leaves everything current as it was. The plan is then saved
// as ImportedPlanFilePath(path), which becomes the current path; a file
// already there is replaced only when the user agrees, otherwise the plan
// stays unsaved. True when the plan was saved.
bool ImportFarmFile(const std::string& path);

}  // namespace Globals
