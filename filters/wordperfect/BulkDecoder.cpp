#include "BulkDecoder.h"

#include "CodeTable.h"
#include "EightCodes.h"

#include <algorithm>
#include <array>
#include <bit>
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

// One step on a one-byte code through `run`. False, with nothing taken, on a code of more bytes.
inline bool MapOneCode(const TextRunTable& run, const uint8_t*& in, uint8_t*& out) {
    const uint16_t entry = run[*in];
    if (entry == kLongerCode) {
        return false;
    }
    if (entry != kNoOutput) {
        *out++ = static_cast<uint8_t>(entry);
    }
    ++in;
    return true;
}

// Eight codes through `run` when every one of them gives a byte. False, with nothing taken,
// when one does not.
inline bool MapEightCodes(const TextRunTable& run, const uint8_t*& in, uint8_t*& out) {
    uint16_t all = 0;
    std::array<uint8_t, 8> bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint16_t entry = run[in[i]];
        all |= entry;
        bytes[i] = static_cast<uint8_t>(entry);
    }
    if (all > 0xFF) {
        return false;
    }
    std::memcpy(out, bytes.data(), bytes.size());
    in += bytes.size();
    out += bytes.size();
    return true;
}

// Writes the first `count` (0-7) of eight bytes, in memory order, to `out` without a branch on
// the count: pieces of 4, 2 and 1 byte go either to `out` or, when not wanted, to a scratch
// word, so that no byte of the caller's buffer beyond them is touched.
inline void WriteFirst(uint64_t bytes, uint32_t count, uint8_t*& out) {
    if constexpr (std::endian::native == std::endian::little) {
        uint8_t scratch[4];
        const uint32_t four = count & 4;
        const auto low4 = static_cast<uint32_t>(bytes);
        std::memcpy(four != 0 ? out : scratch, &low4, 4);
        out += four;
        bytes >>= 8 * four;
        const uint32_t two = count & 2;
        const auto low2 = static_cast<uint16_t>(bytes);
        std::memcpy(two != 0 ? out : scratch, &low2, 2);
        out += two;
        bytes >>= 8 * two;
        const uint32_t one = count & 1;
        *(one != 0 ? out : scratch) = static_cast<uint8_t>(bytes);
        out += one;
    } else {
        uint8_t ordered[8];
        std::memcpy(ordered, &bytes, sizeof ordered);
        out = std::copy_n(ordered, count, out);
    }
}

// Steps over one-byte codes from `in`, at most up to `stop`, until a code of more bytes; returns
// where it stopped. Each code is one step and writes at most one byte.
// In a document not declared Cyrillic the common text is tested and copied eight codes at a time;
// any other code in the eight is looked up on its own. Otherwise eight codes are looked up at a
// time while all of them give a byte, and one at a time around the others.
template <bool kLatin>
const uint8_t* MapCodes(const TextRunTable& run, const uint8_t* in, const uint8_t* stop,
                        uint8_t*& out) {
    while (stop - in >= 8) {
        if constexpr (kLatin) {
            uint64_t bytes;
            std::memcpy(&bytes, in, sizeof bytes);
            const uint64_t plain = PlainLatinText(bytes);
            if (plain == kHighBits) {
                bytes = WithSpaces(bytes);
                std::memcpy(out, &bytes, sizeof bytes);
                in += 8;
                out += 8;
                continue;
            }
            const uint32_t lead = FirstMarked(~plain & kHighBits);
            WriteFirst(WithSpaces(bytes), lead, out);
            in += lead;
            if (!MapOneCode(run, in, out)) {
                return in;
            }
        } else if (!MapEightCodes(run, in, out)) {
            for (const uint8_t* const end = in + 8; in != end;) {
                if (!MapOneCode(run, in, out)) {
                    return in;
                }
            }
        }
    }
    while (in != stop && MapOneCode(run, in, out)) {
    }
    return in;
}

// One-byte codes while text is shown, until a code of more bytes, the end of the chunk or a full
// buffer. As no step writes more than one byte, as many steps as the smaller of chunk and room
// may be taken before either needs checking again.
template <bool kLatin> void MapTextRun(const TextRunTable& run, Walk& walk) {
    for (;;) {
        const size_t steps = std::min<size_t>(walk.count - walk.position,
                                              static_cast<size_t>(walk.outEnd - walk.out));
        if (steps == 0) {
            return;
        }
        const uint8_t* const in = walk.window + walk.position;
        const uint8_t* const stop = in + steps;
        const uint8_t* const end = MapCodes<kLatin>(run, in, stop, walk.out);
        walk.position = static_cast<uint32_t>(end - walk.window);
        if (end != stop) {
            return; // on a code of more bytes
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
    const bool latin = state.cyrillic == 0;
    Walk walk{state.window,  state.windowCount,   state.position,   buffer + written,
              buffer + size, state.suppressDepth, state.pendingByte};
    while (walk.position < walk.count && walk.out < walk.outEnd) {
        if (walk.depth == 0) {
            if (latin) {
                MapTextRun<true>(LatinTextRun, walk);
            } else {
                MapTextRun<false>(CyrillicTextRun, walk);
            }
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
