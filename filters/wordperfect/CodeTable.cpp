#include "CodeTable.h"

#include "CharacterMapping.h"

namespace docsift {

namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kHyphen = 0x2D;

constexpr CodeAction Silent(CodeKind kind, uint8_t length = 1) {
    return {kind, false, 0, length};
}

constexpr CodeAction Writing(CodeKind kind, uint8_t output) {
    return {kind, true, output, 1};
}

constexpr std::array<CodeAction, 256> BuildCodeTable() {
    std::array<CodeAction, 256> table{};
    for (unsigned code = 0; code < table.size(); ++code) {
        CodeAction action = Silent(CodeKind::Single);
        if (code >= 0x01 && code <= 0x7E) {
            action = Silent(CodeKind::Character);
        } else if (code == 0x80 || code == 0x81) {
            action = Writing(CodeKind::Single, kSpace); // hard and soft space
        } else if ((code >= 0x82 && code <= 0x85) || code == 0x97) {
            action = Writing(CodeKind::Single, kHyphen); // the hyphen variants
        } else if (code >= 0xB4 && code <= 0xCF) {
            action = Writing(CodeKind::Single, kCarriageReturn); // line and page ends
        } else if (code == 0xD0) {
            action = Writing(CodeKind::VariableGroup, kCarriageReturn); // line-end group
        } else if (code == 0xE0) {
            action = Writing(CodeKind::VariableGroup, kSpace); // tab and indent group
        } else if (code >= 0xD1 && code <= 0xEF) {
            action = Silent(CodeKind::VariableGroup);
        } else if (code == 0xF0) {
            action = Silent(CodeKind::ExtendedCharacter, GroupSizeTable[0]);
        } else if (code == 0xF1) {
            action = Silent(CodeKind::Suppression, GroupSizeTable[1]);
        } else if (code >= 0xF2 && code <= 0xFE) {
            action = Silent(CodeKind::FixedGroup, GroupSizeTable[code - 0xF0]);
        }
        table[code] = action;
    }
    return table;
}

constexpr std::array<CodeAction, 256> kCodes = BuildCodeTable();

constexpr TextRunTable BuildTextRun(bool cyrillic) {
    TextRunTable table{};
    for (unsigned code = 0; code < table.size(); ++code) {
        const CodeAction& action = kCodes[code];
        uint16_t entry = kLongerCode;
        if (action.kind == CodeKind::Character) {
            entry = MapSingleByte(static_cast<uint8_t>(code), cyrillic);
        } else if (action.kind == CodeKind::Single) {
            entry = action.writes ? action.output : kNoOutput;
        }
        table[code] = entry;
    }
    return table;
}

// The sets with a mapping, one row each, in this order; the row after them is the dropped sets'.
constexpr std::array<uint8_t, 5> kMappedSets = {0, 1, 4, 8, 10};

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

} // namespace

extern const std::array<CodeAction, 256> CodeTable = kCodes;
extern const TextRunTable LatinTextRun = BuildTextRun(false);
extern const TextRunTable CyrillicTextRun = BuildTextRun(true);
extern const std::array<uint8_t, 256> ExtendedCharRow = BuildExtendedCharRow();
extern const ExtendedCharRows ExtendedChars = BuildExtendedChars();

} // namespace docsift
