// The state block of the two limit plug-ins: the 64 KiB input window and how much of it is used.
// They pass the document through unchanged, so they show what moving the bytes alone costs.
#pragma once

#include "FilteredStream.h"

#include <cstdint>

namespace limits {

struct PassThroughState {
    uint8_t window[filter::kWindowSize];
    uint32_t position; // next unread byte of the window
    uint32_t count;    // bytes the last ReadProc call delivered
};

// Moves up to `room` bytes from the window at `position` to `out` and advances `position`;
// returns how many it moved. Each limit plug-in has its own way of doing this.
int32_t CopyFromWindow(PassThroughState& state, uint8_t* out, int32_t room);

} // namespace limits
