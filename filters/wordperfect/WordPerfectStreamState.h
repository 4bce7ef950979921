// The state block of one open Docsift stream: the input window followed by the reading position
// and the decoder state, so that a Read can stop after any output byte and the next one resumes.
#pragma once

#include "FilteredStream.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace docsift {

// The walk over the document area's codes, one byte per step.
enum class DecoderState : uint8_t {
    AtCode,          // on a code byte
    GroupSizeLow,    // on the low byte of a variable-length group's size
    GroupSizeHigh,   // on its high byte
    CharNumber,      // on an extended character's number
    CharSet,         // on its character set
    SuppressionType, // on the type byte of a 0xF1 group
    RawCopy,         // copying the file's bytes unchanged
};

// Allocated once per stream and never zero-filled: every field is set before it is read.
struct WordPerfectStreamState {
    // The chunk of the file most recently delivered by ReadProc; the host fills it directly.
    uint8_t window[filter::kWindowSize];
    // File offset of window[0].
    uint32_t windowStart;
    // Offset of the document area (0 in raw copy).
    uint32_t documentOffset;
    // Upper bound for all reading: 48 until the header's declared size has been read.
    uint32_t declaredSize;
    // Next byte to take, relative to windowStart. It may lie past windowCount after a skip or,
    // wrapped around, before windowStart after a jump back; the next access then loads the
    // chunk at that target.
    uint32_t position;
    // Valid bytes in window.
    uint32_t windowCount;
    DecoderState decoderState;
    // 1 when the document is declared Cyrillic: single-byte codes are then Cyrillic letters.
    uint8_t cyrillic;
    // Nesting depth of suppressed stretches; no text is produced while it is not 0.
    uint8_t suppressDepth;
    // The size's low byte in GroupSizeHigh, the character number in CharSet. Kept here rather
    // than on the stack so that a Read that ends between the two bytes (the data ran out there)
    // still resumes correctly should the host deliver more.
    uint8_t pendingByte;
};

static_assert(std::is_standard_layout_v<WordPerfectStreamState>);
static_assert(std::is_trivially_default_constructible_v<WordPerfectStreamState>);
static_assert(offsetof(WordPerfectStreamState, window) == 0);
static_assert(sizeof(WordPerfectStreamState::window) == 65536);
static_assert(offsetof(WordPerfectStreamState, windowStart) == 65536);
static_assert(offsetof(WordPerfectStreamState, documentOffset) == 65540);
static_assert(offsetof(WordPerfectStreamState, declaredSize) == 65544);
static_assert(offsetof(WordPerfectStreamState, position) == 65548);
static_assert(offsetof(WordPerfectStreamState, windowCount) == 65552);
static_assert(offsetof(WordPerfectStreamState, decoderState) == 65556);
static_assert(offsetof(WordPerfectStreamState, cyrillic) == 65557);
static_assert(offsetof(WordPerfectStreamState, suppressDepth) == 65558);
static_assert(offsetof(WordPerfectStreamState, pendingByte) == 65559);
static_assert(sizeof(WordPerfectStreamState) == 65560);

} // namespace docsift
