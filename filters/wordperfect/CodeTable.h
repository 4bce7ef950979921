// What each code byte of a WordPerfect document area stands for: how many bytes it takes and
// which output byte, if any, it gives.
#pragma once

#include <array>
#include <cstdint>

namespace docsift {

enum class CodeKind : uint8_t {
    Single,            // one byte; writes `output` when it has one
    Character,         // 0x01-0x7E: one byte, converted by MapSingleByte
    VariableGroup,     // 0xD0-0xEF: code, one byte, uint16 size of the whole group, contents
    ExtendedCharacter, // 0xF0: code, character number, character set, closing byte
    Suppression,       // 0xF1: code, type (0 opens, 1 closes a suppressed stretch), three bytes
    FixedGroup,        // 0xF2-0xFE: a group of GroupSizeTable length
};

struct CodeAction {
    CodeKind kind;
    bool writes;    // Single and VariableGroup: whether `output` is written
    uint8_t output; // the byte written
    uint8_t length; // ExtendedCharacter, Suppression, FixedGroup: bytes in the group
};

// Total lengths of the fixed-length groups 0xF0-0xFE, first byte included; entry i is 0xF0 + i.
inline constexpr std::array<uint8_t, 15> GroupSizeTable = {4, 5, 3, 3, 3, 3, 4, 4,
                                                           4, 5, 5, 6, 6, 8, 8};

extern const std::array<CodeAction, 256> CodeTable;

// The codes as a run of text meets them, one entry per code: the output byte of a one-byte code
// (0x00-0xFF), kNoOutput for a one-byte code that writes nothing, kLongerCode for a code of more
// than one byte (0xD0-0xFE), for which CodeTable has the details. One table per way of converting
// the single-byte characters.
using TextRunTable = std::array<uint16_t, 256>;
constexpr uint16_t kNoOutput = 0x100;
constexpr uint16_t kLongerCode = 0x200;
extern const TextRunTable LatinTextRun;
extern const TextRunTable CyrillicTextRun;

// Extended characters as one look-up: ExtendedCharRow[set] picks the row of ExtendedChars whose
// entry for the character number is the output byte, or kNoOutput; every set without a mapping
// shares one row of kNoOutput.
using ExtendedCharRows = std::array<std::array<uint16_t, 256>, 6>;
extern const std::array<uint8_t, 256> ExtendedCharRow;
extern const ExtendedCharRows ExtendedChars;

// The bytes a variable-length group's head takes: code, one further byte and the uint16 size.
constexpr uint16_t kGroupHeadLength = 4;

} // namespace docsift
