#include "BulkDecoder.h"

#include "CodeTable.h"
#include "EightCodes.h"
#include "SixteenCodes.h"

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

// A byte that is written only when `wanted`, with a store but no branch either way: otherwise it
// goes to a scratch byte, and no byte of the caller's buffer is touched that is not counted.
inline void WriteIf(bool wanted, uint8_t byte, uint8_t*& out) {
    uint8_t scratch;
    *(wanted ? out : &scratch) = byte;
    out += wanted ? 1 : 0;
}

// One piece of the text before a code that stopped a block: kPiece bytes, written to `out` when
// `count` has that bit and otherwise to scratch bytes, with no branch on the count.
template <uint32_t kPiece>
inline void WritePiece(uint32_t count, const uint8_t*& text, uint8_t*& out) {
    uint8_t scratch[kPiece];
    const uint32_t taken = count & kPiece;
    std::memcpy(taken != 0 ? out : scratch, text, kPiece);
    text += taken;
    out += taken;
}

// Writes the first `count` (0-15) bytes of `text` as pieces of 8, 4, 2 and 1 byte, so that no
// byte of the caller's buffer beyond them is touched.
inline void WriteFirst(const uint8_t* text, uint32_t count, uint8_t*& out) {
    WritePiece<8>(count, text, out);
    WritePiece<4>(count, text, out);
    WritePiece<2>(count, text, out);
    WritePiece<1>(count, text, out);
}

// Eight codes through `table` when every one of them gives a byte. False, with nothing taken,
// when one does not.
inline bool MapEightCodes(const TextRunTable& table, const uint8_t*& in, uint8_t*& out) {
    uint16_t all = 0;
    std::array<uint8_t, 8> bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint16_t entry = table[in[i]];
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

// A stretch of shown text being walked: from `in` up to `stop`, which never lies further from
// `in` than the room left at `out`. A step takes at least one input byte and writes at most one,
// so every step inside the stretch has room for its byte.
struct ShownStretch {
    const uint8_t* in;
    const uint8_t* stop;
    uint8_t* out;
    uint8_t pending;
};

// The code at `in` taken whole, as the plain walk's steps over it would take it, when it ends
// before `stop`: a one-byte code through `table`, a variable-length group, an extended character
// or a fixed-length group, with one dispatch on the code's kind. False, with nothing taken, for a
// group that reaches further and for a suppression code, which changes what is shown; the
// caller takes those.
inline bool TakeCodeInStretch(const TextRunTable& table, ShownStretch& shown) {
    const uint8_t* const code = shown.in;
    const ptrdiff_t left = shown.stop - code;
    const CodeAction& action = CodeTable[*code];
    switch (action.kind) {
    case CodeKind::Single:
    case CodeKind::Character: {
        const uint16_t entry = table[*code];
        WriteIf(entry != kNoOutput, static_cast<uint8_t>(entry), shown.out);
        shown.in = code + 1;
        return true;
    }
    case CodeKind::VariableGroup: {
        if (left < kGroupHeadLength) {
            return false;
        }
        const uint16_t size =
            std::max<uint16_t>(static_cast<uint16_t>(code[2] | code[3] << 8), kGroupHeadLength);
        if (size > left) {
            return false;
        }
        WriteIf(action.writes, action.output, shown.out);
        shown.pending = code[2];
        shown.in = code + size;
        return true;
    }
    case CodeKind::ExtendedCharacter: {
        if (left < action.length) {
            return false;
        }
        const uint16_t entry = ExtendedChars[ExtendedCharRow[code[2]]][code[1]];
        WriteIf(entry != kNoOutput, static_cast<uint8_t>(entry), shown.out);
        shown.pending = code[1];
        shown.in = code + action.length;
        return true;
    }
    case CodeKind::FixedGroup:
        if (left < action.length) {
            return false;
        }
        shown.in = code + action.length;
        return true;
    case CodeKind::Suppression:
        return false;
    }
    return false;
}

// Walks the stretch until its end or a code that the stretch cannot take.
// In a document not declared Cyrillic the common text is tested and copied eight codes at a time,
// and the codes before any other code in the eight are written at once. Otherwise eight codes
// are looked up at a time while all of them give a byte, and one at a time around the others.
template <bool kLatin> void WalkStretch(const TextRunTable& table, ShownStretch& shown) {
#if defined(__SSE2__)
    if constexpr (kLatin) {
        while (shown.stop - shown.in >= 16) {
            const sixteen_codes::LatinText codes = sixteen_codes::ReadLatinText(shown.in);
            if (codes.plain == sixteen_codes::kAllPlain) {
                sixteen_codes::StoreText(codes, shown.out);
                shown.in += 16;
                shown.out += 16;
                continue;
            }
            const auto lead = static_cast<uint32_t>(std::countr_zero(~codes.plain));
            alignas(16) uint8_t text[16];
            sixteen_codes::StoreText(codes, text);
            WriteFirst(text, lead, shown.out);
            shown.in += lead;
            if (!TakeCodeInStretch(table, shown)) {
                return;
            }
        }
    }
#endif
    while (shown.stop - shown.in >= 8) {
        if constexpr (kLatin) {
            uint64_t bytes;
            std::memcpy(&bytes, shown.in, sizeof bytes);
            const uint64_t plain = PlainLatinText(bytes);
            if (plain == kHighBits) {
                bytes = WithSpaces(bytes);
                std::memcpy(shown.out, &bytes, sizeof bytes);
                shown.in += 8;
                shown.out += 8;
                continue;
            }
            const uint32_t lead = FirstMarked(~plain & kHighBits);
            uint8_t text[8];
            bytes = WithSpaces(bytes);
            std::memcpy(text, &bytes, sizeof text);
            WriteFirst(text, lead, shown.out);
            shown.in += lead;
            if (!TakeCodeInStretch(table, shown)) {
                return;
            }
        } else if (!MapEightCodes(table, shown.in, shown.out)) {
            for (const uint8_t* const end = shown.in + 8; shown.in < end;) {
                if (!TakeCodeInStretch(table, shown)) {
                    return;
                }
            }
        }
    }
    while (shown.in != shown.stop && TakeCodeInStretch(table, shown)) {
    }
}

// Shown text until a code that the stretch cannot take, the end of the chunk or a full buffer.
template <bool kLatin> void WalkShownText(const TextRunTable& table, Walk& walk) {
    for (;;) {
        const size_t steps = std::min<size_t>(walk.count - walk.position,
                                              static_cast<size_t>(walk.outEnd - walk.out));
        if (steps == 0) {
            return;
        }
        const uint8_t* const in = walk.window + walk.position;
        ShownStretch shown{in, in + steps, walk.out, walk.pending};
        WalkStretch<kLatin>(table, shown);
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
    const bool latin = state.cyrillic == 0;
    Walk walk{state.window,  state.windowCount,   state.position,   buffer + written,
              buffer + size, state.suppressDepth, state.pendingByte};
    while (walk.position < walk.count && walk.out < walk.outEnd) {
        if (walk.depth == 0) {
            if (latin) {
                WalkShownText<true>(LatinTextRun, walk);
            } else {
                WalkShownText<false>(CyrillicTextRun, walk);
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
