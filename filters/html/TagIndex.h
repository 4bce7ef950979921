// Whether a finished tag breaks the line, answered here for both scanners. The reference asks
// with the collected tag text: a hash of its first word selects one of 4,096 index slots, and
// only a set slot costs a name comparison, so ordinary tags stay cheap. The fast path asks with
// the window bytes after "<", in either case: a first word of up to seven bytes is one folded
// machine word, looked up with one multiplication in a small set built from the same names.
#pragma once

#include "ShortString.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tagsift {

constexpr uint32_t kTagIndexSlots = 4096;

// Rotate-and-add hash over the bytes up to the first one of 32 or less (the tag's first word).
uint32_t TagHash(const uint8_t* bytes, uint8_t length) noexcept;
inline uint32_t TagHash(const ShortString& text) noexcept {
    return TagHash(text.bytes, text.length);
}

constexpr uint32_t TagIndexSlot(uint32_t hash) {
    return hash % kTagIndexSlots;
}

// Each slot holds 0 or the position (1 to 37) of the break tag whose hash selects it. Built once
// while the library loads, before any export can run, and only read afterwards.
extern const std::array<uint8_t, kTagIndexSlots> tagIndexSlots;
inline const std::array<uint8_t, kTagIndexSlots>& TagIndex() noexcept {
    return tagIndexSlots;
}

// True when the first word of an upper-case tag text is one of the break tags.
bool IsBreakTag(const ShortString& tagText) noexcept;

// The small helpers below are always inlined: GCC leaves a call from a function built for another
// instruction set (the fast paths) out of line otherwise.

// Words are compared folded: bit 5 (0x20) set in each byte. For the names' bytes (letters, "/"
// and digits) that is exact on any word of bytes above 32: a letter folds together only with its
// other case, and "/" and the digits, which have bit 5 set already, only with bytes of 32 or less.
constexpr uint64_t kFoldBits = 0x2020202020202020u;

[[gnu::always_inline]] inline uint64_t LoadEight(const uint8_t* bytes) noexcept {
    uint64_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The first `length` bytes (0 to 7) of eight loaded bytes, folded, padded with zeros.
[[gnu::always_inline]] inline uint64_t FoldedWord(uint64_t bytes, int length) noexcept {
    const uint64_t kept = ~(~uint64_t{0} << (8 * length));
    return (bytes | kFoldBits) & kept;
}

// The length (0 to 8) of the word that eight loaded bytes begin with: up to the first byte of 32
// or less or the first ">", 8 when none of them ends it.
[[gnu::always_inline]] inline int WordLength(uint64_t bytes) noexcept {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kLow7 = kOnes * 0x7F;
    // Top bit of each byte of 32 or less, and of each ">" (the byte equal to 0 after xor).
    const uint64_t blank = ~(((bytes & kLow7) + kOnes * 95) | bytes);
    const uint64_t close = bytes ^ (kOnes * '>');
    const uint64_t greater = ~(((close & kLow7) + kLow7) | close);
    const uint64_t ends = (blank | greater) & (kOnes * 0x80);
    // In halves, which a 32-bit build counts with one instruction each.
    const auto low = static_cast<uint32_t>(ends);
    const auto high = static_cast<uint32_t>(ends >> 32);
    if (low != 0) {
        return __builtin_ctz(low) >> 3;
    }
    return high != 0 ? 4 + (__builtin_ctz(high) >> 3) : 8;
}

constexpr int kBreakWordSlots = 64;
// Chosen so that the 35 folded names of up to seven bytes fall into different slots.
constexpr uint64_t kBreakWordMultiplier = 0x93F84ADE42B50C7Du;

// A word's slot: the top six bits of its product with the multiplier.
[[gnu::always_inline]] constexpr uint32_t BreakWordSlot(uint64_t word) {
    return static_cast<uint32_t>((word * kBreakWordMultiplier) >> 58);
}

// Each slot holds the name whose slot it is, folded, as the little-endian word of its bytes
// padded with zeros, or all ones (which no padded name of at most seven bytes is). A plain array
// in a struct: the fast paths, built for other instruction sets, read it with nothing to inline.
struct BreakWordSet {
    uint64_t slots[kBreakWordSlots];
};
extern const BreakWordSet breakWordSet;

// True when `word` (as FoldedWord gives it) is a break tag's name of up to seven bytes.
[[gnu::always_inline]] inline bool IsBreakWord(uint64_t word) noexcept {
    return breakWordSet.slots[BreakWordSlot(word)] == word;
}

// FRAMESET and /FRAMESET, the only names of eight bytes or more, from the bytes after "<": either
// must be the whole word, so the byte after it ends the word.
[[gnu::always_inline]] inline bool EndsWord(uint8_t c) noexcept {
    return (c <= 32) | (c == '>');
}

[[gnu::always_inline]] inline bool IsLongBreakWordAt(const uint8_t* bytes) noexcept {
    constexpr uint64_t kFrameset = 0x746573656D617266u; // "frameset", folded
    if ((LoadEight(bytes) | kFoldBits) == kFrameset) {
        return EndsWord(bytes[8]);
    }
    return bytes[0] == '/' && (LoadEight(bytes + 1) | kFoldBits) == kFrameset && EndsWord(bytes[9]);
}

// The same answer as IsBreakTag for a tag whose bytes after "<" are at `bytes`, in any case, with
// at least ten bytes readable there (the tag's ">" may come earlier: it ends the word).
[[gnu::always_inline]] inline bool IsBreakTagAt(const uint8_t* bytes) noexcept {
    const uint64_t head = LoadEight(bytes);
    const int length = WordLength(head);
    if (length < 8) {
        return IsBreakWord(FoldedWord(head, length));
    }
    return IsLongBreakWordAt(bytes);
}

} // namespace tagsift
