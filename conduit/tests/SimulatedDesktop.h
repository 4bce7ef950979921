// A test fixture with a fresh simulated Palm desktop: an active world and the registry's
// HotSyncPath pointing at the simulated libraries (restored after every test, so a test may change
// or remove it). Programs using it hold the CTest resource lock palm_registry.
#pragma once

#include <gtest/gtest.h>

#include <palmsim/world.h>
#include <string>
#include <vector>

class SimulatedDesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves the world description again after a test changed it.
    void SaveWorld() { world.Save(); }

    // The libraries whose process attach succeeded, and those detached, in journal order.
    std::vector<std::string> Loaded() const;
    std::vector<std::string> Unloaded() const;

    palmsim::World world;
};

// Sets HKCU ...\Pilot Desktop\Core "HotSyncPath" to this program path.
void SetHotSyncPathValue(const std::string& programPath);

// The folder of this test program, with a trailing backslash.
std::string TestProgramFolder();

// The process's current folder, and a scope that sets it and puts the old one back.
std::string CurrentFolder();
class CurrentFolderForTest {
public:
    explicit CurrentFolderForTest(const std::string& folder);
    ~CurrentFolderForTest();
    CurrentFolderForTest(const CurrentFolderForTest&) = delete;
    CurrentFolderForTest& operator=(const CurrentFolderForTest&) = delete;

private:
    std::string saved_;
};

// The file a module was loaded from; empty when no module of that name is loaded.
std::string LoadedModulePath(const std::string& name);
