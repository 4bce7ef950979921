// The conduit component and the exports around it, linked into this program and started as the
// DLL starts, so that the handlers can be replaced: argument records, copy-back, results of
// failing handlers, the progress callback's lifetime, the log, and the HotSync folder.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <windows.h>

#include "SimulatedDesktop.h"
#include "common/ConduitErrors.h"
#include "desktop/HotSyncPath.h"
#include "shell/ConduitExports.h"
#include "shell/ConduitLifetime.h"
#include "sync/uConduit.h"

namespace {

// The 0x33 fill marks the bytes not set here, so a stray write shows up in the byte comparison a
// test makes afterwards.
HostSyncPreference Preference(int32_t scope, int32_t action) {
    HostSyncPreference pref;
    std::memset(&pref, 0x33, sizeof pref);
    std::memset(pref.Path, 0, sizeof pref.Path);
    std::strcpy(pref.Path, "C:\\Palm\\SmithJ");
    pref.Path[255] = 'Z'; // the whole width is copied, not only the text
    pref.ActionScope = scope;
    pref.SyncAction = action;
    return pref;
}

// Zeroed first, so UserName and the stored actions start empty. StructSize matches the size the
// host passes beside the record. NewAction 0 and ActionScope 2 differ from the 3 and 1 that a
// test's handler writes, so its answer can be told from the starting values.
TpfgCfgConduitInfo ValidInfo() {
    TpfgCfgConduitInfo info;
    std::memset(&info, 0, sizeof info);
    info.StructSize = sizeof info;
    info.UserId = 1001;
    std::strcpy(info.Path, "C:\\Palm\\SmithJ");
    info.NewAction = 0;
    info.ActionScope = 2;
    return info;
}

// Uses no fixture, so nothing has called StartUpConduit and the exports run without a data module.
// The assertion stops the test if an earlier one left a module behind, because the answers below
// would then come from a live component.
TEST(ConduitWithoutComponent, EveryExportAnswersItsMissingComponentResult) {
    ASSERT_EQ(dmConduit, nullptr);
    // The two registration exports differ here: 1 is S_FALSE, which still passes SUCCEEDED, while
    // E_FAIL does not.
    EXPECT_EQ(DllRegisterServer(), 1);
    EXPECT_EQ(DllUnregisterServer(), E_FAIL);
    char name[16] = "untouched";
    EXPECT_EQ(GetConduitName(name, sizeof name), -1);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(GetConduitVersion(), 0);
    // Version 1 and size 80 make a well-formed request, so the answer 1 below comes from the
    // missing component and not from the arguments.
    ConduitNameRequest request{1, 80};
    uint32_t size = sizeof name;
    EXPECT_EQ(GetConduitInfo(0, &request, name, &size), 1);
    EXPECT_EQ(GetConduitInfo(9, nullptr, nullptr, nullptr), 1); // before any argument test
    HostSyncPreference pref = Preference(2, 3);
    // A failed call must leave the host's preference as it was, hence the check of both answer
    // fields afterwards.
    EXPECT_EQ(ConfigureConduit(&pref), -1);
    EXPECT_EQ(pref.ActionScope, 2);
    EXPECT_EQ(pref.SyncAction, 3);
    TpfgCfgConduitInfo info = ValidInfo();
    uint32_t infoSize = sizeof info;
    EXPECT_EQ(CfgConduit(0, &info, &infoSize), -1);
    EXPECT_EQ(CfgConduit(1, &info, &infoSize), 4219); // the argument tests come first
    TpfgSyncProperties props{};
    EXPECT_EQ(OpenConduit(nullptr, &props), -1);
}

// Works on a bare component without a data module. Only one component may exist at a time, so the
// second construction throws while the local one lives. Its place has to be free again once the
// local is destroyed, because the fixture tests in this process create their own through
// StartUpConduit.
TEST(ConduitComponent, ChecksItsSettings) {
    ASSERT_EQ(dmConduit, nullptr);
    TpfgPalmComponent component;
    EXPECT_THROW(TpfgPalmComponent(), ConduitError);
    // The number holds the major part in the high byte and the minor in the low one: "1.2" gives 1
    // * 256 + 2 = 0x102. Leading zeros are accepted and read as decimal, so "007.010" gives 7 and
    // 10, 0x70A, and the text is kept as it was typed.
    for (const auto& [text, version] :
         {std::pair{"0.3", 3}, std::pair{"1.2", 0x102}, std::pair{"255.255", 0xFFFF},
          std::pair{"007.010", 0x70A}}) {
        component.SetConduitVersion(text);
        EXPECT_EQ(component.Version(), version) << text;
        EXPECT_EQ(component.ConduitVersion(), text);
    }
    // Sets a known version first, so that reading 3 after each refused text proves that a refusal
    // changes nothing. The first two texts exceed one byte per part; the others break the form of
    // digits, one dot, digits.
    component.SetConduitVersion("0.3");
    for (const char* bad :
         {"256.0", "0.256", "1", "1.", ".1", "a.b", "1.2.3", "-1.2", " 1.2", ""}) {
        EXPECT_THROW(component.SetConduitVersion(bad), ConduitError) << bad;
        EXPECT_EQ(component.Version(), 3);
    }
    for (int32_t priority = 0; priority <= 4; ++priority) {
        component.SetPriority(priority);
        EXPECT_EQ(component.Priority(), priority);
    }
    EXPECT_THROW(component.SetPriority(5), ConduitError);
    EXPECT_THROW(component.SetPriority(-1), ConduitError);
    component.SetCreatorID("Zlfd");
    // An identifier must have exactly four characters; after both refusals the one set before is
    // still in place.
    EXPECT_THROW(component.SetCreatorID("Zlf"), ConduitError);
    EXPECT_THROW(component.SetCreatorID("Zlfdx"), ConduitError);
    EXPECT_EQ(component.CreatorID(), "Zlfd");
}

// Runs each test against a conduit started inside this program. The simulated desktop has to stand
// before StartUpConduit, which binds the Palm libraries, and has to outlast ShutDownConduit, which
// releases them, so the two functions mirror each other's order.
class StartedConduit : public SimulatedDesktopTest {
protected:
    void SetUp() override {
        SimulatedDesktopTest::SetUp();
        ASSERT_TRUE(StartUpConduit(GetModuleHandleA(nullptr)));
        ASSERT_NE(dmConduit, nullptr);
    }
    void TearDown() override {
        // False stands for an unload rather than a process exit, so everything is really freed and
        // the next test can start again. It also runs when SetUp failed halfway, which
        // ShutDownConduit allows.
        ShutDownConduit(false);
        SimulatedDesktopTest::TearDown();
    }

    TpfgPalmComponent& Palm() { return dmConduit->Palm; }
};

TEST_F(StartedConduit, DataModuleOwnsTheOneComponentWithTheConduitsSettings) {
    TpfgPalmComponent& palm = Palm();
    EXPECT_EQ(palm.ConduitName, "Slatefeed");
    EXPECT_EQ(palm.ConduitVersion(), "0.3");
    EXPECT_EQ(palm.Version(), 3);
    EXPECT_EQ(palm.Priority(), 2);
    EXPECT_EQ(palm.Directory, "Slatefeed");
    EXPECT_EQ(palm.Information, "Slatefeed Conduit");
    EXPECT_EQ(palm.CreatorID(), "Zlfd");
    // The data module's constructor sets neither of these two, so they keep their empty defaults.
    EXPECT_EQ(palm.CreatorFile, "");
    EXPECT_EQ(palm.RemoteFile, "");
    EXPECT_TRUE(palm.OnExecConduit);
    EXPECT_TRUE(palm.OnConfigConduit);

    // The second data module fails while its own Palm member is being constructed. The last check
    // shows that the attempt left the running module and its component in place.
    EXPECT_THROW(TdmConduit(), ConduitError);
    EXPECT_THROW(TpfgPalmComponent(), ConduitError);
    EXPECT_EQ(&Palm(), &palm);
}

// The preference carries less than the handler's record, so the export builds a record of its own.
// The identifier is packed with its first letter in the lowest byte, the user fields stay empty,
// and the one SyncAction 3 fills both the permanent and the temporary action. NewAction starts at
// 0, whatever the preference held.
TEST_F(StartedConduit, ConfigureConduitBuildsTheRecordAndCopiesTheAnswerBack) {
    TpfgCfgConduitInfo seen;
    Palm().OnConfigConduit = [&](TpfgCfgConduitInfo& Data) { seen = Data; };
    HostSyncPreference pref = Preference(2, 3);
    ASSERT_EQ(ConfigureConduit(&pref), 0);
    EXPECT_EQ(seen.StructVersion, -1);
    EXPECT_EQ(seen.StructSize, 352);
    EXPECT_EQ(seen.Creator, uint32_t('Z' | 'l' << 8 | 'f' << 16 | 'd' << 24));
    EXPECT_EQ(seen.UserId, 0u);
    EXPECT_EQ(seen.UserName[0], '\0');
    EXPECT_EQ(std::memcmp(seen.Path, pref.Path, sizeof seen.Path), 0);
    EXPECT_EQ(seen.PermanentAction, 3);
    EXPECT_EQ(seen.TemporaryAction, 3);
    EXPECT_EQ(seen.NewAction, 0);
    EXPECT_EQ(seen.ActionScope, 2);

    struct Case {
        const char* what;
        std::function<void(TpfgCfgConduitInfo&)> handler;
        int32_t result;
        int32_t scope;  // the preference's afterwards, from 2
        int32_t action; // from 3
    };
    // The handler writes to the export's record, and the preference gets the answer only after a
    // normal return. So the row that writes 6 and 1 and then throws still leaves 2 and 3, while a
    // cancel counts as success and hands back the initial NewAction 0. A sync error's own code,
    // 77, is not passed on here, unlike in OpenConduit.
    const Case cases[] = {
        {"confirmed, enabled", [](auto& d) { d.NewAction = 3, d.ActionScope = 1; }, 0, 1, 3},
        {"confirmed, disabled", [](auto& d) { d.NewAction = 6, d.ActionScope = 1; }, 0, 1, 6},
        {"cancelled", [](auto&) {}, 0, 2, 0},
        {"failed after writing",
         [](auto& d) {
             d.NewAction = 6, d.ActionScope = 1;
             throw ConduitError("write failed");
         },
         -1, 2, 3},
        {"silent abort", [](auto&) { throw SilentAbort(); }, -1, 2, 3},
        {"sync error", [](auto&) { throw EPalmSyncError(77, "x"); }, -1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Palm().OnConfigConduit = c.handler;
        HostSyncPreference p = Preference(2, 3);
        const HostSyncPreference before = p;
        EXPECT_EQ(ConfigureConduit(&p), c.result);
        EXPECT_EQ(p.ActionScope, c.scope);
        EXPECT_EQ(p.SyncAction, c.action);
        // Compares the bytes in front of ActionScope, so the path must come back unchanged to its
        // last byte.
        EXPECT_EQ(std::memcmp(&p, &before, offsetof(HostSyncPreference, ActionScope)), 0);
    }
}

// Unlike ConfigureConduit there is no record in between: the handler gets the host's own address,
// so what it writes is in the host's memory at once.
TEST_F(StartedConduit, CfgConduitHandsTheHostsOwnRecord) {
    TpfgCfgConduitInfo info = ValidInfo();
    uint32_t size = sizeof info;
    const TpfgCfgConduitInfo* seen = nullptr;
    Palm().OnConfigConduit = [&](TpfgCfgConduitInfo& Data) {
        seen = &Data;
        Data.NewAction = 3;
        Data.ActionScope = 1;
    };
    EXPECT_EQ(CfgConduit(0, &info, &size), 0);
    EXPECT_EQ(seen, &info);
    EXPECT_EQ(info.NewAction, 3);
    EXPECT_EQ(info.ActionScope, 1);

    Palm().OnConfigConduit = [](TpfgCfgConduitInfo&) { throw std::bad_alloc(); };
    EXPECT_EQ(CfgConduit(0, &info, &size), -1);
    bool called = false;
    Palm().OnConfigConduit = [&](TpfgCfgConduitInfo&) { called = true; };
    // A wrong type is refused before the handler is raised, which the flag proves.
    EXPECT_EQ(CfgConduit(1, &info, &size), 4219);
    EXPECT_FALSE(called);
}

// The result depends on how the handler ends: 0 for a normal return, the error's own code for
// EPalmSyncError, negative ones included, and -1 for the other exceptions. The thrown int shows
// that types outside std::exception are caught too; none may pass through the export to the host.
TEST_F(StartedConduit, OpenConduitAnswersByHowTheHandlerEnded) {
    TpfgSyncProperties props{};
    std::strcpy(props.Path, "C:\\Palm\\SmithJ\\");
    const TpfgSyncProperties* seen = nullptr;
    Palm().OnExecConduit = [&](TpfgSyncProperties& p) { seen = &p; };
    EXPECT_EQ(OpenConduit(nullptr, &props), 0);
    EXPECT_EQ(seen, &props);

    struct Case {
        const char* what;
        std::function<void(TpfgSyncProperties&)> handler;
        int32_t result;
    };
    const Case cases[] = {
        {"returns", [](auto&) {}, 0},
        {"sync error", [](auto&) { throw EPalmSyncError(4711, "x"); }, 4711},
        {"negative sync error", [](auto&) { throw EPalmSyncError(-1005, "x"); }, -1005},
        {"silent abort", [](auto&) { throw SilentAbort(); }, -1},
        {"general error", [](auto&) { throw ConduitError("x"); }, -1},
        {"out of memory", [](auto&) { throw std::bad_alloc(); }, -1},
        {"anything", [](auto&) { throw 42; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Palm().OnExecConduit = c.handler;
        EXPECT_EQ(OpenConduit(nullptr, &props), c.result);
    }
}

// The progress callback is a plain function pointer and cannot capture, so it shares these
// variables with the test. A test must set callbackWorld before it hands RecordProgress to
// OpenConduit, because the callback dereferences it unchecked.
std::vector<std::string> shownTexts;
size_t journalLengthAtCallback = 0;
const palmsim::World* callbackWorld = nullptr;

void __cdecl RecordProgress(const char* text) {
    shownTexts.push_back(text);
    // Taken at the moment of the callback, this tells whether a Palm call was journalled before
    // the host saw the text.
    journalLengthAtCallback = callbackWorld->Journal().size();
}

TEST_F(StartedConduit, ProgressReachesTheHostOnlyWhileOpenConduitRuns) {
    shownTexts.clear();
    callbackWorld = &world;
    TpfgSyncProperties props{};
    bool fail = false;
    // The flag is captured by reference, so the same handler serves both the run that succeeds and
    // the one that fails.
    Palm().OnExecConduit = [&](TpfgSyncProperties&) {
        EXPECT_EQ(Palm().ProgressCallback(), &RecordProgress);
        Palm().ShowProgress("Installing book.pdb to /Palm/Launcher");
        if (fail) {
            throw ConduitError("x");
        }
    };
    world.ClearJournal();
    EXPECT_EQ(OpenConduit(&RecordProgress, &props), 0);
    EXPECT_EQ(shownTexts, std::vector<std::string>{"Installing book.pdb to /Palm/Launcher"});
    // The host sees the text first, then HotSync Manager gets its time slice.
    EXPECT_EQ(journalLengthAtCallback, 0u);
    ASSERT_EQ(world.CallNames(), std::vector<std::string>{"SyncYieldCycles"});
    EXPECT_EQ(world.Calls("SyncYieldCycles")[0].args, std::vector<std::string>{"1"});

    // Afterwards the text is only remembered.
    EXPECT_EQ(Palm().ProgressCallback(), nullptr);
    Palm().ShowProgress("later");
    EXPECT_EQ(Palm().ProgressText(), "later");
    EXPECT_EQ(shownTexts.size(), 1u);
    // Still one call: outside a run ShowProgress gives no time slice either.
    EXPECT_EQ(world.CallNames().size(), 1u);

    // Forgotten also when the handler fails.
    fail = true;
    EXPECT_EQ(OpenConduit(&RecordProgress, &props), -1);
    EXPECT_EQ(Palm().ProgressCallback(), nullptr);
    // The text was shown before the handler threw, so the failing run adds one to the count.
    EXPECT_EQ(shownTexts.size(), 2u);

    // Without a callback a run only remembers its texts.
    fail = false;
    world.ClearJournal();
    Palm().OnExecConduit = [&](TpfgSyncProperties&) { Palm().ShowProgress("quiet"); };
    EXPECT_EQ(OpenConduit(nullptr, &props), 0);
    EXPECT_EQ(Palm().ProgressText(), "quiet");
    EXPECT_EQ(shownTexts.size(), 2u);
    // Without a callback the time slice is left out as well, not only the display.
    EXPECT_TRUE(world.CallNames().empty());
}

// The activity number passes through unchanged, while the flag becomes 0 for false and -1 for
// true. The journal is not cleared first, so finding just three calls also shows that start-up
// made no journalled one.
TEST_F(StartedConduit, AddLogEntryWritesOneHotSyncLogLine) {
    Palm().AddLogEntry("book.pdb installed to /Palm/Launcher", -1, false);
    Palm().AddLogEntry("Slatefeed found no VFS volume. Did you configure the Conduit?", 22, false);
    Palm().AddLogEntry("flagged", 5, true);
    const auto lines = world.LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].activity, -1);
    EXPECT_EQ(lines[0].flag, 0);
    EXPECT_EQ(lines[0].text, "book.pdb installed to /Palm/Launcher");
    EXPECT_EQ(lines[1].activity, 22);
    EXPECT_EQ(lines[2].flag, -1);
    EXPECT_EQ(world.CallNames(), std::vector<std::string>(3, "LogAddEntry"));
}

// The folder is read from the registry on first use and then remembered, so removing the key has
// no effect until ForgetHotSyncPath. An empty answer is remembered too: the new value set below is
// seen only after another forget. The answer is the program's path up to and including its last
// backslash, and a bare "HotSync.exe" gives an empty one.
TEST_F(StartedConduit, HotSyncPathIsReadOnceAndKeptUntilForgotten) {
    EXPECT_EQ(Palm().GetHotSyncPath(), palmsim::SimFolder() + "\\");
    palmsim::RemoveHotSyncPathKey();
    EXPECT_EQ(Palm().GetHotSyncPath(), palmsim::SimFolder() + "\\");
    ForgetHotSyncPath();
    EXPECT_EQ(Palm().GetHotSyncPath(), "");
    SetHotSyncPathValue("C:\\Program Files\\Palm\\HotSync.exe");
    EXPECT_EQ(Palm().GetHotSyncPath(), "");
    ForgetHotSyncPath();
    EXPECT_EQ(Palm().GetHotSyncPath(), "C:\\Program Files\\Palm\\");
    SetHotSyncPathValue("HotSync.exe");
    ForgetHotSyncPath();
    EXPECT_EQ(Palm().GetHotSyncPath(), "");
}

// Shut-down forgets the HotSync folder too, so the next load reads the registry again.
TEST_F(StartedConduit, ShutDownForgetsTheHotSyncFolder) {
    // Fills the memory first; otherwise the later check would pass even if shut-down forgot
    // nothing.
    EXPECT_EQ(HotSyncPath(), palmsim::SimFolder() + "\\");
    ShutDownConduit(false);
    SetHotSyncPathValue("C:\\Elsewhere\\HotSync.exe");
    // Asked through the free function, because the component went away with the data module.
    EXPECT_EQ(HotSyncPath(), "C:\\Elsewhere\\");
    // Drops the folder just remembered and points the registry back at the simulation before
    // starting again, so that TearDown finds a started conduit as after other tests.
    ForgetHotSyncPath();
    palmsim::PointHotSyncPathAtSim();
    ASSERT_TRUE(StartUpConduit(GetModuleHandleA(nullptr)));
}

} // namespace
