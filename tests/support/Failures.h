#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What a failing call raised. Each helper clears the pending user message
// before the call; a call that does not fail fails the test.
namespace testsupport {

struct Failure {
    std::uint32_t number = 0;
    std::string description;
    std::string userMessage;
};

// The description of the failure.
std::string FailureOf(const std::function<void()>& call);
// The same for a refusal, whose description is also the message the user
// sees.
std::string RefusalOf(const std::function<void()>& call);
// The message left pending for the user.
std::string MessageOf(const std::function<void()>& call);
// Number, description and pending message.
Failure FullFailureOf(const std::function<void()>& call);

}  // namespace testsupport
