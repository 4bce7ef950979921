// siftcat from its arguments (UTF-8, without the program name) to its exit status.
#pragma once

#include <string>
#include <vector>

namespace siftcat {

constexpr int kExitDone = 0;
constexpr int kExitSomeFailed = 1;
constexpr int kExitWrongUse = 2;

int Run(const std::vector<std::string>& args);

} // namespace siftcat
