#include "RunTimeError.h"

#include <new>
#include <stdexcept>

RunTimeError::RunTimeError(std::uint32_t number, std::string source, std::string description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)) {}

std::string RuntimeErrorText(std::uint32_t number) {
    using namespace ErrorNumber;
    switch (number) {
    case kOverflow: return "Overflow";
    case kOutOfMemory: return "Out of memory";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kTypeMismatch: return "Type mismatch";
    case kBadFileNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kInputPastEndOfFile: return "Input past end of file";
    case kTooManyFiles: return "Too many files";
    case kPermissionDenied: return "Permission denied";
    case kPathFileAccessError: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    default: return "Application-defined or object-defined error";
    }
}

void RaiseRuntimeFailure(std::uint32_t number, const std::string& source) {
    throw RunTimeError(number, source, RuntimeErrorText(number));
}

std::string CurrentErrorDescription() {
    try {
        throw;
    } catch (const RunTimeError& e) {
        return e.Description();
    } catch (const std::bad_alloc&) {
        return RuntimeErrorText(ErrorNumber::kOutOfMemory);
    } catch (const std::out_of_range&) {
        return RuntimeErrorText(ErrorNumber::kSubscriptOutOfRange);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}
