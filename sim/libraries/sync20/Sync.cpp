// sync20.dll: the sync manager's yield, which the conduit calls after each progress text.
#include "LibraryEntry.h"
#include "SimulatedCall.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <windows.h>

#include <type_traits>

using namespace palmsim;

extern "C" {

int32_t __stdcall SyncYieldCycles(uint16_t maxMilliseconds) {
    SimulatedCall call("SyncYieldCycles", {hs::kWorldInvalid, hs::kWorldInvalid});
    call.Number(maxMilliseconds);
    return call.Run([](const WorldContext&) { return 0; });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return SimDllMain(instance, reason, "sync20.dll");
}

} // extern "C"

static_assert(std::is_same_v<decltype(&SyncYieldCycles), desktop::SyncYieldCyclesFn>);
