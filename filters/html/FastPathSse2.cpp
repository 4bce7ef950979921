// The fast path with 16-byte SSE2 registers for the byte tests. The 32-bit DLL is built for
// processors without SSE2, so only the functions in the region below use it, and they run only
// once the processor has been seen to have it.
#include "EntityDecoder.h"
#include "FastPath.h"
#include "HtmlTables.h"
#include "ScalarPacking.h"
#include "ScanActions.h"
#include "TagIndex.h"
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
        for (int i = 0; i < kBlock; i += 16) {
            const __m128i b = Load(p + i);
            m.lt |= Marks(_mm_cmpeq_epi8(b, Splat('<'))) << i;
            m.gt |= Marks(_mm_cmpeq_epi8(b, Splat('>'))) << i;
            m.amp |= Marks(_mm_cmpeq_epi8(b, Splat('&'))) << i;
            // Unsigned: a byte is at most 32 when min(byte, 32) is the byte.
            m.blank |= Marks(_mm_cmpeq_epi8(_mm_min_epu8(b, Splat(32)), b)) << i;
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

    static int PopCount(Mask m) noexcept { return PopCountScalar(m); }

    struct TagMarks {
        Mask mayBreak; // may break the line or take a head rule
        Mask leave;    // leaves the fast path for certain
        Mask mayLeave; // to be tested for leaving
    };

    // Looks at the two bytes after every "<" that opens a tag. A name (after a "/" or not) that
    // begins with A, E or S in either case (a, span, em, strong, ...: most tags) neither breaks
    // the line nor takes a head rule; every other tag gets the kernel's test. "!" or ">" right
    // after the "<" leaves; so may "SC" (a script tag).
    static TagMarks MarkTags(const uint8_t* p, Mask openers) noexcept {
        const __m128i fold = Splat(0x20);
        Mask plain = 0;
        Mask odd = 0;
        Mask script = 0;
        for (int i = 0; i < kBlock; i += 16) {
            const __m128i first = Load(p + i + 1);
            const __m128i second = Load(p + i + 2);
            const __m128i slash = _mm_cmpeq_epi8(first, Splat('/'));
            const __m128i letter = _mm_or_si128(
                _mm_or_si128(_mm_and_si128(slash, second), _mm_andnot_si128(slash, first)), fold);
            plain |= Marks(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(letter, Splat('a')),
                                                     _mm_cmpeq_epi8(letter, Splat('s'))),
                                        _mm_cmpeq_epi8(letter, Splat('e'))))
                     << i;
            odd |= Marks(_mm_or_si128(_mm_cmpeq_epi8(first, Splat('!')),
                                      _mm_cmpeq_epi8(first, Splat('>'))))
                   << i;
            script |= Marks(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(first, fold), Splat('s')),
                                          _mm_cmpeq_epi8(_mm_or_si128(second, fold), Splat('c'))))
                      << i;
        }
        return {openers & ~plain, openers & odd, openers & script};
    }

    static int Pack(uint8_t* to, const uint8_t* from, Mask keep, Mask spaces,
                    Mask breaks) noexcept {
        return PackScalar(to, from, keep, spaces, breaks);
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
