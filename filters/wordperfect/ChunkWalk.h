// The fast walk over one loaded chunk: shown text a block of codes at a time, suppressed
// stretches skipped a block at a time, every other code taken whole. One walk per instruction
// set, all built from the same steps (ChunkWalkSteps.h); the ones for SSE2 and AVX2 live in files
// of their own, compiled for those instructions and called only once the processor is known to
// have them.
#pragma once

#include <cstdint>

namespace docsift {

// The hot state of the walk, held apart from the state block for the length of one chunk.
struct ChunkWalk {
    const uint8_t* window;
    uint32_t count;    // valid bytes in window
    uint32_t position; // may pass count after a skip, as in the plain walk
    uint8_t* out;
    uint8_t* outEnd;
    uint8_t depth;   // suppressDepth
    uint8_t pending; // pendingByte
    bool cyrillic;
};

// Each takes steps while the next one lies within the chunk, the buffer keeps room for a byte
// after it, and the step can be taken whole; it stops before any other, which the plain walk
// then takes. Every step is the one the plain walk would take at that point.
void WalkChunkPortable(ChunkWalk& walk);
void WalkChunkSse2(ChunkWalk& walk);
void WalkChunkAvx2(ChunkWalk& walk);

} // namespace docsift
