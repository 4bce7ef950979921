#include "ShellFolderDelete.h"

#include <windows.h>

#include <shellapi.h>

bool DeleteFolderTree(const std::string& folder) {
    // The shell takes a list of names, each ended by a zero and the list by a second one.
    std::string from = folder;
    from.push_back('\0');
    from.push_back('\0');

    SHFILEOPSTRUCTA operation{};
    operation.hwnd = nullptr;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.pTo = nullptr;
    // Without FOF_ALLOWUNDO the folder is deleted, not moved to the recycle bin.
    operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationA(&operation) == 0 && !operation.fAnyOperationsAborted;
}
