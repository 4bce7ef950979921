/*
 * Reads the process's memory figures in one of two ways chosen at build time: a Windows API call,
 * or a text search through the /proc status file. Both give KiB, and an empty result stands for a
 * figure that could not be read.
 */
#include "PeakMemory.h"

#if defined(_WIN32)
#include <windows.h>

#include <psapi.h> // needs windows.h first
#else
#include <fstream>
#include <string>
#endif

namespace benchhost {

#if defined(_WIN32)

namespace {

std::optional<PROCESS_MEMORY_COUNTERS> MemoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    // The call expects the structure's size in cb beforehand.
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return std::nullopt;
    }
    return counters;
}

} // namespace

std::optional<uint64_t> ResidentKiB() {
    const auto counters = MemoryCounters();
    // Windows counts in bytes, so 10,485,760 becomes 10,240 KiB.
    return counters ? std::optional<uint64_t>(counters->WorkingSetSize / 1024) : std::nullopt;
}

std::optional<uint64_t> PeakResidentKiB() {
    const auto counters = MemoryCounters();
    return counters ? std::optional<uint64_t>(counters->PeakWorkingSetSize / 1024) : std::nullopt;
}

// Windows keeps the peak working set for the life of the process.
bool ResetPeakResident() {
    // False tells the caller that the peak may still come from earlier work.
    return false;
}

#else

namespace {

std::optional<uint64_t> StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // If the file cannot be opened, the first getline fails and the result is empty.
    while (std::getline(status, line)) {
        // Including the colon makes the whole field name match, not just its beginning.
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
    // The write has to reach the system before the stream is tested, or a refusal would go
    // unnoticed.
    clear.flush();
    return static_cast<bool>(clear);
}

#endif

} // namespace benchhost
