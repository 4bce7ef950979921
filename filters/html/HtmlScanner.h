// Tagsift's conversion: a scanner with nine states that turns HTML bytes into text, one byte
// per step and at most one output byte per step.
#pragma once

#include "HtmlFilterState.h"

#include <cstdint>

namespace tagsift {

// Scans the unread window bytes into buffer[written...] while the written count is at most
// `limit`, so a limit of size - 1 never writes past `size` bytes. Stops early when the window
// is used up; the state keeps whatever tag, entity or comment is still open.
void ScanWindow(HtmlFilterState& state, uint8_t* buffer, int32_t& written, int32_t limit) noexcept;

} // namespace tagsift
