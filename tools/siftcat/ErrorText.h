// The texts of siftcat's error lines for a filter's result codes.
#pragma once

#include <cstdint>
#include <string>

namespace siftcat {

// A nonzero result of a filter export: its own codes by name, any other as the host code it
// passed back. `lastCallbackError` is the code siftcat's callback last answered, which wins
// where the numbers coincide.
std::string FilterResultText(int32_t code, int32_t lastCallbackError);

} // namespace siftcat
