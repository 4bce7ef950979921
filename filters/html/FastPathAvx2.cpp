// The fast path with 32-byte AVX2 registers for the byte tests and byte shuffles for packing the
// kept bytes. Only the functions in the region below use AVX2 (and POPCNT, which every processor
// with AVX2 has and the instruction-set choice checks), and they run only once the processor and
// the operating system have been seen to support it. GCC for Windows does not align the stack to
// 32 bytes for spilled AVX registers (GCC bug 54412), so every load and store here is unaligned and
// the vectors live only inside the small leaf functions, never across a call.
#include "EntityDecoder.h"
#include "EntityWords.h"
#include "FastPath.h"
#include "HtmlTables.h"
#include "ScanActions.h"
#include "TagIndex.h"
#include "TagPairs.h"
#include "TagWords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if FILTER_X86
#include <immintrin.h>

namespace tagsift {

namespace {

// For each 8-bit mask, the shuffle that moves the bytes of a group of eight whose bits are set to
// the front, in order.
// Plain arrays rather than std::array: GCC leaves calls to functions built for another
// instruction set out of line (here operator[]), also where they are trivial.
struct PackShuffles {
    uint64_t entry[256];
};

constexpr PackShuffles BuildPackShuffles(uint8_t first) {
    PackShuffles table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        uint64_t shuffle = 0;
        int n = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if ((mask >> i) & 1) {
                shuffle |= uint64_t{first + i} << (8 * n++);
            }
        }
        table.entry[mask] = shuffle;
    }
    return table;
}

// The constant registers of the byte tests and the packing, to be loaded from memory (see
// Lanes::Constant).
struct LaneConstants {
    uint8_t less[32];
    uint8_t greater[32];
    uint8_t amp[32];
    uint8_t blankTop[32]; // 32: the bytes at most this are blank
    uint8_t aboveTop[32]; // 128 - 33: added to a byte above 32, sets its top bit
    uint8_t space[32];
    uint8_t cr[32];
    uint8_t bits[32]; // in each group of eight, bit i in byte i
    uint8_t slash[32];
    uint8_t nibble[32];          // 0x0F
    uint8_t beforeSlashOnly[32]; // the pair groups not looked for after a "/"
};

constexpr LaneConstants BuildLaneConstants() {
    LaneConstants c{};
    for (int i = 0; i < 32; ++i) {
        c.less[i] = '<';
        c.greater[i] = '>';
        c.amp[i] = '&';
        c.blankTop[i] = 32;
        c.aboveTop[i] = 128 - 33;
        c.space[i] = ' ';
        c.cr[i] = '\r';
        c.bits[i] = static_cast<uint8_t>(1u << (i % 8));
        c.slash[i] = '/';
        c.nibble[i] = 0x0F;
        for (int k = 0; k < 8; ++k) {
            if (!kPairGroups[k].afterSlash) {
                c.beforeSlashOnly[i] |= static_cast<uint8_t>(1u << k);
            }
        }
    }
    return c;
}
alignas(32) constexpr LaneConstants kLaneConstants = BuildLaneConstants();

constexpr PackShuffles kPackLow = BuildPackShuffles(0);
// The second group's shuffles placed after the first group's kept bytes: for each 8-bit mask a
// 16-byte slot of eight zero bytes and then the shuffle that moves the group's kept bytes to the
// front. Sixteen bytes read from a slot at 8 - n are n zero bytes and that shuffle; their "or"
// with the first group's entry, whose bytes past its count are zero, is the shuffle that packs all
// sixteen. The bytes read from the next slot fall past the kept bytes.
struct PackHighSlots {
    uint8_t bytes[257 * 16];
};

constexpr PackHighSlots BuildPackHighSlots() {
    PackHighSlots table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        int n = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if ((mask >> i) & 1) {
                table.bytes[16 * mask + 8 + n++] = static_cast<uint8_t>(8 + i);
            }
        }
    }
    return table;
}
alignas(16) constexpr PackHighSlots kPackHighSlots = BuildPackHighSlots();

// For each nibble of a byte, the groups of which the byte, folded, with that nibble may be a first
// or a second byte. Looked up on both nibbles and combined, they give every group a byte is in and
// a few more.
struct PairGroupTables {
    uint8_t firstLow[16];
    uint8_t firstHigh[16];
    uint8_t secondLow[16];
    uint8_t secondHigh[16];
};

constexpr PairGroupTables BuildPairGroupTables() {
    PairGroupTables t{};
    for (int k = 0; k < 8; ++k) {
        const auto bit = static_cast<uint8_t>(1u << k);
        for (const char* c = kPairGroups[k].firsts; *c != 0; ++c) {
            t.firstLow[*c & 15] |= bit;
            t.firstHigh[*c >> 4] |= bit;
        }
        for (int c = kPairGroups[k].secondFrom; c <= kPairGroups[k].secondTo; ++c) {
            t.secondLow[c & 15] |= bit;
            t.secondHigh[c >> 4] |= bit;
        }
        for (const char* c = kPairGroups[k].seconds; *c != 0; ++c) {
            t.secondLow[*c & 15] |= bit;
            t.secondHigh[*c >> 4] |= bit;
        }
    }
    // The high nibble tables also answer for a byte not folded: folding sets bit 1 of its high
    // nibble and leaves its low nibble.
    for (int h = 0; h < 16; ++h) {
        t.firstHigh[h] = t.firstHigh[h | 2];
        t.secondHigh[h] = t.secondHigh[h | 2];
    }
    return t;
}
constexpr PairGroupTables kPairGroupTables = BuildPairGroupTables();

} // namespace

} // namespace tagsift

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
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

    // The count of packed bytes, added to the output pointer: pointer-width on x86-64, where an
    // int took a sign extension before each add.
#if defined(__x86_64__)
    using PackCount = std::size_t;
#else
    using PackCount = int;
#endif

    static __m256i Load(const uint8_t* p) noexcept {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    // A load whose value GCC keeps in a register. On i686 it otherwise stored the loads of the
    // block and of the tag candidates to the stack and read them back at once.
    static __m256i LoadToRegister(const uint8_t* p) noexcept {
#if defined(__i386__)
        __m256i v;
        asm("vmovdqu %1, %0" : "=x"(v) : "m"(*reinterpret_cast<const uint8_t(*)[32]>(p)));
        return v;
#else
        return Load(p);
#endif
    }
    // A load of bytes loaded before. On i686 GCC otherwise kept the block's register from the
    // byte tests to the packing, through the tag tests, and with eight vector registers stored it
    // to the stack and read the byte tests' operands from there.
    static __m256i LoadAgain(const uint8_t* p) noexcept {
#if defined(__i386__)
        __m256i v;
        asm volatile("vmovdqu %1, %0" : "=x"(v) : "m"(*reinterpret_cast<const uint8_t(*)[32]>(p)));
        return v;
#else
        return Load(p);
#endif
    }
    static __m256i Splat(uint8_t c) noexcept {
        return _mm256_set1_epi8(static_cast<char>(c));
    }
    static Mask Marks(__m256i lanes) noexcept {
        return static_cast<Mask>(static_cast<uint32_t>(_mm256_movemask_epi8(lanes)));
    }

    // A constant register loaded from memory. GCC rebuilds a constant of 32 equal bytes from a
    // general register, in three instructions two of which take the shuffle port, where it is
    // used and registers have run out, as in the block loop; the load hides the value from it.
    // On i686 the load stays where the value is used (a volatile asm is not moved out of the
    // loop): with eight vector registers, the constants that GCC kept through the block loop
    // took the registers of the tag candidates, which it then stored to the stack and read back.
    static __m256i Constant(const uint8_t (&bytes)[32]) noexcept {
        __m256i v;
#if defined(__i386__)
        asm volatile("vmovdqu %1, %0" : "=x"(v) : "m"(bytes));
#else
        asm("vmovdqu %1, %0" : "=x"(v) : "m"(bytes));
#endif
        return v;
    }

    static Masks Classify(const uint8_t* p) noexcept {
        Masks m{0, 0, 0, 0};
        [[maybe_unused]] Mask above = 0;
        for (int i = 0; i < kBlock; i += 32) {
            const __m256i b = LoadToRegister(p + i);
            m.lt |= Marks(_mm256_cmpeq_epi8(b, Constant(kLaneConstants.less))) << i;
            m.gt |= Marks(_mm256_cmpeq_epi8(b, Constant(kLaneConstants.greater))) << i;
            m.amp |= Marks(_mm256_cmpeq_epi8(b, Constant(kLaneConstants.amp))) << i;
#if defined(__x86_64__)
            // A byte is above 32 when adding 95 to it, saturating, sets its top bit: one
            // operation.
            above |= Marks(_mm256_adds_epu8(b, Constant(kLaneConstants.aboveTop))) << i;
#else
            // Unsigned: a byte is at most 32 when min(byte, 32) is the byte.
            m.blank |=
                Marks(_mm256_cmpeq_epi8(_mm256_min_epu8(b, Constant(kLaneConstants.blankTop)), b))
                << i;
#endif
        }
#if defined(__x86_64__)
        m.blank = ~above;
#endif
        return m;
    }

    static Mask Equal(const uint8_t* p, uint8_t c) noexcept {
        Mask m = 0;
        for (int i = 0; i < kBlock; i += 32) {
            m |= Marks(_mm256_cmpeq_epi8(Load(p + i), Splat(c))) << i;
        }
        return m;
    }

    static void StoreUpperCase(uint8_t* to, const uint8_t* from) noexcept {
        for (int i = 0; i < kBlock; i += 32) {
            const __m256i b = Load(from + i);
            const __m256i fromA = _mm256_sub_epi8(b, Splat('a'));
            const __m256i lower =
                _mm256_cmpeq_epi8(_mm256_min_epu8(fromA, Splat('z' - 'a')), fromA);
            const __m256i upper = _mm256_sub_epi8(b, _mm256_and_si256(lower, Splat('a' - 'A')));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), upper);
        }
    }

    // A constant of the tag candidates, loaded from memory (see Constant): on x86-64 GCC rebuilt
    // the splats in the block loop from general registers, three of them on each block.
    static __m256i CandidateConstant(const uint8_t (&bytes)[32]) noexcept {
        return Constant(bytes);
    }

    // A nibble table in both halves of a register.
    static __m256i Table(const uint8_t (&table)[16]) noexcept {
        return _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
    }

    // Looks at the bytes after every "<" that opens a tag. A tag may break the line, take a head
    // rule or leave only when the first two bytes of its name (after a "/" or not), folded, are a
    // pair of one of kPairGroups: each byte gets its groups from a table lookup on each nibble,
    // and a pair is a candidate when its two bytes share one. The kernel tests each candidate
    // for all three.
    static Mask TagCandidates(const uint8_t* p, Mask openers) noexcept {
        return openers & TagPairs(p);
    }

    // The bytes of a block after which the first two bytes of a name are a pair of kPairGroups,
    // whether a "<" is there or not. The kernel reads them one block ahead on x86-64; on i686 the
    // mask held through the block would take one of its few registers.
#if defined(__x86_64__)
    static constexpr bool kPairsAhead = true;
#endif
    static Mask TagPairs(const uint8_t* p) noexcept {
        const __m256i firstLow = Table(kPairGroupTables.firstLow);
        const __m256i firstHigh = Table(kPairGroupTables.firstHigh);
        const __m256i secondLow = Table(kPairGroupTables.secondLow);
        const __m256i secondHigh = Table(kPairGroupTables.secondHigh);
        const __m256i nibble = CandidateConstant(kLaneConstants.nibble);
        Mask plain = 0;
        for (int i = 0; i < kBlock; i += 32) {
            const __m256i first = LoadToRegister(p + i + 1);
            const __m256i second = LoadToRegister(p + i + 2);
            const __m256i slash = _mm256_cmpeq_epi8(first, CandidateConstant(kLaneConstants.slash));
            const __m256i letter = _mm256_blendv_epi8(first, second, slash);
            const __m256i next = _mm256_blendv_epi8(second, Load(p + i + 3), slash);
            const __m256i letterGroups = _mm256_and_si256(
                _mm256_shuffle_epi8(firstLow, _mm256_and_si256(letter, nibble)),
                _mm256_shuffle_epi8(firstHigh,
                                    _mm256_and_si256(_mm256_srli_epi16(letter, 4), nibble)));
            const __m256i nextGroups = _mm256_and_si256(
                _mm256_shuffle_epi8(secondLow, _mm256_and_si256(next, nibble)),
                _mm256_shuffle_epi8(secondHigh,
                                    _mm256_and_si256(_mm256_srli_epi16(next, 4), nibble)));
            __m256i groups = _mm256_and_si256(letterGroups, nextGroups);
#if defined(__x86_64__)
            // After a "/" only the groups looked for there: "</li" and "</tr" are no candidates.
            groups = _mm256_andnot_si256(
                _mm256_and_si256(slash, CandidateConstant(kLaneConstants.beforeSlashOnly)), groups);
#endif
            plain |= Marks(_mm256_cmpeq_epi8(groups, _mm256_setzero_si256())) << i;
        }
        return ~plain;
    }

    // 0xFF in byte i of 32 where bit i of m is set: each byte gets the mask byte that holds its
    // bit, and keeps only that bit.
    static __m256i Expand(uint32_t m) noexcept {
        const __m256i spread = _mm256_shuffle_epi8(
            _mm256_set1_epi32(static_cast<int>(m)),
            _mm256_setr_epi64x(0, 0x0101010101010101, 0x0202020202020202, 0x0303030303030303));
        const __m256i bit = Constant(kLaneConstants.bits);
        return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
    }

    // Sixteen bytes at a time, packed to the front of a 16-byte register by one shuffle and stored
    // whole. The bytes at `spaces` and `breaks` become a space and a CR first. When every kept ">"
    // is at one of them (greaterEndsTags), the ">" are found by their value and only the breaks are
    // expanded from their mask.
    static PackCount Pack(uint8_t* to, const uint8_t* from, Mask keep, Mask spaces, Mask breaks,
                          bool greaterEndsTags) noexcept {
        if (greaterEndsTags) [[likely]] {
            return PackTagEnds(to, from, keep, breaks);
        }
        PackCount n = 0;
        for (int i = 0; i < kBlock; i += 32) {
            __m256i b = LoadAgain(from + i);
            b = _mm256_blendv_epi8(b, Constant(kLaneConstants.space),
                                   Expand(static_cast<uint32_t>(spaces >> i)));
            b = _mm256_blendv_epi8(b, Constant(kLaneConstants.cr),
                                   Expand(static_cast<uint32_t>(breaks >> i)));
            n += PackThirtyTwo(to + n, b, static_cast<uint32_t>(keep >> i));
        }
        return n;
    }

    // The kept bytes of 32, at `bits`, to the front. On i686 one shuffle packs each half of the
    // register to its front, the shuffles of both halves built from the slots as PackSixteen
    // builds one on x86-64, and each half is stored whole.
    static PackCount PackThirtyTwo(uint8_t* to, __m256i b, uint32_t bits) noexcept {
#if defined(__i386__)
        const __m256i shuffle = _mm256_inserti128_si256(
            _mm256_castsi128_si256(SixteenShuffle(bits & 0xFFFF)), SixteenShuffle(bits >> 16), 1);
        const __m256i packed = _mm256_shuffle_epi8(b, shuffle);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + _mm_popcnt_u32(bits & 0xFFFF)),
                         _mm256_extracti128_si256(packed, 1));
        return _mm_popcnt_u32(bits);
#else
        const PackCount n = PackSixteen(to, _mm256_castsi256_si128(b), bits & 0xFFFF);
        return n + PackSixteen(to + n, _mm256_extracti128_si256(b, 1), bits >> 16);
#endif
    }

#if defined(__i386__)
    // The shuffle that moves the kept bytes of sixteen, at the low 16 of `bits`, to the front.
    // The first group's bits are counted in the register that held them: GCC otherwise cleared
    // another register for the count first.
    static __m128i SixteenShuffle(uint32_t bits) noexcept {
        __m128i shuffle;
        unsigned low = bits & 0xFF;
        unsigned slot = (bits >> 8) & 0xFF;
        asm("vmovq %c[lowTable](,%[low],8), %[shuffle]\n\t"
            "popcnt %[low], %[low]\n\t"
            "shl $4, %[slot]\n\t"
            "sub %[low], %[slot]\n\t"
            "vpor %c[highSlots]+8(%[slot]), %[shuffle], %[shuffle]"
            : [shuffle] "=&x"(shuffle), [low] "+r"(low), [slot] "+r"(slot)
            : [lowTable] "i"(kPackLow.entry), [highSlots] "i"(kPackHighSlots.bytes), "m"(kPackLow),
              "m"(kPackHighSlots));
        return shuffle;
    }
#endif

    // Pack where the bytes to become a space or a CR are the kept ">": each ">" becomes a space,
    // and those at `breaks` a CR.
    static PackCount PackTagEnds(uint8_t* to, const uint8_t* from, Mask keep,
                                 Mask breaks) noexcept {
        PackCount n = 0;
        for (int i = 0; i < kBlock; i += 32) {
            __m256i b = LoadAgain(from + i);
            const __m256i greater = _mm256_cmpeq_epi8(b, Constant(kLaneConstants.greater));
            const __m256i cr = Expand(static_cast<uint32_t>(breaks >> i));
            b = _mm256_blendv_epi8(b, Constant(kLaneConstants.space), greater);
            b = _mm256_blendv_epi8(b, Constant(kLaneConstants.cr), cr);
            n += PackThirtyTwo(to + n, b, static_cast<uint32_t>(keep >> i));
        }
        return n;
    }

#if defined(__x86_64__)
    static PackCount PackSixteen(uint8_t* to, __m128i b, uint32_t bits) noexcept {
        const unsigned low = bits & 0xFF;
        const unsigned high = bits >> 8;
        // One shuffle packs all sixteen bytes, stored as one register. The masks' bits are
        // counted in the registers that held them: GCC otherwise copied each mask to another
        // register, or cleared that register, before the count (against the false dependency
        // of POPCNT's output on some processors).
        __m128i shuffle;
        std::size_t lowBits = low;
        std::size_t slot = high;
        std::size_t count = bits;
        asm("vmovq (%[lowTable],%[low],8), %[shuffle]\n\t"
            "popcnt %[low], %[low]\n\t"
            "shl $4, %[slot]\n\t"
            "sub %[low], %[slot]\n\t"
            "vpor 8(%[highSlots],%[slot]), %[shuffle], %[shuffle]\n\t"
            "popcnt %[count], %[count]"
            : [shuffle] "=&x"(shuffle), [low] "+r"(lowBits), [slot] "+r"(slot), [count] "+r"(count)
            : [lowTable] "r"(kPackLow.entry), [highSlots] "r"(kPackHighSlots.bytes), "m"(kPackLow),
              "m"(kPackHighSlots));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(b, shuffle));
        return count;
    }
#endif

    static int PopCount(Mask m) noexcept {
#if defined(__x86_64__)
        return static_cast<int>(_mm_popcnt_u64(m));
#else
        return _mm_popcnt_u32(m);
#endif
    }
};

} // namespace

} // namespace tagsift

#define TAGSIFT_FAST_PATH_LANES
#include "FastPathKernel.h"

namespace tagsift {

void FastPathAvx2(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept {
    FastPath(s, out, written, limit);
}

} // namespace tagsift

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else // not x86: no AVX2, the portable form stands in

namespace tagsift {

void FastPathAvx2(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept {
    FastPathPortable(s, out, written, limit);
}

} // namespace tagsift

#endif
