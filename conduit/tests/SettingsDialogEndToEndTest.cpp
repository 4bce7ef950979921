// The settings dialog end to end: the real Slatefeed.dll configured through CfgConduit and
// ConfigureConduit as HotSync Manager calls them, the dialog driven from a watcher thread as a
// person would, then the user's settings file and the host's record checked.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>
#include <windows.h>

#include "ConduitLibrary.h"
#include "FormDriver.h"
#include "SimulatedDesktop.h"
#include "TempFolder.h"
#include "dialog/SetupControlIds.h"

using formdriver::DialogDriver;
using formdriver::DialogWatcher;

namespace {

// The fixture gives the user and both card slots this one ID, and the CfgConduit record passes it
// on, so the dialog opened that way has two slots to list.
constexpr uint32_t kUser = 1001;
// Media types as the settings file holds them, signed.
constexpr int32_t kSdig = static_cast<int32_t>(palmsim::FourCC("sdig"));
constexpr int32_t kMmcd = static_cast<int32_t>(palmsim::FourCC("mmcd"));
constexpr int32_t kMstk = static_cast<int32_t>(palmsim::FourCC("mstk"));

// What the host's record holds before a configuration: no action chosen, scope "next HotSync".
constexpr int32_t kInitialAction = 0;
// A saved configuration answers scope 1 and action 3 or 6, so starting from 2 and 0 makes each of
// those writes visible in the record.
constexpr int32_t kInitialScope = 2;
// ConfigureConduit's preference starts with another action, so that its copy-back shows.
constexpr int32_t kInitialPreferenceAction = 2;

// These four controls are expected to change state together whenever the install box is toggled.
constexpr SetupControl kCardAndDirectory[] = {SetupControl::lCard, SetupControl::cbCard,
                                              SetupControl::lDestination,
                                              SetupControl::cbDestination};

// The two ways HotSync Manager opens the dialog. ConfigureConduit's record carries no user ID, so
// the slot list it shows is the unknown user 0's: empty.
enum class Entry { CfgConduit, ConfigureConduit };

// The result also becomes part of generated test names, where GoogleTest accepts just letters,
// digits and underscores.
const char* Name(Entry entry) {
    return entry == Entry::CfgConduit ? "CfgConduit" : "ConfigureConduit";
}

// Configure copies these values out after the export returns, because the record or preference
// itself is a local that is gone by the time a test checks the answer.
struct Outcome {
    int32_t result = 0;
    bool shown = false;
    int32_t action = 0;     // NewAction, or the preference's SyncAction
    int32_t scope = 0;      // ActionScope of the record or the preference
    bool untouched = false; // the whole record or preference as the host passed it
};

// Serves both to seed a file and as the exact text expected after OK, so key order and line ends
// count as well as values. SettingsText("/Palm/Launcher", 0, "1") yields the section line followed
// by Directory=/Palm/Launcher, MediaType=0 and Conduit_Enabled=1, each ended by CR LF.
std::string SettingsText(const std::string& directory, int32_t mediaType, const char* enabled) {
    return "[Setup]\r\nDirectory=" + directory + "\r\nMediaType=" + std::to_string(mediaType) +
           "\r\nConduit_Enabled=" + enabled + "\r\n";
}

// EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each control
// in the wrong state, identified by its control ID.
void ExpectCardAndDirectoryEnabled(const DialogDriver& dialog, bool enabled) {
    for (SetupControl control : kCardAndDirectory) {
        EXPECT_EQ(dialog.View(control).enabled, enabled) << ControlId(control);
    }
}

// Tests describe the desktop in world, put a settings file in place or remove it, then call
// Configure, which opens the dialog and returns what the host would see. A test that alters world
// afterwards has to call SaveWorld(), and has to reload the library too if the change concerns its
// start-up.
class SettingsDialogEndToEnd : public SimulatedDesktopTest {
protected:
    // The desktop is described before the base class sets it up, and the conduit is loaded last,
    // so that it starts in a finished desktop.
    void SetUp() override {
        world.users.push_back({.name = "John Smith", .id = kUser, .directory = "SmithJ"});
        // Slot order matters to the tests: a saved mmcd type is expected to select index 0 and a
        // saved sdig type index 1.
        world.slots = {{.userId = kUser,
                        .ref = 1,
                        .mediaType = palmsim::FourCC("mmcd"),
                        .displayName = "MMC slot"},
                       {.userId = kUser,
                        .ref = 2,
                        .mediaType = palmsim::FourCC("sdig"),
                        .displayName = "SD slot"}};
        SimulatedDesktopTest::SetUp();
        LoadConduit();
    }
    // The library goes first, while the simulated desktop it was loaded into still stands.
    void TearDown() override {
        library.reset();
        SimulatedDesktopTest::TearDown();
    }

    // Resetting first destroys the old library before the new one is constructed; plain assignment
    // would build the new one while the old one still existed. A failed ASSERT_TRUE returns from
    // this helper alone, but when it happens during SetUp GoogleTest does not run the test body.
    void LoadConduit() {
        library.reset();
        library = std::make_unique<ConduitLibrary>();
        ASSERT_TRUE(library->Loaded());
    }

    // The three paths build on one another and are worked out from world on each call; the
    // settings file ends up at Slatefeed\Slatefeed.ini below the user's folder.
    std::string UserFolder() const { return world.UserFolder(kUser); }
    std::string ConduitFolder() const { return UserFolder() + "\\Slatefeed"; }
    std::string SettingsPath() const { return ConduitFolder() + "\\Slatefeed.ini"; }

    // A settings file as an earlier OK left it.
    void WriteSettings(const std::string& directory, int32_t mediaType, bool enabled) {
        // The result is ignored because tests call this repeatedly and the folder usually exists
        // from the pass before.
        CreateDirectoryA(ConduitFolder().c_str(), nullptr);
        WriteTextFile(SettingsPath(), SettingsText(directory, mediaType, enabled ? "1" : "0"));
    }
    // The file has to go first, since RemoveDirectoryA removes empty folders only. Neither result
    // is checked: on a first pass there is nothing to remove.
    void RemoveSettings() {
        DeleteFileA(SettingsPath().c_str());
        RemoveDirectoryA(ConduitFolder().c_str());
    }
    // An absent key or file comes back as "<missing>", which cannot be mistaken for a number.
    // Values longer than 511 characters would be cut to fit the buffer.
    std::string Setting(const char* key) const {
        char value[512] = {};
        GetPrivateProfileStringA("Setup", key, "<missing>", value, sizeof value,
                                 SettingsPath().c_str());
        return value;
    }

    // Opens the dialog through the export and runs the script against it while it is shown.
    Outcome Configure(Entry entry, std::function<void(DialogDriver&)> script) {
        // The watcher has to exist before the export is called: the call does not return until the
        // dialog is closed, so the script must run on the other thread meanwhile.
        DialogWatcher watcher(std::move(script), kSetupDialogCaption);
        Outcome outcome;
        if (entry == Entry::CfgConduit) {
            TpfgCfgConduitInfo info;
            // Zeroing the whole structure gives known contents to the fields not set below and to
            // the unused ends of the character arrays, all of which take part in the later byte
            // comparison.
            std::memset(&info, 0, sizeof info);
            info.StructVersion = 1;
            info.StructSize = sizeof info;
            // The characters read backwards in the constant because the lowest byte, 0x5A or 'Z',
            // comes first in little-endian memory.
            info.Creator = 0x64666C5A; // "Zlfd"
            info.UserId = kUser;
            std::strcpy(info.UserName, "John Smith");
            std::strcpy(info.Path, UserFolder().c_str());
            info.NewAction = kInitialAction;
            info.ActionScope = kInitialScope;
            // The snapshot belongs after the last field is filled in and before the call; a field
            // set later would make untouched false whatever the conduit did.
            const TpfgCfgConduitInfo before = info;
            uint32_t size = sizeof info;
            outcome.result = library->CfgConduit()(0, &info, &size);
            outcome.action = info.NewAction;
            outcome.scope = info.ActionScope;
            // Comparing all bytes also catches a change to a field that Outcome does not carry,
            // such as the path or user name.
            outcome.untouched = std::memcmp(&info, &before, sizeof info) == 0;
        } else {
            HostSyncPreference pref;
            std::memset(&pref, 0, sizeof pref);
            std::strcpy(pref.Path, UserFolder().c_str());
            pref.SyncAction = kInitialPreferenceAction;
            pref.ActionScope = kInitialScope;
            const HostSyncPreference before = pref;
            outcome.result = library->ConfigureConduit()(&pref);
            outcome.action = pref.SyncAction;
            outcome.scope = pref.ActionScope;
            // A cancelled dialog turns the action from 2 into 0, so this is false after Cancel
            // here, whereas for CfgConduit it stays true.
            outcome.untouched = std::memcmp(&pref, &before, sizeof pref) == 0;
        }
        // The watcher is finished before it is asked for its findings, and before the caller's
        // variables, which scripts capture by reference, can go out of scope.
        watcher.Finish();
        outcome.shown = watcher.Found();
        EXPECT_FALSE(watcher.LeftOpen()) << "the script did not close the dialog";
        EXPECT_FALSE(watcher.ScriptFailed());
        return outcome;
    }

    // Owned by the fixture and replaced by LoadConduit(); Configure calls through it without a
    // check, so it must be loaded by then.
    std::unique_ptr<ConduitLibrary> library;
};

TEST_F(SettingsDialogEndToEnd, FirstConfigurationCreatesTheFolderAndWritesTheThreeKeys) {
    for (Entry entry : {Entry::CfgConduit, Entry::ConfigureConduit}) {
        SCOPED_TRACE(Name(entry));
        // The pass for the first entry point leaves a saved file behind. Without this removal the
        // second pass would be a later configuration, with Cancel enabled.
        RemoveSettings();
        ASSERT_EQ(GetFileAttributesA(ConduitFolder().c_str()), INVALID_FILE_ATTRIBUTES);
        // With slots, the first one is preselected although no type was saved, so OK writes kMmcd.
        // With an empty list nothing is selected and MediaType is written as 0.
        const bool withSlots = entry == Entry::CfgConduit;

        const Outcome outcome = Configure(entry, [&](DialogDriver& dialog) {
            EXPECT_EQ(dialog.View(SetupControl::cbDestination).text, "/Palm/Launcher");
            EXPECT_TRUE(dialog.View(SetupControl::cbInstall).checked);
            ExpectCardAndDirectoryEnabled(dialog, true);
            const auto card = dialog.View(SetupControl::cbCard);
            if (withSlots) {
                EXPECT_EQ(card.items, (std::vector<std::string>{"MMC slot", "SD slot"}));
                EXPECT_EQ(card.selection, 0);
            } else {
                EXPECT_TRUE(card.items.empty());
                EXPECT_EQ(card.selection, -1);
            }
            // Nothing to go back to yet: Cancel and Escape do nothing; Enter is OK.
            EXPECT_FALSE(dialog.View(SetupControl::bCancel).enabled);
            EXPECT_FALSE(dialog.Click(SetupControl::bCancel));
            EXPECT_TRUE(dialog.PressKey(VK_ESCAPE));
            // Shows that Escape left the dialog up; the Enter that follows is what closes it and
            // saves.
            EXPECT_TRUE(dialog.IsOpen());
            dialog.PressKey(VK_RETURN);
        });

        EXPECT_TRUE(outcome.shown);
        EXPECT_EQ(outcome.result, 0);
        // Action 3 answers an OK with the install box checked; the same OK with it unchecked
        // answers 6.
        EXPECT_EQ(outcome.action, 3);
        EXPECT_EQ(outcome.scope, 1);
        // Comparing the whole file also rules out extra keys or another key order.
        EXPECT_EQ(ReadTextFile(SettingsPath()),
                  SettingsText("/Palm/Launcher", withSlots ? kMmcd : 0, "1"));
    }
}

TEST_F(SettingsDialogEndToEnd, UncheckingInstallDisablesCardAndDirectoryAndAnswersDoNothing) {
    for (Entry entry : {Entry::CfgConduit, Entry::ConfigureConduit}) {
        SCOPED_TRACE(Name(entry));
        // Rewritten on each pass because the previous one ended by saving Conduit_Enabled=0, and
        // the script counts on starting with the box checked.
        WriteSettings("/Palm/eBooks", kSdig, true);
        const Outcome outcome = Configure(entry, [&](DialogDriver& dialog) {
            EXPECT_TRUE(dialog.View(SetupControl::bCancel).enabled);
            ExpectCardAndDirectoryEnabled(dialog, true);
            // A failed ASSERT inside a script ends the script, not the test. The OK click is then
            // not reached, and Configure still makes its own checks on the watcher.
            ASSERT_TRUE(dialog.Click(SetupControl::cbInstall));
            EXPECT_FALSE(dialog.View(SetupControl::cbInstall).checked);
            ExpectCardAndDirectoryEnabled(dialog, false);
            // Disabled controls keep what they show.
            EXPECT_EQ(dialog.View(SetupControl::cbDestination).text, "/Palm/eBooks");
            // The saved sdig type matches the second slot, index 1; the empty list of
            // ConfigureConduit has no selection.
            EXPECT_EQ(dialog.View(SetupControl::cbCard).selection,
                      entry == Entry::CfgConduit ? 1 : -1);
            EXPECT_FALSE(dialog.Type(SetupControl::cbDestination, "/ignored"));
            // The first click disabled the controls, this one enables them again and the next
            // disables them, so both directions are checked and the box ends unchecked for OK.
            ASSERT_TRUE(dialog.Click(SetupControl::cbInstall));
            ExpectCardAndDirectoryEnabled(dialog, true);
            ASSERT_TRUE(dialog.Click(SetupControl::cbInstall));
            ExpectCardAndDirectoryEnabled(dialog, false);
            dialog.Click(SetupControl::bOK);
        });
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.action, 6);
        EXPECT_EQ(outcome.scope, 1);
        // The card and directory are written although a disabled conduit ignores them.
        EXPECT_EQ(ReadTextFile(SettingsPath()), SettingsText("/Palm/eBooks", kSdig, "0"));
    }
}

TEST_F(SettingsDialogEndToEnd, CancelOnALaterConfigurationLeavesFileAndRecord) {
    enum class Way { CancelButton, Escape, CloseBox };
    struct Case {
        Entry entry;
        Way way;
    };
    // Written once for all six passes, so each showing also depends on the earlier cancels having
    // left the file alone.
    const std::string saved = SettingsText("/Palm/Programs/Plucker", kMmcd, "1");
    CreateDirectoryA(ConduitFolder().c_str(), nullptr);
    WriteTextFile(SettingsPath(), saved);

    // All in one load of the library: every showing fills the same dialog afresh.
    for (const Case c :
         {Case{Entry::CfgConduit, Way::CancelButton}, Case{Entry::CfgConduit, Way::Escape},
          Case{Entry::CfgConduit, Way::CloseBox}, Case{Entry::ConfigureConduit, Way::CancelButton},
          Case{Entry::ConfigureConduit, Way::Escape},
          Case{Entry::ConfigureConduit, Way::CloseBox}}) {
        SCOPED_TRACE(std::string(Name(c.entry)) + " way " + std::to_string(int(c.way)));
        const Outcome outcome = Configure(c.entry, [&](DialogDriver& dialog) {
            EXPECT_EQ(dialog.View(SetupControl::cbDestination).text, "/Palm/Programs/Plucker");
            const auto card = dialog.View(SetupControl::cbCard);
            if (c.entry == Entry::CfgConduit) {
                EXPECT_EQ(card.items, (std::vector<std::string>{"MMC slot", "SD slot"}));
                EXPECT_EQ(card.selection, 0);
                EXPECT_TRUE(dialog.Pick(SetupControl::cbCard, 1));
            }
            // Directory, install box and, where there are slots, the card are all changed before
            // leaving, so a cancel that saved anything would alter the file.
            EXPECT_TRUE(dialog.Type(SetupControl::cbDestination, "/elsewhere"));
            EXPECT_TRUE(dialog.Click(SetupControl::cbInstall));
            switch (c.way) {
            case Way::CancelButton:
                EXPECT_TRUE(dialog.Click(SetupControl::bCancel));
                break;
            case Way::Escape:
                dialog.PressKey(VK_ESCAPE);
                break;
            case Way::CloseBox:
                dialog.PressCloseBox();
                break;
            }
        });
        EXPECT_TRUE(outcome.shown);
        // Cancel returns 0 just as a successful OK does; the host tells them apart by the action,
        // which is 0 here and 3 or 6 after OK.
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(ReadTextFile(SettingsPath()), saved);
        if (c.entry == Entry::CfgConduit) {
            EXPECT_TRUE(outcome.untouched);
        } else {
            // ConfigureConduit copies the unanswered action 0 back and keeps the scope.
            EXPECT_EQ(outcome.action, 0);
            EXPECT_EQ(outcome.scope, kInitialScope);
        }
    }
}

TEST_F(SettingsDialogEndToEnd, CardChoiceAndTheMediaTypeWrittenOnOk) {
    // The slots, manager version and saved type set the scene, items and selection are expected
    // when the dialog opens, pick is the user's move, and written is the type expected in the file
    // after OK.
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, const char*>> slots; // media type, display name
        uint32_t expMgrVersion;
        int32_t saved;
        std::vector<std::string> items;
        // An index into items, or -1 for no selection. A saved type without a matching slot gives
        // -1, unlike a first configuration, which preselects index 0.
        int selection;
        std::optional<int> pick;
        int32_t written;
    };
    // In the first case the saved kSdig matches indexes 1 and 2 and the later one is selected. The
    // second case starts the same way, but picking index 0 makes OK write kMmcd.
    const Case cases[] = {
        {"the last of several matches",
         {{kMmcd, "MMC"}, {kSdig, "SD 1"}, {kSdig, "SD 2"}},
         1,
         kSdig,
         {"MMC", "SD 1", "SD 2"},
         2,
         std::nullopt,
         kSdig},
        {"another slot picked",
         {{kMmcd, "MMC"}, {kSdig, "SD 1"}, {kSdig, "SD 2"}},
         1,
         kSdig,
         {"MMC", "SD 1", "SD 2"},
         2,
         0,
         kMmcd},
        {"no slot of the saved type, none picked: the saved type stays",
         {{kMmcd, "MMC"}, {kSdig, "SD"}},
         1,
         kMstk,
         {"MMC", "SD"},
         -1,
         std::nullopt,
         kMstk},
        {"no expansion manager: empty list, the saved type stays",
         {{kSdig, "SD"}},
         0,
         kMmcd,
         {},
         -1,
         std::nullopt,
         kMmcd},
        {"no slots and no saved type", {}, 1, 0, {}, -1, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.users[0].expMgrVersion = c.expMgrVersion;
        world.slots.clear();
        uint32_t ref = 1;
        for (const auto& [type, name] : c.slots) {
            world.slots.push_back({.userId = kUser,
                                   .ref = ref++,
                                   .mediaType = static_cast<uint32_t>(type),
                                   .displayName = name});
        }
        // The library is not reloaded between cases, so each expected list relies on the slots
        // being read afresh for that showing.
        SaveWorld();
        WriteSettings("/Palm/Launcher", c.saved, true);

        const Outcome outcome = Configure(Entry::CfgConduit, [&](DialogDriver& dialog) {
            const auto card = dialog.View(SetupControl::cbCard);
            EXPECT_EQ(card.items, c.items);
            EXPECT_EQ(card.selection, c.selection);
            // Tests whether a pick is present, not its value: index 0 is a genuine choice and must
            // not be taken for "leave it alone".
            if (c.pick) {
                EXPECT_TRUE(dialog.Pick(SetupControl::cbCard, *c.pick));
            }
            dialog.Click(SetupControl::bOK);
        });
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.action, 3);
        EXPECT_EQ(Setting("MediaType"), std::to_string(c.written));
    }
}

TEST_F(SettingsDialogEndToEnd, DirectoryIsWrittenExactlyAsTypedOrPicked) {
    struct Case {
        const char* typed; // null: pick the suggestion
        int suggestion;
        const char* written;
    };
    // The suggestion index counts only when typed is null. Index 2, for instance, picks the third
    // suggestion, "/Palm/eBooks".
    for (const Case c :
         {Case{"", 0, ""}, Case{"not a card path", 0, "not a card path"},
          Case{"C:\\Docs\\", 0, "C:\\Docs\\"}, Case{"/Palm/My Books", 0, "/Palm/My Books"},
          Case{nullptr, 0, "/Palm/Programs/Plucker"}, Case{nullptr, 2, "/Palm/eBooks"}}) {
        SCOPED_TRACE(c.written);
        // No case expects "/Palm/Launcher", so a directory left unchanged by OK fails the check
        // below.
        WriteSettings("/Palm/Launcher", kSdig, true);
        const Outcome outcome = Configure(Entry::CfgConduit, [&](DialogDriver& dialog) {
            const auto destination = dialog.View(SetupControl::cbDestination);
            EXPECT_EQ(destination.items,
                      (std::vector<std::string>{"/Palm/Programs/Plucker", "/Palm/Launcher",
                                                "/Palm/eBooks"}));
            // The pointer is tested, not the text: the empty string is typed and clears the field.
            if (c.typed) {
                EXPECT_TRUE(dialog.Type(SetupControl::cbDestination, c.typed));
            } else {
                EXPECT_TRUE(dialog.Pick(SetupControl::cbDestination, c.suggestion));
            }
            dialog.Click(SetupControl::bOK);
        });
        EXPECT_EQ(outcome.result, 0);
        // Read back byte for byte, so that an empty value is told from a missing key.
        const std::string text = ReadTextFile(SettingsPath());
        // The line ends on both sides pin down the whole line. For the empty case the search is
        // for "Directory=" directly followed by CR LF, which a leftover "Directory=/Palm/Launcher"
        // does not match.
        EXPECT_NE(text.find(std::string("\r\nDirectory=") + c.written + "\r\n"), std::string::npos)
            << text;
    }
}

// Why the settings file cannot be written when the user presses OK.
enum class Refusal {
    ReadOnlyFile,
    HeldOpenByAnotherProgram, // open without write sharing
    UserFolderMissing,        // so the conduit folder cannot be made either
};

// Whether this system refuses writes to a read-only file; a process running as root under Wine
// writes it all the same.
bool ReadOnlyFilesAreRefused(const std::string& folder) {
    // The probe goes through the profile API on a throwaway file in the given folder, which must
    // already exist.
    const std::string probe = folder + "\\read-only-probe.ini";
    WriteTextFile(probe, "[Probe]\r\n");
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    const bool refused = !WritePrivateProfileStringA("Probe", "Key", "1", probe.c_str());
    // DeleteFileA refuses a read-only file, so the attribute is cleared before the probe is
    // deleted.
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(probe.c_str());
    return refused;
}

// Inherits the fixture's desktop and helpers and adds the pair of refusal and entry point as its
// parameter.
class FailedWrite : public SettingsDialogEndToEnd,
                    public testing::WithParamInterface<std::tuple<Refusal, Entry>> {};

TEST_P(FailedWrite, AnswersMinusOneAndLeavesFileAndRecord) {
    const auto [refusal, entry] = GetParam();
    std::string before;
    HANDLE holder = INVALID_HANDLE_VALUE;
    switch (refusal) {
    case Refusal::ReadOnlyFile:
        // Asked before anything is prepared, because where such writes succeed the refusal cannot
        // be produced and the test is skipped.
        if (!ReadOnlyFilesAreRefused(UserFolder())) {
            GTEST_SKIP() << "this system writes read-only files (root under Wine)";
        }
        WriteSettings("/Palm/Launcher", kSdig, true);
        ASSERT_TRUE(SetFileAttributesA(SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY));
        break;
    case Refusal::HeldOpenByAnotherProgram:
        WriteSettings("/Palm/Launcher", kSdig, true);
        // Sharing for reading keeps the file readable while the handle is open, so its text can
        // still be captured below; an attempt to open it for writing fails until the handle is
        // closed.
        holder = CreateFileA(SettingsPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        break;
    case Refusal::UserFolderMissing:
        // RemoveDirectoryA succeeds on an empty folder only, so this case must not create settings
        // first.
        ASSERT_TRUE(RemoveDirectoryA(UserFolder().c_str()));
        break;
    }
    if (refusal != Refusal::UserFolderMissing) {
        before = ReadTextFile(SettingsPath());
    }

    // The directory typed differs from the saved one, so a write that got through would show in
    // the file.
    const Outcome outcome = Configure(entry, [](DialogDriver& dialog) {
        dialog.Type(SetupControl::cbDestination, "/Palm/new");
        dialog.Click(SetupControl::bOK);
    });
    // The obstacles are removed only after the dialog has closed, and before the file is read
    // back.
    if (holder != INVALID_HANDLE_VALUE) {
        CloseHandle(holder);
    }
    // Without this the read-only file could not be deleted afterwards. Where the file does not
    // exist the call simply fails, and its result is ignored.
    SetFileAttributesA(SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.result, -1);
    // For ConfigureConduit this means the action is still 2: a failed save does not even copy back
    // the 0 that a cancel does.
    EXPECT_TRUE(outcome.untouched);
    if (refusal == Refusal::UserFolderMissing) {
        // Only the conduit folder's own level is ever created.
        EXPECT_EQ(GetFileAttributesA(UserFolder().c_str()), INVALID_FILE_ATTRIBUTES);
    } else {
        EXPECT_EQ(ReadTextFile(SettingsPath()), before);
    }
}

std::string FailedWriteName(const testing::TestParamInfo<FailedWrite::ParamType>& info) {
    // Indexed by the enumerator's value, so the order must follow Refusal. Value 1 with
    // ConfigureConduit gives "HeldOpen_ConfigureConduit".
    const char* const refusals[] = {"ReadOnlyFile", "HeldOpen", "UserFolderMissing"};
    return std::string(refusals[static_cast<int>(std::get<0>(info.param))]) + "_" +
           Name(std::get<1>(info.param));
}

// Three refusals by two entry points make six tests; the generators stand in the order of the
// tuple's members.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FailedWrite,
    testing::Combine(testing::Values(Refusal::ReadOnlyFile, Refusal::HeldOpenByAnotherProgram,
                                     Refusal::UserFolderMissing),
                     testing::Values(Entry::CfgConduit, Entry::ConfigureConduit)),
    FailedWriteName);

TEST_F(SettingsDialogEndToEnd, WithoutUserdataNoDialogIsShownAndTheAnswerIsMinusOne) {
    // The library loaded by SetUp has already started with userdata.dll present, so the change
    // must be saved and the conduit loaded anew to take effect.
    world.absentLibraries = {"userdata.dll"};
    SaveWorld();
    LoadConduit();
    ASSERT_EQ(library->Boxes().size(), 1u); // start-up names the missing library and goes on
    WriteSettings("/Palm/Launcher", kSdig, true);
    const std::string before = ReadTextFile(SettingsPath());

    for (Entry entry : {Entry::CfgConduit, Entry::ConfigureConduit}) {
        SCOPED_TRACE(Name(entry));
        // The script would press OK if a dialog did appear, so an unexpected showing would end in
        // a failed check instead of waiting for input.
        const Outcome outcome =
            Configure(entry, [](DialogDriver& dialog) { dialog.Click(SetupControl::bOK); });
        EXPECT_FALSE(outcome.shown);
        EXPECT_EQ(outcome.result, -1);
        // Both the result and the untouched record match those of a failed write; shown is what
        // differs.
        EXPECT_TRUE(outcome.untouched);
        EXPECT_EQ(ReadTextFile(SettingsPath()), before);
    }
}

} // namespace
