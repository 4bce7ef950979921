/*
 * Loads the DLL with a watcher already running, so boxes shown inside the load call are caught.
 */
#include "ConduitLibrary.h"

#include "SimulatedDesktop.h"

ConduitLibrary::ConduitLibrary(const std::string& path) {
    MessageBoxWatcher watcher;
    module_ = LoadLibraryA(path.c_str());
    boxes_ = watcher.Stop();
}

std::string ConduitLibrary::DefaultPath() {
    return TestProgramFolder() + "Slatefeed.dll";
}

void ConduitLibrary::Free() {
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
    // Makes a later Free, such as the destructor's, do nothing.
    module_ = nullptr;
}
