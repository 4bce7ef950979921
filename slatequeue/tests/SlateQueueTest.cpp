// SlateQueue run in-process against a simulated desktop with two HotSync users, John Smith
// (configured) and Ann Lee (not yet): queueing, the queue commands, each bad input, the user
// chooser and the message boxes driven from a watcher thread, the Send To shortcut, and a HotSync
// through the real conduit that installs what was queued.
#include "ConduitLibrary.h"
#include "FormDriver.h"
#include "MessageBoxWatcher.h"
#include "Reporter.h"
#include "SendToShortcut.h"
#include "SimulatedDesktop.h"
#include "SlateQueueRun.h"
#include "UserChooser.h"
#include "component/HostRecords.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>
#include <shobjidl.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace slatequeue;

namespace {

// What a run said, by kind.
struct RecordingReporter : Reporter {
    void Error(const std::wstring& text) override { errors.push_back(text); }
    void Show(const std::wstring& text) override { shown.push_back(text); }
    void Done(const std::wstring& text) override { done.push_back(text); }
    std::vector<std::wstring> errors, shown, done;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

constexpr const char* kSetup = "[Setup]\r\nDirectory=/Palm/Launcher\r\nMediaType=1935960423\r\n"
                               "Conduit_Enabled=1\r\n";

class SlateQueueTest : public SimulatedDesktopTest {
protected:
    void SetUp() override {
        world.users = {{.name = "John Smith", .id = 1001, .directory = "SmithJ"},
                       {.name = "Ann Lee", .id = 1002, .directory = "LeeA"}};
        world.slots = {{.userId = 1001, .ref = 1, .mediaType = palmsim::FourCC("sdig")}};
        world.volumes = {{.ref = 1, .mediaType = palmsim::FourCC("sdig")}};
        SimulatedDesktopTest::SetUp();
        CreateDirectoryA((world.UserFolder(1001) + "\\Slatefeed").c_str(), nullptr);
        WriteFile(Settings(1001), kSetup);
        CreateDirectoryA(world.Path("desktop").c_str(), nullptr);
    }

    std::string Settings(uint32_t user) const {
        return world.UserFolder(user) + "\\Slatefeed\\Slatefeed.ini";
    }
    // A desktop file with some content; answers its full path.
    std::string DesktopFile(const std::string& name) const {
        const std::string path = world.Path("desktop\\" + name);
        WriteFile(path, "content of " + name);
        return path;
    }
    int Run(const std::vector<std::wstring>& arguments) {
        reporter = {};
        return RunSlateQueue(arguments, reporter, "C:\\Palm\\SlateQueue.exe");
    }
    // A run for John Smith, who is named so that no chooser is shown.
    int RunForJohn(std::vector<std::wstring> arguments) {
        arguments.insert(arguments.begin(), {L"--user", L"John Smith"});
        return Run(arguments);
    }

    RecordingReporter reporter;
};

// New entries go one above the highest number, also above a gap; the rest of the file, other
// keys of the section included, stays as it was, byte for byte.
TEST_F(SlateQueueTest, QueuesAboveTheHighestEntryAndTouchesNothingElse) {
    const std::string before = std::string(kSetup) +
                               "[InstallToSlot]\r\nDB2=C:\\old.pdb\r\nNote=kept\r\ndb7=C:\\"
                               "seven.pdb\r\n[Other]\r\nDB9=not a queue\r\n";
    WriteFile(Settings(1001), before);
    const std::string a = DesktopFile("a.pdb"), b = DesktopFile("b b.pdb");

    EXPECT_EQ(RunForJohn({Wide(a), Wide(b)}), kExitDone);
    EXPECT_TRUE(reporter.errors.empty());
    const std::string after = ReadFile(Settings(1001));
    EXPECT_EQ(after.substr(0, after.find("[Other]")),
              before.substr(0, before.find("[Other]")) + "DB8=" + a + "\r\nDB9=" + b + "\r\n");
    EXPECT_EQ(after.substr(after.find("[Other]")), "[Other]\r\nDB9=not a queue\r\n");
    ASSERT_EQ(reporter.done.size(), 1u);
    EXPECT_TRUE(Contains(reporter.done[0], L"John Smith (1001)"));
    EXPECT_TRUE(Contains(reporter.done[0], L"8  " + Wide(a)));
}

// A relative name is queued as its full path.
TEST_F(SlateQueueTest, QueuesTheFullPath) {
    const std::string book = DesktopFile("book.pdb");
    CurrentFolderForTest inDesktop(world.Path("desktop"));
    EXPECT_EQ(RunForJohn({L"book.pdb"}), kExitDone);
    EXPECT_NE(ReadFile(Settings(1001)).find("DB1=" + book + "\r\n"), std::string::npos);
}

// Every bad input is answered with a message and an exit code, and changes no file.
TEST_F(SlateQueueTest, BadInputChangesNothing) {
    const std::string book = DesktopFile("book.pdb");
    WriteFile(Settings(1001), std::string(kSetup) + "[InstallToSlot]\r\nDB1=" + book + "\r\n");
    // A name that code page 1252 cannot spell.
    const std::wstring foreign = Wide(world.Path("desktop\\")) + L"\x4E66.pdb";
    HANDLE created =
        CreateFileW(foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    ASSERT_EQ(GetACP(), 1252u);

    struct Case {
        const char* what;
        std::vector<std::wstring> arguments;
        int exit;
        std::wstring message;
    };
    const std::wstring missing = Wide(world.Path("desktop\\gone.pdb"));
    const std::wstring folder = Wide(world.Path("desktop"));
    const std::vector<Case> cases = {
        {"missing file", {Wide(book), missing}, kExitRefused, L"There is no file " + missing},
        {"folder", {folder}, kExitRefused, folder + L" is a folder"},
        {"name not in the ANSI code page", {foreign}, kExitRefused, L"ANSI code page (1252)"},
        {"unknown user",
         {L"--user", L"Bob", Wide(book)},
         kExitRefused,
         L"no HotSync user \"Bob\" on this PC. The HotSync users are: John Smith (1001), Ann Lee "
         L"(1002)."},
        {"unknown ID", {L"--user=1003", L"--list"}, kExitRefused, L"no HotSync user \"1003\""},
        {"not configured",
         {L"--user", L"ann lee", Wide(book)},
         kExitRefused,
         L"not configured for Ann Lee (1002) yet. Configure it first: open HotSync Manager's "
         L"menu (right-click its icon), choose Custom..., choose Ann Lee, select Slatefeed"},
        {"no such entry", {L"--user", L"1001", L"--remove", L"2"}, kExitRefused, L"no entry 2"},
        {"nothing to queue", {L"--user", L"1001"}, kExitUsage, L"No files to queue."},
        {"bad entry number", {L"--remove", L"01"}, kExitUsage, L"not \"01\""},
        {"files with --list", {L"--list", Wide(book)}, kExitUsage, L"cannot go with --list"},
        {"two actions", {L"--list", L"--clear"}, kExitUsage, L"Give one of"},
        {"unknown option", {L"--force", Wide(book)}, kExitUsage, L"Unknown option --force."},
    };
    const std::string before = ReadFile(Settings(1001));
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.exit) << c.what;
        ASSERT_EQ(reporter.errors.size(), 1u) << c.what;
        EXPECT_TRUE(Contains(reporter.errors[0], c.message)) << c.what;
        EXPECT_TRUE(reporter.done.empty()) << c.what;
        EXPECT_EQ(ReadFile(Settings(1001)), before) << c.what;
        EXPECT_EQ(GetFileAttributesA(Settings(1002).c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
    }
}

// A settings file that another program holds open cannot be read or written: the message says
// so and nothing is left half written. One that is read-only cannot be written.
TEST_F(SlateQueueTest, SettingsFileInUseIsReported) {
    WriteFile(Settings(1001), std::string(kSetup) + "[InstallToSlot]\r\nDB1=C:\\one.pdb\r\n");
    const std::string before = ReadFile(Settings(1001));
    const std::wstring a = Wide(DesktopFile("a.pdb")), b = Wide(DesktopFile("b.pdb"));
    const HANDLE held = CreateFileA(Settings(1001).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{a, b}, {L"--clear"}, {L"--list"}, {L"--remove", L"1"}}) {
        EXPECT_EQ(RunForJohn(arguments), kExitRefused) << arguments[0];
        ASSERT_EQ(reporter.errors.size(), 1u);
        EXPECT_TRUE(Contains(reporter.errors[0], L"cannot be read")) << reporter.errors[0];
    }
    CloseHandle(held);
    EXPECT_EQ(ReadFile(Settings(1001)), before);

    // Held by a reader that lets others read but not write.
    const HANDLE reader = CreateFileA(Settings(1001).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{a, b}, {L"--clear"}, {L"--remove", L"1"}}) {
        EXPECT_EQ(RunForJohn(arguments), kExitRefused) << arguments[0];
        ASSERT_EQ(reporter.errors.size(), 1u);
        EXPECT_TRUE(Contains(reporter.errors[0], L"cannot be written")) << reporter.errors[0];
    }
    CloseHandle(reader);
    EXPECT_EQ(ReadFile(Settings(1001)), before);
}

// --list shows the entries in number order, --remove takes one out (the gap stays), --clear takes
// every entry and nothing else.
TEST_F(SlateQueueTest, ListRemoveAndClear) {
    WriteFile(Settings(1001), std::string(kSetup) +
                                  "[InstallToSlot]\r\nDB10=C:\\ten.pdb\r\nDB2=C:\\two.pdb\r\n"
                                  "DB3=C:\\three.pdb\r\nNote=kept\r\n");
    EXPECT_EQ(RunForJohn({L"--list"}), kExitDone);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0], L"The install queue of John Smith (1001):\n  2  C:\\two.pdb\n  3 "
                                 L" C:\\three.pdb\n  10  C:\\ten.pdb\n");

    EXPECT_EQ(RunForJohn({L"--remove", L"3"}), kExitDone);
    EXPECT_TRUE(Contains(reporter.done.at(0), L"3  C:\\three.pdb"));
    EXPECT_EQ(ReadFile(Settings(1001)), std::string(kSetup) +
                                            "[InstallToSlot]\r\nDB10=C:\\ten.pdb\r\nDB2=C:\\two."
                                            "pdb\r\nNote=kept\r\n");

    EXPECT_EQ(RunForJohn({L"--clear"}), kExitDone);
    EXPECT_EQ(reporter.done.at(0),
              L"Removed 2 entries from the install queue of John Smith (1001).");
    EXPECT_EQ(ReadFile(Settings(1001)), std::string(kSetup) + "[InstallToSlot]\r\nNote=kept\r\n");
    EXPECT_EQ(RunForJohn({L"--list"}), kExitDone);
    EXPECT_EQ(reporter.shown.at(0), L"The install queue of John Smith (1001) is empty.\n");
}

// With several users and no --user, the chooser lists them; OK queues for the one picked,
// Cancel queues nothing.
TEST_F(SlateQueueTest, ChooserPicksTheUser) {
    CreateDirectoryA((world.UserFolder(1002) + "\\Slatefeed").c_str(), nullptr);
    WriteFile(Settings(1002), kSetup);
    const std::string book = DesktopFile("book.pdb");

    formdriver::DialogWatcher pick(
        [](formdriver::DialogDriver& dialog) {
            const formdriver::ControlView users = dialog.View(ChooserControl::cbUser);
            EXPECT_EQ(users.items, (std::vector<std::string>{"John Smith", "Ann Lee"}));
            EXPECT_EQ(users.selection, 0);
            EXPECT_EQ(dialog.View(ChooserControl::lPrompt).text,
                      "Queue 1 file for the HotSync user:");
            EXPECT_TRUE(dialog.Pick(ChooserControl::cbUser, 1));
            EXPECT_TRUE(dialog.Click(ChooserControl::bOK));
        },
        kChooserCaption);
    EXPECT_EQ(Run({Wide(book)}), kExitDone);
    pick.Finish();
    EXPECT_TRUE(pick.Found());
    EXPECT_EQ(ReadFile(Settings(1002)),
              std::string(kSetup) + "[InstallToSlot]\r\nDB1=" + book + "\r\n");
    EXPECT_EQ(ReadFile(Settings(1001)), kSetup);

    formdriver::DialogWatcher cancel(
        [](formdriver::DialogDriver& dialog) {
            EXPECT_TRUE(dialog.Click(ChooserControl::bCancel));
        },
        kChooserCaption);
    EXPECT_EQ(Run({Wide(book)}), kExitRefused);
    cancel.Finish();
    EXPECT_TRUE(cancel.Found());
    EXPECT_TRUE(reporter.errors.empty());
    EXPECT_EQ(ReadFile(Settings(1001)), kSetup);
}

// Without a console the message goes into a box with the error icon.
TEST_F(SlateQueueTest, BoxReporterShowsTheMessage) {
    MessageBoxWatcher watcher;
    BoxReporter boxes;
    EXPECT_EQ(RunSlateQueue({L"--user", L"Bob", L"--list"}, boxes, "SlateQueue.exe"), kExitRefused);
    const std::vector<SeenMessageBox> seen = watcher.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Slatefeed");
    EXPECT_NE(seen[0].text.find("There is no HotSync user \"Bob\""), std::string::npos);
    EXPECT_TRUE(seen[0].errorIcon);
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
}

// The Send To shortcut starts the program with no arguments of its own (Explorer adds the
// files), from the program's folder; removing it twice says there is none the second time.
TEST_F(SlateQueueTest, SendToShortcutTargetsTheProgram) {
    const std::string program = TestProgramFolder() + "SlateQueue.exe";
    EXPECT_EQ(RunSlateQueue({L"--install-sendto"}, reporter, program), kExitDone);
    const std::string path = SendToShortcutPath();
    EXPECT_NE(path.find("\\Palm card (Slatefeed).lnk"), std::string::npos);
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IShellLinkA, reinterpret_cast<void**>(&link))));
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    const std::wstring widePath = Wide(path);
    ASSERT_TRUE(SUCCEEDED(file->Load(widePath.c_str(), STGM_READ)));
    char text[MAX_PATH] = {};
    link->GetPath(text, MAX_PATH, nullptr, 0);
    EXPECT_STRCASEEQ(text, program.c_str());
    link->GetArguments(text, MAX_PATH);
    EXPECT_STREQ(text, "");
    link->GetWorkingDirectory(text, MAX_PATH);
    EXPECT_STRCASEEQ(text, TestProgramFolder().substr(0, TestProgramFolder().size() - 1).c_str());
    file->Release();
    link->Release();
    CoUninitialize();

    EXPECT_EQ(Run({L"--remove-sendto"}), kExitDone);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Run({L"--remove-sendto"}), kExitDone);
    EXPECT_EQ(reporter.done.at(0), L"There was no Send To shortcut to remove.");
}

// What SlateQueue queued, a HotSync through the real Slatefeed.dll installs; an entry that failed
// stays, and the next file is numbered one above it.
TEST_F(SlateQueueTest, HotSyncInstallsWhatWasQueued) {
    const std::string book = DesktopFile("book.pdb"), notes = DesktopFile("notes.pdb");
    const std::string gone = DesktopFile("gone.pdb");
    ASSERT_EQ(RunForJohn({Wide(book), Wide(gone), Wide(notes)}), kExitDone);
    DeleteFileA(gone.c_str());

    ConduitLibrary conduit;
    ASSERT_TRUE(conduit.Loaded());
    TpfgSyncProperties props;
    std::memset(&props, 0, sizeof props);
    const std::string path = world.UserFolder(1001) + "\\";
    std::memcpy(props.Path, path.data(), path.size());
    EXPECT_EQ(conduit.OpenConduit()(nullptr, &props), 0);
    conduit.Free();

    EXPECT_EQ(world.VolumeFiles(1),
              (std::vector<std::string>{"/Palm/Launcher/book.pdb", "/Palm/Launcher/notes.pdb"}));
    std::vector<std::string> log;
    for (const palmsim::LogLine& line : world.LogLines()) {
        log.push_back(line.text);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"book.pdb installed to /Palm/Launcher",
                                             "Error installing gone.pdb: 10760",
                                             "notes.pdb installed to /Palm/Launcher"}));

    const std::string later = DesktopFile("later.pdb");
    ASSERT_EQ(RunForJohn({Wide(later)}), kExitDone);
    EXPECT_EQ(ReadFile(Settings(1001)),
              std::string(kSetup) + "[InstallToSlot]\r\nDB2=" + gone + "\r\nDB3=" + later + "\r\n");
}

} // namespace
