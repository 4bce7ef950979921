// hslog20.dll: the HotSync log, one line per entry in the world's hotsync.log.
#include "HostFiles.h"
#include "LibraryEntry.h"
#include "SimulatedCall.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <windows.h>

#include <type_traits>

using namespace palmsim;

namespace {

constexpr LibraryCodes kCodes{hs::kWorldInvalid, hs::kLogFailed};

// "activity TAB flag TAB text"; control bytes become \xHH so that an entry stays one line.
std::string LogLineOf(const char* text, int32_t activity, int32_t flag) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string line = std::to_string(activity) + "\t" + std::to_string(flag) + "\t";
    for (const char* p = text; *p != '\0'; ++p) {
        const auto byte = uint8_t(*p);
        if (byte < 0x20) {
            line += "\\x";
            line += kHexDigits[byte >> 4];
            line += kHexDigits[byte & 0xF];
        } else {
            line += *p;
        }
    }
    return line + "\r\n";
}

} // namespace

extern "C" {

int32_t __stdcall LogAddEntry(const char* text, int32_t activity, int32_t timestamp) {
    SimulatedCall call("LogAddEntry", kCodes);
    call.Text(text).Number(activity).Number(timestamp);
    return call.Run([&](const WorldContext& world) {
        if (text == nullptr) {
            return hs::kBadArgument;
        }
        return AppendToFile(world.Path(kLogFile), LogLineOf(text, activity, timestamp))
                   ? 0
                   : hs::kLogFailed;
    });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return SimDllMain(instance, reason, "hslog20.dll");
}

} // extern "C"

static_assert(std::is_same_v<decltype(&LogAddEntry), desktop::LogAddEntryFn>);
