// Counts and times the calls Slatefeed.dll makes to the Windows profile functions and to the
// file functions it tests desktop files with, by redirecting its imports from kernel32.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include "Stopwatch.h"

namespace condbench {

struct ConduitTally {
    CallTally reads;     // GetPrivateProfileString, -Int, -Section, -SectionNames, -Struct
    CallTally writes;    // a value or a section written
    CallTally deletes;   // WritePrivateProfileString with a null value or a null key
    CallTally flushes;   // WritePrivateProfileString with everything null
    CallTally fileOpens; // CreateFileA
    CallTally fileTests; // GetFileAttributesA
};

// What the conduit has called since the last ResetConduitTally.
const ConduitTally& CurrentConduitTally();
void ResetConduitTally();

// Redirects the conduit module's imports; answers the names of the functions it imports, of
// those watched (a profile function it does not import cannot be called by it at all).
std::vector<std::string> HookConduit(HMODULE conduit);

} // namespace condbench
