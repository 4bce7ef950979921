// The walk in plain C++, for any processor: shown text classified eight codes at a time in a
// 64-bit word.
#include "ChunkWalkSteps.h"
#include "EightCodes.h"

namespace docsift {

namespace {

// The letters, signs and spaces of Latin text, the most common codes by far, eight at a time in
// a word; any other code is taken whole.
// Bit 7 of each byte of `marks` gathered into bits 0-7, in memory order. Two 32-bit multiplies,
// each moving the four marks of a half into its top four bits, rather than one of 64 bits, which a
// 32-bit processor does in several.
inline uint32_t GatherMarks(uint64_t marks) {
    constexpr uint32_t kGather = 0x10204080;
    const uint64_t low = marks >> 7;
    return (static_cast<uint32_t>(low) * kGather >> 28) |
           (static_cast<uint32_t>(low >> 32) * kGather >> 28) << 4;
}

struct LatinWordReader {
    static BlockMask ReadBlock(const uint8_t* in, const ShownTable&, uint8_t* text) {
        BlockMask others = 0;
        for (uint32_t i = 0; i < kBlock; i += 8) {
            uint64_t bytes;
            std::memcpy(&bytes, in + i, sizeof bytes);
            const uint64_t marks = ~eightcodes::PlainLatinText(bytes) & eightcodes::kHighBits;
            others |= static_cast<BlockMask>(GatherMarks(marks)) << i;
            const uint64_t shownText = eightcodes::WithSpaces(bytes);
            std::memcpy(text + i, &shownText, sizeof shownText);
        }
        return others;
    }
};

struct GroupWordReader {
    static constexpr uint32_t kWidth = 8;
    static uint32_t FirstGroupCode(const uint8_t* in) {
        uint64_t bytes;
        std::memcpy(&bytes, in, sizeof bytes);
        return eightcodes::FirstMarked(eightcodes::GroupCodes(bytes));
    }
};

} // namespace

void WalkChunkPortable(ChunkWalk& walk) {
    WalkChunkWith<LatinWordReader, TableReader, GroupWordReader>(walk);
}

} // namespace docsift
