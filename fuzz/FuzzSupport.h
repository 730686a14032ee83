#pragma once

#include "core/RunTimeError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What every fuzz target shares: a folder of its own for the run, a silent
// dialog seam, a copy of the build's data folder and the checks that turn a
// broken promise into a crash libFuzzer reports.
namespace fuzz {

// The folder of this run (removed when the run ends) and a path in it.
std::string RunFile(const std::string& name);
// Writes the bytes to the file and returns its path.
std::string WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& path);
std::string_view Bytes(const std::uint8_t* data, std::size_t size);

// The log goes nowhere (it is still written), message boxes are counted and
// questions are answered No; file dialogs choose nothing.
void SilenceLogAndDialogs();
// Copies the build's data folder into the run folder and makes it the data
// folder, so that nothing a target does reaches the build's.
void UseDataCopy();
// Loads what the model computes with from the data copy: preferences, the
// values and manures databases with the lime and HUP tables, and the
// phosphorus-index and erosion tables. The user crops start empty.
void LoadReferenceData();

// Stops the run with the finding.
[[noreturn]] void Finding(const std::string& what);
// A refusal must name its reason: the error and the message for the user.
void RequireReason(const RunTimeError& error);
// Clears the message pending for the user before an action.
void BeginAction();
// One look-up of a reader: a refusal must name its reason.
template <typename Look>
void Ask(Look look) {
    try {
        BeginAction();
        look();
    } catch (const RunTimeError& error) {
        RequireReason(error);
    }
}
// A count a reader gives must lie within the list it filled.
void RequireCount(std::int32_t count, std::size_t size);

// A database file made from the input: input that is a SQLite file is
// written as it is; any other input is run as SQL statements on a copy of the
// template database (statements that fail are skipped; ATTACH, PRAGMA and
// VACUUM are refused and the work is bounded), so that rows, columns and
// tables of every kind reach the reader.
std::string DatabaseFromInput(const std::string& templatePath, std::string_view input, const std::string& name);
// Every row of every table of the database file, in a stable order.
std::string DumpRows(const std::string& path);

}  // namespace fuzz
