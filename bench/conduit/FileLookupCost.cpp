#include "FileLookupCost.h"

#include <windows.h>

#include "BenchWorld.h"
#include "Stopwatch.h"

namespace condbench {

std::vector<LookupCost> MeasureLookups(const std::string& folder,
                                       const std::vector<uint32_t>& counts, double minSeconds) {
    std::vector<LookupCost> costs;
    for (const uint32_t count : counts) {
        const std::string files = folder + "\\lookup" + std::to_string(count);
        CreateDirectoryA(files.c_str(), nullptr);
        for (uint32_t n = 1; n <= count; ++n)
            WriteFileText(files + "\\other" + std::to_string(n) + ".pdb", "x");
        const std::string missing = files + "\\book1.pdb";
        const std::string present = files + "\\other1.pdb";
        const auto lookup = [](const std::string& path) {
            return [&path](uint32_t) {
                const int64_t started = Ticks();
                GetFileAttributesA(path.c_str());
                return Ticks() - started;
            };
        };
        costs.push_back({.files = count,
                         .missingMicros = MicrosPerStep(minSeconds, 20, lookup(missing)),
                         .presentMicros = MicrosPerStep(minSeconds, 20, lookup(present))});
    }
    return costs;
}

} // namespace condbench
