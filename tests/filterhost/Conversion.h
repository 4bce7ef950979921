// Pulls a document's whole text through a plug-in with a given schedule of buffer sizes, and
// checks the reading protocol on every call: nothing written past `size`, `*written` within
// bounds, every call but the last fills its buffer.
#pragma once

#include "HostDocument.h"
#include "PluginLibrary.h"

#include <string>
#include <vector>

namespace filterhost {

struct Conversion {
    int32_t createCode = 0;
    int32_t readCode = 0;  // the first nonzero Read result, or 0
    int32_t closeCode = 0; // Close's result (Close runs also after a failed Read)
    int32_t readCalls = 0;
    std::string text;
    std::vector<std::string> violations; // protocol breaches; empty when all is well
};

// Buffer sizes are used in turn, cycled. Close is called unless Create failed.
Conversion Convert(const PluginLibrary& plugin, HostDocument& document,
                   const std::vector<int32_t>& bufferSizes = {65536});

} // namespace filterhost
