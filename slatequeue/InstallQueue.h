// A user's install queue: the DB<n> keys of section InstallToSlot of the conduit's settings file,
// changed as a producer must (a new entry numbered one above the highest, full paths, nothing
// else in the file touched).
#pragma once

#include <string>
#include <vector>

namespace slatequeue {

struct QueueEntry {
    unsigned long number = 0;
    std::string key;  // as the file spells it ("DB3", "db3")
    std::string path; // the desktop file
};

class InstallQueue {
public:
    explicit InstallQueue(std::string settingsFile) : settingsFile_(std::move(settingsFile)) {}

    // The entries in number order. Keys of the section that are not DB<n> (n from 1, decimal,
    // no leading zero) are not entries and are left alone.
    std::vector<QueueEntry> Entries() const;

    // Appends the paths in order as DB<h+1>, DB<h+2>, ..., h the highest number queued, and
    // answers the new entries. When a write fails, the entries written so far are taken out
    // again and Refusal is thrown.
    std::vector<QueueEntry> Append(const std::vector<std::string>& paths);

    // Takes the entry out; throws Refusal when there is none or the file cannot be written.
    QueueEntry Remove(unsigned long number);

    // Takes every entry out and answers how many there were; throws Refusal as Remove does.
    size_t Clear();

private:
    void DeleteKey(const std::string& key) const;

    std::string settingsFile_;
};

} // namespace slatequeue
