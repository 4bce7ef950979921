/*
 * Runs one conversion from Create to Close and adds up the text bytes, while each read overwrites
 * the one before. A failed Create returns at once without Close; after a failed read the stream is
 * still closed.
 */
#include "PullText.h"

namespace benchhost {

PullResult PullText(const filterhost::PluginLibrary& plugin, HostStream& stream,
                    std::vector<uint8_t>& buffer) {
    PullResult result;
    FilteredStream* record = stream.Record();
    const int32_t created = plugin.CreateFilteredStream(record);
    if (created != 0) {
        result.failure = "CreateFilteredStream answered " + std::to_string(created);
        return result;
    }
    // The buffer must hold at least one byte, because the loop ends on a read shorter than size.
    const auto size = static_cast<int32_t>(buffer.size());
    for (;;) {
        int32_t written = 0;
        const int32_t code = plugin.ReadFilteredStream(record, buffer.data(), size, &written);
        if (code != 0) {
            result.failure = "ReadFilteredStream answered " + std::to_string(code);
            break;
        }
        // Checked before adding, as a negative count would wrap in the unsigned total.
        if (written < 0 || written > size) {
            result.failure = "ReadFilteredStream wrote " + std::to_string(written) + " bytes";
            break;
        }
        result.textBytes += static_cast<uint64_t>(written);
        // With a 65,536-byte buffer, a text of 131,072 bytes takes three reads, the last one
        // delivering 0.
        if (written < size) {
            break; // the end of the text
        }
    }
    const int32_t closed = plugin.CloseFilteredStream(record);
    // An earlier read failure is kept in preference to the one from Close.
    if (result.failure.empty() && closed != 0) {
        result.failure = "CloseFilteredStream answered " + std::to_string(closed);
    }
    return result;
}

} // namespace benchhost
