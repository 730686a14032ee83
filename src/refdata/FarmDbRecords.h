#pragma once

#include "core/LogFile.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Shared steps of the objects that read and write their rows of the farm
// database.
namespace FarmDb {

// The open farm database; none while no farm file is open.
db::Database* Current();
// The same; none fails from `source` with the text.
db::Database& CurrentOrFail(const char* source, const std::string& missingText);

// A row's text column, empty where it holds no value; a flag column, False
// where it holds none.
std::string Text(const db::Recordset& rs, const char* column);
bool Flag(const db::Recordset& rs, const char* column);
// Moves to the first row of the set and edits it, or adds one when it has none.
void EditFirstOrAddNew(db::Recordset& rs);

// The error path of a farm-database reader or writer that logs, tells and
// raises: inside a catch block, logs the failure with the pairs, keeps the
// sentence followed by ": " and the failure's text for the user (when no
// message is pending) and raises the failure's text again from procName.
[[noreturn]] void RethrowLogged(std::string_view procName, std::string_view userText, LogPairs pairs = {});
// The same, keeping the sentence alone for the user.
[[noreturn]] void RethrowLoggedSentence(std::string_view procName, std::string_view userText, LogPairs pairs = {});

// True when the file has the table with all the columns: older files may
// lack what later formats added.
bool HasColumns(const db::Database& farmDb, const char* table, std::initializer_list<const char*> columns);

// Deletes the rows that belong to a farm's plan below its plan row: the
// plan's field rows with the crops, applications and application notes of
// the plan, and the plan's manure-storage rows. The fields, soils, soil
// tests, buffers, storages, animal groups, manure tests and biosolids of the
// farm, which every plan of it shares, stay.
void DeletePlanRows(db::Database& farmDb, const std::string& farmName, const std::string& planName);

// Deletes one field's rows in one plan: its plan row, with the crops,
// applications and application notes of the plan.
void DeleteFieldPlanRows(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                         const std::string& planName);

// Deletes the crops of one field in one plan.
void DeleteFieldPlanCrops(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                          const std::string& planName);

// Deletes the applications, with their notes, of one field in one plan in
// the seasons from `firstSeason` to `lastSeason`, each counted as year x 4 +
// season index (Globals::ConvertYearAndSeasonToNumSeasons). Rows of other
// seasons, and rows whose season is no season name, stay.
void DeleteFieldPlanApps(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                         const std::string& planName, std::int32_t firstSeason, std::int32_t lastSeason);

// Deletes every row of one field of a farm: its own row, its soils, soil
// tests and buffers, and its rows in every plan with their crops,
// applications and application notes.
void DeleteFieldRows(db::Database& farmDb, const std::string& farmName, const std::string& fieldName);

// The names of the manure storages that a farm's plan uses (its
// PlanManureTbl rows).
std::vector<std::string> PlanManureStoreNames(db::Database& farmDb, const std::string& farmName,
                                              const std::string& planName);

// Deletes those of the farm's named manure storages that no plan uses any
// more, with their animal groups and manure tests. Other storages stay.
void DeleteUnusedManureStores(db::Database& farmDb, const std::string& farmName,
                              const std::vector<std::string>& storageNames);

}  // namespace FarmDb
