// The scanner's actions that go beyond collecting one byte: writing, finishing a tag and decoding
// an entity. Both scanners share them, so they differ only in how they walk the bytes.
#pragma once

#include "HtmlFilterState.h"

#include <cstdint>

namespace tagsift {

constexpr uint8_t kCR = 13;
constexpr uint8_t kSpace = 32;

// Writing a byte: store it at the written count, count it and remember it as lastOut.
[[gnu::always_inline]] inline void WriteByte(HtmlFilterState& s, uint8_t* buffer, int32_t& written,
                                             uint8_t b) noexcept {
    buffer[written++] = b;
    s.lastOut = b;
}

// Text, entities and tag spaces are written only outside a silenced head and outside scripts.
[[gnu::always_inline]] inline bool Speaking(const HtmlFilterState& s) noexcept {
    return s.outputOn && s.notInScript;
}

// The ">" of a tag: script switch, then the head rules, then the line break or space. Writes at
// most one byte; leaves scanState to the caller.
void FinishTag(HtmlFilterState& s, uint8_t* buffer, int32_t& written) noexcept;

// The end of an entity name: writes its byte when speaking, otherwise drops the name.
void DecodeEntity(HtmlFilterState& s, uint8_t* buffer, int32_t& written) noexcept;

} // namespace tagsift
