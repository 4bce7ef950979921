// The texts of siftcat's error lines for a filter's result codes and the system's error numbers.
#pragma once

#include <cstdint>
#include <string>

namespace siftcat {

// The system's text for an error number (errno on Linux, a Windows error code on Windows).
std::string SystemErrorText(int32_t code);

// A nonzero result of a filter export: its own codes by name, any other as the host code it
// passed back. `lastCallbackError` is the code siftcat's callback last answered, which wins
// where the numbers coincide.
std::string FilterResultText(int32_t code, int32_t lastCallbackError);

} // namespace siftcat
