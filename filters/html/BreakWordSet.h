// The break tags' names of up to seven bytes as a small hash set of 8-byte words, for the bulk
// scanner's break-tag test: one multiplication picks the one slot where a word can be, and one
// comparison decides. Built from BreakTags while the library loads, like the tag index, and
// only read afterwards. (The two-byte-longer names, FRAMESET and /FRAMESET, are left to the tag
// index: a first word of eight bytes or more takes the long way there.)
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tagsift {

constexpr int kBreakWordSlots = 64;
// Chosen so that the 35 names of up to seven bytes fall into different slots.
constexpr uint64_t kBreakWordMultiplier = 0x76D1D2AF297E3BBBu;

// A word's slot: the top six bits of its product with the multiplier.
constexpr uint32_t BreakWordSlot(uint64_t word) {
    return static_cast<uint32_t>((word * kBreakWordMultiplier) >> 58);
}

// Each slot holds the name whose slot it is, as the little-endian word of its bytes padded with
// zeros, or all ones (which no padded name of at most seven bytes is).
extern const std::array<uint64_t, kBreakWordSlots> breakWordSlots;

inline uint64_t LoadEight(const uint8_t* bytes) noexcept {
    uint64_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// True when `word` (1 to 7 upper-case bytes padded with zeros) is a break tag's name.
inline bool IsBreakWord(uint64_t word) noexcept {
    return breakWordSlots[BreakWordSlot(word)] == word;
}

} // namespace tagsift
