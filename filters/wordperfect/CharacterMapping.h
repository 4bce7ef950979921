// Turns WordPerfect characters into output bytes: the single-byte codes of the document area and
// the extended characters of 0xF0 groups. Pure functions over constant tables, usable at compile
// time so that the decoder's tables can be built from them.
#pragma once

#include "CharacterSets.h"

#include <cstdint>
#include <optional>

namespace docsift {

// A single-byte code 0x01-0x7E. In a document declared Cyrillic the codes are set 10's letters
// (code 1 is number 0); otherwise 0x01-0x20 are accented Latin letters and 0x21-0x7E ASCII.
constexpr uint8_t MapSingleByte(uint8_t code, bool cyrillic) {
    if (cyrillic) {
        return CyrillicRule(static_cast<uint8_t>(code - 1));
    }
    if (code >= 0x01 && code <= 0x20) {
        return LowCodeTable[code - 1];
    }
    return code;
}

// An extended character by number and set; sets without a mapping give nothing, and the
// character is dropped.
constexpr std::optional<uint8_t> MapExtendedChar(uint8_t number, uint8_t set) {
    switch (set) {
    case 0:
        return number;
    case 1:
        // The table stops at 254; number 255 is unassigned like the table's other gaps.
        return number < Set1Table.size() ? Set1Table[number] : kSpace;
    case 4:
        return Set4Map(number);
    case 8:
        return number < Set8Table.size() ? Set8Table[number] : kSpace;
    case 10:
        return CyrillicRule(number);
    default:
        return std::nullopt;
    }
}

} // namespace docsift
