#pragma once

#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Globals {

// The older farm database a plan was imported from; none while no farm file
// is open.
extern std::unique_ptr<db::Database> g_farmDb;

}  // namespace Globals

// The rows of the older farm database that the model changes.
namespace FarmDb {

// Deletes the first SoilTestTbl row of the farm, field and date; none is no
// error.
void DeleteSoilTest(db::Database& farmDb, const std::string& farmName, const std::string& fieldName, std::int32_t year,
                    const std::string& season);

}  // namespace FarmDb
