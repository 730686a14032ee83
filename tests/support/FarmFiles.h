#pragma once

#include <string>

namespace testsupport {

// Makes a farm database at the path with the tables of fields, crops,
// soils, soil tests, buffers, applications and notes, storages, animal
// groups, manure tests and biosolids, and a plan table that holds the plans'
// time spans, then runs the SQL on it.
void CreateFarmFile(const std::string& path, const std::string& sql = "");

}  // namespace testsupport
