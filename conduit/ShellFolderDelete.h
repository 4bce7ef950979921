// Deleting a folder with everything in it through the Windows shell, as an uninstaller does.
#pragma once

#include <string>

// Deletes the folder and its content with SHFileOperation: no confirmation, no progress display,
// no error display, and not into the recycle bin. Answers whether the shell reported success.
bool DeleteFolderTree(const std::string& folder);
