// Start-up and shut-down of the real Slatefeed.dll: which Palm desktop libraries it binds, from
// where and in which order, the error box naming each library it cannot load, and the load failing
// for a required one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <windows.h>

#include "ConduitLibrary.h"
#include "SimulatedDesktop.h"
#include "TempFolder.h"

namespace {

const std::vector<std::string> kStartUpOrder = {"userdata.dll", "VFSAPI.dll",   "hslog20.dll",
                                                "sync20.dll",   "instaide.dll", "CONDMGR.DLL",
                                                "hsapi.dll"};

std::vector<std::string> Reversed(std::vector<std::string> names) {
    std::reverse(names.begin(), names.end());
    return names;
}

std::vector<std::string> Texts(const std::vector<SeenMessageBox>& boxes) {
    std::vector<std::string> texts;
    for (const SeenMessageBox& box : boxes) {
        texts.push_back(box.text);
    }
    return texts;
}

std::string Unloadable(const std::string& library) {
    return "Slatefeed was unable to load " + library;
}

// The list without one name (a library that refused to load also journals its detach).
std::vector<std::string> Without(std::vector<std::string> names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    return names;
}

bool StartsWith(const std::string& path, const std::string& folder) {
    return _strnicmp(path.c_str(), folder.c_str(), folder.size()) == 0;
}

class ConduitStartUp : public SimulatedDesktopTest {
protected:
    // Every journal line of a library load, whatever its answer.
    std::vector<std::string> LoadAttempts() const {
        std::vector<std::string> names;
        for (const auto& entry : world.Journal()) {
            if (entry.function == "Load") {
                names.push_back(entry.args.at(0));
            }
        }
        return names;
    }

    const std::string simFolder = palmsim::SimFolder() + "\\";
    TempFolder elsewhere; // a current folder that holds no Palm library
};

// VFSAPI.dll and sync20.dll are loaded by bare name: they are found only because the HotSync
// folder is the current folder while they load.
TEST_F(ConduitStartUp, BindsInOrderThroughTheHotSyncFolderAndReleasesInReverse) {
    const CurrentFolderForTest inElsewhere(elsewhere.Path());
    ConduitLibrary library;
    ASSERT_TRUE(library.Loaded());
    EXPECT_TRUE(library.Boxes().empty());
    EXPECT_EQ(Loaded(), kStartUpOrder);
    EXPECT_EQ(CurrentFolder(), elsewhere.Path());
    for (const std::string& name : kStartUpOrder) {
        EXPECT_TRUE(StartsWith(LoadedModulePath(name), simFolder)) << LoadedModulePath(name);
    }
    EXPECT_TRUE(world.CallNames().empty()); // loading calls no Palm function

    library.Free();
    EXPECT_EQ(Unloaded(), Reversed(kStartUpOrder));
    for (const std::string& name : kStartUpOrder) {
        EXPECT_EQ(LoadedModulePath(name), "") << name;
    }
}

TEST_F(ConduitStartUp, EachLibraryThatCannotLoadIsNamedInAnErrorBox) {
    for (size_t k = 0; k < kStartUpOrder.size(); ++k) {
        const std::string& absent = kStartUpOrder[k];
        SCOPED_TRACE(absent);
        world.absentLibraries = {absent};
        SaveWorld();
        world.ClearJournal();
        const std::vector<std::string> before(kStartUpOrder.begin(), kStartUpOrder.begin() + k);

        ConduitLibrary library;
        ASSERT_EQ(library.Boxes().size(), 1u);
        const SeenMessageBox& box = library.Boxes()[0];
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, Unloadable(absent));
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(box.errorIcon);

        if (absent == "userdata.dll") {
            // Not required: start-up goes on and the conduit loads without it.
            ASSERT_TRUE(library.Loaded());
            std::vector<std::string> rest(kStartUpOrder.begin() + 1, kStartUpOrder.end());
            EXPECT_EQ(Loaded(), rest);
            library.Free();
            EXPECT_EQ(Without(Unloaded(), absent), Reversed(rest));
        } else {
            // Required: nothing after it is tried, what was bound is released, no load.
            EXPECT_FALSE(library.Loaded());
            std::vector<std::string> attempts = before;
            attempts.push_back(absent);
            EXPECT_EQ(LoadAttempts(), attempts);
            EXPECT_EQ(Loaded(), before);
            EXPECT_EQ(Without(Unloaded(), absent), Reversed(before));
        }
    }
}

TEST_F(ConduitStartUp, OptionalLibraryBoxComesBeforeTheOneThatStops) {
    world.absentLibraries = {"sync20.dll", "userdata.dll", "hsapi.dll"};
    SaveWorld();
    ConduitLibrary library;
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(Texts(library.Boxes()),
              (std::vector<std::string>{Unloadable("userdata.dll"), Unloadable("sync20.dll")}));
}

TEST_F(ConduitStartUp, WithoutTheRegistryKeyLibrariesAreLookedForByBareName) {
    palmsim::RemoveHotSyncPathKey();
    {
        // The sim folder as current folder: every bare name is found there.
        const CurrentFolderForTest inSim(palmsim::SimFolder());
        ConduitLibrary library;
        ASSERT_TRUE(library.Loaded());
        EXPECT_TRUE(library.Boxes().empty());
        EXPECT_EQ(Loaded(), kStartUpOrder);
        EXPECT_TRUE(StartsWith(LoadedModulePath("hslog20.dll"), simFolder));
    }
    world.ClearJournal();
    {
        const CurrentFolderForTest inElsewhere(elsewhere.Path());
        ConduitLibrary library;
        EXPECT_FALSE(library.Loaded());
        EXPECT_EQ(Texts(library.Boxes()),
                  (std::vector<std::string>{Unloadable("userdata.dll"), Unloadable("VFSAPI.dll")}));
        EXPECT_TRUE(LoadAttempts().empty());
        EXPECT_EQ(CurrentFolder(), elsewhere.Path());
    }
}

// A HotSync folder that does not exist leaves the current folder as it is for the bare-name
// loads; the libraries taken from the folder itself are not found.
TEST_F(ConduitStartUp, HotSyncFolderThatCannotBeEntered) {
    SetHotSyncPathValue(elsewhere.File("missing\\HotSync.exe"));
    const CurrentFolderForTest inSim(palmsim::SimFolder());
    ConduitLibrary library;
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(Texts(library.Boxes()),
              (std::vector<std::string>{Unloadable("userdata.dll"), Unloadable("hslog20.dll")}));
    EXPECT_EQ(LoadAttempts(), std::vector<std::string>{"VFSAPI.dll"});
    EXPECT_EQ(CurrentFolder(), palmsim::SimFolder());
}

// userdata.dll, CONDMGR.DLL and hsapi.dll are taken from the conduit's own folder first; the
// others only from the HotSync folder.
TEST_F(ConduitStartUp, OwnFolderComesFirstForSomeLibraries) {
    TempFolder own;
    const auto copy = [&](const std::string& from, const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(from),
                                   std::filesystem::path(own.File(name)));
    };
    copy(ConduitLibrary::DefaultPath(), "Slatefeed.dll");
    for (const char* name : {"userdata.dll", "CONDMGR.DLL", "hsapi.dll", "hslog20.dll"}) {
        copy(palmsim::LibraryPath(name), name);
    }
    {
        ConduitLibrary library(own.File("Slatefeed.dll"));
        ASSERT_TRUE(library.Loaded());
        EXPECT_EQ(Loaded(), kStartUpOrder);
        for (const char* name : {"userdata.dll", "CONDMGR.DLL", "hsapi.dll"}) {
            EXPECT_TRUE(StartsWith(LoadedModulePath(name), own.Path() + "\\")) << name;
        }
        for (const char* name : {"VFSAPI.dll", "hslog20.dll", "sync20.dll", "instaide.dll"}) {
            EXPECT_TRUE(StartsWith(LoadedModulePath(name), simFolder)) << name;
        }
    }
}

} // namespace
