// The two ways a run of SlateQueue ends without doing what was asked. Both leave every file as it
// was; the text says why, for the user.
#pragma once

#include <stdexcept>
#include <string>

namespace slatequeue {

// The command line is wrong (exit code 1); the usage text follows the message.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::wstring& message)
        : std::runtime_error("usage"), message(message) {}
    std::wstring message;
};

// The input cannot be queued, or the queue cannot be changed (exit code 2).
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::wstring& message)
        : std::runtime_error("refused"), message(message) {}
    std::wstring message;
};

} // namespace slatequeue
