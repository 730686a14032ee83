#pragma once

#include <functional>
#include <string>

// Globals: the current plan and the older farm database (".tvf"): importing
// the last-edited plan, saving the current plan into the open file, closing
// the file and making a new one from the blank template. Opening and
// converting the file are refdata/FarmDbFile.h.
namespace Globals {

// Reads the farm's plan from the open farm database into a new plan, with
// new narratives. Both become current only when the whole plan was read; a
// failure leaves the current plan and narratives as they were.
void LoadCurrentPlan(const std::string& farmName, const std::string& planName);
// Writes the current plan into the open farm database in one transaction:
// a failure leaves the file as it was, and the farm's delete list is emptied
// only once the changes are committed.
void SavePlan();
// With a farm database open: saves the current plan into it, then closes it.
// With none open: nothing.
void CloseFarmFile();
// Copies the blank template "BlankFarm.tvf" of the data folder to the path,
// closes the open farm database (saving the current plan into it) and opens
// the new file.
void MakeNewFarmFile(const std::string& filePathAndName);

// The small window shown while a plan is read from or written to the farm
// database: `show` is called with true for loading, false for saving, before
// the work starts; `close` when it ends, also after a failure. The main
// window registers it; without one nothing is shown.
struct WaitScreenHook {
    std::function<void(bool loading)> show;
    std::function<void()> close;
};
void RegisterWaitScreenHook(WaitScreenHook hook);

}  // namespace Globals
