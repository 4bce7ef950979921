#include "TagIndex.h"

#include "HtmlTables.h"

#include <bit>

namespace tagsift {

namespace {

std::array<uint8_t, kTagIndexSlots> BuildTagIndex() noexcept {
    std::array<uint8_t, kTagIndexSlots> index{};
    for (size_t i = 0; i < BreakTags.size(); ++i) {
        const TagName& name = BreakTags[i];
        index[TagIndexSlot(TagHash(name.bytes, name.length))] = static_cast<uint8_t>(i + 1);
    }
    return index;
}

BreakWordSet BuildBreakWordSet() noexcept {
    BreakWordSet set;
    for (uint64_t& slot : set.slots) {
        slot = ~uint64_t{0};
    }
    for (const TagName& name : BreakTags) {
        if (name.length <= 7) {
            const uint64_t word = FoldedWord(LoadEight(name.bytes), name.length);
            set.slots[BreakWordSlot(word)] = word;
        }
    }
    return set;
}

bool MatchesFirstWord(const TagName& name, const ShortString& text) noexcept {
    return name.bytes[0] == text.bytes[0] && text.length >= name.length &&
           std::memcmp(name.bytes, text.bytes, name.length) == 0 &&
           (text.length == name.length || text.bytes[name.length] <= 32);
}

} // namespace

// Dynamic initialisers: they run while the library loads (the tables they read are constant
// initialised, so they are ready by then).
const std::array<uint8_t, kTagIndexSlots> tagIndexSlots = BuildTagIndex();
const BreakWordSet breakWordSet = BuildBreakWordSet();

uint32_t TagHash(const uint8_t* bytes, uint8_t length) noexcept {
    uint32_t hash = 0;
    for (uint8_t i = 0; i < length && bytes[i] > 32; ++i) {
        hash = std::rotl(hash, 1) + bytes[i];
    }
    return hash;
}

bool IsBreakTag(const ShortString& tagText) noexcept {
    if (tagText.length == 0) {
        return false;
    }
    const uint8_t position = tagIndexSlots[TagIndexSlot(TagHash(tagText))];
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
