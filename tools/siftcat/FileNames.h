// Small operations on file names as the command line gives them.
#pragma once

#include <string>

namespace siftcat {

// The name without its folder.
std::string BaseName(const std::string& path);

// The extension after the name's last dot, upper case and without the dot; empty if none.
std::string ExtensionOf(const std::string& path);

std::string UpperCase(std::string text);

// A path the system loader takes as a file: a bare name is made relative to the current folder
// (the loader would search its library path instead), and on Windows slashes become backslashes.
std::string NativePath(const std::string& path);

} // namespace siftcat
