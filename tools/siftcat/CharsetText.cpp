#include "CharsetText.h"

#include "SingleByteCharset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>

#include <map>
#include <mutex>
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
#else
using ByteTexts = std::array<std::string, 256>;

// Each byte's text when the converter reads every byte on its own as a character, whatever
// surrounds it: a single-byte code page. Null for anything else: a byte that only begins a
// character (EINVAL) or one that gives no text (a shift byte, which changes the bytes after it).
// A letter that the converter holds back for an accent comes out when its state is flushed.
std::shared_ptr<const ByteTexts> ByteTextsOf(iconv_t converter) {
    auto texts = std::make_shared<ByteTexts>();
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char* inPtr = &in;
        size_t inLeft = 1;
        char buffer[32];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (errno != EILSEQ) {
                return nullptr;
            }
            (*texts)[byte] = kReplacement; // not defined in this code page
            continue;
        }
        iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
        if (outPtr == buffer) {
            return nullptr;
        }
        (*texts)[byte].assign(buffer, static_cast<size_t>(outPtr - buffer));
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    return texts;
}

// ByteTextsOf once per charset name and process: each document opens its own CharsetText.
std::shared_ptr<const ByteTexts> CachedByteTexts(const std::string& charset, iconv_t converter) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const ByteTexts>> known;
    const std::lock_guard<std::mutex> lock(mutex);
    auto [entry, added] = known.try_emplace(charset);
    if (added) {
        entry->second = ByteTextsOf(converter);
    }
    return entry->second;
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
    // Strictly first, so that bytes the code page leaves undefined are found; some code pages
    // take no flags at all and are converted as Windows sees fit.
    const int wide = MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, data.data(),
                                         static_cast<int>(whole), nullptr, 0);
    const DWORD failure = wide > 0 ? 0 : GetLastError();
    if (wide > 0 || failure == ERROR_INVALID_FLAGS) {
        const DWORD flags = wide > 0 ? MB_ERR_INVALID_CHARS : 0;
        const int size =
            MultiByteToWideChar(codePage_, flags, data.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring text(static_cast<size_t>(size), L'\0');
        MultiByteToWideChar(codePage_, flags, data.data(), static_cast<int>(whole), text.data(),
                            size);
        AppendWide(text.data(), size, out);
        return;
    }
    // Character by character, each undefined one as U+FFFD.
    for (size_t i = 0; i < whole;) {
        const size_t length =
            IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(data[i])) && i + 1 < whole ? 2 : 1;
        wchar_t character[2];
        const int got = MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, data.data() + i,
                                            static_cast<int>(length), character, 2);
        if (got > 0) {
            AppendWide(character, got, out);
        } else {
            out += kReplacement;
        }
        i += length;
    }
}

#else

std::unique_ptr<CharsetText> CharsetText::Open(const std::string& charset) {
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    std::unique_ptr<CharsetText> text(new CharsetText);
    text->byteTexts_ = CachedByteTexts(charset, converter);
    if (text->byteTexts_ != nullptr) {
        iconv_close(converter);
    } else {
        text->converter_ = converter;
    }
    return text;
}

CharsetText::~CharsetText() {
    if (converter_ != nullptr) {
        iconv_close(static_cast<iconv_t>(converter_));
    }
}

void CharsetText::Decode(const char* bytes, size_t count, bool last, std::string& out) {
    if (byteTexts_ != nullptr) {
        for (size_t i = 0; i < count; ++i) {
            out += (*byteTexts_)[static_cast<unsigned char>(bytes[i])];
        }
        return;
    }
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
