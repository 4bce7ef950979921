// The fast path in plain integer code (SWAR: a machine word of bytes at a time), for processors
// without SSE2 and as the measure of the vector forms.
#include "EntityDecoder.h"
#include "EntityWords.h"
#include "FastPath.h"
#include "HtmlTables.h"
#include "ScalarPacking.h"
#include "ScanActions.h"
#include "TagIndex.h"
#include "TagPairs.h"
#include "TagWords.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tagsift {

namespace {

// The first byte in memory is the lowest in a loaded word; the masks rely on it.
static_assert(std::endian::native == std::endian::little);

struct Lanes {
    // One bit per byte of a block; a block is as many bytes as a mask has bits.
    using Mask = std::uintptr_t;
    static constexpr int kBlock = 8 * sizeof(Mask);

    struct Masks {
        Mask lt;    // "<"
        Mask gt;    // ">"
        Mask amp;   // "&"
        Mask blank; // 32 or less
    };

    // Machine words of bytes; the top bit of each byte marks it.
    using Word = std::uintptr_t;
    static constexpr int kWordBytes = sizeof(Word);
    static constexpr Word kOnes = ~Word{0} / 0xFF; // 0x0101...
    static constexpr Word kTop = kOnes * 0x80;
    static constexpr Word kLow7 = kOnes * 0x7F;

    static Word Load(const uint8_t* p) noexcept {
        Word w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }

    // Bytes above n, for n below 128: the low seven bits plus (127 - n) reach the top bit exactly
    // when the byte is above n, and cannot carry out of the byte; bytes of 128 or more pass anyway.
    static constexpr Word Above(Word b, uint8_t n) noexcept {
        return (((b & kLow7) + kOnes * (127u - n)) | b) & kTop;
    }
    static constexpr Word AtMost(Word b, uint8_t n) noexcept { return ~Above(b, n) & kTop; }

    // The byte tests of one word, from its low seven bits (`low`) and the top bit of each byte
    // below 128 (`below128`), both shared by the tests: 128 less a byte's low seven bits keeps the
    // top bit exactly when they are zero, 128 + n less them when they are n or less, and neither
    // borrows from the byte above.
    static constexpr Word EqualOfLow(Word low, Word below128, uint8_t c) noexcept {
        return (kTop - (low ^ (kOnes * c))) & below128;
    }
    static constexpr Word AtMostOfLow(Word low, Word below128, uint8_t n) noexcept {
        return (kOnes * (0x80u + n) - low) & below128;
    }
    static constexpr Word Equal(Word b, uint8_t c) noexcept {
        return EqualOfLow(b & kLow7, ~b & kTop, c);
    }

    // A block is tested in groups of eight bytes, one word or two.
    static constexpr int kGroups = kBlock / 8;
    static constexpr int kWordsPerGroup = 8 / kWordBytes;

    // The eight bits of a group, bit i for byte i, from its words' marks (top bits, nothing else
    // set), in the top byte of the result. The multiplication moves the mark of byte i from bit
    // 8i + 7 to bit 8 * (kWordBytes - 1) + i; no two partial products meet, so nothing carries.
    // Words of four bytes share one product: the first word's marks shifted down by four, at bits
    // 8i + 3, land at bits 24 + i, below the second word's at 28 + i.
    static Word Gather(const Word (&marks)[kWordsPerGroup]) noexcept {
        if constexpr (kWordsPerGroup == 1) {
            return marks[0] * static_cast<Word>(0x0002040810204081u);
        } else {
            return ((marks[0] >> 4) | marks[kWordsPerGroup - 1]) * 0x00204081u;
        }
    }

    // The groups' gathered top bytes put in their places in the block's mask.
    static Mask Assemble(const Word (&top)[kGroups]) noexcept {
        Mask m = 0;
        for (int g = 0; g < kGroups; ++g) {
            const int shift = 8 * kWordBytes - 8 - 8 * g;
            m |= static_cast<Mask>(top[g] >> shift) & (Mask{0xFF} << (8 * g));
        }
        return m;
    }

    static Masks Classify(const uint8_t* p) noexcept {
        Word lt[kGroups];
        Word gt[kGroups];
        Word amp[kGroups];
        Word blank[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            Word marks[4][kWordsPerGroup];
            for (int k = 0; k < kWordsPerGroup; ++k) {
                const Word w = Load(p + 8 * g + kWordBytes * k);
                const Word low = w & kLow7;
                const Word below128 = ~w & kTop;
                marks[0][k] = EqualOfLow(low, below128, '<');
                marks[1][k] = EqualOfLow(low, below128, '>');
                marks[2][k] = EqualOfLow(low, below128, '&');
                marks[3][k] = AtMostOfLow(low, below128, 32);
            }
            lt[g] = Gather(marks[0]);
            gt[g] = Gather(marks[1]);
            amp[g] = Gather(marks[2]);
            blank[g] = Gather(marks[3]);
        }
        return {Assemble(lt), Assemble(gt), Assemble(amp), Assemble(blank)};
    }

    static Mask Equal(const uint8_t* p, uint8_t c) noexcept {
        Word top[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            Word marks[kWordsPerGroup];
            for (int k = 0; k < kWordsPerGroup; ++k) {
                marks[k] = Equal(Load(p + 8 * g + kWordBytes * k), c);
            }
            top[g] = Gather(marks);
        }
        return Assemble(top);
    }

    // a to z folded to upper case: the top bit shifted down by two is the 0x20 between the cases.
    static void StoreUpperCase(uint8_t* to, const uint8_t* from) noexcept {
        for (int i = 0; i < kBlock; i += kWordBytes) {
            const Word b = Load(from + i);
            const Word upper = b - ((Above(b, 'a' - 1) & AtMost(b, 'z')) >> 2);
            std::memcpy(to + i, &upper, sizeof upper);
        }
    }

    static int PopCount(Mask m) noexcept { return PopCountScalar(m); }

    // The tags whose first two bytes of the name (after a "/" or not) are a pair in kPairBits,
    // one lookup per tag; the kernel tests those for all three questions.
    static Mask TagCandidates(const uint8_t* p, Mask openers) noexcept {
        return PairCandidates(p, openers);
    }

    // Blocks wholly of markup, wholly of kept text and with one run of kept text (where text meets
    // a tag) are common enough for tests of their own: the kept text is copied as it stands,
    // without the table steps, and its bytes at `spaces` and `breaks` found by their bits' indices.
    static int Pack(uint8_t* to, const uint8_t* from, Mask keep, Mask spaces, Mask breaks,
                    bool) noexcept {
        if (keep == 0) {
            return 0;
        }
        if (keep == ~Mask{0}) {
            std::memcpy(to, from, kBlock);
            PlaceTagEnds(to, 0, spaces, breaks);
            return kBlock;
        }
        // One run: copied sixteen bytes at a time, each piece starting at a kept byte, so that no
        // read goes past the sixteen bytes that the kernel reads ahead of a block nor any store
        // past the block's length.
        const int first = CountTrailingZeros(keep);
        const Mask run = keep >> first;
        if ((run & (run + 1)) == 0) {
            constexpr int kPiece = 16;
            const int count = CountTrailingZeros(~run);
            int copied = 0;
            do {
                std::memcpy(to + copied, from + first + copied, kPiece);
                copied += kPiece;
            } while (copied < count);
            PlaceTagEnds(to, first, spaces, breaks);
            return count;
        }
        return PackScalar(to, from, keep, spaces, breaks);
    }

    // The bytes at `spaces` and `breaks` made a space and a CR, in a run of kept bytes copied to
    // `to` from the block's byte `first` on.
    static void PlaceTagEnds(uint8_t* to, int first, Mask spaces, Mask breaks) noexcept {
        for (Mask m = spaces | breaks; m != 0; m &= m - 1) {
            const int at = CountTrailingZeros(m);
            to[at - first] = ((breaks >> at) & 1) != 0 ? 13 : 32;
        }
    }
};

} // namespace

} // namespace tagsift

#define TAGSIFT_FAST_PATH_LANES
#include "FastPathKernel.h"

namespace tagsift {

void FastPathPortable(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept {
    FastPath(s, out, written, limit);
}

} // namespace tagsift
