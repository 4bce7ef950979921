// Where the simulated libraries are, and the registry value that tells a conduit so.
#include "palmsim/world.h"

#include "HostPaths.h"

#include <windows.h>

#include <stdexcept>

namespace palmsim {

namespace {

constexpr const char* kCoreKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";

// Owns one open key and closes it on every way out, including the throw after a failed write.
// Copying is deleted because two owners would close the same handle twice.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    // For a call that fills in the handle. Use it on an empty object only: a key already held
    // would be overwritten without being closed.
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

} // namespace

std::string SimFolder() {
    return WindowsPath(PALMSIM_BUILD_FOLDER);
}

std::string LibraryPath(std::string_view dll) {
    return JoinPath(SimFolder(), dll);
}

// Opens the key when it exists and creates it otherwise, so calling this again just rewrites the
// value.
void PointHotSyncPathAtSim() {
    RegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kCoreKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, key.Out(), nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create the Palm desktop's Core key");
    }
    const std::string program = JoinPath(SimFolder(), "HotSync.exe");
    // The size of REG_SZ data counts the terminating zero, hence the + 1.
    if (RegSetValueExA(key.Get(), "HotSyncPath", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(program.c_str()),
                       DWORD(program.size() + 1)) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot set HotSyncPath");
    }
}

// A key that is already gone counts as success. RegDeleteKeyA does not delete a key that has
// subkeys, so that case ends in the exception.
void RemoveHotSyncPathKey() {
    const LSTATUS status = RegDeleteKeyA(HKEY_CURRENT_USER, kCoreKey);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        throw std::runtime_error("cannot delete the Palm desktop's Core key");
    }
}

} // namespace palmsim
