#pragma once

#include <string>
#include <vector>

namespace Globals {

// What a folder holds, for the windows that browse folders: its subfolders
// and its files matching a pattern such as "*.tv2" ("*" any run of
// characters, "?" one; letter case counts), each by name in name order.
struct FolderListing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// Fails with the file system's error ("Path not found", "Permission
// denied") when the folder cannot be read.
FolderListing ListFolder(const std::string& folder, const std::string& pattern);

}  // namespace Globals
