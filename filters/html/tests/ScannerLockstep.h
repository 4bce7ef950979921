// Runs ScanWindow with the fast path of one instruction set and the reference scanner alone in
// lockstep over one document, as ReadFilteredStream drives them, with random buffer and delivery
// sizes drawn from a seed. After every scan both must have written the same bytes below the
// written count (and nothing at or past the buffer's size), stopped at the same window byte and
// left the same state in every field that a later scan reads. A fuzz target calls it with its
// input's bytes and a seed taken from them, once per instruction set.
#pragma once

#include "InstructionSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tagsift::lockstep {

// Empty when the two agree to the end of the document; otherwise where and how they part.
std::string ScanInLockstep(filter::InstructionSet set, const uint8_t* document, size_t size,
                           uint32_t seed);

inline std::string ScanInLockstep(filter::InstructionSet set, const std::string& document,
                                  uint32_t seed) {
    return ScanInLockstep(set, reinterpret_cast<const uint8_t*>(document.data()), document.size(),
                          seed);
}

// The instruction sets this processor runs, portable first.
std::vector<filter::InstructionSet> SupportedSets();

} // namespace tagsift::lockstep
