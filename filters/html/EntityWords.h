// The entity names that real pages use most, with their values, for the fast path to take without
// EntityValue: a name of up to seven bytes is one machine word, looked up with one multiplication
// in a small table. EntityValue's search over the entity rows and its number parsing took more
// instructions, and branches guessed wrong, than all the rest of a block with an entity.
#pragma once

#include "TagIndex.h"

#include <cstdint>

namespace tagsift {

struct CommonEntity {
    const char* name;
    uint8_t value; // as EntityValue gives it
};
// Nine in ten entities of a corpus of real pages are among these.
inline constexpr CommonEntity kCommonEntities[] = {
    {"#39", 39},   {"gt", 62},      {"quot", 34},    {"lt", 60},     {"amp", 38},    {"#187", 187},
    {"#64", 64},   {"#8217", 0x19}, {"#8212", 0x14}, {"laquo", ' '}, {"raquo", ' '}, {"#160", 160},
    {"copy", 169}, {"#34", 34},     {"#8230", 0x26}, {"nbsp", ' '}};

constexpr int kEntityWordSlots = 32;
// Chosen so that the names above fall into different slots.
constexpr uint64_t kEntityWordMultiplier = 0x6B4CB2424A23D597u;

[[gnu::always_inline]] constexpr uint32_t EntityWordSlot(uint64_t word) {
    return static_cast<uint32_t>((word * kEntityWordMultiplier) >> 59);
}

// A slot holds its name as the little-endian word of its bytes padded with zeros, and its value;
// an empty slot a word that no name of up to seven bytes makes (its top byte is set).
struct EntityWordTable {
    struct Slot {
        uint64_t word;
        uint64_t value;
    } slots[kEntityWordSlots];
};

constexpr uint64_t EntityWordOf(const char* name) {
    uint64_t word = 0;
    for (int i = 0; name[i] != 0; ++i) {
        word |= uint64_t{static_cast<uint8_t>(name[i])} << (8 * i);
    }
    return word;
}

constexpr EntityWordTable BuildEntityWordTable() {
    EntityWordTable table{};
    for (auto& slot : table.slots) {
        slot = {~uint64_t{0}, 0};
    }
    for (const CommonEntity& entity : kCommonEntities) {
        const uint64_t word = EntityWordOf(entity.name);
        auto& slot = table.slots[EntityWordSlot(word)];
        if (slot.word != ~uint64_t{0}) {
            throw "two entity names share a slot"; // not a constant expression: fails the build
        }
        slot = {word, entity.value};
    }
    return table;
}
inline constexpr EntityWordTable kEntityWordTable = BuildEntityWordTable();

// Sets `value` and returns true when the `length` bytes at `name` (eight readable) are one of
// kCommonEntities.
[[gnu::always_inline]] inline bool CommonEntityValue(const uint8_t* name, uint8_t length,
                                                     uint8_t& value) noexcept {
    const uint64_t keep = length < 8 ? kWordKeep.mask[length] : 0;
    const uint64_t word = LoadEight(name) & keep;
    const auto& slot = kEntityWordTable.slots[EntityWordSlot(word)];
    value = static_cast<uint8_t>(slot.value);
    return slot.word == word;
}

} // namespace tagsift
