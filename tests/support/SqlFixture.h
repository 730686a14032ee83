#pragma once

#include <string>

namespace testsupport {

// Creates an SQLite file holding what the SQL script makes.
void CreateSqliteDb(const std::string& path, const std::string& sql);
// Runs SQL on an existing SQLite file.
void ExecSql(const std::string& path, const std::string& sql);

}  // namespace testsupport
