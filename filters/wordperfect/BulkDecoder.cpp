#include "BulkDecoder.h"

#include "CodeTable.h"
#include "EightCodes.h"
#include "ShownText.h"

#include <algorithm>
#include <cstring>

namespace docsift {

namespace {

using namespace eight_codes;

constexpr uint8_t kOpenSuppression = 0;
constexpr uint8_t kCloseSuppression = 1;
// Codes from here up are groups; below it, and 0xFF, every code is one byte.
constexpr uint8_t kFirstGroupCode = 0xD0;

// The hot state of the walk, held in locals for the length of one chunk.
struct Walk {
    const uint8_t* window;
    uint32_t count;    // valid bytes in window
    uint32_t position; // may pass count after a skip, as in the plain walk
    uint8_t* out;
    uint8_t* outEnd;
    uint8_t depth;
    uint8_t pending;
};

// Shown text until a code that a stretch cannot take, the end of the chunk or a full buffer.
void WalkShownText(bool cyrillic, Walk& walk) {
    for (;;) {
        const size_t steps = std::min<size_t>(walk.count - walk.position,
                                              static_cast<size_t>(walk.outEnd - walk.out));
        if (steps == 0) {
            return;
        }
        const uint8_t* const in = walk.window + walk.position;
        ShownStretch shown{in, in + steps, walk.out, walk.pending};
        WalkShownStretch(cyrillic, shown);
        walk.position = static_cast<uint32_t>(shown.in - walk.window);
        walk.out = shown.out;
        walk.pending = shown.pending;
        if (shown.in != shown.stop) {
            return; // on a code the stretch could not take
        }
    }
}

// While text is suppressed every one-byte code is passed over silently: skips to the next code
// of 0xD0 or above, eight bytes at a time.
void SkipSuppressedRun(Walk& walk) {
    uint32_t position = walk.position;
    while (walk.count - position >= 8) {
        uint64_t bytes;
        std::memcpy(&bytes, walk.window + position, sizeof bytes);
        if (const uint64_t groups = GroupCodes(bytes); groups != 0) {
            walk.position = position + FirstMarked(groups);
            return;
        }
        position += 8;
    }
    while (position < walk.count && walk.window[position] < kFirstGroupCode) {
        ++position;
    }
    walk.position = position;
}

// The code at `position` taken whole, as the plain walk's steps over it would take it. False,
// with nothing changed, when it cannot be: bytes it needs lie beyond the chunk, or its output
// byte would fill the buffer inside the group.
bool TakeCode(Walk& walk) {
    const uint32_t position = walk.position;
    const uint32_t left = walk.count - position;
    const uint8_t* const code = walk.window + position;
    const CodeAction& action = CodeTable[*code];
    const bool visible = walk.depth == 0;
    switch (action.kind) {
    case CodeKind::Single:
    case CodeKind::Character:
        // Met only while text is suppressed (0xFF); shown text is the run's.
        if (visible) {
            return false;
        }
        walk.position = position + 1;
        return true;
    case CodeKind::VariableGroup: {
        if (left < kGroupHeadLength) {
            return false;
        }
        if (action.writes && visible) {
            // The plain walk stops inside the group once its byte fills the buffer.
            if (walk.outEnd - walk.out == 1) {
                return false;
            }
            *walk.out++ = action.output;
        }
        walk.pending = code[2];
        const uint16_t size =
            std::max<uint16_t>(static_cast<uint16_t>(code[2] | code[3] << 8), kGroupHeadLength);
        walk.position = position + size;
        return true;
    }
    case CodeKind::ExtendedCharacter:
        if (visible) {
            if (left < 3) {
                return false;
            }
            walk.pending = code[1];
            const uint16_t entry = ExtendedChars[ExtendedCharRow[code[2]]][code[1]];
            if (entry != kNoOutput) {
                *walk.out++ = static_cast<uint8_t>(entry);
            }
        }
        walk.position = position + action.length;
        return true;
    case CodeKind::Suppression:
        if (left < 2) {
            return false;
        }
        if (code[1] == kOpenSuppression) {
            if (walk.depth < UINT8_MAX) {
                ++walk.depth;
            }
        } else if (code[1] == kCloseSuppression && walk.depth > 0) {
            --walk.depth;
        }
        walk.position = position + action.length;
        return true;
    case CodeKind::FixedGroup:
        walk.position = position + action.length;
        return true;
    }
    return false;
}

void CopyRaw(WordPerfectStreamState& state, uint8_t* buffer, int32_t size, int32_t& written) {
    const uint32_t steps =
        std::min(state.windowCount - state.position, static_cast<uint32_t>(size - written));
    std::memcpy(buffer + written, state.window + state.position, steps);
    state.position += steps;
    written += static_cast<int32_t>(steps);
}

} // namespace

void TakeSteps(WordPerfectStreamState& state, uint8_t* buffer, int32_t size, int32_t& written) {
    if (state.position >= state.windowCount || written >= size) {
        return;
    }
    if (state.decoderState == DecoderState::RawCopy) {
        CopyRaw(state, buffer, size, written);
        return;
    }
    // Inside a group that an earlier step began, the plain walk finishes it.
    if (state.decoderState != DecoderState::AtCode) {
        return;
    }
    const bool cyrillic = state.cyrillic != 0;
    Walk walk{state.window,  state.windowCount,   state.position,   buffer + written,
              buffer + size, state.suppressDepth, state.pendingByte};
    while (walk.position < walk.count && walk.out < walk.outEnd) {
        if (walk.depth == 0) {
            WalkShownText(cyrillic, walk);
        } else {
            SkipSuppressedRun(walk);
        }
        if (walk.position >= walk.count || walk.out >= walk.outEnd || !TakeCode(walk)) {
            break;
        }
    }
    state.position = walk.position;
    state.suppressDepth = walk.depth;
    state.pendingByte = walk.pending;
    written = static_cast<int32_t>(walk.out - buffer);
}

} // namespace docsift
