// Incremental decoding of a named code page (--input-encoding) into UTF-8 through the system's
// converter: iconv on Linux, MultiByteToWideChar on Windows. Bytes the code page does not define
// become U+FFFD; a multi-byte character cut by the end of a chunk waits for the next one.
#pragma once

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
    void* converter_ = nullptr; // iconv_t
#endif
    std::string pending_;
};

// True for the names that mean UTF-8 ("UTF-8", "utf8", any case), which siftcat reads itself.
bool IsUtf8Name(const std::string& charset);

} // namespace siftcat
