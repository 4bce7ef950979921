// The failures that travel inside the conduit as exceptions. Every export catches them and turns
// them into its result code; none of them leaves the library.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A general failure with a message for whoever debugs it; exports answer their failure code.
class ConduitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure that carries a Palm result code; OpenConduit answers the code itself.
class EPalmSyncError : public ConduitError {
public:
    EPalmSyncError(int32_t code, const std::string& message) : ConduitError(message), code(code) {}
    int32_t code;
};

// A silent abort: whoever raised it has already told the user (or nothing needs telling).
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};
