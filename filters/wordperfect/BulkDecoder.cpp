/*
 * Moves the decoder through the loaded chunk by the means its state allows: a straight copy in raw
 * mode, the chosen instruction set's walk at the start of a code, otherwise nothing. The walk
 * works on a copy of the hot state. That copy is written back once it stops, so the state block is
 * out of date in between.
 */
#include "BulkDecoder.h"

#include "ChunkWalk.h"

#include <algorithm>
#include <cstring>

namespace docsift {

namespace {

void CopyRaw(WordPerfectStreamState& state, uint8_t* buffer, int32_t size, int32_t& written) {
    const uint32_t steps =
        std::min(state.windowCount - state.position, static_cast<uint32_t>(size - written));
    std::memcpy(buffer + written, state.window + state.position, steps);
    state.position += steps;
    written += static_cast<int32_t>(steps);
}

} // namespace

void TakeSteps(WordPerfectStreamState& state, uint8_t* buffer, int32_t size, int32_t& written,
               filter::InstructionSet isa) {
    // A skip may leave position past windowCount; without this check the unsigned subtraction in
    // CopyRaw would wrap to a huge count.
    if (state.position >= state.windowCount || written >= size) {
        return;
    }
    if (state.decoderState == DecoderState::RawCopy) {
        CopyRaw(state, buffer, size, written);
        return;
    }
    // Inside a group that an earlier step began, the plain walk finishes it.
    if (state.decoderState != DecoderState::AtCode) {
        return;
    }
    ChunkWalk walk{state.window,  state.windowCount,   state.position,    buffer + written,
                   buffer + size, state.suppressDepth, state.pendingByte, state.cyrillic != 0};
    switch (isa) {
    case filter::InstructionSet::Avx2:
        WalkChunkAvx2(walk);
        break;
    case filter::InstructionSet::Sse2:
        WalkChunkSse2(walk);
        break;
    case filter::InstructionSet::Portable:
        WalkChunkPortable(walk);
        break;
    }
    state.position = walk.position;
    state.suppressDepth = walk.depth;
    state.pendingByte = walk.pending;
    // Measured from the buffer's start, so it includes the bytes of earlier steps.
    written = static_cast<int32_t>(walk.out - buffer);
}

} // namespace docsift
