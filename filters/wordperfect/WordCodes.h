// Tests on the document-area codes of one machine word at once (eight codes in 64 bits, four in
// 32), read from the window as one unsigned word. Each tests or changes every byte on its own (no
// addition carries from one byte into the next), and marks a byte by setting its bit 7, so that
// the portable walk can pass over common runs without looking at each code.
#pragma once

#include <bit>
#include <cstdint>

namespace docsift::wordcodes {

template <typename Word> constexpr Word kEachByte = static_cast<Word>(~Word{0}) / 0xFF;
template <typename Word> constexpr Word kHighBits = kEachByte<Word> * 0x80;

// Marks the codes that Latin text does not show as themselves: all but the letters and signs
// 0x21-0x7E, which stand for themselves in a document not declared Cyrillic, and the spaces 0x80
// and 0x81, by far the most common text. With the byte's low seven bits `low`: below 0x80 a code
// is marked when low + 0x5F leaves bit 7 clear (below 0x21) or low + 1 sets it (0x7F); from 0x80
// on when low + 0x7E sets it (not a space). No sum carries out of its byte.
template <typename Word> constexpr Word OtherThanPlainLatin(Word bytes) {
    const Word high = bytes & kHighBits<Word>;
    const Word low = bytes ^ high;
    const Word printableFrom = low + 0x5F * kEachByte<Word>;
    const Word last = low + kEachByte<Word>;
    const Word notSpace = low + 0x7E * kEachByte<Word>;
    return ((high & notSpace) | last | ~(high | printableFrom)) & kHighBits<Word>;
}

// The text of a word of plain Latin codes: a byte from 0x80 on (a space, where the word is plain)
// becomes 0x20; the rest stays.
template <typename Word> constexpr Word LatinTextOf(Word bytes) {
    const Word high = bytes & kHighBits<Word>;
    const Word one = high >> 7;
    if constexpr (sizeof(Word) == 4) {
        // In fewer registers for a 32-bit target: the space's bit 0 set makes it 0x81, and 0xA1
        // flipped off it leaves 0x20.
        return (bytes | one) ^ (one * 0xA1);
    } else {
        // Its low bit cleared and its bit 7 moved to bit 5.
        return (bytes & ~(high | one)) | high >> 2;
    }
}

// Marks the bytes 0xD0 and above: bit 7, bit 6 and bit 5 or 4 set; each shift brings a lower bit
// of the same byte up to bit 7.
template <typename Word> constexpr Word GroupCodes(Word bytes) {
    return bytes & bytes << 1 & (bytes << 2 | bytes << 3) & kHighBits<Word>;
}

// The index, in memory order, of the first marked byte of a word with marks; the word's size in
// bytes when there is none.
template <typename Word> constexpr uint32_t FirstMarked(Word marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<uint32_t>(std::countr_zero(marks) / 8);
    } else {
        return static_cast<uint32_t>(std::countl_zero(marks) / 8);
    }
}

// The marks of eight codes, four in bit 7 of each byte of `first` and four of `second`, gathered
// into the low eight bits in memory order by one 32-bit multiply: `first`'s marks moved down to
// bits 0, 8, 16, 24 and `second`'s to 4, 12, 20, 28 all reach bits 24-31 in order under the same
// four shifts, and every other product bit falls below 24 or past 31 with no carry.
constexpr uint32_t GatherEight(uint32_t first, uint32_t second) {
    static_assert(std::endian::native == std::endian::little, "marks in memory order");
    constexpr uint32_t kGather = 0x01020408;
    return ((first >> 7 | second >> 3) * kGather) >> 24;
}

// Every byte value, set among other bytes, is marked as the code table means it, and every set
// of eight marks is gathered in order.
template <typename Word> constexpr bool TestsHold() {
    constexpr Word kLetters = 0x41 * kEachByte<Word>;
    constexpr Word kThird = Word{0xFF} << 16;
    for (Word code = 0; code < 256; ++code) {
        const bool space = code == 0x80 || code == 0x81;
        const bool plain = (code >= 0x21 && code <= 0x7E) || space;
        const Word word = (kLetters & ~kThird) | code << 16;
        const Word text = (kLetters & ~kThird) | (space ? Word{0x20} : code) << 16;
        if (OtherThanPlainLatin(word) != (plain ? 0 : Word{0x80} << 16) ||
            (plain && LatinTextOf(word) != text) || (GroupCodes(word) != 0) != (code >= 0xD0)) {
            return false;
        }
    }
    return true;
}
static_assert(TestsHold<uint64_t>() && TestsHold<uint32_t>());

constexpr bool GatheringHolds() {
    for (uint32_t marks = 0; marks < 256; ++marks) {
        uint32_t first = 0;
        uint32_t second = 0;
        for (uint32_t i = 0; i < 4; ++i) {
            first |= (marks >> i & 1) << (8 * i + 7);
            second |= (marks >> (4 + i) & 1) << (8 * i + 7);
        }
        if (GatherEight(first, second) != marks) {
            return false;
        }
    }
    return true;
}
static_assert(GatheringHolds());

} // namespace docsift::wordcodes
