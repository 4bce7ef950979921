// A length-prefixed byte string of at most 255 bytes: one length byte, then the bytes. The tag
// text and the entity name of a stream are collected in these, so no read ever allocates.
#pragma once

#include <cstdint>
#include <cstring>

namespace tagsift {

struct ShortString {
    static constexpr uint8_t kCapacity = 255;

    uint8_t length = 0;
    uint8_t bytes[kCapacity] = {};

    void Clear() { length = 0; }

    // Appends b, or drops it when the string is full: over-long names are cut, not refused.
    void Append(uint8_t b) {
        if (length < kCapacity) {
            bytes[length++] = b;
        }
    }

    void Assign(uint8_t b) {
        bytes[0] = b;
        length = 1;
    }
};
static_assert(sizeof(ShortString) == 256);

} // namespace tagsift
