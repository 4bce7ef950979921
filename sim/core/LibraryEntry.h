// What every simulated DLL does in DllMain: journal its attach and detach, and refuse to load
// when the world marks it absent.
#pragma once

namespace palmsim {

// reason as DllMain gets it; answers DllMain's result.
int SimDllMain(void* module, unsigned long reason, const char* library);

} // namespace palmsim
