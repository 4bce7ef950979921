// Finds out whether a finished tag breaks the line. A hash of the tag's first word selects one of
// 4,096 index slots; only a set slot costs name comparisons, so ordinary tags stay cheap.
#pragma once

#include "ShortString.h"

#include <array>
#include <cstdint>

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
// found a machine word at a time and looked up in the break-word set; a longer one goes to
// IsBreakTag.
bool IsBreakTagQuick(const ShortString& tagText) noexcept;

} // namespace tagsift
