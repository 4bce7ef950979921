// Tests on eight document-area codes at once, read from the window as one 64-bit word. Each
// tests or changes every byte on its own (no addition carries from one byte into the next), and
// marks a byte by setting its bit 7, so that the bulk decoder can pass over common runs without
// looking at each code.
#pragma once

#include <bit>
#include <cstdint>

namespace docsift::eightcodes {

constexpr uint64_t kEachByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// Marks the bytes 0x80 and 0x81, the two spaces.
constexpr uint64_t Spaces(uint64_t bytes) {
    const uint64_t rest = (bytes ^ kHighBits) & ~kEachByte; // 0 for a space
    return ~(((rest & ~kHighBits) + ~kHighBits) | rest) & kHighBits;
}

// Marks the letters and signs 0x21-0x7E, which stand for themselves in a document not declared
// Cyrillic, and the spaces: by far the most common text.
constexpr uint64_t PlainLatinText(uint64_t bytes) {
    const uint64_t low = bytes & ~kHighBits;
    const uint64_t printable = ~bytes & (low + 0x5F * kEachByte) & ~(low + kEachByte) & kHighBits;
    return printable | Spaces(bytes);
}

// The text of eight plain Latin codes: the spaces become 0x20, the rest stays.
constexpr uint64_t WithSpaces(uint64_t bytes) {
    const uint64_t spaces = (Spaces(bytes) >> 7) * 0xFF;
    return (bytes & ~spaces) | (0x20 * kEachByte & spaces);
}

// Marks the bytes 0xD0 and above: bit 7, bit 6 and bit 5 or 4 set; each shift brings a lower bit
// of the same byte up to bit 7.
constexpr uint64_t GroupCodes(uint64_t bytes) {
    return bytes & bytes << 1 & (bytes << 2 | bytes << 3) & kHighBits;
}

// The index, in memory order, of the first marked byte of a word with marks; 8 when there is
// none.
constexpr uint32_t FirstMarked(uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<uint32_t>(std::countr_zero(marks) / 8);
    } else {
        return static_cast<uint32_t>(std::countl_zero(marks) / 8);
    }
}

// Every byte value, set among other bytes, is marked as the code table means it.
constexpr bool TestsHold() {
    constexpr uint64_t kLetters = 0x41 * kEachByte;
    constexpr uint64_t kFourth = uint64_t{0xFF} << 24;
    for (uint64_t code = 0; code < 256; ++code) {
        const bool space = code == 0x80 || code == 0x81;
        const bool plain = (code >= 0x21 && code <= 0x7E) || space;
        const uint64_t word = (kLetters & ~kFourth) | code << 24;
        const uint64_t text = (kLetters & ~kFourth) | (space ? 0x20 : code) << 24;
        if ((PlainLatinText(word) == kHighBits) != plain || (plain && WithSpaces(word) != text) ||
            (GroupCodes(word) != 0) != (code >= 0xD0)) {
            return false;
        }
    }
    return true;
}
static_assert(TestsHold());

} // namespace docsift::eightcodes
