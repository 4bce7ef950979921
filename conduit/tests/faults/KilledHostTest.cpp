// The HotSync host killed part-way through a run: hotsync.exe syncs John Smith in a process of its
// own, which the simulated card library terminates right after the k-th VFSFilePut, as a crash
// would. The next HotSync installs exactly what is still queued, in number order, and nothing is
// lost or skipped. A kill between a copy and the deletion of its entry leaves the file on the card
// and the entry queued; the next run copies that file again, which loses nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultScenario.h"

namespace {

using Lines = std::vector<std::string>;

constexpr DWORD kKilledExitCode = 99; // what the simulated library terminates the process with

struct Child {
    DWORD exitCode = 0;
    std::string output;
};

// Runs the program with these arguments and waits for it; its output is collected.
Child RunChild(const std::string& program, const std::string& arguments) {
    Child child;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        ADD_FAILURE() << "no pipe";
        return child;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program + "\" " + arguments;
    const bool started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            child.output.append(buffer, got);
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &child.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << program;
    }
    CloseHandle(readEnd);
    return child;
}

class KilledHost : public FaultScenario, public testing::WithParamInterface<uint32_t> {};

// Six queued files, the third without its desktop file; the host dies after the k-th copy.
TEST_P(KilledHost, NextRunInstallsExactlyWhatIsLeft) {
    const std::string hotsync = TestProgramFolder() + "hotsync.exe";
    if (GetFileAttributesA(hotsync.c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "hotsync.exe is not built";
    }
    const uint32_t k = GetParam();
    constexpr uint32_t kEntries = 6;
    constexpr uint32_t kMissing = 3;
    Lines queue;
    for (uint32_t n = 1; n <= kEntries; ++n) {
        const std::string name = "file" + std::to_string(n) + ".pdb";
        queue.push_back("DB" + std::to_string(n) + "=" +
                        (n == kMissing ? MissingSource(name) : Source(name)));
    }
    WriteSettings(kSmith, Settings(queue));
    world.killAfterFilePut = k;
    Apply();
    BeginScenario();

    const Child killed = RunChild(hotsync, "sync " + std::to_string(kSmith));
    const bool dies = k <= kEntries;
    EXPECT_EQ(killed.exitCode, dies ? kKilledExitCode : 0u) << killed.output;
    const uint32_t copied = dies ? k : kEntries;
    EXPECT_EQ(SourcesPut().size(), copied);
    // Entries before the k-th went once copied; the k-th is on the card but still queued.
    Lines left;
    for (uint32_t n = 1; n <= kEntries; ++n) {
        if (n == kMissing || n >= copied + (dies ? 0 : 1)) {
            left.push_back(queue[n - 1]);
        }
    }
    EXPECT_EQ(Queue(), left);
    if (dies && k != kMissing) {
        EXPECT_EQ(OnCard("/Palm/Launcher/file" + std::to_string(k) + ".pdb"),
                  "file" + std::to_string(k) + ".pdb from the desktop");
    }
    ExpectNothingLost();

    // The next HotSync, with the host surviving.
    world.killAfterFilePut = 0;
    Apply();
    EXPECT_EQ(Sync(), 0);
    Lines put;
    for (const std::string& entry : left) {
        put.push_back(entry.substr(entry.find('=') + 1));
    }
    EXPECT_EQ(SourcesPut(), put);
    EXPECT_EQ(Queue(), Lines{queue[kMissing - 1]});
    for (uint32_t n = 1; n <= kEntries; ++n) {
        if (n != kMissing) {
            EXPECT_EQ(OnCard("/Palm/Launcher/file" + std::to_string(n) + ".pdb"),
                      "file" + std::to_string(n) + ".pdb from the desktop")
                << n;
        }
    }
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(AfterCopy, KilledHost, testing::Values(1u, 2u, 3u, 4u, 6u, 7u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return "K" + std::to_string(info.param);
                         });

} // namespace
