// The bare cost of looking up a file under Wine by name in a folder that holds many files, as
// the simulated card does for each queued file while its directory fills up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace condbench {

struct LookupCost {
    uint32_t files = 0;
    double missingMicros = 0; // GetFileAttributesA of a name the folder does not hold
    double presentMicros = 0; // GetFileAttributesA of a file it holds, named in its own case
};

// Fills a folder in `folder` for each count and times both lookups for at least minSeconds.
std::vector<LookupCost> MeasureLookups(const std::string& folder,
                                       const std::vector<uint32_t>& counts, double minSeconds);

} // namespace condbench
