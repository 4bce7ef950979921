// hsapi.dll: HotSync Manager's request to reread its conduit list.
#include "LibraryEntry.h"
#include "SimulatedCall.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <windows.h>

#include <type_traits>

using namespace palmsim;

extern "C" {

// Accepts the request to reread the conduit list and answers 0 without rereading anything. The
// body has no failure of its own, so both library codes are the one for an invalid world.
int32_t __stdcall HsRefreshConduitInfo() {
    SimulatedCall call("HsRefreshConduitInfo", {hs::kWorldInvalid, hs::kWorldInvalid});
    return call.Run([](const WorldContext&) { return 0; });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return SimDllMain(instance, reason, "hsapi.dll");
}

} // extern "C"

static_assert(std::is_same_v<decltype(&HsRefreshConduitInfo), desktop::HsRefreshConduitInfoFn>);
