// Finds out whether a finished tag breaks the line. A hash of the tag's first word selects one of
// 4,096 index slots; only a set slot costs name comparisons, so ordinary tags stay cheap.
#pragma once

#include "HtmlTables.h"
#include "ShortString.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tagsift {

constexpr uint32_t kTagIndexSlots = 4096;

// Rotate-and-add hash over the bytes up to the first one of 32 or less (the tag's first word).
uint32_t TagHash(const uint8_t* bytes, uint8_t length) noexcept;
inline uint32_t TagHash(const ShortString& text) noexcept {
    return TagHash(text.Bytes, text.Length);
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

// The same outcome without loops, for the bulk scanner: a first word of up to seven bytes is
// found, hashed and compared a machine word at a time; a longer one goes to IsBreakTag.
bool IsBreakTagQuick(const ShortString& tagText) noexcept;

constexpr uint64_t kEightOnes = 0x0101010101010101u;

inline uint64_t LoadEight(const uint8_t* bytes) noexcept {
    uint64_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The break-tag test for a first word of 1 to 7 upper-case bytes, given in the low bytes of
// `word` with zeros above. Its hash is the tag hash: a sum of at most 8 + 7 bits never reaches
// the top bit, so each rotation is a plain shift and byte i adds b << (length - 1 - i), here
// summed for all eight positions as b << (7 - i) and shifted back. Then one index read and one
// comparison: each name has its own slot, so only the name of this slot can match, and an
// empty slot means that no name can (comparing with the first name then gives the same "no"
// without a branch). Names are padded with zeros in their slots, like `word`.
inline bool IsBreakWord(uint64_t word, int length) noexcept {
    // The sum of b[i] << (7 - i) in three folds: neighbouring bytes, then pairs, then halves,
    // each time the first part doubled, quadrupled, multiplied by 16 and added to the second.
    constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFu;
    constexpr uint64_t kEvenPairs = 0x0000FFFF0000FFFFu;
    const uint64_t byPairs = ((word & kEvenBytes) << 1) + ((word >> 8) & kEvenBytes);
    const uint64_t byFours = ((byPairs & kEvenPairs) << 2) + ((byPairs >> 16) & kEvenPairs);
    const auto sum = static_cast<uint32_t>(((byFours & 0xFFFFFFFFu) << 4) + (byFours >> 32));
    const uint8_t position = tagIndexSlots[TagIndexSlot(sum >> (8 - length))];
    const TagName& name = BreakTags[position - (position != 0)];
    // Both comparisons are made, so the result is a value rather than a branch.
    return (name.Length == length) & (LoadEight(name.Bytes) == word);
}

} // namespace tagsift
