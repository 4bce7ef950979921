// How unregistration names the folder it deletes for a HotSync user: the core folder, the user's
// folder and the conduit's registered folder name joined. The names come from Conduit Manager and
// the user list, which a failed or foreign registration can leave empty or odd, so the conduit
// folder name is checked before anything is deleted.
#pragma once

#include <string>
#include <string_view>

// Whether a registered conduit folder name names exactly one folder below the user's folder:
// not empty, no path separator or drive colon, no wildcard or other character Windows refuses in
// a name, and not a name made only of dots and spaces ("", ".", "..", "...", " "), which Windows
// reads as the folder itself or its parent once trailing dots and spaces are dropped.
bool IsPlainFolderName(std::string_view name);

// head + "\" + tail, the backslash added only when head does not end in one; an empty head gives
// the tail alone.
std::string JoinFolder(std::string_view head, std::string_view tail);
