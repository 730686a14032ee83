#include "FarmDbState.h"

namespace Globals {

std::unique_ptr<db::Database> g_farmDb;

}  // namespace Globals

namespace FarmDb {

void DeleteSoilTest(db::Database& farmDb, const std::string& farmName, const std::string& fieldName, std::int32_t year,
                    const std::string& season) {
    farmDb.Execute(
        "DELETE FROM SoilTestTbl WHERE rowid = (SELECT rowid FROM SoilTestTbl WHERE farmName = :farmName "
        "AND fieldName = :fieldName AND year = :year AND season = :season ORDER BY rowid LIMIT 1)",
        {{"farmName", farmName}, {"fieldName", fieldName}, {"year", year}, {"season", season}});
}

}  // namespace FarmDb
