// Paths on the desktop as this host takes them from a command line: relative or absolute,
// Windows or (under Wine) unix style, always handed on as full Windows paths.
#pragma once

#include <string>

namespace hotsync {

// The full Windows path of a path typed by a person. Under Wine a unix path ("/tmp/w") becomes
// the drive path that shows it ("Z:\tmp\w"), whatever drive the current folder is on.
std::string FullWindowsPath(const std::string& path);

} // namespace hotsync
