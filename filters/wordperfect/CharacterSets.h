// WordPerfect's character sets as single Windows code-page bytes: the low single-byte codes, the
// multinational set 1, the typographic set 4, the Greek set 8 and the Cyrillic set 10.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace docsift {

// Bytes for the single-byte codes 0x01-0x20 of a document not declared Cyrillic (Windows-1252);
// entry i is code i + 1.
extern const std::array<uint8_t, 32> LowCodeTable;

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
uint8_t CyrillicRule(uint8_t number);

} // namespace docsift
