// Pulls a document's whole text through a plug-in's exports into one large buffer, over and over,
// counting the bytes: the measured work is the filter's, not the host's.
#pragma once

#include "HostStream.h"
#include "PluginLibrary.h"

#include <string>
#include <vector>

namespace benchhost {

struct PullResult {
    uint64_t textBytes = 0;
    std::string failure; // empty when Create, every Read and Close answered 0
};

// Create, Read with `buffer.size()` bytes at a time until the text ends, Close.
PullResult PullText(const filterhost::PluginLibrary& plugin, HostStream& stream,
                    std::vector<uint8_t>& buffer);

} // namespace benchhost
