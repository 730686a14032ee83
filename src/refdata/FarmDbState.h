#pragma once

#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Globals {

// The older farm database a plan was imported from; none while no farm file
// is open.
extern std::unique_ptr<db::Database> g_farmDb;

}  // namespace Globals

// The rows of the older farm database that the model changes.
namespace FarmDb {

// The open farm database; without one, fails from `source` with the message.
db::Database& OpenOrFail(const char* source, const std::string& message);

// A whole number of a 16-bit column; a value outside 16 bits fails with
// "Overflow".
std::int16_t AsInteger(const db::Value& value);

// Deletes the first SoilTestTbl row of the farm, field and date; none is no
// error.
void DeleteSoilTest(db::Database& farmDb, const std::string& farmName, const std::string& fieldName, std::int32_t year,
                    const std::string& season);

// Format 3 to 4: the first FieldTbl row of the farm, field and tract takes
// the name "<tract>+<field>"; the rows that other tables of the file hold for
// that field follow it.
void RenameFieldForVersion4(db::Database& farmDb, const std::string& farmName, const std::string& fieldName,
                            const std::string& tractName);

// Deletes the rows below the plan's PlanTbl row that the plan's save does
// not write in place: its storages' plan rows and its field groups, which it
// writes anew, and the plan rows of fields it no longer holds (those whose
// names are not among `fieldNames`), with their crops, applications and
// notes. The rows of the fields it holds, and the rows of the farm (tracts,
// fields, storages, biosolids), stay.
void RemovePlanRows(db::Database& farmDb, const std::string& farmName, const std::string& planName,
                    const std::vector<std::string>& fieldNames);

}  // namespace FarmDb
