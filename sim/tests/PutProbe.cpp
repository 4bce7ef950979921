// Puts each file named on the command line onto volume 1 at /Palm/<its name>, through VFSAPI.dll
// of the palmsim folder, in the world of PALMSIM_WORLD. Exits 0 when every put answered 0.
#include "palmsim/abi.h"
#include "palmsim/world.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const HMODULE vfsapi = LoadLibraryA(palmsim::LibraryPath("VFSAPI.dll").c_str());
    if (vfsapi == nullptr) {
        return 2;
    }
    const auto put = reinterpret_cast<palmsim::desktop::VFSFilePutFn>(
        reinterpret_cast<void*>(GetProcAddress(vfsapi, "VFSFilePut")));
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string source = argv[i];
        const std::string target = "/Palm/" + source.substr(source.find_last_of("\\/") + 1);
        if (put(1, target.c_str(), source.c_str()) != 0) {
            ++failures;
        }
    }
    FreeLibrary(vfsapi);
    return failures == 0 ? 0 : 1;
}
