// Windows paths as the sim uses them: joining, resolving against the world folder, and turning the
// unix paths that tests under Wine may hand over into Windows paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palmsim {

// folder + "\" + name, the backslash added only when folder does not end in one.
std::string JoinPath(std::string_view folder, std::string_view name);

// "C:\x", "C:/x", "\x" and "\\server\x" are absolute; so is a unix path "/x".
bool IsAbsolutePath(std::string_view path);

// An empty path is the folder itself, a relative one lies inside it, an absolute one stands.
std::string ResolveIn(std::string_view folder, std::string_view path);

// A unix path ("/tmp/w") becomes the Wine drive path that shows it ("Z:\tmp\w"); others stay.
std::string WindowsPath(std::string_view path);

// The folder of a loaded module (the DLL itself when module is its handle), no trailing backslash.
std::string ModuleFolder(void* module);

// A process environment variable read with the Win32 functions; empty counts as unset.
std::optional<std::string> EnvironmentValue(const char* name);

} // namespace palmsim
