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

// Marks the bytes 0x80 and 0x81, the two spaces.
template <typename Word> constexpr Word Spaces(Word bytes) {
    const Word rest = (bytes ^ kHighBits<Word>)&~kEachByte<Word>; // 0 for a space
    return ~(((rest & ~kHighBits<Word>)+~kHighBits<Word>) | rest) & kHighBits<Word>;
}

// Marks the letters and signs 0x21-0x7E, which stand for themselves in a document not declared
// Cyrillic, and the spaces: by far the most common text.
template <typename Word> constexpr Word PlainLatinText(Word bytes) {
    const Word low = bytes & ~kHighBits<Word>;
    const Word printable =
        ~bytes & (low + 0x5F * kEachByte<Word>)&~(low + kEachByte<Word>)&kHighBits<Word>;
    return printable | Spaces(bytes);
}

// The text of a word of plain Latin codes: the spaces become 0x20, the rest stays.
template <typename Word> constexpr Word WithSpaces(Word bytes) {
    const Word spaces = (Spaces(bytes) >> 7) * 0xFF;
    return (bytes & ~spaces) | (0x20 * kEachByte<Word> & spaces);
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

// The marks of a word gathered into its low bits, in memory order: a multiply moves each group of
// four marks into the top four bits of 32, so a 64-bit word takes two 32-bit multiplies rather
// than one of 64 bits, which a 32-bit processor does in several.
template <typename Word> constexpr uint32_t GatherMarks(Word marks) {
    static_assert(std::endian::native == std::endian::little, "marks in memory order");
    constexpr uint32_t kGather = 0x10204080;
    const Word bits = marks >> 7;
    uint32_t gathered = 0;
    for (uint32_t half = 0; half < sizeof(Word) / 4; ++half) {
        gathered |= (static_cast<uint32_t>(bits >> (32 * half)) * kGather >> 28) << (4 * half);
    }
    return gathered;
}

// Every byte value, set among other bytes, is marked as the code table means it.
template <typename Word> constexpr bool TestsHold() {
    constexpr Word kLetters = 0x41 * kEachByte<Word>;
    constexpr Word kThird = Word{0xFF} << 16;
    for (Word code = 0; code < 256; ++code) {
        const bool space = code == 0x80 || code == 0x81;
        const bool plain = (code >= 0x21 && code <= 0x7E) || space;
        const Word word = (kLetters & ~kThird) | code << 16;
        const Word text = (kLetters & ~kThird) | (space ? Word{0x20} : code) << 16;
        if ((PlainLatinText(word) == kHighBits<Word>) != plain ||
            (plain && WithSpaces(word) != text) || (GroupCodes(word) != 0) != (code >= 0xD0) ||
            GatherMarks(~PlainLatinText(word) & kHighBits<Word>) != (plain ? 0u : 1u << 2)) {
            return false;
        }
    }
    return true;
}
static_assert(TestsHold<uint64_t>() && TestsHold<uint32_t>());

} // namespace docsift::wordcodes
