// The install queue: the card calls and texts for each queued file, which entries are tried in
// which order, and what stays queued.
#include <gtest/gtest.h>

#include "InstallRunFixture.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(InstallRun, CopiedFileCallsTextsAndDeletedEntry) {
    const std::string book = DesktopFile("book.pdb", "the book");
    WriteSettings(Settings({"DB1=" + book}));
    EXPECT_EQ(Sync(), 0);

    EXPECT_EQ(world.CallNames(),
              (Lines{"VFSVolumeEnumerate", "VFSVolumeEnumerate", "VFSVolumeInfo", "SyncYieldCycles",
                     "VFSDirCreate", "VFSFileDelete", "VFSFilePut", "LogAddEntry"}));
    EXPECT_EQ(progress, Lines{"Installing book.pdb to /Palm/Launcher"});
    EXPECT_EQ(CardCalls(),
              (Lines{"VFSVolumeInfo(1, &) -> 0", "VFSDirCreate(1, /Palm/Launcher) -> 0",
                     "VFSFileDelete(1, /Palm/Launcher/book.pdb) -> 10760",
                     "VFSFilePut(1, /Palm/Launcher/book.pdb, " + book + ") -> 0"}));
    EXPECT_EQ(Log(), Lines{ReportLine("book.pdb installed to /Palm/Launcher")});
    EXPECT_EQ(CardFile(1, "/Palm/Launcher/book.pdb"), "the book");
    EXPECT_TRUE(QueueLines().empty());
    EXPECT_NE(SettingsText().find("[Setup]\r\nDirectory=/Palm/Launcher\r\n"), std::string::npos);
}

// Only VFSFilePut decides: its code is logged in signed decimal and the entry stays as it was.
TEST_F(InstallRun, FailedCopyLogsTheCodeAndKeepsTheEntry) {
    const std::string book = DesktopFile("book.pdb");
    for (const int32_t code : {10757, -5}) {
        SCOPED_TRACE(code);
        world.faults = {{.function = "VFSFilePut", .code = code}};
        UseVolumes({{.ref = 1, .mediaType = kSdig}});
        WriteSettings(Settings({"DB1=" + book}));
        EXPECT_EQ(Sync(), 0);
        EXPECT_EQ(progress, Lines{"Installing book.pdb to /Palm/Launcher"});
        EXPECT_EQ(CardCalls().back(), "VFSFilePut(1, /Palm/Launcher/book.pdb, " + book + ") -> " +
                                          std::to_string(code));
        EXPECT_EQ(Log(), Lines{ReportLine("Error installing book.pdb: " + std::to_string(code))});
        EXPECT_EQ(QueueLines(), Lines{"DB1=" + book});
        EXPECT_TRUE(world.VolumeFiles(1).empty());
    }
}

// A desktop file that has gone leaves the card's older copy alone; the put is still made and its
// code reported, and once the file is back the next run replaces the copy.
TEST_F(InstallRun, MissingDesktopFileKeepsTheCardsOlderCopy) {
    world.volumes[0].directories = {"/Palm", "/Palm/Launcher"};
    UseVolumes(world.volumes);
    WriteTextFile(world.HostPath(1, "/Palm/Launcher/book.pdb"), "older copy");
    const std::string book = MissingDesktopFile("book.pdb");
    WriteSettings(Settings({"DB1=" + book}));

    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(CardCalls(),
              (Lines{"VFSVolumeInfo(1, &) -> 0", "VFSDirCreate(1, /Palm/Launcher) -> 10758",
                     "VFSFilePut(1, /Palm/Launcher/book.pdb, " + book + ") -> 10760"}));
    EXPECT_EQ(Log(), Lines{ReportLine("Error installing book.pdb: 10760")});
    EXPECT_EQ(CardFile(1, "/Palm/Launcher/book.pdb"), "older copy");
    EXPECT_EQ(QueueLines(), Lines{"DB1=" + book});

    DesktopFile("book.pdb", "newer copy");
    world.ClearJournal();
    world.ClearLog();
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(world.Calls("VFSFileDelete").size(), 1u);
    EXPECT_EQ(Log(), Lines{ReportLine("book.pdb installed to /Palm/Launcher")});
    EXPECT_EQ(CardFile(1, "/Palm/Launcher/book.pdb"), "newer copy");
    EXPECT_TRUE(QueueLines().empty());
}

// Every key "DB" + a number (any case, no leading zeros, at least 1) is tried once, in number
// order and across gaps; other keys are left alone, failed entries keep their numbers.
TEST_F(InstallRun, EveryEntryTriedOnceInNumberOrder) {
    const std::string missing = MissingDesktopFile("two.pdb");
    const Lines queue = {
        "DB10=" + DesktopFile("ten.pdb"),
        "db1=" + DesktopFile("one.pdb"),
        "DB2=" + missing,
        "Db7=" + DesktopFile("seven.pdb"),
        "DB12345678901234567890=" + DesktopFile("huge.pdb"),
        "DB0=" + DesktopFile("zero.pdb"),
        "DB01=" + DesktopFile("leading.pdb"),
        "DB-3=" + DesktopFile("negative.pdb"),
        "DB4x=" + DesktopFile("suffix.pdb"),
        "DB=" + DesktopFile("bare.pdb"),
        "XDB5=" + DesktopFile("prefix.pdb"),
    };
    WriteSettings(Settings(queue));
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(
        progress,
        (Lines{"Installing one.pdb to /Palm/Launcher", "Installing two.pdb to /Palm/Launcher",
               "Installing seven.pdb to /Palm/Launcher", "Installing ten.pdb to /Palm/Launcher",
               "Installing huge.pdb to /Palm/Launcher"}));
    EXPECT_EQ(Log(), (Lines{ReportLine("one.pdb installed to /Palm/Launcher"),
                            ReportLine("Error installing two.pdb: 10760"),
                            ReportLine("seven.pdb installed to /Palm/Launcher"),
                            ReportLine("ten.pdb installed to /Palm/Launcher"),
                            ReportLine("huge.pdb installed to /Palm/Launcher")}));
    Lines left = {queue[2]};
    left.insert(left.end(), queue.begin() + 5, queue.end());
    EXPECT_EQ(QueueLines(), left);

    // The failed entry is tried again on the next run, not stranded behind the deleted DB1.
    DesktopFile("two.pdb");
    world.ClearLog();
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(Log(), Lines{ReportLine("two.pdb installed to /Palm/Launcher")});
    EXPECT_EQ(QueueLines(), Lines(queue.begin() + 5, queue.end()));
}

// A producer at work during the run, here each time a file is announced: an entry removed before
// its turn is skipped without a progress text, a card call or a log line, while an entry that is
// still there is tried as usual, also one whose value is empty.
TEST_F(InstallRun, EntryRemovedDuringTheRunIsSkipped) {
    const Lines queue = {"DB1=" + DesktopFile("one.pdb"),   "DB2=" + DesktopFile("two.pdb"),
                         "DB3=" + DesktopFile("three.pdb"), "DB4=",
                         "DB5=" + DesktopFile("five.pdb"),  "DB6=" + DesktopFile("six.pdb")};
    WriteSettings(Settings(queue));
    onProgress = [&](const std::string& text) {
        if (text == "Installing one.pdb to /Palm/Launcher") {
            WritePrivateProfileStringA("InstallToSlot", "DB2", nullptr, SettingsPath().c_str());
        }
        if (text == "Installing three.pdb to /Palm/Launcher") {
            WritePrivateProfileStringA("InstallToSlot", "DB6", nullptr, SettingsPath().c_str());
        }
    };
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(
        progress,
        (Lines{"Installing one.pdb to /Palm/Launcher", "Installing three.pdb to /Palm/Launcher",
               "Installing  to /Palm/Launcher", "Installing five.pdb to /Palm/Launcher"}));
    const Lines log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], ReportLine("one.pdb installed to /Palm/Launcher"));
    EXPECT_EQ(log[1], ReportLine("three.pdb installed to /Palm/Launcher"));
    EXPECT_EQ(log[2].rfind(ReportLine("Error installing : "), 0), 0u) << log[2];
    EXPECT_EQ(log[3], ReportLine("five.pdb installed to /Palm/Launcher"));
    EXPECT_EQ(world.VolumeFiles(1), (Lines{"/Palm/Launcher/five.pdb", "/Palm/Launcher/one.pdb",
                                           "/Palm/Launcher/three.pdb"}));
    EXPECT_EQ(QueueLines(), Lines{"DB4="});
}

// A card directory whose parents are missing: its one VFSDirCreate fails, so the levels are made
// from the top down and the whole path again, once; the next file finds the directory there and
// makes the single call of every run.
TEST_F(InstallRun, NestedCardDirectoryMadeLevelByLevel) {
    const std::string one = DesktopFile("one.pdb");
    const std::string two = DesktopFile("two.pdb");
    WriteSettings(Settings({"DB1=" + one, "DB2=" + two}, "/Palm/Books/Novels"));
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(CardCalls(),
              (Lines{"VFSVolumeInfo(1, &) -> 0", "VFSDirCreate(1, /Palm/Books/Novels) -> 10771",
                     "VFSDirCreate(1, /Palm) -> 10758", "VFSDirCreate(1, /Palm/Books) -> 0",
                     "VFSDirCreate(1, /Palm/Books/Novels) -> 0",
                     "VFSFileDelete(1, /Palm/Books/Novels/one.pdb) -> 10760",
                     "VFSFilePut(1, /Palm/Books/Novels/one.pdb, " + one + ") -> 0",
                     "VFSDirCreate(1, /Palm/Books/Novels) -> 10758",
                     "VFSFileDelete(1, /Palm/Books/Novels/two.pdb) -> 10760",
                     "VFSFilePut(1, /Palm/Books/Novels/two.pdb, " + two + ") -> 0"}));
    EXPECT_EQ(Log(), (Lines{ReportLine("one.pdb installed to /Palm/Books/Novels"),
                            ReportLine("two.pdb installed to /Palm/Books/Novels")}));
    EXPECT_TRUE(QueueLines().empty());
}

// A failed first entry holds up nothing behind it.
TEST_F(InstallRun, FailedFirstEntryThenTheRest) {
    const std::string first = DesktopFile("first.pdb");
    world.faults = {{.function = "VFSFilePut", .code = 10757, .call = 1}};
    UseVolumes(world.volumes);
    WriteSettings(Settings(
        {"DB1=" + first, "DB2=" + DesktopFile("second.pdb"), "DB3=" + DesktopFile("third.pdb")}));
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(Log(), (Lines{ReportLine("Error installing first.pdb: 10757"),
                            ReportLine("second.pdb installed to /Palm/Launcher"),
                            ReportLine("third.pdb installed to /Palm/Launcher")}));
    EXPECT_EQ(QueueLines(), Lines{"DB1=" + first});
}

// The card directory and the name are joined as given; the name is what follows the last "\" or
// ":", a forward slash being part of it.
TEST_F(InstallRun, CardTargetJoinedAsGiven) {
    DesktopFile("book.pdb");
    CreateDirectoryA((DesktopFolder() + "\\sub").c_str(), nullptr);
    WriteTextFile(DesktopFolder() + "\\sub\\book.pdb", "data");
    const CurrentFolderForTest inDesktopFolder(DesktopFolder());
    const struct {
        std::string directory;
        std::string source;
        std::string name;
        std::string target;
        int32_t code;
    } cases[] = {
        {"/Palm/Launcher/", DesktopFolder() + "\\book.pdb", "book.pdb", "/Palm/Launcher//book.pdb",
         0},
        {"/Palm", "book.pdb", "book.pdb", "/Palm/book.pdb", 0},
        {"/Palm", DesktopFolder().substr(0, 2) + "book.pdb", "book.pdb", "/Palm/book.pdb", 0},
        {"/Palm", DesktopFolder() + "\\sub/book.pdb", "sub/book.pdb", "/Palm/sub/book.pdb", 10771},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        UseVolumes({{.ref = 1, .mediaType = kSdig}});
        WriteSettings(Settings({"DB1=" + c.source}, c.directory));
        EXPECT_EQ(Sync(), 0);
        EXPECT_EQ(progress, Lines{"Installing " + c.name + " to " + c.directory});
        EXPECT_EQ(CardCalls().back(),
                  "VFSFilePut(1, " + c.target + ", " + c.source + ") -> " + std::to_string(c.code));
        EXPECT_EQ(Log(), Lines{ReportLine(c.code == 0 ? c.name + " installed to " + c.directory
                                                      : "Error installing " + c.name + ": " +
                                                            std::to_string(c.code))});
    }
}

// Texts handed to the card library are whole, however long; none is cut to 255 characters.
TEST_F(InstallRun, LongCardPathsArePassedWhole) {
    const std::string directory = "/Palm/" + std::string(300, 'd');
    const std::string source = MissingDesktopFile(std::string(240, 'n') + ".pdb");
    const std::string name = std::string(240, 'n') + ".pdb";
    WriteSettings(Settings({"DB1=" + source}, directory));
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(progress, Lines{"Installing " + name + " to " + directory});
    const auto puts = world.Calls("VFSFilePut");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(world.Calls("VFSDirCreate").at(0).args.at(1), directory);
    EXPECT_EQ(puts[0].args.at(1), directory + "/" + name);
    EXPECT_EQ(puts[0].args.at(2), source);
}

// A queue whose key names fill more than one listing of the section holds (16,384 bytes) is
// tried whole: the entries that fail stay, so the names beyond the first listing never move up
// into it, and each of those is tried all the same.
TEST_F(InstallRun, LongQueueTriedWhole) {
    constexpr int kEntries = 3000;
    constexpr int kMissing = 2600; // the first ones, whose desktop files have gone
    Lines queue;
    Lines expectedLog;
    for (int n = 1; n <= kEntries; ++n) {
        const std::string name = "f" + std::to_string(n) + ".pdb";
        const bool missing = n <= kMissing;
        queue.push_back("DB" + std::to_string(n) + "=" +
                        (missing ? MissingDesktopFile(name) : DesktopFile(name, name)));
        expectedLog.push_back(ReportLine(missing ? "Error installing " + name + ": 10760"
                                                 : name + " installed to /Palm/Launcher"));
    }
    WriteSettings(Settings(queue));
    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(Log(), expectedLog);
    EXPECT_EQ(world.VolumeFiles(1).size(), size_t(kEntries - kMissing));
    EXPECT_EQ(CardFile(1, "/Palm/Launcher/f3000.pdb"), "f3000.pdb");
    EXPECT_EQ(QueueLines(), Lines(queue.begin(), queue.begin() + kMissing));
}

} // namespace
