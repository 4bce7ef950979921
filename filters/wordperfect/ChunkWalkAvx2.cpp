// The walk with AVX2: shown text classified thirty-two codes at a time in one register, the
// accented letters included.
// Compiled for AVX2 (this file only) and called only when the processor and the operating
// system support it. The walk keeps few registers live and stores with unaligned moves: GCC
// does not keep a 32-byte aligned stack on Windows targets, so nothing may need one.
#include "ChunkWalk.h"

#if defined(__AVX2__)

#include "ChunkWalkSteps.h"

#include <immintrin.h>

namespace docsift {

namespace {

constexpr bool AccentedAboveCodes() {
    for (const uint8_t letter : LowCodeTable) {
        if (letter <= LowCodeTable.size()) {
            return false;
        }
    }
    return true;
}
static_assert(AccentedAboveCodes(), "the i686 reader picks a letter as the larger byte");

// Latin text thirty-two codes at a time: the single-byte characters 0x01-0x7E (the accented
// letters 0x01-0x20 through LowCodeTable, the rest standing for themselves) and the spaces 0x80
// and 0x81. The rarer hyphens and line ends are taken whole: testing for them in every block
// measured slower than taking them one by one.
struct LatinAvx2Reader {
    using Mask = uint64_t;
    static constexpr uint32_t kLongestBlock = 1024;
    static Mask ReadBlock(const uint8_t* in, const ShownTable&, uint8_t* text) {
        Mask others = 0;
        for (uint32_t i = 0; i < kBlockOf<Mask>; i += 32) {
            __m256i shownText;
            others |= static_cast<Mask>(Classify(in + i, shownText)) << i;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(text + i), shownText);
        }
        return others;
    }

    // The 64 bytes of a stretch's copy in two moves of 32 bytes (the compiler's own copy takes
    // four of 16).
    static void CopyText(uint8_t* out, const uint8_t* text) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), high);
    }

    // The mask of the thirty-two codes at `in` that are not shown as bytes of their own, and the
    // shown bytes.
    static uint32_t Classify(const uint8_t* in, __m256i& shownText) {
#if defined(__i386__)
        // A load whose value GCC keeps in a register (see the SSE2 reader).
        __m256i bytes;
        __asm__("vmovdqu %1, %0" : "=x"(bytes) : "m"(*reinterpret_cast<const uint8_t(*)[32]>(in)));
#else
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
#endif
#if defined(__i386__)
        // Fewer operations and constants for eight vector registers. The codes 0x01-0x20 are
        // made indices 0x60-0x7F by a saturating addition and every code above them an index
        // with bit 7 set, which the shuffles make zero; the accented letters are all above 0x20,
        // so the larger of code and letter is the letter for them and the code for the others.
        const __m256i single =
            _mm256_andnot_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x7F)),
                                _mm256_cmpgt_epi8(bytes, _mm256_setzero_si256()));
        const __m256i index = _mm256_adds_epu8(bytes, _mm256_set1_epi8(0x5F));
        const __m256i accented = _mm256_blendv_epi8(_mm256_shuffle_epi8(LowCodeHalf(0), index),
                                                    _mm256_shuffle_epi8(LowCodeHalf(16), index),
                                                    _mm256_slli_epi16(index, 3));
        const __m256i characters = _mm256_max_epu8(bytes, accented);
        // The spaces are the bytes below 0x82 as signed bytes.
        const __m256i spaces = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x82)), bytes);
        shownText = _mm256_or_si256(_mm256_and_si256(single, characters),
                                    _mm256_and_si256(spaces, _mm256_set1_epi8(0x20)));
        const __m256i shown = _mm256_or_si256(single, spaces);
        return ~static_cast<uint32_t>(_mm256_movemask_epi8(shown));
#else
        // LowCodeTable by the index code - 1: its low four bits pick a byte of either half, its
        // bit 4 (moved up to bit 7 for the blend) picks the half. The bytes below 0x21 (signed:
        // also those from 0x80 up) take the table's byte.
        const __m256i index = _mm256_sub_epi8(bytes, _mm256_set1_epi8(1));
        const __m256i accented = _mm256_blendv_epi8(_mm256_shuffle_epi8(LowCodeHalf(0), index),
                                                    _mm256_shuffle_epi8(LowCodeHalf(16), index),
                                                    _mm256_slli_epi16(index, 3));
        const __m256i characters =
            _mm256_blendv_epi8(bytes, accented, _mm256_cmpgt_epi8(_mm256_set1_epi8(0x21), bytes));
        // The spaces 0x80 and 0x81 show 0x20. No other code from 0x80 up is shown, so the blend
        // may take it for every byte whose top bit is set.
        shownText = _mm256_blendv_epi8(characters, _mm256_set1_epi8(0x20), bytes);
        // The codes not shown: those whose index is above 0x80 (0x00, and 0x82 up) and 0x7F.
        const __m256i beyond = _mm256_cmpeq_epi8(
            _mm256_max_epu8(index, _mm256_set1_epi8(static_cast<char>(0x81))), index);
        const __m256i others =
            _mm256_or_si256(beyond, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x7F)));
        return static_cast<uint32_t>(_mm256_movemask_epi8(others));
#endif
    }

    // 32 bytes in one move: copies of a length GCC expands in 16-byte moves.
    static void CopyHalf(uint8_t* to, const uint8_t* from) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
    }

    // Sixteen entries of LowCodeTable from `first`, in both halves of a register.
    static __m256i LowCodeHalf(uint32_t first) {
        const __m128i half =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(LowCodeTable.data() + first));
        return _mm256_broadcastsi128_si256(half);
    }
};

struct GroupAvx2Reader {
    static constexpr uint32_t kWidth = 32;
    static uint32_t FirstGroupCode(const uint8_t* in) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const __m256i groups = _mm256_cmpeq_epi8(
            _mm256_max_epu8(bytes, _mm256_set1_epi8(static_cast<char>(0xD0))), bytes);
        return static_cast<uint32_t>(
            std::countr_zero(static_cast<uint32_t>(_mm256_movemask_epi8(groups))));
    }
};

} // namespace

void WalkChunkAvx2(ChunkWalk& walk) {
    WalkChunkWith<LatinAvx2Reader, TableReader, GroupAvx2Reader>(walk);
}

} // namespace docsift

#else

namespace docsift {

// Built without AVX2 (a processor family that lacks it): the SSE2 walk stands in.
void WalkChunkAvx2(ChunkWalk& walk) {
    WalkChunkSse2(walk);
}

} // namespace docsift

#endif
