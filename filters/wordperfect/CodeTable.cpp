/*
 * Runs the per-code mapping rules over all 256 byte values to fill five look-up tables, so that a
 * code's length, its shown byte or an extended character's output is found by index alone.
 */
#include "CodeTable.h"

namespace docsift {

namespace {

constexpr std::array<CodeAction, 256> BuildCodes() {
    std::array<CodeAction, 256> table{};
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and never end
    // the loop.
    for (unsigned code = 0; code < table.size(); ++code) {
        table[code] = DescribeCode(static_cast<uint8_t>(code));
    }
    return table;
}

// Only entries 0x01-0x7E can depend on `cyrillic`; ShownByCode ignores it for the rest.
constexpr ShownTable BuildShown(bool cyrillic) {
    ShownTable table{};
    for (unsigned code = 0; code < table.size(); ++code) {
        table[code] = ShownByCode(static_cast<uint8_t>(code), cyrillic);
    }
    return table;
}

// The sets with a mapping, one row each, in this order; the row after them is the dropped sets'.
constexpr std::array<uint8_t, 5> kMappedSets = {0, 1, 4, 8, 10};

constexpr std::array<uint8_t, 256> BuildExtendedCharRow() {
    std::array<uint8_t, 256> rows{};
    // Unlisted sets, such as 2, keep row 5; the loop then gives listed ones their own, such as row
    // 3 for set 8.
    rows.fill(static_cast<uint8_t>(kMappedSets.size()));
    for (uint8_t row = 0; row < kMappedSets.size(); ++row) {
        rows[kMappedSets[row]] = row;
    }
    return rows;
}

constexpr ExtendedCharRows BuildExtendedChars() {
    ExtendedCharRows rows{};
    // The loop stops at row 4, and a zero left in row 5 would mean output byte 0x00, not nothing.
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

extern const std::array<CodeAction, 256> kCodes = BuildCodes();
extern const ShownTable kLatinShown = BuildShown(false);
extern const ShownTable kCyrillicShown = BuildShown(true);
extern const std::array<uint8_t, 256> kExtendedCharRow = BuildExtendedCharRow();
extern const ExtendedCharRows kExtendedChars = BuildExtendedChars();

} // namespace docsift
