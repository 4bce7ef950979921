#include "ErrorText.h"

#include "FilteredStream.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace siftcat {

std::string SystemErrorText(int32_t code) {
#if defined(_WIN32)
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
        message.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), size,
                            nullptr, nullptr);
    }
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message;
#else
    return std::strerror(code);
#endif
}

std::string FilterResultText(int32_t code, int32_t lastCallbackError) {
    if (code != lastCallbackError) {
        switch (code) {
        case FILTER_NO_MEMORY:
            return "out of memory";
        case FILTER_NO_STREAM:
            return "stream not open";
        case FILTER_INTERNAL_FAILURE:
            return "internal error";
        default:
            break;
        }
    }
    return SystemErrorText(code);
}

} // namespace siftcat
