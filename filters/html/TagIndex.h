// Whether a finished tag breaks the line, answered here for both scanners. The reference asks
// with the collected tag text: a hash of its first word selects one of 4,096 index slots, and
// only a set slot costs a name comparison, so ordinary tags stay cheap. The fast path asks with
// the window bytes after "<", in either case: a first word of up to seven bytes is one folded
// machine word, looked up with one 32-bit multiplication in a small table built from the same
// names, which answers for the head rules' names (TagWords.h) in the same lookup.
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

// Whether a byte ends a tag's first word: 32 or less, or the tag's ">".
[[gnu::always_inline]] inline bool EndsWord(uint8_t c) noexcept {
    return (c <= 32) | (c == '>');
}

// The top bit of each of eight loaded bytes that ends a word: 32 or less, or ">".
[[gnu::always_inline]] inline uint64_t WordEndBits(uint64_t bytes) noexcept {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kLow7 = kOnes * 0x7F;
    // Top bit of each byte of 32 or less, and of each ">" (the byte equal to 0 after xor).
    const uint64_t blank = ~(((bytes & kLow7) + kOnes * 95) | bytes);
    const uint64_t close = bytes ^ (kOnes * '>');
    const uint64_t greater = ~(((close & kLow7) + kLow7) | close);
    return (blank | greater) & (kOnes * 0x80);
}

// The bytes of the word that eight loaded bytes begin with, as a mask of whole bytes, all ones
// when none of them ends it: the lowest end bit moved to the bottom of its byte, less one.
[[gnu::always_inline]] inline uint64_t WordKeep(uint64_t bytes) noexcept {
    const uint64_t ends = WordEndBits(bytes);
    return ((ends & (0 - ends)) >> 7) - 1;
}

// The fast path's table of tag words: one slot per name of up to seven bytes of the break tags
// and of the tags a head rule may take (TagWords.h), with what a tag of that name is. A word is
// one folded machine word of the bytes after "<" and costs one multiplication and one comparison:
// of the whole word where registers hold 64 bits, of the sum of its halves in a 32-bit build;
// FRAMESET and /FRAMESET are tested apart.
constexpr uint32_t kTagBreaks = 1;   // the tag breaks the line
constexpr uint32_t kTagHeadRule = 2; // a head rule may take the tag

constexpr int kTagWordSlots = 64;
// Chosen so that the 40 folded names of up to seven bytes fall into different slots.
constexpr uint64_t kTagWordMultiplier64 = 0x17A698D6D1AD1375u;
constexpr uint32_t kTagWordMultiplier = 0x9DD64B4Du;

[[gnu::always_inline]] constexpr uint32_t TagWordSlot(uint64_t word) {
#if UINTPTR_MAX > 0xFFFFFFFFu
    return static_cast<uint32_t>((word * kTagWordMultiplier64) >> 58);
#else
    return ((static_cast<uint32_t>(word) + static_cast<uint32_t>(word >> 32)) *
            kTagWordMultiplier) >>
           26;
#endif
}

// A slot holds its name folded (bit 5 set in each byte), as the little-endian word of its bytes
// padded with zeros, and the name's classes; an empty slot holds zeros. A plain array in a
// struct: the fast paths, built for other instruction sets, read it with nothing to inline.
struct TagWordEntry {
    uint64_t word;
    uint32_t classes;
    uint32_t unused;
};
struct TagWordTable {
    TagWordEntry slots[kTagWordSlots];
};

// Library-internal on ELF: read at a fixed offset from the code rather than through the global
// offset table.
#if defined(__ELF__)
#define TAGSIFT_INTERNAL [[gnu::visibility("hidden")]]
#else
#define TAGSIFT_INTERNAL
#endif

// The table with every class, and the same names outside the head, where no head rule applies:
// their head-rule class cleared, so that the fast path picks a table once per run rather than
// masking each answer.
TAGSIFT_INTERNAL extern const TagWordTable tagWordTable;
TAGSIFT_INTERNAL extern const TagWordTable tagBodyWordTable;

[[gnu::always_inline]] inline const TagWordTable& TagWordTableFor(bool inHead) noexcept {
    return inHead ? tagWordTable : tagBodyWordTable;
}

// The classes in `table` of the word that eight loaded bytes begin with, `keep` (WordKeep) its
// bytes, in any case: branch-free, a word not in the table gets none.
[[gnu::always_inline]] inline uint32_t TagWordClasses(const TagWordTable& table, uint64_t bytes,
                                                      uint64_t keep) noexcept {
    const uint64_t word = (bytes | kFoldBits) & keep;
    const TagWordEntry& entry = table.slots[TagWordSlot(word)];
    return entry.classes & (0u - static_cast<uint32_t>(entry.word == word));
}

[[gnu::always_inline]] inline uint32_t TagWordClasses(uint64_t bytes, uint64_t keep) noexcept {
    return TagWordClasses(tagWordTable, bytes, keep);
}

// The classes of a first word of eight bytes or more at `bytes`: FRAMESET and /FRAMESET, the only
// such names, break the line when they are the whole word, so the byte after them ends it.
[[gnu::always_inline]] inline uint32_t LongTagWordClasses(const uint8_t* bytes) noexcept {
    constexpr uint64_t kFrameset = 0x746573656D617266u; // "frameset", folded
    const bool breaks =
        ((LoadEight(bytes) | kFoldBits) == kFrameset && EndsWord(bytes[8])) ||
        (bytes[0] == '/' && (LoadEight(bytes + 1) | kFoldBits) == kFrameset && EndsWord(bytes[9]));
    return breaks ? kTagBreaks : 0;
}

// The WordKeep of a word of each length 0 to 8.
struct WordKeepMasks {
    uint64_t mask[9];
};
inline constexpr WordKeepMasks kWordKeep = {{0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF,
                                             0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~uint64_t{0}}};

// The classes in `table` of a tag whose bytes after "<" are at `bytes`, `head` their first eight
// and `keep` the WordKeep of those, in any case. At least ten bytes must be readable there (the
// tag's ">" may come earlier: it ends the word). Branch-free but for a first word of eight bytes or
// more, which few tags have.
[[gnu::always_inline]] inline uint32_t TagClassesAt(const TagWordTable& table, const uint8_t* bytes,
                                                    uint64_t head, uint64_t keep) noexcept {
    if (keep == ~uint64_t{0}) {
        return LongTagWordClasses(bytes);
    }
    return TagWordClasses(table, head, keep);
}

[[gnu::always_inline]] inline uint32_t TagClassesAt(const uint8_t* bytes) noexcept {
    const uint64_t head = LoadEight(bytes);
    return TagClassesAt(tagWordTable, bytes, head, WordKeep(head));
}

// The same answer as IsBreakTag, from the bytes after "<" as TagClassesAt reads them.
[[gnu::always_inline]] inline bool IsBreakTagAt(const uint8_t* bytes) noexcept {
    return (TagClassesAt(bytes) & kTagBreaks) != 0;
}

} // namespace tagsift
