// conduit_bench: HotSyncs of one user with install queues of growing length through
// Slatefeed.dll's real OpenConduit, against the simulated Palm desktop, and tables of what each
// queue entry costs: time, profile-file calls, the simulation's calls, and where the time goes.
//
// Nothing of the conduit is rebuilt: its imports of the profile and file functions from
// kernel32 are redirected to counting wrappers after it loads, and the simulated libraries'
// exports and file imports before it loads them.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

#include "ConduitHooks.h"
#include "FileLookupCost.h"
#include "ProfileCallCost.h"
#include "Report.h"
#include "SimHooks.h"
#include "TimedSync.h"

namespace condbench {
namespace {

// Longer queues run once: each such run is itself an average over many entries.
constexpr uint32_t kRepeatedUpTo = 100;
// Longer than the time within which Wine takes a settings file for possibly still changing.
constexpr double kSettleSeconds = 2.5;

constexpr const char* kUsage =
    "Usage: conduit_bench --conduit DLL --sim FOLDER --work FOLDER [--sizes 10,100,1000,2000]\n"
    "         [--runs 3] [--file-bytes 1024] [--journal-lines 200000] [--card-files 2000]\n"
    "         [--profile-seconds 0.1]\n"
    "Paths are Windows paths. --work must exist; each HotSync gets a fresh world folder in it.\n";

// The defaults are repeated in the text of kUsage and have to be changed in both places.
struct Options {
    std::string conduit;
    std::string sim;
    std::string work;
    std::vector<uint32_t> sizes{10, 100, 1000, 2000};
    uint32_t runs = 3;
    uint32_t fileBytes = 1024;
    uint32_t journalLines = 200000;
    uint32_t cardFiles = 2000;
    double profileSeconds = 0.1;
};

// Splits the text at commas and skips empty parts, so "10,,100," gives 10 and 100. A part that
// does not start with a number makes std::stoul throw std::invalid_argument, which main answers
// with the usage text.
std::vector<uint32_t> ParseSizes(const std::string& text) {
    std::vector<uint32_t> sizes;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma, find answers npos, which is cut down to the text's length. The
        // last part is then taken whole, and start becomes the length plus 1, which ends the loop.
        const size_t end = std::min(text.find(',', start), text.size());
        if (end > start)
            sizes.push_back(uint32_t(std::stoul(text.substr(start, end - start))));
        start = end + 1;
    }
    return sizes;
}

// Reads the arguments strictly as pairs of name and value. An option given twice keeps its last
// value.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Tested before the name is looked at, so an unknown option in last place is reported as
        // needing a value.
        if (i + 1 >= argc)
            throw std::invalid_argument(name + " needs a value");
        // Moves past the value, so that the loop's own step lands on the next name.
        const std::string value = argv[++i];
        if (name == "--conduit")
            options.conduit = value;
        else if (name == "--sim")
            options.sim = value;
        else if (name == "--work")
            options.work = value;
        else if (name == "--sizes")
            options.sizes = ParseSizes(value);
        else if (name == "--card-files")
            options.cardFiles = uint32_t(std::stoul(value));
        else if (name == "--runs")
            options.runs = std::max(1ul, std::stoul(value));
        else if (name == "--file-bytes")
            options.fileBytes = uint32_t(std::stoul(value));
        else if (name == "--journal-lines")
            options.journalLines = uint32_t(std::stoul(value));
        else if (name == "--profile-seconds")
            options.profileSeconds = std::stod(value);
        else
            throw std::invalid_argument("unknown option " + name);
    }
    // An option given with an empty value counts as missing too.
    if (options.conduit.empty() || options.sim.empty() || options.work.empty())
        throw std::invalid_argument("--conduit, --sim and --work are required");
    return options;
}

// HotSync Manager's folder, where the conduit looks for the desktop libraries.
void PointHotSyncPathAt(const std::string& simFolder) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\U.S. Robotics\\Pilot Desktop\\Core", 0,
                        nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the Palm desktop's Core key");
    // From here on the key is closed on every way out, including the throw below. HKEY is a
    // pointer to HKEY__, so the unique_ptr holds exactly the opened handle.
    const std::unique_ptr<HKEY__, decltype(&RegCloseKey)> key(opened, &RegCloseKey);
    const std::string program = simFolder + "\\HotSync.exe";
    // The length includes the terminator, as REG_SZ data requires.
    if (RegSetValueExA(key.get(), "HotSyncPath", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(program.c_str()),
                       DWORD(program.size() + 1)) != ERROR_SUCCESS)
        throw std::runtime_error("cannot set HotSyncPath");
}

// Wine's ntdll exports wine_get_version and the one in Windows does not, so a null address means
// Windows.
std::string WineVersion() {
    using VersionFn = const char*(__cdecl*)();
    // The step through void* keeps compilers from warning about a cast between unlike function
    // types.
    const auto version = reinterpret_cast<VersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    return version ? std::string("Wine ") + version() : "Windows";
}

// The parts of a recipe that the scenarios vary. It is an aggregate, so that a caller can name
// just the ones it changes; the rest stay at no journal lines, no card files and no fault.
struct RecipeSettings {
    uint32_t journalLines = 0;
    uint32_t cardFiles = 0;
    bool callNumberFault = false;
};

// Leaves folder and fileBytes unset. Bench::Run fills them in, so a recipe from here is not ready
// to be passed to TimedSync directly.
WorldRecipe Queue(uint32_t entries, RecipeSettings settings = {}) {
    WorldRecipe recipe;
    recipe.entries = entries;
    recipe.journalLines = settings.journalLines;
    recipe.cardFiles = settings.cardFiles;
    recipe.callNumberFault = settings.callNumberFault;
    return recipe;
}

// Holds the loaded conduit and runs syncs through it. Start must have succeeded before Run is
// called from outside, because it sets openConduit_.
class Bench {
public:
    explicit Bench(Options options) : options_(std::move(options)) {}

    // The order is binding. The world variable and the registry path are set before any library
    // loads, the simulation is hooked before the conduit can look up its exports, and the
    // conduit's own imports are hooked before OpenConduit first runs. Each failure on the way
    // throws, so a bench that gets past Start has all its hooks in place.
    void Start() {
        // The simulated libraries journal their loading; that goes into a world of its own.
        loadWorld_ = options_.work + "\\load";
        // The result is not looked at: a folder left by an earlier bench is used as it is.
        CreateDirectoryA(loadWorld_.c_str(), nullptr);
        SetEnvironmentVariableA("PALMSIM_WORLD", loadWorld_.c_str());
        PointHotSyncPathAt(options_.sim);
        LoadAndHookSim(options_.sim);
        // Loaded for the rest of the process, as HotSync Manager keeps its conduits.
        const HMODULE conduit = LoadLibraryA(options_.conduit.c_str());
        if (conduit == nullptr)
            throw std::runtime_error("cannot load " + options_.conduit);
        // HookConduit answers the names of the imports it watches, which Main prints above the
        // tables.
        watched_ = HookConduit(conduit);
        openConduit_ = reinterpret_cast<OpenConduitFn>(
            reinterpret_cast<void*>(GetProcAddress(conduit, "OpenConduit")));
        if (openConduit_ == nullptr)
            throw std::runtime_error(options_.conduit + " does not export OpenConduit");
        // A first small run warms the file system and the loader; it is not reported.
        Run(Queue(10));
    }

    // Empty until Start has hooked the conduit.
    const std::vector<std::string>& Watched() const { return watched_; }
    const Options& options() const { return options_; }

    // One HotSync in a fresh world of the recipe (its folder and file size filled in here);
    // for short queues the median by total time of options.runs of them.
    SyncResult Run(WorldRecipe recipe) {
        // The recipe is taken by value, so these changes and the folder set below do not reach the
        // caller's copy.
        recipe.fileBytes = options_.fileBytes;
        // A queue of 100 is still repeated and one of 101 runs once, whatever --runs says.
        const uint32_t runs = recipe.entries <= kRepeatedUpTo ? options_.runs : 1;
        std::vector<SyncResult> results;
        for (uint32_t i = 0; i < runs; ++i) {
            // The counter goes on across all calls, so no two runs of one bench share a folder.
            // With 3 runs the warm-up in Start takes world1 to world3, and the first reported run
            // gets world4.
            recipe.folder = options_.work + "\\world" + std::to_string(++worlds_);
            results.push_back(TimedSync(openConduit_, recipe));
            // Every run is checked, not just the one reported, so a single bad run ends the bench.
            Check(results.back());
        }
        std::sort(results.begin(), results.end(),
                  [](const SyncResult& a, const SyncResult& b) { return a.seconds < b.seconds; });
        // Of 3 runs this is the second fastest, of 4 the third. One whole result is chosen instead
        // of a median per figure, so that the times and counts in a table row belong to the same
        // run. ParseOptions keeps runs at 1 or more, so the list is never empty.
        return results[results.size() / 2];
    }

private:
    // A run that did not install every file measured something else.
    static void Check(const SyncResult& result) {
        // All three must hold: the conduit answered 0, the card gained exactly one file per entry,
        // and no key is left in the queue.
        if (result.answer != 0 || result.installed != result.entries || result.stillQueued != 0)
            throw std::runtime_error("a HotSync of " + std::to_string(result.entries) +
                                     " entries answered " + std::to_string(result.answer) +
                                     ", installed " + std::to_string(result.installed) +
                                     " and left " + std::to_string(result.stillQueued) + " queued");
        // The files can arrive on the card without the wrapper being called, if the conduit got
        // the function's address some other way. The simulation's times would then be too low, so
        // the counts must match as well.
        if (result.sim.functions[kVFSFilePut].calls != result.entries)
            throw std::runtime_error("the simulated VFSFilePut was not reached through its hook");
    }

    Options options_;
    std::string loadWorld_;
    std::vector<std::string> watched_;
    OpenConduitFn openConduit_ = nullptr;
    uint32_t worlds_ = 0;
};

double Micros(int64_t ticks) {
    return Seconds(ticks) * 1e6;
}

// File opens and file tests are left out; PrintTimeSplit shows them in a column of their own.
int64_t ProfileTicks(const ConduitTally& t) {
    return t.reads.ticks + t.writes.ticks + t.deletes.ticks + t.flushes.ticks;
}

// Taken from FunctionTicks, this leaves the time the simulation spends in its own code.
int64_t SimFileTicks(const SimTally& t) {
    int64_t sum = 0;
    for (const CallTally& file : t.files)
        sum += file.ticks;
    return sum;
}

// Converts before dividing, so that the fraction is kept. The calls a run makes only once are
// spread over its entries too.
double PerEntry(const SyncResult& r, uint64_t count) {
    return double(count) / r.entries;
}

// Rounded to a whole percent, so 1 of 3 gives "33%". Both arguments must be in the same unit, and
// whole must not be zero.
std::string Share(int64_t part, int64_t whole) {
    return Fixed(100.0 * double(part) / double(whole), 0) + "%";
}

// Shows averages that include each run's fixed calls: four reads beyond one per entry make 14 / 10
// = 1.4 for a queue of 10 but 2004 / 2000 = 1.002 for one of 2000. The lines below the table take
// the fixed part out again. There must be at least one result.
void PrintCounts(const std::vector<SyncResult>& results) {
    std::cout << "1. Per entry: time, and calls counted at the conduit's imports and in the "
                 "simulation's journal\n";
    Table table({"entries", "total ms", "ms/entry", "profile reads", "profile deletes",
                 "other profile writes", "file opens+tests", "journal lines", "VFS calls"});
    for (const SyncResult& r : results) {
        // Two columns join two tallies each: writes with flushes, and file opens with file tests.
        const ConduitTally& c = r.conduit;
        table.Add(
            {Count(r.entries), Fixed(r.seconds * 1e3, 1), Fixed(r.seconds * 1e3 / r.entries, 3),
             Fixed(PerEntry(r, c.reads.calls), 3), Fixed(PerEntry(r, c.deletes.calls), 3),
             Fixed(PerEntry(r, c.writes.calls + c.flushes.calls), 3),
             Fixed(PerEntry(r, c.fileOpens.calls + c.fileTests.calls), 3),
             Fixed(PerEntry(r, r.journal.lines), 3), Fixed(PerEntry(r, r.journal.CardCalls()), 3)});
    }
    table.Print(std::cout);
    // The last run serves as the example. Its fixed calls are what remains after one read and five
    // journal lines per entry, so these numbers have to change if the conduit starts to make more
    // or fewer calls for an entry.
    const SyncResult& last = results.back();
    std::cout << "Calls per entry are totals over the run divided by the entries. Each run also "
                 "makes a fixed few:\n  profile reads: "
              << last.conduit.reads.calls - last.entries
              << " (the three settings, one listing of the queue's key names); journal lines: "
              << last.journal.lines - 5 * uint64_t(last.entries)
              << " (VFSVolumeEnumerate\n  twice, VFSVolumeInfo). Per entry the journal shows "
                 "SyncYieldCycles, VFSDirCreate, VFSFileDelete,\n  VFSFilePut and LogAddEntry: "
              << last.journal.Calls("SyncYieldCycles") << ", " << last.journal.Calls("VFSDirCreate")
              << ", " << last.journal.Calls("VFSFileDelete") << ", "
              << last.journal.Calls("VFSFilePut") << ", " << last.journal.Calls("LogAddEntry")
              << " in the run of " << last.entries << ".\n\n";
}

// Divides each run into parts that do not overlap: profile calls, simulated functions, the
// conduit's file tests and the rest. The four file columns and "sim's code" together make up the
// simulated functions, so only the functions' total is subtracted from the run.
void PrintTimeSplit(const std::vector<SyncResult>& results) {
    std::cout << "2. Where an entry's time goes, microseconds per entry (the simulation's "
                 "columns are inside its calls)\n";
    Table table({"entries", "all", "profile reads", "profile deletes", "sim: world.ini",
                 "journal.txt", "hotsync.log", "card+desktop files", "sim's code",
                 "conduit file tests", "conduit+host rest"});
    for (const SyncResult& r : results) {
        const ConduitTally& c = r.conduit;
        const SimTally& s = r.sim;
        // Seconds(1) is the length of one tick, so the division turns seconds back into ticks:
        // with 10,000,000 ticks a second, 0.5 s gives about 5,000,000. The tallies are in ticks,
        // and the parts can only be subtracted in the same unit.
        const int64_t all = int64_t(r.seconds / Seconds(1));
        const int64_t simTicks = s.FunctionTicks();
        const int64_t fileTests = c.fileOpens.ticks + c.fileTests.ticks;
        // What no wrapper accounts for: the conduit's own code, the progress callback and the cost
        // of the wrappers outside their timed stretch.
        const int64_t rest = all - ProfileTicks(c) - simTicks - fileTests;
        const auto per = [&](int64_t ticks) { return Fixed(Micros(ticks) / r.entries, 1); };
        table.Add({Count(r.entries), per(all), per(c.reads.ticks),
                   per(c.deletes.ticks + c.writes.ticks + c.flushes.ticks),
                   per(s.files[kWorldFile].ticks), per(s.files[kJournalFile].ticks),
                   per(s.files[kLogFile].ticks), per(s.files[kOtherFiles].ticks),
                   per(simTicks - SimFileTicks(s)), per(fileTests), per(rest)});
    }
    table.Print(std::cout);
    const SyncResult& last = results.back();
    const int64_t all = int64_t(last.seconds / Seconds(1));
    std::cout << "At " << last.entries << " entries the profile calls take "
              << Share(ProfileTicks(last.conduit), all) << " of the run, the simulation "
              << Share(last.sim.FunctionTicks(), all) << " (world.ini "
              << Share(last.sim.files[kWorldFile].ticks, all) << ", journal "
              << Share(last.sim.files[kJournalFile].ticks, all) << ").\n\n";
}

// A run with the label its row carries in the third table.
struct Scenario {
    std::string label;
    SyncResult result;
};

void PrintScenarios(const std::vector<Scenario>& scenarios) {
    std::cout << "3. The simulation's share under changed conditions: a long journal, a card "
                 "directory already full, and a\n   [Fault] with a call number (Call = k), for "
                 "which the simulation reads its whole journal on every call\n   of that function "
                 "to number it; microseconds per entry\n";
    Table table({"world", "entries", "all", "profile calls", "sim", "sim: journal.txt",
                 "card+desktop files", "VFSFilePut per call"});
    for (const Scenario& s : scenarios) {
        const SyncResult& r = s.result;
        // The last column divides by the number of calls and the others by the number of entries.
        // Bench::Check has made sure that the two are equal, so the columns can be compared
        // directly.
        const CallTally& put = r.sim.functions[kVFSFilePut];
        const auto per = [&](int64_t ticks) { return Fixed(Micros(ticks) / r.entries, 1); };
        table.Add({s.label, Count(r.entries), Fixed(r.seconds * 1e6 / r.entries, 1),
                   per(ProfileTicks(r.conduit)), per(r.sim.FunctionTicks()),
                   per(r.sim.files[kJournalFile].ticks), per(r.sim.files[kOtherFiles].ticks),
                   Fixed(Micros(put.ticks) / double(put.calls), 1)});
    }
    table.Print(std::cout);
    std::cout << "\n";
}

void PrintProfileCost(const std::vector<ProfileCost>& costs, double settleSeconds) {
    std::cout << "4. The bare profile calls (kernel32 under Wine) on settings files holding "
                 "queues of those lengths; microseconds per call.\n   \"settled\": the file "
                 "untouched for "
              << Fixed(settleSeconds, 1)
              << " s before the reads; the other columns on a file just written, as during a run\n";
    // A KB is 1000 bytes here, as in PrintReading.
    Table table({"entries", "file KB", "read, settled", "read", "list key names", "delete a key",
                 "write a key", "read + delete"});
    for (const ProfileCost& c : costs)
        table.Add({Count(c.entries), Fixed(double(c.fileBytes) / 1e3, 1),
                   Fixed(c.settledReadMicros, 1), Fixed(c.readMicros, 1), Fixed(c.listMicros, 1),
                   Fixed(c.deleteMicros, 1), Fixed(c.writeMicros, 1), Fixed(c.pairMicros, 1)});
    table.Print(std::cout);
    std::cout << "\n";
}

void PrintLookups(const std::vector<LookupCost>& lookups) {
    std::cout << "5. The bare file lookup (GetFileAttributesA under Wine) in a folder holding that "
                 "many files; microseconds per call\n";
    Table table({"files in the folder", "name not there", "name there, same case"});
    for (const LookupCost& c : lookups)
        table.Add({Count(c.files), Fixed(c.missingMicros, 1), Fixed(c.presentMicros, 1)});
    table.Print(std::cout);
    std::cout << "\n";
}

// The run's whole time in ticks, the unit of the tallies it is compared with.
int64_t AllTicks(const SyncResult& r) {
    return int64_t(r.seconds / Seconds(1));
}

// The simulation's time beyond the card and desktop files it was asked to touch: world.ini
// read and parsed, the journal and log appended to, its own code.
int64_t SimOverheadTicks(const SyncResult& r) {
    // The subtraction works because the time in those files was spent inside the simulated
    // functions.
    return r.sim.FunctionTicks() - r.sim.files[kOtherFiles].ticks;
}

// The figures the tables support, side by side: what grows per entry, and why.
void PrintReading(const std::vector<SyncResult>& fresh, const SyncResult& fullCard,
                  const Options& options, const std::vector<ProfileCost>& costs,
                  const std::vector<LookupCost>& lookups) {
    // The first and last runs stand for the shortest and the longest queue, so the "small ->
    // large" figures rely on --sizes being in ascending order.
    const SyncResult& small = fresh.front();
    const SyncResult& large = fresh.back();
    const auto perEntry = [](const SyncResult& r, int64_t ticks) {
        return Fixed(Micros(ticks) / r.entries, 0) + " us";
    };
    // Takes a plain function pointer, to which lambdas without captures convert. The unit follows
    // the second figure only, as in "35 -> 120 us".
    const auto both = [&](int64_t (*ticks)(const SyncResult&)) {
        return Fixed(Micros(ticks(small)) / small.entries, 0) + " -> " +
               perEntry(large, ticks(large));
    };
    const auto us = [](double micros) { return Fixed(micros, 0) + " us"; };
    // The costs, like the lookups, were measured for the same list of sizes, so the first and last
    // of them belong to the same queue lengths as small and large.
    const ProfileCost& firstFile = costs.front();
    const ProfileCost& lastFile = costs.back();
    const auto kilobytes = [](const ProfileCost& c) { return Fixed(c.fileBytes / 1e3, 1) + " KB"; };
    // Only the figures are computed. The sentences around them are fixed text, including the calls
    // per entry, the reasons given and the order of what dominates, so they have to be checked
    // against the tables whenever the conduit, the simulation or the default sizes change.
    std::cout
        << "Reading (" << small.entries << " -> " << large.entries << " entries):\n"
        << "- Time per entry " << Fixed(small.seconds * 1e3 / small.entries, 2) << " -> "
        << Fixed(large.seconds * 1e3 / large.entries, 2)
        << " ms. Calls per entry stay flat: 1 profile read, 1 delete, 5 simulated calls (3 VFS).\n"
        << "- The conduit's own work (its code and its desktop-file test, with the host): "
        << both([](const SyncResult& r) {
               return AllTicks(r) - ProfileTicks(r.conduit) - r.sim.FunctionTicks();
           })
        << " per entry.\n"
        << "- Profile calls: " << both([](const SyncResult& r) { return ProfileTicks(r.conduit); })
        << " per entry, growing with the settings file, not with work the\n"
           "  conduit does per entry: Wine opens the file on every call, parses it whole again "
           "when it changed less\n  than 2.1 s before (after each delete it has) and writes it "
           "whole on every delete. Bare read + delete:\n  "
        << us(firstFile.pairMicros) << " on " << kilobytes(firstFile) << ", "
        << us(lastFile.pairMicros) << " on " << kilobytes(lastFile)
        << "; a read of a settled file: " << us(firstFile.settledReadMicros) << " -> "
        << us(lastFile.settledReadMicros) << ".\n"
        << "- The simulation's overhead (world.ini read and parsed on every call, journal and log "
           "appended, its code):\n  "
        << both(SimOverheadTicks) << " per entry. A journal of " << options.journalLines
        << " lines beforehand changes nothing: appending does not read it.\n"
        << "- Card and desktop files in the simulation: "
        << both([](const SyncResult& r) { return r.sim.files[kOtherFiles].ticks; })
        << " per entry, growing with the files in the card\n  directory, not with the queue: "
           "with "
        << options.cardFiles << " files already there, a queue of " << fullCard.entries << " costs "
        << perEntry(fullCard, fullCard.sim.files[kOtherFiles].ticks)
        << " per entry. Wine looks up\n  a name that is not there by reading the folder through "
           "(names compare without case): "
        << us(lookups.front().missingMicros) << " among\n  " << lookups.front().files << " files, "
        << us(lookups.back().missingMicros) << " among " << lookups.back().files
        << ". Each entry's card target is such a name until it is copied.\n"
        << "- What dominates: at " << large.entries << " entries the card directory ("
        << Share(large.sim.files[kOtherFiles].ticks, AllTicks(large)) << "), then the profile "
        << "calls (" << Share(ProfileTicks(large.conduit), AllTicks(large)) << "); at "
        << small.entries << " entries the\n  simulation's overhead ("
        << Share(SimOverheadTicks(small), AllTicks(small)) << ").\n";
}

// Measures and prints in stages, so that the tables already finished are out before the next long
// measurement starts.
int Main(int argc, char** argv) {
    Bench bench(ParseOptions(argc, argv));
    // Refers to the copy inside bench, since the parsed options were moved there.
    const Options& options = bench.options();
    bench.Start();

    std::cout << "Conduit install run at scale: Slatefeed.dll under " << WineVersion()
              << " against the simulated desktop.\n"
              << "One HotSync per row, each in a fresh world, with a queue of files of "
              << options.fileBytes << " bytes; queues of up to " << kRepeatedUpTo
              << " entries: median of " << options.runs
              << " runs by total time.\nCounted at Slatefeed.dll's imports:";
    for (const std::string& name : bench.Watched())
        std::cout << " " << name;
    // Flushed so that the heading is visible while the syncs run.
    std::cout << ".\n\n" << std::flush;

    std::vector<SyncResult> fresh;
    // Results keep the order of --sizes; the tables and PrintReading go by that order.
    for (const uint32_t size : options.sizes)
        fresh.push_back(bench.Run(Queue(size)));
    PrintCounts(fresh);
    PrintTimeSplit(fresh);
    std::cout << std::flush;

    // Reuses a run from the first table when --sizes had this length, and makes one now otherwise.
    // With the default sizes both 10 and 100 are there, so the two "fresh" rows cost no further
    // sync.
    const auto freshRun = [&](uint32_t entries) {
        for (const SyncResult& r : fresh)
            if (r.entries == entries)
                return r;
        return bench.Run(Queue(entries));
    };
    const std::string grown = "journal of " + std::to_string(options.journalLines) + " lines";
    const std::string full = "card holds " + std::to_string(options.cardFiles) + " files";
    // The initialisers run from top to bottom, so the worlds are made in the order of the rows.
    // PrintReading is given the fifth row below by its index, the full card with 10 entries; a row
    // inserted above it would shift that index.
    const std::vector<Scenario> scenarios = {
        {"fresh", freshRun(10)},
        {"fresh", freshRun(100)},
        {grown, bench.Run(Queue(10, {.journalLines = options.journalLines}))},
        {grown, bench.Run(Queue(100, {.journalLines = options.journalLines}))},
        {full, bench.Run(Queue(10, {.cardFiles = options.cardFiles}))},
        {full, bench.Run(Queue(100, {.cardFiles = options.cardFiles}))},
        {"call-number fault", bench.Run(Queue(100, {.callNumberFault = true}))},
        {"call-number fault, " + grown,
         bench.Run(Queue(10, {.journalLines = options.journalLines, .callNumberFault = true}))},
    };
    PrintScenarios(scenarios);
    std::cout << std::flush;

    // These measurements call kernel32 from the bench itself, not through the conduit, so they add
    // nothing to the tallies of the runs above.
    const std::vector<ProfileCost> costs =
        MeasureProfileCosts(options.work, options.sizes, options.profileSeconds, kSettleSeconds);
    PrintProfileCost(costs, kSettleSeconds);
    const std::vector<LookupCost> lookups =
        MeasureLookups(options.work, options.sizes, options.profileSeconds);
    PrintLookups(lookups);
    // Index 4 is the card that already holds files, with a queue of 10.
    PrintReading(fresh, scenarios[4].result, options, costs, lookups);
    return 0;
}

} // namespace
} // namespace condbench

// Exits with 0 on success, 1 for a bad command line and 2 for any other error.
// std::invalid_argument derives from std::exception, so its handler has to come first, or the
// usage text would never be shown.
int main(int argc, char** argv) {
    try {
        return condbench::Main(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::cerr << "conduit_bench: " << error.what() << "\n" << condbench::kUsage;
        return 1;
    } catch (const std::exception& error) {
        // Puts out the tables printed so far before the message goes to the other stream.
        std::cout << std::flush;
        std::cerr << "conduit_bench: " << error.what() << "\n";
        return 2;
    }
}
