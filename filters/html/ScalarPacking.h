// Packing of kept bytes and bit counting in plain integer code, for the fast paths without a byte
// shuffle (portable and SSE2). Everything in it has internal linkage, so each file that includes
// it builds its own copy for its instruction set.
#pragma once

#include <cstdint>
#include <cstring>

namespace tagsift {

namespace {

// The bytes of `from` whose bit is set in `keep`, in order, from `to` on; returns their count.
// Writes no more than `bytes` bytes from `to`.
template <typename Mask> int PackScalar(uint8_t* to, const uint8_t* from, Mask keep) noexcept {
    int n = 0;
    for (int group = 0; group < static_cast<int>(8 * sizeof(Mask)); group += 8) {
        const unsigned bits = static_cast<unsigned>(keep >> group) & 0xFF;
        if (bits == 0xFF) {
            std::memcpy(to + n, from + group, 8);
            n += 8;
        } else if (bits != 0) {
            // Every byte is stored where the next kept byte goes; only kept ones move it on.
            for (int i = 0; i < 8; ++i) {
                to[n] = from[group + i];
                n += static_cast<int>((bits >> i) & 1);
            }
        }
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
