/*
 * Writes worlds, logs, queues, settings and registrations as indented text to a stream the caller
 * supplies. The functions change nothing in the world or settings passed in, which they take as
 * const references. Lists that turn out empty get a line saying so, so that a reader can tell an
 * empty result from output that is missing.
 */
#include "WorldReport.h"

#include "MediaTypes.h"
#include "UserLookup.h"

#include <windows.h>

namespace hotsync {
namespace {

// Answers "?" when the attributes cannot be read, so one unreadable file does not stop the card
// listing.
std::string FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return "?";
    }
    // Joins the two 32-bit halves: high 1 and low 0 make 4294967296 bytes. The cast must come
    // before the shift, since shifting a 32-bit value by 32 is undefined.
    return std::to_string(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow) + " bytes";
}

// A template because the optional fields need not share one type. An absent value prints no line
// at all, whereas a present but empty string prints its name with nothing after the equals sign.
template <typename T>
void PrintValue(std::ostream& out, const char* name, const std::optional<T>& value) {
    if (value) {
        out << "    " << name << " = " << *value << "\n";
    }
}

} // namespace

void PrintWorld(std::ostream& out, const palmsim::World& world) {
    out << "World " << world.Folder() << "\n";
    out << "  core folder  " << world.CoreFolder() << "\n";
    for (const palmsim::User& user : world.users) {
        out << "  user         " << UserLabel(user) << ", folder " << world.UserFolder(user.id)
            << "\n";
        for (const palmsim::Slot& slot : world.slots) {
            // Slots are grouped by user ID, so a slot whose ID belongs to no listed user does not
            // appear.
            if (slot.userId == user.id) {
                out << "    slot " << slot.ref << "     \"" << slot.displayName << "\", "
                    << MediaTypeLabel(slot.mediaType) << "\n";
            }
        }
    }
    if (world.users.empty()) {
        out << "  no users\n";
    }
    for (const palmsim::Volume& volume : world.volumes) {
        out << "  volume " << volume.ref << "     " << MediaTypeLabel(volume.mediaType)
            << ", card folder " << world.VolumeFolder(volume.ref) << "\n";
    }
    if (world.volumes.empty()) {
        out << "  no card volumes\n";
    }
}

void PrintLogLines(std::ostream& out, const std::vector<palmsim::LogLine>& lines) {
    for (const palmsim::LogLine& line : lines) {
        out << "  [" << line.activity << "] " << line.text;
        // A zero flag is left out to keep ordinary log lines short.
        if (line.flag != 0) {
            out << "  (flag " << line.flag << ")";
        }
        out << "\n";
    }
    if (lines.empty()) {
        out << "  (no lines)\n";
    }
}

void PrintQueue(std::ostream& out, const ConduitSettingsFile& settings) {
    // Fetched once, so the loop and the emptiness test below look at the same list.
    const std::vector<QueueEntry> queue = settings.Queue();
    for (const QueueEntry& entry : queue) {
        out << "  " << entry.key << " = " << entry.file << "\n";
    }
    if (queue.empty()) {
        out << "  (nothing queued)\n";
    }
}

void PrintSettingsFile(std::ostream& out, const ConduitSettingsFile& settings) {
    // A missing file is reported by path and ends the function; an existing file without lines
    // prints nothing.
    if (!settings.Exists()) {
        out << "  (" << settings.Path() << " does not exist)\n";
        return;
    }
    for (const std::string& line : settings.Lines()) {
        out << "  " << line << "\n";
    }
}

void PrintRegistrations(std::ostream& out, const palmsim::World& world) {
    // Asked from the world on each call, so a caller that has just run the conduit gets the
    // entries as they are then.
    const std::vector<palmsim::Registration> entries = world.Registrations();
    for (const palmsim::Registration& entry : entries) {
        out << "  conduit " << entry.creator << "\n";
        PrintValue(out, "Type", entry.type);
        PrintValue(out, "Name", entry.name);
        PrintValue(out, "Title", entry.title);
        PrintValue(out, "Directory", entry.directory);
        PrintValue(out, "Priority", entry.priority);
        PrintValue(out, "Info", entry.info);
        PrintValue(out, "File", entry.file);
        PrintValue(out, "Remote", entry.remote);
    }
    if (entries.empty()) {
        out << "  (no conduits registered)\n";
    }
}

void PrintCards(std::ostream& out, const palmsim::World& world) {
    for (const palmsim::Volume& volume : world.volumes) {
        out << "Volume " << volume.ref << ", " << MediaTypeLabel(volume.mediaType) << ", in "
            << world.VolumeFolder(volume.ref) << "\n";
        const std::vector<std::string> files = world.VolumeFiles(volume.ref);
        for (const std::string& file : files) {
            // The listed name is relative to the volume, so HostPath turns it into a path that
            // Windows can query for the size.
            out << "  " << file << "  (" << FileSize(world.HostPath(volume.ref, file)) << ")\n";
        }
        if (files.empty()) {
            out << "  (no files)\n";
        }
    }
    // Distinct from "(no files)", which is printed under a volume that exists but is empty.
    if (world.volumes.empty()) {
        out << "(the world has no card volumes)\n";
    }
}

} // namespace hotsync
