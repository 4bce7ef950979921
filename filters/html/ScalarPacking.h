// Packing of kept bytes and bit counting in plain integer code, for the fast paths without a byte
// shuffle (portable and SSE2). Everything in it has internal linkage, so each file that includes
// it builds its own copy for its instruction set.
#pragma once

#include <cstdint>
#include <cstring>

namespace tagsift {

namespace {

// How a group of bytes, one word of `Word` (eight bytes, or four), is packed for each keep mask
// of the group, in steps over the word: each kept byte moves down by the number of dropped bytes
// before it, in steps of 1, 2 (and 4) bytes, the bits of that number lowest first, so no two
// bytes ever meet. A plain array rather than std::array: GCC leaves calls to functions built for
// another instruction set out of line (here operator[]), also where they are trivial.
template <typename Word> struct GroupPackingsOf {
    static constexpr int kBytes = sizeof(Word);
    static constexpr int kSteps = kBytes == 8 ? 3 : 2;
    static constexpr unsigned kMasks = 1u << kBytes;
    struct Entry {
        Word kept;         // 0xFF in each kept byte
        Word move[kSteps]; // 0xFF in each byte that moves in step s, where it is then
        int count;
    };
    Entry entry[kMasks];
};

template <typename Word> constexpr GroupPackingsOf<Word> BuildGroupPackings() {
    using Table = GroupPackingsOf<Word>;
    Table table{};
    for (unsigned mask = 0; mask < Table::kMasks; ++mask) {
        typename Table::Entry& packing = table.entry[mask];
        int position[Table::kBytes] = {};
        int drop[Table::kBytes] = {};
        int dropped = 0;
        for (int j = 0; j < Table::kBytes; ++j) {
            position[j] = j;
            drop[j] = dropped;
            if ((mask >> j) & 1) {
                packing.kept |= Word{0xFF} << (8 * j);
                ++packing.count;
            } else {
                ++dropped;
            }
        }
        for (int step = 0; step < Table::kSteps; ++step) {
            for (int j = 0; j < Table::kBytes; ++j) {
                if (((mask >> j) & 1) && ((drop[j] >> step) & 1)) {
                    packing.move[step] |= Word{0xFF} << (8 * position[j]);
                    position[j] -= 1 << step;
                }
            }
        }
    }
    return table;
}

template <typename Word, typename Entry>
[[gnu::always_inline]] constexpr Word PackGroup(Word x, const Entry& packing) noexcept {
    x &= packing.kept;
    for (int step = 0; step < GroupPackingsOf<Word>::kSteps; ++step) {
        const Word t = x & packing.move[step];
        x = (x ^ t) | (t >> (8 << step));
    }
    return x;
}

// Every mask's steps put the kept bytes of 1, 2, ... in order at the front, and zeros after them.
template <typename Word> constexpr bool GroupPackingsPack(const GroupPackingsOf<Word>& table) {
    using Table = GroupPackingsOf<Word>;
    for (unsigned mask = 0; mask < Table::kMasks; ++mask) {
        const typename Table::Entry& packing = table.entry[mask];
        Word x = static_cast<Word>(0x0807060504030201u);
        x = PackGroup(x, packing);
        int n = 0;
        for (int j = 0; j < Table::kBytes; ++j) {
            if (((mask >> j) & 1) && ((x >> (8 * n++)) & 0xFF) != static_cast<Word>(j + 1)) {
                return false;
            }
        }
        if ((n < Table::kBytes && (x >> (8 * n)) != 0) || n != packing.count) {
            return false;
        }
    }
    return true;
}

// The packing of machine words, which plain integer code uses.
using PackWord = std::uintptr_t;
using GroupPacking = GroupPackingsOf<PackWord>::Entry;
constexpr int kGroupBytes = GroupPackingsOf<PackWord>::kBytes;
constexpr unsigned kGroupMasks = GroupPackingsOf<PackWord>::kMasks;
inline constexpr GroupPackingsOf<PackWord> kGroupPackings = BuildGroupPackings<PackWord>();
static_assert(GroupPackingsPack(kGroupPackings));

// The bytes of `from` whose bit is set in `keep`, in order, from `to` on; returns their count.
// Each group is stored whole, so up to a word's bytes past the count are written too.
template <typename Mask>
[[gnu::always_inline]] inline int PackScalar(uint8_t* to, const uint8_t* from, Mask keep) noexcept {
    int n = 0;
    for (int group = 0; group < static_cast<int>(8 * sizeof(Mask)); group += kGroupBytes) {
        const GroupPacking& packing =
            kGroupPackings.entry[static_cast<unsigned>(keep >> group) & (kGroupMasks - 1)];
        PackWord x;
        std::memcpy(&x, from + group, sizeof x);
        x = PackGroup(x, packing);
        std::memcpy(to + n, &x, sizeof x);
        n += packing.count;
    }
    return n;
}

template <typename Mask> [[gnu::always_inline]] inline int PopCountScalar(Mask m) noexcept;

// The same, with the bytes at `spaces` and `breaks` (kept bytes) written as a space and a CR.
template <typename Mask>
[[gnu::always_inline]] inline int PackScalar(uint8_t* to, const uint8_t* from, Mask keep,
                                             Mask spaces, Mask breaks) noexcept {
    const int n = PackScalar(to, from, keep);
    for (Mask m = spaces | breaks; m != 0; m &= m - 1) {
        const Mask bit = m & (0 - m);
        to[PopCountScalar(keep & (bit - 1))] = (breaks & bit) != 0 ? 13 : 32;
    }
    return n;
}

// Set bits, without the POPCNT instruction that processors before SSE4.2 lack.
template <typename Mask> [[gnu::always_inline]] inline int PopCountScalar(Mask m) noexcept {
    if constexpr (sizeof(Mask) == 8) {
        uint64_t x = m;
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((x * 0x0101010101010101u) >> 56);
    } else {
        uint32_t x = m;
        x -= (x >> 1) & 0x55555555u;
        x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0Fu;
        return static_cast<int>((x * 0x01010101u) >> 24);
    }
}

} // namespace

} // namespace tagsift
