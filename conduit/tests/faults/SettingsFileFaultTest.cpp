// The settings file in trouble: a write refused at the dialog's OK, a user folder missing or not a
// folder, a settings file locked by another program; and files with garbage lines, duplicate
// sections and values of 2,047 and 5,000 characters, through a HotSync and through the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "FaultScenario.h"

namespace {

using Lines = std::vector<std::string>;
using formdriver::DialogDriver;

enum class Trouble {
    ReadOnlyFile,
    HeldOpenForReading, // another program reads it and lets nobody write
    LockedExclusively,  // another program holds it and lets nobody in
    SettingsPathIsAFolder,
    UserFolderMissing,
    UserFolderIsAFile,
};

const char* Name(Trouble trouble) {
    const char* const names[] = {"ReadOnlyFile",      "HeldOpenForReading",
                                 "LockedExclusively", "SettingsPathIsAFolder",
                                 "UserFolderMissing", "UserFolderIsAFile"};
    return names[static_cast<int>(trouble)];
}

// Whether this system refuses to write a read-only file. Wine run as root writes it all the same
// (the file is rewritten in place, and root passes the permission bits), and so it does when the
// file's folder is made unwritable too; the locks and the folder in the file's place refuse
// writes for root as well.
bool ReadOnlyFilesAreRefused(const std::string& folder) {
    const std::string probe = folder + "\\read-only-probe.ini";
    WriteBytes(probe, "[Probe]\r\n");
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    const bool refused = !WritePrivateProfileStringA("Probe", "Key", "1", probe.c_str());
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(probe.c_str());
    return refused;
}

class UnusableSettings : public FaultScenario, public testing::WithParamInterface<Trouble> {
protected:
    void TearDown() override {
        Release();
        SetFileAttributesA(SettingsPath(kSmith).c_str(), FILE_ATTRIBUTE_NORMAL);
        FaultScenario::TearDown();
    }

    // The part of the trouble that changes the desktop, before the row's snapshot.
    void Prepare(Trouble trouble) {
        readOnlyRefused = ReadOnlyFilesAreRefused(world.Folder());
        const std::filesystem::path user(world.UserFolder(kSmith));
        switch (trouble) {
        case Trouble::ReadOnlyFile:
            if (!readOnlyRefused) {
                std::cout << "[ note     ] read-only files are written all the same here (root "
                             "under Wine): the row checks a successful OK\n";
            }
            SetFileAttributesA(SettingsPath(kSmith).c_str(), FILE_ATTRIBUTE_READONLY);
            break;
        case Trouble::SettingsPathIsAFolder:
            DeleteFileA(SettingsPath(kSmith).c_str());
            CreateDirectoryA(SettingsPath(kSmith).c_str(), nullptr);
            WriteBytes(SettingsPath(kSmith) + "\\inside.txt", "a file in the folder");
            break;
        case Trouble::UserFolderMissing:
            std::filesystem::remove_all(user);
            break;
        case Trouble::UserFolderIsAFile:
            std::filesystem::remove_all(user);
            WriteBytes(user.string(), "a file where the user's folder should be");
            break;
        default:
            break;
        }
    }

    // The part held by another program while the operation runs.
    void Lock(Trouble trouble) {
        if (trouble == Trouble::HeldOpenForReading || trouble == Trouble::LockedExclusively) {
            holder = CreateFileA(SettingsPath(kSmith).c_str(), GENERIC_READ,
                                 trouble == Trouble::HeldOpenForReading ? FILE_SHARE_READ : 0,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        ASSERT_TRUE((holder != INVALID_HANDLE_VALUE) == (trouble == Trouble::HeldOpenForReading ||
                                                         trouble == Trouble::LockedExclusively));
    }
    void Release() {
        if (holder != INVALID_HANDLE_VALUE) {
            CloseHandle(holder);
        }
        holder = INVALID_HANDLE_VALUE;
    }

    HANDLE holder = INVALID_HANDLE_VALUE;
    bool readOnlyRefused = false;
};

TEST_P(UnusableSettings, OkAnswersMinusOneAndLeavesTheFile) {
    const Trouble trouble = GetParam();
    Prepare(trouble);
    const std::string before = ReadBytes(SettingsPath(kSmith)).value_or("<none>");
    BeginScenario();
    Lock(trouble);

    const Configured outcome = Configure(kSmith, [](DialogDriver& dialog) {
        EXPECT_TRUE(dialog.Type(SetupControl::cbDestination, "/Palm/new"));
        dialog.Click(SetupControl::bOK);
    });
    Release();
    SetFileAttributesA(SettingsPath(kSmith).c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_TRUE(outcome.shown);
    const bool written = trouble == Trouble::ReadOnlyFile && !readOnlyRefused;
    if (written) {
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(Setting(kSmith, "Directory"), "/Palm/new");
    } else {
        EXPECT_EQ(outcome.result, -1);
        EXPECT_TRUE(outcome.untouched);
        EXPECT_EQ(ReadBytes(SettingsPath(kSmith)).value_or("<none>"), before);
    }
    // Only the conduit folder's own level is ever made.
    if (trouble == Trouble::UserFolderMissing) {
        EXPECT_EQ(GetFileAttributesA(world.UserFolder(kSmith).c_str()), INVALID_FILE_ATTRIBUTES);
    }
    ExpectNothingLost({.setupRewritten = {kSmith}});
}

TEST_P(UnusableSettings, SyncEndsAsTheContractSaysAndLosesNothing) {
    const Trouble trouble = GetParam();
    Prepare(trouble);
    BeginScenario();
    Lock(trouble);

    EXPECT_EQ(Sync(), 0);
    Release();
    const std::string notFound =
        ConduitFolder(kSmith) + "\\Slatefeed.ini not found. Did you configure the Conduit?";
    const Lines installed = {"book.pdb installed to /Palm/Launcher",
                             "notes.pdb installed to /Palm/Launcher",
                             "Error installing missing.pdb: 10760"};
    switch (trouble) {
    case Trouble::ReadOnlyFile:
        EXPECT_EQ(LogTexts(), installed);
        EXPECT_EQ(Queue().size(), readOnlyRefused ? 3u : 1u);
        break;
    case Trouble::HeldOpenForReading:
        // The files are copied, the entries cannot be deleted: the next run copies them again.
        EXPECT_EQ(LogTexts(), installed);
        EXPECT_EQ(Queue().size(), 3u);
        world.ClearJournal();
        world.ClearLog();
        EXPECT_EQ(Sync(), 0);
        EXPECT_EQ(LogTexts(), installed);
        EXPECT_EQ(SourcesPut().size(), 3u);
        EXPECT_EQ(Queue().size(), 1u);
        break;
    case Trouble::LockedExclusively:
        // Nothing can be read: the defaults, media type 0, match no volume.
        EXPECT_EQ(LogTexts(),
                  Lines{"Slatefeed found no VFS volume. Did you configure the Conduit?"});
        EXPECT_EQ(Queue().size(), 3u);
        break;
    default:
        EXPECT_EQ(LogTexts(), Lines{notFound});
        EXPECT_TRUE(SourcesPut().empty());
        break;
    }
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(Troubles, UnusableSettings,
                         testing::Values(Trouble::ReadOnlyFile, Trouble::HeldOpenForReading,
                                         Trouble::LockedExclusively, Trouble::SettingsPathIsAFolder,
                                         Trouble::UserFolderMissing, Trouble::UserFolderIsAFile),
                         [](const testing::TestParamInfo<Trouble>& info) {
                             return std::string(Name(info.param));
                         });

// A settings file with unusual content. "{desktop}" stands for the desktop folder, "{2047}" and
// "{5000}" for texts that make the value that long.
struct ContentRow {
    const char* name;
    std::string text;
    std::vector<Lines> leftAfterEachRun; // the queue keys that stay, after each HotSync
    std::string shownDirectory;          // what the dialog shows ("{2047}": a long text)
    std::string writtenDirectory;        // what OK writes
};

void PrintTo(const ContentRow& row, std::ostream* out) {
    *out << row.name;
}

const std::string kSetup = "[Setup]\r\nDirectory=/Palm/Launcher\r\nMediaType=1935960423\r\n"
                           "Conduit_Enabled=1\r\n";
const std::string kLongDirectory2047 = "/Palm/" + std::string(2047 - 6, 'd');
const std::string kLongDirectory5000 = "/Palm/" + std::string(5000 - 6, 'e');

class SettingsContent : public FaultScenario, public testing::WithParamInterface<ContentRow> {
protected:
    // The row's text with its placeholders filled in; a value ending in "{2047}" or "{5000}" is
    // made that long.
    std::string Expand(std::string text) const {
        for (size_t at; (at = text.find("{desktop}")) != std::string::npos;) {
            text.replace(at, 9, DesktopFolder());
        }
        for (const auto& [token, length] : {std::pair{"{2047}", 2047}, std::pair{"{5000}", 5000}}) {
            for (size_t at; (at = text.find(token)) != std::string::npos;) {
                const size_t start = text.rfind('=', at) + 1;
                text.replace(at, 6, std::string(length - (at - start), 'x'));
            }
        }
        return text;
    }
    void WriteRow() {
        const ContentRow& row = GetParam();
        for (const char* name : {"book.pdb", "notes.pdb", "lower.pdb", "commented.pdb", "other.pdb",
                                 "second.pdb", "third.pdb"}) {
            Source(name);
        }
        WriteSettings(kSmith, Expand(row.text));
    }
};

TEST_P(SettingsContent, HotSyncsInstallWhatTheProfileFunctionsSeeAndLoseNothing) {
    const ContentRow& row = GetParam();
    WriteRow();
    BeginScenario();
    for (const Lines& left : row.leftAfterEachRun) {
        world.ClearLog();
        EXPECT_EQ(Sync(), 0);
        Lines keys;
        for (const std::string& entry : Queue()) {
            keys.push_back(entry.substr(0, entry.find('=')));
        }
        EXPECT_EQ(keys, left);
        ExpectNothingLost();
    }
}

TEST_P(SettingsContent, OkWritesTheSetupKeysAndKeepsTheRest) {
    const ContentRow& row = GetParam();
    WriteRow();
    const std::string shown = Expand("=" + row.shownDirectory).substr(1);
    const std::string written = Expand("=" + row.writtenDirectory).substr(1);
    BeginScenario();
    const Configured outcome = Configure(kSmith, [&](DialogDriver& dialog) {
        // Read whole: the driver's view holds only the first 1,023 characters.
        const HWND box = dialog.Control(SetupControl::cbDestination);
        std::string text(size_t(GetWindowTextLengthA(box)) + 1, '\0');
        text.resize(size_t(GetWindowTextA(box, text.data(), int(text.size()))));
        EXPECT_EQ(text.size(), shown.size());
        EXPECT_EQ(text, shown);
        dialog.Click(SetupControl::bOK);
    });
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.action, 3);
    const std::string file = SettingsText(kSmith);
    EXPECT_NE(file.find("\r\nDirectory=" + written + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nMediaType=1935960423\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nConduit_Enabled=1\r\n"), std::string::npos);
    ExpectNothingLost({.setupRewritten = {kSmith}});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsContent,
    testing::Values(
        // Lines that are neither sections nor "key=value", keys without values, spaces, a
        // comment that names a file, 8-bit bytes, a section of another name. Only what the
        // profile functions list as keys of [InstallToSlot] is tried.
        ContentRow{"GarbageLines",
                   "junk before any section\r\n; a comment\r\n# a hash line\r\n[Setup]\r\n"
                   "  Directory = /Palm/Launcher  \r\nMediaType=1935960423\r\n"
                   "Conduit_Enabled=yes\r\na line without equals\r\n=a value without a key\r\n"
                   "\x01\xff bytes=\xfe\r\n\r\n\t\r\n[InstallToSlot]\r\nDB1={desktop}\\book.pdb\r\n"
                   "DB5\r\nDB6=\r\nDB7 = {desktop}\\notes.pdb \r\n;DB8={desktop}\\commented.pdb\r\n"
                   "db9={desktop}\\lower.pdb\r\n[ Other ]\r\nDB10={desktop}\\other.pdb\r\n"
                   "last line without a line end",
                   {{"DB6"}},
                   "/Palm/Launcher",
                   "/Palm/Launcher"},
        // The profile functions see the first section of a name and the first key of a name:
        // the second DB1 waits for the next run, the second [InstallToSlot] for ever (it stays in
        // the file), and the second [Setup] changes nothing.
        ContentRow{"DuplicateSectionsAndKeys",
                   kSetup + "[InstallToSlot]\r\nDB1={desktop}\\book.pdb\r\n"
                            "DB2={desktop}\\notes.pdb\r\nDB1={desktop}\\second.pdb\r\n"
                            "[Setup]\r\nConduit_Enabled=0\r\nDirectory=/Palm/Elsewhere\r\n"
                            "[InstallToSlot]\r\nDB3={desktop}\\third.pdb\r\n",
                   {{"DB1", "DB3"}, {"DB3"}},
                   "/Palm/Launcher",
                   "/Palm/Launcher"},
        // Queued paths of 2,047 and 5,000 characters name no file; they stay whole while the
        // file is rewritten around them.
        ContentRow{"LongQueueValues",
                   kSetup + "[InstallToSlot]\r\nDB1={desktop}\\{2047}\r\nDB2={desktop}\\{5000}\r\n"
                            "DB3={desktop}\\notes.pdb\r\n",
                   {{"DB1", "DB2"}},
                   "/Palm/Launcher",
                   "/Palm/Launcher"},
        // A card directory of 2,047 characters is read whole, shown whole and written back.
        ContentRow{"Directory2047",
                   "[Setup]\r\nDirectory=" + kLongDirectory2047 +
                       "\r\nMediaType=1935960423\r\nConduit_Enabled=1\r\n[InstallToSlot]\r\n"
                       "DB1={desktop}\\book.pdb\r\nDB2={desktop}\\notes.pdb\r\n",
                   {{"DB1", "DB2"}},
                   kLongDirectory2047,
                   kLongDirectory2047},
        // One of 5,000 is read cut to its first 2,047 characters, and OK writes what it showed.
        ContentRow{"Directory5000",
                   "[Setup]\r\nDirectory=" + kLongDirectory5000 +
                       "\r\nMediaType=1935960423\r\nConduit_Enabled=1\r\n[InstallToSlot]\r\n"
                       "DB1={desktop}\\book.pdb\r\nDB2={desktop}\\notes.pdb\r\n",
                   {{"DB1", "DB2"}},
                   kLongDirectory5000.substr(0, 2047),
                   kLongDirectory5000.substr(0, 2047)}),
    [](const testing::TestParamInfo<ContentRow>& info) { return std::string(info.param.name); });

} // namespace
