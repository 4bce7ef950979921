// The process's resident memory (Linux: /proc/self/status; Windows: its working set), and
// resetting its peak where the system allows, so that a run can report how far the conversion
// itself raised it.
#pragma once

#include <cstdint>
#include <optional>

namespace benchhost {

// VmRSS and VmHWM in KiB; empty when the system does not tell.
std::optional<uint64_t> ResidentKiB();
std::optional<uint64_t> PeakResidentKiB();

// Sets the peak back to the current resident size (Linux: "5" into /proc/self/clear_refs).
bool ResetPeakResident();

} // namespace benchhost
