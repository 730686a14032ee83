/*
 * Writes the run's log file, keeps one pending message for the user, and supplies the two error
 * traps built on them. A failing procedure's catch block calls Rethrow, which reaches HandleError
 * with re-raise. Each enclosing trap then writes its own block of lines, while SetUserMessage
 * keeps only the first, innermost message, so the user sees the deepest cause. A user-action
 * handler ends the chain with ReportAndPop, which logs without re-raising, then shows and clears
 * that message. Writing does nothing while no log is open; the pending message works either way.
 */
#include "LogFile.h"

#include "RunTimeError.h"
#include "SharedState.h"
#include "UserDialogs.h"

#include <cerrno>
#include <cmath>

// NaN and the infinities get fixed words before they reach the number formatter.
std::string LogValue::DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return TextFormat::NumberToText(value);
}

CLogFile::~CLogFile() { CloseLogFile(); }

void CLogFile::OpenLogFile(const std::string& fileName) {
    if (m_isOpen) return;
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) {
        const int err = errno;
        // Only a missing path and a denied permission get their own numbers; every other errno
        // becomes the general file access error.
        const std::uint32_t number = err == ENOENT   ? ErrorNumber::kPathNotFound
                                     : err == EACCES ? ErrorNumber::kPermissionDenied
                                                     : ErrorNumber::kPathFileAccessError;
        RaiseRuntimeFailure(number, "CLogFile.OpenLogFile");
    }
    m_file = f;
    m_isOpen = true;
    m_fileName = fileName;
}

void CLogFile::CloseLogFile() {
    if (!m_isOpen) return;
    std::fclose(m_file);
    m_file = nullptr;
    m_isOpen = false;
    m_fileName.clear();
}

void CLogFile::WriteRawLine(std::string_view line) {
    if (!m_isOpen) return;
    std::fwrite(line.data(), 1, line.size(), m_file);
    // Each line ends in CR LF and is flushed at once, so lines reach the file as they are logged
    // rather than when it closes.
    std::fwrite("\r\n", 1, 2, m_file);
    std::fflush(m_file);
}

void CLogFile::LogMsg(std::string_view text) {
    if (!m_isOpen) return;
    std::string line = TextFormat::TimeOfDayText();
    line += ": ";
    line += text;
    WriteRawLine(line);
}

void CLogFile::RaiseRunTimeError(std::string_view source, std::string_view description) {
    // Only the first description of a chain becomes pending; raises from enclosing traps leave it
    // as it is.
    if (!m_messagePending) {
        m_userMessage = description;
        m_messagePending = true;
    }
    throw RunTimeError(ErrorNumber::kProgramError, std::string(source), std::string(description));
}

void CLogFile::WritePairs(LogPairs pairs) {
    if (!m_isOpen) return;
    const LogValue* items = pairs.begin();
    // Stepping by two while requiring i + 1 in range drops an odd last item: five items write
    // pairs 0-1 and 2-3 only.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        WriteRawLine(items[i].Text() + " = " + items[i + 1].Text());
    }
}

void CLogFile::LogRunTimeError(std::string_view procName, std::string_view description, LogPairs pairs) {
    if (!m_isOpen) return;
    WriteRawLine(std::string(66, '-'));
    WriteRawLine(std::string(procName) + " error = " + std::string(description));
    WritePairs(pairs);
}

void CLogFile::PopUserMessage(std::string_view procName, bool critical) {
    // With nothing pending, the generic text stands in, so a dialog is shown in every case.
    if (!m_messagePending) m_userMessage = "An internal error occurred.";
    UserDialogs::Current().ShowMessage(m_userMessage, critical ? "Critical Error" : "Error",
                                       critical ? MsgIcon::Critical : MsgIcon::Exclamation);
    LogMsg(std::string(64, '-'));
    LogMsg(std::string(procName) + ": Pop Message = " + m_userMessage);
    ResetUserMessage();
}

void CLogFile::ResetUserMessage() {
    m_userMessage.clear();
    m_messagePending = false;
}

void CLogFile::SetUserMessage(std::string_view message) {
    if (m_messagePending) return;
    m_userMessage = message;
    m_messagePending = true;
}

void CLogFile::HandleError(std::string_view procName, std::string_view description, std::string_view userText,
                           bool reraise, LogPairs pairs) {
    LogRunTimeError(procName, description);
    // The user text prefixes the description, as "Failed initializing memory log: " before the
    // inner description; SetUserMessage ignores it when an inner trap already set a message.
    SetUserMessage(std::string(userText) + ": " + std::string(description));
    WritePairs(pairs);
    if (reraise) RaiseRunTimeError(procName, description);
}

void Rethrow(std::string_view procName, std::string_view userText, LogPairs pairs) {
    Globals::g_logFile.HandleError(procName, CurrentErrorDescription(), userText, true, pairs);
    throw RunTimeError(ErrorNumber::kProgramError, std::string(procName), "");  // not reached
}

void ReportAndPop(std::string_view procName, std::string_view userText, bool critical, LogPairs pairs) {
    // Without re-raise, the failure ends at this handler and its pending message is popped right
    // away.
    Globals::g_logFile.HandleError(procName, CurrentErrorDescription(), userText, false, pairs);
    Globals::g_logFile.PopUserMessage(procName, critical);
}
