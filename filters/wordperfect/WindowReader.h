// Moves through the host's document a 64 KiB chunk at a time. The host stream always stands just
// behind the loaded chunk, at windowStart + windowCount; a target outside the chunk costs one
// relative seek and one fresh chunk, and the bytes passed over are never read.
#pragma once

#include "ReadStatus.h"
#include "WordPerfectStreamState.h"

#include <cstdint>

namespace docsift {

// Loads the chunk that begins at windowStart + position (seeking there first when it is not
// where the host stream stands) and sets position to 0. Reports EndOfData when the host
// delivered nothing, PastDeclaredSize when the chunk reaches beyond declaredSize.
ReadStatus RefillWindow(FilteredStream& stream, WordPerfectStreamState& state);

// position += n, loading the chunk at the new position when it leaves the loaded one.
ReadStatus AdvanceBy(FilteredStream& stream, WordPerfectStreamState& state, uint32_t n);

// Advance by n, then read a little-endian value byte by byte; position ends on its last byte.
ReadStatus ReadWord(FilteredStream& stream, WordPerfectStreamState& state, uint32_t n,
                    uint16_t& value);
ReadStatus ReadDWord(FilteredStream& stream, WordPerfectStreamState& state, uint32_t n,
                     uint32_t& value);

// The byte at position; valid only after an operation above reported Ok.
inline uint8_t CurrentByte(const WordPerfectStreamState& state) {
    return state.window[state.position];
}

// Makes the loaded chunk the first `delivered` bytes of the file, with the host's count kept
// within the window.
void TakeFirstChunk(WordPerfectStreamState& state, int32_t delivered);

} // namespace docsift
