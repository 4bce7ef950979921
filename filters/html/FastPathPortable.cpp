// The fast path in plain integer code (SWAR: a machine word of bytes at a time), for processors
// without SSE2 and as the measure of the vector forms.
#include "EntityDecoder.h"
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

    // Bytes equal to c: a byte of b ^ c is zero exactly when its low seven bits plus 127 stay
    // below the top bit and its own top bit is clear.
    static constexpr Word Equal(Word b, uint8_t c) noexcept {
        const Word x = b ^ (kOnes * c);
        return ~(((x & kLow7) + kLow7) | x) & kTop;
    }

    // One bit per byte, bit i for byte i: the multiplication moves the mark of byte i from bit
    // 8i + 7 to bit (top byte) + i; no two partial products meet, so nothing carries.
    static Mask Bits(Word marks) noexcept {
        if constexpr (kWordBytes == 8) {
            return static_cast<Mask>(((marks >> 7) * 0x0102040810204080u) >> 56);
        } else {
            return static_cast<Mask>(((marks >> 7) * 0x10204080u) >> 28);
        }
    }

    static Masks Classify(const uint8_t* p) noexcept {
        Masks m{0, 0, 0, 0};
        for (int i = 0; i < kBlock; i += kWordBytes) {
            const Word w = Load(p + i);
            m.lt |= Bits(Equal(w, '<')) << i;
            m.gt |= Bits(Equal(w, '>')) << i;
            m.amp |= Bits(Equal(w, '&')) << i;
            m.blank |= Bits(AtMost(w, 32)) << i;
        }
        return m;
    }

    static Mask Equal(const uint8_t* p, uint8_t c) noexcept {
        Mask m = 0;
        for (int i = 0; i < kBlock; i += kWordBytes) {
            m |= Bits(Equal(Load(p + i), c)) << i;
        }
        return m;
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

    static int Pack(uint8_t* to, const uint8_t* from, Mask keep, Mask spaces, Mask breaks,
                    bool) noexcept {
        return PackScalar(to, from, keep, spaces, breaks);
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
