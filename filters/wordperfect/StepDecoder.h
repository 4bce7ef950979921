// The plain walk over the document area: one step per byte, exactly as the format describes it.
// It is the reference that the bulk decoder is checked against, and it takes the few steps that
// the bulk decoder leaves to it (a code cut by the window's end, a group whose output byte fills
// the buffer, the middle of a group where an earlier call stopped).
#pragma once

#include "WordPerfectStreamState.h"

#include <cstdint>

namespace docsift {

// Takes the step for the byte at `position`, which must lie within the loaded chunk, in the
// current decoder state. Writes at most one byte, at buffer[written], and counts it; the caller
// has checked that there is room.
void TakeStep(WordPerfectStreamState& state, uint8_t* buffer, int32_t& written);

} // namespace docsift
