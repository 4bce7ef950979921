/*
 * Journals a library's load and unload from its entry point, and answers FALSE on attach so that
 * Windows refuses an absent library.
 */
#include "LibraryEntry.h"

#include "SimulatedCall.h"

#include <windows.h>

namespace palmsim {

int SimDllMain(void* module, unsigned long reason, const char* library) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(static_cast<HMODULE>(module));
        return AttachLibrary(module, library) ? TRUE : FALSE;
    }
    if (reason == DLL_PROCESS_DETACH) {
        DetachLibrary(library);
    }
    return TRUE;
}

} // namespace palmsim
