/*
 * Times the Windows profile calls on settings files of several queue lengths. MeasureProfileCosts
 * writes all the files, waits, times reads on the settled files and then hands each one to
 * MeasureChanging, which changes it and times reads, listings, deletes and writes. Each step
 * answers its own ticks, so the calls that put a deleted key back stay out of the figures. The
 * settled reads must come before any file is changed.
 */
#include "ProfileCallCost.h"

#include <windows.h>

#include "BenchWorld.h"
#include "JournalTally.h"
#include "Stopwatch.h"

namespace condbench {
namespace {

constexpr const char* kQueue = "InstallToSlot";
// Floor on the calls averaged, for when a few slow calls already use up minSeconds.
constexpr uint32_t kMinCalls = 20;

template <typename Step> double MicrosPerCall(double minSeconds, Step step) {
    return MicrosPerStep(minSeconds, kMinCalls, step);
}

// A settings file under test, with the key and value of the entry numbered halfway through its
// queue.
struct ProfileFile {
    std::string path;
    uint32_t entries;
    std::string middleKey;
    std::string middleValue;
};

double ReadMicros(const ProfileFile& file, double minSeconds) {
    char buffer[2048];
    return MicrosPerCall(minSeconds, [&](uint32_t) {
        const int64_t started = Ticks();
        GetPrivateProfileStringA(kQueue, file.middleKey.c_str(), "", buffer, sizeof buffer,
                                 file.path.c_str());
        return Ticks() - started;
    });
}

void MeasureChanging(const ProfileFile& file, double minSeconds, ProfileCost& cost) {
    const char* path = file.path.c_str();
    const char* key = file.middleKey.c_str();
    const char* value = file.middleValue.c_str();
    // Has to hold the whole list of key names: DB1 to DB2000 with their terminators take 12,893
    // bytes.
    char buffer[16384];
    // A change makes the file recent again: Wine reloads a file changed within the last 2.1 s
    // on every call. (Writing the value it already has would change nothing.)
    WritePrivateProfileStringA(kQueue, key, nullptr, path);
    WritePrivateProfileStringA(kQueue, key, value, path);
    cost.readMicros = ReadMicros(file, minSeconds);
    cost.listMicros = MicrosPerCall(minSeconds, [&](uint32_t) {
        const int64_t started = Ticks();
        GetPrivateProfileStringA(kQueue, nullptr, "", buffer, sizeof buffer, path);
        return Ticks() - started;
    });
    // The key is put back after the clock has stopped, so that every call finds a key to delete.
    cost.deleteMicros = MicrosPerCall(minSeconds, [&](uint32_t) {
        const int64_t started = Ticks();
        WritePrivateProfileStringA(kQueue, key, nullptr, path);
        const int64_t took = Ticks() - started;
        WritePrivateProfileStringA(kQueue, key, value, path);
        return took;
    });
    // The delete comes before the clock starts, so that the timed write adds a missing key and
    // does not just repeat the value already there.
    cost.writeMicros = MicrosPerCall(minSeconds, [&](uint32_t) {
        WritePrivateProfileStringA(kQueue, key, nullptr, path);
        const int64_t started = Ticks();
        WritePrivateProfileStringA(kQueue, key, value, path);
        return Ticks() - started;
    });
    // Entries are read and deleted in order and put back at the end, so the file keeps its size.
    cost.pairMicros = MicrosPerCall(minSeconds, [&](uint32_t call) {
        // With 10 entries, calls 0 to 9 take DB1 to DB10 and call 10 starts again at DB1.
        const std::string next = "DB" + std::to_string(call % file.entries + 1);
        const int64_t started = Ticks();
        GetPrivateProfileStringA(kQueue, next.c_str(), "", buffer, 2048, path);
        WritePrivateProfileStringA(kQueue, next.c_str(), nullptr, path);
        const int64_t took = Ticks() - started;
        // The buffer still holds the value read above, so the entry comes back with the value it
        // had.
        WritePrivateProfileStringA(kQueue, next.c_str(), buffer, path);
        return took;
    });
}

} // namespace

std::vector<ProfileCost> MeasureProfileCosts(const std::string& folder,
                                             const std::vector<uint32_t>& entries,
                                             double minSeconds, double settleSeconds) {
    const std::string docs = folder + "\\docs";
    std::vector<ProfileFile> files;
    std::vector<ProfileCost> costs;
    for (const uint32_t count : entries) {
        // For 10 entries this is 10 / 2 + 1 = 6, so the key is DB6; a single entry gives DB1.
        const std::string middle = std::to_string(count / 2 + 1);
        files.push_back({folder + "\\Slatefeed-" + std::to_string(count) + ".ini", count,
                         "DB" + middle, docs + "\\book" + middle + ".pdb"});
        WriteFileText(files.back().path, SettingsText(count, docs));
        costs.push_back({.entries = count, .fileBytes = FileBytes(files.back().path)});
    }
    // One wait serves all the files, since the last of them was written before it began.
    Sleep(DWORD(settleSeconds * 1000));
    for (size_t i = 0; i < files.size(); ++i)
        costs[i].settledReadMicros = ReadMicros(files[i], minSeconds);
    for (size_t i = 0; i < files.size(); ++i) {
        MeasureChanging(files[i], minSeconds, costs[i]);
        DeleteFileA(files[i].path.c_str());
    }
    return costs;
}

} // namespace condbench
