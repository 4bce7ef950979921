/*
 * Makes a fresh world, runs one sync in it through OpenConduit and gathers what happened. The
 * tallies are reset just before the call and copied right after it, so that neither making the
 * world nor inspecting it is counted. The journal's size before the call marks where this run's
 * lines begin.
 */
#include "TimedSync.h"

#include <cstring>
#include <stdexcept>
#include <windows.h>

#include "Stopwatch.h"

namespace condbench {
namespace {

// A global because the callback gets only the text and has no place to pass a counter.
uint32_t progressTexts = 0;

void __cdecl CountProgress(const char*) {
    ++progressTexts;
}

// Counts the keys left in the queue. Without a key name the call lists all names, each ended by a
// null: "DB1" and "DB2" give a length of 8 with two nulls, so two entries.
uint32_t QueuedEntries(const std::string& settingsPath) {
    static char names[1 << 20];
    const DWORD length = GetPrivateProfileStringA("InstallToSlot", nullptr, "", names, sizeof names,
                                                  settingsPath.c_str());
    uint32_t count = 0;
    for (DWORD i = 0; i < length; ++i)
        count += names[i] == '\0';
    return count;
}

} // namespace

SyncResult TimedSync(OpenConduitFn openConduit, const WorldRecipe& recipe) {
    const BenchWorld world = MakeWorld(recipe);
    if (!SetEnvironmentVariableA("PALMSIM_WORLD", world.folder.c_str()))
        throw std::runtime_error("cannot set PALMSIM_WORLD");

    SyncProperties props{};
    props.SyncAction = 0;
    // A path may have at most 255 characters: memcpy adds no terminator, so the last byte must
    // stay the zero that props was initialised with.
    if (world.syncPath.size() >= sizeof props.Path)
        throw std::runtime_error("the user folder is too long: " + world.syncPath);
    std::memcpy(props.Path, world.syncPath.data(), world.syncPath.size());
    std::strcpy(props.UserName, "John Smith");
    props.UserId = 1001;

    SyncResult result;
    result.entries = recipe.entries;
    result.journalBytesBefore = FileBytes(world.journalPath);
    progressTexts = 0;
    ResetConduitTally();
    ResetSimTally();
    const int64_t started = Ticks();
    result.answer = openConduit(&CountProgress, &props);
    result.seconds = Seconds(Ticks() - started);
    result.conduit = CurrentConduitTally();
    result.sim = CurrentSimTally();
    result.progressTexts = progressTexts;

    result.journalBytesAfter = FileBytes(world.journalPath);
    result.journal = TallyJournal(world.journalPath, result.journalBytesBefore);
    // Files the card held beforehand are taken off: 2010 files on a card that started with 2000
    // mean 10 installed.
    result.installed = CountFiles(world.cardFolder) - recipe.cardFiles;
    result.stillQueued = QueuedEntries(world.settingsPath);
    return result;
}

} // namespace condbench
