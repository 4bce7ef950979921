#include "TagIndex.h"

#include "HtmlTables.h"

#include <bit>
#include <cstring>

namespace tagsift {

namespace {

std::array<uint8_t, kTagIndexSlots> BuildTagIndex() noexcept {
    std::array<uint8_t, kTagIndexSlots> index{};
    for (size_t i = 0; i < BreakTags.size(); ++i) {
        const TagName& name = BreakTags[i];
        index[TagIndexSlot(TagHash(name.Bytes, name.Length))] = static_cast<uint8_t>(i + 1);
    }
    return index;
}

// A dynamic initialiser: it runs while the library loads (the tables it reads are constant
// initialised, so they are ready by then).
const std::array<uint8_t, kTagIndexSlots> tagIndex = BuildTagIndex();

bool MatchesFirstWord(const TagName& name, const ShortString& text) noexcept {
    return name.Bytes[0] == text.Bytes[0] && text.Length >= name.Length &&
           std::memcmp(name.Bytes, text.Bytes, name.Length) == 0 &&
           (text.Length == name.Length || text.Bytes[name.Length] <= 32);
}

} // namespace

uint32_t TagHash(const uint8_t* bytes, uint8_t length) noexcept {
    uint32_t hash = 0;
    for (uint8_t i = 0; i < length && bytes[i] > 32; ++i) {
        hash = std::rotl(hash, 1) + bytes[i];
    }
    return hash;
}

const std::array<uint8_t, kTagIndexSlots>& TagIndex() noexcept {
    return tagIndex;
}

bool IsBreakTag(const ShortString& tagText) noexcept {
    if (tagText.Length == 0) {
        return false;
    }
    const uint8_t position = tagIndex[TagIndexSlot(TagHash(tagText))];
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
