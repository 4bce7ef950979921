#include "CharsetText.h"

#include "SingleByteCharset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace siftcat {

namespace {

constexpr const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

#if defined(_WIN32)
// The Windows code page for a charset name: windows-125x and cp125x, iso-8859-n, koi8-r and
// koi8-u, or a code page number as cpNNN; 0 for a name not known here.
unsigned CodePageOf(const std::string& name) {
    const std::string lower = LowerCase(name);
    auto numberAfter = [&](const std::string& prefix) -> unsigned {
        if (lower.size() <= prefix.size() || lower.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(lower.begin() + prefix.size(), lower.end(),
                         [](unsigned char c) { return std::isdigit(c); })) {
            return 0;
        }
        return static_cast<unsigned>(std::stoul(lower.substr(prefix.size())));
    };
    if (unsigned n = numberAfter("windows-")) {
        return n;
    }
    if (unsigned n = numberAfter("cp")) {
        return n;
    }
    for (const char* prefix : {"iso-8859-", "iso8859-", "iso_8859-"}) {
        if (unsigned n = numberAfter(prefix)) {
            return n == 11 ? 874 : 28590 + n;
        }
    }
    if (lower == "latin1" || lower == "latin-1") {
        return 28591;
    }
    if (lower == "koi8-r") {
        return 20866;
    }
    if (lower == "koi8-u") {
        return 21866;
    }
    return 0;
}

void AppendWide(const wchar_t* text, int count, std::string& out) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text, count, out.data() + at, size, nullptr, nullptr);
}
#endif

} // namespace

bool IsUtf8Name(const std::string& charset) {
    const std::string lower = LowerCase(charset);
    return lower == "utf-8" || lower == "utf8";
}

#if defined(_WIN32)

std::unique_ptr<CharsetText> CharsetText::Open(const std::string& charset) {
    const unsigned codePage = CodePageOf(charset);
    if (codePage == 0 || !IsValidCodePage(codePage)) {
        return nullptr;
    }
    std::unique_ptr<CharsetText> text(new CharsetText);
    text->codePage_ = codePage;
    return text;
}

CharsetText::~CharsetText() = default;

void CharsetText::Decode(const char* bytes, size_t count, bool last, std::string& out) {
    std::string data = std::move(pending_);
    pending_.clear();
    data.append(bytes, count);
    // A lead byte of a double-byte code page at the very end waits for its second byte.
    size_t whole = data.size();
    if (!last && whole > 0) {
        size_t i = 0;
        while (i < whole) {
            i += IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(data[i])) ? 2 : 1;
        }
        if (i > whole) {
            whole -= 1;
            pending_.assign(data, whole, std::string::npos);
        }
    }
    if (whole == 0) {
        return;
    }
    const int wide =
        MultiByteToWideChar(codePage_, 0, data.data(), static_cast<int>(whole), nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(codePage_, 0, data.data(), static_cast<int>(whole), text.data(), wide);
    AppendWide(text.data(), wide, out);
}

#else

std::unique_ptr<CharsetText> CharsetText::Open(const std::string& charset) {
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    std::unique_ptr<CharsetText> text(new CharsetText);
    text->converter_ = converter;
    return text;
}

CharsetText::~CharsetText() {
    if (converter_ != nullptr) {
        iconv_close(static_cast<iconv_t>(converter_));
    }
}

void CharsetText::Decode(const char* bytes, size_t count, bool last, std::string& out) {
    std::string data = std::move(pending_);
    pending_.clear();
    data.append(bytes, count);
    auto converter = static_cast<iconv_t>(converter_);
    char* in = data.data();
    size_t inLeft = data.size();
    char buffer[16384];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (done != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            continue;
        }
        if (errno == EINVAL && !last) {
            pending_.assign(in, inLeft); // a character cut by the end of the chunk
            return;
        }
        // A byte the code page does not define, or a cut character at the very end.
        out += kReplacement;
        ++in;
        --inLeft;
    }
    if (last) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
    }
}

#endif

} // namespace siftcat
