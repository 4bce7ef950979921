#include "BreakWordSet.h"

#include "HtmlTables.h"

namespace tagsift {

namespace {

std::array<uint64_t, kBreakWordSlots> BuildBreakWordSet() noexcept {
    std::array<uint64_t, kBreakWordSlots> slots;
    slots.fill(~uint64_t{0});
    for (const TagName& name : BreakTags) {
        if (name.Length <= 7) {
            const uint64_t word = FoldedWord(LoadEight(name.Bytes), name.Length);
            slots[BreakWordSlot(word)] = word;
        }
    }
    return slots;
}

} // namespace

// A dynamic initialiser, run while the library loads (BreakTags is constant initialised).
const std::array<uint64_t, kBreakWordSlots> breakWordSlots = BuildBreakWordSet();

} // namespace tagsift
