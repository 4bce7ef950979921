// The character conversion against the character sets' published byte values, written out here
// independently of the tables in the product.
#include "CharacterMapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace docsift {
namespace {

// Reads whitespace-separated hex numbers until one does not parse. The tables are built from
// adjacent string literals, so each join needs its space: without it "B7" and "22" would become
// one number, 0xB722, cut to 0x22, and the later entries would all move by one.
std::vector<uint8_t> Hex(const std::string& text) {
    std::istringstream in(text);
    std::vector<uint8_t> bytes;
    // An unsigned, because >> into a uint8_t would read one character instead of a number.
    unsigned value = 0;
    while (in >> std::hex >> value) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

// Single-byte codes 0x01-0x20 of an ordinary document.
const std::vector<uint8_t> kLowCodes = Hex("E5 C5 E6 C6 E4 C4 E1 E0 E2 E3 C3 E7 C7 EB E9 C9"
                                           " E8 EA ED F1 D1 F8 D8 F5 D5 F6 D6 FC DC FA F9 DF");

// Set 1, numbers 0-254.
const std::vector<uint8_t> kSet1 = Hex("60 95 7E 5E 2D 2F 92 A8 AF 92 92 92 2C 92 B0 B7 "
                                       "22 B8 20 20 20 AF 20 DF 6B A1 C1 E1 C2 E2 C4 E4 "
                                       "C0 E0 C5 E5 C6 E6 C7 E7 C9 E9 CA EA CB EB C8 E8 "
                                       "CD ED CE EE CF EF CC EC D1 F1 D3 F3 D4 F4 D6 F6 "
                                       "D2 F2 DA FA DB FB DC FC D9 F9 9F FF C3 E3 D0 F0 "
                                       "D8 F8 D5 F5 DD FD D0 F0 DE FE C3 E3 C2 E2 C0 E0 "
                                       "C6 E6 C8 E8 20 20 20 20 CF EF CC EC CB EB C7 E7 "
                                       "CA EA 20 20 D0 F0 D0 F0 CC EC 20 20 20 20 20 20 "
                                       "20 20 20 20 CE EE 20 20 20 20 20 20 20 20 CD ED "
                                       "C5 E5 BC BE CF EF BC BE D9 F9 D1 F1 20 20 20 20 "
                                       "D2 F2 20 20 D4 F4 8C 9C C0 E0 D8 F8 20 20 DA FA "
                                       "D0 F0 DE FE 20 20 8D 9D DE FE 20 20 20 20 DB FB "
                                       "DB FB D8 F8 D9 F9 20 20 20 20 20 20 8F 9F 8E 9E "
                                       "AF BF 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
                                       "20 20 20 20 20 20 20 20 20 20 CC EC 20 20 DD FD "
                                       "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20");

// Set 8, numbers 0-78; the rest of the set is unassigned.
const std::vector<uint8_t> kSet8 = Hex("C1 E1 C2 E2 C2 E2 C3 E3 C4 E4 C5 E5 C6 E6 C7 E7 "
                                       "C8 E8 C9 E9 CA EA CB EB CC EC CD ED CE EE CF EF "
                                       "D0 F0 D1 F1 D3 F3 D3 F3 D4 F4 D5 F5 D6 F6 D7 F7 "
                                       "D8 F8 D9 F9 A2 DC B8 DD B9 DE BA DF DA FA BC FC "
                                       "BE FD 9F FB BF FE E5 F5 F7 F9 F1 F3 D5 F6 F9");

// Set 4: the numbers with a byte of their own.
const std::map<uint8_t, uint8_t> kSet4 = {
    {0, 0x95},  {3, 0x95},  {5, 0xB6},  {6, 0xA7},  {9, 0xAB},  {10, 0xBB}, {22, 0xAE}, {23, 0xA9},
    {24, 0xA4}, {27, 0x27}, {28, 0x92}, {29, 0x91}, {30, 0x22}, {31, 0x94}, {32, 0x93}, {33, 0x96},
    {34, 0x97}, {35, 0x8B}, {36, 0x9B}, {39, 0x86}, {40, 0x87}, {41, 0x99}, {44, 0x95}, {50, 0x96},
    {56, 0x85}, {57, 0x24}, {62, 0x82}, {63, 0x84}, {75, 0x89}, {76, 0xB9}, {77, 0x96},
};

// Set 10 as the Windows-1251 alphabet, capital and small letters alternating, IO after Ie.
uint8_t ExpectedCyrillic(unsigned number) {
    // Bytes 0xC0 to 0xDF give 32 letters; with IO there are 33, which covers numbers 0 to 65.
    std::vector<uint8_t> capitals;
    for (unsigned byte = 0xC0; byte <= 0xDF; ++byte) {
        capitals.push_back(static_cast<uint8_t>(byte));
    }
    // IO lies outside the run, so it is put in at index 6, behind 0xC5. Numbers 12 and 13 then
    // give IO, and number 14 gives 0xC6.
    capitals.insert(capitals.begin() + 6, 0xA8);
    const unsigned letter = number / 2;
    // Number 65 is letter 32, the last one; 66 would be letter 33 and gives a space.
    if (letter >= capitals.size()) {
        return 0x20;
    }
    const uint8_t capital = capitals[letter];
    if (number % 2 == 0) {
        return capital;
    }
    // Small letters lie 0x20 above their capitals, as in 0xDF to 0xFF, except IO, whose small form
    // is only 0x10 higher.
    return capital == 0xA8 ? 0xB8 : static_cast<uint8_t>(capital + 0x20);
}

// Two kinds of miss are kept apart: a number without a byte in a known set gives a space, while an
// unknown set gives no value at all, meaning that the character is dropped.
std::optional<uint8_t> ExpectedExtended(unsigned number, unsigned set) {
    // The size check matters for number 255 in set 1, whose table has 255 entries, and for the
    // numbers from 79 on in set 8.
    auto fromTable = [number](const std::vector<uint8_t>& table) -> uint8_t {
        return number < table.size() ? table[number] : 0x20;
    };
    switch (set) {
    case 0:
        return static_cast<uint8_t>(number);
    case 1:
        return fromTable(kSet1);
    case 4: {
        const auto it = kSet4.find(static_cast<uint8_t>(number));
        return it == kSet4.end() ? 0x20 : it->second;
    }
    case 8:
        return fromTable(kSet8);
    case 10:
        return ExpectedCyrillic(number);
    default:
        return std::nullopt;
    }
}

// Goes through all 65536 pairs. ASSERT stops at the first mismatch, so a shifted table gives one
// message and not thousands.
TEST(MapExtendedChar, EverySetAndNumberGivesItsTableByte) {
    // The counters are wider than a byte, since a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (unsigned set = 0; set < 256; ++set) {
        for (unsigned number = 0; number < 256; ++number) {
            ASSERT_EQ(MapExtendedChar(static_cast<uint8_t>(number), static_cast<uint8_t>(set)),
                      ExpectedExtended(number, set))
                << "set " << set << ", number " << number;
        }
    }
}

TEST(MapSingleByte, EveryCodeInBothKindsOfDocument) {
    for (unsigned code = 0x01; code <= 0x7E; ++code) {
        // Code 0x01 is the table's entry 0, so 0x20 reads entry 31, which is 0xDF. From 0x21 on
        // the code stands for itself.
        const uint8_t ordinary = code <= 0x20 ? kLowCodes[code - 1] : static_cast<uint8_t>(code);
        EXPECT_EQ(MapSingleByte(static_cast<uint8_t>(code), false), ordinary) << "code " << code;
        // A Cyrillic document's codes follow set 10 shifted by one: code 0x41 is 65, so number 64,
        // letter 32, hence 0xDF.
        EXPECT_EQ(MapSingleByte(static_cast<uint8_t>(code), true), ExpectedCyrillic(code - 1))
            << "code " << code;
    }
}

// The cases most easily got wrong, spelled out.
struct NamedCase {
    const char* what;
    // An optional on both sides, so that a zero byte (set 0, number 0) stays different from a
    // dropped character.
    std::optional<uint8_t> got;
    std::optional<uint8_t> expected;
};

// The expected bytes are literals here, so a mistake in ExpectedCyrillic or ExpectedExtended
// cannot hide the same mistake in the product.
TEST(CharacterMapping, NotableCases) {
    const NamedCase cases[] = {
        {"0x20 is sharp s, not a space", MapSingleByte(0x20, false), 0xDF},
        {"0x41 unchanged", MapSingleByte(0x41, false), 0x41},
        {"0x41 Cyrillic: capital ya", MapSingleByte(0x41, true), 0xDF},
        {"0x42 Cyrillic: small ya", MapSingleByte(0x42, true), 0xFF},
        {"0x61 Cyrillic: past the alphabet", MapSingleByte(0x61, true), 0x20},
        {"0x0D Cyrillic: capital IO", MapSingleByte(0x0D, true), 0xA8},
        {"0x0E Cyrillic: small IO", MapSingleByte(0x0E, true), 0xB8},
        {"set 0 number 0 is a zero byte", MapExtendedChar(0, 0), 0x00},
        {"set 1 number 255", MapExtendedChar(255, 1), 0x20},
        {"set 8 number 255", MapExtendedChar(255, 8), 0x20},
        {"set 8 number 78", MapExtendedChar(78, 8), 0xF9},
        {"set 8 number 79", MapExtendedChar(79, 8), 0x20},
        {"set 4 number 44", MapExtendedChar(44, 4), 0x95},
        {"set 4 number 78", MapExtendedChar(78, 4), 0x20},
        {"set 4 number 200", MapExtendedChar(200, 4), 0x20},
        {"set 10 number 12", MapExtendedChar(12, 10), 0xA8},
        {"set 10 number 14", MapExtendedChar(14, 10), 0xC6},
        {"set 10 number 65", MapExtendedChar(65, 10), 0xFF},
        {"set 10 number 66", MapExtendedChar(66, 10), 0x20},
        {"set 2 drops", MapExtendedChar(65, 2), std::nullopt},
        {"set 11 drops", MapExtendedChar(0, 11), std::nullopt},
    };
    for (const NamedCase& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

} // namespace
} // namespace docsift
