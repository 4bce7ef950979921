// The walk with SSE2: shown text classified sixteen codes at a time in a 16-byte register.
// Compiled for SSE2 (always there on x86-64; a 32-bit build gets the flag for this file only) and
// called only when the processor has it.
#include "ChunkWalk.h"

#if defined(__SSE2__)

#include "ChunkWalkSteps.h"

#include <emmintrin.h>

namespace docsift {

namespace {

// Latin text sixteen codes at a time: the letters and signs 0x21-0x7E, which stand for
// themselves, and the spaces 0x80 and 0x81. The accented letters 0x01-0x20 need a table and are
// taken whole, as are the rarer hyphens and line ends: testing for them in every block measured
// slower than taking them one by one.
struct LatinSse2Reader {
    using Mask = uint64_t;
    static constexpr uint32_t kLongestBlock = 1024;
    static Mask ReadBlock(const uint8_t* in, const ShownTable&, uint8_t* text) {
#if defined(__i386__)
        // Each 32-bit half of the mask from its own two readings: GCC joined the four sixteen-bit
        // masks with double-register shifts and ors of zero otherwise.
        const uint32_t low = ReadSixteen(in, text) | ReadSixteen(in + 16, text + 16) << 16;
        const uint32_t high = ReadSixteen(in + 32, text + 32) | ReadSixteen(in + 48, text + 48)
                                                                    << 16;
        return static_cast<Mask>(high) << 32 | low;
#else
        Mask others = 0;
        for (uint32_t i = 0; i < kBlockOf<Mask>; i += 16) {
            others |= static_cast<Mask>(ReadSixteen(in + i, text + i)) << i;
        }
        return others;
#endif
    }

    // The mask of the sixteen codes at `in` that are not shown as bytes of their own; the
    // shown bytes go to text[0-15].
    static uint32_t ReadSixteen(const uint8_t* in, uint8_t* text) {
#if defined(__i386__)
        // A load whose value GCC keeps in a register: with eight vector registers it otherwise
        // stored the sixteen codes to the stack and read them back for every comparison.
        __m128i bytes;
        __asm__("movdqu %1, %0" : "=x"(bytes) : "m"(*reinterpret_cast<const uint8_t(*)[16]>(in)));
#else
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
#endif
        // The spaces are the bytes below 0x82, signed: one comparison rather than a range test.
        const __m128i spaces = _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x82)));
        // The plain bytes are below 0xDF, which the spaces' mask turns into 0x20: the smaller of
        // the code and that byte is the shown byte for both (anything for the others).
        const __m128i shownText =
            _mm_min_epu8(bytes, _mm_xor_si128(spaces, _mm_set1_epi8(static_cast<char>(0xDF))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text), shownText);
        // The codes not shown: those below 0x21 as signed bytes (which takes in those from 0x80
        // up) but the spaces, and 0x7F. The comparison is written out: GCC makes it one the
        // other way round and a negation.
        __m128i low = _mm_set1_epi8(0x21);
        __asm__("pcmpgtb %1, %0" : "+x"(low) : "x"(bytes));
        const __m128i others =
            _mm_or_si128(_mm_andnot_si128(spaces, low), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
        return static_cast<uint32_t>(_mm_movemask_epi8(others));
    }
};

struct GroupSse2Reader {
    static constexpr uint32_t kWidth = 16;
    static uint32_t FirstGroupCode(const uint8_t* in) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i groups =
            _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(static_cast<char>(0xD0))), bytes);
        return static_cast<uint32_t>(
            std::countr_zero(static_cast<uint32_t>(_mm_movemask_epi8(groups)) | 1u << kWidth));
    }
};

} // namespace

void WalkChunkSse2(ChunkWalk& walk) {
    WalkChunkWith<LatinSse2Reader, TableReader, GroupSse2Reader>(walk);
}

} // namespace docsift

#else

namespace docsift {

// Built without SSE2 (a processor family that lacks it): the plain walk stands in.
void WalkChunkSse2(ChunkWalk& walk) {
    WalkChunkPortable(walk);
}

} // namespace docsift

#endif
