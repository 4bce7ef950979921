// Runs a bulk scanner and the step-by-step reference in lockstep over one document, as
// ReadFilteredStream drives them, with random buffer and delivery sizes drawn from a seed. After
// every scan both must have written the same bytes (and nothing else into the buffer), stopped
// at the same window byte and left the same state in every field that a later scan reads.
#pragma once

#include "HtmlFilterState.h"

#include <cstdint>
#include <string>

namespace tagsift::lockstep {

using ScanFunction = void (*)(HtmlFilterState&, uint8_t*, int32_t&, int32_t) noexcept;

// Empty when the scanners agree to the end of the document; otherwise where and how they part.
std::string ScanInLockstep(ScanFunction bulkScan, const std::string& document, uint32_t seed);

} // namespace tagsift::lockstep
