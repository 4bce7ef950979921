// Where an install run looks for the user's settings: the conduit folder made from the sync path.
#include <gtest/gtest.h>

#include <cstring>

#include "InstallRunFixture.h"

namespace {

const std::string kNotFound = "Slatefeed.ini not found. Did you configure the Conduit?";

// Without a settings file the run names the folder it looked in, in one warning, and does
// nothing else.
TEST_F(InstallRun, ConduitFolderOfEachSyncPath) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Palm\\SmithJ\\", "C:\\Palm\\SmithJ\\Slatefeed\\"},
        {"C:\\Palm\\SmithJ\\DIR\\", "C:\\Palm\\SmithJ\\Slatefeed\\"},
        {"C:\\Palm\\SmithJ\\Dir\\", "C:\\Palm\\SmithJ\\Slatefeed\\"},
        {"dir\\", "Slatefeed\\"},
        {"\\dir\\", "\\Slatefeed\\"},
        {"", "Slatefeed\\"},
        // "dir\" goes only as a whole folder name, and only once.
        {"C:\\Palm\\Nadir\\", "C:\\Palm\\Nadir\\Slatefeed\\"},
        {"C:\\Palm\\NADIR\\", "C:\\Palm\\NADIR\\Slatefeed\\"},
        {"Nadir\\", "Nadir\\Slatefeed\\"},
        {"C:\\Palm\\SmithJ\\dir\\dir\\", "C:\\Palm\\SmithJ\\dir\\Slatefeed\\"},
        // A path without a closing backslash gets one before the conduit folder.
        {"C:\\Palm\\SmithJ", "C:\\Palm\\SmithJ\\Slatefeed\\"},
        {"C:\\Palm\\dir", "C:\\Palm\\dir\\Slatefeed\\"},
        {"dir", "dir\\Slatefeed\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        world.ClearLog();
        world.ClearJournal();
        EXPECT_EQ(Sync(c.path), 0);
        EXPECT_EQ(Log(), std::vector<std::string>{WarningLine(c.folder + kNotFound)});
        EXPECT_EQ(world.CallNames(), std::vector<std::string>{"LogAddEntry"});
        EXPECT_TRUE(progress.empty());
    }
}

// The host's Path field is read to its first zero or its 256th byte, and the folder built from
// it reaches the log whole, beyond 255 characters.
TEST_F(InstallRun, SyncPathFillingItsFieldIsTakenWhole) {
    struct {
        TpfgSyncProperties props;
        char after[8];
    } host;
    std::memset(&host, 'z', sizeof host);
    const std::string path = "C:\\" + std::string(kHostPathWidth - 3, 'p');
    std::memcpy(host.props.Path, path.data(), kHostPathWidth);
    EXPECT_EQ(Sync(&host.props), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{WarningLine(path + "\\Slatefeed\\" + kNotFound)});
}

// The settings file is found where the settings dialog writes it, <user folder>\Slatefeed, for
// each form of the user's folder that HotSync Manager may hand.
TEST_F(InstallRun, SettingsFoundWhereTheDialogWritesThem) {
    const struct {
        const char* directory;
        const char* pathAfterFolder;
    } cases[] = {{"SmithJ", "\\"}, {"SmithJ", ""}, {"SmithJ", "\\Dir\\"}, {"Nadir", "\\"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + c.pathAfterFolder);
        world.users = {{.name = "John Smith", .id = kUser, .directory = c.directory}};
        UseVolumes({{.ref = 1, .mediaType = kSdig}});
        WriteSettings(Settings({"DB1=" + DesktopFile("book.pdb")}));
        EXPECT_EQ(Sync(UserFolder() + c.pathAfterFolder), 0);
        EXPECT_EQ(Log(),
                  std::vector<std::string>{ReportLine("book.pdb installed to /Palm/Launcher")});
        EXPECT_EQ(world.VolumeFiles(1), std::vector<std::string>{"/Palm/Launcher/book.pdb"});
    }
}

} // namespace
