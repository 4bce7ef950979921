// A single-byte code page as a table from each byte to its character in UTF-8, taken from the
// system's converter (iconv on Linux, MultiByteToWideChar on Windows) once, at start-up.
#pragma once

#include <array>
#include <string>

namespace siftcat {

class SingleByteCharset {
public:
    // Windows-1252. Its five unassigned bytes (81, 8D, 8F, 90, 9D) stand for the C1 control of
    // the same number, as Windows reads them.
    static const SingleByteCharset& Windows1252();

    const std::string& Utf8Of(unsigned char byte) const { return utf8_[byte]; }

    // Appends the text of bytes[0, count) to `out`.
    void Decode(const char* bytes, size_t count, std::string& out) const;

private:
    SingleByteCharset() = default;

    std::array<std::string, 256> utf8_;
};

// The UTF-8 form of a code point.
std::string Utf8OfCodePoint(char32_t codePoint);

} // namespace siftcat
