// Tagsift's conversion: a scanner with nine states that turns HTML bytes into text, at most one
// output byte per input byte. Two scanners give the same text, stop at the same byte and leave
// the same state (in every field that a later scan reads): the bulk one, which the plug-in uses,
// and the plain step-by-step reference that it is tested against.
#pragma once

#include "HtmlFilterState.h"

#include <cstdint>

namespace tagsift {

// Scans the unread window bytes into buffer[written...] while the written count is at most
// `limit`, so a limit of size - 1 never writes past `size` bytes. Stops early when the window
// is used up; the state keeps whatever tag, entity or comment is still open. Handles runs of
// text, tag, script and comment bytes a block at a time (SSE2 registers where the build targets
// them, machine words otherwise).
void ScanWindow(HtmlFilterState& state, uint8_t* buffer, int32_t& written, int32_t limit) noexcept;

// The bulk scanner with plain integer words only, as the 32-bit DLL runs it (where ScanWindow
// has no SSE2 to use, it is this); compiled everywhere so that both forms are tested.
void ScanWindowWordwise(HtmlFilterState& state, uint8_t* buffer, int32_t& written,
                        int32_t limit) noexcept;

// The same, one scanner step per byte.
void ScanWindowReference(HtmlFilterState& state, uint8_t* buffer, int32_t& written,
                         int32_t limit) noexcept;

} // namespace tagsift
