// The tag texts that switch the head and script rules, answered here for both scanners. Each
// test of a collected tag text first compares one 32-bit word (the length byte and three
// letters, or four letters) and only then the rest of the text.
#pragma once

#include "ShortString.h"

#include <cstdint>
#include <cstring>

namespace tagsift {

// Whether the first six of eight readable bytes spell SCRIPT in either case: folded (bit 5 set
// in each byte) the letters compare exactly, and no byte that is not one of them folds to one.
// One eight-byte load: a narrower copy would be stored and reloaded wider, which stalls.
[[gnu::always_inline]] inline bool SpellsScript(const uint8_t* bytes) noexcept {
    uint64_t head;
    std::memcpy(&head, bytes, sizeof head);
    return ((head | 0x202020202020u) & 0xFFFFFFFFFFFFu) == 0x747069726373u; // "script"
}

// Begins with SCRIPT (the text's bytes have room for eight). The fast path asks SpellsScript of the
// window bytes after "<" directly: a tag shorter than six bytes has its ">" among them, and ">"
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

// Whether a first word, folded as FoldedWord gives it (see TagIndex.h), is one that a head rule
// may take: HEAD, /HEAD, BODY, TITLE or /TITLE. The fast path leaves such tags in the head to
// FinishTag.
[[gnu::always_inline]] inline bool IsHeadRuleWord(uint64_t foldedWord) noexcept {
    return foldedWord == 0x64616568u         // "head"
           || foldedWord == 0x646165682Fu    // "/head"
           || foldedWord == 0x79646F62u      // "body"
           || foldedWord == 0x656C746974u    // "title"
           || foldedWord == 0x656C7469742Fu; // "/title"
}

} // namespace tagsift
