#pragma once

#include "core/TextFormat.h"
#include "platform/db/Database.h"

#include <string>
#include <string_view>

// The saved queries of a tracking database (".tvk"), defined by the program
// and shared by the tracking export of Tilvar3 and by Corvane.
//
// Updatable, every row of their table in row order: FarmQry, PlannerQry,
// OperatorQry, ClientQry, PlanQry, PlanReasonQry, TractQry, PlannedTractQry,
// ConfinedAnimalQry.
// Read only, for one plan (:prmPlanId): AcreQry (the plan's acreage totals
// over its planned tracts, one row, 0 without tracts), OperatorAndFarmQry,
// ReasonsForPlanQry, TractAndPlannedTractQry, AnimalsInPlanQry.
// Updatable, for one plan (:prmPlanId): PlanByIdQry, ReasonsOfPlanQry,
// PlannedTractsOfPlanQry, AnimalsOfPlanQry, TractByIdQry (:prmTractId).
// Updatable, PlanTbl rows with the given dates (:prmPlanDate, :prmExpDate),
// each with the farm name of its client as clientFarmName: PlanCopiesQry.
const db::QueryRegistry& TrackingQueries();

namespace Tracking {

// The blank tracking database of the data folder.
inline constexpr const char* kTemplateFileName = "BlankTrack.tvk";

// Tables every tracking database holds.
inline constexpr const char* kTables[] = {"FarmTbl",           "PlannerTbl",    "OperatorTbl", "ClientTbl",
                                          "PlanTbl",           "PlanReasonTbl", "TractTbl",    "PlannedTractTbl",
                                          "ConfinedAnimalTbl", "IntegratorTbl"};

// Dates are kept as yyyy-mm-dd text.
std::string DateToDbText(const TextFormat::CalendarDate& date);
// A date column's value; anything but a yyyy-mm-dd date fails with "Type mismatch".
TextFormat::CalendarDate DbTextToDate(std::string_view text);

}  // namespace Tracking
