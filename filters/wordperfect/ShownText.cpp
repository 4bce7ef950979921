#include "ShownText.h"

#include "CodeTable.h"
#include "EightCodes.h"
#include "SixteenCodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace docsift {

namespace {

using namespace eight_codes;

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

// In a document not declared Cyrillic the common text is tested and copied in blocks of 32 and
// 16 codes (with SSE2) or of 8, and the codes before any other code in the block are written at
// once. Otherwise eight codes are looked up at a time while all of them give a byte, and one at a
// time around the others.
template <bool kLatin> void WalkStretch(const TextRunTable& table, ShownStretch& shown) {
#if defined(__SSE2__)
    if constexpr (kLatin) {
        // Thirty-two codes at a time, so that a block mostly holds the next code that is not
        // plain text, and whether it does is well predicted.
        while (shown.stop - shown.in >= 32) {
            const sixteen_codes::LatinText first = sixteen_codes::ReadLatinText(shown.in);
            const sixteen_codes::LatinText second = sixteen_codes::ReadLatinText(shown.in + 16);
            const uint32_t plain = first.plain | second.plain << 16;
            if (plain == 0xFFFFFFFF) {
                sixteen_codes::StoreText(first, shown.out);
                sixteen_codes::StoreText(second, shown.out + 16);
                shown.in += 32;
                shown.out += 32;
                continue;
            }
            alignas(16) uint8_t text[32];
            sixteen_codes::StoreText(first, text);
            sixteen_codes::StoreText(second, text + 16);
            const auto lead = static_cast<uint32_t>(std::countr_zero(~plain));
            const uint8_t* from = text;
            WritePiece<16>(lead, from, shown.out);
            WriteFirst(from, lead, shown.out);
            shown.in += lead;
            if (!TakeCodeInStretch(table, shown)) {
                return;
            }
        }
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

} // namespace

void WalkShownStretch(bool cyrillic, ShownStretch& shown) {
    // A local copy, so that the walk keeps it in registers: the stores into the caller's buffer
    // could otherwise alias `shown` and force it back to memory on every byte.
    ShownStretch walk = shown;
    if (cyrillic) {
        WalkStretch<false>(CyrillicTextRun, walk);
    } else {
        WalkStretch<true>(LatinTextRun, walk);
    }
    shown = walk;
}

} // namespace docsift
