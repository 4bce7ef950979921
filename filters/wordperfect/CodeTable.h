// The one description of the codes of a WordPerfect document area: what kind each code byte
// begins, how many bytes it takes, which byte it shows, and the rules for a variable-length
// group's size and for the depth of suppressed stretches. The step-by-step decoder and the fast
// path both read it, so that they cannot disagree about a code.
#pragma once

#include "CharacterMapping.h"

#include <array>
#include <cstdint>

namespace docsift {

enum class CodeKind : uint8_t {
    Single,            // 0x00-0xCF and 0xFF: one byte
    VariableGroup,     // 0xD0-0xEF: code, one byte, uint16 size of the whole group, contents
    ExtendedCharacter, // 0xF0: code, character number, character set, closing byte
    Suppression,       // 0xF1: code, type (0 opens, 1 closes a suppressed stretch), three bytes
    FixedGroup,        // 0xF2-0xFE: a group of GroupSizeTable length
};

struct CodeAction {
    CodeKind kind;
    // Bytes the code takes: 1 for a one-byte code, the GroupSizeTable length of a fixed-length
    // group (0xF0 and 0xF1 included), the head for a variable-length group (its size says more).
    uint8_t length;
    // Bytes from the code byte on that taking the code at once needs to see: the head of a
    // variable-length group, an extended character's number and set, a suppression's type.
    uint8_t head;
};

// Total lengths of the fixed-length groups 0xF0-0xFE, first byte included; entry i is 0xF0 + i.
inline constexpr std::array<uint8_t, 15> GroupSizeTable = {4, 5, 3, 3, 3, 3, 4, 4,
                                                           4, 5, 5, 6, 6, 8, 8};

// The bytes a variable-length group's head takes: code, one further byte and the uint16 size.
constexpr uint16_t kGroupHeadLength = 4;

constexpr uint8_t kOpenSuppression = 0;
constexpr uint8_t kCloseSuppression = 1;

constexpr CodeAction DescribeCode(uint8_t code) {
    if (code >= 0xD0 && code <= 0xEF) {
        return {CodeKind::VariableGroup, kGroupHeadLength, kGroupHeadLength};
    }
    if (code == 0xF0) {
        return {CodeKind::ExtendedCharacter, GroupSizeTable[0], 3};
    }
    if (code == 0xF1) {
        return {CodeKind::Suppression, GroupSizeTable[1], 2};
    }
    if (code >= 0xF2 && code <= 0xFE) {
        return {CodeKind::FixedGroup, GroupSizeTable[code - 0xF0], 1};
    }
    return {CodeKind::Single, 1, 1};
}

// The length of a variable-length group from the two bytes of its size field. The size counts
// the whole group from its code byte. A size below the 4-byte head would lead back into the head
// (for 0, onto the code itself, forever), so such a group is taken as its head alone.
constexpr uint16_t VariableGroupLength(uint8_t low, uint8_t high) {
    const auto size = static_cast<uint16_t>(low | high << 8);
    return size < kGroupHeadLength ? kGroupHeadLength : size;
}

// The nesting depth of suppressed stretches after a 0xF1 group of `type`. An open saturates
// rather than wrapping round to 0 and showing suppressed text; a close at depth 0 changes
// nothing, as does any other type.
constexpr uint8_t DepthAfterSuppression(uint8_t depth, uint8_t type) {
    if (type == kOpenSuppression) {
        return depth < UINT8_MAX ? static_cast<uint8_t>(depth + 1) : depth;
    }
    if (type == kCloseSuppression && depth > 0) {
        return static_cast<uint8_t>(depth - 1);
    }
    return depth;
}

// What a code shows while no suppressed stretch is open, one entry per code byte: the output
// byte (0x00-0xFF), kNoOutput for a code that shows nothing, kExtendedChar for 0xF0, whose
// byte comes from its number and set. A variable-length group shows its byte once, whatever it
// holds. One table per way of converting the single-byte characters.
using ShownTable = std::array<uint16_t, 256>;
constexpr uint16_t kNoOutput = 0x100;
constexpr uint16_t kExtendedChar = 0x200;

constexpr uint16_t ShownByCode(uint8_t code, bool cyrillic) {
    constexpr uint8_t kCarriageReturn = 0x0D;
    constexpr uint8_t kHyphen = 0x2D;
    if (code >= 0x01 && code <= 0x7E) {
        return MapSingleByte(code, cyrillic);
    }
    if (code == 0x80 || code == 0x81) {
        return kSpace; // hard and soft space
    }
    if ((code >= 0x82 && code <= 0x85) || code == 0x97) {
        return kHyphen; // the hyphen variants
    }
    if (code >= 0xB4 && code <= 0xCF) {
        return kCarriageReturn; // line and page ends
    }
    if (code == 0xD0) {
        return kCarriageReturn; // line-end group
    }
    if (code == 0xE0) {
        return kSpace; // tab and indent group
    }
    if (code == 0xF0) {
        return kExtendedChar;
    }
    return kNoOutput;
}

// Extended characters as one look-up: kExtendedCharRow[set] picks the row of kExtendedChars
// whose entry for the character number is the output byte, or kNoOutput; every set without a
// mapping shares one row of kNoOutput.
using ExtendedCharRows = std::array<std::array<uint16_t, 256>, 6>;

namespace tabledetail {

constexpr std::array<CodeAction, 256> BuildCodes() {
    std::array<CodeAction, 256> table{};
    for (unsigned code = 0; code < table.size(); ++code) {
        table[code] = DescribeCode(static_cast<uint8_t>(code));
    }
    return table;
}

constexpr ShownTable BuildShown(bool cyrillic) {
    ShownTable table{};
    for (unsigned code = 0; code < table.size(); ++code) {
        table[code] = ShownByCode(static_cast<uint8_t>(code), cyrillic);
    }
    return table;
}

// The sets with a mapping, one row each, in this order; the row after them is the dropped sets'.
inline constexpr std::array<uint8_t, 5> kMappedSets = {0, 1, 4, 8, 10};

constexpr std::array<uint8_t, 256> BuildExtendedCharRow() {
    std::array<uint8_t, 256> rows{};
    rows.fill(static_cast<uint8_t>(kMappedSets.size()));
    for (uint8_t row = 0; row < kMappedSets.size(); ++row) {
        rows[kMappedSets[row]] = row;
    }
    return rows;
}

constexpr ExtendedCharRows BuildExtendedChars() {
    ExtendedCharRows rows{};
    rows.back().fill(kNoOutput);
    for (size_t row = 0; row < kMappedSets.size(); ++row) {
        for (unsigned number = 0; number < 256; ++number) {
            const auto mapped = MapExtendedChar(static_cast<uint8_t>(number), kMappedSets[row]);
            rows[row][number] = mapped ? *mapped : kNoOutput;
        }
    }
    return rows;
}

} // namespace tabledetail

// The tables are built at compile time and defined in every file that reads them, so that the
// walks reach them directly rather than through a pointer that a store could have changed.
inline constexpr std::array<CodeAction, 256> kCodes = tabledetail::BuildCodes();
inline constexpr ShownTable kLatinShown = tabledetail::BuildShown(false);
inline constexpr ShownTable kCyrillicShown = tabledetail::BuildShown(true);
inline constexpr std::array<uint8_t, 256> kExtendedCharRow = tabledetail::BuildExtendedCharRow();
inline constexpr ExtendedCharRows kExtendedChars = tabledetail::BuildExtendedChars();

inline const ShownTable& ShownTableFor(bool cyrillic) {
    return cyrillic ? kCyrillicShown : kLatinShown;
}

inline uint16_t ExtendedCharOutput(uint8_t number, uint8_t set) {
    return kExtendedChars[kExtendedCharRow[set]][number];
}

} // namespace docsift
