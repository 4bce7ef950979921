#include "InstallQueue.h"

#include "Refusal.h"
#include "TextCodes.h"

#include <windows.h>

#include <algorithm>

namespace slatequeue {

namespace {

constexpr const char* kSection = "InstallToSlot";

// The number of a queue key, 0 when the key is not one: "DB" in any case, then decimal digits
// without a leading zero (at most nine, so the next number still fits).
unsigned long QueueNumber(const std::string& key) {
    if (key.size() < 3 || key.size() > 11 || (key[0] != 'D' && key[0] != 'd') ||
        (key[1] != 'B' && key[1] != 'b') || key[2] == '0') {
        return 0;
    }
    unsigned long number = 0;
    for (size_t i = 2; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') {
            return 0;
        }
        number = number * 10 + static_cast<unsigned long>(key[i] - '0');
    }
    return number;
}

// A profile read into a buffer that grows until the answer fits: the key names of the section
// (each ended by a zero) or one value.
std::string ReadProfile(const char* key, const std::string& file) {
    std::vector<char> buffer(4096);
    for (;;) {
        const DWORD length = GetPrivateProfileStringA(
            kSection, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
        // A list that did not fit answers room - 2, a value room - 1.
        if (length + 2 < buffer.size() || buffer.size() >= (64u << 20)) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(buffer.size() * 4);
    }
}

std::wstring CannotWrite(const std::string& file) {
    return L"The settings file " + FromAnsi(file) +
           L" cannot be written (it may be read-only, or open in another program, such as "
           L"HotSync Manager during a HotSync). Nothing was changed.";
}

} // namespace

std::vector<QueueEntry> InstallQueue::Entries() const {
    std::vector<QueueEntry> entries;
    const std::string names = ReadProfile(nullptr, settingsFile_);
    for (size_t at = 0; at < names.size();) {
        const size_t end = std::min(names.find('\0', at), names.size());
        const std::string key = names.substr(at, end - at);
        if (const unsigned long number = QueueNumber(key); number != 0) {
            entries.push_back({number, key, ReadProfile(key.c_str(), settingsFile_)});
        }
        at = end + 1;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QueueEntry& a, const QueueEntry& b) { return a.number < b.number; });
    return entries;
}

std::vector<QueueEntry> InstallQueue::Append(const std::vector<std::string>& paths) {
    const std::vector<QueueEntry> existing = Entries();
    unsigned long next = existing.empty() ? 1 : existing.back().number + 1;
    std::vector<QueueEntry> added;
    for (const std::string& path : paths) {
        QueueEntry entry{next++, "", path};
        entry.key = "DB" + std::to_string(entry.number);
        if (!WritePrivateProfileStringA(kSection, entry.key.c_str(), path.c_str(),
                                        settingsFile_.c_str())) {
            for (const QueueEntry& written : added) {
                DeleteKey(written.key);
            }
            throw Refusal(CannotWrite(settingsFile_));
        }
        added.push_back(entry);
    }
    return added;
}

QueueEntry InstallQueue::Remove(unsigned long number) {
    const std::vector<QueueEntry> entries = Entries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const QueueEntry& e) { return e.number == number; });
    if (found == entries.end()) {
        throw Refusal(L"The queue has no entry " + std::to_wstring(number) +
                      L" (SlateQueue --list shows the entries).");
    }
    if (!WritePrivateProfileStringA(kSection, found->key.c_str(), nullptr, settingsFile_.c_str())) {
        throw Refusal(CannotWrite(settingsFile_));
    }
    return *found;
}

size_t InstallQueue::Clear() {
    const std::vector<QueueEntry> entries = Entries();
    // Test that the file can be written before the first deletion, so that a failure changes
    // nothing: the first entry is written back as it is.
    if (!entries.empty() &&
        !WritePrivateProfileStringA(kSection, entries.front().key.c_str(),
                                    entries.front().path.c_str(), settingsFile_.c_str())) {
        throw Refusal(CannotWrite(settingsFile_));
    }
    for (const QueueEntry& entry : entries) {
        DeleteKey(entry.key);
    }
    return entries.size();
}

void InstallQueue::DeleteKey(const std::string& key) const {
    WritePrivateProfileStringA(kSection, key.c_str(), nullptr, settingsFile_.c_str());
}

} // namespace slatequeue
