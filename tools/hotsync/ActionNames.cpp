/*
 * Turns numeric codes into text for people. The action and scope labels keep the number in front
 * and add words only for a known code, so an unfamiliar one prints bare. Registration results go
 * through a chain of tests instead, and whatever matches none of them comes out in hexadecimal.
 */
#include "ActionNames.h"

#include "HostRecords.h"

#include <cstdio>

namespace hotsync {

std::string ActionLabel(int32_t action) {
    const char* name = nullptr;
    switch (action) {
    case kActionSynchronize:
        name = "synchronise";
        break;
    case kActionHandheldOverwritesDesktop:
        name = "handheld overwrites desktop";
        break;
    case kActionDesktopOverwritesHandheld:
        name = "desktop overwrites handheld";
        break;
    case kActionDoNothing:
        name = "do nothing";
        break;
    }
    return std::to_string(action) + (name != nullptr ? std::string(" (") + name + ")" : "");
}

std::string ScopeLabel(int32_t scope) {
    const char* name = scope == kScopeFromNowOn         ? "from now on"
                       : scope == kScopeNextHotSyncOnly ? "next HotSync only"
                                                        : nullptr;
    return std::to_string(scope) + (name != nullptr ? std::string(" (") + name + ")" : "");
}

std::string RegistrationResultLabel(int32_t result) {
    if (result == 0) {
        return "0 (success)";
    }
    // Seen as a signed number this is -2147467259, so the range test for small negative codes
    // would not catch it.
    if (uint32_t(result) == 0x80004005u) {
        return "0x80004005 (E_FAIL)";
    }
    if (result == 1) {
        return "1 (the conduit component is missing)";
    }
    // Codes such as -1005 stay decimal.
    if (result < 0 && result > -100000) {
        return std::to_string(result) + " (a Conduit Manager error)";
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", unsigned(result));
    return hex;
}

} // namespace hotsync
