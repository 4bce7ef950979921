// The install run of a HotSync: the data module's sync handler and its steps. It finds the user's
// settings file, picks the card volume of the configured media type and copies every queued
// desktop file onto it, telling HotSync Manager's log and progress display what happens.
#include "uConduit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>
#include <windows.h>

#include "common/ConduitErrors.h"
#include "desktop/memorycard.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsNames.h"

namespace {

constexpr int32_t kActivityWarning = 22; // the two configuration warnings
constexpr int32_t kActivityReport = -1;  // the lines about each file
constexpr bool kLogFlag = false;

// Whether the path ends in a folder named "dir" (any case) followed by a backslash: the last
// four characters read "dir\" and are the whole path or follow a backslash.
bool EndsInDirFolder(std::string_view path) {
    if (path.size() < 4) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(tail[0]) != 'd' || lower(tail[1]) != 'i' || lower(tail[2]) != 'r' ||
        tail[3] != '\\') {
        return false;
    }
    return path.size() == 4 || path[path.size() - 5] == '\\';
}

// Closes a file handle on every way out.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Whether the desktop file can be opened for reading now (a folder cannot).
bool CanReadFile(const std::string& path) {
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsOpen();
}

// Creates the card directory with one VFSDirCreate of the whole path, which answers success or
// "already exists" when the directory is there or is made. VFSDirCreate makes one level only, so
// any other answer (a parent missing, as after typing "/Palm/Books/Novels" in the dialog) makes
// the levels from the top down, their answers not consulted (a level that is there answers
// "already exists"), and then the whole path again. A run whose directory exists makes the single
// call alone.
void CreateCardDirectory(uint16_t volume, const std::string& directory) {
    const int32_t answer = VFSDirCreate(volume, directory.c_str());
    if (answer == 0 || answer == kVfsFileAlreadyExists) {
        return;
    }
    for (size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1)) {
        VFSDirCreate(volume, directory.substr(0, slash).c_str());
    }
    VFSDirCreate(volume, directory.c_str());
}

// The name a queued file gets on the card: what follows the last "\" or ":" of its desktop path.
std::string CardFileName(const std::string& source) {
    const size_t separator = source.find_last_of("\\:");
    return separator == std::string::npos ? source : source.substr(separator + 1);
}

// The buffer starts at the size of the single listing and doubles up to 64 MiB, room for some
// millions of queue entries, before the listing counts as unobtainable.
constexpr size_t kFirstListBytes = SettingsFile::kKeyListBytes;
constexpr size_t kLastListBytes = size_t(64) << 20;

std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const size_t end = std::min(list.find('\0'), list.size());
        if (end > 0) {
            names.emplace_back(list.substr(0, end));
        }
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

// The section's key names in file order, listed from the file by the profile functions. A single
// listing into a fixed buffer drops the names that do not fit; here the buffer grows until the
// whole list fits, so a long install queue loses no entry. Raises ConduitError when the list
// cannot be had whole (it keeps outgrowing a buffer far larger than the file).
std::vector<std::string> SectionKeyNames(const SettingsFile& file, const std::string& section) {
    for (size_t size = kFirstListBytes; size <= kLastListBytes; size *= 2) {
        std::vector<char> buffer(size, '\0');
        const DWORD length =
            GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                     static_cast<DWORD>(buffer.size()), file.FileName().c_str());
        // The profile functions answer size - 2 when the names did not all fit.
        if (length < size - 2) {
            return SplitNames(std::string_view(buffer.data(), length));
        }
    }
    throw ConduitError("the key names of [" + section + "] in " + file.FileName() +
                       " cannot be listed whole");
}

// The digits of an entry's number, or empty when the name is not an entry.
std::string_view EntryNumber(std::string_view name) {
    if (name.size() < 3 || (name[0] != 'D' && name[0] != 'd') ||
        (name[1] != 'B' && name[1] != 'b')) {
        return {};
    }
    const std::string_view digits = name.substr(2);
    if (digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    return digits;
}

// Numbers without leading zeros compare by length first, so no number is too long to order.
bool NumberLess(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The entries among a section's key names: "DB" in any case followed by a decimal number of at
// least 1 written without leading zeros. In ascending numeric order, whatever numbers are
// missing between them; a number that appears under two spellings (DB7 and db7, which the
// profile functions treat as one key) is handed out once, under its first spelling.
std::vector<std::string> InstallQueueKeys(const std::vector<std::string>& keyNames) {
    std::vector<std::string> keys;
    for (const std::string& name : keyNames) {
        if (!EntryNumber(name).empty()) {
            keys.push_back(name);
        }
    }
    const auto byNumber = [](const std::string& a, const std::string& b) {
        return NumberLess(EntryNumber(a), EntryNumber(b));
    };
    std::stable_sort(keys.begin(), keys.end(), byNumber);
    const auto sameNumber = [](const std::string& a, const std::string& b) {
        return EntryNumber(a) == EntryNumber(b);
    };
    keys.erase(std::unique(keys.begin(), keys.end(), sameNumber), keys.end());
    return keys;
}

} // namespace

void TdmConduit::PalmExecConduit(TpfgSyncProperties& props) {
    ConduitFolder =
        SyncConduitFolder(std::string(props.Path, strnlen(props.Path, sizeof props.Path)));
    const std::string settingsPath = ConduitFolder + kSettingsFileName;
    if (!SettingsFile::FileExists(settingsPath)) {
        Palm.AddLogEntry(settingsPath + " not found. Did you configure the Conduit?",
                         kActivityWarning, kLogFlag);
        return;
    }

    // Closed when the run leaves this scope, by any way.
    const SettingsFile settings(settingsPath);
    if (!settings.ReadBool(kSetupSection, kConduitEnabledKey, true)) {
        return;
    }
    CardDirectory = settings.ReadString(kSetupSection, kDirectoryKey, kDefaultCardDirectory);
    const TVolumeRefs volumes = FindVolume(settings.ReadInteger(kSetupSection, kMediaTypeKey, 0));
    if (volumes.empty()) {
        Palm.AddLogEntry("Slatefeed found no VFS volume. Did you configure the Conduit?",
                         kActivityWarning, kLogFlag);
        return;
    }
    VolumeRef = volumes.front();
    InstallQueue();
}

// A trailing "dir\" goes only as a whole folder name, so that a user folder such as Nadir keeps
// its name; a path without a closing backslash gets one, so that the conduit folder lies inside
// the user's folder, where the settings dialog writes the file.
std::string TdmConduit::SyncConduitFolder(const std::string& path) {
    std::string folder = EndsInDirFolder(path) ? path.substr(0, path.size() - 4) : path;
    if (!folder.empty() && folder.back() != '\\') {
        folder += '\\';
    }
    return folder + kConduitFolderName + '\\';
}

TVolumeRefs TdmConduit::FindVolume(int32_t mediaType) {
    const uint32_t wanted = static_cast<uint32_t>(mediaType);
    for (const uint16_t volume : GetVolumeRefs()) {
        VolumeInfo info{};
        // A volume that cannot say its media type is not taken for the configured one.
        if (VFSVolumeInfo(volume, &info) != 0) {
            continue;
        }
        // An SD setting also takes a MultiMediaCard, which SD slots read; not the other way.
        if (info.mediaType == wanted ||
            (wanted == kMediaTypeSdig && info.mediaType == kMediaTypeMmcd)) {
            return {volume};
        }
    }
    return {};
}

// Every entry is tried once per run, in number order and across gaps, so an entry above a
// failed or removed one is never stranded. Only a copied file's entry is deleted; nothing is
// renumbered. The queue is listed once, whole, at the start; entries added during the run wait
// for the next one, and an entry that a producer removed meanwhile is skipped without a word.
void TdmConduit::InstallQueue() {
    SettingsFile queue(ConduitFolder + kSettingsFileName);
    for (const std::string& key : InstallQueueKeys(SectionKeyNames(queue, kQueueSection))) {
        const std::optional<std::string> source = queue.ReadValue(kQueueSection, key);
        if (!source) {
            continue;
        }
        if (InstallFile(*source)) {
            queue.DeleteKey(kQueueSection, key);
        }
    }
}

bool TdmConduit::InstallFile(const std::string& source) {
    const std::string name = CardFileName(source);
    Palm.ShowProgress("Installing " + name + " to " + CardDirectory);
    CreateCardDirectory(VolumeRef, CardDirectory);
    const std::string target = CardDirectory + "/" + name;
    // The card's older copy makes way only for a file that can replace it: with the desktop file
    // gone the put fails, and deleting first would leave the card with no copy at all.
    if (CanReadFile(source)) {
        VFSFileDelete(VolumeRef, target.c_str());
    }
    const int32_t code = VFSFilePut(VolumeRef, target.c_str(), source.c_str());
    if (code != 0) {
        Palm.AddLogEntry("Error installing " + name + ": " + std::to_string(code), kActivityReport,
                         kLogFlag);
        return false;
    }
    Palm.AddLogEntry(name + " installed to " + CardDirectory, kActivityReport, kLogFlag);
    return true;
}
