// HotSync action codes and scopes, and export results, as words.
#pragma once

#include <cstdint>
#include <string>

namespace hotsync {

// "3 (desktop overwrites handheld)".
std::string ActionLabel(int32_t action);
// "1 (from now on)".
std::string ScopeLabel(int32_t scope);
// An HRESULT of the registration exports: "0 (success)", "0x80004005 (E_FAIL)", "-1005".
std::string RegistrationResultLabel(int32_t result);

} // namespace hotsync
