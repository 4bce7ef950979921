// What HotSync Manager has in place before it calls a conduit: the simulated desktop made
// current for this process, the Palm desktop's registry key pointing at the simulated HotSync
// folder, and then the conduit library loaded.
#pragma once

#include "CommandLine.h"
#include "ConduitLibrary.h"

#include <palmsim/world.h>

#include <memory>

namespace hotsync {

class ConduitSession {
public:
    // Throws HostError(ExitStatus::Library) when the simulated libraries or the conduit are missing
    // or the conduit does not load.
    ConduitSession(const CommandLine& line, const palmsim::World& world);

    ConduitLibrary& Conduit() { return *conduit_; }

private:
    std::unique_ptr<ConduitLibrary> conduit_;
};

// The conduit library's path: --dll, else Slatefeed.dll beside this program.
std::string ConduitLibraryPath(const CommandLine& line);

} // namespace hotsync
