/*
 * Drives one document through a plug-in's Create, Read and Close calls and gathers the text, the
 * result codes and the protocol breaches. A failed Create ends the run at once. After that,
 * reading stops at a short read, a nonzero code, a count out of range or the call limit, and each
 * of these paths still reaches Close.
 */
#include "Conversion.h"

#include <cstring>

namespace filterhost {

namespace {

constexpr size_t kGuardBytes = 32;
constexpr unsigned char kGuard = 0xA5;

} // namespace

Conversion Convert(const PluginLibrary& plugin, HostDocument& document,
                   const std::vector<int32_t>& bufferSizes) {
    Conversion result;
    FilteredStream* stream = document.Stream();
    result.createCode = plugin.CreateFilteredStream(stream);
    if (result.createCode != 0) {
        if (stream->FilterState != nullptr) {
            result.violations.push_back("failed Create left FilterState set");
        }
        return result;
    }

    // Every output byte comes from at least one document byte, so this many calls must suffice.
    const int32_t callLimit = static_cast<int32_t>(document.Bytes().size()) + 16;
    // For a document of 10 bytes the limit is 26 calls. Even with 1-byte buffers, 10 full reads
    // and one empty read are enough.
    std::vector<unsigned char> buffer;
    for (size_t turn = 0;; ++turn) {
        if (result.readCalls >= callLimit) {
            result.violations.push_back("text did not end");
            break;
        }
        const int32_t size = bufferSizes[turn % bufferSizes.size()];
        // The guard bytes are renewed for each call and lie behind the size the plug-in is told.
        buffer.assign(static_cast<size_t>(size) + kGuardBytes, kGuard);
        int32_t written = -1;
        const int32_t code = plugin.ReadFilteredStream(stream, buffer.data(), size, &written);
        ++result.readCalls;
        if (written < 0 || written > size) {
            result.violations.push_back("written out of range: " + std::to_string(written));
            break;
        }
        for (size_t i = static_cast<size_t>(size); i < buffer.size(); ++i) {
            if (buffer[i] != kGuard) {
                result.violations.push_back("wrote past size " + std::to_string(size));
                break;
            }
        }
        // Appended before the code is checked, so text delivered along with a failure is kept.
        result.text.append(reinterpret_cast<const char*>(buffer.data()),
                           static_cast<size_t>(written));
        if (code != 0) {
            result.readCode = code;
            break;
        }
        if (written < size) {
            break; // the end of the text
        }
    }
    result.closeCode = plugin.CloseFilteredStream(stream);
    return result;
}

} // namespace filterhost
