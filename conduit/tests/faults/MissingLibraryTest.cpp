// Each Palm desktop library refusing to load when Slatefeed.dll starts. A required one fails the
// conduit's load after a message box naming it (closed by the watcher), with every library bound
// so far released again; without userdata.dll the conduit loads, HotSyncs install as before, a
// configuration answers -1 without showing the dialog and unregistration keeps the folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FaultScenario.h"

namespace {

class RequiredLibraryAbsent : public FaultScenario,
                              public testing::WithParamInterface<const char*> {};

TEST_P(RequiredLibraryAbsent, TheConduitDoesNotLoadAndNothingIsTouched) {
    const std::string absent = GetParam();
    world.absentLibraries = {absent};
    Apply();
    BeginScenario();

    ReloadConduit();
    EXPECT_FALSE(Conduit().Loaded());
    ASSERT_EQ(Conduit().Boxes().size(), 1u);
    EXPECT_EQ(Conduit().Boxes()[0].text, "Slatefeed was unable to load " + absent);
    EXPECT_EQ(Conduit().Boxes()[0].buttons, std::vector<std::string>{"OK"});
    // Every library bound before the failing one is released again; the loader also detaches
    // the one whose attach refused.
    std::vector<std::string> loaded = Loaded();
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), absent), 0);
    loaded.push_back(absent);
    std::vector<std::string> unloaded = Unloaded();
    std::sort(loaded.begin(), loaded.end());
    std::sort(unloaded.begin(), unloaded.end());
    EXPECT_EQ(unloaded, loaded);
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(EachLibrary, RequiredLibraryAbsent,
                         testing::Values("VFSAPI.dll", "hslog20.dll", "sync20.dll", "instaide.dll",
                                         "CONDMGR.DLL", "hsapi.dll"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

using UserdataAbsent = FaultScenario;

TEST_F(UserdataAbsent, SyncsButNeitherConfiguresNorRemovesFolders) {
    world.absentLibraries = {"userdata.dll"};
    Apply();
    ReloadConduit();
    ASSERT_TRUE(Conduit().Loaded());
    ASSERT_EQ(Conduit().Boxes().size(), 1u);
    EXPECT_EQ(Conduit().Boxes()[0].text, "Slatefeed was unable to load userdata.dll");

    BeginScenario();
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"book.pdb installed to /Palm/Launcher",
                                                    "notes.pdb installed to /Palm/Launcher",
                                                    "Error installing missing.pdb: 10760"}));
    ExpectNothingLost();

    BeginScenario();
    const Configured outcome = Configure(kSmith);
    EXPECT_FALSE(outcome.shown);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_TRUE(outcome.untouched);
    ExpectNothingLost();

    Registered();
    BeginScenario();
    EXPECT_EQ(Unregister(), S_OK);
    EXPECT_FALSE(world.FindRegistration("Zlfd"));
    ExpectNothingLost(); // the conduit folders included
}

} // namespace
