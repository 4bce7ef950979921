/*
 * Reads and writes one user's conduit settings through the Win32 profile functions and works out
 * the order of the install queue. Queue reads the whole section, keeps the entries whose key
 * carries a valid number and sorts them; NextQueueNumber builds on that order. Nothing is cached,
 * so each call goes back to the file. CreateFolder has to come before the first Write for a new
 * user.
 */
#include "ConduitSettingsFile.h"

#include "FolderTree.h"
#include "HostError.h"
#include "HostFiles.h"
#include "HostPaths.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <windows.h>

namespace hotsync {
namespace {

// The whole section as "key=value" strings; the buffer grows until the section fits.
std::vector<std::string> SectionLines(const std::string& path, const char* section) {
    std::vector<char> buffer(16384);
    for (;;) {
        const DWORD length =
            GetPrivateProfileSectionA(section, buffer.data(), DWORD(buffer.size()), path.c_str());
        // A truncated section is reported as the buffer size minus two: 16382 for 16384 bytes.
        // That fails this test, and the buffer doubles.
        if (length + 2 < buffer.size()) {
            std::vector<std::string> lines;
            // Each string ends in a zero and an extra zero closes the list, so an empty string
            // marks the end.
            for (const char* line = buffer.data(); *line != '\0'; line += lstrlenA(line) + 1) {
                lines.emplace_back(line);
            }
            return lines;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::optional<uint32_t> QueueKeyNumber(const std::string& key) {
    if (key.size() < 3 || (key[0] != 'D' && key[0] != 'd') || (key[1] != 'B' && key[1] != 'b') ||
        key[2] == '0') {
        return std::nullopt;
    }
    uint64_t number = 0;
    for (size_t i = 2; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + uint64_t(key[i] - '0');
        // Checking after every digit keeps the 64-bit value from wrapping, however long the key
        // is.
        if (number > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return uint32_t(number);
}

ConduitSettingsFile::ConduitSettingsFile(const std::string& userFolder)
    : folder_(palmsim::JoinPath(userFolder, "Slatefeed")),
      path_(palmsim::JoinPath(folder_, "Slatefeed.ini")) {}

bool ConduitSettingsFile::Exists() const {
    return palmsim::IsFile(path_);
}

void ConduitSettingsFile::CreateFolder() const {
    try {
        palmsim::MakeFolders(folder_);
    } catch (const std::runtime_error&) {
        throw HostError(ExitStatus::HostFailed, "cannot create the conduit folder " + folder_);
    }
}

void ConduitSettingsFile::Write(const char* section, const std::string& key,
                                const std::string& value) const {
    if (!WritePrivateProfileStringA(section, key.c_str(), value.c_str(), path_.c_str())) {
        throw HostError(ExitStatus::HostFailed, "cannot write " + key + " into " + path_ +
                                                    " (Windows error " +
                                                    std::to_string(GetLastError()) + ")");
    }
}

std::vector<QueueEntry> ConduitSettingsFile::Queue() const {
    std::vector<QueueEntry> queue;
    for (const std::string& line : SectionLines(path_, kQueueSection)) {
        // Without an equals sign the position is npos, so the whole line becomes the key and the
        // file stays empty.
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        if (const std::optional<uint32_t> number = QueueKeyNumber(key)) {
            queue.push_back(
                {key, *number, equals == std::string::npos ? "" : line.substr(equals + 1)});
        }
    }
    // Sorting by number puts DB10 after DB9, which text order would not. Entries with equal
    // numbers keep their order in the file.
    std::stable_sort(queue.begin(), queue.end(),
                     [](const QueueEntry& a, const QueueEntry& b) { return a.number < b.number; });
    return queue;
}

uint32_t ConduitSettingsFile::NextQueueNumber() const {
    const std::vector<QueueEntry> queue = Queue();
    if (queue.empty()) {
        return 1;
    }
    // Adding one to the highest number would wrap to 0, which QueueKeyNumber refuses as a key.
    if (queue.back().number == UINT32_MAX) {
        throw HostError(ExitStatus::HostFailed, "the queue in " + path_ + " has no number left");
    }
    return queue.back().number + 1;
}

std::vector<std::string> ConduitSettingsFile::Lines() const {
    std::vector<std::string> lines;
    // Binary mode keeps the carriage returns, which are stripped below. A missing file leaves the
    // stream failed, so the loop does not run.
    std::ifstream file(path_, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace hotsync
