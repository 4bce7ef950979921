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

extern const std::array<CodeAction, 256> kCodes;
extern const ShownTable kLatinShown;
extern const ShownTable kCyrillicShown;

inline const ShownTable& ShownTableFor(bool cyrillic) {
    return cyrillic ? kCyrillicShown : kLatinShown;
}

// Extended characters as one look-up: kExtendedCharRow[set] picks the row of kExtendedChars
// whose entry for the character number is the output byte, or kNoOutput; every set without a
// mapping shares one row of kNoOutput.
using ExtendedCharRows = std::array<std::array<uint16_t, 256>, 6>;
extern const std::array<uint8_t, 256> kExtendedCharRow;
extern const ExtendedCharRows kExtendedChars;

inline uint16_t ExtendedCharOutput(uint8_t number, uint8_t set) {
    return kExtendedChars[kExtendedCharRow[set]][number];
}

} // namespace docsift
