#include "TagIndex.h"

#include "BreakWordSet.h"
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

bool MatchesFirstWord(const TagName& name, const ShortString& text) noexcept {
    return name.Bytes[0] == text.Bytes[0] && text.Length >= name.Length &&
           std::memcmp(name.Bytes, text.Bytes, name.Length) == 0 &&
           (text.Length == name.Length || text.Bytes[name.Length] <= 32);
}

} // namespace

// A dynamic initialiser: it runs while the library loads (the tables it reads are constant
// initialised, so they are ready by then).
const std::array<uint8_t, kTagIndexSlots> tagIndexSlots = BuildTagIndex();

uint32_t TagHash(const uint8_t* bytes, uint8_t length) noexcept {
    uint32_t hash = 0;
    for (uint8_t i = 0; i < length && bytes[i] > 32; ++i) {
        hash = std::rotl(hash, 1) + bytes[i];
    }
    return hash;
}

bool IsBreakTag(const ShortString& tagText) noexcept {
    if (tagText.Length == 0) {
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

bool IsBreakTagQuick(const ShortString& tagText) noexcept {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    const int length = tagText.Length;
    // Bytes past the length may be stale: they count as ending the word. Bytes has room for eight.
    const uint64_t head = LoadEight(tagText.Bytes);
    const uint64_t pastLength = length >= 8 ? 0 : ~uint64_t{0} << (8 * length);
    // The top bit of each byte of 32 or less, exactly per byte.
    const uint64_t blank = ~(((head & (kOnes * 0x7F)) + kOnes * 95) | head);
    const uint64_t ends = (blank | pastLength) & (kOnes * 0x80);
    const int wordLength = std::countr_zero(ends) >> 3;
    if (wordLength == 8) {
        // Eight word bytes: the word may go on; such words are rare enough to take the long way.
        return IsBreakTag(tagText);
    }
    return IsBreakWord(FoldedWord(head, wordLength));
}

} // namespace tagsift
