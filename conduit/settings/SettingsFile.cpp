/*
 * Reads and writes initialisation-file values through the Windows profile functions and turns
 * their text into integers and booleans. Typed reads go through ReadString and then
 * ParseSettingsInteger, so text that is no integer ends up as the caller's default, just like a
 * missing key. Typed writes go through WriteString, the one place where a failed write raises. The
 * objects share no state beyond the file, and each holds only its path. ValueExists works on a
 * size-limited list of key names, while ReadValue asks for the one key and so has no such limit.
 */
#include "SettingsFile.h"

#include <charconv>
#include <string_view>
#include <vector>
#include <windows.h>

#include "common/ConduitErrors.h"

namespace {

// Folds only the letters A to Z, whatever the locale; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Hexadecimal digits only, as a 32-bit pattern ("FFFFFFFF" is -1).
std::optional<int32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // Parsed unsigned so that all 32 bits are usable: "FFFFFFFF" would overflow a signed parse,
    // but here it fits and becomes -1 in the cast. An unsigned parse also refuses a minus sign.
    uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Parsing stops quietly at the first character that is no digit, so the end must be checked as
    // well: "1G" yields 1 without an error but leaves the G unread.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// An optional sign and decimal digits, within 32 bits.
std::optional<int32_t> ParseDecimal(std::string_view text) {
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<int32_t> ParseSettingsInteger(const std::string& text) {
    const std::string_view value(text);
    // A bare "0x" is too short for this branch and goes to ParseDecimal, which stops at the x and
    // refuses it.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        return ParseHex(value.substr(2));
    }
    if (!value.empty() && value[0] == '$') {
        return ParseHex(value.substr(1));
    }
    return ParseDecimal(value);
}

std::string SettingsFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
    // One byte more than the longest value, for the terminating zero: 2048 bytes hold 2047
    // characters.
    std::vector<char> buffer(kMaxValueLength + 1, '\0');
    const DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                 static_cast<DWORD>(buffer.size()), path_.c_str());
    return std::string(buffer.data(), std::min<size_t>(length, kMaxValueLength));
}

std::optional<std::string> SettingsFile::ReadValue(const std::string& section,
                                                   const std::string& key) const {
    // A missing key reads as the default: a value that is not empty shows the key is there, and
    // only an empty one needs a second read with a default that is not empty.
    std::string value = ReadString(section, key, "");
    // For a line "DB2=" both reads come back empty, so the value is an empty string. For an absent
    // key the second read returns "?", so the answer is nothing.
    if (value.empty() && !ReadString(section, key, "?").empty()) {
        return std::nullopt;
    }
    return value;
}

int32_t SettingsFile::ReadInteger(const std::string& section, const std::string& key,
                                  int32_t defaultValue) const {
    // The empty default makes a missing key look like an empty value, which does not parse, so
    // both give defaultValue.
    const std::string text = ReadString(section, key, "");
    return ParseSettingsInteger(text).value_or(defaultValue);
}

bool SettingsFile::ReadBool(const std::string& section, const std::string& key,
                            bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) {
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str())) {
        throw ConduitError("cannot write " + key + " to " + path_);
    }
}

void SettingsFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void SettingsFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool SettingsFile::ValueExists(const std::string& section, const std::string& key) const {
    std::vector<char> names(kKeyListBytes, '\0');
    // A null key asks for the section's key names instead of a value, each followed by a zero.
    const DWORD length = GetPrivateProfileStringA(section.c_str(), nullptr, "", names.data(),
                                                  static_cast<DWORD>(names.size()), path_.c_str());
    // A list that filled the buffer ends in a name that may have been cut short; a cut name
    // could equal a shorter key that is not in the file, so it does not count.
    const bool cut = length >= kKeyListBytes - 2;
    std::string_view list(names.data(), std::min<size_t>(length, kKeyListBytes));
    while (!list.empty()) {
        const size_t end = list.find('\0');
        const std::string_view name = list.substr(0, end);
        // The last name may come with or without its zero inside the counted length, so both
        // endings are recognised.
        const bool last = end == std::string_view::npos || end + 1 >= list.size();
        // Every earlier name was complete and has already been compared, so giving up here loses
        // only the doubtful one.
        if (last && cut) {
            return false;
        }
        if (!name.empty() && SameName(name, key)) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        list.remove_prefix(end + 1);
    }
    return false;
}

void SettingsFile::DeleteKey(const std::string& section, const std::string& key) {
    // A null value tells the profile function to remove the key rather than to store an empty
    // value.
    WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path_.c_str());
}

void SettingsFile::UpdateFile() {
    // With everything null the profile functions write out any change they still hold.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

bool SettingsFile::FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Folders have attributes too, so the folder bit must be ruled out.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
