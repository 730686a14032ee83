/*
 * Lists one folder without descending into it: every subfolder is taken, while regular files are
 * taken only when their names match the pattern through the recursive Matches. Both lists are
 * sorted by std::string order before return. A folder that cannot be opened, or an error while
 * stepping through it, becomes a RunTimeError.
 */
#include "FolderListing.h"

#include "RunTimeError.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Globals {

namespace {

bool Matches(std::string_view name, std::string_view pattern) {
    // An exhausted pattern matches only an exhausted name. "*" tries every split from empty to the
    // whole rest: "a*c" against "abc" fails at skip 0 ("bc" vs "c") and matches at skip 1.
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(name.substr(skip), pattern.substr(1))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' && pattern.front() != name.front()) return false;
    return Matches(name.substr(1), pattern.substr(1));
}

[[noreturn]] void RaiseFolderError(const std::error_code& ec, const std::string& folder) {
    std::uint32_t number = ErrorNumber::kPathFileAccessError;
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
        number = ErrorNumber::kPathNotFound;
    } else if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
        number = ErrorNumber::kPermissionDenied;
    }
    throw RunTimeError(number, "Globals.ListFolder", RuntimeErrorText(number) + ": " + folder);
}

}  // namespace

FolderListing ListFolder(const std::string& folder, const std::string& pattern) {
    namespace fs = std::filesystem;
    FolderListing listing;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) RaiseFolderError(ec, folder);
    // increment(ec) ends the loop on an error; the check after the loop raises it, so a listing
    // cut short is never returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        // An error finding an entry's type makes both tests false, so that entry is left out of
        // both lists.
        if (it->is_directory(typeError)) {
            listing.folders.push_back(name);
        } else if (it->is_regular_file(typeError) && Matches(name, pattern)) {
            listing.files.push_back(name);
        }
    }
    if (ec) RaiseFolderError(ec, folder);
    std::sort(listing.folders.begin(), listing.folders.end());
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

}  // namespace Globals
