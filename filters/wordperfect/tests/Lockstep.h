// The bulk decoder and the plain step-by-step one in lockstep over the same document with the
// same host behaviour. After Create and after every Read they must agree in the bytes written, in
// the result, in every field of the state block, and in the host callbacks called, in order, with
// their arguments; neither may touch the caller's buffer at or past the size it was given (what
// lies between the written count and the size is scratch).
#pragma once

#include "HostDocument.h"
#include "InstructionSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace docsifttest {

struct Schedule {
    std::vector<int32_t> bufferSizes;
    std::vector<int32_t> deliveries; // empty: full windows
    filterhost::CallbackFailure readFailure;
    filterhost::CallbackFailure seekFailure;
};

std::string Describe(const Schedule& schedule);

// Runs Create and then Reads until a failure, or until one more Read after the end of the text,
// with the bulk decoder's walk for `isa` (which the processor must have). Returns the first
// difference, or empty; `text`, when given, gets the bulk decoder's text.
std::string CompareDecoders(const std::string& bytes, const Schedule& schedule,
                            filter::InstructionSet isa, std::string* text = nullptr);

// The same with the walk the plug-in would choose in this process (SLATEFEED_FILTERS_ISA can
// force one).
std::string CompareDecoders(const std::string& bytes, const Schedule& schedule,
                            std::string* text = nullptr);

} // namespace docsifttest
