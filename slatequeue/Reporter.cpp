/*
 * Turns a message into console output, redirected output or a message box. ConsoleReporter passes
 * its texts to one shared writer, which adjusts line ends and then picks the output form by what
 * the handle is. BoxReporter hands the text to a modal box, so the call returns once the user has
 * closed it.
 */
#include "Reporter.h"

#include <windows.h>

#include <string>

namespace slatequeue {

namespace {

void Write(DWORD which, const std::wstring& text) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    std::wstring lines;
    // Callers pass bare line feeds: "a\nb" goes out as a, CR, LF, b. A text that already held CR
    // LF would get a second CR.
    for (const wchar_t c : text) {
        if (c == L'\n') {
            lines += L'\r';
        }
        lines += c;
    }
    if (lines.empty() || lines.back() != L'\n') {
        lines += L"\r\n";
    }
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console handle, which tells a console from a file or pipe,
    // where WriteConsoleW would fail.
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
        return;
    }
    const int length = static_cast<int>(lines.size());
    const int needed =
        WideCharToMultiByte(CP_ACP, 0, lines.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0) {
        WideCharToMultiByte(CP_ACP, 0, lines.data(), length, bytes.data(), needed, nullptr,
                            nullptr);
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

} // namespace

void ConsoleReporter::Error(const std::wstring& text) {
    Write(STD_ERROR_HANDLE, L"SlateQueue: " + text);
}

void ConsoleReporter::Show(const std::wstring& text) {
    Write(STD_OUTPUT_HANDLE, text);
}

void ConsoleReporter::Done(const std::wstring& text) {
    Write(STD_OUTPUT_HANDLE, text);
}

void BoxReporter::Error(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), kBoxTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void BoxReporter::Show(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), kBoxTitle, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

} // namespace slatequeue
