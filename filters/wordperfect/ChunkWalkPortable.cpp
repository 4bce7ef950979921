// The walk in plain C++, for any processor: eight codes at a time in one 64-bit word.
#include "ChunkWalkSteps.h"
#include "EightCodes.h"

namespace docsift {

namespace {

// The letters, signs and spaces of Latin text, the most common codes by far, eight at a time in
// a word; any other code is taken whole.
struct LatinWordReader {
    static constexpr uint32_t kBlock = 64;
    static uint64_t ReadBlock(const uint8_t* in, const ShownTable&, uint8_t* text) {
        uint64_t others = 0;
        for (uint32_t i = 0; i < 64; i += 8) {
            uint64_t bytes;
            std::memcpy(&bytes, in + i, sizeof bytes);
            const uint64_t marks = ~eightcodes::PlainLatinText(bytes) & eightcodes::kHighBits;
            // Bit 7 of each byte gathered into the eight bits of the top byte.
            others |= ((marks >> 7) * 0x0102040810204080u >> 56) << i;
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
