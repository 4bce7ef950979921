// What the user's settings decide before any file is copied: whether the conduit runs at all and
// which card volume it installs to.
#include <gtest/gtest.h>

#include "InstallRunFixture.h"

namespace {

const std::string kNoVolume = "Slatefeed found no VFS volume. Did you configure the Conduit?";

TEST_F(InstallRun, DisabledConduitTouchesNothing) {
    const std::string settings =
        "[Setup]\r\nDirectory=/Palm/Launcher\r\nMediaType=1935960423\r\nConduit_Enabled=0\r\n"
        "[InstallToSlot]\r\nDB1=" +
        DesktopFile("book.pdb") + "\r\n";
    WriteSettings(settings);
    EXPECT_EQ(Sync(), 0);
    EXPECT_TRUE(world.CallNames().empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(SettingsText(), settings);
}

// The configured media type picks the first volume that reports it, an SD setting also taking a
// MultiMediaCard; no later volume is asked. With none, one warning and the queue stays.
TEST_F(InstallRun, VolumeChosenByMediaType) {
    const uint32_t kMstk = palmsim::FourCC("mstk");
    const struct {
        const char* name;
        std::string mediaTypeLine; // empty: no MediaType key
        std::vector<uint32_t> volumeTypes;
        uint16_t chosen; // 0: none
        size_t volumesAsked;
    } cases[] = {
        {"sdig takes mmcd", "MediaType=1935960423", {kMmcd}, 1, 1},
        {"mmcd refuses sdig", "MediaType=1835885412", {kSdig}, 0, 1},
        {"first of two matches", "MediaType=1935960423", {kMstk, kSdig, kSdig}, 2, 2},
        {"mmcd before sdig", "MediaType=1935960423", {kMmcd, kSdig}, 1, 1},
        {"mmcd past sdig", "MediaType=1835885412", {kSdig, kMmcd}, 2, 2},
        {"hexadecimal setting", "MediaType=0x73646967", {kSdig}, 1, 1},
        {"no setting, no volume of type 0", "", {kSdig, kMmcd}, 0, 2},
        {"no setting, a volume of type 0", "", {kSdig, 0}, 2, 2},
        {"no card", "MediaType=1935960423", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<palmsim::Volume> volumes;
        for (size_t i = 0; i < c.volumeTypes.size(); ++i) {
            volumes.push_back({.ref = uint16_t(i + 1), .mediaType = c.volumeTypes[i]});
        }
        UseVolumes(volumes);
        const std::string settings = "[Setup]\r\n" + c.mediaTypeLine +
                                     "\r\n[InstallToSlot]\r\nDB1=" + DesktopFile("book.pdb") +
                                     "\r\n";
        WriteSettings(settings);
        EXPECT_EQ(Sync(), 0);
        EXPECT_EQ(world.Calls("VFSVolumeInfo").size(), c.volumesAsked);
        if (c.chosen == 0) {
            EXPECT_EQ(Log(), std::vector<std::string>{WarningLine(kNoVolume)});
            EXPECT_TRUE(world.Calls("VFSFilePut").empty());
            EXPECT_TRUE(progress.empty());
            EXPECT_EQ(SettingsText(), settings);
        } else {
            const auto puts = world.Calls("VFSFilePut");
            ASSERT_EQ(puts.size(), 1u);
            EXPECT_EQ(puts[0].args[0], std::to_string(c.chosen));
            EXPECT_EQ(world.VolumeFiles(c.chosen),
                      std::vector<std::string>{"/Palm/Launcher/book.pdb"});
        }
    }
}

// A volume whose information call fails does not match, even a setting of 0 that the untouched
// information record would equal; the next volume is asked.
TEST_F(InstallRun, VolumeWhoseInformationFailsDoesNotMatch) {
    for (const uint32_t mediaType : {kSdig, 0u}) {
        SCOPED_TRACE(mediaType);
        world.faults = {{.function = "VFSVolumeInfo", .code = 10761, .match = "1"}};
        UseVolumes({{.ref = 1, .mediaType = mediaType}, {.ref = 2, .mediaType = mediaType}});
        WriteSettings(Settings({"DB1=" + DesktopFile("book.pdb")}, "/Palm", mediaType));
        EXPECT_EQ(Sync(), 0);
        EXPECT_EQ(world.VolumeFiles(2), std::vector<std::string>{"/Palm/book.pdb"});

        world.faults = {{.function = "VFSVolumeInfo", .code = 10761}};
        UseVolumes({{.ref = 1, .mediaType = mediaType}});
        EXPECT_EQ(Sync(), 0);
        EXPECT_EQ(Log(), std::vector<std::string>{WarningLine(kNoVolume)});
    }
}

} // namespace
