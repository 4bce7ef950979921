// The steps of the fast walk, shared by the walks of every instruction set: each walk's file
// includes this one with its own readers of a block of codes. Everything here has internal
// linkage, so that code compiled for one instruction set is never called from another's file.
//
// A text reader classifies a block of codes at once, as many as its Mask type has bits:
// ReadBlock(in, shown, text) writes the byte each code shows to text[i] (anything for a code it
// does not show) and returns the Mask of the codes that it does not show as a byte of their own
// (bit i for the code at in[i]). A reader with a 64-bit Mask may give kLongestBlock, the most
// codes it classifies in a row before the walk over them (see WalkShown). A skip reader gives
// FirstGroupCode(in): the index of the first code 0xD0 or above in its block of kWidth codes,
// or kWidth.
#pragma once

#include "ChunkWalk.h"
#include "CodeTable.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace docsift {

namespace {

// The codes in a block whose mask is a `Mask`.
template <typename Mask> constexpr uint32_t kBlockOf = sizeof(Mask) * 8;

// The index of the lowest set bit of a mask that has one. A mask wider than a register is split
// in halves: a 64-bit count on a 32-bit target would otherwise be a call into the runtime library.
template <typename Mask> inline uint32_t LowestMark(Mask mask) {
    if constexpr (sizeof(Mask) > sizeof(uintptr_t)) {
        using Half = std::conditional_t<sizeof(Mask) == 2 * sizeof(uint64_t), uint64_t, uint32_t>;
        constexpr uint32_t kHalfBits = sizeof(Half) * 8;
        const auto low = static_cast<Half>(mask);
        const auto high = static_cast<Half>(mask >> kHalfBits);
        return low != 0 ? static_cast<uint32_t>(std::countr_zero(low))
                        : kHalfBits + static_cast<uint32_t>(std::countr_zero(high));
    } else {
        return static_cast<uint32_t>(std::countr_zero(mask));
    }
}

// A mask (all ones or zero) that the compiler cannot see through, so that choices made with it
// stay selections by its bits rather than becoming branches.
inline uint32_t OpaqueMask(uint32_t mask) {
#if defined(__GNUC__)
    __asm__("" : "+r"(mask));
#endif
    return mask;
}

// A byte stored whether `wanted` or not, with no branch either way, and counted only when
// wanted; the caller keeps room for it.
inline void WriteIf(bool wanted, uint8_t byte, uint8_t*& out) {
    *out = byte;
    out += wanted ? 1 : 0;
}

// The code at `code` taken whole, as the plain walk's steps over it would take it. Reads four
// bytes from `code`; those beyond the code's head are not used. The kinds are tested one after
// another, the most common in running text first: that measured faster than a switch on the
// kind or than telling the kinds apart by masks.
inline void TakeCodeAt(ChunkWalk& walk, const uint8_t* code, const ShownTable& shown) {
    const uint8_t first = code[0];
    const CodeAction& action = kCodes[first];
    const bool visible = walk.depth == 0;
    if (action.kind == CodeKind::ExtendedCharacter) {
        if (visible) {
            const uint16_t output = ExtendedCharOutput(code[1], code[2]);
            WriteIf(output <= 0xFF, static_cast<uint8_t>(output), walk.out);
            // The plain walk remembers a shown character's number.
            walk.pending = code[1];
        }
        walk.position += action.length;
    } else if (action.kind == CodeKind::FixedGroup) {
        walk.position += action.length;
    } else if (action.kind == CodeKind::VariableGroup) {
        if (visible) {
            const uint16_t output = shown[first];
            WriteIf(output <= 0xFF, static_cast<uint8_t>(output), walk.out);
        }
        // And a group's low size byte.
        walk.pending = code[2];
        walk.position += VariableGroupLength(code[2], code[3]);
    } else if (action.kind == CodeKind::Single) {
        if (visible) {
            const uint16_t output = shown[first];
            WriteIf(output <= 0xFF, static_cast<uint8_t>(output), walk.out);
        }
        walk.position += 1;
    } else {
        walk.depth = DepthAfterSuppression(walk.depth, code[1]);
        walk.position += action.length;
    }
}

// The code at `code` taken whole while text is shown and the buffer has room for its byte, as
// the plain walk's steps over it would take it; reads the four bytes from `code` on. Its byte is
// stored whether it shows or not (the bytes past the written count are scratch) and counted only
// when it shows. Its byte and the pending byte are chosen by a mask of whether it is an extended
// character, with no branch: extended characters, groups and hyphens come mixed in running text,
// which defeats the prediction of a branch on them. A variable-length group is told apart by a
// branch, which keeps its length off the walk's chain from one code to the next: in real
// documents groups follow groups, and the branch is well predicted.
inline void TakeShownCodeAt(ChunkWalk& walk, const uint8_t* code, const ShownTable& shown) {
    const uint8_t first = code[0];
    const CodeAction& action = kCodes[first];
    if (action.kind == CodeKind::Suppression) [[unlikely]] {
        walk.depth = DepthAfterSuppression(walk.depth, code[1]);
        walk.position += action.length;
        return;
    }
    const uint32_t extended =
        OpaqueMask(0 - static_cast<uint32_t>(action.kind == CodeKind::ExtendedCharacter));
    const uint32_t extendedOutput = ExtendedCharOutput(code[1], code[2]);
    const uint32_t output = (extendedOutput & extended) | (shown[first] & ~extended);
    *walk.out = static_cast<uint8_t>(output);
    walk.out += output <= 0xFF ? 1 : 0;
    // The plain walk remembers a shown character's number and a group's low size byte.
    if (action.kind == CodeKind::VariableGroup) {
        walk.pending = code[2];
        walk.position += VariableGroupLength(code[2], code[3]);
        return;
    }
    walk.pending = static_cast<uint8_t>((code[1] & extended) | (walk.pending & ~extended));
    walk.position += action.length;
}

// The code at the walk's position taken whole when its head lies within the chunk and, while
// text is shown, the buffer keeps room after its byte: a group whose byte fills the buffer is
// left in the middle by the plain walk, so the last byte of a buffer is left to the plain walk.
// False, with nothing changed, otherwise.
inline bool TakeCode(ChunkWalk& walk, const ShownTable& shown) {
    const uint32_t left = walk.count - walk.position;
    const uint8_t* const at = walk.window + walk.position;
    if (left < kCodes[*at].head || (walk.depth == 0 && walk.outEnd - walk.out < 2)) {
        return false;
    }
    uint8_t head[kGroupHeadLength] = {};
    std::memcpy(head, at, left < kGroupHeadLength ? left : kGroupHeadLength);
    TakeCodeAt(walk, head, shown);
    return true;
}

#if defined(__i386__)
// Shown blocks of Latin text on a 32-bit target, walked by 32-code halves (ChunkWalkHalves.h).
template <typename TextReader>
inline void WalkShownBlocksByHalves(ChunkWalk& walk, const ShownTable& shown);
#endif

// Shown text a block of codes at a time, the block's marks in one register, for a reader of one
// machine word's bits (`Mask`): while a whole block, the head of a code at its end and the bytes
// it may show fit in the chunk and the buffer. Within the block each stretch of codes that the
// reader shows is copied to the output a whole block wide, the copy counted only as far as the
// stretch goes, and the code after it is taken whole, until the walk leaves the block. A block
// whose last stretch runs to its end is left there, not by taking its last code. Returns when a
// suppressed stretch opens or the chunk or buffer comes near its end.
template <typename TextReader>
inline void WalkShownWordBlocks(ChunkWalk& walk, const ShownTable& shown) {
    using Mask = typename TextReader::Mask;
    constexpr uint32_t kBlock = kBlockOf<Mask>;
#if defined(__i386__)
    // The Latin readers: the vector readers' 64-code blocks, and the word reader, which shows
    // Latin text only. The table reader's mask is a register wide.
    if constexpr (sizeof(Mask) == 2 * sizeof(uint32_t) || requires { TextReader::kLatinOnly; }) {
        WalkShownBlocksByHalves<TextReader>(walk, kLatinShown);
        return;
    }
#endif
    // The block's text and a block of zeros after it, so that a copy from any offset within the
    // block reads only bytes set here.
    uint8_t text[2 * kBlock] = {};
    // A block's codes write at most one byte each, and the copy of a stretch from the last of
    // them a block more.
    while (walk.depth == 0 && walk.position + kBlock + kGroupHeadLength <= walk.count &&
           walk.outEnd - walk.out >= static_cast<ptrdiff_t>(2 * kBlock + 2)) {
        const uint32_t base = walk.position;
        const Mask others = TextReader::ReadBlock(walk.window + base, shown, text);
        uint32_t offset = 0;
        while (true) {
            const Mask ahead = others >> offset;
            std::memcpy(walk.out, text + offset, kBlock);
            if (ahead == 0) {
                // Shown to the end of the block, where the next block's first code begins.
                walk.out += kBlock - offset;
                walk.position = base + kBlock;
                break;
            }
            const uint32_t lead = LowestMark(ahead);
            walk.out += lead;
            walk.position = base + offset + lead;
            TakeShownCodeAt(walk, walk.window + walk.position, shown);
            offset = walk.position - base;
            if (offset >= kBlock || walk.depth != 0) {
                break;
            }
        }
    }
}

// The marks of the 64 codes from `offset` on in a run of mask words: bit i for the code at
// offset + i. Read as eight bytes from the byte that holds the offset's bit, so that only the
// lowest 57 bits are sure to be marks of the run (the rest are zeros shifted in). x86 targets
// only: the words are read as little-endian bytes.
inline uint64_t MarksFrom(const uint64_t* marks, uint32_t offset) {
    uint64_t word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(marks) + offset / 8, sizeof word);
    return word >> (offset % 8);
}

// The 64 bytes of a stretch's copy, in the reader's widest moves where it has its own.
template <typename TextReader> inline void CopyText(uint8_t* out, const uint8_t* text) {
    if constexpr (requires { TextReader::CopyText(out, text); }) {
        TextReader::CopyText(out, text);
    } else {
        std::memcpy(out, text, 64);
    }
}

// The codes whose kind the walks over shown blocks tell from the code byte rather than from
// kCodes, which keeps a table load off the chain from one code to the next.
constexpr uint32_t kExtendedCharCode = 0xF0;
constexpr uint32_t kSuppressionCode = 0xF1;
constexpr uint32_t kFirstVariableGroup = 0xD0;
constexpr uint32_t kVariableGroups = 0x20;

// The lengths of the codes 0xF0-0xFF, four bits each (the code's low four bits pick them): the
// fixed-length groups of GroupSizeTable and the one-byte code 0xFF. Read by a shift of a
// register.
constexpr uint64_t BuildTopCodeLengths() {
    uint64_t lengths = 0;
    for (uint32_t code = 0xF0; code <= 0xFF; ++code) {
        lengths |= static_cast<uint64_t>(kCodes[code].length) << (code % 16 * 4);
    }
    return lengths;
}
inline constexpr uint64_t kTopCodeLengths = BuildTopCodeLengths();

// The kinds and lengths as the walks tell them agree with kCodes for every code.
constexpr bool KindsByCodeHold() {
    for (uint32_t code = 0; code < 256; ++code) {
        const CodeAction& action = kCodes[code];
        const bool variable = code - kFirstVariableGroup < kVariableGroups;
        const uint32_t length =
            code >= kExtendedCharCode ? (kTopCodeLengths >> (code % 16 * 4)) & 0xF : 1;
        if ((action.kind == CodeKind::ExtendedCharacter) != (code == kExtendedCharCode) ||
            (action.kind == CodeKind::Suppression) != (code == kSuppressionCode) ||
            (action.kind == CodeKind::VariableGroup) != variable ||
            (!variable && action.length != length)) {
            return false;
        }
    }
    return true;
}
static_assert(KindsByCodeHold());

// The length of any code but a variable-length group, by a conditional move: one-byte codes and
// fixed-length groups come mixed in running text.
inline uint32_t ShortCodeLength(uint32_t first) {
    const auto top = static_cast<uint32_t>(kTopCodeLengths >> (first * 4 % 64)) & 0xF;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    uint32_t length = 1;
    __asm__("cmpl %[code], %[first]\n\tcmovae %[top], %[length]"
            : [length] "+r"(length)
            : [top] "rm"(top), [first] "r"(first), [code] "i"(kExtendedCharCode)
            : "cc");
    return length;
#else
    return first >= kExtendedCharCode ? top : 1;
#endif
}

// `extended` for an extended character's code byte, `other` for any other, by a conditional
// move: the kinds come mixed in running text, and GCC's own choice is a branch, or three
// operations on a mask with the mask and the operands spilled.
inline uint32_t ChooseForExtended(uint32_t first, uint32_t extended, uint32_t other) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __asm__("cmpl %[code], %[first]\n\tcmove %[extended], %[other]"
            : [other] "+r"(other)
            : [extended] "rm"(extended), [first] "r"(first), [code] "i"(kExtendedCharCode)
            : "cc");
    return other;
#else
    return first == kExtendedCharCode ? extended : other;
#endif
}

// What a code shows is a byte or kNoOutput, so that the bytes it adds to the output are one less
// its bits from bit 8 up; kExtendedChar is only ever replaced by the character's own byte.
constexpr bool OutputsBelowTwoBytes() {
    for (uint32_t code = 0; code < 256; ++code) {
        if (code != kExtendedCharCode &&
            (kLatinShown[code] > kNoOutput || kCyrillicShown[code] > kNoOutput)) {
            return false;
        }
    }
    for (const auto& row : kExtendedChars) {
        for (const uint16_t output : row) {
            if (output > kNoOutput) {
                return false;
            }
        }
    }
    return true;
}
static_assert(OutputsBelowTwoBytes());

// The bytes that a code's output adds: 1 for a byte, 0 for kNoOutput.
inline uint32_t OutputCount(uint32_t output) {
    return (output >> 8) ^ 1;
}

// Shown text a long block at a time while a block of at least 64 codes, the head of a code at
// its end and the bytes it may show fit in the chunk and the buffer. The reader first classifies
// the whole block, 64 codes at a time with no branch, into the block's text and a run of mask
// words (a mark for every code that it does not show, and one past the block's end). The walk
// then copies each stretch of shown codes to the output 64 bytes at a time, counts the copy only
// as far as the stretch goes, and takes the code after it whole, until it reaches the end mark
// or leaves the block. The longer the block, the fewer the mispredicted ends of the walk over a
// block. Returns when a suppressed stretch opens or the chunk or buffer comes near its end.
//
// The code after a stretch is told apart by its byte: a variable-length group and a suppression
// by branches (groups follow groups in real documents, suppressions are rare), every other code
// by selections with no branch, its length from kTopCodeLengths. The walk's state is held in
// locals of its own so that the compiler keeps it in registers.
template <typename TextReader>
inline void WalkShownBlocks(ChunkWalk& chunk, const ShownTable& shown) {
    const uint8_t* const window = chunk.window;
    const uint32_t count = chunk.count;
    uint32_t position = chunk.position;
    uint8_t* out = chunk.out;
    uint8_t* const outEnd = chunk.outEnd;
    uint8_t depth = chunk.depth;
    uint32_t pending = chunk.pending;
    constexpr uint32_t kMarked = 64; // codes per mask word, and per reading of the reader
    constexpr uint32_t kLongest = TextReader::kLongestBlock;
    // Every stretch copies this much: stretches between two codes taken whole are about 30
    // bytes long on average in the generated documents, and few run past 57.
    constexpr uint32_t kCopy = 64;
    // A longer stretch moves on by the marks that one reading of them is sure to hold.
    constexpr uint32_t kSureMarks = kMarked - 8;
    // The block's text and a copy's width past it (zeros, so that a copy reads only bytes set
    // here), and its marks with the end mark's word.
    uint8_t text[kLongest + kCopy];
    uint64_t marks[kLongest / kMarked + 1];
    while (depth == 0 && position + kMarked + kGroupHeadLength <= count) {
        // A block's codes write at most one byte each, and a copy from the last of them 64 more.
        const ptrdiff_t room = outEnd - out - static_cast<ptrdiff_t>(kCopy + 2);
        if (room < static_cast<ptrdiff_t>(kMarked)) {
            break;
        }
        uint32_t length = count - position - kGroupHeadLength;
        length = length < kLongest ? length : kLongest;
        length = static_cast<ptrdiff_t>(length) < room ? length : static_cast<uint32_t>(room);
        length &= ~(kMarked - 1);
        const uint8_t* const in = window + position;
        for (uint32_t i = 0; i < length; i += kMarked) {
            marks[i / kMarked] = TextReader::ReadBlock(in + i, shown, text + i);
        }
        marks[length / kMarked] = 1;
        std::memset(text + length, 0, kCopy);
        uint32_t offset = 0;
        // The marks from the offset on; when zero, those known ran out before the next mark.
        uint64_t ahead = MarksFrom(marks, 0);
        while (true) {
            CopyText<TextReader>(out, text + offset);
            if (ahead == 0) {
                ahead = MarksFrom(marks, offset);
                // A stretch longer than the marks of one reading moves on by them.
                while (ahead == 0) {
                    offset += kSureMarks;
                    out += kSureMarks;
                    ahead = MarksFrom(marks, offset);
                    CopyText<TextReader>(out, text + offset);
                }
            }
            const uint32_t lead = LowestMark(ahead);
            out += lead;
            offset += lead;
            if (offset >= length) {
                // The end mark (offset is the length): shown to the end of the block, where the
                // next block begins.
                break;
            }
            // Read while the code is taken, off the chain from one code to the next: the marks
            // after a code are these shifted by its length.
            const uint64_t fromCode = MarksFrom(marks, offset);
            const uint8_t* const code = in + offset;
            const uint32_t first = code[0];
            uint32_t taken;
            if (first - kFirstVariableGroup < kVariableGroups) {
                // A variable-length group, which shows its byte and leaves its low size byte.
                const uint32_t output = shown[first];
                *out = static_cast<uint8_t>(output);
                out += OutputCount(output);
                pending = code[2];
                taken = VariableGroupLength(code[2], code[3]);
            } else if (first == kSuppressionCode) [[unlikely]] {
                depth = DepthAfterSuppression(depth, code[1]);
                taken = kCodes[kSuppressionCode].length;
            } else {
                // An extended character shows its byte by its number and set and leaves its
                // number; any other code shows its byte from the table.
                const uint32_t output =
                    ChooseForExtended(first, ExtendedCharOutput(code[1], code[2]), shown[first]);
                *out = static_cast<uint8_t>(output);
                out += OutputCount(output);
                pending = ChooseForExtended(first, code[1], pending);
                taken = ShortCodeLength(first);
            }
            offset += taken;
            if (offset >= length || depth != 0) {
                break;
            }
            ahead = taken < 64 ? fromCode >> taken : 0;
        }
        position += offset;
    }
    chunk.position = position;
    chunk.out = out;
    chunk.depth = depth;
    chunk.pending = static_cast<uint8_t>(pending);
}

// Shown text by the walk that the reader is made for: the long blocks on 64-bit targets, or one
// mask's codes. On a 32-bit target the marks of the long blocks are read and shifted in two
// registers on every stop, which costs more than the mispredicted ends of short blocks save (the
// real documents ran about 4% slower).
template <typename TextReader> inline void WalkShown(ChunkWalk& walk, const ShownTable& shown) {
    if constexpr (requires { TextReader::kLongestBlock; } && sizeof(uintptr_t) == 8) {
        WalkShownBlocks<TextReader>(walk, shown);
    } else {
        WalkShownWordBlocks<TextReader>(walk, shown);
    }
}

// While text is suppressed every one-byte code below the groups passes silently: skips to the
// next code of 0xD0 or above.
template <typename SkipReader> inline void SkipSuppressed(ChunkWalk& walk) {
    constexpr uint32_t kWidth = SkipReader::kWidth;
    while (walk.position + kWidth <= walk.count) {
        const uint32_t first = SkipReader::FirstGroupCode(walk.window + walk.position);
        walk.position += first;
        if (first != kWidth) {
            return;
        }
    }
    while (walk.position < walk.count && walk.window[walk.position] < 0xD0) {
        ++walk.position;
    }
}

// The walk over the chunk: Latin text through `LatinReader`, Cyrillic text through
// `CyrillicReader`, suppressed stretches through `SkipReader`.
template <typename LatinReader, typename CyrillicReader, typename SkipReader>
void WalkChunkWith(ChunkWalk& chunk) {
    // A local copy, so that the walk keeps it in registers: the stores into the caller's buffer
    // could otherwise alias `chunk` and force it back to memory on every byte.
    ChunkWalk walk = chunk;
    const ShownTable& shown = walk.cyrillic ? kCyrillicShown : kLatinShown;
    while (walk.position < walk.count && walk.out < walk.outEnd) {
        if (walk.depth == 0) {
            if (walk.cyrillic) {
                WalkShown<CyrillicReader>(walk, shown);
            } else {
                WalkShown<LatinReader>(walk, shown);
            }
        } else {
            SkipSuppressed<SkipReader>(walk);
        }
        if (walk.position >= walk.count || !TakeCode(walk, shown)) {
            break;
        }
    }
    chunk = walk;
}

// Shown text through the table, code by code: for Cyrillic documents on every instruction set.
// The groups from 0xD0 up are not shown as codes of their own, also the two that show a byte.
struct TableReader {
    using Mask = uintptr_t;
    static Mask ReadBlock(const uint8_t* in, const ShownTable& shown, uint8_t* text) {
        Mask others = 0;
        for (uint32_t i = 0; i < kBlockOf<Mask>; ++i) {
            const uint16_t entry = shown[in[i]];
            text[i] = static_cast<uint8_t>(entry);
            others |= static_cast<Mask>(entry > 0xFF || in[i] >= 0xD0) << i;
        }
        return others;
    }
};

} // namespace

} // namespace docsift

#if defined(__i386__)
#include "ChunkWalkHalves.h"
#endif
