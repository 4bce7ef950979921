// A fresh folder under the temporary folder for one test, removed with its content at the end.
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing backslash.
    const std::string& Path() const { return path_; }
    // <folder>\<name>
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// Writes a file with exactly this content (bytes as given).
void WriteTextFile(const std::string& path, const std::string& content);
// The whole content of a file; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
