/*
 * Converts between wide and ANSI text, measuring first and then filling a string of that size.
 * ToAnsi accepts only what FromAnsi turns back into the same text, so a path is never silently
 * altered.
 */
#include "TextCodes.h"

#include <windows.h>

namespace slatequeue {

std::optional<std::string> ToAnsi(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    // UTF-8 as the ANSI code page spells every character and takes no flags.
    const UINT codePage = GetACP();
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    // For UTF-8 the call fails if this pointer is given, so usedDefault stays FALSE there and the
    // round trip below has to find the losses.
    BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr,
                                           usedDefaultOut);
    if (needed <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string ansi(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), length, ansi.data(), needed, nullptr,
                        usedDefaultOut);
    // A lone surrogate, for example, becomes a replacement character in UTF-8 and comes back
    // different.
    if (usedDefault || FromAnsi(ansi) != text) {
        return std::nullopt;
    }
    return ansi;
}

std::wstring FromAnsi(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), needed);
    }
    return wide;
}

} // namespace slatequeue
