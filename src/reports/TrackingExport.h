#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPlan;

// The tracking export: the tracking data of one plan, or of many plan files,
// written into one tracking database (".tvk").
namespace TrackingExport {

// Writes the plan's farm, planner, operator, client, plan, plan reasons,
// tracts with their planned acreages, confined animals and integrator into
// the existing tracking file at the path, then recomputes the acreage totals
// of every plan of the file. The plan's rows are written in one transaction:
// a failure leaves none of them. The plan is only read.
void DumpTrackingData(const CPlan& plan, const std::string& path);

// The plan types of a plan-type text, split at every "-": "A--B" gives "A",
// "", "B"; a "-" at the end adds nothing; "" gives none.
void ConvertPlanTypeStringToList(const std::string& planType, std::vector<std::string>& list, std::int32_t& count);

// Copies the blank tracking database of the data folder to the path when no
// file exists there; an existing file is never written over.
void CopyTemplateIfMissing(const std::string& path);

// The number of "|" of the progress bar after `filesExported` of
// `numFilesToExport` files: 42 for a finished run, none without files.
std::int32_t ProgressBarLength(std::int32_t filesExported, std::int32_t numFilesToExport);

// Exports each plan file, in order, into the tracking file (created from the
// template first when missing). Each file is read into a new plan of its
// own, which is exported and dropped; the current plan, the narratives and
// the path are never touched. A failure ends the run at that file. `progress` is
// called after each file with the number exported and the total;
// `processing` follows the file being read or exported.
void ExportPlanFiles(const std::vector<std::string>& planFiles, const std::string& trackingFile,
                     const std::function<void(std::int32_t exported, std::int32_t total)>& progress,
                     std::string* processing = nullptr);

}  // namespace TrackingExport
