/*
 * Runs a call that is expected to throw RunTimeError and reports what it raised. Each helper first
 * clears the log's pending user message, so only the call's own message is read. A call that
 * returns normally records a test failure and yields an empty result.
 */
#include "Failures.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <gtest/gtest.h>

using Globals::g_logFile;

namespace testsupport {

std::string FailureOf(const std::function<void()>& call) {
    g_logFile.ResetUserMessage();
    try {
        call();
    } catch (const RunTimeError& e) {
        return e.Description();
    }
    ADD_FAILURE() << "no failure";
    return {};
}

std::string RefusalOf(const std::function<void()>& call) {
    g_logFile.ResetUserMessage();
    try {
        call();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(g_logFile.UserMessage(), e.Description()) << "the refusal is what the user sees";
        return e.Description();
    }
    ADD_FAILURE() << "no failure";
    return {};
}

std::string MessageOf(const std::function<void()>& call) {
    g_logFile.ResetUserMessage();
    // A different exception type is caught here as well and recorded as a failure, so the pending
    // message is returned in every case.
    EXPECT_THROW(call(), RunTimeError);
    return g_logFile.UserMessage();
}

Failure FullFailureOf(const std::function<void()>& call) {
    g_logFile.ResetUserMessage();
    Failure failure;
    try {
        call();
        ADD_FAILURE() << "the call did not fail";
    } catch (const RunTimeError& e) {
        failure.number = e.Number();
        failure.description = e.Description();
        failure.userMessage = g_logFile.UserMessage();
    }
    return failure;
}

}  // namespace testsupport
