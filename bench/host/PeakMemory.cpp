#include "PeakMemory.h"

#include <fstream>
#include <string>

namespace benchhost {

namespace {

std::optional<uint64_t> StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            return std::stoull(line.substr(name.size() + 1)); // "   1234 kB"
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<uint64_t> ResidentKiB() {
    return StatusField("VmRSS");
}

std::optional<uint64_t> PeakResidentKiB() {
    return StatusField("VmHWM");
}

bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace benchhost
