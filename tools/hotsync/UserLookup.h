// HotSync users of a world, found the way a person names them: by name or by ID.
#pragma once

#include <palmsim/world.h>

#include <string>

namespace hotsync {

// The user whose name (ignoring case) or decimal ID is nameOrId. Throws
// HostError(ExitStatus::World) listing the world's users when there is none.
const palmsim::User& FindUser(const palmsim::World& world, const std::string& nameOrId);

// "John Smith (ID 1001)".
std::string UserLabel(const palmsim::User& user);

} // namespace hotsync
