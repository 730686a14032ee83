#pragma once

#include <string>

// Checks on plans read from outside input, shared by the plan-file and the
// version-1 import targets.
namespace fuzz {

// Gives the program a current plan, narratives and path of its own, to be
// compared with what a refused file leaves.
void SetSentinelPlan();
// A refused file left the sentinel plan, narratives, path and user crops.
void RequireSentinelPlan(const char* after);
// The current plan, read from outside input, is saved, opened again from
// that save and recalculated; a save that does not open again is a finding,
// and so is a plan opened from a plan file that does not save as that file.
void SaveReopenRecalculate();

}  // namespace fuzz
