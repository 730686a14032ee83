#pragma once

#include <string>

namespace testsupport {

// Makes a blank farm database at the path from the SQL files of the
// program's farm-database folder, read in name order as the build reads
// them, then runs the SQL on it.
void CreateFarmFile(const std::string& path, const std::string& sql = "");

}  // namespace testsupport
