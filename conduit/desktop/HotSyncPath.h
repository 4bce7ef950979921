// The HotSync Manager folder, as the Palm desktop records it for the current user. Palm desktop
// libraries that live beside HotSync Manager are loaded from there.
#pragma once

#include <string>

// The folder part of a program path, with a trailing backslash; empty when the path has none.
std::string ProgramFolder(const std::string& programPath);

// Reads "HotSyncPath" under HKCU\Software\U.S. Robotics\Pilot Desktop\Core and answers its folder
// with a trailing backslash; empty when the key or the value is missing. Read once, then kept
// until ForgetHotSyncPath.
const std::string& HotSyncPath();

// Drops the kept folder, so the next HotSyncPath reads the registry again (at unload).
void ForgetHotSyncPath();
