// One HotSync of the bench user through the conduit's OpenConduit, timed, with what the
// conduit and the simulated desktop did during it.
#pragma once

#include <cstdint>

#include "BenchWorld.h"
#include "ConduitHooks.h"
#include "JournalTally.h"
#include "SimHooks.h"
#include "SyncRecord.h"

namespace condbench {

struct SyncResult {
    uint32_t entries = 0;
    int32_t answer = 0;
    double seconds = 0;
    ConduitTally conduit;
    SimTally sim;
    JournalTally journal; // the lines this run added
    uint64_t journalBytesBefore = 0;
    uint64_t journalBytesAfter = 0;
    uint32_t progressTexts = 0;
    uint32_t installed = 0; // files on the card afterwards
    uint32_t stillQueued = 0;
    double PerEntry(double total) const { return total / entries; }
};

// Makes the world of the recipe, makes it current and runs one HotSync of its user.
SyncResult TimedSync(OpenConduitFn openConduit, const WorldRecipe& recipe);

} // namespace condbench
