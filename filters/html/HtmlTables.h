// Tagsift's read-only tables: the case folding applied to tag texts, the tags that break a line
// and the named character entities it decodes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tagsift {

// A tag name in a 16-byte slot: a length byte and up to 15 name bytes, the rest zero.
struct TagName {
    uint8_t length;
    uint8_t bytes[15];
};
static_assert(sizeof(TagName) == 16);

// A named entity in a 16-byte slot: a length byte, up to 14 name bytes, and the byte it stands for.
struct EntityRow {
    uint8_t length;
    uint8_t name[14];
    uint8_t value;
};
static_assert(sizeof(EntityRow) == 16);
static_assert(offsetof(EntityRow, value) == 15);

template <size_t N> constexpr TagName MakeTagName(const char (&name)[N]) {
    static_assert(N - 1 <= sizeof(TagName::bytes), "tag name too long for its slot");
    TagName slot{};
    slot.length = static_cast<uint8_t>(N - 1);
    for (size_t i = 0; i + 1 < N; ++i) {
        slot.bytes[i] = static_cast<uint8_t>(name[i]);
    }
    return slot;
}

// Maps a-z to A-Z and every other byte to itself; accented letters are not folded.
extern const std::array<uint8_t, 256> UpperCaseTable;

constexpr size_t kBreakTagCount = 37;
// Tags (upper case, first word only) that end a line; positions 1 to 37 are indexes 0 to 36.
extern const std::array<TagName, kBreakTagCount> BreakTags;

constexpr size_t kEntityCount = 69;
// Entity names, matched exactly and case-sensitively, and their ISO 8859-1 values.
extern const std::array<EntityRow, kEntityCount> EntityTable;

} // namespace tagsift
