// The library's entry point. Start-up runs in process attach, under the loader lock: it loads the
// Palm desktop libraries and may show a message box there, as the host expects of a conduit. To
// keep that safe it starts no thread and waits for none, and everything it calls besides the Palm
// libraries (user32, gdi32, advapi32, shell32) is linked, so already initialised before this code
// runs.
#include <windows.h>

#include "ConduitLifetime.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // False makes the library fail to load: the host then sees no conduit at all.
        return StartUpConduit(instance) ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
        // A non-null reserved means the process is exiting rather than unloading the library.
        ShutDownConduit(reserved != nullptr);
        return TRUE;
    default:
        return TRUE;
    }
}
