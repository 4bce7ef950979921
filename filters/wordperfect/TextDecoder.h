// Read's work: walks the document area's codes (or copies raw bytes) into the caller's buffer,
// one step per byte, and resumes in a later call exactly where this one stopped.
#pragma once

#include "WordPerfectStreamState.h"

#include <cstdint>

namespace docsift {

// Writes up to `size` bytes to `buffer`, counting them in `written` (which the caller has set to
// 0). Returns 0 with a full buffer, or with a short one at the end of the data; otherwise the
// host's code from a failed callback, with `written` counting what was already placed.
int32_t DecodeText(FilteredStream& stream, WordPerfectStreamState& state, uint8_t* buffer,
                   int32_t size, int32_t& written);

} // namespace docsift
