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

// As WalkShownWordBlocks, for a reader whose blocks are 64 codes. Each stretch copies 32 bytes,
// which reach the end of its half; a stretch that runs on from the low half into the high half is
// copied on from there. walk.position holds the offset within the block while the block is
// walked, so that the code taken whole moves it on as it moves the walk.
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
        const auto low = static_cast<uint32_t>(others);
        walk.position = 0;
        while (true) {
            CopyHalf<TextReader>(walk.out, text + walk.position);
            const uint32_t ahead = low >> walk.position;
            if (ahead == 0) {
                // Shown to the end of the half.
                walk.out += kHalf - walk.position;
                walk.position = kHalf;
                break;
            }
            const uint32_t lead = static_cast<uint32_t>(std::countr_zero(ahead));
            walk.out += lead;
            walk.position += lead;
            TakeShownCodeAt(walk, block + walk.position, shown);
            if (walk.position >= kHalf || walk.depth != 0) {
                break;
            }
        }
        if (walk.position < kBlock && walk.depth == 0) {
            const auto high = static_cast<uint32_t>(others >> kHalf);
            while (true) {
                CopyHalf<TextReader>(walk.out, text + walk.position);
                const uint32_t ahead = high >> (walk.position - kHalf);
                if (ahead == 0) {
                    // Shown to the end of the block, where the next block's first code begins.
                    walk.out += kBlock - walk.position;
                    walk.position = kBlock;
                    break;
                }
                const uint32_t lead = static_cast<uint32_t>(std::countr_zero(ahead));
                walk.out += lead;
                walk.position += lead;
                TakeShownCodeAt(walk, block + walk.position, shown);
                if (walk.position >= kBlock || walk.depth != 0) {
                    break;
                }
            }
        }
        walk.position += base;
    }
}

} // namespace

} // namespace docsift
