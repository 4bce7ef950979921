// How unregistration names the folder it deletes for a HotSync user: the core folder, the user's
// folder and the conduit's registered folder name joined. The names come from Conduit Manager and
// the user list, which a failed or foreign registration can leave empty or odd, so the conduit
// folder name and the user's folder are checked before anything is deleted.
#pragma once

#include <string>
#include <string_view>

// Whether a registered conduit folder name names exactly one folder below the user's folder:
// not empty, no path separator or drive colon, no wildcard or other character Windows refuses in
// a name, and not a name made only of dots and spaces ("", ".", "..", "...", " "), which Windows
// reads as the folder itself or its parent once trailing dots and spaces are dropped.
bool IsPlainFolderName(std::string_view name);

// Whether a user's folder, as userdata.dll names it relative to the core folder, lies inside the
// core folder: one or more plain folder names joined by backslashes (or slashes), with at most a
// trailing separator. So "", ".", "..", "..\Outside", "\Palm" and "C:\x" are refused, and
// "SmithJ", "SmithJ\" and "Group\SmithJ" pass.
bool IsFolderInsideCore(std::string_view relative);

// Whether a core folder names one place whatever the process's current folder is: a drive
// letter, colon and backslash ("C:\Palm"), or a share ("\\server\share"). An empty, relative,
// rooted ("\Palm") or drive-relative ("C:Palm") path would be resolved against the current
// folder or drive, so unregistration would delete folders that belong to nobody's conduit.
bool IsAbsoluteFolder(std::string_view path);

// head + "\" + tail, the backslash added only when head does not end in one; an empty head gives
// the tail alone.
std::string JoinFolder(std::string_view head, std::string_view tail);
