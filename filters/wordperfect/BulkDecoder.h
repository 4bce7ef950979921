// The walk over the loaded chunk in bulk: runs of one-byte codes mapped straight into the
// buffer, groups passed over by their lengths, suppressed stretches skipped eight bytes at a
// time, raw bytes copied whole. Every step it takes is the one the plain walk would take at that
// point, so that text, callbacks and state stay the same.
#pragma once

#include "WordPerfectStreamState.h"

#include <cstdint>

namespace docsift {

// Takes steps while the next one lies within the loaded chunk, the buffer has room and the step
// can be taken whole; stops before any other (the plain walk takes that one). `written` counts
// the bytes placed in `buffer`, never more than `size`.
void TakeSteps(WordPerfectStreamState& state, uint8_t* buffer, int32_t size, int32_t& written);

} // namespace docsift
