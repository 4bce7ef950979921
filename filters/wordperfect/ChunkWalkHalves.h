// The walk over shown blocks of 64 codes on a 32-bit target, where the block's mask takes two
// registers: the block's stretches are walked in its low half and then in its high half, with
// only one 32-bit half of the mask live, shifted by the offset within it. Included by
// ChunkWalkSteps.h, after the steps it uses.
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

// The stretches of one half of a 64-code block, from walk.position (an offset within the block)
// to the half's end at `halfStart` + 32, with `marks` the half's 32 bits of the block's mask. Each
// stretch copies 32 bytes, which reach the end of the half. Returns at the half's end, when a
// code taken whole moves past it, or when a suppressed stretch opens.
template <typename TextReader>
[[gnu::always_inline]] inline void WalkHalf(ChunkWalk& walk, const uint8_t* block,
                                            const uint8_t* text, uint32_t marks, uint32_t halfStart,
                                            const ShownTable& shown) {
    const uint32_t halfEnd = halfStart + 32;
    while (true) {
        CopyHalf<TextReader>(walk.out, text + walk.position);
        const uint32_t ahead = marks >> (walk.position - halfStart);
        if (ahead == 0) {
            // Shown to the end of the half; the high half's end is the next block's first code.
            walk.out += halfEnd - walk.position;
            walk.position = halfEnd;
            return;
        }
        const uint32_t lead = static_cast<uint32_t>(std::countr_zero(ahead));
        walk.out += lead;
        walk.position += lead;
        TakeShownCodeAt(walk, block + walk.position, shown);
        if (walk.position >= halfEnd || walk.depth != 0) {
            return;
        }
    }
}

// As WalkShownWordBlocks, for a reader whose blocks are 64 codes: the low half of each block is
// walked and then the high half, so that a stretch that runs on from the low half into the high
// half is copied on from there. walk.position holds the offset within the block while the block
// is walked, so that the code taken whole moves it on as it moves the walk.
template <typename TextReader>
inline void WalkShownBlocksByHalves(ChunkWalk& walk, const ShownTable& shown) {
    constexpr uint32_t kBlock = 64;
    constexpr uint32_t kHalf = kBlock / 2;
    static_assert(kBlockOf<typename TextReader::Mask> == kBlock);
    // The block's text and a block of zeros after it, so that a copy from any offset within the
    // block reads only bytes set here.
    uint8_t text[2 * kBlock] = {};
    while (walk.depth == 0 && walk.position + kBlock + kGroupHeadLength <= walk.count &&
           walk.outEnd - walk.out >= static_cast<ptrdiff_t>(2 * kBlock + 2)) {
        const uint32_t base = walk.position;
        const uint8_t* const block = walk.window + base;
        const uint64_t others = TextReader::ReadBlock(block, shown, text);
        walk.position = 0;
        WalkHalf<TextReader>(walk, block, text, static_cast<uint32_t>(others), 0, shown);
        if (walk.position < kBlock && walk.depth == 0) {
            WalkHalf<TextReader>(walk, block, text, static_cast<uint32_t>(others >> kHalf), kHalf,
                                 shown);
        }
        walk.position += base;
    }
}

} // namespace

} // namespace docsift
