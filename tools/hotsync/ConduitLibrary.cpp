/*
 * Loads the conduit DLL and fills one typed function pointer for each export, so callers use the
 * object as if it were the library. Loading and binding both happen in the constructor: an object
 * that exists has every pointer set, and the pointers stay valid only as long as it lives.
 */
#include "ConduitLibrary.h"

#include "HostError.h"

namespace hotsync {

ConduitLibrary::ConduitLibrary(const std::string& path) : path_(path) {
    module_ = LoadLibraryA(path.c_str());
    if (module_ == nullptr) {
        throw HostError(ExitStatus::Library,
                        path + " failed to load (Windows error " + std::to_string(GetLastError()) +
                            "): it is not a 32-bit DLL, or its start-up refused to load");
    }
    // The destructor does not run for an object whose constructor throws, so a missing export has
    // to release the module here.
    try {
        Bind(DllRegisterServer, "DllRegisterServer");
        Bind(DllUnregisterServer, "DllUnregisterServer");
        Bind(DllGetClassObject, "DllGetClassObject");
        Bind(DllCanUnloadNow, "DllCanUnloadNow");
        Bind(GetConduitName, "GetConduitName");
        Bind(GetConduitVersion, "GetConduitVersion");
        Bind(GetConduitInfo, "GetConduitInfo");
        Bind(ConfigureConduit, "ConfigureConduit");
        Bind(CfgConduit, "CfgConduit");
        Bind(OpenConduit, "OpenConduit");
    } catch (...) {
        FreeLibrary(module_);
        throw;
    }
}

ConduitLibrary::~ConduitLibrary() {
    FreeLibrary(module_);
}

template <typename Fn> void ConduitLibrary::Bind(Fn& function, const char* name) {
    function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    if (function == nullptr) {
        throw HostError(ExitStatus::Library, path_ + " does not export " + name);
    }
}

} // namespace hotsync
