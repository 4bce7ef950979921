// The install queue when copies fail: VFSFilePut failing for some files, the card directory
// missing, desktop files missing or odd, and a queue of 3,000 entries. Each entry gets one attempt
// and one log line per run; an entry goes only once its file is on the card, and a card file
// never goes for a copy that cannot replace it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FaultScenario.h"

namespace {

using Lines = std::vector<std::string>;

struct QueueRow {
    const char* name;
    // Entries DB1, DB2, ...: "file:x.pdb" a desktop file, "missing:x.pdb" none, "folder:x.pdb" a
    // desktop folder of that name, "raw:text" the value as given ("{desktop}" the desktop folder).
    Lines queue;
    std::string directory = "/Palm/Launcher";
    Lines cardDirectories = {"/Palm", "/Palm/Launcher"};
    std::vector<std::pair<std::string, std::string>> cardFiles = {
        {"/Palm/Launcher/book.pdb", "older book.pdb on the card"}};
    std::vector<palmsim::Fault> faults = {}; // "{desktop}" in a match is the desktop folder
    Lines installed = {};                    // the names copied into the card directory
    Lines left = {};                         // the keys that stay
};

void PrintTo(const QueueRow& row, std::ostream* out) {
    *out << row.name;
}

std::string Replaced(std::string text, const std::string& desktop) {
    const size_t at = text.find("{desktop}");
    return at == std::string::npos ? text : text.replace(at, 9, desktop);
}

class QueueUnderFaults : public FaultScenario, public testing::WithParamInterface<QueueRow> {
protected:
    std::string Entry(const std::string& plan) {
        const size_t colon = plan.find(':');
        const std::string kind = plan.substr(0, colon);
        const std::string value = plan.substr(colon + 1);
        if (kind == "file") {
            return Source(value);
        }
        if (kind == "missing") {
            DeleteFileA(MissingSource(value).c_str());
            return MissingSource(value);
        }
        if (kind == "folder") {
            DeleteFileA(MissingSource(value).c_str());
            CreateDirectoryA(MissingSource(value).c_str(), nullptr);
            return MissingSource(value);
        }
        return Replaced(value, DesktopFolder());
    }

    // The card as the row describes it, and nothing else on it.
    void MakeCard(const QueueRow& row) {
        std::filesystem::remove_all(std::filesystem::path(world.VolumeFolder(1)));
        world.volumes[0].directories = row.cardDirectories;
        world.faults = row.faults;
        for (palmsim::Fault& fault : world.faults) {
            fault.match = Replaced(fault.match, DesktopFolder());
        }
        Apply();
        for (const auto& [path, content] : row.cardFiles) {
            PutOnCard(path, content);
        }
    }
};

TEST_P(QueueUnderFaults, EachEntryTriedOnceAndNothingLost) {
    const QueueRow& row = GetParam();
    Lines queue;
    for (size_t i = 0; i < row.queue.size(); ++i) {
        queue.push_back("DB" + std::to_string(i + 1) + "=" + Entry(row.queue[i]));
    }
    WriteSettings(kSmith, Settings(queue, row.directory));
    MakeCard(row);
    BeginScenario();

    EXPECT_EQ(Sync(), 0);
    EXPECT_EQ(LogTexts().size(), queue.size()) << testing::PrintToString(LogTexts());
    EXPECT_EQ(progress.size(), queue.size());
    Lines left;
    for (const std::string& entry : Queue()) {
        left.push_back(entry.substr(0, entry.find('=')));
    }
    EXPECT_EQ(left, row.left);
    for (const std::string& name : row.installed) {
        EXPECT_EQ(OnCard(row.directory + "/" + name), ReadBytes(MissingSource(name)).value_or("?"))
            << name;
    }
    ExpectNothingLost();
}

const Lines kFiveFiles = {"file:a.pdb", "file:b.pdb", "file:c.pdb", "file:d.pdb", "file:e.pdb"};
const Lines kAllFive = {"DB1", "DB2", "DB3", "DB4", "DB5"};

INSTANTIATE_TEST_SUITE_P(
    Rows, QueueUnderFaults,
    testing::Values(
        QueueRow{.name = "PutFailsForTwoFilesByName",
                 .queue = kFiveFiles,
                 .faults = {{.function = "VFSFilePut", .code = 10757, .match = "{desktop}\\b.pdb"},
                            {.function = "VFSFilePut", .code = 10771, .match = "{desktop}\\d.pdb"}},
                 .installed = {"a.pdb", "c.pdb", "e.pdb"},
                 .left = {"DB2", "DB4"}},
        QueueRow{.name = "PutFailsOnTheThirdCallOnly",
                 .queue = kFiveFiles,
                 .faults = {{.function = "VFSFilePut", .code = 10757, .call = 3}},
                 .installed = {"a.pdb", "b.pdb", "d.pdb", "e.pdb"},
                 .left = {"DB3"}},
        // An older copy whose replacement failed to copy has made way; the entry stays with its
        // desktop file for the next run.
        QueueRow{.name = "PutFailsForTheFileWithAnOlderCopy",
                 .queue = {"file:book.pdb", "file:notes.pdb"},
                 .faults = {{.function = "VFSFilePut", .code = 10757, .call = 1}},
                 .installed = {"notes.pdb"},
                 .left = {"DB1"}},
        // VFSDirCreate makes one level only: the missing levels are made first.
        QueueRow{.name = "CardDirectoryParentMissing",
                 .queue = {"file:a.pdb", "file:b.pdb"},
                 .directory = "/Palm/Books/Deep",
                 .installed = {"a.pdb", "b.pdb"}},
        QueueRow{.name = "CardWithoutPalmFolder",
                 .queue = {"file:a.pdb", "file:b.pdb"},
                 .cardDirectories = {},
                 .cardFiles = {},
                 .installed = {"a.pdb", "b.pdb"}},
        QueueRow{.name = "CardDirectoryIsAFile",
                 .queue = {"file:a.pdb"},
                 .cardDirectories = {"/Palm"},
                 .cardFiles = {{"/Palm/Launcher", "a card file where the directory should be"}},
                 .left = {"DB1"}},
        QueueRow{.name = "CardDirectoryNotACardPath",
                 .queue = {"file:a.pdb"},
                 .directory = "Palm\\Launcher",
                 .left = {"DB1"}},
        // The card's older copy stays: nothing could replace it.
        QueueRow{.name = "SourceMissingWithAnOlderCopy",
                 .queue = {"missing:book.pdb", "file:notes.pdb"},
                 .installed = {"notes.pdb"},
                 .left = {"DB1"}},
        QueueRow{.name = "SourceIsAFolderWithAnOlderCopy",
                 .queue = {"folder:book.pdb", "file:notes.pdb"},
                 .installed = {"notes.pdb"},
                 .left = {"DB1"}},
        // Values that name no file, or a name the card refuses.
        QueueRow{.name = "OddValues",
                 .queue = {"raw:", "raw:C:", "raw:{desktop}\\", "raw:{desktop}\\..",
                           "raw:{desktop}\\sub/notes.pdb", "raw:book.pdb", "file:a.pdb"},
                 .installed = {"a.pdb"},
                 .left = {"DB1", "DB2", "DB3", "DB4", "DB5", "DB6"}},
        // A desktop file named like the card directory's folder: the folder holds a file, so
        // neither the delete nor the put can take its place.
        QueueRow{.name = "SourceNamedLikeTheCardDirectory",
                 .queue = {"file:Launcher", "file:a.pdb"},
                 .directory = "/Palm",
                 .installed = {"a.pdb"},
                 .left = {"DB1"}}),
    [](const testing::TestParamInfo<QueueRow>& info) { return std::string(info.param.name); });

// 3,000 entries: their names fill more than the 16,384 bytes of one key listing ("DB1" to
// "DB3000" with their zeros take 19,893). The run lists the section whole, so every entry is
// tried; those whose desktop files are missing (every seventh) stay, all others are installed.
using LongQueue = FaultScenario;

TEST_F(LongQueue, ThreeThousandEntriesTriedWhole) {
    constexpr int kEntries = 3000;
    Lines queue;
    Lines left;
    for (int n = 1; n <= kEntries; ++n) {
        const std::string name = "f" + std::to_string(n) + ".pdb";
        const bool missing = n % 7 == 0;
        queue.push_back("DB" + std::to_string(n) + "=" +
                        (missing ? MissingSource(name) : Source(name)));
        if (missing) {
            left.push_back(queue.back());
        }
    }
    WriteSettings(kSmith, Settings(queue));
    BeginScenario();

    EXPECT_EQ(Sync(), 0);
    const Lines log = LogTexts();
    ASSERT_EQ(log.size(), size_t(kEntries));
    EXPECT_EQ(log.back(), "f3000.pdb installed to /Palm/Launcher");
    EXPECT_EQ(log[2996 - 1], "Error installing f2996.pdb: 10760");
    EXPECT_EQ(Queue(), left);
    // Plus the older book.pdb and the card's own file.
    EXPECT_EQ(world.VolumeFiles(1).size(), size_t(kEntries - kEntries / 7 + 2));
    ExpectNothingLost();
}

} // namespace
