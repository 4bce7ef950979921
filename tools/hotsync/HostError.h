// How the host ends: a failure carries the message shown to the person and the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace hotsync {

// Exit statuses, so that scripts can tell a typing slip from a missing world or a broken DLL.
enum ExitStatus : int {
    kExitOk = 0,
    kExitUsage = 1,   // the command line is wrong
    kExitWorld = 2,   // no world, or no such user in it
    kExitLibrary = 3, // Slatefeed.dll or the simulated desktop libraries are missing or broken
    kExitConduitFailed = 4, // the conduit answered a failure code
    kExitHostFailed = 5,    // this host could not do its own part (a file it could not write)
};

class HostError : public std::runtime_error {
public:
    HostError(ExitStatus status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    ExitStatus Status() const { return status_; }

private:
    ExitStatus status_;
};

} // namespace hotsync
