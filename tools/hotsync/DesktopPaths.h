// Paths on the desktop as this host takes them from a command line: relative or absolute,
// Windows or (under Wine) unix style, always handed on as full Windows paths.
#pragma once

#include <string>

namespace hotsync {

// The full Windows path of a path typed by a person. Under Wine a unix path ("/tmp/w") becomes
// the drive path that shows it ("Z:\tmp\w"), whatever drive the current folder is on.
std::string FullWindowsPath(const std::string& path);

// The folder holding this program, without a trailing backslash.
std::string ProgramFolder();

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder and any missing parents; false when it still does not exist afterwards.
bool CreateFolders(const std::string& path);

// folder + "\" + name, the backslash added only where one is missing.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace hotsync
