/*
 * Finds the HotSync Manager folder from the program path in the current user's registry and keeps
 * it for later calls. The first HotSyncPath call opens the key, reads the value, expands
 * environment variables where the type asks for it, and cuts the program name off. A failed read
 * ends as an empty folder, not an error, and is kept just the same.
 */
#include "HotSyncPath.h"

#include <optional>
#include <vector>
#include <windows.h>

namespace {

constexpr const char* kCoreKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";
constexpr const char* kHotSyncValue = "HotSyncPath";

// No value means not read yet; an empty string means read without finding a folder, so the
// registry is not asked again.
std::optional<std::string> cachedFolder;

class RegistryKey {
public:
    RegistryKey(HKEY parent, const char* subKey) {
        if (RegOpenKeyExA(parent, subKey, 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~RegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // The text of a string value, or nothing when it is missing or not a string.
    std::optional<std::string> ReadText(const char* name) const {
        if (key_ == nullptr) {
            return std::nullopt;
        }
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and only learns the type and the size in bytes.
        if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            return std::nullopt;
        }
        // Room for a terminator the stored data may lack.
        std::vector<char> data(size + 1, '\0');
        // The size passed is still the stored one, a byte less than the buffer, so the last zero
        // survives. A value that grew since the first query makes this one fail.
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                             &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        std::string text(data.data());
        if (type == REG_EXPAND_SZ) {
            return Expand(text);
        }
        return text;
    }

private:
    static std::string Expand(const std::string& text) {
        // With no buffer the call answers the size it needs; on failure the unexpanded text is
        // used.
        DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
        if (needed == 0) {
            return text;
        }
        std::vector<char> expanded(needed + 1, '\0');
        if (ExpandEnvironmentStringsA(text.c_str(), expanded.data(), needed + 1) == 0) {
            return text;
        }
        return expanded.data();
    }

    HKEY key_ = nullptr;
};

} // namespace

std::string ProgramFolder(const std::string& programPath) {
    // The colon counts as a separator too: "C:\Palm\Hotsync.exe" gives "C:\Palm\", and
    // "C:Hotsync.exe" gives "C:" and then "C:\".
    const auto end = programPath.find_last_of("\\:");
    if (end == std::string::npos) {
        return {};
    }
    std::string folder = programPath.substr(0, end + 1);
    if (folder.back() != '\\') {
        folder += '\\';
    }
    return folder;
}

// The reference points into the cache, so ForgetHotSyncPath invalidates it; copy the text to keep
// it longer.
const std::string& HotSyncPath() {
    if (!cachedFolder) {
        const RegistryKey core(HKEY_CURRENT_USER, kCoreKey);
        const auto program = core.ReadText(kHotSyncValue);
        cachedFolder = program ? ProgramFolder(*program) : std::string();
    }
    return *cachedFolder;
}

void ForgetHotSyncPath() {
    cachedFolder.reset();
}
