// Reads an existing world's world.ini (the format sim/README.md documents) back into a
// palmsim::World, so that the host can name its users and volumes and use the test library's
// lookups on it. Only what the host needs is read: the core folder, users, slots and volumes;
// injected faults are the simulated libraries' business.
#pragma once

#include <palmsim/world.h>

#include <string_view>

namespace hotsync {

// Fills world.corePath, users, slots and volumes from the text of a world file. Throws
// HostError(kExitWorld) naming the line when a value the host needs does not parse.
void ReadWorldFile(std::string_view text, palmsim::World& world);

// The media type of a world-file value: a four-character code such as "sdig", or a number.
std::optional<uint32_t> ParseMediaType(std::string_view value);

} // namespace hotsync
