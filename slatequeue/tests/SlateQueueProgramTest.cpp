// SlateQueue.exe started as a child process with its standard handles read back: a console run
// answers on standard output, or on standard error with a non-zero exit code.
#include "SimulatedDesktop.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

namespace {

struct Outcome {
    DWORD exit = 0;
    std::string out;
    std::string err;
};

// Reads a pipe to its end on a thread of its own, so that neither pipe can fill and block.
DWORD WINAPI Drain(void* parameter) {
    // The pair holds the pipe's read end and the string to fill. It belongs to the caller, which
    // must keep it in place until this thread has ended.
    auto* pipe = static_cast<std::pair<HANDLE, std::string>*>(parameter);
    char buffer[4096];
    DWORD read = 0;
    // Once the last write handle to the pipe is closed and the pipe is empty, ReadFile fails, and
    // that ends the loop.
    while (ReadFile(pipe->first, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        pipe->second.append(buffer, read);
    }
    return 0;
}

Outcome RunProgram(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inherit, 0));
    EXPECT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 0));
    // The child inherits every inheritable handle, so the read ends are taken out and stay with
    // this process.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    // The quotes keep a program folder with spaces in one piece. The arguments go in as given, so
    // callers quote file names themselves.
    std::string commandLine = "\"" + TestProgramFolder() + "SlateQueue.exe\" " + arguments;
    PROCESS_INFORMATION process{};
    Outcome outcome;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "SlateQueue.exe did not start";
        return outcome;
    }
    // The child has its own copies of the write ends. If these stayed open, the pipes would never
    // report their end and both readers would hang after the child's exit.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    std::pair<HANDLE, std::string> out{outRead, {}}, err{errRead, {}};
    HANDLE readers[2] = {CreateThread(nullptr, 0, Drain, &out, 0, nullptr),
                         CreateThread(nullptr, 0, Drain, &err, 0, nullptr)};
    // The readers are waited for after the process, since its last output can still be in a pipe
    // when it exits. Their strings are read after that.
    WaitForSingleObject(process.hProcess, 60000);
    WaitForMultipleObjects(2, readers, TRUE, 60000);
    GetExitCodeProcess(process.hProcess, &outcome.exit);
    for (HANDLE handle :
         {readers[0], readers[1], outRead, errRead, process.hProcess, process.hThread}) {
        CloseHandle(handle);
    }
    outcome.out = out.second;
    outcome.err = err.second;
    return outcome;
}

class SlateQueueProgram : public SimulatedDesktopTest {
protected:
    void SetUp() override {
        // With a single user the runs can leave out --user: the first test queues for 1001 without
        // naming anyone.
        world.users = {{.name = "John Smith", .id = 1001, .directory = "SmithJ"}};
        SimulatedDesktopTest::SetUp();
        CreateDirectoryA((world.UserFolder(1001) + "\\Slatefeed").c_str(), nullptr);
        // Binary mode keeps each \r\n as written, so the tests can compare the file byte for byte.
        std::ofstream(Settings(), std::ios::binary) << "[Setup]\r\nConduit_Enabled=1\r\n";
        book = world.Path("book.pdb");
        std::ofstream(book, std::ios::binary) << "the book";
    }
    std::string Settings() const { return world.UserFolder(1001) + "\\Slatefeed\\Slatefeed.ini"; }
    std::string SettingsText() const {
        std::ifstream in(Settings(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string book;
};

TEST_F(SlateQueueProgram, ConsoleRunsAnswerOnTheStandardHandles) {
    const Outcome queued = RunProgram("\"" + book + "\"");
    EXPECT_EQ(queued.exit, 0u);
    EXPECT_EQ(queued.out,
              "Queued for John Smith (1001), to be copied at the next HotSync:\r\n  1  " + book +
                  "\r\n");
    EXPECT_EQ(queued.err, "");

    // Taken after the first run, so it includes the entry just queued. The refused run must leave
    // that in place too.
    const std::string before = SettingsText();
    const Outcome refused = RunProgram("--user Bob \"" + book + "\"");
    EXPECT_EQ(refused.exit, 2u);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "SlateQueue: There is no HotSync user \"Bob\" on this PC. The HotSync "
                           "users are: John Smith (1001).\r\n");
    EXPECT_EQ(SettingsText(), before);

    // Exit code 1 marks a wrong command line, where 2 above marks a well-formed request that was
    // refused. The message is searched for because the usage text follows it.
    const Outcome usage = RunProgram("--remove");
    EXPECT_EQ(usage.exit, 1u);
    EXPECT_NE(usage.err.find("--remove needs the number of a queue entry.\r\nUsage:\r\n"),
              std::string::npos);
}

// Without Palm Desktop's registry entry there is no HotSync Manager to queue for.
TEST_F(SlateQueueProgram, NoPalmDesktopIsReported) {
    palmsim::RemoveHotSyncPathKey();
    const Outcome outcome = RunProgram("\"" + book + "\"");
    EXPECT_EQ(outcome.exit, 2u);
    EXPECT_NE(outcome.err.find("HotSync Manager is not installed for this Windows user"),
              std::string::npos);
    // The text SetUp wrote, so the failed run added no queue section.
    EXPECT_EQ(SettingsText(), "[Setup]\r\nConduit_Enabled=1\r\n");
}

} // namespace
