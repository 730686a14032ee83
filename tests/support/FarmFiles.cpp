#include "FarmFiles.h"

#include "SqlFixture.h"

#include <fstream>
#include <sstream>

namespace testsupport {

void CreateFarmFile(const std::string& path, const std::string& sql) {
    std::ifstream in(TILVAR_FARMDB_OBJECTS_SQL);
    std::stringstream schema;
    schema << in.rdbuf();
    CreateSqliteDb(path, schema.str() +
                             "CREATE TABLE IF NOT EXISTS PlanTbl (farmName TEXT, planName TEXT, startYear INTEGER, "
                             "startSeason TEXT, lastYear INTEGER, lastSeason TEXT, historyStartYear INTEGER, "
                             "historyStartSeason TEXT);" +
                             sql);
}

}  // namespace testsupport
