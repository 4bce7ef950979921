// Incremental decoding of a named code page (--input-encoding) into UTF-8 through the system's
// converter: iconv on Linux, MultiByteToWideChar on Windows. Bytes the code page does not define
// become U+FFFD; a multi-byte character cut by the end of a chunk waits for the next one. A
// single-byte code page gives one character per byte on both systems: a letter and the accent
// after it stay two characters (glibc's CP1255 and CP1258 would join them), as Windows and
// Python read those code pages.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace siftcat {

class CharsetText {
public:
    // Null when the system knows no such code page.
    static std::unique_ptr<CharsetText> Open(const std::string& charset);
    ~CharsetText();
    CharsetText(const CharsetText&) = delete;
    CharsetText& operator=(const CharsetText&) = delete;

    void Decode(const char* bytes, size_t count, bool last, std::string& out);

private:
    CharsetText() = default;

#if defined(_WIN32)
    unsigned codePage_ = 0;
#else
    void* converter_ = nullptr; // iconv_t, for a multi-byte code page
    // For a single-byte code page: each byte's text, taken from the converter once per process.
    std::shared_ptr<const std::array<std::string, 256>> byteTexts_;
#endif
    std::string pending_;
};

// True for the names that mean UTF-8 ("UTF-8", "utf8", any case), which siftcat reads itself.
bool IsUtf8Name(const std::string& charset);

} // namespace siftcat
