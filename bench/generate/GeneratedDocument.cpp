/*
 * Serves a document as one forward stream without holding it whole. Produce copies and MoveTo
 * skips, both advancing the same cursor: current_ and offset_ name the next byte, position_ its
 * place in the document. When a piece is used up, NextPiece draws another from random_. current_
 * points into recipe_ or tail_, so neither may change after construction.
 */
#include "GeneratedDocument.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace generate {

// random_ can read recipe_.seed because recipe_ is declared first and already holds the moved
// recipe.
GeneratedDocument::GeneratedDocument(DocumentRecipe recipe, uint64_t size)
    : recipe_(std::move(recipe)), size_(size), random_(recipe_.seed) {
    if (recipe_.pieces.empty() || size_ < recipe_.prefix.size()) {
        throw std::invalid_argument("a document needs pieces and room for its prefix");
    }
    size_t longest = 0;
    for (const std::string& piece : recipe_.pieces) {
        longest = std::max(longest, piece.size());
    }
    tail_.assign(longest, recipe_.filler);
    Restart();
}

void GeneratedDocument::Restart() {
    // Without rewinding the generator, a backward move would replay different pieces.
    random_ = Random(recipe_.seed);
    position_ = 0;
    current_ = &recipe_.prefix;
    offset_ = 0;
}

void GeneratedDocument::NextPiece() {
    const std::string& piece = recipe_.pieces[random_.Below(recipe_.pieces.size())];
    const uint64_t left = size_ - position_;
    if (piece.size() <= left) {
        current_ = &piece;
        offset_ = 0;
    } else {
        current_ = &tail_; // left < longest piece == tail_.size()
        // With 30 bytes left and a 100-byte tail_, offset_ becomes 70, so exactly 30 filler bytes
        // end the document.
        offset_ = tail_.size() - static_cast<size_t>(left);
    }
}

size_t GeneratedDocument::Produce(uint8_t* out, size_t count) {
    size_t done = 0;
    while (done < count && position_ < size_) {
        if (offset_ == current_->size()) {
            NextPiece();
            continue;
        }
        const size_t take = std::min(count - done, current_->size() - offset_);
        std::memcpy(out + done, current_->data() + offset_, take);
        offset_ += take;
        position_ += take;
        done += take;
    }
    return done;
}

void GeneratedDocument::MoveTo(uint64_t target) {
    target = std::min(target, size_);
    if (target < position_) {
        Restart();
    }
    while (position_ < target) {
        if (offset_ == current_->size()) {
            NextPiece();
            continue;
        }
        const uint64_t take = std::min<uint64_t>(target - position_, current_->size() - offset_);
        offset_ += static_cast<size_t>(take);
        position_ += take;
    }
}

} // namespace generate
