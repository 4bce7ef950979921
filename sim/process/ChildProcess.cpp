/*
 * Starts a program with its output redirected into a pipe, drains the pipe until the child is
 * done, and then fetches the exit code. The command line is one string, so each argument is quoted
 * first in a way the child's runtime can split again. A small owner class closes the pipe ends and
 * the process handle on every way out, including the throws. Reading has to come before waiting,
 * and the parent's write end must be closed before reading starts.
 */
#include "ChildProcess.h"

#include <stdexcept>
#include <windows.h>

namespace palmsim {
namespace {

// The quoting CommandLineToArgvW and the C runtime undo: backslashes are doubled only before a
// quote.
std::string Quoted(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // A run of n backslashes before a quote becomes 2n+1, the last one escaping the quote;
        // before other characters it stays n. So \" turns into \\\" while a\b is unchanged.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

class Handle {
public:
    Handle() = default;
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE* Out() { return &handle_; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (handle_ != nullptr) {
            CloseHandle(handle_);
            handle_ = nullptr;
        }
    }

private:
    HANDLE handle_ = nullptr;
};

} // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments) {
    std::string commandLine = Quoted(program);
    for (const std::string& argument : arguments) {
        commandLine += " " + Quoted(argument);
    }

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle readEnd;
    Handle writeEnd;
    // Both ends start out inheritable; the read end is then withdrawn so that the child receives
    // only the write end.
    if (!CreatePipe(readEnd.Out(), writeEnd.Out(), &inherit, 0) ||
        !SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0)) {
        throw std::runtime_error("cannot create a pipe");
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        throw std::runtime_error("cannot start " + program);
    }
    Handle processHandle;
    *processHandle.Out() = process.hProcess;
    CloseHandle(process.hThread);
    writeEnd.Close(); // the child holds the only write end now, so reading ends when it exits

    ChildResult result;
    char buffer[4096];
    DWORD got = 0;
    // A child that fills the pipe blocks until someone reads, so waiting for its exit first could
    // hang both processes.
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        result.output.append(buffer, got);
    }
    WaitForSingleObject(processHandle.Get(), INFINITE);
    GetExitCodeProcess(processHandle.Get(), &result.exitCode);
    return result;
}

std::string ProgramBesideThisOne(const std::string& name) {
    char path[MAX_PATH] = {};
    const std::string self(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    // Adding 1 keeps the backslash. Without one, npos + 1 wraps to 0 and name is returned alone.
    return self.substr(0, self.find_last_of('\\') + 1) + name;
}

} // namespace palmsim
