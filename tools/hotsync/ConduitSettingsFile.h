// A user's conduit settings file <user folder>\Slatefeed\Slatefeed.ini, reached through the Win32
// profile functions as the conduit reaches it: the host writes the settings of section "Setup"
// when no one can click the dialog, and appends to the install queue "InstallToSlot" as the
// programs that hand files to the conduit do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hotsync {

inline constexpr const char* kSetupSection = "Setup";
inline constexpr const char* kQueueSection = "InstallToSlot";

// One queued file: key "DB<number>".
struct QueueEntry {
    std::string key;
    uint32_t number = 0;
    std::string file;
};

// The number of a queue key: "DB" in any case, then a decimal number of at least 1 without
// leading zeros; nothing for any other key.
std::optional<uint32_t> QueueKeyNumber(const std::string& key);

class ConduitSettingsFile {
public:
    explicit ConduitSettingsFile(const std::string& userFolder);

    const std::string& Folder() const { return folder_; }
    const std::string& Path() const { return path_; }
    bool Exists() const;

    // Creates the conduit folder (and the user folder) when missing. Throws HostError.
    void CreateFolder() const;
    // Writes one value; the folder must exist. Throws HostError when the write fails.
    void Write(const char* section, const std::string& key, const std::string& value) const;

    // The queue's DB<n> entries in ascending number.
    std::vector<QueueEntry> Queue() const;
    // The number after the highest queued one, so that a new entry goes behind every waiting
    // one, gaps or not; 1 for an empty queue.
    uint32_t NextQueueNumber() const;

    // The file's lines as they stand; empty when there is no file.
    std::vector<std::string> Lines() const;

private:
    std::string folder_;
    std::string path_;
};

} // namespace hotsync
