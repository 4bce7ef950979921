// The tag texts that switch the head and script rules, answered here for both scanners. Each
// test of a collected tag text first compares one 32-bit word (the length byte and three
// letters, or four letters) and only then the rest of the text.
#pragma once

#include "HtmlTables.h"
#include "ShortString.h"
#include "TagIndex.h"

#include <array>
#include <cstdint>

namespace tagsift {

// The tags a head rule may take have one of these names as their first word: HEAD, /HEAD, BODY,
// TITLE or /TITLE. The fast path leaves such tags in the head to FinishTag.
inline constexpr TagName kHeadTag = MakeTagName("HEAD");
inline constexpr TagName kHeadEndTag = MakeTagName("/HEAD");
inline constexpr TagName kBodyTag = MakeTagName("BODY");
inline constexpr TagName kTitleTag = MakeTagName("TITLE");
inline constexpr TagName kTitleEndTag = MakeTagName("/TITLE");
inline constexpr std::array<TagName, 5> kHeadRuleTags = {kHeadTag, kHeadEndTag, kBodyTag, kTitleTag,
                                                         kTitleEndTag};

// "script" folded, as a little-endian word shifted up by two bytes.
constexpr uint64_t kScriptWord = 0x7470697263730000u;

// Whether the first six of eight bytes, as one little-endian word, spell SCRIPT in either case:
// folded (bit 5 set in each byte) the letters compare exactly, and no byte that is not one of them
// folds to one. The shift drops the two bytes past them: one instruction and no mask to load.
[[gnu::always_inline]] inline bool SpellsScript(uint64_t head) noexcept {
    return ((head | kFoldBits) << 16) == kScriptWord;
}

// The same from the two 32-bit halves of the eight bytes, each folded: on a 32-bit target, where
// GCC stores the halves of a 64-bit value to the stack and reads them back between the steps. The
// low half holds four of the letters as they stand; the shift drops the two bytes past the last
// two from the high half.
[[gnu::always_inline]] inline bool SpellsScript(uint32_t foldedLow, uint32_t foldedHigh) noexcept {
    return ((foldedLow ^ static_cast<uint32_t>(kScriptWord >> 16)) |
            ((foldedHigh ^ static_cast<uint32_t>(kScriptWord >> 48)) << 16)) == 0;
}

// The same from eight readable bytes, as one eight-byte load: a narrower copy would be stored and
// reloaded wider, which stalls.
[[gnu::always_inline]] inline bool SpellsScript(const uint8_t* bytes) noexcept {
    return SpellsScript(LoadEight(bytes));
}

// Begins with SCRIPT (the text's bytes have room for eight). The fast path asks SpellsScript of
// the window bytes after "<" directly: a tag shorter than six bytes has its ">" among them, and ">"
// spells no letter.
inline bool IsScriptTag(const ShortString& tagText) noexcept {
    return tagText.length >= 6 && SpellsScript(tagText.bytes);
}

bool IsScriptEndTag(const ShortString& tagText) noexcept; // exactly /SCRIPT
bool IsHeadTag(const ShortString& tagText) noexcept;      // exactly HEAD
bool IsHeadEndTag(const ShortString& tagText) noexcept;   // exactly /HEAD
bool IsBodyTag(const ShortString& tagText) noexcept;      // BODY, alone or before a blank
bool IsTitleTag(const ShortString& tagText) noexcept;     // exactly TITLE
bool IsTitleEndTag(const ShortString& tagText) noexcept;  // exactly /TITLE

} // namespace tagsift
