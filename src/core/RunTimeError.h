#pragma once

#include <cstdint>
#include <exception>
#include <string>

// A failure as it travels between procedures: an error number, the qualified
// name of the procedure that raised it ("Globals.CompareDates") and a
// description that can be shown to the user.
class RunTimeError : public std::exception {
public:
    RunTimeError(std::uint32_t number, std::string source, std::string description);

    std::uint32_t Number() const noexcept { return m_number; }
    const std::string& Source() const noexcept { return m_source; }
    const std::string& Description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    std::uint32_t m_number;
    std::string m_source;
    std::string m_description;
};

// Error numbers. The program's own failures carry kProgramError; the others
// stand for failures of the runtime and the file system.
namespace ErrorNumber {
inline constexpr std::uint32_t kProgramError = 0x800425E0u;
inline constexpr std::uint32_t kOverflow = 6;
inline constexpr std::uint32_t kOutOfMemory = 7;
inline constexpr std::uint32_t kDivisionByZero = 11;
inline constexpr std::uint32_t kSubscriptOutOfRange = 9;
inline constexpr std::uint32_t kTypeMismatch = 13;
inline constexpr std::uint32_t kBadFileNumber = 52;
inline constexpr std::uint32_t kFileNotFound = 53;
inline constexpr std::uint32_t kInputPastEndOfFile = 62;
inline constexpr std::uint32_t kTooManyFiles = 67;
inline constexpr std::uint32_t kPermissionDenied = 70;
inline constexpr std::uint32_t kPathFileAccessError = 75;
inline constexpr std::uint32_t kPathNotFound = 76;
inline constexpr std::uint32_t kInvalidUseOfNull = 94;
// Failures of the database layer (platform/db).
inline constexpr std::uint32_t kDatabaseEngineError = 3000;
inline constexpr std::uint32_t kTransactionInProgress = 3003;
inline constexpr std::uint32_t kUpdateWithoutAddNewOrEdit = 3020;
inline constexpr std::uint32_t kNoCurrentRecord = 3021;
inline constexpr std::uint32_t kDuplicateValues = 3022;
inline constexpr std::uint32_t kCouldNotFindFile = 3024;
inline constexpr std::uint32_t kDatabaseReadOnly = 3027;
inline constexpr std::uint32_t kNoTransaction = 3034;
inline constexpr std::uint32_t kFileInUse = 3045;
inline constexpr std::uint32_t kCannotOpenDatabase = 3051;
inline constexpr std::uint32_t kTooFewParameters = 3061;
inline constexpr std::uint32_t kTableNotFound = 3078;
inline constexpr std::uint32_t kInvalidName = 3125;
inline constexpr std::uint32_t kRecordIsDeleted = 3167;
inline constexpr std::uint32_t kDatabaseExists = 3204;
inline constexpr std::uint32_t kItemNotFound = 3265;
inline constexpr std::uint32_t kNotADatabase = 3343;
inline constexpr std::uint32_t kObjectInvalid = 3420;
}  // namespace ErrorNumber

// The runtime's own description of a failure number ("Overflow").
std::string RuntimeErrorText(std::uint32_t number);

// Raises a runtime failure (overflow, file not found, ...) with its usual text.
[[noreturn]] void RaiseRuntimeFailure(std::uint32_t number, const std::string& source);

// What a write that found the disk full says, naming the file it could not
// write: "The disk is full; <path> could not be written."
std::string DiskFullText(const std::string& path);

// The description of the exception being handled; call only inside a catch.
std::string CurrentErrorDescription();
