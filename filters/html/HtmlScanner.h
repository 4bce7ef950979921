// Tagsift's conversion: a scanner with nine states that turns HTML bytes into text, at most one
// output byte per input byte. The reference scanner takes one step per byte, each state in its
// own function; the fast path (FastPath.h) takes over from it in the states that last for many
// bytes and hands back at the bytes it does not handle. Both give the same text, stop at the same
// byte and leave the same state, whichever instruction set the fast path uses.
#pragma once

#include "HtmlFilterState.h"
#include "InstructionSet.h"

#include <cstdint>

namespace tagsift {

// Scans the unread window bytes into buffer[written...] while the written count is at most
// `limit`, so a limit of size - 1 never writes past `size` bytes. Stops early when the window
// is used up; the state keeps whatever tag, entity or comment is still open. The fast path uses
// the instruction set chosen for the process (filter::ChosenInstructionSet).
void ScanWindow(HtmlFilterState& state, uint8_t* buffer, int32_t& written, int32_t limit) noexcept;

// The same with the fast path built for `set`, which the processor must support: for tests that
// compare every form in one process.
void ScanWindowWith(filter::InstructionSet set, HtmlFilterState& state, uint8_t* buffer,
                    int32_t& written, int32_t limit) noexcept;

// The same, one reference step per byte and no fast path.
void ScanWindowReference(HtmlFilterState& state, uint8_t* buffer, int32_t& written,
                         int32_t limit) noexcept;

} // namespace tagsift
