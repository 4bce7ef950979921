/*
 * Turns a typed path into a full Windows path, with the unix form accepted only under Wine.
 */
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
    // This test must precede the slash replacement. A path starting with two slashes gets no
    // drive, since it turns into a network path.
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
        // On success the length excludes the terminating zero; if the buffer is too small, it is
        // the size needed.
        if (length < full.size()) {
            return std::string(full.data(), length);
        }
        full.resize(length + 1);
    }
}

} // namespace hotsync
