/*
 * Lists the HotSync users by asking Palm Desktop's own libraries, and finds one of them by name or
 * ID. FindHotSyncUsers first makes sure that HotSync Manager is registered and both libraries are
 * bound, then reads the core folder and each user's name and directory. Failures that stop the
 * listing become a Refusal with a text for the user, while a single unreadable user is merely left
 * out. Names stay in ANSI as the libraries give them and are converted only for messages and
 * comparison.
 */
#include "HotSyncUsers.h"

#include "Refusal.h"
#include "TextCodes.h"

#include "common/ConduitErrors.h"
#include "desktop/HotSyncPath.h"
#include "desktop/PalmLibraries.h"

#include <windows.h>

namespace slatequeue {

namespace {

// The Palm desktop texts come in 256-byte buffers, offered as 255.
constexpr int kTextRoom = 255;

// Adds a backslash only where none of either kind ends the folder. An empty folder gives the bare
// name, not a path from the root of the drive.
std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
        return folder + name;
    }
    return folder + "\\" + name;
}

std::wstring UnloadableLibrary(const char* fileName, const std::string& ownFolder) {
    return L"Palm Desktop's " + FromAnsi(fileName) + L" could not be loaded, neither from " +
           FromAnsi(ownFolder) + L" nor from the HotSync Manager folder " +
           FromAnsi(HotSyncPath()) + L". Reinstall Palm Desktop.";
}

} // namespace

std::string HotSyncUser::SettingsFile() const {
    return JoinFolder(folder, "Slatefeed\\Slatefeed.ini");
}

std::vector<HotSyncUser> FindHotSyncUsers() {
    // Checked before binding, because without this path the libraries' second place to be loaded
    // from is unknown.
    if (HotSyncPath().empty()) {
        throw Refusal(L"Palm Desktop's HotSync Manager is not installed for this Windows user "
                      L"(the registry names no HotSync Manager). Install Palm Desktop first.");
    }
    const std::string ownFolder = ModuleFolder(nullptr);
    // Libraries that are already bound are left alone, so the function can be called again.
    if (!userdataLibrary.IsBound() && !BindUserData(ownFolder)) {
        throw Refusal(UnloadableLibrary(userdataLibrary.FileName(), ownFolder));
    }
    if (!condmgrLibrary.IsBound() && !BindConduitManager(ownFolder)) {
        throw Refusal(UnloadableLibrary(condmgrLibrary.FileName(), ownFolder));
    }
    std::vector<HotSyncUser> users;
    try {
        char text[kTextRoom + 1] = {};
        // Offers one byte less than the buffer holds; with the buffer zeroed, the text ends in a
        // zero even if all 255 bytes are filled.
        int32_t size = kTextRoom;
        if (CmGetCorePath(text, &size) != 0) {
            throw Refusal(L"Palm Desktop's Conduit Manager does not tell where the HotSync users' "
                          L"folders are. Reinstall Palm Desktop.");
        }
        const std::string core(text);
        const int32_t count = UmGetUserCount();
        if (count < 0) {
            throw Refusal(L"Palm Desktop's user library cannot list the HotSync users (code " +
                          std::to_wstring(count) + L").");
        }
        // The library takes a 16-bit index. Without the second condition, index 65536 would wrap
        // to 0 and list the first users again.
        for (int32_t index = 0; index < count && index <= 0xFFFF; ++index) {
            HotSyncUser user;
            if (UmGetUserID(static_cast<uint16_t>(index), &user.id) != 0) {
                continue;
            }
            char name[kTextRoom + 1] = {};
            // Set afresh for each user, since the calls receive the sizes by pointer and could
            // change them.
            int16_t nameSize = kTextRoom;
            char directory[kTextRoom + 1] = {};
            int16_t directorySize = kTextRoom;
            // A user without a directory is skipped as well: joined with an empty name, the core
            // folder itself would pass for that user's folder.
            if (UmGetUserName(user.id, name, &nameSize) != 0 ||
                UmGetUserDirectory(user.id, directory, &directorySize) != 0 ||
                directory[0] == '\0') {
                continue;
            }
            user.name = name;
            user.folder = JoinFolder(core, directory);
            users.push_back(std::move(user));
        }
    } catch (const ConduitError&) {
        // A library without one of the functions.
        throw Refusal(L"Palm Desktop's libraries lack a function SlateQueue needs. Reinstall Palm "
                      L"Desktop.");
    }
    return users;
}

// The result refers to an element of users, so the vector must outlive it and stay unchanged.
const HotSyncUser& FindUser(const std::vector<HotSyncUser>& users, const std::wstring& nameOrId) {
    // The users' names are ANSI, so a text that cannot be converted matches nobody and goes
    // straight to the refusal.
    const std::optional<std::string> wanted = ToAnsi(nameOrId);
    if (wanted) {
        // All names are tried, ignoring case, before any ID. A user named "1001" is therefore
        // found ahead of another whose ID is 1001.
        for (const HotSyncUser& user : users) {
            if (lstrcmpiA(user.name.c_str(), wanted->c_str()) == 0) {
                return user;
            }
        }
        for (const HotSyncUser& user : users) {
            // Compares the ID as decimal text, so "01001" or "0x3E9" does not find user 1001.
            if (std::to_string(user.id) == *wanted) {
                return user;
            }
        }
    }
    std::wstring known;
    for (const HotSyncUser& user : users) {
        known += (known.empty() ? L"" : L", ") + UserLabel(user);
    }
    throw Refusal(L"There is no HotSync user \"" + nameOrId + L"\" on this PC. " +
                  (users.empty() ? L"There are no HotSync users yet."
                                 : L"The HotSync users are: " + known + L"."));
}

std::wstring UserLabel(const HotSyncUser& user) {
    return FromAnsi(user.name) + L" (" + std::to_wstring(user.id) + L")";
}

} // namespace slatequeue
