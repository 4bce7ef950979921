// instaide.dll: the conduit only needs it to load; it exports nothing.
#include "LibraryEntry.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return palmsim::SimDllMain(instance, reason, "instaide.dll");
}
