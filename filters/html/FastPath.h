// The scanner's fast path, as inflate has inflate_fast: the reference scanner (ScanWindow's
// driver) hands it the window whenever it is in a state that can last for many bytes and there is
// room for at least a block of input and output; it takes as much as it can a block at a time and
// hands back at the first byte it does not handle, in the state the reference would have there.
// One kernel, built for three instruction sets; which one runs is chosen once per process.
#pragma once

#include "HtmlFilterState.h"
#include "InstructionSet.h"

#include <cstdint>

namespace tagsift {

// Unread window bytes and output room below which the fast path is not entered.
constexpr int32_t kFastPathMinInput = 160;
constexpr int32_t kFastPathMinRoom = 64;

// The states in which the fast path takes over: text, a tag's text and a comment.
constexpr bool FastPathTakes(ScannerState state) {
    return state == ScannerState::stText || state == ScannerState::stTag ||
           state == ScannerState::stComment;
}

using FastPathFunction = void (*)(HtmlFilterState&, uint8_t*, int32_t&, int32_t) noexcept;

// Each scans from windowPos while written <= limit and stops where the reference must go on.
void FastPathPortable(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept;
void FastPathSse2(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept;
void FastPathAvx2(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept;

inline FastPathFunction FastPathFor(filter::InstructionSet set) noexcept {
    switch (set) {
    case filter::InstructionSet::Avx2:
        return FastPathAvx2;
    case filter::InstructionSet::Sse2:
        return FastPathSse2;
    case filter::InstructionSet::Portable:
        break;
    }
    return FastPathPortable;
}

} // namespace tagsift
