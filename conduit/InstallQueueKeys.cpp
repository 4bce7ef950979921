#include "InstallQueueKeys.h"

#include <algorithm>
#include <string_view>

namespace {

// The digits of an entry's number, or empty when the name is not an entry.
std::string_view EntryNumber(std::string_view name) {
    if (name.size() < 3 || (name[0] != 'D' && name[0] != 'd') || (name[1] != 'B' && name[1] != 'b'))
        return {};
    const std::string_view digits = name.substr(2);
    if (digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return digits;
}

// Numbers without leading zeros compare by length first, so no number is too long to order.
bool NumberLess(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

std::vector<std::string> InstallQueueKeys(const std::vector<std::string>& keyNames) {
    std::vector<std::string> keys;
    for (const std::string& name : keyNames)
        if (!EntryNumber(name).empty())
            keys.push_back(name);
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
