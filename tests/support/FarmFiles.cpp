/*
 * Builds a blank farm database from the schema scripts in the build's farm-database SQL folder,
 * then runs any extra SQL on it.
 */
#include "FarmFiles.h"

#include "SqlFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace testsupport {

void CreateFarmFile(const std::string& path, const std::string& sql) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TILVAR_FARMDB_SQL_DIR)) {
        if (entry.path().extension() == ".sql") files.push_back(entry.path());
    }
    // directory_iterator gives no set order, so the files are sorted to run the scripts by name.
    std::sort(files.begin(), files.end());
    std::stringstream schema;
    // The newline after each file keeps a file's last statement from running into the next file's
    // first.
    for (const auto& file : files) schema << std::ifstream(file).rdbuf() << "\n";
    CreateSqliteDb(path, schema.str() + sql);
}

}  // namespace testsupport
