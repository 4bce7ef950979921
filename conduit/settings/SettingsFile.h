// A settings file in the Windows initialisation-file format, reached only through the system's
// profile functions. Every operation reads or writes the file itself; nothing is kept in between,
// so two objects on the same file always agree. Section and key names ignore case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SettingsFile {
public:
    // Opens nothing yet: the file need not exist until something is written.
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const { return path_; }

    // The value, cut to kMaxValueLength characters; the default when the file, section or key
    // is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value as ReadString reads it, or nothing when the key is missing, however many keys
    // the section holds.
    std::optional<std::string> ReadValue(const std::string& section, const std::string& key) const;
    // A signed decimal value, or hexadecimal after "0x"/"0X" (when longer than those two
    // characters) or "$"; the default when missing or not such an integer.
    int32_t ReadInteger(const std::string& section, const std::string& key,
                        int32_t defaultValue) const;
    // An integer by the rule above (the default taken as 1 or 0): 0 is false, any other true.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Each raises ConduitError when the file cannot be written (a read-only file, a missing
    // folder); the section and the file are created when needed.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Whether the key is among the section's key names, as listed from the file into
    // kKeyListBytes bytes; a name beyond that is not found.
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Removes the key; a failure goes unnoticed.
    void DeleteKey(const std::string& section, const std::string& key);

    // Makes sure what was written has reached the disk; a failure goes unnoticed.
    void UpdateFile();

    static bool FileExists(const std::string& path);

    static constexpr size_t kMaxValueLength = 2047;
    static constexpr size_t kKeyListBytes = 16384;

private:
    std::string path_;
};

// The integer a settings value stands for, by the reading rule of SettingsFile::ReadInteger.
std::optional<int32_t> ParseSettingsInteger(const std::string& text);
