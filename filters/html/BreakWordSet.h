// The break tags' names of up to seven bytes as a small hash set of 8-byte words, for the bulk
// scanner's break-tag test: one multiplication picks the one slot where a word can be, and one
// comparison decides. Words are compared folded: bit 5 (0x20) set in each of their bytes. For
// the names' bytes (letters, "/" and digits) that is exact on any word of bytes above 32: a
// letter folds together only with its other case, and "/" and the digits, which have bit 5 set
// already, only with bytes of 32 or less. So the window's bytes need no upper-casing first. Built
// from BreakTags while the library loads, like the tag index, and only read afterwards. (The
// two-byte-longer names, FRAMESET and /FRAMESET, are left to the tag index: a first word of eight
// bytes or more takes the long way there.)
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tagsift {

constexpr int kBreakWordSlots = 64;
// Chosen so that the 35 folded names of up to seven bytes fall into different slots.
constexpr uint64_t kBreakWordMultiplier = 0x93F84ADE42B50C7Du;

// A word's slot: the top six bits of its product with the multiplier.
constexpr uint32_t BreakWordSlot(uint64_t word) {
    return static_cast<uint32_t>((word * kBreakWordMultiplier) >> 58);
}

// Each slot holds the name whose slot it is, folded, as the little-endian word of its bytes
// padded with zeros, or all ones (which no padded name of at most seven bytes is).
extern const std::array<uint64_t, kBreakWordSlots> breakWordSlots;

inline uint64_t LoadEight(const uint8_t* bytes) noexcept {
    uint64_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The first `length` bytes (0 to 7) of `bytes`, folded, padded with zeros.
inline uint64_t FoldedWord(uint64_t bytes, int length) noexcept {
    const uint64_t kept = ~(~uint64_t{0} << (8 * length));
    return (bytes | 0x2020202020202020u) & kept;
}

// True when `word` (as FoldedWord gives it) is a break tag's name, in either case.
inline bool IsBreakWord(uint64_t word) noexcept {
    return breakWordSlots[BreakWordSlot(word)] == word;
}

} // namespace tagsift
