// The Docsift plug-in as the behaviour tests load it: the real library through its exports.
#pragma once

#include "Conversion.h"
#include "HostDocument.h"
#include "PluginLibrary.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace docsifttest {

// Loaded once for the whole program.
filterhost::PluginLibrary& Docsift();

struct HostSchedule {
    std::vector<int32_t> bufferSizes = {65536};
    std::vector<int32_t> deliveries; // empty: full windows
};

// Shown in the names of failing parameterised tests.
void PrintTo(const HostSchedule& schedule, std::ostream* out);

// Converts `bytes` from Create to Close with no callback failure.
filterhost::Conversion ConvertBytes(const std::string& bytes, const HostSchedule& schedule = {});

} // namespace docsifttest
