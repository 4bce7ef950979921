// The plain-Latin text test of EightCodes.h on sixteen codes at once, in one SSE2 register. It
// exists only when the compiler targets SSE2 (always on x86-64; the 32-bit DLL keeps to words).
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

namespace docsift::sixteen_codes {

// Sixteen codes as the Latin text test sees them: one bit per code (bit i for the code at i)
// that is a letter or sign 0x21-0x7E or a space 0x80 or 0x81, and the text that these give.
struct LatinText {
    uint32_t plain;
    __m128i text;
};

constexpr uint32_t kAllPlain = 0xFFFF;

inline LatinText ReadLatinText(const uint8_t* in) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // Signed comparisons: the bytes 0x80 and above count as negative, below 0x21.
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x20)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
    const __m128i spaces = _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(-2)),
                                          _mm_set1_epi8(static_cast<char>(0x80)));
    const __m128i text =
        _mm_or_si128(_mm_andnot_si128(spaces, bytes), _mm_and_si128(spaces, _mm_set1_epi8(0x20)));
    return {static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(printable, spaces))), text};
}

// The text of all sixteen, or of the first ones, as bytes in memory order.
inline void StoreText(const LatinText& codes, uint8_t* to) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), codes.text);
}

} // namespace docsift::sixteen_codes

#endif
