#include "FileNames.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace siftcat {

namespace {

// Where the extension's dot is in the last part of a path, or npos: the last dot of the file
// name, unless it is the name's first character (".profile" is a hidden file's whole name).
size_t ExtensionDot(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot <= start) {
        return std::string::npos;
    }
    return dot;
}

} // namespace

std::string ExtensionOf(const std::string& fileName) {
    const size_t dot = ExtensionDot(fileName);
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

std::string StemOf(const std::string& fileName) {
    const size_t dot = ExtensionDot(fileName);
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

OutputNames::OutputNames(bool ignoreCase) : ignoreCase_(ignoreCase) {}

std::string OutputNames::Take(const std::string& relativeName) {
    const std::string stem = StemOf(relativeName);
    std::string candidate = stem + ".txt";
    for (int number = 2; taken_.count(Key(candidate)) != 0; ++number) {
        candidate = stem + "-" + std::to_string(number) + ".txt";
    }
    taken_.insert(Key(candidate));
    return candidate;
}

std::string OutputNames::Key(const std::string& name) const {
    if (!ignoreCase_) {
        return name;
    }
#if defined(_WIN32)
    // The file system's own case rule: upper-case the name as Windows does.
    const int wide =
        MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), text.data(), wide);
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    std::string key(text.size() * sizeof(wchar_t), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        key[2 * i] = static_cast<char>(text[i] >> 8);
        key[2 * i + 1] = static_cast<char>(text[i] & 0xFF);
    }
    return key;
#else
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
#endif
}

bool PlatformIgnoresCase() {
#if defined(_WIN32)
    return true;
#else
    return false;
#endif
}

} // namespace siftcat

namespace siftcat {

std::filesystem::path PathFromUtf8(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

} // namespace siftcat
