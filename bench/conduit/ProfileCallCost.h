// The bare cost of the Windows profile calls the install run makes, on settings files holding
// queues of given lengths: what the run's per-entry time would be if the conduit did nothing
// but these calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace condbench {

struct ProfileCost {
    uint32_t entries = 0;
    uint64_t fileBytes = 0;
    double settledReadMicros = 0; // one value, the file unchanged for longer than settleSeconds
    double readMicros = 0;        // one value, a key halfway down, the file just written
    double listMicros = 0;        // the section's key names
    double deleteMicros = 0;      // one key deleted (and, untimed, written back)
    double writeMicros = 0;       // one key written at the section's end (after an untimed delete)
    double pairMicros = 0;        // a read and a delete of the next key, as the run does per entry
};

// Writes a settings file for each queue length into the folder and times each kind of call on
// it for at least minSeconds. The settled reads come first, after the files have been left
// alone for settleSeconds.
std::vector<ProfileCost> MeasureProfileCosts(const std::string& folder,
                                             const std::vector<uint32_t>& entries,
                                             double minSeconds, double settleSeconds);

} // namespace condbench
