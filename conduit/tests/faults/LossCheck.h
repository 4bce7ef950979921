// What the fault table means by "nothing lost", checked on a simulated desktop between a snapshot
// taken before a scenario and the state after it:
// - no queue entry is deleted unless its file is on a card (a file of the entry's name with the
//   source's content);
// - no card file or card directory goes, unless a still-queued entry whose source can be read is
//   waiting to put a newer copy there, and none changes but into the copy of a queued file;
// - nothing else in the world folder (user folders, other conduits' folders, desktop files) is
//   deleted or changed, unless it lies inside a user's conduit folder "Slatefeed" that the
//   scenario may remove;
// - every user's settings file holds what it held, less the queue entries that were installed
//   (and, after a dialog's OK, with the [Setup] keys rewritten), line by line as the profile
//   functions write lines back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <palmsim/world.h>
#include <set>
#include <string>
#include <vector>

namespace faulttable {

// Every file and folder below a folder, by lower-cased relative path ("palm\\smithj\\user.dat"):
// a file's content, or nothing for a folder.
using Tree = std::map<std::string, std::optional<std::string>>;
Tree TakeTree(const std::string& root);

// What a scenario may change besides installing queued files.
struct Allowance {
    // Unregistration removes the users' conduit folders: "Slatefeed" in each user's folder,
    // where a user's folder lies inside the core folder (not the core folder itself).
    bool conduitFoldersMayGo = false;
    std::set<uint32_t> setupRewritten{}; // users whose [Setup] keys a dialog's OK rewrote
};

class LossCheck {
public:
    // Takes the snapshot of the world folder now.
    explicit LossCheck(const palmsim::World& world);

    // Everything lost since the snapshot, one line each; empty when nothing was.
    std::vector<std::string> Losses(const Allowance& allowance = {}) const;

private:
    const palmsim::World& world_;
    Tree before_;
};

// The lines of a settings file as the profile functions write them back: blank lines dropped,
// spaces around a line, a key, a value and a section name trimmed.
std::vector<std::string> ProfileLines(const std::string& text);
// The "key=value" lines of the [InstallToSlot] sections, in file order.
std::vector<std::string> QueueLines(const std::string& text);

// A whole file read through the ANSI functions, so that 8-bit names work as the conduit sees
// them; nothing when it cannot be opened.
std::optional<std::string> ReadBytes(const std::string& path);

} // namespace faulttable
