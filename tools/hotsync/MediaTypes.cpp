/*
 * Turns a 32-bit media type into text by unpacking its four bytes as characters. The code is the
 * base step: an empty code means the number has no readable form, and both the name and the label
 * fall back to digits then.
 */
#include "MediaTypes.h"

#include <palmsim/world.h>

namespace hotsync {
namespace {

struct KnownMediaType {
    uint32_t type;
    const char* name;
};

constexpr KnownMediaType kKnownMediaTypes[] = {
    {palmsim::FourCC("sdig"), "SD card"},      {palmsim::FourCC("mmcd"), "MultiMediaCard"},
    {palmsim::FourCC("mstk"), "Memory Stick"}, {palmsim::FourCC("cfsh"), "CompactFlash"},
    {palmsim::FourCC("smed"), "SmartMedia"},
};

} // namespace

std::string MediaTypeCode(uint32_t mediaType) {
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char(mediaType >> shift & 0xFF);
        // Rejects spaces too, and bytes from 0x80 up whether char is signed or not. Type 1 fails
        // on its first byte.
        if (c < 0x21 || c > 0x7E) {
            return "";
        }
        code += c;
    }
    return code;
}

std::string MediaTypeName(uint32_t mediaType) {
    for (const KnownMediaType& known : kKnownMediaTypes) {
        if (known.type == mediaType) {
            return known.name;
        }
    }
    const std::string code = MediaTypeCode(mediaType);
    return code.empty() ? "media type " + std::to_string(mediaType) : "\"" + code + "\" card";
}

std::string MediaTypeLabel(uint32_t mediaType) {
    const std::string code = MediaTypeCode(mediaType);
    // The number is printed signed, so 0xFFFFFFFF gives "media type 4294967295 (-1)".
    return MediaTypeName(mediaType) + " (" + (code.empty() ? "" : code + " = ") +
           std::to_string(int32_t(mediaType)) + ")";
}

} // namespace hotsync
