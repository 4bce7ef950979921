// The control prefix that starts every input of the plug-in and Docsift lockstep targets: its
// bytes choose the host's behaviour (delivery sizes, output buffer sizes, an optional failure of
// one callback); the rest of the input is the document.
#pragma once

#include "HostDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

constexpr size_t kControlBytes = 16;

struct HostControl {
    std::vector<int32_t> deliveries; // empty: full windows
    std::vector<int32_t> bufferSizes;
    filterhost::CallbackFailure readFailure;
    filterhost::CallbackFailure seekFailure;
    std::string document;
};

HostControl ReadHostControl(const uint8_t* data, size_t size);

} // namespace fuzz
