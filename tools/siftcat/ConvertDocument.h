// Pulls one document's whole text through a plug-in and streams it to an output file.
#pragma once

#include "DocumentFile.h"
#include "FilterLibrary.h"

#include <cstdio>
#include <string>

namespace siftcat {

struct ConversionResult {
    bool ok = true;
    std::string problem; // when not ok: what went wrong, for a one-line message
};

// Create, Read until the text ends, Close. Holds one 64 KiB chunk of text at a time.
ConversionResult ConvertDocument(const pluginloader::FilterLibrary& plugin, DocumentFile& document,
                                 std::FILE* out, bool lineFeeds);

} // namespace siftcat
