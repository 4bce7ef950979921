// A document of any size made on the fly: a fixed prefix, then pieces picked from a pool by a
// seeded generator, then filler bytes up to the exact size. Making the pool costs once; every
// byte after that is a copy from it, so the stream is produced far faster than a filter reads it
// and needs no memory that grows with the size.
#pragma once

#include "Random.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace generate {

struct DocumentRecipe {
    std::string prefix;              // the first bytes, e.g. a header
    std::vector<std::string> pieces; // the body is a sequence of these
    char filler = ' ';               // pads the last bytes when a whole piece no longer fits
    uint64_t seed = 1;               // picks the pieces
};

class GeneratedDocument {
public:
    GeneratedDocument(DocumentRecipe recipe, uint64_t size);

    uint64_t Size() const { return size_; }
    uint64_t Position() const { return position_; }

    // Writes the next bytes to `out`: `count` of them, fewer only at the end of the document.
    size_t Produce(uint8_t* out, size_t count);

    // Moves to any position from 0 to Size(); backward moves start again from the beginning.
    void MoveTo(uint64_t target);

private:
    void Restart();
    void NextPiece(); // sets current_ to the next piece, or to the filler at the end

    DocumentRecipe recipe_;
    uint64_t size_;
    Random random_;
    uint64_t position_ = 0;
    std::string tail_; // filler for the last bytes
    const std::string* current_ = nullptr;
    size_t offset_ = 0; // next byte of *current_
};

} // namespace generate
