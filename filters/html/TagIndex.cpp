/*
 * Builds the tables that tell which tags break the line, and answers that for collected tag text.
 * The hash index only rules tags out or suggests a name; a comparison decides. The word tables
 * hold the same names folded, with the head rules' names, for lookups straight from window bytes.
 */
#include "TagIndex.h"

#include "HtmlTables.h"
#include "TagWords.h"

#include <bit>

namespace tagsift {

namespace {

std::array<uint8_t, kTagIndexSlots> BuildTagIndex() noexcept {
    std::array<uint8_t, kTagIndexSlots> index{};
    for (size_t i = 0; i < BreakTags.size(); ++i) {
        const TagName& name = BreakTags[i];
        // One is added because 0 marks an empty slot. Of two names sharing a slot the later stays.
        index[TagIndexSlot(TagHash(name.bytes, name.length))] = static_cast<uint8_t>(i + 1);
    }
    return index;
}

void AddTagWord(TagWordTable& table, const TagName& name, uint32_t classes) noexcept {
    if (name.length > 7) {
        return; // FRAMESET and /FRAMESET, tested apart
    }
    // Only the name's own bytes are folded; those after it must be zero, as the lookup masks them:
    // P gives 0x70.
    const uint64_t word = LoadEight(name.bytes) | (kFoldBits & kWordKeep.mask[name.length]);
    TagWordEntry& entry = table.slots[TagWordSlot(word)];
    // Another name in this slot would be overwritten, so the multiplier must keep names apart.
    entry.word = word;
    entry.classes |= classes;
}

TagWordTable BuildTagWordTable(uint32_t headRule) noexcept {
    TagWordTable table{};
    for (const TagName& name : BreakTags) {
        AddTagWord(table, name, kTagBreaks);
    }
    for (const TagName& name : kHeadRuleTags) {
        AddTagWord(table, name, headRule);
    }
    return table;
}

bool MatchesFirstWord(const TagName& name, const ShortString& text) noexcept {
    // The byte after the name must end the word: P matches "P ALIGN" but not "PRE".
    return name.bytes[0] == text.bytes[0] && text.length >= name.length &&
           std::memcmp(name.bytes, text.bytes, name.length) == 0 &&
           (text.length == name.length || text.bytes[name.length] <= 32);
}

} // namespace

// Dynamic initialisers: they run while the library loads (the tables they read are constant
// initialised, so they are ready by then).
const std::array<uint8_t, kTagIndexSlots> tagIndexSlots = BuildTagIndex();
const TagWordTable tagWordTable = BuildTagWordTable(kTagHeadRule);
const TagWordTable tagBodyWordTable = BuildTagWordTable(0);

uint32_t TagHash(const uint8_t* bytes, uint8_t length) noexcept {
    uint32_t hash = 0;
    for (uint8_t i = 0; i < length && bytes[i] > 32; ++i) {
        // For BR: 0x42, then 0x84 + 0x52 = 0xD6, slot 214.
        hash = std::rotl(hash, 1) + bytes[i];
    }
    return hash;
}

bool IsBreakTag(const ShortString& tagText) noexcept {
    if (tagText.length == 0) {
        return false;
    }
    const uint8_t position = tagIndexSlots[TagIndexSlot(TagHash(tagText))];
    // A matching first word hashes like its name, whose slot is set, so 0 rules out a match.
    if (position == 0) {
        return false;
    }
    // Start at the indexed name, then try the others in table order.
    for (size_t n = 0; n < BreakTags.size(); ++n) {
        if (MatchesFirstWord(BreakTags[(position - 1 + n) % BreakTags.size()], tagText)) {
            return true;
        }
    }
    return false;
}

} // namespace tagsift
