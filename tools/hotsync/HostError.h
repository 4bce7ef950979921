// How the host ends: a failure carries the message shown to the person and the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace hotsync {

// Exit statuses, so that scripts can tell a typing slip from a missing world or a broken DLL.
enum class ExitStatus : int {
    Ok = 0,
    Usage = 1,         // the command line is wrong
    World = 2,         // no world, or no such user in it
    Library = 3,       // Slatefeed.dll or the simulated desktop libraries are missing or broken
    ConduitFailed = 4, // the conduit answered a failure code
    HostFailed = 5,    // this host could not do its own part (a file it could not write)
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
