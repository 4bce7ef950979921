// The simulated desktop a command works on: the folder named by --world or PALMSIM_WORLD, read
// back from its world.ini, and (for commands that load the conduit) made current for the
// simulated libraries.
#pragma once

#include "CommandLine.h"

#include <palmsim/world.h>

#include <memory>
#include <string>

namespace hotsync {

// The full Windows path of the selected world folder. Throws HostError(ExitStatus::World) when
// neither
// --world nor PALMSIM_WORLD names one.
std::string SelectedWorldFolder(const CommandLine& line);

// The world in that folder, read from its world.ini. Throws HostError(ExitStatus::World) when the
// folder or its world.ini is missing, or the file does not parse.
std::unique_ptr<palmsim::World> OpenWorld(const std::string& folder);

} // namespace hotsync
