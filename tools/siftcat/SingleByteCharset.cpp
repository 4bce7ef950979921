/*
 * Builds the Windows-1252 table on the first call of Windows1252(), asking the system's converter
 * about one byte at a time and storing each answer as UTF-8. Decoding is then a lookup per byte.
 * No byte depends on the one before it, so chunks may be cut anywhere and nothing has to be
 * flushed at the end.
 */
#include "SingleByteCharset.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace siftcat {

namespace {

// The character of one byte in Windows-1252, or the byte's own number where the code page leaves
// it unassigned.
char32_t Windows1252CodePoint(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
#if defined(_WIN32)
    const char in = static_cast<char>(byte);
    wchar_t out = 0;
    if (MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1) {
        return out;
    }
    return byte;
#else
    static const iconv_t converter = iconv_open("UTF-32LE", "CP1252");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return byte;
    }
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    // The descriptor is shared by all calls; this puts it back in its initial state, so a byte
    // that failed earlier cannot affect this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Success means that exactly one four-byte unit came out; anything else falls back to the
    // byte's number.
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        outLeft != 0) {
        return byte;
    }
    // Least significant byte first: 0x80 arrives as AC 20 00 00 and gives U+20AC.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
#endif
}

} // namespace

const SingleByteCharset& SingleByteCharset::Windows1252() {
    static const SingleByteCharset charset = [] {
        SingleByteCharset table;
        for (int byte = 0; byte < 256; ++byte) {
            table.utf8_[byte] =
                Utf8OfCodePoint(Windows1252CodePoint(static_cast<unsigned char>(byte)));
        }
        return table;
    }();
    return charset;
}

void SingleByteCharset::Decode(const char* bytes, size_t count, std::string& out) const {
    out.reserve(out.size() + count + count / 4);
    for (size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            out += utf8_[byte];
        }
    }
}

std::string Utf8OfCodePoint(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC splits into 2, 02 and 2C, giving E2 82 AC.
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

} // namespace siftcat
