#include "ConvertDocument.h"

#include "LineFeeds.h"

#include <vector>

namespace siftcat {

namespace {

constexpr int32_t kChunkSize = 65536;

ConversionResult Failed(const pluginloader::FilterLibrary& plugin, const char* call, int32_t code) {
    return {false, plugin.Name() + " " + call + " failed with code " + std::to_string(code)};
}

} // namespace

ConversionResult ConvertDocument(const pluginloader::FilterLibrary& plugin, DocumentFile& document,
                                 std::FILE* out, bool lineFeeds) {
    FilteredStream* stream = document.Stream();
    const int32_t created = plugin.CreateFilteredStream(stream);
    if (created != 0) {
        return Failed(plugin, "CreateFilteredStream", created);
    }

    ConversionResult result;
    std::vector<char> chunk(kChunkSize);
    LineFeeds feeds;
    for (;;) {
        int32_t written = 0;
        const int32_t code = plugin.ReadFilteredStream(stream, chunk.data(), kChunkSize, &written);
        if (written < 0 || written > kChunkSize) {
            result = {false, plugin.Name() + " reported an impossible byte count"};
            break;
        }
        size_t count = static_cast<size_t>(written);
        if (lineFeeds) {
            count = feeds.Convert(chunk.data(), count);
        }
        if (std::fwrite(chunk.data(), 1, count, out) != count) {
            result = {false, "cannot write the text"};
            break;
        }
        if (code != 0) {
            result = Failed(plugin, "ReadFilteredStream", code);
            break;
        }
        if (written < kChunkSize) {
            break; // the end of the text
        }
    }

    // Close once, also after a failed read. A plug-in that closed itself after the failure
    // answers 87 here; the read's failure is what is reported.
    const int32_t closed = plugin.CloseFilteredStream(stream);
    if (result.ok && closed != 0) {
        result = Failed(plugin, "CloseFilteredStream", closed);
    }
    if (std::fflush(out) != 0 && result.ok) {
        result = {false, "cannot write the text"};
    }
    return result;
}

} // namespace siftcat
