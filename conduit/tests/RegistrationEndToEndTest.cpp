// Registration and unregistration of the real Slatefeed.dll with the simulated Conduit Manager:
// the calls as the journal records them, the error box, partial failures, the users' conduit
// folders, and the folder rule that keeps unregistration inside a conduit folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

#include "ConduitLibrary.h"
#include "MessageBoxWatcher.h"
#include "SimulatedDesktop.h"
#include "TempFolder.h"
#include "shell/ConduitExports.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kRegistrationCalls = {
    "CmInstallCreator",      "CmSetCreatorName",     "CmSetCreatorTitle",
    "CmSetCreatorDirectory", "CmSetCreatorPriority", "CmSetCreatorInfo"};

// Every file and folder below a folder, as paths relative to it.
std::set<std::string> Tree(const std::string& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder))) {
        entries.insert(fs::relative(entry.path(), fs::path(folder)).string());
    }
    return entries;
}

std::vector<std::string> Take(const std::vector<std::string>& names, size_t count) {
    return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count)};
}

class RegistrationEndToEnd : public SimulatedDesktopTest {
protected:
    void SetUp() override {
        world.users = {{.name = "John Smith", .id = 1001, .directory = "SmithJ"},
                       {.name = "Jane Doe", .id = 1002, .directory = "DoeJ"},
                       {.name = "Rita Roe", .id = 1003, .directory = "RoeR"}};
        SimulatedDesktopTest::SetUp();
        LoadConduit();
    }
    void TearDown() override {
        library.reset();
        SimulatedDesktopTest::TearDown();
    }

    void LoadConduit() {
        library.reset();
        library = std::make_unique<ConduitLibrary>();
        ASSERT_TRUE(library->Loaded());
        world.ClearJournal();
    }

    HRESULT Register() {
        MessageBoxWatcher watcher;
        const HRESULT result =
            library->Export<decltype(&::DllRegisterServer)>("DllRegisterServer")();
        boxes = watcher.Stop();
        return result;
    }
    HRESULT Unregister() {
        MessageBoxWatcher watcher;
        const HRESULT result =
            library->Export<decltype(&::DllUnregisterServer)>("DllUnregisterServer")();
        boxes = watcher.Stop();
        return result;
    }

    // The entry a complete registration leaves, with the conduit folder name given.
    void Registered(std::optional<std::string> directory = "Slatefeed") {
        world.WriteRegistrations({{.creator = "Zlfd",
                                   .type = 1,
                                   .name = ConduitLibrary::DefaultPath(),
                                   .title = "Slatefeed",
                                   .directory = directory,
                                   .priority = 2,
                                   .info = "Slatefeed Conduit"}});
    }

    // Each user's folder holds the conduit's folder with its settings and a subfolder, another
    // conduit's folder and a file of the user's own.
    void FillUserFolders() {
        for (const palmsim::User& user : world.users) {
            const std::string folder = world.UserFolder(user.id);
            CreateDirectoryA((folder + "\\Slatefeed").c_str(), nullptr);
            CreateDirectoryA((folder + "\\Slatefeed\\Backup").c_str(), nullptr);
            WriteTextFile(folder + "\\Slatefeed\\Slatefeed.ini", "[Setup]\r\n");
            WriteTextFile(folder + "\\Slatefeed\\Backup\\old.pdb", "x");
            CreateDirectoryA((folder + "\\OtherConduit").c_str(), nullptr);
            WriteTextFile(folder + "\\OtherConduit\\data.dat", "x");
            WriteTextFile(folder + "\\user.dat", "x");
        }
    }

    bool ConduitFolderExists(const std::string& user) const {
        return fs::exists(fs::path(world.CoreFolder()) / user / "Slatefeed");
    }

    // The core folder's tree without the conduit folders of these users.
    std::set<std::string> TreeWithout(const std::set<std::string>& before,
                                      const std::vector<std::string>& folders) const {
        std::set<std::string> expected;
        for (const std::string& entry : before) {
            bool removed = false;
            for (const std::string& folder : folders) {
                removed = removed || entry == folder || entry.rfind(folder + "\\", 0) == 0;
            }
            if (!removed) {
                expected.insert(entry);
            }
        }
        return expected;
    }

    std::unique_ptr<ConduitLibrary> library;
    std::vector<SeenMessageBox> boxes;
};

TEST_F(RegistrationEndToEnd, RegisterMakesTheSixCallsInOrderThenRefreshesHotSyncManager) {
    EXPECT_EQ(Register(), S_OK);
    EXPECT_TRUE(boxes.empty());

    std::vector<std::string> expected = kRegistrationCalls;
    expected.push_back("HsRefreshConduitInfo");
    EXPECT_EQ(world.CallNames(), expected);
    for (const palmsim::JournalEntry& call : world.Journal()) {
        if (call.function.rfind("Cm", 0) == 0) {
            EXPECT_EQ(call.args.at(0), "Zlfd") << call.line;
        }
    }

    const auto entry = world.FindRegistration("Zlfd");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, 1);
    // The module is the library file itself, with its full path.
    EXPECT_EQ(entry->name, LoadedModulePath("Slatefeed.dll"));
    EXPECT_EQ(entry->name, ConduitLibrary::DefaultPath());
    EXPECT_EQ(entry->title, "Slatefeed");
    EXPECT_EQ(entry->directory, "Slatefeed");
    EXPECT_EQ(entry->priority, 2);
    EXPECT_EQ(entry->info, "Slatefeed Conduit");
    EXPECT_FALSE(entry->file);
    EXPECT_FALSE(entry->remote);
}

TEST_F(RegistrationEndToEnd, AFailingCallStopsRegistrationWithTheErrorBox) {
    struct Case {
        const char* what;
        bool alreadyRegistered; // an entry for the creator exists before
        std::vector<palmsim::Fault> faults;
        int32_t result;
        size_t callsMade; // of the six, up to and including the failing one
        const char* message;
    };
    const Case cases[] = {
        {"entry exists",
         true,
         {},
         -1005,
         1,
         "Error -1005 :a conduit is already registered for this creator ID"},
        {"priority refused",
         false,
         {{.function = "CmSetCreatorPriority", .code = -1002}},
         -1002,
         5,
         "Error -1002 :the conduit registrations could not be read or written"},
        {"title with a code Conduit Manager does not name",
         false,
         {{.function = "CmSetCreatorTitle", .code = -77}},
         -77,
         3,
         "Error -77 :unknown error"},
        {"information text with a positive code",
         false,
         {{.function = "CmSetCreatorInfo", .code = 5}},
         5,
         6,
         "Error 5 :unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.faults = c.faults;
        SaveWorld();
        world.WriteRegistrations(
            c.alreadyRegistered
                ? std::vector<palmsim::Registration>{{.creator = "Zlfd", .title = "Earlier"}}
                : std::vector<palmsim::Registration>{});
        world.ClearJournal();

        EXPECT_EQ(Register(), c.result);
        // No further call, no refresh.
        EXPECT_EQ(world.CallNames(), Take(kRegistrationCalls, c.callsMade));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].title, "Error");
        EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(boxes[0].errorIcon);

        const auto entry = world.FindRegistration("Zlfd");
        ASSERT_TRUE(entry);
        if (c.alreadyRegistered) {
            EXPECT_EQ(entry->title, "Earlier");
            EXPECT_FALSE(entry->name);
        } else {
            // What was set before the failure stays; nothing after it is set.
            EXPECT_EQ(entry->name.has_value(), c.callsMade > 2);
            EXPECT_EQ(entry->title.has_value(), c.callsMade > 3);
            EXPECT_EQ(entry->directory.has_value(), c.callsMade > 4);
            EXPECT_EQ(entry->priority.has_value(), c.callsMade > 5);
            EXPECT_FALSE(entry->info);
        }
    }
}

// Conduit Manager keeps a module path of at most 255 characters. A library whose full path is
// longer is refused before the first Conduit Manager call, so that no entry without a module is
// left behind to make every later registration answer "already registered"; a path of exactly 255
// characters is registered whole.
TEST_F(RegistrationEndToEnd, ALibraryPathOver255CharactersIsRefusedBeforeConduitManager) {
    const TempFolder place;
    const auto copyAt = [&](size_t length) {
        const std::string fileName = "\\Slatefeed.dll";
        const std::string folder = place.Path() + "\\" +
                                   std::string(length - place.Path().size() - 1 - fileName.size(),
                                               char('a' + length % 26));
        CreateDirectoryA(folder.c_str(), nullptr);
        const std::string path = folder + fileName;
        CopyFileA(ConduitLibrary::DefaultPath().c_str(), path.c_str(), TRUE);
        library.reset();
        library = std::make_unique<ConduitLibrary>(path);
        world.ClearJournal();
        return path;
    };
    for (const size_t length : {size_t(256), size_t(259)}) {
        SCOPED_TRACE(length);
        ASSERT_EQ(copyAt(length).size(), length);
        ASSERT_TRUE(library->Loaded());
        EXPECT_EQ(Register(), E_FAIL);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(world.CallNames(), std::vector<std::string>{});
        EXPECT_FALSE(world.FindRegistration("Zlfd"));
    }
    // Nothing was left half made: the library in its usual place registers.
    LoadConduit();
    EXPECT_EQ(Register(), S_OK);

    world.WriteRegistrations({});
    const std::string path = copyAt(255);
    ASSERT_TRUE(library->Loaded());
    EXPECT_EQ(Register(), S_OK);
    const auto entry = world.FindRegistration("Zlfd");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, path);
    library.reset();
}

TEST_F(RegistrationEndToEnd, AFailingRefreshDoesNotFailRegistration) {
    world.faults = {{.function = "HsRefreshConduitInfo", .code = -6}};
    SaveWorld();
    EXPECT_EQ(Register(), S_OK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(world.Calls("HsRefreshConduitInfo").size(), 1u);
    EXPECT_TRUE(world.FindRegistration("Zlfd"));
}

TEST_F(RegistrationEndToEnd, UnregisterDeletesEachUsersConduitFolderUnlessItsLookupFails) {
    struct Case {
        const char* what;
        std::vector<palmsim::Fault> faults;
        std::vector<std::string> kept; // users whose conduit folder stays
    };
    const Case cases[] = {
        {"every user found", {}, {}},
        {"the second user's ID", {{.function = "UmGetUserID", .code = -503, .call = 2}}, {"DoeJ"}},
        {"the second user's folder",
         {{.function = "UmGetUserDirectory", .code = -502, .match = "1002"}},
         {"DoeJ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.faults = c.faults;
        SaveWorld();
        Registered();
        FillUserFolders();
        const std::set<std::string> before = Tree(world.CoreFolder());
        world.ClearJournal();

        EXPECT_EQ(Unregister(), S_OK);
        EXPECT_TRUE(boxes.empty());
        std::vector<std::string> removed;
        for (const char* user : {"SmithJ", "DoeJ", "RoeR"}) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), user) != c.kept.end();
            EXPECT_EQ(ConduitFolderExists(user), kept) << user;
            if (!kept) {
                removed.push_back(std::string(user) + "\\Slatefeed");
            }
        }
        // Nothing else of the users' folders goes.
        EXPECT_EQ(Tree(world.CoreFolder()), TreeWithout(before, removed));
        EXPECT_FALSE(world.FindRegistration("Zlfd"));
        // The folders are read from the entry before it is removed.
        const std::vector<std::string> calls = world.CallNames();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "CmGetCorePath");
        EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
                  (std::vector<std::string>{"CmRemoveConduitByCreatorID", "HsRefreshConduitInfo"}));
        EXPECT_EQ(world.Calls("CmGetCreatorDirectory").size(), 1u);
    }
}

TEST_F(RegistrationEndToEnd, UnregisterDeletesTheFoldersEvenWhenTheEntryCannotBeRemoved) {
    for (const int32_t answer : {0, -1002}) {
        SCOPED_TRACE(answer);
        world.faults = {{.function = "CmRemoveConduitByCreatorID", .code = answer}};
        SaveWorld();
        Registered();
        FillUserFolders();
        world.ClearJournal();

        EXPECT_EQ(Unregister(), E_FAIL);
        for (const char* user : {"SmithJ", "DoeJ", "RoeR"}) {
            EXPECT_FALSE(ConduitFolderExists(user)) << user;
        }
        EXPECT_TRUE(world.Calls("HsRefreshConduitInfo").empty());
    }
}

// A registration that failed part-way, or one written by something else, may name no folder or
// an odd one. Joined to a user's folder such a name would name the user's folder itself, its
// parent, a folder elsewhere or, through the shell's wildcards, everything in it.
TEST_F(RegistrationEndToEnd, UnregisterDeletesOnlyAFolderWithAPlainName) {
    struct Case {
        std::optional<std::string> registered; // the entry's conduit folder name
        const char* removedFolder;             // in each user's folder; null: nothing deleted
    };
    const Case cases[] = {
        {"Slatefeed", "Slatefeed"},
        {"OtherConduit", "OtherConduit"},
        {std::nullopt, nullptr},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"...", nullptr},
        {" ", nullptr},
        {"Slatefeed\\Backup", nullptr},
        {"Slatefeed/Backup", nullptr},
        {"..\\DoeJ", nullptr},
        {"C:", nullptr},
        {"*", nullptr},
        {"Slate?eed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registered ? "\"" + *c.registered + "\"" : "no folder registered");
        Registered(c.registered);
        FillUserFolders();
        const std::set<std::string> before = Tree(world.CoreFolder());
        world.ClearJournal();

        EXPECT_EQ(Unregister(), S_OK);
        std::vector<std::string> removed;
        if (c.removedFolder != nullptr) {
            for (const palmsim::User& user : world.users) {
                removed.push_back(user.directory + "\\" + c.removedFolder);
            }
        }
        EXPECT_EQ(Tree(world.CoreFolder()), TreeWithout(before, removed));
        // The entry goes all the same.
        EXPECT_FALSE(world.FindRegistration("Zlfd"));
        if (c.registered) {
            const auto lookups = world.Calls("CmGetCreatorDirectory");
            ASSERT_EQ(lookups.size(), 1u);
            EXPECT_EQ(lookups[0].Output("text"), *c.registered);
        }
    }
}

TEST_F(RegistrationEndToEnd, UnregisterSkipsAUserWithoutAFolderName) {
    // The middle user's folder would be the core folder itself, whose own "Slatefeed" folder
    // belongs to nobody's settings.
    world.users[1].directory = "";
    SaveWorld();
    Registered();
    FillUserFolders();
    ASSERT_TRUE(fs::exists(fs::path(world.CoreFolder()) / "Slatefeed" / "Slatefeed.ini"));

    EXPECT_EQ(Unregister(), S_OK);
    EXPECT_FALSE(ConduitFolderExists("SmithJ"));
    EXPECT_FALSE(ConduitFolderExists("RoeR"));
    EXPECT_TRUE(fs::exists(fs::path(world.CoreFolder()) / "Slatefeed" / "Slatefeed.ini"));
    EXPECT_FALSE(world.FindRegistration("Zlfd"));
}

TEST_F(RegistrationEndToEnd, UnregisterWithoutUserdataKeepsTheFoldersAndRemovesTheEntry) {
    world.absentLibraries = {"userdata.dll"};
    SaveWorld();
    LoadConduit();
    ASSERT_EQ(library->Boxes().size(), 1u);
    Registered();
    FillUserFolders();
    const std::set<std::string> before = Tree(world.CoreFolder());

    EXPECT_EQ(Unregister(), S_OK);
    EXPECT_EQ(Tree(world.CoreFolder()), before);
    EXPECT_FALSE(world.FindRegistration("Zlfd"));
}

// regsvr32 loads the library in a process of its own, as an installer does.
TEST_F(RegistrationEndToEnd, Regsvr32RegistersAndUnregisters) {
    const auto regsvr32 = [](const std::string& options) {
        std::string command =
            "regsvr32.exe " + options + " \"" + ConduitLibrary::DefaultPath() + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            return DWORD(-1);
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return exitCode;
    };
    library.reset(); // only regsvr32's process has the conduit loaded

    EXPECT_EQ(regsvr32("/s"), 0u);
    const auto entry = world.FindRegistration("Zlfd");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, ConduitLibrary::DefaultPath());
    EXPECT_EQ(entry->info, "Slatefeed Conduit");

    FillUserFolders();
    EXPECT_EQ(regsvr32("/s /u"), 0u);
    EXPECT_FALSE(world.FindRegistration("Zlfd"));
    EXPECT_FALSE(ConduitFolderExists("SmithJ"));
    EXPECT_TRUE(fs::exists(fs::path(world.UserFolder(1001)) / "user.dat"));
}

} // namespace
