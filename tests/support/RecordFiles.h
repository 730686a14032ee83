#pragma once

#include "core/TextFiles.h"
#include "support/TestSupport.h"

#include <functional>
#include <string>
#include <vector>

// Records of the plan file written to and read from files of their own.
namespace testsupport {

// Writes the file through write and puts it in place.
void WriteTextFile(const std::string& path, const std::function<void(Globals::FileNumber)>& write);
// Reads the file through read; the file is closed also when read fails.
void ReadTextFile(const std::string& path, const std::function<void(Globals::FileNumber)>& read);

// The object's record alone in a file; returns the path.
template <class T>
std::string SaveRecord(const T& object, const std::string& path) {
    WriteTextFile(path, [&](Globals::FileNumber fileNo) { object.SaveToText(fileNo); });
    return path;
}

template <class T>
void LoadRecord(T& object, const std::string& path) {
    ReadTextFile(path, [&](Globals::FileNumber fileNo) { object.LoadFromText(fileNo); });
}

// The lines of the object's record as written.
template <class T>
std::vector<std::string> RecordLines(const T& object, const std::string& path) {
    return ReadCrlfLines(SaveRecord(object, path));
}

// Reads the object's record from the lines, written to the file first.
template <class T>
void LoadRecordLines(T& object, const std::string& path, const std::vector<std::string>& lines) {
    WriteCrlfLines(path, lines);
    LoadRecord(object, path);
}

}  // namespace testsupport
