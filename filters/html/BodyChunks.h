// The bulk scanner's fast course through a page's body: text and ordinary tags, past the head and
// outside scripts, taken 64 bytes at a time. One pass of byte tests over a chunk gives bit masks
// of its "<", ">", "&" and white-space bytes; every text run, white-space run and tag in the
// chunk is then found with bit operations on those masks instead of a loop over its bytes.
// An entity whose name ends in its chunk is decoded here too. Anything else ("<!", "<>", a
// script tag, a longer entity, the end of the window or of the output) is left to the
// state-by-state scan, which comes back here at the next text.
#pragma once

#include "BreakWordSet.h"
#include "ByteLanes.h"
#include "EntityDecoder.h"
#include "HtmlFilterState.h"
#include "HtmlTables.h"
#include "ScanActions.h"
#include "TagIndex.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tagsift::body {

constexpr int kChunk = 64;
// Bytes that may be read past a chunk: the byte after a "<", whole blocks of tag text and the
// two blocks that stage a text run.
constexpr int kReadAhead = 32;
// Room in the staging area past a chunk's output for the whole blocks stored there.
constexpr int kStageSlack = 32;
// Chunks whose output is gathered before it is copied out.
constexpr int kPendingChunks = 4;
constexpr int kPendingLimit = kPendingChunks * kChunk;

// Bit i of each mask stands for byte i of the chunk.
struct ChunkMasks {
    uint64_t markup = 0; // "<" or "&"
    uint64_t greater = 0;
    uint64_t blank = 0; // 32 or less
};

template <typename L> ChunkMasks MasksOf(const uint8_t* chunk) noexcept {
    ChunkMasks m;
    for (int i = 0; i < kChunk; i += L::kBytes) {
        const typename L::Block b = L::Load(chunk + i);
        m.markup |= uint64_t{L::Bits(L::Equal(b, '<') | L::Equal(b, '&'))} << i;
        m.greater |= uint64_t{L::Bits(L::Equal(b, '>'))} << i;
        m.blank |= uint64_t{L::Bits(L::AtMost(b, kSpace))} << i;
    }
    return m;
}

// Bit i set where byte i of the chunk is c.
template <typename L> uint64_t BytesEqual(const uint8_t* chunk, uint8_t c) noexcept {
    uint64_t mask = 0;
    for (int i = 0; i < kChunk; i += L::kBytes) {
        mask |= uint64_t{L::Bits(L::Equal(L::Load(chunk + i), c))} << i;
    }
    return mask;
}

// The bits from `offset` up; none for an offset of 64.
constexpr uint64_t From(int offset) noexcept {
    return offset >= 64 ? 0 : ~uint64_t{0} << offset;
}

// The same for an offset below 64.
constexpr uint64_t FromBelow64(int offset) noexcept {
    return ~uint64_t{0} << offset;
}

// The index of the lowest set bit of a mask that is not 0 (std::countr_zero also tests for 0).
inline int LowestSet(uint64_t mask) noexcept {
    return __builtin_ctzll(mask);
}

template <int N> void CopyFixed(uint8_t* to, const uint8_t* from) noexcept {
    uint8_t bytes[N];
    std::memcpy(bytes, from, N);
    std::memcpy(to, bytes, N);
}

// Copies exactly n bytes, 1 to 64, with two fixed-size moves that overlap in the middle: two
// moves of one size cover any length from that size to twice it. Writes no byte outside
// [to, to + n).
inline void CopyRun(uint8_t* to, const uint8_t* from, int n) noexcept {
    if (n >= 32) {
        CopyFixed<32>(to, from);
        CopyFixed<32>(to + n - 32, from + n - 32);
    } else if (n >= 16) {
        CopyFixed<16>(to, from);
        CopyFixed<16>(to + n - 16, from + n - 16);
    } else if (n >= 8) {
        CopyFixed<8>(to, from);
        CopyFixed<8>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        CopyFixed<4>(to, from);
        CopyFixed<4>(to + n - 4, from + n - 4);
    } else {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Copies exactly n bytes, any number from 1 up: whole blocks, then one that ends at the last.
inline void CopyOut(uint8_t* to, const uint8_t* from, int n) noexcept {
    if (n < 64) {
        CopyRun(to, from, n);
        return;
    }
    int k = 0;
    for (; k + 32 < n; k += 32) {
        CopyFixed<32>(to + k, from + k);
    }
    CopyFixed<32>(to + n - 32, from + n - 32);
}

// Appends n tag bytes (n below 64) from the window, folded to upper case and cut at the tag
// text's capacity. Whole blocks are stored while they fit; the bytes stored past the new length
// are never read, and the block loads stay within the read-ahead.
template <typename L> void AppendTagBytes(ShortString& tag, const uint8_t* from, int n) noexcept {
    int length = tag.Length;
    if (length + n + L::kBytes <= ShortString::kCapacity) {
        for (int k = 0; k < n; k += L::kBytes) {
            L::Store(tag.Bytes + length + k, L::UpperCase(L::Load(from + k)));
        }
        length += n;
    } else {
        for (int k = 0; k < n && length < ShortString::kCapacity; ++k) {
            tag.Bytes[length++] = UpperCaseTable[from[k]];
        }
    }
    tag.Length = static_cast<uint8_t>(length);
}

// Whether eight window bytes begin with "SCRIPT" in any case: folded (see BreakWordSet.h), the
// letters compare exactly.
constexpr bool BeginsWithScript(uint64_t head) noexcept {
    return ((head | 0x202020202020u) & 0xFFFFFFFFFFFFu) == 0x747069726373u; // "script"
}

inline bool StartsScript(const ShortString& tag) noexcept {
    return tag.Length >= 6 && std::memcmp(tag.Bytes, "SCRIPT", 6) == 0;
}

// Picks a byte without a branch: `ifSet` when `flag` is 1, `otherwise` when it is 0.
inline uint8_t Chosen(uint8_t flag, uint8_t ifSet, uint8_t otherwise) noexcept {
    const auto all = static_cast<uint8_t>(0 - flag);
    return static_cast<uint8_t>((ifSet & all) | (otherwise & ~all));
}

struct Greater {
    template <typename L> static typename L::Mask In(typename L::Block b) noexcept {
        return L::Equal(b, '>');
    }
    static bool At(uint8_t c) noexcept { return c == '>'; }
};

// Runs from `pos` in text (or, with state stTag, inside a tag whose text is collected so far)
// while whole chunks and their read-ahead are in the window and the output has room for a
// chunk: every chunk byte writes at most one byte. The caller makes sure that the stream is
// speaking, past the head. Returns the next position; `state` is stText or stTag then.
//
// The hot state (position, counts, last byte out) stays in locals for the whole run, and the
// decisions that would guess wrong on every other run or tag (how long a run is, whether a tag
// writes) are made without branches where they can be.
template <typename L>
int32_t RunBody(HtmlFilterState& s, int32_t pos, int32_t end, uint8_t* out, int32_t& written,
                int32_t limit, ScannerState& state) noexcept {
    const uint8_t* const win = s.Window;
    ShortString& tag = s.TagText;
    int32_t w = written;
    uint8_t lastOut = s.LastOut;
    bool lastAbove = lastOut > kSpace; // kept apart from lastOut, see the tag's end
    bool inTag = state == ScannerState::stTag;
    // The output is put together in `pending` and copied out every few chunks: blocks may be
    // stored there whole and bytes stored before it is known whether they count; only the
    // counted bytes go to the output, in one exact copy. Copying out long after the stores also
    // spares the loads waiting for the stores just made.
    alignas(32) uint8_t pending[kPendingLimit + kStageSlack];
    int pendingCount = 0;
    const auto copyOut = [&] {
        if (pendingCount > 0) {
            CopyOut(out + w, pending, pendingCount);
            w += pendingCount;
            pendingCount = 0;
        }
    };

    // A tag that does not end in its chunk starts the next chunk, so that it ends there unless it
    // is longer than a chunk; only such long tags are collected in the tag text on the way.
    bool tagAtChunkStart = false;
    bool leave = false;
    // Copied out every few chunks; how many bytes wait is bounded by a chunk's size per chunk,
    // so the loop's tests need not wait for the count.
    int pendingChunks = 0;
    while (!leave && end - pos >= kChunk + kReadAhead &&
           limit - w - kChunk * pendingChunks >= kChunk - 1) {
        const uint8_t* const chunk = win + pos;
        const ChunkMasks m = MasksOf<L>(chunk);
        int o = 0; // the offset in the chunk of the next byte
        // The offset of the open tag's first byte when it is in this chunk; -1 otherwise.
        int tagStart = tagAtChunkStart ? 0 : -1;
        tagAtChunkStart = false;
        if (pendingChunks == kPendingChunks) {
            copyOut();
            pendingChunks = 0;
        }
        ++pendingChunks;
        uint8_t* const stage = pending + pendingCount;
        int advance = kChunk;
        int staged = 0;
        // The text bytes that are written, but for the first of a run of text: all but white
        // space right after white space.
        const uint64_t keepAll = ~(m.blank & (m.blank << 1));
        if (inTag && tagStart == 0 && m.greater == 0 && m.blank != 0) {
            // A tag longer than the chunk, with its first word in it (so below 64 bytes): its
            // end is looked for further on, and it is tested on its first bytes here.
            const int32_t close = FindFirst<L, Greater>(win, pos + kChunk, end);
            const uint64_t head = LoadEight(chunk);
            const int word = LowestSet(m.blank);
            if (close < end && word < 8 && !BeginsWithScript(head)) {
                const uint8_t lineBreak = IsBreakWord(FoldedWord(head, word)) ? 1 : 0;
                const uint8_t write = lineBreak | static_cast<uint8_t>(lastAbove);
                const uint8_t byte = static_cast<uint8_t>(kSpace - lineBreak * (kSpace - kCR));
                stage[0] = byte;
                pendingCount += write;
                lastOut = Chosen(write, byte, lastOut);
                lastAbove = false;
                inTag = false;
                pos = close + 1;
                continue;
            }
        }
        if (inTag && tagStart < 0) {
            // A tag collected from an earlier chunk, longer than a chunk: it ends here or goes on.
            const uint64_t close = m.greater;
            if (close == 0) {
                AppendTagBytes<L>(tag, chunk, kChunk);
                pendingCount += staged;
                pos += advance;
                continue;
            }
            const int g = LowestSet(close);
            AppendTagBytes<L>(tag, chunk, g);
            o = g + 1;
            inTag = false;
            if (StartsScript(tag)) {
                s.NotInScript = false;
                pos += o;
                break;
            }
            const uint8_t lineBreak = IsBreakTagQuick(tag) ? 1 : 0;
            const uint8_t write = lineBreak | static_cast<uint8_t>(lastAbove);
            const uint8_t byte = static_cast<uint8_t>(kSpace - lineBreak * (kSpace - kCR));
            stage[staged] = byte;
            staged += write;
            lastOut = Chosen(write, byte, lastOut);
            lastAbove = false;
            if (o == kChunk) {
                pendingCount += staged;
                pos += advance;
                continue;
            }
        }
        for (;;) {
            if (inTag) {
                // A tag whose first byte is at tagStart in this chunk.
                const uint64_t close = m.greater & From(tagStart);
                if (close == 0) {
                    if (tagStart > 0) {
                        advance = tagStart;
                        tagAtChunkStart = true;
                        break;
                    }
                    // As long as the chunk: its bytes so far go to the tag text.
                    tag.Clear();
                    AppendTagBytes<L>(tag, chunk, kChunk);
                    break;
                }
                const int g = LowestSet(close);
                // Tested on the window bytes: its tag text would be read by nobody once the tag
                // is over, so it is not stored. Its first word ends at the first blank or ">".
                const uint64_t head = LoadEight(chunk + tagStart);
                // A tag shorter than "SCRIPT" has its ">" among the six bytes compared, and ">"
                // folds to no letter: no test of the tag's length is needed.
                const bool script = BeginsWithScript(head);
                const int length = LowestSet((m.blank | m.greater) >> tagStart); // the ">" at most
                bool lineBreak;
                if (length < 8) {
                    lineBreak = IsBreakWord(FoldedWord(head, length));
                } else {
                    tag.Clear();
                    AppendTagBytes<L>(tag, chunk + tagStart, g - tagStart);
                    lineBreak = IsBreakTag(tag);
                }
                o = g + 1;
                inTag = false;
                // The ">" of a body tag: the script switch, then the line break or space.
                if (script) {
                    s.NotInScript = false;
                    advance = o;
                    leave = true;
                    break;
                }
                const uint8_t write = lineBreak | lastAbove;
                const uint8_t byte = static_cast<uint8_t>(kSpace - lineBreak * (kSpace - kCR));
                stage[staged] = byte;
                staged += write;
                lastOut = Chosen(write, byte, lastOut);
                // Whether or not the tag wrote, the last byte out is now 32 or less; knowing that
                // without waiting for the break-tag test lets the next tags go ahead meanwhile.
                lastAbove = false;
                if (o == kChunk) {
                    break;
                }
            }

            // Text up to the next "<" or "&": white space after white space (or after a written
            // byte of 32 or less) is dropped, every other byte is copied, in runs. Most text
            // between tags is white space only, and then nothing is kept.
            const int t = std::countr_zero(m.markup & FromBelow64(o)); // 64: none in the chunk
            // The first is dropped too when it is white space after a written byte of 32 or
            // less (after a tag, always).
            const uint64_t dropFirst = (uint64_t{!lastAbove} << o) & m.blank;
            // The first byte's mark in keepAll may be gone because of an entity's blank end
            // before it; whether it is written is dropFirst's to say.
            uint64_t keep = (keepAll | uint64_t{1} << o) & FromBelow64(o) & ~From(t) & ~dropFirst;
            while (keep != 0) {
                const int start = LowestSet(keep);
                const int length = std::countr_one(keep >> start);
                CopyFixed<32>(stage + staged, chunk + start);
                if (length > 32) {
                    CopyFixed<32>(stage + staged + 32, chunk + start + 32);
                }
                staged += length;
                lastOut = chunk[start + length - 1];
                lastAbove = lastOut > kSpace;
                keep &= keep + (uint64_t{1} << start); // clears the run just copied
            }
            if (t == kChunk) {
                break;
            }
            const uint8_t next = chunk[t + 1];
            if (chunk[t] == '&') {
                // An entity whose name ends in the chunk at a blank, ";" or ">", none of which
                // is written; one that ends at "<" or "&", or later, is left to the state-by-state
                // scan.
                const uint64_t ends =
                    (m.blank | m.greater | m.markup | BytesEqual<L>(chunk, ';')) & From(t + 1);
                const int e = ends != 0 ? LowestSet(ends) : kChunk;
                if (e == kChunk || chunk[e] == '<' || chunk[e] == '&') {
                    advance = t;
                    leave = true;
                    break;
                }
                const uint8_t value = EntityValue(chunk + t + 1, static_cast<uint8_t>(e - t - 1));
                stage[staged++] = value;
                lastOut = value;
                lastAbove = value > kSpace;
                o = e + 1;
                if (o == kChunk) {
                    break;
                }
                continue;
            }
            if ((next == '!') | (next == '>')) {
                advance = t; // left for the state-by-state scan, at the "&" or "<"
                leave = true;
                break;
            }
            // A tag, from its first byte.
            inTag = true;
            tagStart = t + 1;
        }
        pendingCount += staged;
        pos += advance;
    }
    copyOut();

    if (tagAtChunkStart) {
        tag.Clear(); // the tag's first byte is at pos: nothing of it is collected yet
    }
    state = inTag ? ScannerState::stTag : ScannerState::stText;
    s.LastOut = lastOut;
    written = w;
    return pos;
}

} // namespace tagsift::body
