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
    static Mask ReadBlock(const uint8_t* in, const ShownTable&, uint8_t* text) {
        Mask others = 0;
        for (uint32_t i = 0; i < kBlockOf<Mask>; i += sizeof(Word)) {
            Word bytes;
            std::memcpy(&bytes, in + i, sizeof bytes);
            const Word marks = ~wordcodes::PlainLatinText(bytes) & wordcodes::kHighBits<Word>;
            others |= static_cast<Mask>(wordcodes::GatherMarks(marks)) << i;
            const Word shownText = wordcodes::WithSpaces(bytes);
            std::memcpy(text + i, &shownText, sizeof shownText);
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
