// Byte tests over a block of bytes at a time, in two forms with one interface: `WordLanes` uses
// plain integer words (SWAR) and runs on any processor, `Sse2Lanes` uses 16-byte SSE2 registers
// and exists only when the compiler targets SSE2 (always on x86-64). Each test gives a mask with
// one mark per byte that passes; marks are exact for every byte, so masks can be shifted and
// combined freely, and `First` finds the first marked byte.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagsift {

// The first byte in memory is the lowest in a loaded word; `First` relies on it.
static_assert(std::endian::native == std::endian::little);

struct WordLanes {
    // The native register width: 8 bytes on 64-bit builds, 4 on the 32-bit DLL.
    using Block = std::uintptr_t;
    // The top bit of each byte marks it.
    using Mask = std::uintptr_t;
    static constexpr int kBytes = sizeof(Block);
    static constexpr Mask kFirstMark = 0x80;

    static constexpr Block kOnes = ~Block{0} / 0xFF; // 0x0101...
    static constexpr Block kTop = kOnes * 0x80;
    static constexpr Block kLow7 = kOnes * 0x7F;

    static Block Load(const uint8_t* p) noexcept {
        Block b;
        std::memcpy(&b, p, sizeof b);
        return b;
    }
    static void Store(uint8_t* p, Block b) noexcept { std::memcpy(p, &b, sizeof b); }

    // Bytes above n, for n below 128: the low seven bits plus (127 - n) reach the top bit exactly
    // when the byte is above n, and cannot carry out of the byte; bytes of 128 or more pass anyway.
    static constexpr Mask Above(Block b, uint8_t n) noexcept {
        return (((b & kLow7) + kOnes * (127u - n)) | b) & kTop;
    }
    static constexpr Mask AtMost(Block b, uint8_t n) noexcept { return ~Above(b, n) & kTop; }

    // Bytes equal to c: a byte of b ^ c is zero exactly when its low seven bits plus 127 stay
    // below the top bit and its own top bit is clear.
    static constexpr Mask Equal(Block b, uint8_t c) noexcept {
        const Block x = b ^ (kOnes * c);
        return ~(((x & kLow7) + kLow7) | x) & kTop;
    }

    // Folds a to z to upper case: the top bit shifted down by two is the 0x20 between the cases.
    static constexpr Block UpperCase(Block b) noexcept {
        return b - ((Above(b, 'a' - 1) & AtMost(b, 'z')) >> 2);
    }

    // Each mark moved to the byte after it.
    static constexpr Mask Next(Mask m) noexcept { return m << 8; }

    static int First(Mask m) noexcept { return std::countr_zero(m) >> 3; }

    // One bit per byte, bit i for byte i: the multiplication moves the mark of byte i from bit
    // 8i + 7 to bit (top byte) + i; no two partial products meet, so nothing carries.
    static uint32_t Bits(Mask m) noexcept {
        if constexpr (kBytes == 8) {
            return static_cast<uint32_t>(((m >> 7) * 0x0102040810204080u) >> 56);
        } else {
            return static_cast<uint32_t>(((m >> 7) * 0x10204080u) >> 28);
        }
    }
};

#if defined(__SSE2__)
struct Sse2Lanes {
    using Block = __m128i;
    // Bit i marks byte i.
    using Mask = uint32_t;
    static constexpr int kBytes = 16;
    static constexpr Mask kFirstMark = 1;

    static Block Load(const uint8_t* p) noexcept {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void Store(uint8_t* p, Block b) noexcept {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), b);
    }

    static Block Splat(uint8_t c) noexcept { return _mm_set1_epi8(static_cast<char>(c)); }
    static Mask Marks(Block lanes) noexcept { return static_cast<Mask>(_mm_movemask_epi8(lanes)); }

    static Mask Equal(Block b, uint8_t c) noexcept { return Marks(_mm_cmpeq_epi8(b, Splat(c))); }
    // Unsigned: a byte is at most n when min(byte, n) is the byte.
    static Mask AtMost(Block b, uint8_t n) noexcept {
        return Marks(_mm_cmpeq_epi8(_mm_min_epu8(b, Splat(n)), b));
    }
    static Mask Above(Block b, uint8_t n) noexcept { return AtMost(b, n) ^ 0xFFFF; }

    static Block UpperCase(Block b) noexcept {
        const Block fromA = _mm_sub_epi8(b, Splat('a'));
        const Block lower = _mm_cmpeq_epi8(_mm_min_epu8(fromA, Splat('z' - 'a')), fromA);
        return _mm_sub_epi8(b, _mm_and_si128(lower, Splat('a' - 'A')));
    }

    // A mark moved past the sixteenth byte falls outside every test mask.
    static constexpr Mask Next(Mask m) noexcept { return m << 1; }

    static int First(Mask m) noexcept { return std::countr_zero(m); }

    static uint32_t Bits(Mask m) noexcept { return m; }
};
#endif

// `Test` gives a block form, `In<L>(block)`, and a single-byte form, `At(byte)`, for the bytes
// after the last whole block.
// The index of the first byte in [pos, end) that passes the test, or end.
template <typename L, typename Test>
int32_t FindFirst(const uint8_t* win, int32_t pos, int32_t end) noexcept {
    while (end - pos >= 2 * L::kBytes) {
        const typename L::Mask a = Test::template In<L>(L::Load(win + pos));
        const typename L::Mask b = Test::template In<L>(L::Load(win + pos + L::kBytes));
        if ((a | b) != 0) {
            return a != 0 ? pos + L::First(a) : pos + L::kBytes + L::First(b);
        }
        pos += 2 * L::kBytes;
    }
    while (pos < end && !Test::At(win[pos])) {
        ++pos;
    }
    return pos;
}

} // namespace tagsift
