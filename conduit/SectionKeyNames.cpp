#include "SectionKeyNames.h"

#include <algorithm>
#include <string_view>
#include <windows.h>

#include "ConduitErrors.h"

namespace {

// The buffer starts at the size of the single listing and doubles up to 64 MiB, room for some
// millions of queue entries, before the listing counts as unobtainable.
constexpr size_t kFirstListBytes = TSettingsFile::kKeyListBytes;
constexpr size_t kLastListBytes = size_t(64) << 20;

std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const size_t end = std::min(list.find('\0'), list.size());
        if (end > 0)
            names.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

} // namespace

std::vector<std::string> SectionKeyNames(const TSettingsFile& file, const std::string& section) {
    for (size_t size = kFirstListBytes; size <= kLastListBytes; size *= 2) {
        std::vector<char> buffer(size, '\0');
        const DWORD length =
            GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                     static_cast<DWORD>(buffer.size()), file.FileName().c_str());
        // The profile functions answer size - 2 when the names did not all fit.
        if (length < size - 2)
            return SplitNames(std::string_view(buffer.data(), length));
    }
    throw EConduitError("the key names of [" + section + "] in " + file.FileName() +
                        " cannot be listed whole");
}
