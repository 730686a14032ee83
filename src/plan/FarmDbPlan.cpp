/*
 * Moves the current plan between the older farm database and memory. Loading builds the full plan
 * and its narratives first and makes them current only afterwards. Saving writes the plan inside
 * one database transaction. Closing saves first and then drops the database, and making a new file
 * copies the blank template into place before reopening it. A scope object shows and closes the
 * registered wait window around loading and saving.
 */
#include "FarmDbPlan.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Narrative.h"
#include "platform/db/Transaction.h"
#include "refdata/FarmDbFile.h"
#include "refdata/FarmDbState.h"

#include <filesystem>

using Globals::g_logFile;

namespace {

// A function-local static exists on first use, whichever file calls it first.
Globals::WaitScreenHook& WaitHook() {
    static Globals::WaitScreenHook hook;
    return hook;
}

// Shows the wait window for as long as it lives.
class CWaitScreen {
public:
    explicit CWaitScreen(bool loading) {
        if (WaitHook().show) WaitHook().show(loading);
    }
    // Errors from `close` are swallowed because a destructor that throws while unwinding after a
    // failure ends the program.
    ~CWaitScreen() {
        try {
            if (WaitHook().close) WaitHook().close();
        } catch (...) {
        }
    }
    CWaitScreen(const CWaitScreen&) = delete;
    CWaitScreen& operator=(const CWaitScreen&) = delete;
};

}  // namespace

namespace Globals {

void RegisterWaitScreenHook(WaitScreenHook hook) { WaitHook() = std::move(hook); }

void LoadCurrentPlan(const std::string& farmName, const std::string& planName) {
    try {
        // The wait window stays up for the whole load and closes even when the load throws.
        const CWaitScreen wait(true);
        auto plan = std::make_unique<CPlan>();
        NarrativeList narratives;
        plan->LoadFromFile(farmName, planName, narratives);
        // Reached only when LoadFromFile returned, so a partly read plan never becomes current.
        g_curPlan = std::move(plan);
        g_narratives = std::move(narratives);
    } catch (...) {
        Rethrow("Globals.LoadCurrentPlan",
                "There was an unexpected error while reading " + planName + "from the farm file",
                {"farmName", farmName, "planName", planName});
    }
}

void SavePlan() {
    try {
        db::Database& farmDb = FarmDb::OpenOrFail("Globals.SavePlan", "Cannot save a plan when no farm file is open.");
        if (!g_curPlan) {
            g_logFile.RaiseRunTimeError("Globals.SavePlan", "Cannot save a plan when no current plan is defined.");
        }
        const CWaitScreen wait(false);
        db::Transaction transaction(farmDb);
        g_curPlan->SaveToFile();
        transaction.Commit();
        // Runs only after Commit returns, so a failed save keeps the delete list for the next
        // attempt.
        g_curPlan->GetFarm().DeleteListSaved();
    } catch (...) {
        Rethrow("Globals.SavePlan", "There was an unexpected error while saving the plan to file");
    }
}

void CloseFarmFile() {
    try {
        if (!g_farmDb) return;
        // A database that named no plan has none to take back.
        if (g_curPlan) SavePlan();
        // Skipped when SavePlan throws, so the database then stays open.
        g_farmDb.reset();
    } catch (...) {
        // The failure is logged and shown to the user, then raised again under this procedure's
        // name.
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError("Globals.CloseFarmFile", description);
        g_logFile.SetUserMessage("There was an unexpected error while closing the farm file file: " + description);
        g_logFile.RaiseRunTimeError("Globals.CloseFarmFile", description);
    }
}

void MakeNewFarmFile(const std::string& filePathAndName) {
    try {
        // Copied beside the target and renamed over it, so a failed copy
        // leaves no half-written file.
        const std::filesystem::path target(filePathAndName);
        std::filesystem::path part = target;
        part += ".part";
        try {
            std::filesystem::copy_file(DataFilePath("BlankFarm.tvf"), part,
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::rename(part, target);
        } catch (...) {
            // The error_code overload keeps the cleanup from throwing, so the original failure is
            // the one rethrown.
            std::error_code ec;
            std::filesystem::remove(part, ec);
            throw;
        }
        // The close and reopen happen only once the new file is in place; closing saves the
        // current plan into the previously open file.
        CloseFarmFile();
        OpenFarmFile(filePathAndName);
    } catch (...) {
        Rethrow("Globals.MakeNewFarmFile", "There was a problem making a new Tilvar farm file",
                {"filePathAndName", filePathAndName});
    }
}

}  // namespace Globals
