#pragma once

#include <string>

namespace Globals {

// Copies the file `from` to `to` only when no file exists at `to`: the copy
// creates `to` exclusively, so an existing file is never written over.
// Returns true when the copy was made, false when `to` already existed. A
// missing or unreadable source fails before `to` is created; a copy that
// fails on the way removes the part it wrote.
bool CopyFileIfMissing(const std::string& from, const std::string& to);

}  // namespace Globals
