// The fast path with 16-byte SSE2 registers for the byte tests and for packing the kept bytes.
// The 32-bit DLL is built for processors without SSE2, so only the functions in the region below
// use it, and they run only once the processor has been seen to have it.
#include "EntityDecoder.h"
#include "EntityWords.h"
#include "FastPath.h"
#include "HtmlTables.h"
#include "ScalarPacking.h"
#include "ScanActions.h"
#include "TagIndex.h"
#include "TagPairs.h"
#include "TagWords.h"

#include <cstdint>
#include <cstring>

#if FILTER_X86
#include <emmintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif

namespace tagsift {

namespace {

inline constexpr GroupPackingsOf<uint64_t> kWidePackings = BuildGroupPackings<uint64_t>();
static_assert(GroupPackingsPack(kWidePackings));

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

    static __m128i Load(const uint8_t* p) noexcept {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static __m128i Splat(uint8_t c) noexcept { return _mm_set1_epi8(static_cast<char>(c)); }
    static Mask Marks(__m128i lanes) noexcept {
        return static_cast<Mask>(static_cast<uint32_t>(_mm_movemask_epi8(lanes)));
    }

    static Masks Classify(const uint8_t* p) noexcept {
        Masks m{0, 0, 0, 0};
        // Few blocks hold an "&": its mask is only gathered when one of the registers has one.
        __m128i amp[kBlock / 16];
        __m128i anyAmp = _mm_setzero_si128();
        [[maybe_unused]] Mask above = 0;
        for (int i = 0; i < kBlock; i += 16) {
            const __m128i b = Load(p + i);
            m.lt |= Marks(_mm_cmpeq_epi8(b, Splat('<'))) << i;
            m.gt |= Marks(_mm_cmpeq_epi8(b, Splat('>'))) << i;
            amp[i / 16] = _mm_cmpeq_epi8(b, Splat('&'));
            anyAmp = _mm_or_si128(anyAmp, amp[i / 16]);
#if defined(__x86_64__)
            // A byte is above 32 when adding 95 to it, saturating, sets its top bit: one
            // operation.
            above |= Marks(_mm_adds_epu8(b, Splat(128 - 33))) << i;
#else
            // Unsigned: a byte is at most 32 when min(byte, 32) is the byte.
            m.blank |= Marks(_mm_cmpeq_epi8(_mm_min_epu8(b, Splat(32)), b)) << i;
#endif
        }
#if defined(__x86_64__)
        m.blank = ~above;
#endif
        if (_mm_movemask_epi8(anyAmp) != 0) {
            for (int i = 0; i < kBlock; i += 16) {
                m.amp |= Marks(amp[i / 16]) << i;
            }
        }
        return m;
    }

    static Mask Equal(const uint8_t* p, uint8_t c) noexcept {
        Mask m = 0;
        for (int i = 0; i < kBlock; i += 16) {
            m |= Marks(_mm_cmpeq_epi8(Load(p + i), Splat(c))) << i;
        }
        return m;
    }

    static void StoreUpperCase(uint8_t* to, const uint8_t* from) noexcept {
        for (int i = 0; i < kBlock; i += 16) {
            const __m128i b = Load(from + i);
            const __m128i fromA = _mm_sub_epi8(b, Splat('a'));
            const __m128i lower = _mm_cmpeq_epi8(_mm_min_epu8(fromA, Splat('z' - 'a')), fromA);
            const __m128i upper = _mm_sub_epi8(b, _mm_and_si128(lower, Splat('a' - 'A')));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), upper);
        }
    }

    static int PopCount(Mask m) noexcept {
        return PopCountScalar(m);
    }

    // The tags whose first two bytes of the name (after a "/" or not) are a pair in kPairBits,
    // one lookup per tag: fewer instructions than the byte tests of a block in registers. The
    // kernel tests those for all three questions.
    static Mask TagCandidates(const uint8_t* p, Mask openers) noexcept {
        return PairCandidates(p, openers);
    }

    // 0xFF in byte i of 16 where bit i of m is set.
    [[gnu::always_inline]] static __m128i Expand(uint32_t m) noexcept {
        __m128i x = _mm_cvtsi32_si128(static_cast<int>(m));
        x = _mm_unpacklo_epi8(x, x);
        x = _mm_unpacklo_epi16(x, x);
        x = _mm_shuffle_epi32(x, _MM_SHUFFLE(1, 1, 0, 0)); // byte 0 of m eight times, then byte 1
        const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201u));
        return _mm_cmpeq_epi8(_mm_and_si128(x, bit), bit);
    }

    // Groups of eight bytes in either build: the masks of a packing step are loaded into the
    // registers whole, also where the machine word is four bytes.
    using WidePackings = GroupPackingsOf<uint64_t>;
    using WidePacking = WidePackings::Entry;

    // The packing masks of the two groups of a register, the low group's first.
    static __m128i Words(uint64_t low, uint64_t high) noexcept {
        return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
    }

    // The scalar packing's steps (PackGroup) on sixteen bytes at once, each half of the register
    // a group, after the bytes at `spaces` and `breaks` have become a space and a CR; the packed
    // groups are then stored one after the other, each whole.
    // When every kept ">" is at `spaces` or `breaks` (greaterEndsTags), the ">" are found by their
    // value (PackTagEnds).
    static int Pack(uint8_t* to, const uint8_t* from, Mask keep, Mask spaces, Mask breaks,
                    bool greaterEndsTags) noexcept {
        // Blocks wholly of kept text or wholly of markup are common enough for a test of their own.
        if (keep == 0) {
            return 0;
        }
        if (greaterEndsTags) [[likely]] {
            return PackTagEnds(to, from, keep, breaks);
        }
        if (keep == ~Mask{0} && (spaces | breaks) == 0) {
            for (int i = 0; i < kBlock; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), Load(from + i));
            }
            return kBlock;
        }
        const Mask marked = spaces | breaks;
        int n = 0;
        for (int i = 0; i < kBlock; i += 16) {
            __m128i b = Load(from + i);
            if (marked != 0) {
                const __m128i space = Expand(static_cast<uint32_t>(spaces >> i) & 0xFFFF);
                const __m128i cr = Expand(static_cast<uint32_t>(breaks >> i) & 0xFFFF);
                b = _mm_or_si128(
                    _mm_andnot_si128(_mm_or_si128(space, cr), b),
                    _mm_or_si128(_mm_and_si128(space, Splat(' ')), _mm_and_si128(cr, Splat('\r'))));
            }
            PackSixteen(to, n, b, static_cast<unsigned>(keep >> i));
        }
        return n;
    }

    // Pack's steps on one register, each half a group, its bits the low 16 of `bits`; the groups
    // stored from to + n on, n advanced past them.
    [[gnu::always_inline]] static void PackSixteen(uint8_t* to, int& n, __m128i b,
                                                   unsigned bits) noexcept {
        const WidePacking* const low = &kWidePackings.entry[bits & 0xFF];
        const WidePacking* const high = &kWidePackings.entry[(bits >> 8) & 0xFF];
        __m128i x = _mm_and_si128(b, Words(low->kept, high->kept));
        for (int step = 0; step < WidePackings::kSteps; ++step) {
            const __m128i moving = _mm_and_si128(x, Words(low->move[step], high->move[step]));
            x = _mm_or_si128(_mm_xor_si128(x, moving), _mm_srli_epi64(moving, 8 << step));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + n), x);
        n += low->count;
        _mm_storeh_pi(reinterpret_cast<__m64*>(to + n), _mm_castsi128_ps(x));
        n += high->count;
    }

    // Pack where the bytes to become a space or a CR are the kept ">": each ">" becomes a space
    // by one comparison, where spreading their mask over the bytes takes six instructions, and
    // those at `breaks` a CR. A block kept whole is stored without the packing steps.
    static int PackTagEnds(uint8_t* to, const uint8_t* from, Mask keep, Mask breaks) noexcept {
        int n = 0;
        for (int i = 0; i < kBlock; i += 16) {
            __m128i b = Load(from + i);
            // ">" xor 0x1E is a space; a space xor 0x2D a CR.
            b = _mm_xor_si128(b, _mm_and_si128(_mm_cmpeq_epi8(b, Splat('>')), Splat(0x1E)));
            if (breaks != 0) {
                const __m128i cr = Expand(static_cast<uint32_t>(breaks >> i) & 0xFFFF);
                b = _mm_xor_si128(b, _mm_and_si128(cr, Splat(' ' ^ '\r')));
            }
            if (keep == ~Mask{0}) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n), b);
                n += 16;
            } else {
                PackSixteen(to, n, b, static_cast<unsigned>(keep >> i));
            }
        }
        return n;
    }
};

} // namespace

} // namespace tagsift

#define TAGSIFT_FAST_PATH_LANES
#include "FastPathKernel.h"

namespace tagsift {

void FastPathSse2(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept {
    FastPath(s, out, written, limit);
}

} // namespace tagsift

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else // not x86: no SSE2, the portable form stands in

namespace tagsift {

void FastPathSse2(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept {
    FastPathPortable(s, out, written, limit);
}

} // namespace tagsift

#endif
