// palmsim_world: builds a simulated Palm desktop for tests and host programs, points the registry
// at the simulated libraries and reads back what they did. All paths are Windows paths. Every
// function reports failures by throwing std::runtime_error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palmsim {

// File names inside a world folder, and the variable that names the folder.
inline constexpr const char* kWorldVariable = "PALMSIM_WORLD";
inline constexpr const char* kWorldFile = "world.ini";
inline constexpr const char* kRegistrationsFile = "conduits.ini";
inline constexpr const char* kLogFile = "hotsync.log";
inline constexpr const char* kJournalFile = "journal.txt";

// A media type from its four characters, the first in the most significant byte: FourCC("sdig").
constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

// One HotSync user.
struct User {
    std::string name{};
    uint32_t id = 0;
    std::string directory{};    // the user's folder name inside the core folder
    uint32_t expMgrVersion = 1; // 0: the handheld has no expansion manager
};

// One expansion slot of a user's handheld.
struct Slot {
    uint32_t userId = 0;
    uint32_t ref = 0;
    uint32_t mediaType = 0;
    std::string displayName{};
};

// One mounted card volume and the host folder that plays its file system.
struct Volume {
    uint16_t ref = 0;
    uint32_t mediaType = 0;
    std::string folder{}; // relative to the world folder or absolute; empty: "card<ref>"
    uint16_t slotRef = 0; // reported in the volume information record
    // Card directories Save() creates, parents first, as on a freshly formatted card.
    std::vector<std::string> directories{"/Palm"};
};

// One injected failure; see sim/README.md. Exactly one of code and count is set.
struct Fault {
    std::string function{};
    std::optional<int32_t> code{};   // the call answers this and does nothing else
    std::optional<uint32_t> count{}; // the call works but hands back this count
    uint32_t call = 0;               // 0: every call; k: only the k-th call in the journal
    std::string match{}; // empty: any call; else only calls with an argument equal to it
};

// One Conduit Manager entry; a value that was never set is empty.
struct Registration {
    std::string creator{};
    std::optional<int32_t> type{};
    std::optional<std::string> name{}; // the conduit module
    std::optional<std::string> title{};
    std::optional<std::string> directory{};
    std::optional<int32_t> priority{};
    std::optional<std::string> info{};
    std::optional<std::string> file{};
    std::optional<std::string> remote{};
};

// One journal line, parsed.
struct JournalEntry {
    std::string function{};
    // Texts without quotes and escapes; everything else as written: "12", "null", "&", "&255".
    std::vector<std::string> args{};
    int32_t result = 0;
    std::vector<std::pair<std::string, std::string>> outputs{}; // texts without quotes and escapes
    std::string line{};                                         // the line as written

    // The value of an output, if the line has it.
    std::optional<std::string> Output(std::string_view key) const;
};

// One line of the HotSync log.
struct LogLine {
    int32_t activity = 0;
    int32_t flag = 0; // -1 true, 0 false, as passed
    std::string text{};
};

// A world folder and the description Save() writes into it. Change the public members, then Save().
class World {
public:
    // A fresh, empty folder under the temporary folder, removed with everything in it by the
    // destructor, unless Keep() was called or the environment variable PALMSIM_KEEP is set.
    World();
    // An existing or new folder given by the caller; it is never removed.
    explicit World(std::string folder);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    std::string corePath = "Palm"; // relative to the world folder or absolute
    // Set: CmGetCorePath answers this text as it is (empty or relative, as a damaged Palm
    // desktop may record it) instead of the absolute core folder.
    std::optional<std::string> corePathAnswer{};
    std::vector<User> users;
    std::vector<Slot> slots;
    std::vector<Volume> volumes;
    std::vector<Fault> faults;
    std::vector<std::string> absentLibraries{}; // e.g. "VFSAPI.dll": its LoadLibrary fails
    uint32_t killAfterFilePut = 0;              // k > 0: the process ends after the k-th VFSFilePut

    const std::string& Folder() const { return folder_; }
    // <world>\<name>, e.g. Path(kJournalFile).
    std::string Path(std::string_view name) const;

    // Writes world.ini and creates the core folder, each user's folder and each volume's folder
    // with its directories. Registrations, journal and log are left as they are.
    void Save() const;
    // Replaces the public members with what the folder's world.ini says (volumes get no
    // directories to create); throws when the file is missing or invalid.
    void Load();
    // Sets PALMSIM_WORLD to this folder in this process (children inherit it).
    void Activate() const;
    void Keep() { keep_ = true; }

    std::string CoreFolder() const;                // the absolute core folder
    std::string UserFolder(uint32_t userId) const; // <core>\<directory>
    std::string VolumeFolder(uint16_t ref) const;  // the absolute host folder of a volume
    // The host path of a card path on a volume: "/Palm/x.pdb" -> <volume folder>\Palm\x.pdb.
    std::string HostPath(uint16_t ref, std::string_view cardPath) const;
    // Card paths of every file on the volume, sorted: "/Palm/Launcher/book.pdb".
    std::vector<std::string> VolumeFiles(uint16_t ref) const;

    // Replaces conduits.ini with these entries.
    void WriteRegistrations(const std::vector<Registration>& entries) const;
    std::vector<Registration> Registrations() const;
    std::optional<Registration> FindRegistration(std::string_view creator) const;

    // The journal, parsed; empty when there is none.
    std::vector<JournalEntry> Journal() const;
    // The journal entries of one function, in order.
    std::vector<JournalEntry> Calls(std::string_view function) const;
    // The function names of the journal in order, Load and Unload lines left out.
    std::vector<std::string> CallNames() const;
    void ClearJournal() const;

    // The HotSync log, parsed; empty when there is none.
    std::vector<LogLine> LogLines() const;
    void ClearLog() const;

private:
    std::string folder_;
    bool removeAtEnd_ = false;
    bool keep_ = false;
};

// The folder the seven simulated DLLs are built into (it plays the HotSync Manager folder).
std::string SimFolder();
// <SimFolder()>\<dll>, e.g. LibraryPath("VFSAPI.dll").
std::string LibraryPath(std::string_view dll);
// Sets HKCU "Software\U.S. Robotics\Pilot Desktop\Core" value "HotSyncPath" to
// <SimFolder()>\HotSync.exe.
void PointHotSyncPathAtSim();
// Deletes that "Core" key, so that the HotSync folder is unknown.
void RemoveHotSyncPathKey();

} // namespace palmsim
