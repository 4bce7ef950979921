/*
 * Walks, builds and removes host folder trees by recursion over the Win32 find functions. Listing
 * and removal share ForEachEntry, which hands each entry to a callback that descends into
 * subfolders by calling its own function again. Creation goes the other way, climbing to the
 * nearest existing parent and making folders on the way back down.
 */
#include "FolderTree.h"

#include "HostFiles.h"
#include "HostPaths.h"

#include <windows.h>

#include <stdexcept>

namespace palmsim {

namespace {

// Owns a search handle and closes it on leaving scope, also when a visitor throws. Copying is
// barred because two owners would close the same handle twice.
class FindHandle {
public:
    FindHandle(const std::string& pattern, WIN32_FIND_DATAA& data)
        : handle_(FindFirstFileA(pattern.c_str(), &data)) {}
    ~FindHandle() {
        if (Valid()) {
            FindClose(handle_);
        }
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Calls visit(name, isDirectory) for each entry of the folder but "." and "..".
template <typename Visit> void ForEachEntry(const std::string& folder, Visit visit) {
    WIN32_FIND_DATAA data;
    const FindHandle find(JoinPath(folder, "*"), data);
    // A missing folder ends here with no visits, so it lists as empty.
    if (!find.Valid()) {
        return;
    }
    // Opening the search has already filled data with the first entry, so the visit comes before
    // the first FindNextFileA.
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") {
            visit(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        }
    } while (FindNextFileA(find.Get(), &data));
}

void CollectFiles(const std::string& folder, const std::string& prefix,
                  std::vector<std::string>& files) {
    ForEachEntry(folder, [&](const std::string& name, bool isDirectory) {
        if (isDirectory) {
            // The prefix grows with the depth: file "b.txt" in subfolder "a" is stored as
            // "a/b.txt".
            CollectFiles(JoinPath(folder, name), prefix + name + "/", files);
        } else {
            files.push_back(prefix + name);
        }
    });
}

} // namespace

void MakeFolders(const std::string& folder) {
    if (folder.empty() || IsDirectory(folder)) {
        return;
    }
    const size_t slash = folder.find_last_of("\\/");
    // The climb stops at a root: in "C:\x" the slash follows the colon, and in "\x" it is at 0, so
    // neither "C:" nor an empty name is passed on.
    if (slash != std::string::npos && slash > 0 && folder[slash - 1] != ':') {
        MakeFolders(folder.substr(0, slash));
    }
    // Creation also fails when the folder already exists, as for "a\b\", where the recursion has
    // just made "a\b"; the second look accepts that.
    if (!CreateDirectoryA(folder.c_str(), nullptr) && !IsDirectory(folder)) {
        throw std::runtime_error("cannot create folder " + folder);
    }
}

void RemoveTree(const std::string& folder) {
    ForEachEntry(folder, [&](const std::string& name, bool isDirectory) {
        const std::string path = JoinPath(folder, name);
        if (isDirectory) {
            RemoveTree(path);
        } else {
            // DeleteFileA refuses read-only files, so the attribute is cleared first.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    });
    // Only an empty folder can be removed, so this follows the entries; the search handle on it is
    // closed by now as well.
    RemoveDirectoryA(folder.c_str());
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    CollectFiles(folder, "", files);
    return files;
}

} // namespace palmsim
