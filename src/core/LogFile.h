#pragma once

#include "TextFormat.h"

#include <concepts>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// A value of a name/value pair, held in its text form.
class LogValue {
public:
    LogValue(const char* text) : m_text(text ? text : "") {}
    LogValue(std::string text) : m_text(std::move(text)) {}
    LogValue(std::string_view text) : m_text(text) {}
    LogValue(bool value) : m_text(TextFormat::BoolToText(value)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) LogValue(T value) : m_text(std::to_string(value)) {}
    template <std::floating_point T>
    LogValue(T value) : m_text(DoubleText(static_cast<double>(value))) {}
    LogValue(const TextFormat::CalendarDate& date) : m_text(TextFormat::DateToText(date)) {}

    const std::string& Text() const { return m_text; }

private:
    // Never fails, so that an error handler can always log its values.
    static std::string DoubleText(double value);

    std::string m_text;
};

// Alternating names and values; an odd last item is not written.
using LogPairs = std::initializer_list<LogValue>;

// The run's log file and the message pending for the user.
class CLogFile {
public:
    CLogFile() = default;
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Opens (empties) the log; does nothing when a log is already open.
    // A file that cannot be opened fails to the caller.
    void OpenLogFile(const std::string& fileName);
    void CloseLogFile();
    bool IsOpen() const { return m_isOpen; }
    void LogMsg(std::string_view text);
    const std::string& GetFileName() const { return m_fileName; }

    // Makes the description pending (when nothing is) and raises it as the
    // program's own failure from `source`.
    [[noreturn]] void RaiseRunTimeError(std::string_view source, std::string_view description);
    void LogRunTimeError(std::string_view procName, std::string_view description, LogPairs pairs = {});
    // Shows the pending message (or "An internal error occurred."), logs and
    // clears it.
    void PopUserMessage(std::string_view procName, bool critical);
    void ResetUserMessage();
    void SetUserMessage(std::string_view message);
    // Every user action begins here, so that a message left pending by an
    // earlier action is never shown for this one.
    void BeginUserAction() { ResetUserMessage(); }
    // The error trap's one call: logs the block, keeps the first message for
    // the user and, with `reraise`, raises again from `procName`.
    void HandleError(std::string_view procName, std::string_view description, std::string_view userText, bool reraise,
                     LogPairs pairs = {});

    bool IsMessagePending() const { return m_messagePending; }
    const std::string& UserMessage() const { return m_userMessage; }

private:
    void WriteRawLine(std::string_view line);
    void WritePairs(LogPairs pairs);

    std::FILE* m_file = nullptr;
    bool m_isOpen = false;
    std::string m_fileName;
    std::string m_userMessage;
    bool m_messagePending = false;
};

// The error trap of a procedure called by others: inside a catch block,
// hands the failure being handled to the log's HandleError with re-raise.
[[noreturn]] void Rethrow(std::string_view procName, std::string_view userText, LogPairs pairs = {});

// The error trap of a user-action handler: inside a catch block, logs the
// failure without re-raising and shows the pending message.
void ReportAndPop(std::string_view procName, std::string_view userText, bool critical, LogPairs pairs = {});
