// WordPerfect's character sets as single Windows code-page bytes: the low single-byte codes, the
// multinational set 1, the typographic set 4, the Greek set 8 and the Cyrillic set 10.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace docsift {

// Bytes for the single-byte codes 0x01-0x20 of a document not declared Cyrillic (Windows-1252);
// entry i is code i + 1. Usable at compile time, so that code tables can be built from it.
inline constexpr std::array<uint8_t, 32> LowCodeTable = {
    0xE5, 0xC5, 0xE6, 0xC6, 0xE4, 0xC4, 0xE1, 0xE0, // 0x01-0x08
    0xE2, 0xE3, 0xC3, 0xE7, 0xC7, 0xEB, 0xE9, 0xC9, // 0x09-0x10
    0xE8, 0xEA, 0xED, 0xF1, 0xD1, 0xF8, 0xD8, 0xF5, // 0x11-0x18
    0xD5, 0xF6, 0xD6, 0xFC, 0xDC, 0xFA, 0xF9, 0xDF, // 0x19-0x20
};

// Set 1, multinational (Windows-1252): character numbers 0-254.
extern const std::array<uint8_t, 255> Set1Table;

// Set 8, Greek (Windows-1253): character numbers 0-254; 79 and above have no Greek letter.
extern const std::array<uint8_t, 255> Set8Table;

// The byte a character set's unassigned numbers give.
constexpr uint8_t kSpace = 0x20;

// Set 4, typographic symbols (Windows-1252): the few numbers with a counterpart, else a space.
uint8_t Set4Map(uint8_t number);

// Set 10, Cyrillic (Windows-1251): capital and small letters alternate, 0 -> 0xC0 (capital A),
// 1 -> 0xE0 (small a), ..., 12/13 -> capital/small IO, ..., 65 -> 0xFF; 66 and above a space.
constexpr uint8_t CyrillicRule(uint8_t number) {
    // Windows-1251 keeps IO (12, 13) outside its alphabet block, so from Zhe (14, 15) on a letter
    // stands one place behind where its number would put it.
    const bool small = (number & 1) != 0;
    const uint8_t letter = number / 2;
    if (letter < 6) {
        return static_cast<uint8_t>((small ? 0xE0 : 0xC0) + letter);
    }
    if (letter == 6) {
        return small ? 0xB8 : 0xA8;
    }
    if (letter <= 32) {
        return static_cast<uint8_t>((small ? 0xDF : 0xBF) + letter);
    }
    return kSpace;
}

} // namespace docsift
