// File names as siftcat reads them: the extension, the stem, and the output names of a
// conversion into a folder (-o DIR).
#pragma once

#include <set>
#include <string>

namespace siftcat {

// The last extension of a file name, with its dot: what follows the name's last dot ("..htm" has
// ".htm", "name." has "."); empty when there is no dot, or when the only one begins the name
// (".profile" has none).
std::string ExtensionOf(const std::string& fileName);

// The file name without its last extension.
std::string StemOf(const std::string& fileName);

// Hands out the output names of -o DIR in input order: "<stem>.txt" for a relative input name
// (a bare file name, or a path below a walked folder with "/" between folders), and, when an
// earlier input took that name, "<stem>-2.txt", "<stem>-3.txt", ..., the first one free. Names
// compare exactly, or ignoring case as Windows does (elsewhere, in a unit test, ASCII case).
class OutputNames {
public:
    explicit OutputNames(bool ignoreCase);

    std::string Take(const std::string& relativeName);

private:
    std::string Key(const std::string& name) const;

    bool ignoreCase_;
    std::set<std::string> taken_;
};

// Whether output names compare ignoring case on this platform: on Windows yes.
bool PlatformIgnoresCase();

} // namespace siftcat

#include <filesystem>

namespace siftcat {

// Paths from and to the UTF-8 that siftcat keeps names in (UTF-16 underneath on Windows).
std::filesystem::path PathFromUtf8(const std::string& name);
std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace siftcat
