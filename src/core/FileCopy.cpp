/*
 * Copies a file without ever overwriting the destination: the source is read whole into memory,
 * then the destination is created exclusively and written. Each failure becomes a RunTimeError
 * whose number is chosen from the errno value and whose text names the path.
 */
#include "FileCopy.h"

#include "RunTimeError.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Globals {

namespace {

constexpr const char* kSource = "Globals.CopyFileIfMissing";

[[noreturn]] void RaiseFileError(int error, const std::string& path) {
    std::uint32_t number = ErrorNumber::kPathFileAccessError;
    // ENOENT maps to path-not-found; access, permission and read-only-file-system errors map to
    // permission-denied; any other value, such as EIO, keeps the general access error.
    if (error == ENOENT) number = ErrorNumber::kPathNotFound;
    if (error == EACCES || error == EPERM || error == EROFS) number = ErrorNumber::kPermissionDenied;
    throw RunTimeError(number, kSource, RuntimeErrorText(number) + ": " + path);
}

}  // namespace

bool CopyFileIfMissing(const std::string& from, const std::string& to) {
    std::error_code ec;
    // A folder or a missing path both fail here as file-not-found, before anything is opened.
    if (!std::filesystem::is_regular_file(from, ec)) {
        throw RunTimeError(ErrorNumber::kFileNotFound, kSource,
                           RuntimeErrorText(ErrorNumber::kFileNotFound) + ": " + from);
    }
    std::ifstream in(from, std::ios::binary);
    if (!in) RaiseFileError(errno, from);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() marks a read that failed partway; EIO is passed so the general access error is raised.
    if (in.bad()) RaiseFileError(EIO, from);

    // "x": fails when the file exists, so nothing is ever written over.
    std::FILE* out = std::fopen(to.c_str(), "wbx");
    if (out == nullptr) {
        if (errno == EEXIST) return false;
        RaiseFileError(errno, to);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // errno is saved before fclose can change it, so when the write failed its own error is
    // reported.
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::filesystem::remove(to, ec);
        RaiseFileError(written ? errno : writeError, to);
    }
    return true;
}

}  // namespace Globals
