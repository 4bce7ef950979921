// The walk in plain C++, for any processor: shown text classified a machine word of codes at a
// time (eight codes on a 64-bit processor, four on a 32-bit one).
#include "ChunkWalkSteps.h"
#include "WordCodes.h"

namespace docsift {

namespace {

using Word = uintptr_t;

// The letters, signs and spaces of Latin text, the most common codes by far; any other code is
// taken whole.
struct LatinWordReader {
    // As many codes as a word has bits, so that the mask is one register.
    using Mask = Word;
    // Shows Latin text only, so that a 32-bit walk takes its codes by the Latin table's steps.
    static constexpr bool kLatinOnly = true;
    static Mask ReadBlock(const uint8_t* in, const ShownTable&, uint8_t* text) {
        Mask others = 0;
        // Eight codes at a time, one word or two, so that one multiply gathers their marks.
        for (uint32_t i = 0; i < kBlockOf<Mask>; i += 8) {
            uint32_t halves[2];
            for (uint32_t at = 0; at < 8; at += sizeof(Word)) {
                Word bytes;
                std::memcpy(&bytes, in + i + at, sizeof bytes);
                const Word marks = wordcodes::OtherThanPlainLatin(bytes);
                halves[at / 4] = static_cast<uint32_t>(marks);
                if constexpr (sizeof(Word) == 8) {
                    halves[1] = static_cast<uint32_t>(marks >> 32);
                }
                const Word shownText = wordcodes::LatinTextOf(bytes);
                std::memcpy(text + i + at, &shownText, sizeof shownText);
            }
            others |= static_cast<Mask>(wordcodes::GatherEight(halves[0], halves[1])) << i;
        }
        return others;
    }
};

struct GroupWordReader {
    static constexpr uint32_t kWidth = sizeof(Word);
    static uint32_t FirstGroupCode(const uint8_t* in) {
        Word bytes;
        std::memcpy(&bytes, in, sizeof bytes);
        return wordcodes::FirstMarked(wordcodes::GroupCodes(bytes));
    }
};

} // namespace

void WalkChunkPortable(ChunkWalk& walk) {
    WalkChunkWith<LatinWordReader, TableReader, GroupWordReader>(walk);
}

} // namespace docsift
