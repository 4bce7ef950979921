// The library's start-up and shut-down: the Palm desktop libraries, the settings dialog object and
// the data module live from load to unload.
#pragma once

#include <windows.h>

// Binds the Palm desktop libraries, then creates fConduit_Setup and, last, dmConduit. Answers
// false when start-up was abandoned; whatever it had made is then undone again.
bool StartUpConduit(HMODULE conduitModule);

// Frees dmConduit, then fConduit_Setup, releases the libraries last bound first and forgets the
// HotSync folder. At process exit nothing is freed: the system reclaims it, and other threads may
// already be gone. Safe to call when start-up made nothing.
void ShutDownConduit(bool processExiting);
