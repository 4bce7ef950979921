// The walk over the loaded chunk in bulk: shown text mapped straight into the buffer a block of
// codes at a time, groups passed over by their lengths, suppressed stretches skipped a block at
// a time, raw bytes copied whole. Every step it takes is the one the plain walk would take at
// that point, so that text, callbacks and state stay the same.
#pragma once

#include "InstructionSet.h"
#include "WordPerfectStreamState.h"

#include <cstdint>

namespace docsift {

// Takes steps while the next one lies within the loaded chunk, the buffer has room and the step
// can be taken whole; stops before any other (the plain walk takes that one). `written` counts
// the bytes placed in `buffer`, never more than `size`. `isa` picks the walk; the processor must
// have its instructions (filter::ChosenInstructionSet() never names more than it has).
void TakeSteps(WordPerfectStreamState& state, uint8_t* buffer, int32_t size, int32_t& written,
               filter::InstructionSet isa);

} // namespace docsift
