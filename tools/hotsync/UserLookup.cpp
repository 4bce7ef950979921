/*
 * Resolves what a person typed to a user of the loaded world, and formats users for messages.
 * FindUser returns a reference into world.users, so it is valid only while the world lives and
 * that vector is not changed.
 */
#include "UserLookup.h"

#include "CommandLine.h"
#include "HostError.h"

#include <windows.h>

namespace hotsync {

const palmsim::User& FindUser(const palmsim::World& world, const std::string& nameOrId) {
    const std::optional<uint32_t> id = ParseNumber(nameOrId);
    for (const palmsim::User& user : world.users) {
        // The first user matching by name or ID wins, in list order.
        if (lstrcmpiA(user.name.c_str(), nameOrId.c_str()) == 0 || (id && user.id == *id)) {
            return user;
        }
    }
    std::string known;
    for (const palmsim::User& user : world.users) {
        known += (known.empty() ? "" : ", ") + UserLabel(user);
    }
    throw HostError(ExitStatus::World,
                    "no user \"" + nameOrId + "\" in the world at " + world.Folder() +
                        (known.empty() ? " (it has no users)" : "; its users: " + known));
}

std::string UserLabel(const palmsim::User& user) {
    return user.name + " (ID " + std::to_string(user.id) + ")";
}

} // namespace hotsync
