// The world folder's lifetime, writing its description, and the paths inside it.
#include "palmsim/world.h"

#include "CardPath.h"
#include "FolderTree.h"
#include "HostFiles.h"
#include "HostPaths.h"
#include "WorldContext.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace palmsim {

namespace {

// Creating the folder is also the test whether its name is free, so two processes cannot both take
// the same one. The process ID, tick count and counter make a clash unlikely; after one, the next
// attempt has a new counter value.
std::string FreshTemporaryFolder() {
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temporary folder");
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder =
            JoinPath(temp, "palmsim-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(GetTickCount()) + "-" + std::to_string(counter++));
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            return folder;
        }
        // Only a name already taken is worth another attempt. Any other error, such as a missing
        // or read-only parent, would come back a thousand times.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("cannot create " + folder);
        }
    }
    throw std::runtime_error("no free temporary world folder");
}

// The world as the simulated libraries will read it, for sharing their path rules.
WorldContext ContextOf(const World& world) {
    // Copies field by field. A field left out here would be missing from the saved file, and Load
    // needs the matching line to bring it back.
    WorldContext context;
    context.folder = world.Folder();
    context.description.corePath = world.corePath;
    context.description.corePathAnswer = world.corePathAnswer;
    context.description.users = world.users;
    context.description.slots = world.slots;
    context.description.volumes = world.volumes;
    context.description.faults = world.faults;
    context.description.absentLibraries = world.absentLibraries;
    context.description.killAfterFilePut = world.killAfterFilePut;
    return context;
}

// Turns an unknown reference into an exception that names it, so the path functions never work on
// a null volume.
const Volume& VolumeOf(const WorldContext& context, uint16_t ref) {
    const Volume* volume = context.FindVolume(ref);
    if (volume == nullptr) {
        throw std::runtime_error("the world has no volume " + std::to_string(ref));
    }
    return *volume;
}

} // namespace

// A World without a given folder makes its own and marks it for removal by the destructor.
World::World() : folder_(FreshTemporaryFolder()), removeAtEnd_(true) {}

World::World(std::string folder) : folder_(WindowsPath(folder)) {
    MakeFolders(folder_);
}

// Deletes the folder only when its removal was asked for at construction and neither keep_ nor the
// environment variable PALMSIM_KEEP holds it back, for example to look at a journal after a run.
World::~World() {
    if (removeAtEnd_ && !keep_ && !EnvironmentValue("PALMSIM_KEEP")) {
        RemoveTree(folder_);
    }
}

std::string World::Path(std::string_view name) const {
    return JoinPath(folder_, name);
}

// Writes the file first and then creates the folders it describes. An exception while creating
// folders therefore leaves a world file already in place.
void World::Save() const {
    const WorldContext context = ContextOf(*this);
    WriteWholeFile(Path(kWorldFile), FormatWorldFile(context.description));
    MakeFolders(context.CoreFolder());
    for (const User& user : users) {
        // A user without a directory gets no folder of their own.
        if (!user.directory.empty()) {
            MakeFolders(JoinPath(context.CoreFolder(), user.directory));
        }
    }
    for (const Volume& volume : volumes) {
        const std::string root = context.VolumeFolder(volume);
        // Made even when the volume lists no directories, so an empty card still has its folder.
        MakeFolders(root);
        for (const std::string& directory : volume.directories) {
            // HostPath looks the volume up again by its reference and throws on a malformed card
            // path.
            MakeFolders(HostPath(volume.ref, directory));
        }
    }
}

// Reads and parses everything before the first field is assigned, so an exception from either step
// leaves this World as it was. The fields are replaced, not merged.
void World::Load() {
    const std::optional<std::string> text = ReadWholeFile(Path(kWorldFile));
    if (!text) {
        throw std::runtime_error("no world file in " + folder_);
    }
    WorldDescription description = ParseWorldFile(*text);
    corePath = std::move(description.corePath);
    corePathAnswer = std::move(description.corePathAnswer);
    users = std::move(description.users);
    slots = std::move(description.slots);
    volumes = std::move(description.volumes);
    faults = std::move(description.faults);
    absentLibraries = std::move(description.absentLibraries);
    killAfterFilePut = description.killAfterFilePut;
}

// The variable belongs to the whole process, so the World activated last is the one in force.
// Nothing is saved here; call Save first if the libraries are to see changed fields.
void World::Activate() const {
    if (!SetEnvironmentVariableA(kWorldVariable, folder_.c_str())) {
        throw std::runtime_error("cannot set PALMSIM_WORLD");
    }
}

// Worked out from the current fields, not from the saved file, by the same WorldContext rules that
// Save uses. The two can differ until the next Save.
std::string World::CoreFolder() const {
    return ContextOf(*this).CoreFolder();
}

std::string World::UserFolder(uint32_t userId) const {
    const WorldContext context = ContextOf(*this);
    const User* user = context.FindUser(userId);
    if (user == nullptr) {
        throw std::runtime_error("the world has no user " + std::to_string(userId));
    }
    return JoinPath(context.CoreFolder(), user->directory);
}

std::string World::VolumeFolder(uint16_t ref) const {
    const WorldContext context = ContextOf(*this);
    return context.VolumeFolder(VolumeOf(context, ref));
}

// Splits the card path before looking up the volume, so a malformed path is reported even when the
// volume is unknown too.
std::string World::HostPath(uint16_t ref, std::string_view cardPath) const {
    const std::optional<std::vector<std::string>> components = CardPathComponents(cardPath);
    if (!components) {
        throw std::runtime_error("bad card path " + std::string(cardPath));
    }
    return HostPathOf(VolumeFolder(ref), *components);
}

// Names get a leading "/", so "a.pdb" becomes "/a.pdb" as on the card. Sorting makes the result
// independent of the order in which the file system lists files; it compares bytes, so "/B" comes
// before "/a".
std::vector<std::string> World::VolumeFiles(uint16_t ref) const {
    std::vector<std::string> files = ListFiles(VolumeFolder(ref));
    for (std::string& file : files) {
        file.insert(0, "/");
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace palmsim
