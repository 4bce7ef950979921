// One run of SlateQueue: the command line in, messages to the reporter, the exit code out.
#pragma once

#include "Reporter.h"

#include <string>
#include <vector>

namespace slatequeue {

inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;   // a wrong command line
inline constexpr int kExitRefused = 2; // nothing changed: bad input, or the queue not writable

// `arguments` follow the program name; `program` is the program's own path (the Send To
// shortcut's target). Never throws.
int RunSlateQueue(const std::vector<std::wstring>& arguments, Reporter& reporter,
                  const std::string& program);

} // namespace slatequeue
