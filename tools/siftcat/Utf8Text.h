// Incremental UTF-8 reading of a filter's bytes, chunk by chunk: valid sequences are copied, and
// bytes that do not form valid UTF-8 are handled by the chosen rule. A sequence cut by the end
// of a chunk waits for the next one.
#pragma once

#include "SingleByteCharset.h"

#include <cstddef>
#include <string>

namespace siftcat {

class Utf8Text {
public:
    // Each byte outside valid UTF-8 becomes the character of that byte in `fallback`.
    explicit Utf8Text(const SingleByteCharset& fallback) : fallback_(&fallback) {}
    // Each maximal invalid stretch (a lead byte and the continuation bytes that fit it) becomes
    // one U+FFFD, as strict UTF-8 decoders replace it.
    Utf8Text() = default;

    // Appends the UTF-8 text of bytes[0, count) to `out`. `last` marks the end of the document:
    // a sequence still incomplete then is invalid.
    void Decode(const char* bytes, size_t count, bool last, std::string& out);

private:
    void DecodeWhole(const unsigned char* bytes, size_t count, bool last, std::string& out);

    const SingleByteCharset* fallback_ = nullptr;
    std::string pending_; // the start of a sequence that the previous chunk cut off
};

} // namespace siftcat
