#include "DesktopPaths.h"

#include "HostError.h"

#include <algorithm>
#include <vector>
#include <windows.h>

namespace hotsync {
namespace {

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace

std::string FullWindowsPath(const std::string& path) {
    std::string typed = path;
    if (RunningUnderWine() && typed.size() > 1 && typed[0] == '/' && typed[1] != '/') {
        typed = "Z:" + typed; // Wine's Z: drive shows the unix root
    }
    std::replace(typed.begin(), typed.end(), '/', '\\');
    std::vector<char> full(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetFullPathNameA(typed.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (length == 0) {
            throw HostError(ExitStatus::Usage, "not a usable path: " + path);
        }
        if (length < full.size()) {
            return std::string(full.data(), length);
        }
        full.resize(length + 1);
    }
}

std::string ProgramFolder() {
    std::vector<char> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, name.data(), DWORD(name.size()));
        if (length == 0) {
            throw HostError(ExitStatus::HostFailed, "cannot tell where this program lies");
        }
        if (length < name.size()) {
            const std::string file(name.data(), length);
            return file.substr(0, file.find_last_of('\\'));
        }
        name.resize(name.size() * 2);
    }
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolders(const std::string& path) {
    if (FolderExists(path)) {
        return true;
    }
    const size_t parentEnd = path.find_last_of('\\');
    if (parentEnd != std::string::npos && parentEnd > 2) {
        CreateFolders(path.substr(0, parentEnd));
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return FolderExists(path);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\') {
        return folder + name;
    }
    return folder + "\\" + name;
}

} // namespace hotsync
