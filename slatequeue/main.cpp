// SlateQueue.exe: queues desktop files for a HotSync user's next HotSync. A console program;
// started from Explorer or "Send To", it finds itself alone in a console that Windows made for
// it, hides that and answers in message boxes instead.
#include "Reporter.h"
#include "SlateQueueRun.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Arguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.emplace_back(words[i]);
    }
    LocalFree(words);
    return arguments;
}

// True when this process is the only one attached to its console: Windows created the console
// for it, so nobody reads what goes there.
bool AloneInOwnConsole() {
    DWORD processes[2] = {};
    return GetConsoleWindow() != nullptr && GetConsoleProcessList(processes, 2) == 1;
}

std::string ProgramPath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

int main() {
    std::unique_ptr<slatequeue::Reporter> reporter;
    if (AloneInOwnConsole()) {
        ShowWindow(GetConsoleWindow(), SW_HIDE);
        FreeConsole();
        reporter = std::make_unique<slatequeue::BoxReporter>();
    } else {
        reporter = std::make_unique<slatequeue::ConsoleReporter>();
    }
    return slatequeue::RunSlateQueue(Arguments(), *reporter, ProgramPath());
}
