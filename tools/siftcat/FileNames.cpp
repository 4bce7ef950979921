#include "FileNames.h"

#include <algorithm>

namespace siftcat {

namespace {

#if defined(_WIN32)
constexpr const char* kSeparators = "/\\:";
#else
constexpr const char* kSeparators = "/";
#endif

} // namespace

std::string BaseName(const std::string& path) {
    const size_t cut = path.find_last_of(kSeparators);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ExtensionOf(const std::string& path) {
    const std::string name = BaseName(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : UpperCase(name.substr(dot + 1));
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

std::string NativePath(const std::string& path) {
#if defined(_WIN32)
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    return native.find_first_of(kSeparators) == std::string::npos ? ".\\" + native : native;
#else
    return path.find('/') == std::string::npos ? "./" + path : path;
#endif
}

} // namespace siftcat
