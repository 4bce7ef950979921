// Packing of kept bytes and bit counting in plain integer code, for the fast paths without a byte
// shuffle (portable and SSE2). Everything in it has internal linkage, so each file that includes
// it builds its own copy for its instruction set.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tagsift {

namespace {

// How a group of eight bytes is packed for each 8-bit keep mask, in three steps over one 64-bit
// word: each kept byte moves down by the number of dropped bytes before it, in steps of 1, 2 and
// 4 bytes (the bits of that number, lowest first), so no two bytes ever meet.
struct GroupPacking {
    uint64_t kept;    // 0xFF in each kept byte
    uint64_t move[3]; // 0xFF in each byte that moves in step s, where it is before that step
    int count;
};

constexpr std::array<GroupPacking, 256> BuildGroupPackings() {
    std::array<GroupPacking, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        GroupPacking& packing = table[mask];
        int position[8] = {};
        int drop[8] = {};
        int dropped = 0;
        for (int j = 0; j < 8; ++j) {
            position[j] = j;
            drop[j] = dropped;
            if ((mask >> j) & 1) {
                packing.kept |= uint64_t{0xFF} << (8 * j);
                ++packing.count;
            } else {
                ++dropped;
            }
        }
        for (int step = 0; step < 3; ++step) {
            for (int j = 0; j < 8; ++j) {
                if (((mask >> j) & 1) && ((drop[j] >> step) & 1)) {
                    packing.move[step] |= uint64_t{0xFF} << (8 * position[j]);
                    position[j] -= 1 << step;
                }
            }
        }
    }
    return table;
}
inline constexpr std::array<GroupPacking, 256> kGroupPackings = BuildGroupPackings();

// Every mask's three steps put the kept bytes of 1, 2, ... 8 in order at the front.
constexpr bool GroupPackingsPack() {
    for (unsigned mask = 0; mask < 256; ++mask) {
        const GroupPacking& packing = kGroupPackings[mask];
        uint64_t x = 0x0807060504030201u & packing.kept;
        for (int step = 0; step < 3; ++step) {
            const uint64_t t = x & packing.move[step];
            x = (x ^ t) | (t >> (8 << step));
        }
        int n = 0;
        for (int j = 0; j < 8; ++j) {
            if ((mask >> j) & 1) {
                if (((x >> (8 * n++)) & 0xFF) != static_cast<uint64_t>(j + 1)) {
                    return false;
                }
            }
        }
        if ((n < 8 && (x >> (8 * n)) != 0) || n != packing.count) {
            return false;
        }
    }
    return true;
}
static_assert(GroupPackingsPack());

// The bytes of `from` whose bit is set in `keep`, in order, from `to` on; returns their count.
// Each group of eight is stored whole, so up to eight bytes past the count are written too.
template <typename Mask> int PackScalar(uint8_t* to, const uint8_t* from, Mask keep) noexcept {
    int n = 0;
    for (int group = 0; group < static_cast<int>(8 * sizeof(Mask)); group += 8) {
        const GroupPacking& packing = kGroupPackings[static_cast<unsigned>(keep >> group) & 0xFF];
        uint64_t x;
        std::memcpy(&x, from + group, sizeof x);
        x &= packing.kept;
        uint64_t t = x & packing.move[0];
        x = (x ^ t) | (t >> 8);
        t = x & packing.move[1];
        x = (x ^ t) | (t >> 16);
        t = x & packing.move[2];
        x = (x ^ t) | (t >> 32);
        std::memcpy(to + n, &x, sizeof x);
        n += packing.count;
    }
    return n;
}

// The same, with the bytes at `spaces` and `breaks` (kept bytes) written as a space and a CR.
template <typename Mask, typename PopCount>
int PackScalar(uint8_t* to, const uint8_t* from, Mask keep, Mask spaces, Mask breaks,
               PopCount popCount) noexcept {
    const int n = PackScalar(to, from, keep);
    for (Mask m = spaces | breaks; m != 0; m &= m - 1) {
        const Mask bit = m & (0 - m);
        to[popCount(keep & (bit - 1))] = (breaks & bit) != 0 ? 13 : 32;
    }
    return n;
}

// Set bits, without the POPCNT instruction that processors before SSE4.2 lack.
template <typename Mask> int PopCountScalar(Mask m) noexcept {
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
