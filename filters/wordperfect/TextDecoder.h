// Read's work: walks the document area's codes (or copies raw bytes) into the caller's buffer and
// resumes in a later call exactly where this one stopped.
#pragma once

#include "InstructionSet.h"
#include "WordPerfectStreamState.h"

#include <cstdint>

namespace docsift {

// Writes up to `size` bytes to `buffer`, counting them in `written` (which the caller has set to
// 0). Returns 0 with a full buffer, or with a short one at the end of the data; otherwise the
// host's code from a failed callback, with `written` counting what was already placed.
// Takes the steps of the walk in bulk wherever the loaded chunk and the buffer allow, with the
// walk for `isa` (which the processor must have).
int32_t DecodeText(FilteredStream& stream, WordPerfectStreamState& state, uint8_t* buffer,
                   int32_t size, int32_t& written, filter::InstructionSet isa);

// The same, one step at a time: the reference that DecodeText must match in every written byte,
// every callback and every field of the state block.
int32_t DecodeTextStepwise(FilteredStream& stream, WordPerfectStreamState& state, uint8_t* buffer,
                           int32_t size, int32_t& written);

} // namespace docsift
