/*
 * Maps error numbers to user-facing text and carries failures as RunTimeError exceptions.
 * RaiseRuntimeFailure pairs a number with RuntimeErrorText's message and throws it.
 * CurrentErrorDescription, called from a catch block, rethrows the exception in flight and reduces
 * any exception type to one description string. DiskFullText only builds a message and raises
 * nothing.
 */
#include "RunTimeError.h"

#include <new>
#include <stdexcept>

RunTimeError::RunTimeError(std::uint32_t number, std::string source, std::string description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)) {}

// Numbers not listed here, kProgramError among them, fall to the default text.
std::string RuntimeErrorText(std::uint32_t number) {
    using namespace ErrorNumber;
    switch (number) {
        case kOverflow:
            return "Overflow";
        case kDivisionByZero:
            return "Division by zero";
        case kOutOfMemory:
            return "Out of memory";
        case kSubscriptOutOfRange:
            return "Subscript out of range";
        case kTypeMismatch:
            return "Type mismatch";
        case kBadFileNumber:
            return "Bad file name or number";
        case kFileNotFound:
            return "File not found";
        case kInputPastEndOfFile:
            return "Input past end of file";
        case kTooManyFiles:
            return "Too many files";
        case kPermissionDenied:
            return "Permission denied";
        case kPathFileAccessError:
            return "Path/File access error";
        case kPathNotFound:
            return "Path not found";
        case kInvalidUseOfNull:
            return "Invalid use of Null";
        case kDatabaseEngineError:
            return "The database engine reported an error.";
        case kTransactionInProgress:
            return "Could not start a transaction; one is already in progress.";
        case kUpdateWithoutAddNewOrEdit:
            return "Update or CancelUpdate without AddNew or Edit.";
        case kNoCurrentRecord:
            return "No current record.";
        case kDuplicateValues:
            return "The changes were not made because they would create duplicate values in an index or primary key.";
        case kCouldNotFindFile:
            return "Could not find file.";
        case kDatabaseReadOnly:
            return "Cannot update. Database or object is read-only.";
        case kNoTransaction:
            return "Commit or rollback without a transaction in progress.";
        case kFileInUse:
            return "Could not use the file; it is in use by another program.";
        case kCannotOpenDatabase:
            return "Cannot open the database file.";
        case kTooFewParameters:
            return "Too few parameters.";
        case kTableNotFound:
            return "Cannot find the input table or query.";
        case kInvalidName:
            return "Not a valid name.";
        case kRecordIsDeleted:
            return "Record is deleted.";
        case kDatabaseExists:
            return "Database already exists.";
        case kItemNotFound:
            return "Item not found in this collection.";
        case kNotADatabase:
            return "The file is not a database file of this program.";
        case kObjectInvalid:
            return "Object invalid or no longer set.";
        default:
            return "Application-defined or object-defined error";
    }
}

// Example: "/tmp/a.til" gives "The disk is full; /tmp/a.til could not be written."; the path is
// inserted as given, without quoting.
std::string DiskFullText(const std::string& path) { return "The disk is full; " + path + " could not be written."; }

void RaiseRuntimeFailure(std::uint32_t number, const std::string& source) {
    // Every case of RuntimeErrorText returns a non-empty text, so exceptions thrown here never
    // carry an empty description.
    throw RunTimeError(number, source, RuntimeErrorText(number));
}

std::string CurrentErrorDescription() {
    // Every failure names a reason: one raised without a description of its
    // own reads as the runtime's text for its number.
    try {
        // Rethrowing the current exception lets the typed handlers below sort it; with no
        // exception being handled, this rethrow calls std::terminate.
        throw;
    } catch (const RunTimeError& e) {
        return e.Description().empty() ? RuntimeErrorText(e.Number()) : e.Description();
    } catch (const std::bad_alloc&) {
        return RuntimeErrorText(ErrorNumber::kOutOfMemory);
    } catch (const std::out_of_range&) {
        return RuntimeErrorText(ErrorNumber::kSubscriptOutOfRange);
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // An empty what() reads as "Unknown error", the same text given to a thrown object that is
        // not a std::exception.
        return what.empty() ? std::string("Unknown error") : what;
    } catch (...) {
        return "Unknown error";
    }
}
