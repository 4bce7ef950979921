// Times the simulated desktop's side of a run: each card, log and progress function the
// conduit calls, and within them the file work the simulation does on every call (reading
// world.ini, appending to journal.txt and hotsync.log) apart from the card and desktop files
// it is asked to touch.
#pragma once

#include <array>
#include <string>
#include <windows.h>

#include "Stopwatch.h"

namespace condbench {

// The simulated functions an install run calls.
enum SimFunction {
    kVFSVolumeEnumerate,
    kVFSVolumeInfo,
    kVFSDirCreate,
    kVFSFileDelete,
    kVFSFilePut,
    kLogAddEntry,
    kSyncYieldCycles,
    kSimFunctionCount
};
const char* SimFunctionName(int function);

// The files the simulation's file calls work on, told apart by name.
enum SimFile { kWorldFile, kJournalFile, kLogFile, kOtherFiles, kSimFileCount };
const char* SimFileName(int file);

struct SimTally {
    std::array<CallTally, kSimFunctionCount> functions;
    // Time in the file functions (open, read, write, close, copy, create, delete...) by file.
    std::array<CallTally, kSimFileCount> files;
    int64_t FunctionTicks() const;
};

const SimTally& CurrentSimTally();
void ResetSimTally();

// Loads the seven simulated libraries from their folder, before the conduit does, and points
// their exports and their file imports at the timing wrappers; the conduit's later
// LoadLibrary calls get these same modules. Throws std::runtime_error when one does not load or
// a function is missing.
void LoadAndHookSim(const std::string& simFolder);

} // namespace condbench
