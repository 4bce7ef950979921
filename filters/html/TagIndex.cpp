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

namespace {

constexpr uint64_t kByteOnes = 0x0101010101010101u;
constexpr uint64_t kByteTops = kByteOnes * 0x80;

uint64_t Load8(const uint8_t* bytes) noexcept {
    uint64_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The rotate-and-add hash of a word of at most eight bytes, given with zeros after the word. Its
// sum of at most 8 + 7 bits never reaches the top bit, so each rotation is a plain shift and
// byte i adds b << (length - 1 - i): summed for all eight positions and shifted back.
uint32_t ShortWordHash(uint64_t word, int length) noexcept {
    uint32_t sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += static_cast<uint32_t>((word >> (8 * i)) & 0xFF) << (7 - i);
    }
    return sum >> (8 - length);
}

} // namespace

bool IsBreakTagQuick(const ShortString& tagText) noexcept {
    const int length = tagText.Length;
    // Bytes past the length may be stale: they count as ending the word. Bytes has room for eight.
    const uint64_t head = Load8(tagText.Bytes);
    const uint64_t pastLength = length >= 8 ? 0 : ~uint64_t{0} << (8 * length);
    // Top bit of each byte of 32 or less (exact per byte, as in the scanner's byte tests).
    const uint64_t blank = ~((((head & (kByteOnes * 0x7F)) + kByteOnes * 95) | head)) & kByteTops;
    const uint64_t ends = blank | (pastLength & kByteTops);
    if (ends == 0) {
        // Eight word bytes: the word may go on; such words are rare enough to take the long way.
        return IsBreakTag(tagText);
    }
    const int wordLength = std::countr_zero(ends) >> 3;
    if (wordLength == 0) {
        return false;
    }
    const uint64_t word = head & ~(~uint64_t{0} << (8 * wordLength));
    const uint8_t position = tagIndex[TagIndexSlot(ShortWordHash(word, wordLength))];
    // Each name has its own slot, so only the name of this slot can match; an empty slot means
    // that no name can, and comparing with the first one then gives the same "no" without a
    // branch. Names are padded with zeros in their slots, like `word`.
    const TagName& name = BreakTags[position - (position != 0)];
    return name.Length == wordLength && Load8(name.Bytes) == word;
}

} // namespace tagsift
