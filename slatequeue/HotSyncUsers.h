// The HotSync users of this PC, found as the conduit finds them: the registry's HotSync Manager
// path, Palm's user-data library and Conduit Manager's core folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace slatequeue {

struct HotSyncUser {
    uint32_t id = 0;
    std::string name;   // the HotSync name, ANSI
    std::string folder; // the user's HotSync folder, a full path without a trailing backslash

    // The conduit's settings file of this user, with the install queue.
    std::string SettingsFile() const;
};

// Binds userdata.dll and CONDMGR.DLL (from the program's own folder, else the HotSync folder)
// and lists the users in the order userdata.dll gives them; a user whose name or folder cannot
// be read is left out. Throws Refusal when Palm Desktop is missing or does not answer.
std::vector<HotSyncUser> FindHotSyncUsers();

// The user named by --user: its HotSync name in any case, else its ID in decimal. Throws Refusal
// naming the users there are.
const HotSyncUser& FindUser(const std::vector<HotSyncUser>& users, const std::wstring& nameOrId);

// "John Smith (1001)", for messages.
std::wstring UserLabel(const HotSyncUser& user);

} // namespace slatequeue
