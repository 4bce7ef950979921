// The walk over shown blocks of Latin text on a 32-bit target, by halves of 32 codes: a block of
// 64 codes, whose mask takes two registers, has its stretches walked in its low half and then in
// its high half, with only one 32-bit half of the mask live, shifted by the offset within it; a
// block of 32 codes is one half. Included by ChunkWalkSteps.h, after the steps it uses.
#pragma once

namespace docsift {

namespace {

// The 32 bytes at `from` copied to `to`, by the reader's own copy where it has one.
template <typename TextReader> inline void CopyHalf(uint8_t* to, const uint8_t* from) {
    if constexpr (requires { TextReader::CopyHalf(to, from); }) {
        TextReader::CopyHalf(to, from);
    } else {
        std::memcpy(to, from, 32);
    }
}

// The byte a code shows while text is shown, for the Latin table: one table for extended
// characters and codes alike, kShownRow for the codes and the extended characters' rows before
// it, so that one load picks either without a branch. Stored by number and then row (eight, the
// last unused), so that an entry's index is one address computation from the two.
constexpr uint32_t kShownRow = std::tuple_size_v<ExtendedCharRows>;
constexpr uint32_t kHalvesRows = 8;
static_assert(kShownRow < kHalvesRows);
using HalvesOutputs = std::array<uint16_t, 256 * kHalvesRows>;

constexpr HalvesOutputs BuildHalvesOutputs() {
    HalvesOutputs entries{};
    for (uint32_t number = 0; number < 256; ++number) {
        for (uint32_t row = 0; row < kShownRow; ++row) {
            entries[number * kHalvesRows + row] = kExtendedChars[row][number];
        }
        entries[number * kHalvesRows + kShownRow] = kLatinShown[number];
    }
    return entries;
}

inline constexpr HalvesOutputs kHalvesOutputs = BuildHalvesOutputs();

// As TakeShownCodeAt with the Latin table, in fewer registers for a 32-bit target: the kinds are
// told from the code byte itself rather than from kCodes, whose entry is read only for the length,
// an extended character's byte and a code's byte come from one load of kHalvesOutputs, and the
// bytes it adds are counted from the entry's high bits.
inline void TakeLatinCodeAt(ChunkWalk& walk, const uint8_t* code) {
    const uint32_t first = code[0];
    if (first == kSuppressionCode) [[unlikely]] {
        walk.depth = DepthAfterSuppression(walk.depth, code[1]);
        walk.position += kCodes[kSuppressionCode].length;
        return;
    }
    const uint32_t number = code[1];
    uint32_t index = first * kHalvesRows + kShownRow;
    index = ChooseForExtended(first, number * kHalvesRows + kExtendedCharRow[code[2]], index);
    const uint32_t output = kHalvesOutputs[index];
    *walk.out = static_cast<uint8_t>(output);
    walk.out += OutputCount(output);
    if (first - kFirstVariableGroup < kVariableGroups) {
        walk.pending = code[2];
        walk.position += VariableGroupLength(code[2], code[3]);
        return;
    }
    walk.pending = static_cast<uint8_t>(ChooseForExtended(first, number, walk.pending));
    walk.position += kCodes[first].length;
}

// The stretches of one half of a 64-code block, from walk.position (an offset within the block)
// to the half's end at `halfStart` + 32, with `marks` the half's 32 bits of the block's mask. Each
// stretch copies 32 bytes, which reach the end of the half. Returns at the half's end, when a
// code taken whole moves past it, or when a suppressed stretch opens.
template <typename TextReader>
[[gnu::always_inline]] inline void WalkHalf(ChunkWalk& walk, const uint8_t* block,
                                            const uint8_t* text, uint32_t marks,
                                            uint32_t halfStart) {
    const uint32_t halfEnd = halfStart + 32;
    while (true) {
        CopyHalf<TextReader>(walk.out, text + walk.position);
        // The offset within the half is the offset's low five bits: the count that a shift of
        // a 32-bit register takes, so that the high half needs no subtraction for it.
        const uint32_t ahead = marks >> (walk.position % 32);
        if (ahead == 0) {
            // Shown to the end of the half; the high half's end is the next block's first code.
            walk.out += halfEnd - walk.position;
            walk.position = halfEnd;
            return;
        }
        const uint32_t lead = static_cast<uint32_t>(std::countr_zero(ahead));
        walk.out += lead;
        walk.position += lead;
        TakeLatinCodeAt(walk, block + walk.position);
        if (walk.position >= halfEnd || walk.depth != 0) {
            return;
        }
    }
}

// As WalkShownWordBlocks, for the Latin readers on a 32-bit target, whose blocks are 64 codes
// (the vector readers) or 32 (the word reader): the low half of each block is walked and then the
// high half, so that a stretch that runs on from the low half into the high half is copied on from
// there. walk.position holds the offset within the block while the block is walked, so that the
// code taken whole moves it on as it moves the walk, with no block start added on every stop.
template <typename TextReader>
inline void WalkShownBlocksByHalves(ChunkWalk& walk, const ShownTable& shown) {
    constexpr uint32_t kHalf = 32;
    constexpr uint32_t kBlock = kBlockOf<typename TextReader::Mask>;
    static_assert(kBlock == kHalf || kBlock == 2 * kHalf);
    // The block's text and a block of zeros after it, so that a copy from any offset within the
    // block reads only bytes set here.
    uint8_t text[2 * kBlock] = {};
    while (walk.depth == 0 && walk.position + kBlock + kGroupHeadLength <= walk.count &&
           walk.outEnd - walk.out >= static_cast<ptrdiff_t>(2 * kBlock + 2)) {
        const uint32_t base = walk.position;
        const uint8_t* const block = walk.window + base;
        const auto others = TextReader::ReadBlock(block, shown, text);
        walk.position = 0;
        WalkHalf<TextReader>(walk, block, text, static_cast<uint32_t>(others), 0);
        if constexpr (kBlock == 2 * kHalf) {
            if (walk.position < kBlock && walk.depth == 0) {
                WalkHalf<TextReader>(walk, block, text, static_cast<uint32_t>(others >> kHalf),
                                     kHalf);
            }
        }
        walk.position += base;
    }
}

} // namespace

} // namespace docsift
