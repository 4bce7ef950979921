// The folder part of the HotSync Manager program path.
#include <gtest/gtest.h>

#include "desktop/HotSyncPath.h"

// Checks that ProgramFolder cuts a path after its last backslash, turns a bare drive prefix into
// "C:\", and returns an empty string when no folder is given.
TEST(ProgramFolder, KeepsTheFolderWithATrailingBackslash) {
    EXPECT_EQ(ProgramFolder("C:\\Palm\\HotSync.exe"), "C:\\Palm\\");
    EXPECT_EQ(ProgramFolder("C:\\Program Files\\Palm\\"), "C:\\Program Files\\Palm\\");
    EXPECT_EQ(ProgramFolder("Z:\\HotSync.exe"), "Z:\\");
    EXPECT_EQ(ProgramFolder("C:HotSync.exe"), "C:\\");
    EXPECT_EQ(ProgramFolder("HotSync.exe"), "");
    EXPECT_EQ(ProgramFolder(""), "");
}
