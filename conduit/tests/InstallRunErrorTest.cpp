// An install run ended by a card entry point that is not there: OpenConduit answers -1, and what
// the run wrote before the error stays. The conduit's code is linked in and started in-process,
// so that an entry point can be unbound after start-up.
#include <gtest/gtest.h>

#include <cstring>
#include <windows.h>

#include "SimulatedDesktop.h"
#include "TempFolder.h"
#include "desktop/memorycard.h"
#include "shell/ConduitExports.h"
#include "shell/ConduitLifetime.h"

namespace {

class InstallRunError : public SimulatedDesktopTest {
protected:
    void SetUp() override {
        world.users.push_back({.name = "John Smith", .id = 1001, .directory = "SmithJ"});
        world.volumes.push_back({.ref = 1, .mediaType = palmsim::FourCC("sdig")});
        SimulatedDesktopTest::SetUp();
    }
    void TearDown() override {
        ShutDownConduit(false);
        SimulatedDesktopTest::TearDown();
    }

    std::string SettingsPath() const {
        return world.UserFolder(1001) + "\\Slatefeed\\Slatefeed.ini";
    }

    TempFolder desktop;
};

TEST_F(InstallRunError, MissingCardEntryPointEndsTheRunWithFailure) {
    const std::string missing = desktop.File("missing.pdb");
    const std::string present = desktop.File("present.pdb");
    WriteTextFile(present, "data");
    CreateDirectoryA((world.UserFolder(1001) + "\\Slatefeed").c_str(), nullptr);
    const std::string settings =
        "[Setup]\r\nMediaType=1935960423\r\n[InstallToSlot]\r\nDB1=" + missing +
        "\r\nDB2=" + present + "\r\n";
    const struct {
        EntryPointBase* entryPoint;
        std::vector<std::string> logBeforeTheError;
    } cases[] = {
        {&VFSVolumeEnumerate, {}},
        {&VFSVolumeInfo, {}},
        {&VFSDirCreate, {}},
        // The missing file is reported without a delete; the present one's delete fails.
        {&VFSFileDelete, {"Error installing missing.pdb: 10760"}},
        {&VFSFilePut, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entryPoint->Name());
        ShutDownConduit(false);
        ASSERT_TRUE(StartUpConduit(GetModuleHandleA(nullptr)));
        WriteTextFile(SettingsPath(), settings);
        world.ClearLog();
        c.entryPoint->Reset();

        TpfgSyncProperties props;
        std::memset(&props, 0, sizeof props);
        std::strcpy(props.Path, (world.UserFolder(1001) + "\\").c_str());
        EXPECT_EQ(OpenConduit(nullptr, &props), -1);

        std::vector<std::string> log;
        for (const palmsim::LogLine& line : world.LogLines()) {
            log.push_back(line.text);
        }
        EXPECT_EQ(log, c.logBeforeTheError);
        EXPECT_EQ(ReadTextFile(SettingsPath()), settings);
        EXPECT_TRUE(world.VolumeFiles(1).empty());
    }
}

} // namespace
